#pragma once

// A figure-eight plate reverberator: four input diffusion allpasses feed two cross-coupled tank halves,
// each a modulated allpass (sine on the left, cosine on the right), a long delay, damping and decay, a
// second allpass and a second long delay; each output side sums seven signed taps of the tank.
// Line lengths are given at a 29761 Hz reference and scaled to the rate (halves rounded away from zero);
// the size scales every delay and tap. The decay gain g = min(0.9995, 10^(-3.3 S / (4 sr T))) follows the
// decay time T over the whole tank length S, and the allpass coefficients shrink for short decays.
// Around the tank: a pre-delay that crossfades over 20 ms when changed, a state-variable low cut, a
// one-pole high cut, and a mid/side width on the 0.6-scaled output.

#include "effects/fx/EffectBase.h"

namespace kvl::fx
{

class PlateReverb final : public detail::EffectBase
{
public:
    enum Parameter : int
    {
        decayTimeSec = 0,
        sizeScale,
        preDelayMs,
        lowCutHz,
        highCutHz,
        dampingHz,
        modRateHz,
        modDepthMs,
        width,
        mix,
        mixLaw,
        numParameters
    };

    static constexpr int numLines = 12;
    static constexpr int numTaps = 7;
    static constexpr double referenceRate = 29761.0;
    static constexpr float maxSize = 2.0f;
    static constexpr float maxPreDelayMs = 250.0f;

    PlateReverb();

    double getTailSeconds() const override;

    /** The base length of a tank line at the prepared rate, before the size factor. */
    int getLineLength (int line) const noexcept { return line >= 0 && line < numLines ? lineLength[line] : 0; }
    float getDecayGain() const noexcept { return decayGain; }
    float getDecayDiffusion2() const noexcept { return decayDiffusion2; }
    float getAllpassCoefficient (int line) const noexcept
    {
        return line >= 0 && line < numLines ? coefficients[line] : 0.0f;
    }

private:
    bool onPrepare() override;
    void onReset() override;
    void updateDerived (bool snap) override;
    void processChunk (float* const* channels, int numChannels, int startSample, int numSamples) override;
    std::uint64_t getExtraMemoryBytes() const override;

    // wholeDelays: the size is steady over the control period and every unmodulated delay and tap is a
    // whole number of samples, so plain indexed reads give exactly what the interpolating reads give.
    template <bool wholeDelays>
    void processSample (float x, int controlPosition, float& outLeft, float& outRight) noexcept;
    void updateWholeDelays() noexcept;
    void updateModulation (bool snap);

    detail::DelayLine lines[numLines];
    detail::DelayLine preDelay;
    int lineLength[numLines] {};
    int tapLength[2][numTaps] {};
    bool wholeDelays = false;
    int wholeLineDelay[numLines] {};
    int wholeTapDelay[2][numTaps] {};

    // Size ramps per sample across each control period.
    float size = 1.0f;
    float sizeTarget = 1.0f;
    float sizeStep = 0.0f;

    float decayGain = 0.0f;
    float decayDiffusion2 = 0.5f;
    float coefficients[numLines] {};
    float coeffDecay = -1.0f;
    float coeffSize = -1.0f;
    float coeffDiffusion2 = -1.0f;

    // Pre-delay crossfade, in whole samples.
    int preDelayCurrent = 0;
    int preDelayNext = 0;
    int preDelayQueued = 0;
    float preDelayFade = 1.0f;
    float preDelayFadeStep = 1.0f;
    bool preDelayHasQueued = false;

    // Low cut: state-variable high-pass, always in the path.
    float lowCutA1 = 0.0f, lowCutA2 = 0.0f, lowCutA3 = 0.0f;
    float lowCutK = 1.41421356f;
    float lowCutS1 = 0.0f, lowCutS2 = 0.0f;
    float lowCutFreq = -1.0f;

    // High cut: one-pole low-pass faded in and out of the path.
    float highCutG = 0.0f, highCutState = 0.0f;
    float highCutEnable = 0.0f, highCutEnableTarget = 0.0f;
    float highCutFreq = -1.0f;

    // Damping: one one-pole per tank half, shared coefficient and enable.
    float dampingG = 0.0f;
    float dampingState[2] {};
    float dampingEnable = 0.0f, dampingEnableTarget = 0.0f;
    float dampingFreq = -1.0f;
    float enableStep = 1.0f;

    // Modulation oscillator: phase = counter x rate / sr + offset cycles.
    double modSampleRate = 48000.0;
    double modRate = 0.0;
    double modPhaseOffset = 0.0;
    double modCounter = 0.0;
    float excursion = 0.0f;
    float sinStart = 0.0f, sinEnd = 0.0f;
    float cosStart = 0.0f, cosEnd = 0.0f;
};

} // namespace kvl::fx
