// Pictures of every view in each skin, written to the build folder's gallery/views/<skin>/.

#include "ViewTestRig.h"
#include "ui/look/ArpView.h"
#include "ui/look/DriftView.h"
#include "ui/look/EnvelopeView.h"
#include "ui/look/FilterCurveView.h"
#include "ui/look/LfoShapeView.h"
#include "ui/look/MorphPad.h"
#include "ui/look/Skins.h"
#include "ui/look/StepGrid.h"
#include "ui/look/VoiceView.h"
#include "ui/look/WavetableView.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::ViewTestRig;

// Nothing is compared with a reference picture: the test fails only when an image cannot be saved.
// One rig serves all skins, and no audio block runs after the notes, so the pictures of a view
// differ by skin and not by sound.
TEST (ViewsGallery, EveryViewInEverySkin)
{
    ViewTestRig rig;
    rig.set ("syn.flt.routing", 1.0f);
    rig.set ("syn.flt.reso", 60.0f);
    rig.set ("syn.flt.cutoff", 3000.0f);
    rig.set ("syn.env3.dest", 2.0f);
    rig.set ("syn.env3.sustain", 60.0f);
    rig.set ("syn.lfo1.shape", 6.0f);
    rig.set ("syn.perf.mode", 1.0f);
    rig.set ("syn.arp.pattern", 2.0f);
    rig.set ("syn.arp.swing", 30.0f);
    rig.set ("syn.voice.glide", 200.0f);
    rig.set ("syn.dna.drift", 60.0f);
    rig.set ("syn.dna.spread", 40.0f);
    rig.set ("syn.dna.warmth", 50.0f);
    rig.set ("syn.wt.position", 40.0f);
    rig.set ("syn.morph.on", 1.0f);
    rig.set ("syn.morph.x", 30.0f);
    rig.set ("syn.morph.y", 70.0f);
    // Comes after the knobs are set, since the corner is taken from their values at this moment.
    rig.processor->storeMorphCornerFromKnobs (1);
    auto& steps = rig.processor->getSequencerSteps();
    for (int i = 0; i < 16; ++i)
    {
        // Pitches repeat every five steps as -12, -7, -2, 3, 8; step 4 gives 20 % 25 - 12 = 8. The
        // steps switched off are 2, 7 and 12, the ones at -2.
        steps[i].pitch.store ((i * 5) % 25 - 12);
        steps[i].on.store (i % 5 != 2);
    }
    // Holds a chord through one block, which also prepares the processor, so the voice picture has
    // sounding notes.
    rig.notesOn ({ 60, 64, 67 });

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);

        struct Entry
        {
            const char* name;
            std::unique_ptr<juce::Component> view;
            juce::Point<int> size;
        };

        // Built anew for each skin and only after applySkin, because the envelope view is handed
        // its colour from currentPalette as it is constructed.
        Entry entries[] = {
            { "filter", std::make_unique<FilterCurveView> (rig.tree()), { 300, 160 } },
            { "envelope",
              std::make_unique<EnvelopeView> (rig.tree(), "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain",
                                              "syn.env3.release", "syn.env3.amount", "syn.env3.dest",
                                              currentPalette.accent2Bright),
              { 300, 120 } },
            { "lfo", std::make_unique<LfoShapeView> (rig.tree()), { 200, 80 } },
            { "arp", std::make_unique<ArpView> (rig.tree()), { 300, 120 } },
            { "voices", std::make_unique<VoiceView> (*rig.processor), { 300, 110 } },
            { "drift", std::make_unique<DriftView> (rig.tree()), { 300, 120 } },
            { "wavetable", std::make_unique<WavetableView> (*rig.processor), { 300, 160 } },
            { "wavetable_small", std::make_unique<WavetableView> (*rig.processor), { 160, 80 } },
            { "morph_pad", std::make_unique<MorphPad> (*rig.processor, rig.tree()), { 128, 128 } },
            { "step_grid", std::make_unique<StepGrid> (*rig.processor), { 324, 124 } },
        };

        for (auto& entry : entries)
        {
            entry.view->setSize (entry.size.x, entry.size.y);
            // Views that are not Animated skip the ticks; the others get 60 steps before their
            // picture is taken.
            if (auto* animated = dynamic_cast<Animated*> (entry.view.get()))
                for (int i = 0; i < 60; ++i)
                    animated->tick();

            const auto image = ui_test::snapshot (*entry.view, 2.0f);
            EXPECT_TRUE (
                ui_test::saveToGallery (image, "views/" + ui_test::skinFolder (skin) + "/" + entry.name + ".png"))
                << entry.name;
        }
    }

    // The skin is shared by the whole program, so skin 0 is put back for the tests that follow.
    applySkin (0);
}
