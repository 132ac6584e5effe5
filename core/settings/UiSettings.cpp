/*
 * Keeps the interface preferences in a JUCE properties file, or in a memory-only substitute when
 * the file on disk is refused. Getters read that store directly or return one of three lists
 * parsed once in the constructor. Setters go through store(), which tries to swap the substitute
 * for a real file, and then through changed(), which restarts the save timer. A setter that wrote
 * to the file member directly would bypass both steps. List setters update the list first and then
 * write it back whole as one joined string.
 */
#include "core/settings/UiSettings.h"

#include "core/text/Translations.h"

#include <cstring>

namespace solvantrix
{
namespace
{
    // This is 4194304 bytes; a file of exactly that size is still read.
    constexpr juce::int64 maxReadableBytes = 4 * 1024 * 1024;

    namespace keys
    {
        const char* const language = "language";
        const char* const skin = "skin";
        const char* const microphoneOn = "microphoneOn";
        const char* const microphoneHintShown = "microphoneHintShown";
        const char* const recordFormat = "recordFormat";
        const char* const moduleLayout = "moduleLayout";
        const char* const presetPanel = "presetPanel";
        const char* const randomGroups = "randomGroups";
        const char* const keptParameters = "keptParameters";
        const char* const recentPresets = "recentPresets";
        const char* const favourites = "favourites";
    } // namespace keys

    const char* const defaultModuleLayout = "page:sound,full:0";
    // 63 is binary 111111, one bit for each of the six groups, all switched on.
    constexpr int allRandomGroups = 63;

    // Each store is built with an explicit file, so the path comes from settingsFile() and not
    // from the names given here. The two spellings should be kept alike.
    juce::PropertiesFile::Options storeOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "SOLVANTRIX";
        options.filenameSuffix = ".settings";
        options.folderName = "ORMIVALENTRAXUS/SOLVANTRIX";
        options.osxLibrarySubFolder = "Application Support";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.processLock = nullptr;
        // The delayed save is this class's own timer, so that it can be stepped without waiting.
        options.millisecondsBeforeSaving = -1;
        return options;
    }

    // The properties file reads whatever it finds, including its binary form, which trusts the counts
    // inside. Only a file of sane size that is not in that binary form is handed to it.
    bool mayBeRead (const juce::File& settings)
    {
        // A path with nothing there is acceptable and gives an empty store. Something that exists
        // without being a file, such as a folder, is refused.
        if (!settings.existsAsFile())
            return !settings.exists();

        if (settings.getSize() > maxReadableBytes)
            return false;

        juce::FileInputStream in (settings);

        if (!in.openedOk())
            return false;

        // The zeroed buffer gives a file shorter than four bytes a defined content to compare; it
        // matches neither mark and is accepted.
        char magic[4] = {};
        in.read (magic, 4);
        return std::memcmp (magic, "PROP", 4) != 0 && std::memcmp (magic, "CPRP", 4) != 0;
    }

    // Parameter ids are split at blanks, preset names at line ends because a name may contain
    // blanks. Parts made only of white space are dropped, but the rest are kept untrimmed, so a
    // name with a leading blank still equals the one that was stored.
    juce::StringArray readList (const juce::String& text, bool splitAtBlanks)
    {
        juce::StringArray parts;

        if (splitAtBlanks)
            parts.addTokens (text, " ", "");
        else
            parts.addLines (text);

        juce::StringArray entries;

        for (const auto& part : parts)
            if (part.trim().isNotEmpty())
                entries.add (part);

        return entries;
    }

    // A name made of blanks would vanish on the next read, so it never enters a list.
    bool isUsableEntry (const juce::String& text)
    {
        return text.trim().isNotEmpty();
    }
} // namespace

UiSettings::UiSettings()
{
    const auto settings = settingsFile();

    if (mayBeRead (settings))
    {
        file = std::make_unique<juce::PropertiesFile> (settings, storeOptions());
    }
    else
    {
        // Defaults in memory only; the file on disk stays as it is until the user changes something.
        file = std::make_unique<juce::PropertiesFile> (juce::File(), storeOptions());
        fileRefused = true;
    }

    // From here on the three lists are the working copies and the store only receives them. After
    // a refused file they start empty.
    favouriteNames = readList (file->getValue (keys::favourites), false);
    recents = readList (file->getValue (keys::recentPresets), false);
    kept = readList (file->getValue (keys::keptParameters), true);
}

UiSettings::~UiSettings()
{
    // Stopping the timer first keeps it from firing during destruction; the save then catches a
    // change made within the last three seconds.
    stopTimer();
    file->saveIfNeeded();
}

std::shared_ptr<UiSettings> UiSettings::shared()
{
    // The resource pointer keeps the process-wide count under its spin lock; the shared pointer hands
    // callers a lifetime they can copy. The last holder to go destroys the instance.
    auto holder = std::make_shared<juce::SharedResourcePointer<UiSettings>>();
    auto* instance = &holder->get();
    // The aliasing constructor lets callers see a UiSettings while the control block owns the
    // holder. The instance is thus released through the resource pointer and never deleted
    // directly. Its address is taken above because the holder is empty once moved.
    return std::shared_ptr<UiSettings> (std::move (holder), instance);
}

juce::File UiSettings::settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORMIVALENTRAXUS")
        .getChildFile ("SOLVANTRIX")
        .getChildFile ("SOLVANTRIX.settings");
}

