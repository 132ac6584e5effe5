/*
 * Finds, saves and imports the user's preset files and keeps the user part of the PresetManager
 * list in step with the folder on disk. The list holds the factory entries first and the user
 * entries after them, so a rescan drops and rebuilds just the second part. Saving and importing
 * pick their folder through the same name check, write files, and then let a rescan build the
 * entries instead of inserting them by hand. Since the current index points into that list, the
 * rescan must place it again, and a save then moves it to the file it wrote.
 */
#include "presets/UserPresetFolder.h"

#include "core/XmlText.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace solvantrix
{

namespace
{
    // The path with every link resolved; empty when it cannot be resolved.
    std::string resolvedPath (const juce::File& file)
    {
        std::string result;
        // With a null buffer realpath allocates the result itself, so it has to be copied and then
        // released with free.
        if (char* resolved = ::realpath (file.getFullPathName().toRawUTF8(), nullptr))
        {
            result = resolved;
            std::free (resolved);
        }
        return result;
    }

    // A child by plain name: getChildFile would read a leading "~" as a home folder.
    juce::File childNamed (const juce::File& folder, const juce::String& name)
    {
        return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
    }

    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& child :
             folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (child.getFileName());
        return names;
    }
} // namespace

// The walk uses its own stacks, so the result comes in no useful order and the caller sorts it. A
// root that cannot be resolved gives an empty list.
std::vector<juce::File> findUserPresetFiles (const juce::File& root)
{
    std::vector<juce::File> found;
    std::set<std::string> enteredFolders, listedFiles;
    // Linked folders wait until every real one was entered, so a link to a folder of the tree never
    // lends that folder's files its own name as their category.
    std::vector<juce::File> pending{ root }, linked;

    while (!pending.empty() || !linked.empty())
    {
        // The folder is copied out before the pop, because the reference from back() dies with the
        // element.
        auto& from = pending.empty() ? linked : pending;
        const auto folder = from.back();
        from.pop_back();

        const auto resolved = resolvedPath (folder);
        // The set holds resolved paths, so a folder reached both directly and through a link is
        // entered once, under whichever path came first.
        if (resolved.empty() || !enteredFolders.insert (resolved).second)
            continue;

        // One level at a time: JUCE's own recursion follows link chains to a parent forever.
        for (const auto& child :
             folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::yes))
        {
            // The insert into listedFiles stands last, so a file counts as listed only after it
            // passed the other tests. The path as found is stored, not the resolved one, because
            // the category is read from its parent folder.
            if (child.isDirectory())
                (child.isSymbolicLink() ? linked : pending).push_back (child);
            else if (child.getFileExtension().equalsIgnoreCase (presetExtension) && isRegularFile (child))
                if (const auto file = resolvedPath (child); !file.empty() && listedFiles.insert (file).second)
                    found.push_back (child);
        }
    }

    return found;
}

// Only the direct parent counts: root/Bass/Old/x gives "User / Old", and two folders named Old at
// different depths share that category.
juce::String userCategoryFor (const juce::File& file, const juce::File& root)
{
    const auto folder = file.getParentDirectory();
    if (folder.getFullPathName().equalsIgnoreCase (root.getFullPathName()))
        return "User";
    return "User / " + folder.getFileName();
}

bool comesBeforeInUserList (const PresetEntry& a, const PresetEntry& b)
{
    if (a.category != b.category)
    {
        const auto aUser = a.category == "User";
        const auto bUser = b.category == "User";
        if (aUser != bUser)
            return aUser;

        if (const auto c = a.category.compareNatural (b.category, false); c != 0)
            return c < 0;
        // "User / bass" and "User / Bass" tie in the comparison without case but are different
        // categories. The exact comparison keeps each one together in the list.
        return a.category.compare (b.category) < 0;
    }

    if (const auto c = a.name.compareNatural (b.name, false); c != 0)
        return c < 0;
    if (const auto c = a.name.compare (b.name); c != 0)
        return c < 0;
    return a.file.getFullPathName().compare (b.file.getFullPathName()) < 0;
}

