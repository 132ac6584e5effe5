/*
 * Filter designs are computed in double precision and stored as normalised float coefficients,
 * which the effects then run sample by sample. The design functions touch coefficients only, so a
 * filter can be retuned while its state carries on. The delay line allocates in prepare alone, and
 * clear keeps its size.
 */
#include "effects/rack/RackDsp.h"

#include <algorithm>

namespace solvantrix::rack
{
namespace
{
constexpr double pi = 3.14159265358979323846;

double limitFrequency (double frequencyHz, double sampleRate) noexcept
{
    // Staying below half the rate keeps sin w0 positive; 7 kHz at an 8 kHz rate becomes 3.6 kHz.
    return std::min (frequencyHz, 0.45 * sampleRate);
}

// The terms both shelves (slope 1) are built from: A = 10^(gain / 40), cos w0 and 2 sqrt(A) alpha.
struct ShelfTerms
{
    double A, c, t;
};

ShelfTerms shelfTerms (double sampleRate, double frequencyHz, double gainDb) noexcept
{
    // A is the square root of the amplitude gain, as the shelves and the peak reach A^2: 12 dB
    // gives A of about 2 and a gain of about 4.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * pi * limitFrequency (frequencyHz, sampleRate) / sampleRate;
    const double alpha = std::sin (w0) / std::sqrt (2.0);
    return { A, std::cos (w0), 2.0 * std::sqrt (A) * alpha };
}

void store (RackBiquad& f, double b0, double b1, double b2, double a0, double a1, double a2) noexcept
{
    // Dividing by a0 lets RackBiquad::process leave that term out.
    f.b0 = static_cast<float> (b0 / a0);
    f.b1 = static_cast<float> (b1 / a0);
    f.b2 = static_cast<float> (b2 / a0);
    f.a1 = static_cast<float> (a1 / a0);
    f.a2 = static_cast<float> (a2 / a0);
}
} // namespace

float onePoleCoefficient (double frequencyHz, double sampleRate) noexcept
{
    // Grows with the frequency but stays below 1, about 0.94 at the cap; 1 kHz at 48 kHz gives
    // about 0.123.
    return static_cast<float> (1.0 - std::exp (-2.0 * pi * limitFrequency (frequencyHz, sampleRate) / sampleRate));
}

void setLowShelf (RackBiquad& f, double sampleRate, double frequencyHz, double gainDb) noexcept
{
    const auto [A, c, t] = shelfTerms (sampleRate, frequencyHz, gainDb);
    // The gain is A^2 at DC and falls to 1 at half the sample rate.
    store (f,
           A * (((A + 1.0) - (A - 1.0) * c) + t),
           2.0 * A * ((A - 1.0) - (A + 1.0) * c),
           A * (((A + 1.0) - (A - 1.0) * c) - t),
           ((A + 1.0) + (A - 1.0) * c) + t,
           -2.0 * ((A - 1.0) + (A + 1.0) * c),
           ((A + 1.0) + (A - 1.0) * c) - t);
}

void setHighShelf (RackBiquad& f, double sampleRate, double frequencyHz, double gainDb) noexcept
{
    const auto [A, c, t] = shelfTerms (sampleRate, frequencyHz, gainDb);
    // The low shelf with the signs of c and of the middle terms flipped, which mirrors its
    // response: 1 at DC, A^2 at the top.
    store (f,
           A * (((A + 1.0) + (A - 1.0) * c) + t),
           -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
           A * (((A + 1.0) + (A - 1.0) * c) - t),
           ((A + 1.0) - (A - 1.0) * c) + t,
           2.0 * ((A - 1.0) - (A + 1.0) * c),
           ((A + 1.0) - (A - 1.0) * c) - t);
}

void setPeak (RackBiquad& f, double sampleRate, double frequencyHz, double gainDb, double q) noexcept
{
    const double A = std::pow (10.0, gainDb / 40.0);
    const double w0 = 2.0 * pi * limitFrequency (frequencyHz, sampleRate) / sampleRate;
    const double c = std::cos (w0);
    // q must not be zero; a larger one narrows the peak.
    const double alpha = std::sin (w0) / (2.0 * q);
    store (f, 1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A);
}

void RackDelayLine::prepare (double sampleRate, double seconds)
{
    const int wanted = std::max (16, static_cast<int> (sampleRate * seconds));
    int length = 16;
    // 2.1 s at 48 kHz asks for 100800 samples and gets 131072. The power of two is what lets a
    // single AND with the mask wrap any index, negative ones included.
    while (length < wanted)
        length <<= 1;
    buffer.assign (static_cast<std::size_t> (length), 0.0f);
    mask = length - 1;
    writeIndex = 0;
}

void RackDelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
}

} // namespace solvantrix::rack
