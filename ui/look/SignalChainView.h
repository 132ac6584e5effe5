#pragma once

#include "ui/look/Animated.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace solvantrix
{
class VuMeter;

/** A terminal of the signal chain: a dot (amber while the lab is on) and its label below. */
void paintTerminal (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text, bool enabled);

/** The lo-fi lab's signal path between the card's two VU meters: IN, five stage boxes (TUBE with two
    glowing tubes, TAPE, MOTION, ECHO, NOISE) and OUT, in a row for serial routing or on two rails for
    parallel routing. Wires light with the lab's switches and brighten with the meters' level; the tubes
    glow with the OUT level and flicker. It reads the meters' levels after they have ticked in the same
    timer step, and repaints only when a switch changes, the glow or activity moves visibly, or the
    tubes flicker while they glow. Takes no mouse clicks. */
class SignalChainView : public juce::Component, public Animated
{
public:
    /** The meters are read, not owned; either may be null (read as silence). */
    SignalChainView (juce::AudioProcessorValueTreeState& tree, const VuMeter* inMeter, const VuMeter* outMeter);

    /** Same, with the flicker's generator seeded as given, so the tubes' pixels repeat. */
    SignalChainView (juce::AudioProcessorValueTreeState& tree, const VuMeter* inMeter, const VuMeter* outMeter,
                     juce::int64 seed);

    void tick() override;
    void paint (juce::Graphics& g) override;

    /** One vacuum tube; lit by the glow plus the view's current flicker while `on`. */
    void paintTube (juce::Graphics& g, juce::Rectangle<float> area, float glow, bool on) const;

    /** The switches in the order the tick reads them. */
    enum State
    {
        enabled,
        tubeOn,
        tapeOn,
        motionOn,
        echoOn,
        parallel,
        anyNoiseOn,
        solo,
        numStates
    };

    bool getState (State state) const noexcept { return states[(size_t)state]; }
    float getGlow() const noexcept { return glow; }
    float getFlicker() const noexcept { return flicker; }
    float getActivity() const noexcept { return activity; }

private:
    static constexpr int numNoiseSwitches = 10;

    std::array<const std::atomic<float>*, numStates - 1> switches{}; // every state but "any noise on"
    std::array<const std::atomic<float>*, numNoiseSwitches> noiseSwitches{};
    const VuMeter* inMeter;
    const VuMeter* outMeter;

    std::array<bool, numStates> states{};
    float glow = 0.0f, flicker = 0.0f, flickerTarget = 0.0f, activity = 0.0f;
    int tickCount = 0;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SignalChainView)
};
} // namespace solvantrix
