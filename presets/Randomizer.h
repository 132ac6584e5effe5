#pragma once

// New sounds and variations drawn by character and parameter group. generateRandomSound reads every "syn."
// parameter of a tree, lets only the selected groups and unkept IDs change, runs the six group generators on
// a working copy and returns the changes; it sets no parameter itself. Every draw comes from the caller's
// juce::Random in a fixed order, so one seed, request and current sound always give one result.
// Message thread.

#include "presets/PresetEntry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <map>
#include <set>
#include <vector>

namespace solvantrix
{

// Characters: each selects the ranges of the generators; "Any" the generic ones.
namespace randomCharacter
{
    constexpr int any = 0;
    constexpr int bass = 1;
    constexpr int lead = 2;
    constexpr int pad = 3;
    constexpr int pluck = 4;
    constexpr int keys = 5;
    constexpr int fx = 6;
} // namespace randomCharacter

// Parameter groups: one bit each.
namespace randomGroup
{
    constexpr int oscillators = 1;
    constexpr int filter = 2;
    constexpr int envelopes = 4;
    constexpr int modulation = 8;
    constexpr int effects = 16;
    constexpr int voice = 32;
    constexpr int all = 63;
} // namespace randomGroup

struct RandomizeOptions
{
    int character = randomCharacter::any;
    int groupMask = randomGroup::all;
    juce::StringArray keptIds; // never changed; matched exactly
    float amount = 1.0f;       // 0.999 and above: a new sound; below: a variation moving this far (0 to 1)
};

// The working state of one call, handed to every generator. Writes go only through set, so a kept parameter
// or one outside the selected groups never changes; a refused write still makes its draws.
struct RandomPatch
{
    RandomPatch (juce::Random& source, const std::set<juce::String>& changeableIds)
        : random (source), changeable (changeableIds)
    {
    }

    std::map<juce::String, float> workingValues; // plain values of every "syn." parameter
    juce::Random& random;
    const std::set<juce::String>& changeable;

    void set (const juce::String& id, float value); // only for changeable IDs; stored as given
    float get (const juce::String& id) const;       // 0 when absent

    // The draws, one step of the random source each (maybe: two when taken).
    float draw();                                           // in [0, 1)
    float uniform (float low, float high);                  // low + (high - low) x
    float logUniform (float low, float high);               // low (high / low)^x
    bool chance (float probability);                        // x below the probability
    int pick (std::initializer_list<int> values);           // the entry at nextInt (size)
    float maybe (float probability, float low, float high); // uniform when the chance holds, else 0

    // The group generators, run in this order (envelopes and modulation are free functions below).
    void randomizeOscillators (int character);
    void randomizeFilter (int character);
    void randomizeVoice (int character);
    void randomizeEffects (int character);
};

void randomizeEnvelopes (RandomPatch& patch, int character);
void randomizeModulation (RandomPatch& patch, int character);

std::vector<ParamValue> generateRandomSound (juce::AudioProcessorValueTreeState& tree, const RandomizeOptions& options,
                                             juce::Random& random);

// The group bit of a parameter ID, or 0 for parameters a generated sound never changes.
int getRandomGroup (const juce::String& id);

juce::StringArray getRandomGroupNames(); // in bit order: "Oscillators" ... "Voice"
juce::StringArray getCharacterNames();   // "Any" ... "FX"

// The category whose audition phrase stands for a character; "Experimental" for any other number.
juce::String getCategoryForCharacter (int character);

} // namespace solvantrix
