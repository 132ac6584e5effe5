#pragma once

#include <array>
#include <cstdint>

// Decimation by 2 with a linear-phase half-band FIR: a Blackman-windowed sinc
// cut at a quarter of the input rate, normalised to a DC gain of exactly 1.
// Only the centre tap and the odd taps are non-zero, so an output costs
// (taps + 1) / 4 + 1 multiplications. Two sizes:
//   63 taps: flat to 0.002 dB up to 0.2 of the input rate, -6.02 dB at 0.25,
//            at least 75 dB down from 0.3 (the final stage of every oscillator path);
//   23 taps: -1.09 dB at 0.2, at least 77 dB down from 0.4 (the first stage of 4x,
//            whose band of interest lies far below its transition).
// Each output is centred (taps - 1) / 2 input samples before the newer of its
// two inputs, so the delay is fixed: 31 input samples for 63 taps, 11 for 23.
// The history is kept in its two phases: the centre tap reads only even inputs,
// every odd tap only odd ones. A block computes up to 16 outputs side by side
// (one lane each, the same sum in the same order as one output alone), so the
// tap loop vectorises and the result does not depend on the block length.
// Where the processor offers 8-lane vectors (checked once, when the first stage
// is built) the lanes go by eight at a time: each lane still takes the same
// multiplications and additions in the same order, so both widths give the
// same bits.

namespace solvantrix
{

/** The centre tap and the one-sided odd taps h(1), h(3), ... of one stage. */
struct HalfbandCoefficients
{
    int taps = 63;
    float centre = 0.5f;
    std::array<float, 16> odd {}; // odd[j] = h(2j + 1); 16 used at 63 taps, 6 at 23
    int numOdd = 16;
};

/** Designs a 63- or 23-tap stage (any other count is taken as 63). */
HalfbandCoefficients designHalfbandFir (int taps);

class HalfbandFir
{
public:
    explicit HalfbandFir (int taps = 63);

    void reset() noexcept;

    /** Takes the next two input samples, returns one output sample. */
    float process (float first, float second) noexcept;

    /** Takes 2 x count input samples, writes count output samples. */
    void process (const float* input, float* output, int count) noexcept;

    const HalfbandCoefficients& getCoefficients() const noexcept { return coefficients; }

    /** Whether this stage runs its lanes eight at a time; off where the processor lacks them. */
    bool isWide() const noexcept { return wide; }
    void setWide (bool shouldBeWide) noexcept;

    static constexpr int lanes = 16; // outputs computed together

private:
    template <int halfDelay>
    void processLanes (const float* input, float* output, int count) noexcept;
    template <int halfDelay>
    void processLanesWide (const float* input, float* output, int count) noexcept;

    HalfbandCoefficients coefficients;
    // Past inputs then the current block: odd inputs (taps - 1) / 2 past ones,
    // even inputs (taps - 3) / 4. Lanes past a short block read stale values;
    // their results are dropped.
    std::array<float, 32 + lanes> oddHistory {};
    std::array<float, 16 + lanes> evenHistory {};
    bool wide = false;
};

/** The decimator of one voice channel: 63 taps for 2x, 23 then 63 taps for 4x.
    A voice keeps one per channel, so left and right keep separate histories. */
class HalfbandDecimator
{
public:
    void reset() noexcept;

    /** factor 2 or 4 (anything else copies); input holds count x factor samples. */
    void process (int factor, const float* input, float* output, int count) noexcept;

private:
    HalfbandFir first { 23 };
    HalfbandFir last { 63 };
};

} // namespace solvantrix