std::optional<juce::File> userTargetFolder (const juce::File& root, const juce::String& subfolder)
{
    const auto trimmed = subfolder.trim();
    if (trimmed.isEmpty())
        return root;

    // Nothing may be written outside the user preset folder.
    const auto escapes = [] (const juce::String& name)
    { return name == "." || name == ".." || name.containsAnyOf ("/\\"); };
    // Tested before the name is made legal, since that step removes separators: "../x" would
    // become "..x" and pass as a plain name.
    if (escapes (trimmed))
        return std::nullopt;

    const auto legal = juce::File::createLegalFileName (trimmed);
    if (legal.trim().isEmpty())
        return root;
    // Tested again because removing illegal characters can create a new parent reference: ".:."
    // passes the first test and turns into "..".
    if (escapes (legal.trim()))
        return std::nullopt;

    return childNamed (root, legal);
}

juce::File nonexistentFileIgnoringCase (const juce::File& folder, const juce::String& base,
                                        const juce::String& extension)
{
    // The names are read once, so the answer holds only for this moment. Write the file before
    // asking for the next free name.
    const auto existing = namesIn (folder);
    const auto taken = [&existing] (const juce::String& name) { return existing.contains (name, true); };

    if (!taken (base + extension))
        return childNamed (folder, base + extension);

    // As File::getNonexistentSibling with numbers in brackets, but blind to letter case.
    int number = 1;
    auto prefix = base;
    if (prefix.trim().endsWithChar (')'))
    {
        const auto open = prefix.lastIndexOfChar ('(');
        const auto close = prefix.lastIndexOfChar (')');
        // open > 0 keeps a name that is nothing but "(3)" from losing its whole text. "Bass (2)"
        // gives the prefix "Bass " and number 2, so the first try is "Bass (3)"; plain "Bass"
        // starts at "Bass(2)".
        if (open > 0 && close > open && prefix.substring (open + 1, close).containsOnly ("0123456789"))
        {
            number = prefix.substring (open + 1, close).getIntValue();
            prefix = prefix.substring (0, open);
        }
    }

    juce::String name;
    do
        name = prefix + "(" + juce::String (++number) + ")" + extension;
    while (taken (name));

    return childNamed (folder, name);
}

//==============================================================================
juce::File PresetManager::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORMIVALENTRAXUS")
        .getChildFile ("SOLVANTRIX")
        .getChildFile ("Presets");
}

// Rebuilds the user entries from disk. A current factory preset keeps its index, since the factory
// part does not move; a current user preset is looked up again and becomes -1 when it is gone.
void PresetManager::rescanUserPresets()
{
    // The current user preset is found again by what it is, not where it stood.
    const auto index = currentIndex.load();
    const bool wasUserEntry = index >= numFactoryPresets && index < getNumEntries();
    juce::File currentFile;
    juce::String currentEntryName, currentCategory;
    if (wasUserEntry)
    {
        // File, name and category are copied because the resize below destroys the entry this
        // reference names.
        const auto& entry = presets[(size_t)index];
        currentFile = entry.file;
        currentEntryName = entry.name;
        currentCategory = entry.category;
    }

    presets.resize ((size_t)numFactoryPresets);

    const auto root = getUserPresetFolder();
    if (root.isDirectory())
    {
        std::vector<PresetEntry> found;
        for (const auto& file : findUserPresetFiles (root))
        {
            PresetEntry entry;
            // Files that cannot be read are left out of the list but stay on disk.
            if (!readPresetFile (file, entry))
                continue;
            entry.category = userCategoryFor (file, root);
            found.push_back (std::move (entry));
        }

        std::sort (found.begin(), found.end(), comesBeforeInUserList);
        for (auto& entry : found)
            presets.push_back (std::move (entry));
    }

    if (wasUserEntry)
    {
        // The path decides first; name and category are tried only when no path matches, which
        // covers a file that was renamed but kept its preset name.
        int foundAt = -1;
        for (int i = numFactoryPresets; i < getNumEntries() && foundAt < 0; ++i)
            if (currentFile != juce::File() &&
                presets[(size_t)i].file.getFullPathName().equalsIgnoreCase (currentFile.getFullPathName()))
                foundAt = i;
        for (int i = numFactoryPresets; i < getNumEntries() && foundAt < 0; ++i)
            if (presets[(size_t)i].name == currentEntryName && presets[(size_t)i].category == currentCategory)
                foundAt = i;
        currentIndex.exchange (foundAt);
    }

    publishPresetNames();
}

