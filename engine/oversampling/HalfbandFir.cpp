#include "engine/oversampling/HalfbandFir.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

HalfbandCoefficients designHalfbandFir (int taps)
{
    constexpr double pi = 3.14159265358979323846;
    const int n = taps == 23 ? 23 : 63;
    const int m = (n - 1) / 2;

    auto window = [&] (int i)
    {
        const auto phase = static_cast<double> (i + m) / static_cast<double> (n - 1);
        return 0.42 - 0.5 * std::cos (2.0 * pi * phase) + 0.08 * std::cos (4.0 * pi * phase);
    };

    auto tap = [&] (int i)
    {
        if (i == 0)
            return 0.5 * window (0);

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
    result.numOdd = (m + 1) / 2;

    for (int j = 0; j < result.numOdd; ++j)
        result.odd[(size_t) j] = static_cast<float> (tap (2 * j + 1) / sum);

    return result;
}

//==============================================================================
HalfbandFir::HalfbandFir (int taps)
    : coefficients (designHalfbandFir (taps)),
      ringSize (coefficients.taps == 23 ? 32 : 64)
{
}

void HalfbandFir::reset() noexcept
{
    history.fill (0.0f);
    writePosition = 0;
}

float HalfbandFir::process (float first, float second) noexcept
{
    const auto p = writePosition;
    const auto q = (p + 1) & (ringSize - 1);
    history[(size_t) p] = history[(size_t) (p + ringSize)] = first;
    history[(size_t) q] = history[(size_t) (q + ringSize)] = second;
    writePosition = (p + 2) & (ringSize - 1);

    // The centre lies M samples before the newer input: position p + 1 - M.
    const auto m = (coefficients.taps - 1) / 2;
    const float* centre = history.data() + (p + 1 - m + ringSize);

    auto out = coefficients.centre * centre[0];

    for (int j = 0; j < coefficients.numOdd; ++j)
    {
        const auto k = 2 * j + 1;
        out += coefficients.odd[(size_t) j] * (centre[-k] + centre[k]);
    }

    return out;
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
        for (int i = 0; i < count; ++i)
            output[i] = last.process (input[2 * i], input[2 * i + 1]);
    }
    else if (factor == 4)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto* x = input + 4 * i;
            const auto a = first.process (x[0], x[1]);
            const auto b = first.process (x[2], x[3]);
            output[i] = last.process (a, b);
        }
    }
    else
    {
        std::copy (input, input + count, output);
    }
}

} // namespace solvantrix
