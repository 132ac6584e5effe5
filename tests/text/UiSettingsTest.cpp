/*
 * Checks how user settings are loaded, limited, changed and written back. The tests obtain the
 * shared instance, use it and release it; a change starts a timer, and either the timer callback
 * or the release of the last holder writes the file. Inner scopes and reset() calls are therefore
 * part of the tests, since a file check placed before them would look too early. The helpers read
 * and write the XML without UiSettings, which lets the stored values be compared with what the
 * getters return.
 */
#include "core/settings/UiSettings.h"
#include "TextTestHelpers.h"
#include "core/text/Translations.h"

#include <gtest/gtest.h>

#include <cstring>

using solvantrix::UiSettings;

namespace
{
// Reads the stored value past the getters, which may clamp it. The two markers tell a missing or
// unparsable file from a missing entry, and both from an empty value.
juce::String valueInFile (const juce::String& key)
{
    auto xml = juce::parseXML (UiSettings::settingsFile());

    if (xml == nullptr)
        return "<no file>";

    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        if (e->getStringAttribute ("name") == key)
            return e->getStringAttribute ("val");

    return "<absent>";
}

// Puts values on disk that a setter might alter. Call it while no instance is held, so that the
// next shared() creates one that loads them. A failed assertion leaves just this helper; the
// calling test goes on.
void writeRawSettings (const juce::StringPairArray& values)
{
    juce::XmlElement root ("PROPERTIES");

    for (const auto& key : values.getAllKeys())
    {
        auto* e = root.createNewChildElement ("VALUE");
        e->setAttribute ("name", key);
        e->setAttribute ("val", values[key]);
    }

    ASSERT_TRUE (UiSettings::settingsFile().getParentDirectory().createDirectory());
    ASSERT_TRUE (root.writeTo (UiSettings::settingsFile()));
}

juce::MemoryBlock textBlock (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

class UiSettingsTest : public ::testing::Test
{
protected:
    // Every test starts with no instance alive and no file on disk.
    void SetUp() override { ASSERT_TRUE (UiSettings::settingsFile().deleteFile()); }
    // The locals of the test body are gone by now, so a file written on releasing the settings
    // already exists and is removed too.
    void TearDown() override { UiSettings::settingsFile().deleteFile(); }
};
} // namespace

TEST_F (UiSettingsTest, LivesInTheApplicationDataFolder)
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    EXPECT_EQ (UiSettings::settingsFile(),
               home.getChildFile (".config/ORMIVALENTRAXUS/SOLVANTRIX/SOLVANTRIX.settings"));
}

TEST_F (UiSettingsTest, FreshUserGetsEveryDefaultAndReadingWritesNothing)
{
    {
        // Held in an inner scope, so that the check after it also covers a write made on release.
        auto settings = UiSettings::shared();

        EXPECT_EQ (settings->language(), nimbra::text::systemLanguageCode());
        EXPECT_EQ (settings->skin(), 0);
        EXPECT_TRUE (settings->microphoneOn());
        EXPECT_EQ (settings->recordFormat(), 0);
        EXPECT_EQ (settings->moduleLayout(), "page:sound,full:0");
        EXPECT_TRUE (settings->presetPanelOpen());
        EXPECT_EQ (settings->randomGroups(), 63);
        EXPECT_TRUE (settings->keptParameters().isEmpty());
        EXPECT_TRUE (settings->recentPresets().isEmpty());
        EXPECT_TRUE (settings->favourites().isEmpty());
        EXPECT_EQ (settings->changeCount(), 0);
        EXPECT_FALSE (settings->isTimerRunning());
    }

    EXPECT_FALSE (UiSettings::settingsFile().exists());
}

TEST_F (UiSettingsTest, SharedGivesOneInstanceUntilTheLastHolderGoes)
{
    auto first = UiSettings::shared();
    auto second = UiSettings::shared();
    EXPECT_EQ (first.get(), second.get());

    first->setSkin (2);
    // Dropping one holder leaves the instance and its unsaved change alive in the other.
    first.reset();
    EXPECT_EQ (second->skin(), 2);
    second.reset();

    // The last holder's release wrote the change; a new instance reads it back.
    EXPECT_EQ (valueInFile ("skin"), "2");
    EXPECT_EQ (UiSettings::shared()->skin(), 2);
}

