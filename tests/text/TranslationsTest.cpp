/*
 * Checks switching the interface language, looking up and filling texts, reading the system
 * language from the locale, and the choice of user guide. The current language and its change
 * counter outlive a single test, so the fixture goes back to English afterwards and the counter is
 * compared with a value taken in the same test. Locale variables belong to the whole process as
 * well and are changed through ScopedLocale. Texts missing from a table and unknown language codes
 * both fall back to English.
 */
#include "core/text/Translations.h"
#include "TextTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace text = nimbra::text;

namespace
{
juce::String utf8 (const char* bytes)
{
    return juce::String (juce::CharPointer_UTF8 (bytes));
}

class Translations : public ::testing::Test
{
protected:
    // Runs even after a failed ASSERT, so the next test does not inherit a language.
    void TearDown() override { text::setLanguage ("en"); }
};

// Sets locale variables for one test and puts the old ones back afterwards.
class ScopedLocale
{
public:
    // An absent optional unsets the variable, while an empty string sets it to nothing; the system
    // language cases need both. The old values are saved before the first change.
    ScopedLocale (std::optional<const char*> lcAll, std::optional<const char*> lcMessages,
                  std::optional<const char*> lang)
    {
        for (auto* name : names)
        {
            const auto* old = std::getenv (name);
            // Copies the value, because the pointer from getenv may stop being valid once setenv
            // changes the variable.
            saved.push_back (old != nullptr ? std::optional<std::string> (old) : std::nullopt);
        }

        set ("LC_ALL", lcAll);
        set ("LC_MESSAGES", lcMessages);
        set ("LANG", lang);
    }

    ~ScopedLocale()
    {
        // saved runs parallel to names. A variable that did not exist before is unset again rather
        // than left empty.
        for (size_t i = 0; i < names.size(); ++i)
            set (names[i], saved[i] ? std::optional<const char*> (saved[i]->c_str()) : std::nullopt);
    }

private:
    static void set (const char* name, std::optional<const char*> value)
    {
        if (value)
            setenv (name, *value, 1);
        else
            unsetenv (name);
    }

    const std::vector<const char*> names{ "LC_ALL", "LC_MESSAGES", "LANG" };
    std::vector<std::optional<std::string>> saved;
};
} // namespace

TEST_F (Translations, LanguagesAreTheFixedListInOrder)
{
    const auto& list = text::languages();

    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].code, "en");
    EXPECT_EQ (list[0].displayName, "English");
    EXPECT_EQ (list[1].code, "ru");
    EXPECT_EQ (list[1].displayName, utf8 ("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9"));
    EXPECT_EQ (list[2].code, "es");
    EXPECT_EQ (list[2].displayName, utf8 ("Espa\xc3\xb1ol"));
}

TEST_F (Translations, SwitchingLanguageSwitchesEveryTextAndUnknownTextsStayEnglish)
{
    text::setLanguage ("en");
    EXPECT_EQ (text::tr ("Cancel"), "Cancel");
    // English has an empty table, so tr gives back the key, which is the English text itself.
    EXPECT_TRUE (text::currentTranslations().empty());

    text::setLanguage ("es");
    EXPECT_EQ (text::currentLanguageCode(), "es");
    EXPECT_EQ (text::tr ("Cancel"), "Cancelar");
    EXPECT_EQ (text::tr ("Reset LO-FI"), "Restablecer LO-FI");
    EXPECT_EQ (text::tr ("A text nobody catalogued"), "A text nobody catalogued");

    text::setLanguage ("ru");
    EXPECT_EQ (text::tr ("Cancel"), utf8 ("\xd0\x9e\xd1\x82\xd0\xbc\xd0\xb5\xd0\xbd\xd0\xb0"));
    EXPECT_EQ (text::tr ("Reset LO-FI"),
               utf8 ("\xd0\xa1\xd0\xb1\xd1\x80\xd0\xbe\xd1\x81\xd0\xb8\xd1\x82\xd1\x8c LO-FI"));

    // Switches the language around each lookup, so a text remembered from the other language would
    // show.
    for (const auto& [key, value] : text::translationsFor ("es"))
    {
        text::setLanguage ("es");
        ASSERT_EQ (text::tr (key), value);
        text::setLanguage ("en");
        ASSERT_EQ (text::tr (key), key);
    }
}

TEST_F (Translations, KeysAreCaseSensitive)
{
    text::setLanguage ("es");

    EXPECT_EQ (text::tr ("OFF"), "APAGADO");
    EXPECT_EQ (text::tr ("Off"), "Apagado");
    EXPECT_EQ (text::tr ("off"), "off");
    EXPECT_EQ (text::tr ("cancel"), "cancel");
}

