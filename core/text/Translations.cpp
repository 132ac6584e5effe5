/*
 * Keeps the chosen language as one atomic index into languages(), and finds tables, guides and
 * codes through that index. setLanguage turns a code into the index; tr and trFormat then look a
 * text up in the table at that position. Both tables are parsed from embedded bytes on first use,
 * while a guide is decoded afresh on each call. Functions that take a code treat an unknown one as
 * index 0, English.
 */
#include "core/text/Translations.h"

#include <SolvantrixResources.h>

#include <array>
#include <atomic>

namespace nimbra::text
{
namespace
{
    // Must equal the number of entries in languages(), because an index found in that list is used
    // unchecked on tables(). A new language also needs a case in both switches below.
    constexpr int numLanguages = 3;

    std::atomic<int> currentIndex{ 0 };  // message thread writes, any thread reads
    std::atomic<int> changeCounter{ 0 }; // message thread writes, any thread reads

    // Points at bytes embedded in the program and owns nothing; null with size 0 means there is no
    // resource.
    struct Resource
    {
        const char* data = nullptr;
        int size = 0;
    };

    // Index order matches languages(): 0 English, 1 Russian, 2 Spanish.
    Resource tableResource (int index)
    {
        namespace res = solvantrix_resources;

        switch (index)
        {
        case 1:
            return { res::translations_ru_txt, res::translations_ru_txtSize };
        case 2:
            return { res::translations_es_txt, res::translations_es_txtSize };
        default:
            return {};
        }
    }

    Resource guideResource (int index)
    {
        namespace res = solvantrix_resources;

        switch (index)
        {
        case 1:
            return { res::user_guide_ru_txt, res::user_guide_ru_txtSize };
        case 2:
            return { res::user_guide_es_txt, res::user_guide_es_txtSize };
        // English and any unexpected index share this case, so a guide is found for every index.
        default:
            return { res::user_guide_en_txt, res::user_guide_en_txtSize };
        }
    }

    // Built together on first use and never changed afterwards, so any thread may read them.
    const std::array<TranslationMap, numLanguages>& tables()
    {
        // The first caller parses both tables, and a thread arriving meanwhile waits until they
        // are complete.
        static const auto maps = []
        {
            std::array<TranslationMap, numLanguages> result;

            // Slot 0 stays an empty map, so an English lookup misses and tr hands back its own
            // argument.
            for (int i = 1; i < numLanguages; ++i)
            {
                const auto resource = tableResource (i);
                result[(size_t)i] = parseTranslations (resource.data, (size_t)resource.size);
            }

            return result;
        }();

        return maps;
    }

    // Case matters: "ES" gives -1. Callers raise -1 to 0 before using it as an index.
    int indexForCode (const juce::String& code)
    {
        const auto& list = languages();

        for (int i = 0; i < (int)list.size(); ++i)
            if (list[(size_t)i].code == code)
                return i;

        return -1;
    }

    // "es_ES.UTF-8" -> "es"; "C", "POSIX" and empty mean no language was named.
    juce::String codeFromLocaleName (const juce::String& locale)
    {
        const auto name = locale.upToFirstOccurrenceOf ("_", false, false)
                              .upToFirstOccurrenceOf (".", false, false)
                              .upToFirstOccurrenceOf ("@", false, false)
                              .trim();

        if (name.isEmpty() || name == "C" || name == "POSIX")
            return "en";

        // The code is not checked against languages(): "de_DE" gives "de", which setLanguage then
        // turns into English.
        return name.substring (0, 2).toLowerCase();
    }
} // namespace

const std::vector<Language>& languages()
{
    static const std::vector<Language> list{
        { "en", "English" },
        { "ru", juce::String (juce::CharPointer_UTF8 ("\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9")) },
        { "es", juce::String (juce::CharPointer_UTF8 ("Espa\xc3\xb1ol")) },
    };

    return list;
}

juce::String systemLanguageCode()
{
#if JUCE_LINUX || JUCE_BSD
    // The desktop reports full language names here ("Spanish"), so read the locale variables the
    // way the C library does: the first one that is set and not empty.
    for (auto* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto value = juce::SystemStats::getEnvironmentVariable (variable, {});

        // "C" is not empty, so it ends the search with "en" even if a later variable names a
        // language.
        if (value.isNotEmpty())
            return codeFromLocaleName (value);
    }

    return "en";
#else
    const auto name = juce::SystemStats::getUserLanguage().trim();
    return name.isEmpty() ? juce::String ("en") : name.substring (0, 2).toLowerCase();
#endif
}

void setLanguage (const juce::String& code)
{
    const auto index = juce::jmax (0, indexForCode (code));

    // The index is stored before the counter moves, so a thread that sees the new count also reads
    // the new language.
    if (currentIndex.exchange (index) != index)
        ++changeCounter;
}

juce::String currentLanguageCode()
{
    return languages()[(size_t)currentIndex.load()].code;
}

int languageChangeCount()
{
    return changeCounter.load();
}

const TranslationMap& currentTranslations()
{
    return tables()[(size_t)currentIndex.load()];
}

const TranslationMap& translationsFor (const juce::String& code)
{
    return tables()[(size_t)juce::jmax (0, indexForCode (code))];
}

juce::String tr (const juce::String& english)
{
    const auto& map = currentTranslations();
    const auto found = map.find (english);
    return found != map.end() ? found->second : english;
}

juce::String trFormat (const juce::String& english, const Placeholders& values)
{
    // The lookup comes before filling, so table keys contain the placeholders themselves.
    auto text = tr (english);

    // Pairs run one after another over the growing text: with a = "{b}" and then b = "x", "{a}"
    // ends as "x".
    for (const auto& [name, value] : values)
        text = text.replace ("{" + name + "}", value);

    return text;
}

juce::String userGuideText()
{
    const auto resource = guideResource (currentIndex.load());
    return juce::String::fromUTF8 (resource.data, resource.size);
}

juce::String userGuideTextFor (const juce::String& code)
{
    const auto resource = guideResource (juce::jmax (0, indexForCode (code)));
    return juce::String::fromUTF8 (resource.data, resource.size);
}

juce::MemoryBlock embeddedTranslationTable (const juce::String& code)
{
    const auto resource = tableResource (juce::jmax (0, indexForCode (code)));

    if (resource.data == nullptr)
        return {};

    return juce::MemoryBlock (resource.data, (size_t)resource.size);
}
} // namespace nimbra::text