TEST_F (UiSettingsTest, AChangeReachesTheFileOnlyWhenTheSaveDelayHasRun)
{
    auto settings = UiSettings::shared();
    settings->setModuleLayout ("page:motion,full:1");

    EXPECT_TRUE (settings->isTimerRunning());
    EXPECT_EQ (settings->getTimerInterval(), 3000);
    EXPECT_FALSE (UiSettings::settingsFile().exists());

    // Runs the message loop for 300 ms, a tenth of the delay, so a timer set too short would get
    // its chance to fire.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_FALSE (UiSettings::settingsFile().exists());

    // A further change restarts the delay.
    settings->setSkin (1);
    EXPECT_TRUE (settings->isTimerRunning());

    // Calls the callback directly instead of waiting three seconds. It writes both changes at once
    // and stops the timer.
    settings->timerCallback();
    EXPECT_FALSE (settings->isTimerRunning());
    EXPECT_EQ (valueInFile ("moduleLayout"), "page:motion,full:1");
    EXPECT_EQ (valueInFile ("skin"), "1");

    // Setting the value it already has is no change.
    settings->setSkin (1);
    EXPECT_FALSE (settings->isTimerRunning());
}

TEST_F (UiSettingsTest, StoredValuesAreClampedOrMaskedOnReading)
{
    struct Case
    {
        const char* key;
        const char* stored;
        int (UiSettings::*read)() const;
        int expected;
    };

    // skin is clamped to 0..3, randomGroups is masked with 63, and recordFormat passes through.
    // Masking is not clamping: 255 gives 63, but 64 gives 0 because its one bit lies outside the
    // mask.
    const Case cases[] = {
        { "skin", "7", &UiSettings::skin, 3 },
        { "skin", "-2", &UiSettings::skin, 0 },
        { "skin", "3", &UiSettings::skin, 3 },
        { "randomGroups", "255", &UiSettings::randomGroups, 63 },
        { "randomGroups", "64", &UiSettings::randomGroups, 0 },
        { "randomGroups", "5", &UiSettings::randomGroups, 5 },
        { "recordFormat", "7", &UiSettings::recordFormat, 7 },
    };

    for (const auto& c : cases)
    {
        juce::StringPairArray raw;
        raw.set (c.key, c.stored);
        writeRawSettings (raw);

        auto settings = UiSettings::shared();
        EXPECT_EQ (((*settings).*c.read)(), c.expected) << c.key << " = " << c.stored;
        // The release gives an unwanted write its chance to happen before the file is checked, and
        // lets the next case start with a new instance.
        settings.reset();
        // Reading leaves the stored value as it was.
        EXPECT_EQ (valueInFile (c.key), c.stored) << c.key;
    }
}

TEST_F (UiSettingsTest, SkinIsStoredUnchangedAndGroupsAreMaskedOnWriting)
{
    {
        auto settings = UiSettings::shared();
        settings->setSkin (9);
        // 255 + 256 is 511, and 511 & 63 is 63, so the mask is applied before storing. The 9 for
        // the skin goes to disk as it is and becomes 3 on reading.
        settings->setRandomGroups (255 + 256);
        settings->setRecordFormat (2);
        settings->setMicrophoneOn (false);
        settings->setPresetPanelOpen (false);
    }

    EXPECT_EQ (valueInFile ("skin"), "9");
    EXPECT_EQ (valueInFile ("randomGroups"), "63");

    auto settings = UiSettings::shared();
    EXPECT_EQ (settings->skin(), 3);
    EXPECT_EQ (settings->recordFormat(), 2);
    EXPECT_FALSE (settings->microphoneOn());
    EXPECT_FALSE (settings->presetPanelOpen());
}

TEST_F (UiSettingsTest, ListsDropEmptyAndBlankEntriesWhenRead)
{
    juce::StringPairArray raw;
    // Preset lists are split at line breaks, so names may hold spaces. Parameter ids are split at
    // spaces, where a run of spaces gives empty parts that must be dropped.
    raw.set ("favourites", "Warm Pad\n\n   \nAcid Line");
    raw.set ("recentPresets", "\nInit\n\t\n");
    raw.set ("keptParameters", "syn.flt.cutoff   syn.volume ");
    writeRawSettings (raw);

    auto settings = UiSettings::shared();
    EXPECT_EQ (settings->favourites(), juce::StringArray ("Warm Pad", "Acid Line"));
    EXPECT_EQ (settings->recentPresets(), juce::StringArray ("Init"));
    EXPECT_EQ (settings->keptParameters(), juce::StringArray ("syn.flt.cutoff", "syn.volume"));
}