// Access for writing. A returned reference must not be kept, since a later call may replace the
// object behind it. While the write fails, fileRefused stays set and the next change tries again.
juce::PropertiesFile& UiSettings::store()
{
    if (fileRefused)
    {
        // The first change replaces the unreadable file (atomically) with an empty store and carries on
        // there; if that write fails the settings simply stay in memory for this run.
        const auto settings = settingsFile();

        if (juce::XmlElement ("PROPERTIES").writeTo (settings, {}))
        {
            auto reopened = std::make_unique<juce::PropertiesFile> (settings, storeOptions());
            // Earlier changes may already sit in the substitute if a previous write failed, so
            // they are copied before it is replaced.
            reopened->addAllPropertiesFrom (*file);
            file = std::move (reopened);
            fileRefused = false;
        }
    }

    return *file;
}

void UiSettings::setValue (const juce::String& key, const juce::var& value)
{
    store().setValue (key, value);
    changed();
}

// Goes through store() too, so a removal replaces a refused file just as a new value does, even if
// the key was absent.
void UiSettings::removeValue (const juce::String& key)
{
    store().removeValue (key);
    changed();
}

void UiSettings::changed()
{
    // Starting a running timer begins its wait anew: changes at 0, 1 and 2 seconds lead to one
    // save at 5 seconds. With nothing pending, storing an equal value does not mark the store as
    // changed and starts no timer.
    if (file->needsToBeSaved())
        startTimer (saveDelayMs);
}

void UiSettings::timerCallback()
{
    // A JUCE timer repeats until stopped, so this makes it fire once per burst of changes.
    stopTimer();
    file->saveIfNeeded();
}

juce::String UiSettings::language() const
{
    const auto code = file->getValue (keys::language);
    return code.isNotEmpty() ? code : nimbra::text::systemLanguageCode();
}

void UiSettings::setLanguage (const juce::String& code)
{
    // Removing the key, instead of storing the present system code, lets language() keep following
    // the system.
    if (code.isEmpty())
        removeValue (keys::language);
    else
        setValue (keys::language, code);
}

int UiSettings::skin() const
{
    return juce::jlimit (0, 3, file->getIntValue (keys::skin, 0));
}

void UiSettings::setSkin (int skinIndex)
{
    setValue (keys::skin, skinIndex);
}

bool UiSettings::microphoneOn() const
{
    return file->getBoolValue (keys::microphoneOn, true);
}

void UiSettings::setMicrophoneOn (bool on)
{
    setValue (keys::microphoneOn, on);
}

bool UiSettings::takeMicrophoneHint()
{
    // A missing key counts as not shown, so a settings file that was refused or deleted brings the
    // hint back once.
    if (file->getBoolValue (keys::microphoneHintShown, false))
        return false;

    setValue (keys::microphoneHintShown, true);
    return true;
}

int UiSettings::recordFormat() const
{
    return file->getIntValue (keys::recordFormat, 0);
}

void UiSettings::setRecordFormat (int format)
{
    setValue (keys::recordFormat, format);
}

juce::String UiSettings::moduleLayout() const
{
    return file->getValue (keys::moduleLayout, defaultModuleLayout);
}

void UiSettings::setModuleLayout (const juce::String& layout)
{
    setValue (keys::moduleLayout, layout);
}

bool UiSettings::presetPanelOpen() const
{
    return file->getBoolValue (keys::presetPanel, true);
}

void UiSettings::setPresetPanelOpen (bool open)
{
    setValue (keys::presetPanel, open);
}

int UiSettings::randomGroups() const
{
    // Masking drops bits above the sixth: a stored 69 (64 + 5) reads as 5. A missing key means all
    // groups.
    return file->getIntValue (keys::randomGroups, allRandomGroups) & allRandomGroups;
}

void UiSettings::setRandomGroups (int mask)
{
    setValue (keys::randomGroups, mask & allRandomGroups);
}

void UiSettings::toggleKeptParameter (const juce::String& parameterId)
{
    // Ids are joined with blanks in the file, so one containing a blank would come back as two
    // entries.
    if (!isUsableEntry (parameterId) || parameterId.containsChar (' '))
        return;

    if (kept.contains (parameterId))
        kept.removeString (parameterId);
    else
        kept.add (parameterId);

    setValue (keys::keptParameters, kept.joinIntoString (" "));
    // Moves only after list and store are updated; an id rejected above leaves it unchanged.
    ++changes;
}

void UiSettings::clearKeptParameters()
{
    kept.clear();
    setValue (keys::keptParameters, juce::String());
    ++changes;
}

void UiSettings::addRecentPreset (const juce::String& presetName)
{
    if (!isUsableEntry (presetName))
        return;

    // A preset that is already first changes nothing, so the rewrite is skipped.
    if (!recents.isEmpty() && recents[0] == presetName)
        return;

    // Removing before inserting keeps the name from appearing twice: with A, B, C in the list,
    // adding C gives C, A, B.
    recents.removeString (presetName);
    recents.insert (0, presetName);

    // A loop and not a single removal, because the list read from the file may hold more than the
    // maximum.
    while (recents.size() > maxRecentPresets)
        recents.remove (recents.size() - 1);

    setValue (keys::recentPresets, recents.joinIntoString ("\n"));
}

bool UiSettings::isFavourite (const juce::String& presetName) const
{
    return favouriteNames.contains (presetName);
}

void UiSettings::toggleFavourite (const juce::String& presetName)
{
    if (!isUsableEntry (presetName))
        return;

    // Both calls compare with case, so "Pad" and "pad" are separate favourites. New names go to
    // the end, which keeps the order in which they were marked.
    if (favouriteNames.contains (presetName))
        favouriteNames.removeString (presetName);
    else
        favouriteNames.add (presetName);

    setValue (keys::favourites, favouriteNames.joinIntoString ("\n"));
}
} // namespace solvantrix