// Writes the current state as a preset and makes it current. False means that the name or
// subfolder was refused, or that the folder or file could not be written.
bool PresetManager::saveUserPreset (const juce::String& name, const juce::String& subfolder)
{
    const auto presetName = presetNameToSave (name);
    if (presetName.isEmpty())
        return false;

    const auto folder = userTargetFolder (getUserPresetFolder(), subfolder);
    if (!folder.has_value() || !folder->createDirectory().wasOk())
        return false;

    auto document = createStateXml();
    document->setAttribute ("preset", presetName);
    // These attributes and the COMPARE children belong to the running session, not to the sound,
    // so they stay out of the file.
    for (const auto* attribute : { "index", "dirty", "compareSide" })
        document->removeAttribute (attribute);
    for (auto* child = document->getFirstChildElement(); child != nullptr;)
    {
        // Fetched before the removal, which deletes the child and its link to the next one.
        auto* next = child->getNextElement();
        if (hasTag (*child, "COMPARE"))
            document->removeChildElement (child, true);
        child = next;
    }

    PresetEntry made;
    made.category = "User";
    const auto index = currentIndex.load();
    if (index >= 0 && index < getNumEntries())
    {
        // The new preset inherits the metadata of the current entry, but not its id or author. The
        // "Made from" line is added for factory sources only, so saving a user preset again does
        // not stack it.
        const auto& source = presets[(size_t)index];
        made.meta = source.meta;
        made.meta.id = {};
        made.meta.author = "User";
        if (source.isFactory)
            made.meta.description = "Made from " + source.name + ". " + source.meta.description;
    }
    writePresetMeta (*document, made);

    const auto fileName = presetFileNameFor (presetName);
    const auto file = childNamed (*folder, fileName);
    // Files with the same name in other letters are deleted only after this succeeds, so a failed
    // write leaves them in place.
    if (!writePresetDocument (*document, file))
        return false;

    // The same name in other letters is the same preset: only the file just written stays.
    for (const auto& other : namesIn (*folder))
        if (other.equalsIgnoreCase (fileName) && other != fileName)
            childNamed (*folder, other).deleteFile();

    rescanUserPresets();

    for (int i = numFactoryPresets; i < getNumEntries(); ++i)
        if (presets[(size_t)i].file.getFullPathName().equalsIgnoreCase (file.getFullPathName()))
        {
            setCurrentPreset (i, presetName);
            return true;
        }

    // The file is saved even though the rescan did not list it, so the name is still shown,
    // without an index, and the save counts as done.
    setCurrentPreset (-1, presetName);
    return true;
}

// Returns how many files were copied. Files that are too large, unreadable or without parameter
// values are skipped, and the others still go in.
int PresetManager::importPresetFiles (const juce::Array<juce::File>& files, const juce::String& subfolder)
{
    const auto folder = userTargetFolder (getUserPresetFolder(), subfolder);
    if (!folder.has_value())
        return 0;

    int copied = 0;
    for (const auto& source : files)
    {
        if (source.getSize() > maxPresetFileBytes)
            continue;

        // The bytes read once are checked and then copied, so what is imported is what was checked.
        const auto bytes = readRegularFile (source, maxPresetFileBytes);
        PresetEntry entry;
        if (!bytes.has_value() || !readPresetBytes (*bytes, source, entry) || entry.values.empty())
            continue;

        // Created only once a file has passed the checks, so a fully rejected import leaves no
        // empty folder. A failure here would repeat for every later file, hence the break.
        if (!folder->createDirectory().wasOk())
            break;

        // Asked anew for each file, so two imports with the same preset name get different numbers
        // instead of one replacing the other.
        const auto target =
            nonexistentFileIgnoringCase (*folder, juce::File::createLegalFileName (entry.name), presetExtension);
        if (replaceFileWithBytes (target, *bytes))
            ++copied;
    }

    if (copied > 0)
        rescanUserPresets();
    return copied;
}

juce::StringArray PresetManager::getUserCategories() const
{
    juce::StringArray categories;
    // The comparison respects case, as the sort does, and the categories keep the order of the
    // list.
    for (int i = numFactoryPresets; i < getNumEntries(); ++i)
        if (!categories.contains (presets[(size_t)i].category, false))
            categories.add (presets[(size_t)i].category);
    return categories;
}

} // namespace solvantrix
