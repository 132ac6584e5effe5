#pragma once

// One table of the wavetable oscillator: a name, 1 to 256 single-cycle frames of 2048 samples,
// and for every frame eleven band-limited copies ("levels") the audio thread reads without
// aliasing.
//
// Construction repairs the frames (at most 256, each cut or zero-padded to 2048, non-finite
// samples to 0, mean removed per frame, the whole table scaled by its one peak), then builds the
// levels: the frame's 2048-point spectrum is cut to H harmonics and inverse-transformed at L points.
//
//   level  0   1   2   3   4    5    6   7   8   9   10
//   H    1023 512 256 128  64   32   16  8   4   2   1
//   L    2048 2048 2048 2048 1024 512 256 256 256 256 256
//
// L = clamp (16 * (1024 >> k), 256, 2048) and H = min (1024 >> k, L / 2 - 1). Every L is a power of
// two so a read wraps by mask. A gain per length (L / 2048 with JUCE's transform scaling) keeps a
// full-scale sine at full scale in every level.
//
// A table never changes after construction: the audio thread reads `levelData` while the message
// thread reads `name` and `frames`, with no lock.

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace solvantrix
{

/** Which band-limited levels the oscillator reads for one phase increment: `level`, faded toward
    `nextLevel` by `blend` (0..1). */
struct WavetableLevelChoice
{
    int level = 0;
    int nextLevel = 1;
    float blend = 0.0f;
};

class Wavetable
{
public:
    static constexpr int frameSize = 2048;
    static constexpr int maxFrames = 256;
    static constexpr int numLevels = 11;
    static constexpr int levelStride = 11008; // floats of level data per frame

    /** Start of level 0..10 inside one frame's block of level data, then the block stride. */
    static constexpr std::array<int, numLevels + 1> levelOffsets { 0,    2048, 4096,  6144,  8192,  9216,
                                                                   9728, 9984, 10240, 10496, 10752, 11008 };

    /** Builds the whole table. Never fails: bad frames are repaired, no frames give one silent frame.
        Message thread or the first user of the factory set; never the audio thread. */
    Wavetable (juce::String tableName, std::vector<std::vector<float>> tableFrames);

    Wavetable (const Wavetable&) = delete;
    Wavetable& operator= (const Wavetable&) = delete;

    /** One linearly interpolated sample of one level of one frame. No argument checks: the caller
        keeps frame in 0..numFrames-1, level in 0..10 and phase in [0, 1). Audio thread. */
    float readSample (int frame, int level, double phase) const noexcept
    {
        const int length = levelLength (level);
        const int base = frame * levelStride + levelOffsets[(size_t) level];
        const double p = (double) length * phase;
        const int i = (int) p;
        const float frac = (float) (p - (double) i);
        const float a = levelData[(size_t) (base + (i & (length - 1)))];
        const float b = levelData[(size_t) (base + ((i + 1) & (length - 1)))];
        return a + (b - a) * frac;
    }

    /** The oscillator's read: at a fractional frame position (clamped to the table), blending two
        frames and, when choice.blend > 0, two levels (up to four readSample calls). Audio thread. */
    float readAtPosition (float framePosition, const WavetableLevelChoice& choice, double phase) const noexcept;

    /** The levels to read for a phase increment in cycles per sample at the oscillator's own rate.
        R = log2 (2048 * inc); level = min (ceil R, 10); blend fades to the next level over the
        upper half of each octave. Increments <= 0 (or not finite) give level 0, next 1, blend 0. */
    static WavetableLevelChoice chooseLevel (double phaseIncrement) noexcept;

    /** Length in samples and highest kept harmonic of a level 0..10. */
    static constexpr int levelLength (int level) noexcept
    {
        const int nominal = 16 * (1024 >> level);
        return nominal < 256 ? 256 : (nominal > 2048 ? 2048 : nominal);
    }

    static constexpr int levelHarmonics (int level) noexcept
    {
        const int nominal = 1024 >> level;
        const int limit = levelLength (level) / 2 - 1;
        return nominal < limit ? nominal : limit;
    }

    /** Gain that keeps a full-scale sine at full scale in a level of this length (process-wide table,
        built once, thread-safely, on first use). */
    static float levelGain (int length) noexcept;

    int getNumFrames() const noexcept { return (int) frames.size(); }

    /** Pointer to the samples of one level of one frame (levelLength (level) floats). */
    const float* getLevelSamples (int frame, int level) const noexcept
    {
        return levelData.data() + frame * levelStride + levelOffsets[(size_t) level];
    }

    const juce::String name;                        // any thread (immutable)
    const std::vector<std::vector<float>> frames;   // any thread (immutable): 1..256 frames of 2048
    const std::vector<float> levelData;             // audio thread reads (immutable): frames x 11008
};

/** A 2048-sample frame from harmonic amplitudes (amplitude i belongs to harmonic i + 1). Uses at most
    the first 1023; amplitudes below 1e-6 in magnitude are skipped. Not normalised. */
std::vector<float> additiveFrame (const std::vector<float>& amplitudes);

/** Magnitudes of harmonics 1 to 64 of a frame (at most its first 2048 samples), the largest scaled
    to 1. A silent frame gives 64 zeros. */
std::vector<float> analyseFrameHarmonics (const std::vector<float>& frame);

} // namespace solvantrix
