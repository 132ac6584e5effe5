#pragma once

#include <array>
#include <cstdint>
#include <vector>

// One channel of a voice filter, eight responses:
//  0/1  Ladder LP 24 / LP 12: four zero-delay-feedback one-pole stages with a
//       linear estimate of the fourth stage to solve the feedback; the stage
//       input passes fastTanh, so every state stays bounded. Feedback k = 4.2 x
//       resonance, input gain (1 + k/4) inside the saturator (this lets the loop
//       self-oscillate from about 59 % resonance, which the sound relies on).
//       LP 12 taps the second stage; all four stages always run.
//  2..5 State-variable (trapezoidal) LP, HP, BP (unity peak: damping x bp), notch.
//       Damping 2 - 1.975 x resonance.
//  6    Formant: three band-passes on the vowel table A E I O U, swept
//       logarithmically over 20 Hz..20 kHz (one vowel per factor 1000^(1/4)).
//  7    Comb: fractional delay of rate / cutoff samples (30 Hz..rate / 4), a
//       one-pole damper (0.6) in the loop, fastTanh on the line, feedback up to
//       0.97 and an output gain of 1 - 0.75 x feedback.
// Cutoffs are limited to 10 Hz..0.45 x rate (comb 30 Hz..0.25 x rate); a
// non-finite cutoff or resonance is taken as the lower limit. Coefficients are
// set per modulation step; processing never allocates (the comb line is sized
// in prepare).

namespace solvantrix
{

/** Trapezoidal state-variable filter core shared by the SVF and formant types. */
struct SvfState
{
    double rate = 44100.0;
    float damping = 2.0f;
    float a1 = 1.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;

    void setCoefficients (float cutoffHz, float newDamping) noexcept;

    /** One step; returns band-pass and low-pass outputs through the references. */
    inline void step (float x, float& bp, float& lp) noexcept
    {
        const auto e = x - ic2;
        bp = a1 * ic1 + a2 * e;
        lp = ic2 + a2 * ic1 + a3 * e;
        ic1 = 2.0f * bp - ic1;
        ic2 = 2.0f * lp - ic2;
    }

    void clear() noexcept { ic1 = ic2 = 0.0f; }
};

class FilterChannel
{
public:
    // Stored in presets and states: append only.
    enum Mode : int32_t
    {
        ladderLp24 = 0,
        ladderLp12 = 1,
        svfLp = 2,
        svfHp = 3,
        svfBp = 4,
        svfNotch = 5,
        formant = 6,
        comb = 7,
        numModes = 8
    };

    /** Message thread: sets every rate, sizes the comb line (ceil(rate / 30) + 4) and resets. */
    void prepare (double channelRateHz);

    /** Once per modulation step. Mode outside 0..7 is clamped. */
    void setParameters (int newMode, float cutoffHz, float resonance) noexcept;

    float processSample (float x) noexcept;
    void processBlock (float* samples, int count) noexcept;

    static constexpr int maxLanes = 16; // four vector chains: enough independent work to fill the wait on each

    /** Up to maxLanes channels over distinct buffers of count samples each: the
        same samples as processBlock on each, but ladders of one mode run side by
        side, so their feedback chains overlap instead of waiting on each other. */
    static void processBlocks (FilterChannel* const* channels, float* const* samples, int numChannels, int count) noexcept;

    /** What setParameters with other's last arguments would set here, copied instead
        of computed again; both channels prepared at the same rate. */
    void copyParametersFrom (const FilterChannel& other) noexcept;

    /** Clears every state and the comb line; coefficients and mode stay. */
    void reset() noexcept;

    /** A right channel following a left one after mono rendering: takes ladder, SVF,
        formant states and coefficients and the comb damper, not the comb line. */
    void copyStateFrom (const FilterChannel& other) noexcept;

    int getMode() const noexcept { return mode; }
    double getRate() const noexcept { return ladder.rate; }
    float getCombDelay() const noexcept { return combDelay; }
    float getCombFeedback() const noexcept { return combFeedback; }
    int getCombLength() const noexcept { return static_cast<int> (combLine.size()); }

private:
    struct Ladder
    {
        double rate = 44100.0;
        float G = 0.5f;
        float G4 = 0.0625f;
        float k = 0.0f;
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    };

    template <int tap>
    void processLadder (float* samples, int count) noexcept;

    template <int tap, int lanes>
    static void processLadderLanes (FilterChannel* const* channels, float* const* samples, int count) noexcept;

    template <int response>
    void processSvf (float* samples, int count) noexcept;

    float processFormant (float x) noexcept;
    float processComb (float x) noexcept;

    double combRate = 44100.0;
    int32_t mode = ladderLp24;
    Ladder ladder;
    SvfState svf;
    std::array<SvfState, 3> formantBands;
    std::array<float, 3> formantGains { 1.0f, 0.63f, 0.4f };
    std::vector<float> combLine;
    int32_t combWrite = 0;
    // Entries from here on have stayed zero since the line was last cleared: a reset clears only
    // what the comb wrote, so a voice start costs nothing for a comb the sound never used.
    int32_t combUsed = 0;
    float combDelay = 100.0f;
    float combFeedback = 0.0f;
    float combDamping = 0.0f;

    // The arguments of the last setParameters, whose results the coefficients hold: a call with the
    // same arguments (a held note in a steady state) has nothing to compute.
    bool parametersKnown = false;
    int32_t lastMode = 0;
    float lastCutoff = 0.0f;
    float lastResonance = 0.0f;
};

} // namespace solvantrix
