// The morph card's store menus (corners B, C and D from the knobs or a preset, or cleared) and the lo-fi
// card's snapshot menu (factory and user snapshots, saving one, the snapshot folder).

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "effects/lofi/LoFiSnapshots.h"
#include "presets/PresetManager.h"
#include "presets/factory/FactoryCatalogue.h"
#include "ui/editor/SystemOpen.h"

#include <map>

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;
    using EditorPointer = juce::Component::SafePointer<SolvantrixAudioProcessorEditor>;

    // Item IDs by range, so no preset count can make two meet.
    enum MenuItem
    {
        // Two menus share this enum, so 1, 2 and 1000 each occur twice; IDs need to differ only
        // within one menu. Presets and user snapshots come last in their menus and may run on
        // without limit, while factory snapshots have the 900 IDs from 100 to 999.
        knobsItem = 1,
        clearItem = 2,
        saveSnapshotItem = 1,
        openSnapshotFolderItem = 2,
        firstFactorySnapshotItem = 100,
        firstPresetItem = 1000,
        firstUserSnapshotItem = 1000
    };

    // JUCE runs the item's own action when it is picked, so the menus are shown without a result
    // callback. The ID must not be 0, which JUCE uses for a menu that was dismissed.
    juce::PopupMenu::Item actionItem (const juce::String& text, int id, std::function<void()> action)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.action = std::move (action);
        return item;
    }

    // Shared by the name dialog, the question about replacing a file and the warning after a
    // failed write, so the three carry the same title.
    juce::String snapshotTitle()
    {
        return tr ("Save LO-FI Snapshot");
    }

    // Without a button the options stay at JUCE's defaults, which open the menu at the mouse
    // pointer.
    juce::PopupMenu::Options optionsAt (juce::Component* button)
    {
        auto options = juce::PopupMenu::Options();
        if (button != nullptr)
            options = options.withTargetComponent (button).withTargetScreenArea (button->getScreenBounds());
        return options;
    }
} // namespace

//==============================================================================
juce::PopupMenu SolvantrixAudioProcessorEditor::buildMorphStoreMenu (int corner)
{
    // The menu is shown asynchronously, so an action may run after the editor has been closed.
    // Each one holds this safe pointer and tests it before touching the editor.
    const EditorPointer editor (this);
    // Corner 1 gives "B", 2 gives "C" and 3 gives "D"; 0 would be "A", which showMorphStoreMenu()
    // turns away.
    const auto letter = juce::String::charToString ((juce::juce_wchar) ('A' + corner));
    juce::PopupMenu menu;

    menu.addItem (actionItem (tr ("The knobs as they are now"), knobsItem,
                              [editor, corner]
                              {
                                  if (editor == nullptr)
                                      return;
                                  editor->processor.storeMorphCornerFromKnobs (corner);
                                  editor->followProcessorNow();
                              }));

    // One submenu per category, in the list's order; a preset of any other category is not offered.
    const auto& presets = processor.getPresetManager().getPresets();
    // The map sorts its keys by name, so it only collects the presets; the loop over
    // getPresetCategories() below sets the order in the menu.
    std::map<juce::String, juce::PopupMenu> byCategory;
    for (size_t i = 0; i < presets.size(); ++i)
    {
        // This is the position in the whole preset list, not within the category, because
        // storeMorphCornerFromPreset() is given the same number. Preset 12 has the item ID 1012 in
        // whichever submenu it lands.
        const auto index = (int)i;
        byCategory[presets[i].category].addItem (actionItem (presets[i].name, firstPresetItem + index,
                                                             [editor, corner, index]
                                                             {
                                                                 if (editor == nullptr)
                                                                     return;
                                                                 editor->processor.storeMorphCornerFromPreset (corner,
                                                                                                               index);
                                                                 editor->followProcessorNow();
                                                             }));
    }

    juce::PopupMenu presetMenu;
    // The lookup uses the untranslated category and only the label goes through tr(). A category
    // without presets has no entry in the map and so gets no empty submenu.
    for (const auto& category : getPresetCategories())
        if (const auto found = byCategory.find (category); found != byCategory.end())
            presetMenu.addSubMenu (tr (category), found->second);
    menu.addSubMenu (tr ("A preset"), presetMenu);

    // Clearing is offered only for a corner that holds something. The test is made while the menu
    // is built, and showMorphStoreMenu() builds a new one each time.
    if (processor.getMorphCorners().hasCorner (corner))
    {
        menu.addSeparator();
        menu.addItem (actionItem (trFormat ("Clear {corner}", { { "corner", letter } }), clearItem,
                                  [editor, corner]
                                  {
                                      if (editor == nullptr)
                                          return;
                                      editor->processor.clearMorphCorner (corner);
                                      editor->followProcessorNow();
                                  }));
    }

    return menu;
}

