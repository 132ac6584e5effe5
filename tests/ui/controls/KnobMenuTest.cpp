// The knob's context menu and its value dialog: header and items, the nearest provider, the host's
// sub-menu inside an editor, and typed values that can never put NaN into a parameter.

#include "ControlTestRig.h"
#include "core/text/Translations.h"
#include "ui/look/KnobMenuProvider.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/Skins.h"

#include <gtest/gtest.h>

using namespace solvantrix;
using ui_test::ControlTestRig;

namespace
{
// These tests check the knob's context menu in two ways. Its content is read directly from
// `buildContextMenu`, flattened by `entries` into a list that can be compared. Its value dialog is
// reached as a user would reach it, with a right-click and keys in a real window, after which the
// typed answer is followed into the parameter and the undo history. The dialog answers through the
// message loop, so those tests wait for a visible result before they check anything.
const juce::String drive ("syn.fx.drive.amount");

// The id doubles as a mark: it shows in the finished menu which provider added the item.
struct Provider : juce::Component, KnobMenuProvider
{
    explicit Provider (int itemId) : id (itemId) {}
    void extendKnobMenu (Knob&, juce::PopupMenu& menu) override { menu.addItem (id, "Provided " + juce::String (id)); }
    int id;
};

// Stands in for a plug-in host's menu with a single item, which is enough to recognise it inside
// the knob's own menu.
struct FakeHostMenu : juce::HostProvidedContextMenu
{
    juce::PopupMenu getEquivalentPopupMenu() const override
    {
        juce::PopupMenu menu;
        menu.addItem (700, "Automate");
        return menu;
    }

    // JUCE requires this function, but the tests read only the equivalent popup menu.
    void showNativeMenu (juce::Point<int>) const override {}
};

// Offers the same menu whatever parameter it is asked about.
struct FakeHost : juce::AudioProcessorEditorHostContext
{
    std::unique_ptr<juce::HostProvidedContextMenu>
    getContextMenuForParameter (const juce::AudioProcessorParameter*) const override
    {
        return std::make_unique<FakeHostMenu>();
    }
};

// JUCE's own editor base, not the instrument's editor: the knob looks for the nearest one.
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (300, 200); }
};

struct Entry
{
    int id;
    juce::String text;
    bool header, separator;
    // Belongs to the menu the entry was read from, so that menu must outlive the list.
    juce::PopupMenu* subMenu;
};

std::vector<Entry> entries (juce::PopupMenu& menu)
{
    std::vector<Entry> list;
    // The iterator stays on the top level by default, so the items of a sub-menu are not mixed in;
    // they need a call of their own.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        list.push_back ({ item.itemID, item.text, item.isSectionHeader, item.isSeparator, item.subMenu.get() });
    }
    return list;
}

class KnobMenu : public ::testing::Test
{
protected:
    ControlTestRig rig;

    // The rig owns the control, and without a parent it goes into the rig's content. The reference
    // holds until the rig is cleared or a test deletes the control.
    RotaryControl& makeControl (juce::Component* parent = nullptr)
    {
        return rig.add (new RotaryControl (rig.tree(), drive, "Amount", currentPalette.accent, "tip", false),
                        { 10, 10, 60, 80 }, parent);
    }

    // Opens the dialog through the real menu, driven by keys.
    juce::AlertWindow* openDialog (RotaryControl& control)
    {
        auto& window = rig.show();
        const auto p = rig.at (control.getKnob(), control.getKnob().getLocalBounds().getCentre());
        window.mouseMove (p);
        window.mouseDown (p, juce::ModifierKeys::rightButtonModifier);
        window.mouseUp (p);
        if (rig.waitForMenu() == nullptr)
            return nullptr;
        // The header can't be selected, so the first press lands on "Reset to Default" and the
        // second on "Enter Value...", which return then picks. A new item above these two would
        // make the keys choose the wrong one.
        window.key (juce::KeyPress (juce::KeyPress::downKey));
        window.key (juce::KeyPress (juce::KeyPress::downKey));
        window.key (juce::KeyPress (juce::KeyPress::returnKey));
        return rig.waitForDialog();
    }
};
} // namespace

TEST_F (KnobMenu, HeaderNamesTheParameterAndItsValueThenTheTwoItems)
{
    auto& control = makeControl();
    auto menu = control.getKnob().buildContextMenu();
    const auto list = entries (menu);

    ASSERT_EQ (list.size(), 3u);
    EXPECT_TRUE (list[0].header);
    // 30 is the value the parameter starts with; the knob formats it, so the header must match the
    // knob's own text.
    EXPECT_EQ (list[0].text, "Drive Amount: " + control.getKnob().getTextFromValue (30.0));
    EXPECT_EQ (list[1].id, 1);
    EXPECT_EQ (list[1].text, "Reset to Default");
    EXPECT_EQ (list[2].id, 2);
    EXPECT_EQ (list[2].text, "Enter Value...");
}

TEST_F (KnobMenu, ItemsAreTranslated)
{
    nimbra::text::setLanguage ("es");
    auto& control = makeControl();
    auto menu = control.getKnob().buildContextMenu();
    const auto list = entries (menu);
    // The language is global. It is set back before the checks, because a failing ASSERT leaves
    // the test at once and would hand Spanish on to the tests that follow.
    nimbra::text::setLanguage ("en");

    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[1].text, nimbra::text::translationsFor ("es").at ("Reset to Default"));
    EXPECT_NE (list[2].text, "Enter Value...");
}