TEST_F (UiSettingsTest, RecentPresetsKeepTwentyNewestFirstWithoutDuplicates)
{
    auto settings = UiSettings::shared();

    for (int i = 1; i <= 21; ++i)
        settings->addRecentPreset ("Preset " + juce::String (i));

    // The 21st name pushes out the oldest, so the list runs from "Preset 21" down to "Preset 2".
    ASSERT_EQ (settings->recentPresets().size(), 20);
    EXPECT_EQ (settings->recentPresets()[0], "Preset 21");
    EXPECT_EQ (settings->recentPresets()[19], "Preset 2");
    EXPECT_FALSE (settings->recentPresets().contains ("Preset 1"));

    // The name already first: nothing at all, not even a pending save.
    settings->timerCallback();
    settings->addRecentPreset ("Preset 21");
    EXPECT_FALSE (settings->isTimerRunning());
    EXPECT_EQ (settings->recentPresets()[0], "Preset 21");

    // A name further down moves to the front, once.
    settings->addRecentPreset ("Preset 17");
    EXPECT_EQ (settings->recentPresets().size(), 20);
    EXPECT_EQ (settings->recentPresets()[0], "Preset 17");
    EXPECT_EQ (settings->recentPresets()[1], "Preset 21");
    // Searches from index 1 with case respected; -1 means that the name left its old place instead
    // of being copied.
    EXPECT_EQ (settings->recentPresets().indexOf ("Preset 17", false, 1), -1);

    // Exact match only, and an empty name does nothing.
    settings->addRecentPreset ("preset 17");
    EXPECT_EQ (settings->recentPresets()[0], "preset 17");
    EXPECT_EQ (settings->recentPresets()[1], "Preset 17");
    settings->addRecentPreset ({});
    EXPECT_EQ (settings->recentPresets()[0], "preset 17");

    const auto expected = settings->recentPresets();
    // Changes to the recent presets do not move this counter, unlike changes to the kept
    // parameters.
    EXPECT_EQ (settings->changeCount(), 0);
    settings.reset();

    EXPECT_EQ (UiSettings::shared()->recentPresets(), expected);
}

TEST_F (UiSettingsTest, FavouritesToggleOffThenBackOnAtTheEnd)
{
    auto settings = UiSettings::shared();
    settings->toggleFavourite ("Bass One");
    settings->toggleFavourite ("Lead Two");
    settings->toggleFavourite ("Pad Three");
    EXPECT_TRUE (settings->isFavourite ("Bass One"));
    EXPECT_FALSE (settings->isFavourite ("bass one"));

    settings->toggleFavourite ("Bass One");
    EXPECT_FALSE (settings->isFavourite ("Bass One"));
    // Switching a favourite back on appends it instead of restoring its first place, so "Bass One"
    // ends up last.
    settings->toggleFavourite ("Bass One");
    EXPECT_EQ (settings->favourites(), juce::StringArray ("Lead Two", "Pad Three", "Bass One"));
    EXPECT_EQ (settings->changeCount(), 0);

    settings.reset();
    EXPECT_EQ (valueInFile ("favourites"), "Lead Two\nPad Three\nBass One");
}

TEST_F (UiSettingsTest, KeptParametersCountTheirChanges)
{
    auto settings = UiSettings::shared();
    settings->toggleKeptParameter ("syn.flt.cutoff");
    settings->toggleKeptParameter ("syn.volume");
    settings->toggleKeptParameter ("syn.flt.cutoff");
    EXPECT_EQ (settings->keptParameters(), juce::StringArray ("syn.volume"));
    // Two additions and one removal make three changes; clearing the list below adds one more.
    EXPECT_EQ (settings->changeCount(), 3);

    settings->timerCallback();
    EXPECT_EQ (valueInFile ("keptParameters"), "syn.volume");

    settings->clearKeptParameters();
    EXPECT_TRUE (settings->keptParameters().isEmpty());
    EXPECT_EQ (settings->changeCount(), 4);

    settings.reset();
    // Clearing stores an empty value and keeps the entry; a removed entry would read as
    // "<absent>".
    EXPECT_EQ (valueInFile ("keptParameters"), "");
}

