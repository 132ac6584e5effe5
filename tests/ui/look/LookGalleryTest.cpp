// Pictures of every widget the look-and-feel draws, in each skin and in its states, written to the
// build folder's gallery/look/<skin>/ for a person to look at.

#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;

namespace
{
constexpr float startAngle = 1.22f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.78f * juce::MathConstants<float>::pi;

// A sheet of widgets in one row, each with its look-and-feel from the sheet.
class Sheet : public juce::Component
{
public:
    explicit Sheet (CustomLookAndFeel& laf) { setLookAndFeel (&laf); }
    ~Sheet() override
    {
        setLookAndFeel (nullptr);
        deleteAllChildren();
    }

    template <typename Widget>
    Widget& add (Widget* widget, int width, int height)
    {
        addAndMakeVisible (widget);
        widget->setBounds (x, 10, width, height);
        x += width + 14;
        setSize (x, juce::jmax (getHeight(), height + 20));
        return *widget;
    }

    void paint (juce::Graphics& g) override { g.fillAll (currentPalette.background); }

private:
    int x = 10;
};

juce::Slider* makeKnob (double value)
{
    auto* knob = new juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob->setRange (0.0, 1.0);
    knob->setRotaryParameters (startAngle, endAngle, true);
    knob->setValue (value, juce::dontSendNotification);
    return knob;
}

class LookGallery : public ::testing::Test
{
protected:
    void save (const juce::Image& image, int skin, const char* name)
    {
        ASSERT_TRUE (image.isValid());
        // A picture of nothing but background would be a broken drawing, not a gallery entry.
        EXPECT_LT (ui_test::countNear (image, currentPalette.background, 0), image.getWidth() * image.getHeight())
            << name;
        EXPECT_TRUE (ui_test::saveToGallery (image, "look/" + ui_test::skinFolder (skin) + "/" + name + ".png"))
            << name;
    }
};
} // namespace

TEST_F (LookGallery, EveryWidgetInEverySkin)
{
    CustomLookAndFeel laf;

    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        laf.applySkinColours();

        {
            Sheet sheet (laf);
            sheet.add (makeKnob (0.65), 60, 60);
            sheet.add (makeKnob (0.8), 60, 60).getProperties().set (style::bipolar, true);
            sheet.add (makeKnob (0.4), 60, 60).getProperties().set (style::metal, true);
            sheet.add (makeKnob (0.6), 60, 60).setEnabled (false);
            auto& hovered = sheet.add (makeKnob (0.3), 60, 60);
            sheet.add (makeKnob (0.7), 96, 96).getProperties().set (style::metal, true);
            ui_test::TestWindow window (sheet);
            window.mouseMove (hovered.getBounds().getCentre().toFloat());
            ASSERT_TRUE (hovered.isMouseOver());
            save (ui_test::snapshot (sheet), skin, "knobs");
            window.mouseMove ({ -10.0f, -10.0f });
        }

        {
            Sheet sheet (laf);
            sheet.add (new juce::ToggleButton ("Drive"), 90, 24);
            sheet.add (new juce::ToggleButton ("Drive"), 90, 24).setToggleState (true, juce::dontSendNotification);
            sheet.add (new juce::ToggleButton ("ON"), 60, 22).getProperties().set (style::switchStyle, true);
            auto& on = sheet.add (new juce::ToggleButton ("ON"), 60, 22);
            on.getProperties().set (style::switchStyle, true);
            on.setToggleState (true, juce::dontSendNotification);
            auto& disabled = sheet.add (new juce::ToggleButton ("Chorus"), 90, 24);
            disabled.setEnabled (false);
            save (ui_test::snapshot (sheet), skin, "toggles");
        }

        {
            Sheet sheet (laf);
            sheet.add (new juce::TextButton ("SAVE"), 90, 28);
            sheet.add (new juce::TextButton ("SAVE"), 90, 28).setState (juce::Button::buttonOver);
            sheet.add (new juce::TextButton ("Flat"), 90, 28).getProperties().set (style::flat, true);
            sheet.add (new juce::TextButton ("Off"), 90, 28).setEnabled (false);
            save (ui_test::snapshot (sheet), skin, "buttons");
        }

        {
            Sheet sheet (laf);
            auto& plain = sheet.add (new juce::ComboBox(), 160, 24);
            auto& focused = sheet.add (new juce::ComboBox(), 160, 24);
            for (auto* box : { &plain, &focused })
            {
                box->addItemList ({ "LP 24", "LP 12", "HP", "BP" }, 1);
                box->setSelectedId (1, juce::dontSendNotification);
            }
            sheet.add (new juce::ComboBox(), 160, 24).setEnabled (false);
            ui_test::TestWindow window (sheet);
            focused.grabKeyboardFocus();
            focusFramesVisible = true;
            save (ui_test::snapshot (sheet), skin, "combo");
            focusFramesVisible = false;
        }

        {
            Sheet sheet (laf);
            auto& bar = sheet.add (new juce::ScrollBar (true), 8, 160);
            bar.setRangeLimits (0.0, 100.0);
            bar.setCurrentRange (20.0, 30.0);
            auto& across = sheet.add (new juce::ScrollBar (false), 160, 8);
            across.setRangeLimits (0.0, 100.0);
            across.setCurrentRange (50.0, 25.0);
            sheet.add (new juce::Label ({}, "Filter cutoff"), 120, 18);
            auto& field = sheet.add (new juce::TextEditor(), 160, 24);
            field.setText ("Warm Pad 2");
            save (ui_test::snapshot (sheet), skin, "scroll_label_field");
        }

        {
            const juce::String tip ("Drag to change; double-click resets to the default.");
            const auto bounds = laf.getTooltipBounds (tip, { 100, 100 }, { 0, 0, 1440, 900 });
            save (ui_test::render (bounds.getWidth(), bounds.getHeight(), currentPalette.background,
                                   [&] (juce::Graphics& g)
                                   { laf.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight()); }),
                  skin, "tooltip");
        }

        {
            juce::PopupMenu menu;
            menu.setLookAndFeel (&laf);
            menu.addSectionHeader ("Drive Amount: 30.0");
            menu.addItem (1, "Reset to Default");
            menu.addItem (2, "Enter Value...", true, true);
            menu.addSeparator();
            menu.addItem (3, "Disabled item", false);
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 300, 300, 1, 1 }));

            juce::Component* window = nullptr;
            ASSERT_TRUE (ui_test::runMessageLoopUntil (
                [&]
                {
                    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                        if (auto* c = juce::Desktop::getInstance().getComponent (i); c->getName() == "menu")
                            window = c;
                    return window != nullptr;
                }));
            save (ui_test::snapshotOver (*window, currentPalette.background), skin, "menu");
            juce::PopupMenu::dismissAllActiveMenus();
            ui_test::runMessageLoopUntil ([] { return juce::Desktop::getInstance().getNumComponents() == 0; });
        }

        {
            juce::AlertWindow alert ("Save Preset", "A preset with that name exists.",
                                     juce::MessageBoxIconType::NoIcon);
            alert.setLookAndFeel (&laf);
            alert.addTextEditor ("name", "Warm Pad 2");
            alert.addButton ("OK", 1);
            alert.addButton ("Cancel", 0);
            if (alert.getWidth() == 0)
                alert.setSize (400, 180);
            save (ui_test::snapshot (alert), skin, "alert");
            alert.setLookAndFeel (nullptr);
        }
    }
}
