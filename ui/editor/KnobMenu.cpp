// The editor's items at the end of every knob's context menu (keep when generating a sound, MIDI learn,
// "Modulate with"), the matrix slot a modulation goes into, and the LEARN / CC n / KEEP marks on the knobs.

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/params/ChoiceLists.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "presets/Randomizer.h"
#include "ui/editor/ModulationDestinations.h"

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;

    // The knob's own items are 1 and 2; these carry their actions and only need IDs of their own.
    enum KnobItem
    {
        keepItem = 1001,
        learnItem = 1002,
        forgetItem = 1003,
        firstSourceItem = 1100
    };

    constexpr int numMatrixSlots = 16;
    constexpr int numModulationSources = 25; // "LFO 1" to "Sequencer"; 0 is Off
    constexpr float newSlotAmount = 25.0f;

    juce::String slotId (int slot, const char* field)
    {
        return "syn.mtx" + juce::String (slot) + "." + field;
    }

    // A value set as a user would set it: inside a gesture, so the host records it as a change of the user's.
    void setAsGesture (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue)
    {
        if (auto* parameter = tree.getParameter (id))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
            parameter->endChangeGesture();
        }
    }

    float plainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
    {
        const auto* value = tree.getRawParameterValue (id);
        return value != nullptr ? value->load() : 0.0f;
    }
} // namespace

void SolvantrixAudioProcessorEditor::extendKnobMenu (Knob& knob, juce::PopupMenu& menu)
{
    auto* parameter = knob.getParameter();
    if (parameter == nullptr)
        return;

    const auto id = parameter->getParameterID();
    const juce::Component::SafePointer<SolvantrixAudioProcessorEditor> editor (this);

    if (getRandomGroup (id) != 0)
    {
        juce::PopupMenu::Item keep (tr ("Keep when generating a sound"));
        keep.itemID = keepItem;
        keep.isTicked = settings->keptParameters().contains (id);
        keep.action = [editor, id]
        {
            if (editor != nullptr)
                editor->settings->toggleKeptParameter (id);
        };
        menu.addItem (std::move (keep));
    }

    const auto index = processor.parameterIndexForId (id);
    if (index < 0 || !processor.isMidiLearnable (index))
        return;

    menu.addSeparator();

    auto& learn = processor.getMidiLearn();
    const auto armed = learn.getArmed() == index;
    juce::PopupMenu::Item learnEntry (armed ? tr ("Cancel MIDI Learn") : tr ("MIDI Learn: move a controller"));
    learnEntry.itemID = learnItem;
    learnEntry.action = [editor, index, armed]
    {
        if (editor == nullptr)
            return;

        // Arming one parameter leaves every other one unarmed: there is one armed slot.
        auto& map = editor->processor.getMidiLearn();
        if (armed)
            map.cancel();
        else
            map.arm (index);
    };
    menu.addItem (std::move (learnEntry));

    if (const auto controller = learn.firstControllerFor (index); controller >= 0)
    {
        juce::PopupMenu::Item forget (
            nimbra::text::trFormat ("Forget MIDI CC {n}", { { "n", juce::String (controller) } }));
        forget.itemID = forgetItem;
        forget.action = [editor, index]
        {
            // Every controller mapped to the parameter goes, not only the one named.
            if (editor != nullptr)
                editor->processor.getMidiLearn().forget (index);
        };
        menu.addItem (std::move (forget));
    }

    const auto destination = modulationDestinationFor (id);
    if (destination == 0)
        return;

    const auto sources = modulationSourceNames();
    juce::PopupMenu sourceMenu;
    for (int source = 1; source <= numModulationSources && source < sources.size(); ++source)
    {
        juce::PopupMenu::Item item (sources[source]);
        item.itemID = firstSourceItem + source;
        item.action = [editor, source, destination]
        {
            if (editor != nullptr)
                editor->assignModulationToFreeSlot (source, destination);
        };
        sourceMenu.addItem (std::move (item));
    }
    menu.addSubMenu (tr ("Modulate with"), sourceMenu);
}

void SolvantrixAudioProcessorEditor::assignModulationToFreeSlot (int source, int destination)
{
    int freeSlot = 0;
    for (int slot = 1; slot <= numMatrixSlots && freeSlot == 0; ++slot)
        if (plainValue (parameters, slotId (slot, "source")) == 0.0f &&
            plainValue (parameters, slotId (slot, "dest")) == 0.0f)
            freeSlot = slot;

    if (freeSlot == 0)
    {
        juce::AlertWindow::showMessageBoxAsync (
            juce::MessageBoxIconType::InfoIcon, tr ("Mod Matrix"),
            tr ("All 16 slots are in use. Set a slot's source or destination to Off to free it."));
        return;
    }

    // The tree copies values into its undo history on a timer: flushed before, earlier edits stay out of
    // this step; flushed after, all four values are in it, so one undo restores the slot.
    auto* undo = parameters.undoManager;
    parameters.copyState();
    if (undo != nullptr)
        undo->beginNewTransaction();

    setAsGesture (parameters, slotId (freeSlot, "source"), (float)source);
    setAsGesture (parameters, slotId (freeSlot, "dest"), (float)destination);
    setAsGesture (parameters, slotId (freeSlot, "via"), 0.0f);
    setAsGesture (parameters, slotId (freeSlot, "amount"), newSlotAmount);
    parameters.copyState();

    if (modulePages != nullptr)
        modulePages->showPageContaining ("matrix");

    // Shows the group of four slots that holds the new one, and runs the timer's duties.
    selectMatrixPage ((freeSlot - 1) / 4);
}

void SolvantrixAudioProcessorEditor::updateLearnKeepMarks()
{
    const auto& learn = processor.getMidiLearn();
    const auto version = learn.getVersion();
    const auto armed = learn.getArmed();
    const auto keepChanges = settings->changeCount();

    if (version == shownLearnVersion && armed == shownArmedParameter && keepChanges == shownKeepChangeCount)
        return;

    shownLearnVersion = version;
    shownArmedParameter = armed;
    shownKeepChangeCount = keepChanges;

    const auto& kept = settings->keptParameters();

    for (const auto& [id, control] : controlMap)
    {
        auto* rotary = dynamic_cast<RotaryControl*> (control);
        if (rotary == nullptr)
            continue;

        const auto index = processor.parameterIndexForId (id);
        const auto controller = index >= 0 ? learn.firstControllerFor (index) : -1;
        juce::String mark;

        if (index >= 0 && armed == index)
            mark = tr ("LEARN");
        else if (controller >= 0)
            mark = "CC " + juce::String (controller);
        else if (kept.contains (id))
            mark = tr ("KEEP");

        rotary->setBadge (mark); // repaints only when the text changes
    }
}
} // namespace solvantrix
