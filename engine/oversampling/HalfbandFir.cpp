/*
 * Halves a sample rate with a symmetric FIR whose even taps, apart from the centre, are zero. The
 * design step fills the taps; process then picks the four- or eight-lane path and works in blocks
 * of up to 16 outputs. Each block writes its inputs, split into even and odd, behind the saved
 * history, sums the taps across all lanes, then moves the newest inputs to the front for the next
 * block. The decimator chains two such filters for a factor of 4. Histories carry over between
 * calls, so call reset before feeding unrelated audio.
 */
#include "engine/oversampling/HalfbandFir.h"

#include "engine/filter/Float4.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    #include <immintrin.h>
    #define SOLVANTRIX_HALFBAND_AVX 1
#else
    #define SOLVANTRIX_HALFBAND_AVX 0
#endif

namespace solvantrix
{

HalfbandCoefficients designHalfbandFir (int taps)
{
    constexpr double pi = 3.14159265358979323846;
    const int n = taps == 23 ? 23 : 63;
    const int m = (n - 1) / 2;

    auto window = [&] (int i)
    {
        // i runs from -m to m, which maps to a phase of 0..1; at both ends the window is 0.42 -
        // 0.5 + 0.08 = 0.
        const auto phase = static_cast<double> (i + m) / static_cast<double> (n - 1);
        return 0.42 - 0.5 * std::cos (2.0 * pi * phase) + 0.08 * std::cos (4.0 * pi * phase);
    };

    auto tap = [&] (int i)
    {
        // The limit of the sinc at 0, where the formula below would divide by zero.
        if (i == 0)
            return 0.5 * window (0);

        // Exactly zero rather than the tiny remainder std::sin leaves at multiples of pi, so the
        // filter may skip these taps.
        if ((i & 1) == 0)
            return 0.0;

        return std::sin (i * pi / 2.0) / (i * pi) * window (i);
    };

    double sum = 0.0;

    for (int i = -m; i <= m; ++i)
        sum += tap (i);

    HalfbandCoefficients result;
    result.taps = n;
    result.centre = static_cast<float> (tap (0) / sum);
    // Counts the odd positions 1, 3, ... m: 16 for m = 31 and 6 for m = 11, matching halfDelay + 1
    // in the lane loops.
    result.numOdd = (m + 1) / 2;

    for (int j = 0; j < result.numOdd; ++j)
        result.odd[(size_t) j] = static_cast<float> (tap (2 * j + 1) / sum);

    return result;
}

namespace
{
    bool processorHasEightLanes() noexcept
    {
#if SOLVANTRIX_HALFBAND_AVX
        // A function-local static, so the processor is asked once and later calls only read the
        // answer.
        static const bool available = []
        {
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx") != 0;
        }();
        return available;
#else
        return false;
#endif
    }
} // namespace

//==============================================================================
HalfbandFir::HalfbandFir (int taps)
    : coefficients (designHalfbandFir (taps)),
      wide (processorHasEightLanes())
{
}

void HalfbandFir::setWide (bool shouldBeWide) noexcept
{
    // Asking for wide lanes on a processor without them leaves the four-lane path on.
    wide = shouldBeWide && processorHasEightLanes();
}

void HalfbandFir::reset() noexcept
{
    oddHistory.fill (0.0f);
    evenHistory.fill (0.0f);
}

float HalfbandFir::process (float first, float second) noexcept
{
    const float input[2] { first, second };
    float output = 0.0f;
    process (input, &output, 1);
    return output;
}

void HalfbandFir::process (const float* input, float* output, int count) noexcept
{
    if (wide)
    {
        // The template argument is (taps - 3) / 4: 5 for 23 taps, 15 for 63. The design step
        // yields no other count.
        if (coefficients.taps == 23)
            processLanesWide<5> (input, output, count);
        else
            processLanesWide<15> (input, output, count);
    }
    else if (coefficients.taps == 23)
        processLanes<5> (input, output, count);
    else
        processLanes<15> (input, output, count);
}

// Output n (n-th input pair, its even input e[n], odd input o[n]) with half
// delay D = (taps - 3) / 4:
//   centre x e[n - D] + sum over j = 0..D of odd[j] x (o[n - D - 1 - j] + o[n - D + j]).
template <int halfDelay>
void HalfbandFir::processLanes (const float* input, float* output, int count) noexcept
{
    constexpr int pastOdd = 2 * halfDelay + 1;
    constexpr int pastEven = halfDelay;
    // At 63 taps, history plus a full block takes 31 + 16 = 47 odd and 15 + 16 = 31 even places;
    // the arrays hold 48 and 32.
    static_assert (pastOdd + lanes <= (int) std::tuple_size_v<decltype (oddHistory)>);
    static_assert (pastEven + lanes <= (int) std::tuple_size_v<decltype (evenHistory)>);

    float* odds = oddHistory.data();
    float* evens = evenHistory.data();
    const auto centre = coefficients.centre;
    float odd[(size_t) halfDelay + 1];

    for (int j = 0; j <= halfDelay; ++j)
        odd[j] = coefficients.odd[(size_t) j];

    for (int start = 0; start < count; start += lanes)
    {
        // With count = 20 the blocks are 16 and 4 outputs; the history moves on by n, not by
        // lanes.
        const auto n = std::min (lanes, count - start);
        const auto* x = input + 2 * start;

        for (int i = 0; i < n; ++i)
        {
            evens[pastEven + i] = x[2 * i];
            odds[pastOdd + i] = x[2 * i + 1];
        }

        // All sixteen sums stay in registers while the taps go by once.
        constexpr int groups = lanes / 4;
        Float4 s[groups];

        for (int g = 0; g < groups; ++g)
            s[g] = Float4::broadcast (centre) * Float4::load (evens + 4 * g);

        for (int j = 0; j <= halfDelay; ++j)
        {
            // By symmetry two inputs share each tap, so they are added before the one
            // multiplication. At 63 taps and j = 0, lane 0 reads odds[15] and odds[16], the direct
            // neighbours of the centre sample; each further j moves one place outwards on both
            // sides.
            const auto tap = Float4::broadcast (odd[j]);

            for (int g = 0; g < groups; ++g)
                s[g] = s[g] + tap * (Float4::load (odds + 4 * g + halfDelay - j) + Float4::load (odds + 4 * g + halfDelay + 1 + j));
        }

        float sum[lanes];

        for (int g = 0; g < groups; ++g)
            s[g].store (sum + 4 * g);

        std::copy (sum, sum + n, output + start);
        // Source and target overlap when n is below pastOdd; copying forwards to a lower address
        // keeps this correct.
        std::copy (odds + n, odds + n + pastOdd, odds);
        std::copy (evens + n, evens + n + pastEven, evens);
    }
}

#if SOLVANTRIX_HALFBAND_AVX
namespace
{
    // The tap loop of processLanes with the sixteen lanes in two 8-lane vectors: a multiplication
    // and an addition per tap and lane as there (nothing fused: the target offers no FMA).
    template <int halfDelay>
    __attribute__ ((target ("avx"))) void sumLanesWide (const float* odds, const float* evens, float centre,
                                                         const float* odd, float* sum) noexcept
    {
        const auto c = _mm256_set1_ps (centre);
        auto s0 = _mm256_mul_ps (c, _mm256_loadu_ps (evens));
        auto s1 = _mm256_mul_ps (c, _mm256_loadu_ps (evens + 8));

        for (int j = 0; j <= halfDelay; ++j)
        {
            const auto tap = _mm256_set1_ps (odd[j]);
            // before and after move by one float per tap, so the loads must accept any alignment.
            const auto* before = odds + halfDelay - j;
            const auto* after = odds + halfDelay + 1 + j;
            s0 = _mm256_add_ps (s0, _mm256_mul_ps (tap, _mm256_add_ps (_mm256_loadu_ps (before), _mm256_loadu_ps (after))));
            s1 = _mm256_add_ps (s1, _mm256_mul_ps (tap, _mm256_add_ps (_mm256_loadu_ps (before + 8),
                                                                        _mm256_loadu_ps (after + 8))));
        }

        _mm256_storeu_ps (sum, s0);
        _mm256_storeu_ps (sum + 8, s1);
    }
} // namespace
#endif

template <int halfDelay>
void HalfbandFir::processLanesWide (const float* input, float* output, int count) noexcept
{
#if SOLVANTRIX_HALFBAND_AVX
    // sumLanesWide covers exactly two vectors of 8; another lane count would need it rewritten.
    static_assert (lanes == 16);
    constexpr int pastOdd = 2 * halfDelay + 1;
    constexpr int pastEven = halfDelay;
    float* odds = oddHistory.data();
    float* evens = evenHistory.data();
    float odd[(size_t) halfDelay + 1];

    for (int j = 0; j <= halfDelay; ++j)
        odd[j] = coefficients.odd[(size_t) j];

    for (int start = 0; start < count; start += lanes)
    {
        const auto n = std::min (lanes, count - start);
        const auto* x = input + 2 * start;

        for (int i = 0; i < n; ++i)
        {
            evens[pastEven + i] = x[2 * i];
            odds[pastOdd + i] = x[2 * i + 1];
        }

        float sum[lanes];
        sumLanesWide<halfDelay> (odds, evens, coefficients.centre, odd, sum);

        std::copy (sum, sum + n, output + start);
        std::copy (odds + n, odds + n + pastOdd, odds);
        std::copy (evens + n, evens + n + pastEven, evens);
    }
#else
    // process does not come this way in such a build, because wide stays false; the fallback keeps
    // the template complete.
    processLanes<halfDelay> (input, output, count);
#endif
}

//==============================================================================
void HalfbandDecimator::reset() noexcept
{
    first.reset();
    last.reset();
}

void HalfbandDecimator::process (int factor, const float* input, float* output, int count) noexcept
{
    if (factor == 2)
    {
        last.process (input, output, count);
    }
    else if (factor == 4)
    {
        // One output needs 4 inputs: 4n samples give 2n middle ones, then n. Going in blocks of 16
        // keeps middle at 32 floats whatever count is.
        for (int start = 0; start < count; start += HalfbandFir::lanes)
        {
            const auto n = std::min (HalfbandFir::lanes, count - start);
            float middle[2 * HalfbandFir::lanes];
            first.process (input + 4 * start, middle, 2 * n);
            last.process (middle, output + start, n);
        }
    }
    else
    {
        std::copy (input, input + count, output);
    }
}

} // namespace solvantrix
