#pragma once

#include "ui/look/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace solvantrix
{
struct LevelBlock;

/** A peak meter of the external input or the output: two bars that fall by 14 % a tick, a hold per
    channel (45 ticks, then 7 % a tick), the highest peak in dBFS and a clip lamp that latches until
    clicked. The output meter shows the processor's clip flag and a click clears it; the input meter
    latches by itself at a peak of 1.0. The peaks are read, never cleared; a non-finite peak reads
    as 0. Repaints on a summed change of 0.1 dB over the four levels, or a change of the latch. */
class LevelMeter : public juce::Component, public juce::SettableTooltipClient, public Animated
{
public:
    static constexpr int holdTicks = 45;
    static constexpr float displayFall = 0.86f;
    static constexpr float holdFall = 0.93f;

    LevelMeter (LevelBlock* levels, bool output);

    void tick() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    float getDisplay (int channel) const noexcept { return display[(size_t)(channel & 1)]; }
    float getHold (int channel) const noexcept { return hold[(size_t)(channel & 1)]; }
    float getHighest() const noexcept { return highest; }
    bool isLatched() const noexcept { return latch; }

    /** The number under the bars: the highest peak in dBFS with one decimal, or "--". */
    juce::String getNumberText() const;

private:
    LevelBlock* levels;
    bool output;
    std::array<float, 2> display{}, hold{};
    float highest = 0.0f;
    std::array<int, 2> countdown{};
    bool latch = false, paintedLatch = false;
    float paintedSignature = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
} // namespace solvantrix