void SolvantrixAudioProcessorEditor::showMorphStoreMenu (int corner)
{
    // The buttons start at corner 1, so corner 1 uses button 0. Corner 0 and numbers past the last
    // button are refused before the array is read.
    if (corner < 1 || corner > (int)morphStoreButtons.size())
        return;

    auto menu = buildMorphStoreMenu (corner);
    // The popup opens in a window of its own and does not inherit the editor's look, so it is set
    // here.
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (optionsAt (morphStoreButtons[(size_t)(corner - 1)].get()));
}

//==============================================================================
juce::PopupMenu SolvantrixAudioProcessorEditor::buildLoFiSnapshotMenu()
{
    const EditorPointer editor (this);
    juce::PopupMenu menu;
    menu.addSectionHeader (tr ("LO-FI Snapshots: the synthesizer does not change"));

    juce::PopupMenu factory;
    // The position in this list is also the number given to factoryLoFiSnapshotXml(), so both must
    // keep the same order. The XML is fetched only when an item is picked, and a null result
    // changes nothing.
    const auto names = factoryLoFiSnapshotNames();
    for (int i = 0; i < names.size(); ++i)
        factory.addItem (actionItem (names[i], firstFactorySnapshotItem + i,
                                     [editor, i]
                                     {
                                         if (editor == nullptr)
                                             return;
                                         if (const auto xml = factoryLoFiSnapshotXml (i))
                                             applyLoFiSnapshot (editor->processor, *xml);
                                     }));
    menu.addSubMenu (tr ("Factory"), factory);

    // Folder and files are read each time the menu is built, so a snapshot saved or deleted since
    // the last opening is taken into account.
    const auto folder = SolvantrixAudioProcessor::lofiSnapshotFolder();
    const auto userFiles = listUserLoFiSnapshots (folder);
    if (!userFiles.isEmpty())
    {
        menu.addSeparator();
        for (int i = 0; i < userFiles.size(); ++i)
        {
            // A copy, captured by value below, because the list is gone by the time the action
            // runs.
            const auto file = userFiles[i];
            // The loader refuses a file over 4 MiB, one that is not XML and one of another element.
            menu.addItem (actionItem (file.getFileNameWithoutExtension(), firstUserSnapshotItem + i,
                                      [editor, file]
                                      {
                                          if (editor != nullptr)
                                              loadUserLoFiSnapshot (editor->processor, file);
                                      }));
        }
    }

    // Saving and opening the folder are offered even when there are no user snapshots, so the
    // first one can be made from here.
    menu.addSeparator();
    menu.addItem (actionItem (tr ("Save Snapshot..."), saveSnapshotItem,
                              [editor]
                              {
                                  if (editor != nullptr)
                                      editor->showSaveLoFiSnapshotDialog();
                              }));
    menu.addItem (actionItem (tr ("Open Snapshot Folder"), openSnapshotFolderItem,
                              [editor, folder]
                              {
                                  if (editor != nullptr)
                                      openInSystem (folder, true);
                              }));
    return menu;
}

