#pragma once

#include "ui/look/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace solvantrix
{
struct LevelAccumulator;

/** The needle position (0 at -20 VU, 1 at +3 VU, linear in amplitude) of a VU reading, clamped to
    -0.02..1.04. */
float vuNeedlePosition (float vu) noexcept;

/** A VU instrument of the lo-fi card: two needles showing the RMS level of each channel (0 VU is
    -18 dBFS), integrated over 300 ms and moved by a damped spring, and a readout that holds the peak in
    dBFS for 1.5 s before it falls at 20 dB a second. Each tick drains the accumulator; with no new
    samples the power is held, and a non-finite reading falls back to silence at once. The face is dim
    while `isActive` says no. Repaints only when a needle moves by more than 0.0015 of the scale or the
    readout, the lit state or the over lamp changes. */
class VuMeter : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    /** Milliseconds from a steady high-resolution clock. */
    using Clock = std::function<double()>;

    static constexpr float integrationSeconds = 0.3f;
    static constexpr float spring = 191.07556f;  // 2.2 Hz
    static constexpr float damping = 21.563892f; // damping ratio 0.78
    static constexpr float holdSeconds = 1.5f;
    static constexpr float holdFallDbPerSecond = 20.0f;
    static constexpr float repaintStep = 0.0015f;

    /** An empty clock means juce::Time::getMillisecondCounterHiRes; an empty isActive means always lit. */
    VuMeter (LevelAccumulator* accumulator, const juce::String& label, std::function<bool()> isActive,
             Clock clock = {});

    void tick() override;
    void paint (juce::Graphics& g) override;

    /** The smoothed RMS level of a channel in dB (-100 before the first tick and in silence). */
    float getLevelDb (int channel) const noexcept { return levelDb[(size_t)(channel & 1)]; }
    float getNeedle (int channel) const noexcept { return needle[(size_t)(channel & 1)]; }
    float getHeldPeakDb() const noexcept { return heldPeakDb; }
    const juce::String& getReadout() const noexcept { return readout; }
    bool isLit() const noexcept { return paintedLit; }
    bool isOver() const noexcept { return paintedOver; }

private:
    LevelAccumulator* accumulator;
    juce::String label;
    std::function<bool()> isActive;
    Clock clock;
    double lastTickMs;

    std::array<float, 2> power{}, levelDb{ -100.0f, -100.0f }, needle{}, velocity{};
    float heldPeakDb = -100.0f, holdTimer = 0.0f, sinceOver = 10.0f;

    juce::String readout;
    std::array<float, 2> paintedNeedle{ -1.0f, -1.0f };
    bool paintedLit = false, paintedOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuMeter)
};
} // namespace solvantrix