TEST_F (Translations, TrFormatFillsEveryOccurrenceAndLeavesUnpairedPlaceholders)
{
    struct Case
    {
        const char* language;
        const char* expected;
    };

    for (const auto& c : { Case{ "en", "Forget MIDI CC 74" }, Case{ "es", "Olvidar MIDI CC 74" },
                           Case{ "ru", "\xd0\x97\xd0\xb0\xd0\xb1\xd1\x8b\xd1\x82\xd1\x8c MIDI CC 74" } })
    {
        text::setLanguage (c.language);
        // The key is looked up with {n} still in it and the number is filled in afterwards, so one
        // table entry serves any number.
        EXPECT_EQ (text::trFormat ("Forget MIDI CC {n}", { { "n", "74" } }), utf8 (c.expected)) << c.language;
    }

    text::setLanguage ("es");
    EXPECT_EQ (text::trFormat ("Frame {n} of {count}", { { "n", "3" } }), "Frame 3 de {count}");
    EXPECT_EQ (text::trFormat ("Frame {n} of {count}", { { "count", "9" }, { "n", "3" }, { "x", "?" } }),
               "Frame 3 de 9");

    text::setLanguage ("en");
    EXPECT_EQ (text::trFormat ("{n} and {n} and {N}", { { "n", "7" } }), "7 and 7 and {N}");
    // Pairs apply in list order, so a value may carry a later placeholder.
    EXPECT_EQ (text::trFormat ("{a}", { { "a", "{b}" }, { "b", "done" } }), "done");
}

TEST_F (Translations, ChangeCounterMovesOnlyOnAnActualChange)
{
    text::setLanguage ("en");
    const auto start = text::languageChangeCount();

    text::setLanguage ("ru");
    text::setLanguage ("ru");
    EXPECT_EQ (text::languageChangeCount(), start + 1);

    // Anything but an exact code means English.
    for (const auto* code : { "de", "", "ES", " es" })
    {
        // Starting from Russian makes the fall back to English a real change. Setting "en"
        // afterwards adds nothing, as the language is English already.
        text::setLanguage ("ru");
        const auto before = text::languageChangeCount();
        text::setLanguage (code);
        EXPECT_EQ (text::currentLanguageCode(), "en") << code;
        EXPECT_EQ (text::languageChangeCount(), before + 1) << code;
        text::setLanguage ("en");
        EXPECT_EQ (text::languageChangeCount(), before + 1) << code;
    }
}

TEST_F (Translations, SystemLanguageComesFromTheLocaleVariablesInOrder)
{
    struct Case
    {
        std::optional<const char*> lcAll, lcMessages, lang;
        const char* expected;
    };

    // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES,
    // LANG; "C" decides too and gives "en" despite later variables. The code is the part before
    // "_" or "@" in lower case: "RU_ru" gives "ru" and "sr@latin" gives "sr". A language without a
    // table, such as "de", is still returned.
    const Case cases[] = {
        { std::nullopt, std::nullopt, "es_ES.UTF-8", "es" },
        { std::nullopt, std::nullopt, "C", "en" },
        { std::nullopt, std::nullopt, "C.UTF-8", "en" },
        { std::nullopt, std::nullopt, "POSIX", "en" },
        { std::nullopt, std::nullopt, std::nullopt, "en" },
        { std::nullopt, std::nullopt, "de_DE.UTF-8", "de" },
        { std::nullopt, "ru_RU.UTF-8", "en_GB.UTF-8", "ru" },
        { "es_MX", "ru_RU.UTF-8", "en_GB.UTF-8", "es" },
        { "", "", "RU_ru", "ru" },
        { "C", "ru_RU.UTF-8", "es_ES", "en" },
        { std::nullopt, std::nullopt, "sr@latin", "sr" },
    };

    for (const auto& c : cases)
    {
        // Built inside the loop, so its destructor puts the variables back before the next case.
        ScopedLocale locale (c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ (text::systemLanguageCode(), c.expected)
            << (c.lcAll ? *c.lcAll : "-") << " / " << (c.lcMessages ? *c.lcMessages : "-") << " / "
            << (c.lang ? *c.lang : "-");
    }
}

TEST_F (Translations, GermanSystemDefaultSelectsEnglish)
{
    ScopedLocale locale (std::nullopt, std::nullopt, "de_DE.UTF-8");
    // Spanish is set first so that the English found at the end cannot be left over from before.
    // systemLanguageCode returns "de" as it is, and setLanguage turns that into English.
    text::setLanguage ("es");
    text::setLanguage (text::systemLanguageCode());
    EXPECT_EQ (text::currentLanguageCode(), "en");
    EXPECT_EQ (text::tr ("Cancel"), "Cancel");
}

TEST_F (Translations, UserGuideFollowsTheCurrentLanguage)
{
    for (const auto& language : text::languages())
    {
        text::setLanguage (language.code);
        EXPECT_EQ (text::userGuideText(), text::userGuideTextFor (language.code)) << language.code;
    }

    // Without these checks the loop above would also pass if one guide served all languages.
    EXPECT_NE (text::userGuideTextFor ("es"), text::userGuideTextFor ("en"));
    EXPECT_NE (text::userGuideTextFor ("ru"), text::userGuideTextFor ("en"));
    EXPECT_EQ (text::userGuideTextFor ("de"), text::userGuideTextFor ("en"));
}
