// Aliasing of the table read itself, as the wavetable oscillator reads it: one level choice for the
// note's increment at the oscillator's own rate, linear interpolation, wrap by mask. The note is
// tuned to lie exactly on an FFT bin over the whole render, so every line, harmonic or alias, falls
// on a bin and no window is needed.

#include "engine/wavetable/FactoryWavetables.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

namespace solvantrix
{
namespace
{
constexpr int renderLength = 65536;

// Worst non-harmonic line between 20 Hz and 16 kHz, in dB under the fundamental.
double aliasMarginDb (const Wavetable& table, int frame, double sampleRate, double noteHz)
{
    // An odd bin count, so folded lines never land on a harmonic's bin.
    int cycles = juce::roundToInt (noteHz * renderLength / sampleRate);
    cycles |= 1;
    const double inc = (double) cycles / renderLength; // exact in double: the render repeats perfectly

    const auto choice = Wavetable::chooseLevel (inc);
    std::vector<float> out (renderLength);
    double phase = 0.0;

    for (auto& sample : out)
    {
        sample = table.readAtPosition ((float) frame, choice, phase);
        phase += inc;
        phase -= std::floor (phase);
    }

    const auto spectrum = test::amplitudeSpectrum (out.data(), renderLength);
    const double binHz = sampleRate / renderLength;
    const auto lowBin = (size_t) std::ceil (20.0 / binHz);
    const auto highBin = (size_t) std::floor (16000.0 / binHz);

    double worst = 0.0;

    for (size_t bin = lowBin; bin <= highBin; ++bin)
        if (bin % (size_t) cycles != 0)
            worst = std::max (worst, spectrum[bin]);

    return -test::toDb (worst / spectrum[(size_t) cycles]);
}

TEST (WavetableBandLimit, AliasLinesStayUnderTheFundamentalAtHighNotes)
{
    std::vector<float> saw (Wavetable::frameSize);

    for (int i = 0; i < Wavetable::frameSize; ++i)
        saw[(size_t) i] = 2.0f * (float) i / (float) Wavetable::frameSize - 1.0f;

    const Wavetable sawTable ("Saw", { saw });
    const juce::SharedResourcePointer<FactoryWavetables> factory;
    const Wavetable& defaultTable = *factory->tables.front();

    struct Case
    {
        const char* what;
        const Wavetable& table;
        double oscillatorRate; // 48 kHz at Eco; twice that at Normal, whose oscillators run 2x oversampled
        double noteHz;
        double marginDb;
    };

    const Case cases[] {
        { "saw, Eco, C8", sawTable, 48000.0, 4186.0, 70.0 },
        { "saw, Normal, A6", sawTable, 96000.0, 1760.0, 65.0 },
        { "default table frame 0, Eco, C8", defaultTable, 48000.0, 4186.0, 90.0 },
        { "default table frame 0, Normal, A6", defaultTable, 96000.0, 1760.0, 90.0 },
        { "saw, Eco, A4", sawTable, 48000.0, 440.0, 70.0 },
        { "saw, Eco, 2.5 kHz, two levels blended", sawTable, 48000.0, 2500.0, 70.0 },
    };

    for (const auto& c : cases)
        EXPECT_GE (aliasMarginDb (c.table, 0, c.oscillatorRate, c.noteHz), c.marginDb) << c.what;
}

} // namespace
} // namespace solvantrix
