#pragma once

// The common body of every effect: a static parameter table of at most 48 rows, per-row smoothing,
// and the dry/wet mix, all updated at control points every 32 samples counted from the last reset,
// whatever the block boundaries. A block is cut into chunks that end on those control points; a
// concrete effect only turns each chunk into its wet signal in processChunk.
//
// Smoothing: a one-pole per control point with coefficient 1 - exp(-32 / (sampleRate x seconds)),
// in the base-2 logarithm of the value for logarithmic rows, settling within max(|target|, 1) x 1e-6.
// Mix laws: equal power (cos / sin of mix x pi/2) and linear, crossfaded over 10 ms when switched;
// the gains ramp per sample across each 32-sample control period.

#include "effects/fx/DelayLine.h"
#include "effects/fx/Effect.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace kvl::fx::detail
{

/** Smoothing state of one parameter; current and target live in the smoothing domain. */
struct ParamSmoother
{
    float current = 0.0f;
    float target = 0.0f;
    float coefficient = 1.0f;
    int kind = paramLinear;
    float minValue = -1e30f;
    float maxValue = 1e30f;
    float output = 0.0f; // smoothed value in the row's unit, clamped to its range
    float lastRaw = 0.0f;
    bool noSmoothing = true;
    bool settled = false;
};

class EffectBase : public Effect
{
public:
    static constexpr int maxParameters = 48;
    static constexpr int controlPeriod = 32;
    static constexpr int maxChannels = 2;

    EffectBase (const char* effectId, const EffectParamInfo* table, int numRows);
    ~EffectBase() override;

    const char* getId() const override { return id; }
    bool prepare (const EffectSpec& spec) override;
    void reset() override;
    void process (float* const* channels, int numChannels, int numSamples,
                  const EffectTransport& transport) override;
    bool isPrepared() const override { return prepared; }
    int getLatencySamples() const override { return latencySamples; }
    bool takeLatencyChanged() override { return latencyChanged.exchange (0) != 0; }
    int getNumParameters() const override { return numParams; }
    const EffectParamInfo& getParameterInfo (int index) const override;
    int findParameter (const char* paramId) const override;
    void setParameter (int index, float value) override;
    float getParameter (int index) const override;
    bool hasPendingResetChange() const override;
    void applyParameterChanges() override;
    std::uint64_t getMemoryBytes() const override;
    void setWetOnly (bool shouldBeWetOnly) override { wetOnly = shouldBeWetOnly; }
    bool isSpecSupported (const EffectSpec& spec) const override;

    /** The smoothed value of a row as of the last control point (for tests and meters). */
    float getCurrentValue (int index) const noexcept
    {
        return index >= 0 && index < numParams ? currentValues[index] : 0.0f;
    }
    float getDryGain() const noexcept { return dryGain.current; }
    float getWetGain() const noexcept { return wetGain.current; }
    float getDryGainTarget() const noexcept { return dryGain.target; }
    float getWetGainTarget() const noexcept { return wetGain.target; }
    float getLawBlend() const noexcept { return lawBlend; }

protected:
    virtual bool onPrepare() = 0;
    virtual void onReset() = 0;
    virtual void updateDerived (bool snap) = 0;
    virtual void processChunk (float* const* channels, int numChannels, int startSample, int numSamples) = 0;
    virtual int computeLatencySamples() { return 0; }
    virtual int getLookaheadSamples() { return 0; }
    virtual std::uint64_t getExtraMemoryBytes() const = 0;
    virtual bool parameterNeedsReset (int index) const;
    virtual void onParametersChanged() {}

    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return preparedChannels; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    std::uint32_t getSeed() const noexcept { return seed; }
    int getChunkPhase() const noexcept { return chunkPhase; }
    double getTempoBpm() const noexcept { return tempoBpm; }
    double getControlPosition() const noexcept { return controlPositionPpq; }
    bool isTransportPlaying() const noexcept { return playing; }
    float getTargetValue (int index) const noexcept
    {
        return index >= 0 && index < numParams ? targetValues[index] : 0.0f;
    }

private:
    struct GainRamp
    {
        float current = 0.0f;
        float target = 0.0f;
        float step = 0.0f;
    };

    void controlUpdate();
    void updateSmoother (int index, bool snapNow);
    void updateLatency();

    double sampleRate = 48000.0;
    int preparedChannels = 2;
    int maxBlockSize = 512;
    std::uint32_t seed = 0x9E3779B9u;
    int chunkPhase = 0;
    double tempoBpm = 120.0;
    double controlPositionPpq = 0.0;
    bool playing = false;
    bool prepared = false;
    const char* id;
    const EffectParamInfo* params;
    int numParams;
    float targetValues[maxParameters] {};
    float appliedValues[maxParameters] {};
    float currentValues[maxParameters] {};
    ParamSmoother smoothers[maxParameters];
    int latencySamples = 0;
    std::atomic<std::uint8_t> latencyChanged { 0 }; // any thread
    bool wetOnly = false;
    bool snapPending = true;
    std::uint64_t samplesProcessed = 0;
    GainRamp dryGain;
    GainRamp wetGain;
    float lawBlend = 0.0f;
    float lawStep = 1.0f;
    std::vector<DelayLine> dryDelay;
};

} // namespace kvl::fx::detail
