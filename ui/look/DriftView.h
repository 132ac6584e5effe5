#pragma once

#include "ui/look/Animated.h"
#include "ui/look/Lcg48.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace solvantrix
{
/** Six voice traces wandering with the Analog DNA settings: drift sets how far they wander, spread
    fans them apart, warmth tints them towards `warning` and adds a glow. Each tick with drift above 0
    moves them one step; a drift of 0 freezes them. Takes no clicks. */
class DriftView : public juce::Component, public Animated
{
public:
    static constexpr int numTraces = 6;
    static constexpr int historyLength = 96;

    explicit DriftView (juce::AudioProcessorValueTreeState& tree);

    void tick() override;
    void paint (juce::Graphics& g) override;

    /** The traces' speeds, drawn once from the fixed seed. */
    const std::array<float, numTraces>& getRates() const noexcept { return rates; }

    /** One trace's value at a place of the ring (0 to 95, the write index not applied). */
    float historyValue (int traceIndex, int index) const { return history[(size_t)traceIndex][(size_t)index]; }

private:
    std::atomic<float>* driftValue = nullptr;
    std::atomic<float>* spreadValue = nullptr;
    std::atomic<float>* warmthValue = nullptr;

    std::array<std::array<float, historyLength>, numTraces> history{};
    std::array<float, numTraces> walks{};
    std::array<float, numTraces> rates{};
    int writeIndex = 0;

    // Last seen, as fractions; spread and warmth start as NaN so that no real value equals them.
    float seenDrift = -1.0f;
    float seenSpread = std::numeric_limits<float>::quiet_NaN();
    float seenWarmth = std::numeric_limits<float>::quiet_NaN();

    Lcg48 random{ 3402 };
    juce::Path trace; // reused between repaints

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriftView)
};
} // namespace solvantrix
