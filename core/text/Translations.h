#pragma once

#include "core/text/TranslationTable.h"

#include <utility>
#include <vector>

/** Interface languages and the translation of interface texts.

    Every text the interface shows is written in English and passed through tr() where it is used;
    "{name}" placeholders are filled by trFormat(). English needs no table: its texts are the keys.
    The Spanish and Russian tables and the three user guides are embedded in the program.
    Parameter names and value texts stay English and never pass through here.

    Message thread, except where a function says otherwise.
*/
namespace nimbra::text
{
struct Language
{
    juce::String code;
    juce::String displayName;
};

/** The fixed list, in this order: 0 "en" English, 1 "ru" Russian, 2 "es" Spanish. */
const std::vector<Language>& languages();

/** The two-letter code of the user's language as the system reports it, lower case; "en" when
    the system names none. On Linux it comes from LC_ALL, else LC_MESSAGES, else LANG. */
juce::String systemLanguageCode();

/** Selects the language whose code equals `code` exactly; any other code selects English.
    The change counter moves only when the selection actually changes. */
void setLanguage (const juce::String& code);

juce::String currentLanguageCode();

/** Raised by one on every actual change of language; the editor rebuilds when it moves. Any thread. */
int languageChangeCount();

/** The table of the current language (empty for English). */
const TranslationMap& currentTranslations();

/** The table of one language by code (empty for English or an unknown code). */
const TranslationMap& translationsFor (const juce::String& code);

/** The current language's translation of an English text, or the text itself when there is none. */
juce::String tr (const juce::String& english);

using Placeholders = std::vector<std::pair<juce::String, juce::String>>;

/** tr() of the text, then for each pair in order every "{name}" replaced by its value.
    Placeholders without a pair stay as they are. */
juce::String trFormat (const juce::String& english, const Placeholders& values);

/** The user guide of the current language, CR LF line ends; its first line is the title. */
juce::String userGuideText();

/** The user guide of one language by code (English for an unknown code). */
juce::String userGuideTextFor (const juce::String& code);

/** The embedded table of a translated language as UTF-8 bytes, or an empty block. */
juce::MemoryBlock embeddedTranslationTable (const juce::String& code);
} // namespace nimbra::text