TEST_F (KnobMenu, OnlyTheNearestProviderAddsItems)
{
    auto& outer = rig.add (new Provider (99), { 0, 0, 300, 200 });
    auto& inner = rig.add (new Provider (98), { 0, 0, 200, 150 }, &outer);
    auto& control = makeControl (&inner);

    auto menu = control.getKnob().buildContextMenu();
    const auto list = entries (menu);
    // Three entries of the knob's own and one provided: the outer provider's 99 must be missing,
    // not merely come later.
    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list[3].id, 98);
}

TEST_F (KnobMenu, InsideAnEditorWhoseHostOffersAMenuAHostSubMenuFollows)
{
    FakeHost host;
    // The editor refers to the rig's processor. The rig deletes its components in the body of its
    // destructor, before the processor member goes.
    auto& editor = rig.add (new BareEditor (*rig.processor), { 0, 0, 300, 200 });
    auto& control = makeControl (&editor);

    auto plain = control.getKnob().buildContextMenu();
    EXPECT_EQ (entries (plain).size(), 3u); // no host context yet

    editor.setHostContext (&host);
    auto menu = control.getKnob().buildContextMenu();
    const auto list = entries (menu);
    // The three usual entries, then a separator and the sub-menu.
    ASSERT_EQ (list.size(), 5u);
    EXPECT_TRUE (list[3].separator);
    EXPECT_EQ (list[4].text, "Host");
    ASSERT_NE (list[4].subMenu, nullptr);
    const auto hostItems = entries (*list[4].subMenu);
    ASSERT_EQ (hostItems.size(), 1u);
    EXPECT_EQ (hostItems[0].text, "Automate");
    // The editor lives until the rig is destroyed, but the host is local to this test, so the
    // pointer is taken back first.
    editor.setHostContext (nullptr);
}

TEST_F (KnobMenu, TypedValuesAreLimitedAndNeverNonFinite)
{
    auto& control = makeControl();

    struct Case
    {
        const char* typed;
        float expected;
    };

    // Finite numbers are limited to 0 to 100. "inf" must give 0 and not 100, so non-finite input
    // is not just limited to the range; "1e999" is too large for a double and counts as infinite
    // too.
    for (const auto& c : { Case{ "250", 100.0f }, Case{ "-5", 0.0f }, Case{ "42.5", 42.5f }, Case{ "nan", 0.0f },
                           Case{ "inf", 0.0f }, Case{ "-inf", 0.0f }, Case{ "1e999", 0.0f } })
    {
        // 70 is none of the expected results, so the wait below can tell that the answer has
        // arrived. Setting it also clears the undo history, which leaves the dialog's step as the
        // only one.
        rig.setValue (drive, 70.0f);
        auto* dialog = openDialog (control);
        ASSERT_NE (dialog, nullptr) << c.typed;
        EXPECT_EQ (dialog->getName(), "Drive Amount");
        ASSERT_NE (dialog->getTextEditor ("value"), nullptr);
        EXPECT_EQ (dialog->getTextEditorContents ("value"), control.getKnob().getTextFromValue (70.0));
        // The dialog is a window of its own and does not inherit the look-and-feel from the rig's
        // content, so it has to be given it.
        EXPECT_EQ (&dialog->getLookAndFeel(), &rig.laf);

        dialog->getTextEditor ("value")->setText (c.typed);
        dialog->triggerButtonClick ("OK");

        // The click is delivered as a message, so the parameter is still unchanged when
        // triggerButtonClick returns.
        ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return rig.value (drive) != 70.0f; })) << c.typed;
        EXPECT_TRUE (std::isfinite (rig.value (drive)));
        EXPECT_NEAR (rig.value (drive), c.expected, 1.0e-3f) << c.typed;
        EXPECT_EQ (rig.undoSteps(), juce::StringArray ("Drive Amount")) << c.typed;
    }
}

TEST_F (KnobMenu, CancelChangesNothing)
{
    auto& control = makeControl();
    rig.setValue (drive, 70.0f);
    auto* dialog = openDialog (control);
    ASSERT_NE (dialog, nullptr);
    // A value other than 70 is typed, so an answer taken over despite the cancel would show.
    dialog->getTextEditor ("value")->setText ("12");
    dialog->triggerButtonClick ("Cancel");
    // The pointer becomes null when the dialog is deleted, which marks the moment after which the
    // parameter can be checked.
    juce::Component::SafePointer<juce::AlertWindow> open (dialog);
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return open == nullptr; }));
    EXPECT_EQ (rig.value (drive), 70.0f);
    EXPECT_TRUE (rig.undoSteps().isEmpty());
}

TEST_F (KnobMenu, AnAnswerAfterTheKnobIsGoneDoesNothing)
{
    auto& control = makeControl();
    rig.setValue (drive, 70.0f);
    auto* dialog = openDialog (control);
    ASSERT_NE (dialog, nullptr);
    juce::Component::SafePointer<juce::AlertWindow> open (dialog);

    // The rig keeps safe pointers, so its entry for the control becomes null and clear() does not
    // delete it twice. `control` must not be used from here on.
    delete &control; // an interface rebuild while the dialog is open
    dialog->getTextEditor ("value")->setText ("12");
    dialog->triggerButtonClick ("OK");
    // The dialog has to close as usual even though the knob it would report to no longer exists.
    ASSERT_TRUE (ui_test::runMessageLoopUntil ([&] { return open == nullptr; }));
    EXPECT_EQ (rig.value (drive), 70.0f);
    EXPECT_TRUE (rig.undoSteps().isEmpty());
}
