/*
 * Supplies the names behind choice parameters, where a name's position is the value that counts.
 * Blocks such as addFilterParameters pass a list to addChoiceParameter with the default as a bare
 * index, and the tempo lists run parallel to the beat arrays in the header. An inserted or moved
 * name would shift defaults and beat lengths without a compile error.
 */
#include "core/params/ChoiceLists.h"

namespace solvantrix
{

const juce::StringArray& chordNames()
{
    // Built on the first call, so start-up code that runs before chordsBuiltAtStart still gets a
    // finished list.
    static const juce::StringArray names{ "Octaves",    "Fifth",      "Fourth",     "Major",     "Minor",
                                          "Sus2",       "Sus4",       "Diminished", "Augmented", "Major 6",
                                          "Minor 6",    "Dominant 7", "Major 7",    "Minor 7",   "Half-dim 7",
                                          "Sus4 7",     "Add9",       "Minor add9", "Major 9",   "Minor 9",
                                          "Dominant 9", "6/9",        "Minor 11",   "Quartal",   "Open major" };
    return names;
}

namespace
{
    // The chord list is a process-wide constant: build it at program start, not inside a layout.
    [[maybe_unused]] const juce::StringArray& chordsBuiltAtStart = chordNames();
} // namespace

juce::StringArray filterTypeNames()
{
    return { "Ladder LP 24", "Ladder LP 12", "SVF LP", "SVF HP", "SVF BP", "SVF Notch", "Formant", "Comb" };
}

juce::StringArray modulationSourceNames()
{
    // The matrix defaults pick from this list by number: 1 is LFO 1, 12 Mod Wheel, 13 Aftertouch.
    return { "Off",        "LFO 1",      "LFO 2",    "LFO 3",   "LFO 4",    "Amp Env",   "Filter Env",
             "Env 3",      "Env 4",      "Velocity", "Key",     "Random",   "Mod Wheel", "Aftertouch",
             "Pitch Bend", "Expression", "Breath",   "Macro 1", "Macro 2",  "Macro 3",   "Macro 4",
             "Macro 5",    "Macro 6",    "Macro 7",  "Macro 8", "Sequencer" };
}

juce::StringArray modulationDestinationNames()
{
    // The matrix defaults use 1 for Pitch and 9 for the common Cutoff; 10 and 12 are the single
    // filters' cutoffs.
    return { "Off",         "Pitch",       "Osc 1 Pitch",    "Osc 2 Pitch", "Osc 3 Pitch", "Digital Pitch",
             "WT Pitch",    "Pulse Width", "WT Position",    "Cutoff",      "Cutoff 1",    "Resonance 1",
             "Cutoff 2",    "Resonance 2", "Filter Balance", "Amplitude",   "Pan",         "Osc 1 Level",
             "Osc 2 Level", "Osc 3 Level", "Digital Level",  "WT Level",    "Sub Level",   "Noise Level",
             "Ring Level",  "FM 3>1",      "X-Mod 1>2",      "LFO 1 Rate",  "LFO 2 Rate",  "LFO 3 Rate",
             "LFO 4 Rate" };
}

juce::StringArray lfoShapeNames()
{
    return { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Sample & Hold", "Smooth Random" };
}

juce::StringArray noteDivisionNames()
{
    // Three runs: 0-7 straight, 8-11 triplet, 12-15 dotted. A new name also needs its entry in
    // lfoDivisionBeats.
    return { "4/1",   "2/1",   "1/1",   "1/2",    "1/4",   "1/8",   "1/16",  "1/32",
             "1/2 T", "1/4 T", "1/8 T", "1/16 T", "1/2 D", "1/4 D", "1/8 D", "1/16 D" };
}

juce::StringArray delayDivisionNames()
{
    // Grouped by note value, so beats do not rise steadily: index 4 is 0.5, index 5 is 1/3.
    return { "1/32", "1/16", "1/16 T", "1/16 D", "1/8", "1/8 T", "1/8 D", "1/4", "1/4 T", "1/4 D", "1/2", "1/1" };
}

juce::StringArray stepRateNames()
{
    return { "1/4", "1/8", "1/8 T", "1/16", "1/16 T", "1/32" };
}

juce::StringArray octaveNames()
{
    return { "32'", "16'", "8'", "4'", "2'" };
}

} // namespace solvantrix
