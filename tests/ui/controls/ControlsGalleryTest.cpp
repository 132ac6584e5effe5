// Pictures of the bound controls and the backdrop with the layout's glass cards, in each skin, written
// to the build folder's gallery/controls/<skin>/.

#include "ControlTestRig.h"
#include "ui/look/AmountBar.h"
#include "ui/look/Backdrop.h"
#include "ui/look/ChoiceControl.h"
#include "ui/look/ModeSwitch.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/Skins.h"
#include "ui/look/ToggleControl.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::ControlTestRig;

namespace
{
// The glass cards of the sound page with the preset panel and the source bar shown.
const std::vector<juce::Rectangle<int>> soundPageCards{
    { 24, 16, 1392, 60 },    { 266, 486, 1150, 176 }, { 24, 676, 1048, 150 }, { 1086, 676, 330, 150 },
    { 266, 92, 847, 196 },   { 1129, 92, 287, 196 },  { 266, 302, 335, 170 }, { 617, 302, 447, 170 },
    { 1080, 302, 336, 170 }, { 24, 92, 224, 570 },    { 24, 840, 1392, 44 },
};

// Gives the sheet a solid ground in the current skin; the colour is read at each paint, not
// stored.
struct Backing : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (currentPalette.background); }
};

// A picture that can't be written fails the test without stopping it, so the remaining skins are
// still drawn.
void save (const juce::Image& image, int skin, const juce::String& name)
{
    EXPECT_TRUE (ui_test::saveToGallery (image, "controls/" + ui_test::skinFolder (skin) + "/" + name + ".png"))
        << name;
}
} // namespace

// For each skin the test applies the palette, builds a sheet of controls, saves its snapshot,
// deletes the sheet and then saves the backdrop. One rig serves all skins, so parameter values
// carry over from one round to the next.
TEST (ControlsGallery, EveryControlInEverySkin)
{
    ControlTestRig rig;
    rig.setValue ("syn.mtx1.amount", 0.0f);

    for (int skin = 0; skin < numSkins; ++skin)
    {
        // The skin comes first because the constructors below are given accents from
        // `currentPalette`; the look-and-feel then has to take over the new colours as well.
        applySkin (skin);
        rig.laf.applySkinColours();

        // The sheet is added before its controls. The rig deletes in reverse order, so the
        // controls go before their parent.
        auto& sheet = rig.add (new Backing(), { 0, 0, 400, 300 });

        auto& plain = rig.add (
            new RotaryControl (rig.tree(), "syn.fx.drive.amount", "Drive", currentPalette.accent, "tip", false),
            { 10, 10, 60, 80 }, &sheet);
        plain.setBadge ("CC 7");
        rig.add (new RotaryControl (rig.tree(), "syn.mtx2.amount", "Amount", currentPalette.accent2, "tip", true),
                 { 80, 10, 60, 80 }, &sheet);
        rig.add (new RotaryControl (rig.tree(), "syn.fx.drive.amount", "Off", currentPalette.accent3, "tip", false),
                 { 150, 10, 60, 80 }, &sheet)
            .setEnabled (false);
        auto& large = rig.add (
            new RotaryControl (rig.tree(), "syn.fx.drive.amount", "Large", currentPalette.accent4, "tip", false),
            { 220, 0, 80, 100 }, &sheet);
        // A height of 100 together with a maximum of 56 is what brings out the largest text band,
        // 36.
        large.setMaxKnobSize (56);
        large.setBadge ("KEEP");

        rig.add (new ChoiceControl (rig.tree(), "syn.flt.mode", "Filter Type", currentPalette.accent, "tip"),
                 { 10, 110, 150, 40 }, &sheet);
        rig.add (new ToggleControl (rig.tree(), "syn.fx.drive.on", "Drive", currentPalette.accent, "tip"),
                 { 170, 120, 90, 24 }, &sheet);
        rig.add (new ModeSwitch (rig.tree(), "syn.perf.mode", 0, currentPalette.accent2, "tip"), { 270, 121, 50, 22 },
                 &sheet);
        rig.add (new ModeSwitch (rig.tree(), "syn.perf.mode", 1, currentPalette.accent2, "tip"), { 330, 121, 50, 22 },
                 &sheet);

        rig.add (new AmountBar (rig.tree(), "syn.mtx1.amount", currentPalette.accent, "tip"), { 10, 170, 160, 20 },
                 &sheet);
        // The notification carries -50 into the parameter as a user's change would. Together with
        // 0 above and 50 below, the sheet shows a bar that is empty, one filled to the left and
        // one filled to the right.
        rig.add (new AmountBar (rig.tree(), "syn.mtx3.amount", currentPalette.accent2, "tip"), { 10, 200, 160, 20 },
                 &sheet)
            .setValue (-50.0, juce::sendNotificationSync);
        rig.add (new AmountBar (rig.tree(), "syn.mtx4.amount", currentPalette.accent3, "tip"), { 10, 230, 160, 20 },
                 &sheet)
            .setValue (50.0, juce::sendNotificationSync);

        save (ui_test::snapshot (sheet), skin, "controls");
        // The controls were built with this skin's accents, so they are deleted here and made anew
        // for the next one.
        rig.clear();

        const auto backdrop = composeBackdrop (0.7f, soundPageCards);
        // 1008 is 0.7 x 1440, and 1440 is the width the cards imply: they reach from x 24 to x
        // 1416, with a margin of 24 on both sides.
        EXPECT_EQ (backdrop.getWidth(), 1008);
        save (backdrop, skin, "backdrop");
    }
}
