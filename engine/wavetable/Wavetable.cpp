/*
 * Turns raw single-cycle frames into normalised, band-limited data that can be read at different
 * pitches, and converts between frames and harmonic amplitudes. Construction repairs the frames,
 * takes one spectrum per frame and inverse-transforms a shrinking part of it for each level,
 * scaled by a gain measured once per process. At read time chooseLevel maps a phase increment to
 * two levels and a blend, and readAtPosition uses that choice to interpolate between frames and
 * levels.
 */
#include "engine/wavetable/Wavetable.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace solvantrix
{

namespace
{
constexpr int frameOrder = 11; // 2048-point transforms
constexpr float twoPiF = 6.2831855f;
constexpr double twoPi = 6.283185307179586476925286766559;

// Order n such that 2^n >= length.
int orderForLength (int length) noexcept
{
    int order = 0;

    while ((1 << order) < length)
        ++order;

    return order;
}

// Orders 0 and 1 keep gain 0: with 2 points bin 1 would be the Nyquist bin, so the smallest length
// measured is 4.
std::array<float, 16> buildLevelGains()
{
    // Measured with the same transforms the levels use, so whatever scaling convention the
    // transform has cancels out: one sine cycle, its bin 1 alone inverse-transformed at each length.
    std::array<float, 16> gains {};

    std::vector<float> spectrum (2 * Wavetable::frameSize, 0.0f);

    for (int j = 0; j < Wavetable::frameSize; ++j)
        spectrum[(size_t) j] = std::sin ((float) j * twoPiF / (float) Wavetable::frameSize);

    juce::dsp::FFT (frameOrder).performRealOnlyForwardTransform (spectrum.data(), false);

    for (int order = 2; order <= frameOrder; ++order)
    {
        const int length = 1 << order;
        std::vector<float> level ((size_t) (2 * length), 0.0f);
        level[2] = spectrum[2];
        level[3] = spectrum[3];
        juce::dsp::FFT (order).performRealOnlyInverseTransform (level.data());

        float peak = 0.0f;

        for (int j = 0; j < length; ++j)
            peak = std::max (peak, std::abs (level[(size_t) j]));

        gains[(size_t) order] = peak > 0.0f ? 1.0f / peak : 1.0f;
    }

    return gains;
}

std::vector<std::vector<float>> repairFrames (std::vector<std::vector<float>> frames)
{
    if (frames.empty())
        frames.emplace_back ((size_t) Wavetable::frameSize, 0.0f);

    if (frames.size() > (size_t) Wavetable::maxFrames)
        frames.resize ((size_t) Wavetable::maxFrames);

    float peak = 0.0f;

    for (auto& frame : frames)
    {
        // Padding comes before the mean is taken, so a short frame's added zeros count towards it
        // and are shifted with the rest.
        frame.resize ((size_t) Wavetable::frameSize, 0.0f);

        double sum = 0.0;

        for (auto& sample : frame)
        {
            // A NaN or infinity left in the sum would spread through the mean to the whole frame.
            if (! std::isfinite (sample))
                sample = 0.0f;

            sum += (double) sample;
        }

        const auto mean = (float) (sum * (1.0 / (double) Wavetable::frameSize));

        for (auto& sample : frame)
        {
            sample -= mean;
            // Measured after the mean is removed: a frame swinging from 0 to 1 around 0.5 has peak
            // 0.5, and that is what scales it to -1..1.
            peak = std::max (peak, std::abs (sample));
        }
    }

    // One peak for the whole table: quieter frames stay quieter than the loudest.
    if (peak > 1.0e-6f)
        for (auto& frame : frames)
            for (auto& sample : frame)
                sample /= peak;

    return frames;
}

std::vector<float> buildLevels (const std::vector<std::vector<float>>& frames)
{
    std::vector<float> levelData (frames.size() * (size_t) Wavetable::levelStride, 0.0f);

    const juce::dsp::FFT forward (frameOrder);
    std::array<std::unique_ptr<juce::dsp::FFT>, frameOrder + 1> inverse;

    for (int level = 0; level < Wavetable::numLevels; ++level)
    {
        const int order = orderForLength (Wavetable::levelLength (level));

        // Levels of equal length share a transform; the eleven levels need only orders 8 to 11.
        if (inverse[(size_t) order] == nullptr)
            inverse[(size_t) order] = std::make_unique<juce::dsp::FFT> (order);
    }

    std::vector<float> spectrum (2 * Wavetable::frameSize);
    std::vector<float> work (2 * Wavetable::frameSize);

    for (size_t f = 0; f < frames.size(); ++f)
    {
        std::fill (spectrum.begin(), spectrum.end(), 0.0f);
        std::copy (frames[f].begin(), frames[f].end(), spectrum.begin());
        forward.performRealOnlyForwardTransform (spectrum.data(), false);

        for (int level = 0; level < Wavetable::numLevels; ++level)
        {
            const int length = Wavetable::levelLength (level);
            const int harmonics = Wavetable::levelHarmonics (level);
            const int order = orderForLength (length);

            // Bin 0 (DC) and every bin above the limit stay zero.
            std::fill (work.begin(), work.begin() + 2 * length, 0.0f);
            // Harmonic h occupies floats 2h and 2h + 1, so level 5 with its 32 harmonics copies
            // floats 2 to 65. The inverse transform overwrites work, hence the fresh fill and copy
            // per level while spectrum stays intact.
            std::copy (spectrum.begin() + 2, spectrum.begin() + 2 * (harmonics + 1), work.begin() + 2);
            inverse[(size_t) order]->performRealOnlyInverseTransform (work.data());

            const float gain = Wavetable::levelGain (length);
            float* out = levelData.data() + f * (size_t) Wavetable::levelStride
                         + (size_t) Wavetable::levelOffsets[(size_t) level];

            for (int j = 0; j < length; ++j)
                out[j] = work[(size_t) j] * gain;
        }
    }

    return levelData;
}
} // namespace

// The members must stay declared in the order name, frames, levelData, because buildLevels reads
// the already repaired member.
Wavetable::Wavetable (juce::String tableName, std::vector<std::vector<float>> tableFrames)
    : name (std::move (tableName)),
      frames (repairFrames (std::move (tableFrames))),
      levelData (buildLevels (frames))
{
}

float Wavetable::levelGain (int length) noexcept
{
    static const std::array<float, 16> gains = buildLevelGains();
    const int order = orderForLength (length);
    return order < (int) gains.size() ? gains[(size_t) order] : 0.0f;
}

WavetableLevelChoice Wavetable::chooseLevel (double phaseIncrement) noexcept
{
    // Written as ! (inc > 0) so a NaN increment also falls back to level 0.
    if (! (phaseIncrement > 0.0))
        return {};

    // An increment of 440 / 48000 gives r = 4.23 and, rounded up, level 5, whose 32 harmonics
    // reach 0.29 cycles per sample, below the limit of 0.5.
    const double r = std::log2 (1024.0 / (0.5 / phaseIncrement));

    // Up to an increment of 1 / 2048 even harmonic 1023 stays below half the sample rate, so level
    // 0 fits.
    if (! (r > 0.0))
        return {};

    // Limit in double before converting, so an infinite increment cannot overflow the int.
    const int level = (int) std::min (std::ceil (r), (double) (numLevels - 1));
    const int nextLevel = std::min (level + 1, numLevels - 1);
    // With r = 4.75 this gives 0.5 between levels 5 and 6. At r = 5 it reaches 1, purely level 6,
    // which is also what an r just above 5 selects with blend 0, so the sound does not jump there.
    const double blend = ((r - (double) (level - 1)) - 0.5) * 2.0;
    return { level, nextLevel, (float) juce::jlimit (0.0, 1.0, blend) };
}

float Wavetable::readAtPosition (float framePosition, const WavetableLevelChoice& choice, double phase) const noexcept
{
    const int lastFrame = getNumFrames() - 1;

    // Clamp before truncating: a huge or NaN position must not overflow the int conversion.
    const float position = framePosition >= 0.0f ? std::min (framePosition, (float) lastFrame) : 0.0f;
    const int f0 = (int) position;
    // On the last frame f1 equals f0, which keeps the index inside the table and skips the second
    // read.
    const int f1 = std::min (f0 + 1, lastFrame);
    const float ff = juce::jlimit (0.0f, 1.0f, position - (float) f0);

    const auto readLevel = [&] (int level)
    {
        float s = readSample (f0, level, phase);

        if (f1 != f0)
            s += (readSample (f1, level, phase) - s) * ff;

        return s;
    };

    float s = readLevel (choice.level);

    if (choice.blend > 0.0f)
        s += (readLevel (choice.nextLevel) - s) * choice.blend;

    return s;
}

std::vector<float> additiveFrame (const std::vector<float>& amplitudes)
{
    std::vector<float> frame ((size_t) Wavetable::frameSize, 0.0f);
    // Harmonic 1024 would be the Nyquist bin of a 2048-sample frame, where a sine samples to zero
    // throughout.
    const size_t count = std::min (amplitudes.size(), (size_t) 1023);

    for (size_t i = 0; i < count; ++i)
    {
        const float a = amplitudes[i];

        // The negated test also skips NaN amplitudes.
        if (! (std::abs (a) >= 1.0e-6f))
            continue;

        const double w = (double) (i + 1) * twoPi / (double) Wavetable::frameSize;

        for (int k = 0; k < Wavetable::frameSize; ++k)
            frame[(size_t) k] += (float) std::sin ((double) k * w) * a;
    }

    return frame;
}

std::vector<float> analyseFrameHarmonics (const std::vector<float>& frame)
{
    // The transform works in place and needs twice the frame length. Its magnitudes start with DC
    // at index 0, so harmonic 1 is read from index 1.
    std::vector<float> buffer (2 * Wavetable::frameSize, 0.0f);
    const size_t count = std::min (frame.size(), (size_t) Wavetable::frameSize);
    std::copy (frame.begin(), frame.begin() + (std::ptrdiff_t) count, buffer.begin());

    juce::dsp::FFT (frameOrder).performFrequencyOnlyForwardTransform (buffer.data(), false);

    std::vector<float> harmonics (64);
    float largest = 0.0f;

    for (size_t i = 0; i < harmonics.size(); ++i)
    {
        harmonics[i] = buffer[i + 1];
        largest = std::max (largest, harmonics[i]);
    }

    if (largest > 0.0f)
        for (auto& h : harmonics)
            h /= largest;

    return harmonics;
}

} // namespace solvantrix
