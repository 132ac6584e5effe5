#pragma once

#include <juce_core/juce_core.h>

/** The diagnostic log: a text file of performance figures, written only when the user asks for it
    (the settings menu's "Open Diagnostics Log"). Nothing is logged automatically.

    The first line of a process opens the log: an existing file is cut to its last 262144 bytes, then
    a header with "SOLVANTRIX 1.1.0" is written. Each line is the local time in ISO 8601 form with
    milliseconds and offset, two blanks, the message, CR LF. Any thread; writes are serialised.
*/
namespace solvantrix
{
constexpr juce::int64 diagnosticLogKeepBytes = 262144;

/** "solvantrix.log" in ORMIVALENTRAXUS/SOLVANTRIX/Logs below the application-data folder. */
juce::File diagnosticLogFile();

/** Cuts a file longer than keepBytes to its last keepBytes, from the first line break in them on
    (or all of them when they hold none), replacing it atomically. Opening the log does this. */
void trimLogFile (const juce::File& log, juce::int64 keepBytes);

/** Appends one line to the log, opening it first if this process has not yet. */
void logDiagnostic (const juce::String& message);

/** The figures line of the diagnostics menu item: "CPU 12.5 %, voices 3, largest block 512, xruns 0,
    non-finite samples repaired 0". The CPU load is a proportion, clamped to 0..1 before it is shown. */
juce::String diagnosticMessage (double cpuLoadProportion, juce::int64 activeVoices, juce::int64 largestBlock,
                                juce::int64 xruns, juce::int64 nonFiniteRepaired);
} // namespace solvantrix
