#pragma once

#include "effects/lofi/LoFiSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace solvantrix
{

/** Appends the 123 "lofi." parameters to the layout being built, in layout order: enable, input gain, mix,
    output gain, the 80 noise parameters (eight per type, types 0..9), noise solo, tube, tape, motion, echo
    and routing. The processor's layout calls it right after "syn.extLevel". */
void addLoFiParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout);

/** The 123 "lofi." IDs in layout order. */
const juce::StringArray& loFiParameterIds();

/** The processor's cache of raw value pointers to the "lofi." parameters.

    `bind` resolves them once (message thread, in the processor's constructor); `read` turns the current
    values into a LoFiSettings record once per block (audio thread): each value is loaded once, without a
    lock. Percentages become fractions, switches are on from 0.5, dB and ms stay in their units.
*/
class LoFiParameters
{
public:
    static constexpr int numParameters = 123;

    LoFiParameters();

    /** Fills every pointer from the tree; answers whether all 123 IDs were found. */
    bool bind (juce::AudioProcessorValueTreeState& tree); // message thread

    /** Sets the record to its defaults and overwrites every field from the current values. A pointer that
        was never bound leaves its field at the parameter's default. */
    void read (LoFiSettings& settings) const noexcept; // audio thread

    /** The lab's on switch alone, as `read` gives it: all a lab that is off and faded out needs. */
    bool readEnabled() const noexcept; // audio thread

private:
    // Pointer order: enable, input gain, mix, output gain, noise solo, the noise block, tube, tape, motion,
    // echo, routing (the noise solo switch sits before the noise block here, after it in the layout).
    std::array<std::atomic<float>*, numParameters> values{}; // bound on the message thread, read on the audio thread
    std::array<float, numParameters> fallbacks{};            // the parameters' defaults, for unbound pointers
};

} // namespace solvantrix