void SolvantrixAudioProcessorEditor::showLoFiSnapshotMenu()
{
    auto menu = buildLoFiSnapshotMenu();
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (optionsAt (snapshotButton.get()));
}

void SolvantrixAudioProcessorEditor::showSaveLoFiSnapshotDialog()
{
    // Not tied to the editor through the window: JUCE keeps that link as a plain pointer.
    auto* dialog =
        new juce::AlertWindow (snapshotTitle(), tr ("The NIMBRA LO-FI LAB settings as they are now, under a name:"),
                               juce::MessageBoxIconType::NoIcon);
    dialog->setLookAndFeel (&lookAndFeel);
    dialog->addTextEditor ("name", tr ("My LO-FI"), {});
    // The button values are what the callback below receives: 1 for Save or Return, 0 for Cancel
    // or Escape.
    dialog->addButton (tr ("Save"), 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton (tr ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Centring needs an editor that is on screen; otherwise the dialog keeps the position JUCE
    // gives it.
    if (isShowing())
        dialog->centreAroundComponent (this, dialog->getWidth(), dialog->getHeight());

    const juce::Component::SafePointer<juce::AlertWindow> window (dialog);
    // The final true hands the dialog over to JUCE, which deletes it after it is dismissed;
    // nothing here may delete it. The callback runs before that deletion, so the name can still be
    // read from the window. Both pointers are tested because either the editor or the dialog may
    // have gone first.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [editor = EditorPointer (this), window] (int result)
                                 {
                                     if (result != 1 || editor == nullptr || window == nullptr)
                                         return;
                                     editor->saveLoFiSnapshotAs (window->getTextEditorContents ("name"));
                                 }),
                             true);

    // This comes after enterModalState(), which shows the dialog and gives the focus to the window
    // itself. Asked for earlier, the focus would not reach the field and typing would not go into
    // the name.
    if (auto* field = dialog->getTextEditor ("name"))
        field->grabKeyboardFocus();
}

void SolvantrixAudioProcessorEditor::saveLoFiSnapshotAs (const juce::String& name)
{
    const auto cleaned = cleanLoFiSnapshotName (name);
    if (cleaned.isEmpty())
        return; // nothing to save under, nothing to say

    // The path built here serves the exists() test and the messages, while saveUserLoFiSnapshot()
    // is handed the folder and the name as typed. The cleaning and the extension must therefore
    // agree with what that function writes, or the question would be about a different file.
    const auto folder = SolvantrixAudioProcessor::lofiSnapshotFolder();
    const auto target = folder.getChildFile (cleaned + ".lofisnap");

    // Used both directly and from the answer to the question below. It captures copies because
    // that answer arrives after this method has returned. Success is silent; a failed write shows
    // a warning with the full path.
    const auto save = [editor = EditorPointer (this), folder, name, target]
    {
        if (editor == nullptr || saveUserLoFiSnapshot (editor->processor, folder, name))
            return;

        juce::AlertWindow::showAsync (
            juce::MessageBoxOptions()
                .withIconType (juce::MessageBoxIconType::WarningIcon)
                .withTitle (snapshotTitle())
                .withMessage (tr ("The file could not be written.") + "\n" + target.getFullPathName())
                .withButton ("OK"),
            nullptr);
    };

    if (!target.exists())
    {
        save();
        return;
    }

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle (snapshotTitle())
                                      .withMessage (trFormat ("A file named {file} already exists. Replace it?",
                                                              { { "file", target.getFileName() } }))
                                      .withButton (tr ("Replace"))
                                      .withButton (tr ("Cancel")),
                                  [save] (int result)
                                  {
                                      // Only a result of 1 writes; with any other the existing
                                      // file stays as it is.
                                      if (result == 1)
                                          save();
                                  });
}
} // namespace solvantrix
