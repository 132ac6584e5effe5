#pragma once

// Level and pitch read from rendered audio, as the tests of every folder measure it from outside.

#include <cmath>

namespace solvantrix::testing
{

/** Root mean square of numSamples samples; 0 for none. */
inline double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += (double)samples[i] * samples[i];
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

/** Frequency from the rising zero crossings (linearly interpolated) of a clean tone; 0 below two crossings. */
inline double zeroCrossingFrequencyHz (const float* samples, int numSamples, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = 1; i < numSamples; ++i)
    {
        const double a = samples[i - 1], b = samples[i];
        if (a < 0.0 && b >= 0.0)
        {
            const double t = (double)(i - 1) + (-a) / (b - a);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

} // namespace solvantrix::testing
