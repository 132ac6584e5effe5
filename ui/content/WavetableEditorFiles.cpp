// The wavetable editor's files: Save into the user wavetable folder, Export and Import through a file
// dialog. Every write goes through the engine's writer (a temporary sibling that replaces the target only
// once it is complete), so a failed write leaves an old file as it was.

#include "ui/content/WavetableEditor.h"

#include "core/text/Translations.h"
#include "engine/wavetable/UserWavetableFiles.h"
#include "engine/wavetable/Wavetable.h"

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;

    constexpr const char* wavPattern = "*.wav";

    // A name made only of characters a file name may not hold would save as the hidden ".wav".
    juce::String legalTableFileName (const juce::String& name)
    {
        const auto legal = juce::File::createLegalFileName (name).trim();
        return (legal.isEmpty() ? juce::String ("User") : legal) + ".wav";
    }
} // namespace

bool WavetableEditor::writeTable (const juce::File& file) const
{
    const Wavetable table (tableName, frames);
    return writeWavetableWavFile (table, file);
}

void WavetableEditor::saveTable()
{
    const auto folder = getUserWavetableFolder();
    folder.createDirectory();

    const auto file = folder.getChildFile (legalTableFileName (tableName));

    if (writeTable (file))
        setStatus (trFormat ("Saved as {file} in the SOLVANTRIX wavetable folder.", { { "file", file.getFileName() } }),
                   false);
    else
        setStatus (tr ("The file could not be written."), true);
}

//==============================================================================
void WavetableEditor::launchChooser (bool forExport)
{
    const auto folder = getUserWavetableFolder();

    if (forExport)
        chooser = std::make_unique<juce::FileChooser> (tr ("Export the wavetable"),
                                                       folder.getChildFile (tableName + ".wav"), wavPattern);
    else
        chooser = std::make_unique<juce::FileChooser> (tr ("Import a wavetable"), folder, wavPattern);

    const auto mode = forExport
                          ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                          : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    chooser->launchAsync (
        mode,
        [editor = juce::Component::SafePointer<WavetableEditor> (this), forExport] (const juce::FileChooser& finished)
        {
            if (editor == nullptr)
                return;

            if (forExport)
                editor->exportTo (finished);
            else
                editor->importFrom (finished);
        });
}

void WavetableEditor::exportFile()
{
    launchChooser (true);
}

void WavetableEditor::exportTo (const juce::FileChooser& fileChooser)
{
    exportToFile (fileChooser.getResult());
}

void WavetableEditor::exportToFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    const auto target = chosen.withFileExtension ("wav");

    auto write = [editor = juce::Component::SafePointer<WavetableEditor> (this), target]
    {
        if (editor == nullptr)
            return;

        if (editor->writeTable (target))
            editor->setStatus (trFormat ("Exported to {file}.", { { "file", target.getFileName() } }), false);
        else
            editor->setStatus (tr ("The file could not be written."), true);
    };

    // The dialog asked about the name as chosen; a file the new extension points at is asked about here.
    if (target != chosen && target.exists() && askToReplace != nullptr)
    {
        askToReplace (target,
                      [write] (bool replace)
                      {
                          if (replace)
                              write();
                      });
        return;
    }

    write();
}

//==============================================================================
void WavetableEditor::importFile()
{
    launchChooser (false);
}

void WavetableEditor::importFrom (const juce::FileChooser& fileChooser)
{
    importFromFile (fileChooser.getResult());
}

void WavetableEditor::importFromFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return;

    // A missing path or a folder, a file that cannot be opened and a file the reader refuses all end here
    // with the reader's own message, before anything changes.
    const auto result = readWavetableFile (chosen);

    if (result.table == nullptr)
    {
        setStatus (tr (result.error), true);
        return;
    }

    pushUndo();
    frames = result.table->frames;
    tableName = result.table->name;
    selectFrame (0);
    commitToProcessor();
    setStatus (
        trFormat ("Imported {name}: {n} frames.", { { "name", tableName }, { "n", juce::String (frames.size()) } }),
        false);
}
} // namespace solvantrix
