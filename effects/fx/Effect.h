#pragma once

// The effects library's one interface. Plain C++ on float channel arrays: no application framework.
// Every effect is driven the same way: prepare with a spec, then process blocks on the audio thread with
// parameters set by index between blocks.

#include <cstddef>
#include <cstdint>

namespace kvl::fx
{

/** What an effect is prepared for. */
struct EffectSpec
{
    double sampleRate = 48000.0;
    int maxBlockSize = 512;
    int numChannels = 2; // 1 or 2
    std::uint32_t seed = 0x9E3779B9u;
};

/** The host's musical clock at the start of a block. */
struct EffectTransport
{
    double bpm = 120.0;
    double ppqPosition = 0.0; // quarter notes
    bool isPlaying = false;
};

/** Parameter kinds of a table row; any other value behaves as linear. */
enum ParamKind : int
{
    paramLinear = 0,
    paramLogarithmic = 1,
    paramChoice = 3,
    paramSwitch = 4
};

/** One row of an effect's static parameter table; the table outlives every effect that points at it. */
struct EffectParamInfo
{
    const char* id;   // prefix, dot, name: "plateReverb.decayTimeSec"
    const char* name; // display name
    float minValue;
    float maxValue;
    float defaultValue;
    const char* unit; // "s", "ms", "Hz" or ""
    int kind;
    const char* const* choices; // labels of a choice row
    int numChoices;
    float smoothingSeconds; // 0: a change lands at the next control point without a glide
    bool liveChange;        // false: a change waits for applyParameterChanges, which then resets
};

/** The interface every effect of the library offers. The last two rows of every table are the mix
    (0..1, the wet share) and the mix law (choice: 0 "equalPower", 1 "linear"). */
class Effect
{
public:
    virtual ~Effect() = default;

    virtual const char* getId() const = 0;
    virtual bool prepare (const EffectSpec& spec) = 0;
    virtual void reset() = 0;
    virtual void process (float* const* channels, int numChannels, int numSamples,
                          const EffectTransport& transport) = 0;
    virtual bool isPrepared() const = 0;
    virtual int getLatencySamples() const = 0;
    virtual bool takeLatencyChanged() = 0; // any thread
    virtual double getTailSeconds() const = 0;
    virtual int getNumParameters() const = 0;
    virtual const EffectParamInfo& getParameterInfo (int index) const = 0;
    virtual int findParameter (const char* id) const = 0;
    virtual void setParameter (int index, float value) = 0;
    virtual float getParameter (int index) const = 0;
    virtual bool hasPendingResetChange() const = 0;
    virtual void applyParameterChanges() = 0;
    virtual std::uint64_t getMemoryBytes() const = 0;
    virtual void setWetOnly (bool wetOnly) = 0;
    virtual bool isSpecSupported (const EffectSpec& spec) const = 0;
};

} // namespace kvl::fx
