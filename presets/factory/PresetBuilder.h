#pragma once

// Builds one factory preset as a chain of musical calls: each operation turns its arguments into "syn."
// values (plain units, choice indexes) in the order it sets them, and finish stamps the category, the ID
// and the derived texts, brightens basses, attaches "EXTRA" and appends a copy to the factory list.
// Nothing here touches a processor; loading an entry later applies its values. Message thread.

#include "presets/PresetEntry.h"

#include <memory>
#include <vector>

namespace solvantrix
{

// One record of a factory sequence; velocity 0 makes the step silent.
struct SequenceStepRecord
{
    int pitch = 0;      // semitones
    int velocity = 102; // 0..127
    int gate = 50;      // percent of the step
    int ratchet = 1;    // hits within the step
    float mod = 0.0f;   // -1..1
    float probability = 1.0f;
};

class PresetBuilder
{
public:
    PresetBuilder (const juce::String& name, const juce::String& subcategory, const juce::String& description);

    PresetBuilder& genres (const juce::StringArray& tags);
    PresetBuilder& character (const juce::StringArray& tags);
    PresetBuilder& range (const juce::String& text);
    PresetBuilder& synthesis (const juce::String& text);

    // index 0..3 (3 is the digital oscillator, which has neither a pulse wave nor a pulse width)
    PresetBuilder& oscillator (int index, int wave, int footage, int coarse, float fine, float mix, float pw,
                               float pan);
    PresetBuilder& digitalOscillator (int wave, int footage, float fine, float mix, float phaseDegrees);
    PresetBuilder& unison (int voices, float detuneCents, float spread);
    PresetBuilder& wavetable (int table, float position, float mix, int footage, float posEnv, float fine);

    PresetBuilder& filter (int mode, float cutoffHz, float reso, float envAmount, float keytrack, float drive);
    PresetBuilder& ampEnvelope (float attackMs, float decayMs, float sustain, float releaseMs);
    PresetBuilder& filterEnvelope (float attackMs, float decayMs, float sustain, float releaseMs, float amount);
    PresetBuilder& modEnvelope3 (float attackMs, float decayMs, float sustain, float releaseMs, int dest, float amount);
    PresetBuilder& modEnvelope4 (float attackMs, float decayMs, float sustain, float releaseMs, int dest, float amount);

    PresetBuilder& lfo (int index, int shape, float rateHz, int dest, float amount, bool global, float fadeMs);
    PresetBuilder& syncedLfo (int index, int shape, int division, int dest, float amount);

    // Routings fill the matrix from slot 3 in call order; macro N routes source 16 + N.
    PresetBuilder& modulation (int source, int dest, float amount, int via);
    PresetBuilder& macro (int number, const juce::String& name, int dest, float amount, float value);
    PresetBuilder& macroAlso (int dest, float amount);
    PresetBuilder& matrixSlot2 (int dest, float amount);

    PresetBuilder& poly (int voices);
    PresetBuilder& mono (float glideMs, bool legatoGlide);
    PresetBuilder& legato (float glideMs);
    PresetBuilder& analogDna (float drift, float spread, float warmth);

    PresetBuilder& drive (float amount, float tone, float mix);
    PresetBuilder& distortion (int type, float amount, float tone, float mix);
    PresetBuilder& eq (float lowDb, float midFreqHz, float midDb, float highDb);
    PresetBuilder& chorus (float rateHz, float depth, float mix);
    PresetBuilder& phaser (float rateHz, float depth, float feedback, float mix);
    PresetBuilder& flanger (float rateHz, float depth, float feedback, float mix);
    PresetBuilder& syncedDelay (int division, float feedback, float mix, float tone, bool pingpong);
    PresetBuilder& reverb (float size, float damping, float mix, float width);
    PresetBuilder& width (float amount);

    PresetBuilder& sequence (const std::vector<SequenceStepRecord>& steps, int rate, float swing);
    PresetBuilder& arpeggiator (int pattern, int rate, int octaves, float gate, float swing);

    // Replaces the value of an ID already listed in place, else appends it.
    PresetBuilder& set (const juce::String& id, float value);

    void finish (std::vector<PresetEntry>& list, const juce::String& category, const juce::String& code, int number);

    const PresetEntry& getEntry() const noexcept { return entry; }

    // The texts finish derives, open to checks on hand-made value lists.
    static juce::String describeSynthesis (const std::vector<ParamValue>& values);
    static void brightenBass (PresetEntry& entry);

private:
    PresetBuilder& allocateSlot (int source, int dest, float amount, int via);

    PresetEntry entry;
    std::unique_ptr<juce::XmlElement> pendingExtra;
    int nextMatrixSlot = 2; // 0-based: the first routing lands in slot 3
    int lastMacro = 1;
};

} // namespace solvantrix