TEST_F (UiSettingsTest, LanguageIsStoredAsChosenAndRemovedOnlyByAnEmptyCode)
{
    {
        auto settings = UiSettings::shared();
        settings->setLanguage ("es");
        EXPECT_EQ (settings->language(), "es");
        settings->setLanguage ("en");
    }

    // Choosing English stores it, even where English is the system language.
    EXPECT_EQ (valueInFile ("language"), "en");

    {
        auto settings = UiSettings::shared();
        // An empty code removes the stored choice, and language() follows the system again.
        settings->setLanguage ({});
        EXPECT_EQ (settings->language(), nimbra::text::systemLanguageCode());
    }

    EXPECT_EQ (valueInFile ("language"), "<absent>");
}

TEST_F (UiSettingsTest, MicrophoneHintIsShownOncePerUserEver)
{
    {
        auto settings = UiSettings::shared();
        // The first call returns true and uses the hint up. Leaving the scope saves that, so a
        // later instance refuses it as well.
        EXPECT_TRUE (settings->takeMicrophoneHint());
        EXPECT_FALSE (settings->takeMicrophoneHint());
    }

    EXPECT_FALSE (UiSettings::shared()->takeMicrophoneHint());
}

TEST_F (UiSettingsTest, UnreadableFileGivesDefaultsAndStaysUntilTheUserChangesSomething)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock content;
    };

    // Valid XML that sets a skin, padded beyond the 4 MiB limit.
    juce::String big ("<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"skin\" val=\"2\"/>\n");
    // A padding line has 17 bytes. 4194304 / 17 is 246723, and ten more make 246733 lines or
    // 4194461 bytes, so the padding alone passes the limit.
    big << juce::String::repeatedString ("<!-- padding -->\n", 4 * 1024 * 1024 / 17 + 10) << "</PROPERTIES>\n";

    // The array contains zero bytes, so its length has to come from sizeof; strlen would stop at
    // the first one.
    const char binary[] = { 'P', 'R', 'O', 'P', '\x7f', '\x7f', '\x7f', '\x7f', 'a', 0, 'b', 0 };

    const Case cases[] = {
        { "not XML", textBlock ("this is <not a settings file") },
        { "wrong root", textBlock ("<OTHER><VALUE name=\"skin\" val=\"2\"/></OTHER>") },
        { "over 4 MiB", juce::MemoryBlock (big.toRawUTF8(), big.getNumBytesAsUTF8()) },
        { "binary form", juce::MemoryBlock (binary, sizeof (binary)) },
    };

    const auto file = UiSettings::settingsFile();

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // Written anew for each case, because the case before it ended with a valid file in its
        // place.
        ASSERT_TRUE (file.replaceWithData (c.content.getData(), c.content.getSize())) << c.what;

        {
            auto settings = UiSettings::shared();
            EXPECT_EQ (settings->skin(), 0) << c.what;
            EXPECT_EQ (settings->randomGroups(), 63) << c.what;
            EXPECT_TRUE (settings->favourites().isEmpty()) << c.what;
        }

        juce::MemoryBlock afterOpening;
        ASSERT_TRUE (file.loadFileAsData (afterOpening));
        EXPECT_TRUE (afterOpening == c.content) << c.what << ": the file was rewritten without a change";

        {
            auto settings = UiSettings::shared();
            settings->toggleFavourite ("Glass Keys");
            settings->timerCallback();
        }

        EXPECT_EQ (valueInFile ("favourites"), "Glass Keys") << c.what;
        // Two of the cases carry skin 2 in their content. Its absence shows that rejected content
        // is not merged into the newly written file.
        EXPECT_EQ (valueInFile ("skin"), "<absent>") << c.what;
        // The padded file was over 4 MiB, so a small size shows that it was replaced and not
        // extended.
        EXPECT_LT (file.getSize(), 4096) << c.what;
        EXPECT_EQ (UiSettings::shared()->favourites(), juce::StringArray ("Glass Keys")) << c.what;
    }
}
