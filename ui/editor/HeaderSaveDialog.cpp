// The header's save dialog: a name, then the save into the user preset folder. A name that is already
// a user preset there (in any letter case, which counts as the same preset) is asked about first; a
// failed save says where it tried to write. Every answer arrives later: the handlers hold a safe
// pointer and do nothing once the header is gone.

#include "ui/editor/HeaderBar.h"

#include "core/text/Translations.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;

    // The user preset a save under this name would replace, found in any letter case; none otherwise.
    juce::File existingUserPreset (const juce::String& name)
    {
        const auto presetName = presetNameToSave (name);
        if (presetName.isEmpty())
            return {};

        const auto fileName = presetFileNameFor (presetName);
        const auto folder = PresetManager::getUserPresetFolder();

        for (const auto& child :
             folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            if (child.getFileName().equalsIgnoreCase (fileName))
                return child;

        return {};
    }
} // namespace

juce::String HeaderBar::proposedSaveName() const
{
    const auto name = presetManager.getCurrentPresetName();
    const auto index = presetManager.getCurrentIndex();
    const auto factory = index >= 0 && index < presetManager.getNumFactoryPresets();
    return factory ? name + " " + tr ("Copy") : name;
}

void HeaderBar::savePreset()
{
    auto* dialog = new juce::AlertWindow (tr ("Save Preset"), tr ("Name for the new user preset:"),
                                          juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", proposedSaveName());
    dialog->addButton (tr ("Save"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton (tr ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The window lives until its callbacks have run, then deletes itself.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [header = juce::Component::SafePointer<HeaderBar> (this),
                                  window = juce::Component::SafePointer<juce::AlertWindow> (dialog)] (int result)
                                 {
                                     if (result == 1 && header != nullptr && window != nullptr)
                                         header->saveUnderName (window->getTextEditorContents ("name"));
                                 }),
                             true);
}

void HeaderBar::saveUnderName (const juce::String& name)
{
    const auto existing = existingUserPreset (name);
    if (existing == juce::File())
    {
        writeUserPreset (name);
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::WarningIcon)
                             .withTitle (tr ("Save Preset"))
                             .withMessage (trFormat ("{file} already exists. Do you want to replace it?",
                                                     { { "file", existing.getFileName() } }))
                             .withButton (tr ("Replace"))
                             .withButton (tr ("Cancel"))
                             .withAssociatedComponent (this);

    juce::AlertWindow::showAsync (options,
                                  [header = juce::Component::SafePointer<HeaderBar> (this), name] (int result)
                                  {
                                      if (result == 1 && header != nullptr)
                                          header->writeUserPreset (name);
                                  });
}

void HeaderBar::writeUserPreset (const juce::String& name)
{
    if (presetManager.saveUserPreset (name, {}))
        return;

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, tr ("Save Preset"),
                                            tr ("The preset could not be saved to") + "\n" +
                                                PresetManager::getUserPresetFolder().getFullPathName(),
                                            {}, this);
}
} // namespace solvantrix
