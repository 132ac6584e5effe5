/*
 * Tests the wavetable class from construction to reading, together with the helpers that
 * synthesise and analyse frames. Input frames are built as sines or sums of harmonics, so the
 * expected levels, spectra and interpolated samples can be worked out by hand. Construction
 * repairs and scales the frames, then stores eleven band-limited levels per frame in one
 * contiguous array. Reading picks levels from the phase increment and interpolates between
 * samples, frames and levels. The tests cover these stages separately, so a failure points to the
 * stage at fault.
 */
#include "engine/wavetable/Wavetable.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace solvantrix
{
namespace
{
using Frames = std::vector<std::vector<float>>;

// Writes `harmonic` whole cycles into the frame. For harmonic 1 the crest falls on sample 512, so
// the frame's peak is the amplitude itself; a negative amplitude flips the sign.
std::vector<float> sineFrame (float amplitude, int harmonic = 1)
{
    std::vector<float> frame (Wavetable::frameSize);

    for (int i = 0; i < Wavetable::frameSize; ++i)
        frame[(size_t) i] = amplitude * (float) std::sin (6.283185307179586 * harmonic * i / Wavetable::frameSize);

    return frame;
}

std::vector<float> sawFrame() // band-limited 1/h saw with every harmonic level 0 keeps
{
    std::vector<float> amplitudes (1023);

    // Index i stands for harmonic i + 1, the convention of additiveFrame.
    for (size_t i = 0; i < amplitudes.size(); ++i)
        amplitudes[i] = 1.0f / (float) (i + 1);

    return additiveFrame (amplitudes);
}

// Gives 0 for a count of 0. A NaN sample leaves the peak unchanged, because the comparison in
// std::max is false for it, so finiteness has to be checked separately.
float peakOf (const float* samples, size_t count)
{
    float peak = 0.0f;

    for (size_t i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (samples[i]));

    return peak;
}

float framePeak (const Wavetable& table, int frame)
{
    return peakOf (table.frames[(size_t) frame].data(), table.frames[(size_t) frame].size());
}

TEST (Wavetable, LevelLayoutFollowsTheHarmonicLimits)
{
    // From level 1 on the limit is 1024 / 2^k; level 0 stops at 1023.
    const int harmonics[] { 1023, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1 };
    // Each length is 16 samples per cycle of the level's highest harmonic, held between 256 and
    // 2048: level 4 has 64 x 16 = 1024, level 7 would have 128 and gets 256. The lengths add up to
    // 11008, the stride of one frame.
    const int lengths[] { 2048, 2048, 2048, 2048, 1024, 512, 256, 256, 256, 256, 256 };

    for (int k = 0; k < Wavetable::numLevels; ++k)
    {
        EXPECT_EQ (Wavetable::levelHarmonics (k), harmonics[k]) << "level " << k;
        EXPECT_EQ (Wavetable::levelLength (k), lengths[k]) << "level " << k;
        // The offsets have one entry more than there are levels, so the last level's length is
        // also a difference of two entries.
        EXPECT_EQ (Wavetable::levelOffsets[(size_t) k + 1] - Wavetable::levelOffsets[(size_t) k], lengths[k]);
    }

    EXPECT_EQ (Wavetable::levelOffsets.back(), Wavetable::levelStride);

    // Two frames are needed so that the address check below can use frame 1, where a wrong stride
    // shows.
    const Wavetable table ("Two", { sineFrame (1.0f), sineFrame (0.5f) });
    EXPECT_EQ (table.levelData.size(), 2u * (size_t) Wavetable::levelStride);

    // Frame f, level k starts at f x 11008 + the level's offset.
    for (int k = 0; k < Wavetable::numLevels; ++k)
        EXPECT_EQ (table.getLevelSamples (1, k), table.levelData.data() + 11008 + Wavetable::levelOffsets[(size_t) k]);
}

TEST (Wavetable, LevelGainsComeOutAsLengthOver2048)
{
    EXPECT_FLOAT_EQ (Wavetable::levelGain (256), 0.125f);
    EXPECT_FLOAT_EQ (Wavetable::levelGain (512), 0.25f);
    EXPECT_FLOAT_EQ (Wavetable::levelGain (1024), 0.5f);
    EXPECT_FLOAT_EQ (Wavetable::levelGain (2048), 1.0f);

    // The table holds orders 2 to 11, the shorter lengths included; orders 0, 1 and 12 on stay 0.
    // A length between two powers of two takes the entry of the next one up.
    const std::pair<int, float> entries[] { { 4, 4.0f / 2048.0f }, { 8, 8.0f / 2048.0f },   { 128, 128.0f / 2048.0f },
                                            { 300, 0.25f },          { 1, 0.0f },             { 2, 0.0f },
                                            { 4096, 0.0f },          { 32768, 0.0f } };

    for (const auto& [length, gain] : entries)
        EXPECT_FLOAT_EQ (Wavetable::levelGain (length), gain) << "length " << length;
}

TEST (Wavetable, FullScaleSineReadsBackAtFullScaleFromEveryLevel)
{
    const Wavetable table ("Sine", { sineFrame (1.0f) });

    for (int level = 0; level < Wavetable::numLevels; ++level)
    {
        // Through the reader, at four phases per stored sample.
        const int reads = 4 * Wavetable::levelLength (level);
        float peak = 0.0f;

        // Every fourth read lands on a stored sample, the others between two, so both the stored
        // gain and the interpolation are covered. The phase j / reads stays below 1.
        for (int j = 0; j < reads; ++j)
            peak = std::max (peak, std::abs (table.readSample (0, level, (double) j / reads)));

        EXPECT_NEAR (peak, 1.0f, 1.0e-4f) << "level " << level;
    }
}

// Compares the levels by spectrum: a harmonic within the limit must keep its amplitude from level
// 0, and the bins above it must be empty.
TEST (Wavetable, EachLevelOfASawKeepsExactlyItsHarmonics)
{
    using test::amplitudeSpectrum;
    using test::toDb;

    const Wavetable table ("Saw", { sawFrame() });
    // The spectrum is divided by its own length and a level holds one cycle, so bin b is harmonic
    // b at the same scale for each length. That allows a 256-sample level to be compared with this
    // 2048-sample one.
    const auto reference = amplitudeSpectrum (table.getLevelSamples (0, 0), Wavetable::levelLength (0));

    for (int level = 0; level < Wavetable::numLevels; ++level)
    {
        const int length = Wavetable::levelLength (level);
        const int limit = Wavetable::levelHarmonics (level);
        const auto spectrum = amplitudeSpectrum (table.getLevelSamples (0, level), length);

        // Minus 100 dB is 1e-5 of the fundamental.
        EXPECT_LT (toDb (spectrum[0] / spectrum[1]), -100.0) << "DC, level " << level;

        for (int bin = 1; bin <= limit; ++bin)
            ASSERT_NEAR (toDb (spectrum[(size_t) bin] / reference[(size_t) bin]), 0.0, 0.01)
                << "level " << level << " bin " << bin;

        // Covers the rest up to half the length: bin 1024 alone for level 0, bins 2 to 128 for
        // level 10.
        for (int bin = limit + 1; bin <= length / 2; ++bin)
            ASSERT_LT (toDb (spectrum[(size_t) bin] / spectrum[1]), -100.0) << "level " << level << " bin " << bin;
    }

    // Level 10 holds the fundamental alone: it is a pure sine of the saw's first harmonic.
    const float* top = table.getLevelSamples (0, 10);
    // A sine over 256 samples has its crest on sample 64, so the sampled peak is the true
    // amplitude.
    const float amplitude = peakOf (top, 256);
    EXPECT_NEAR (amplitude, (float) reference[1], 1.0e-4f);

    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (top[i], amplitude * std::sin (6.283185307179586 * i / 256.0), 1.0e-5) << i;
}

// The increment is in cycles per output sample, and R = log2 (2048 x inc). The level is the lowest
// one whose top harmonic stays at or below Nyquist: at R = 3 the increment is 1 / 256 and level
// 3's harmonic 128 lands on exactly 0.5, so a slightly larger increment needs level 4.
TEST (Wavetable, LevelChoiceFollowsTheHarmonicsThatFit)
{
    // The inverse of that formula, so cases can be stated in octaves.
    const auto incForR = [] (double r) { return std::exp2 (r) / 2048.0; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* what;
        double inc;
        int level, nextLevel;
        float blend;
    };

    // The fade to the next level runs over the upper half of each octave: R = 9.9 gives (0.9 -
    // 0.5) x 2 = 0.8. It reaches 1 just where the choice moves to that next level with blend 0, so
    // the sound does not jump. At the top both levels are 10, and zero, negative or NaN increments
    // fall back to level 0.
    const Case cases[] {
        { "R = 0", 1.0 / 2048.0, 0, 1, 0.0f },
        { "R below 0", 1.0e-6, 0, 1, 0.0f },
        { "inc 0", 0.0, 0, 1, 0.0f },
        { "inc negative", -0.01, 0, 1, 0.0f },
        { "inc NaN", nan, 0, 1, 0.0f },
        { "R = 0.25, lower half of the octave", incForR (0.25), 1, 2, 0.0f },
        { "R = 2.75, half-way through the fade", incForR (2.75), 3, 4, 0.5f },
        { "R = 3, fully faded", incForR (3.0), 3, 4, 1.0f },
        { "R just above 3", incForR (3.0 + 1.0e-9), 4, 5, 0.0f },
        { "R = 9.9", incForR (9.9), 10, 10, 0.8f },
        { "R = 10.5", incForR (10.5), 10, 10, 1.0f },
        { "Nyquist (R = 10)", 0.5, 10, 10, 1.0f },
        { "inc infinite", inf, 10, 10, 1.0f },
    };

    for (const auto& c : cases)
    {
        const auto choice = Wavetable::chooseLevel (c.inc);
        EXPECT_EQ (choice.level, c.level) << c.what;
        EXPECT_EQ (choice.nextLevel, c.nextLevel) << c.what;
        EXPECT_NEAR (choice.blend, c.blend, 1.0e-5f) << c.what;
    }
}

// The cases also fix the order of the repairs: extra frames and samples are dropped, short frames
// padded and non-finite samples zeroed before the mean is removed, and one peak taken over the
// table scales it last.
TEST (Wavetable, ConstructionRepairsFrames)
{
    struct Case
    {
        const char* what;
        // A function, so that each case builds its frames only when its turn comes.
        std::function<Frames()> frames;
        size_t frameCount;
        std::vector<float> peaks;                       // expected peak of each frame after construction
        std::vector<std::pair<size_t, float>> samples;  // expected samples of frame 0
        bool silentLevels;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // In the 300-frame case the loudest kept frame has 256 / 300, so frame 0 becomes (1 / 300) /
    // (256 / 300) = 1 / 256; a peak taken before the cut would give 1 / 300. In the 100-sample
    // case the mean is 100 / 2048, which leaves 1948 / 2048 and -100 / 2048, and dividing by the
    // peak gives 1 and -100 / 1948. Removing the mean before padding would have left only zeros.
    const Case cases[] {
        { "no frames: one silent frame", [] { return Frames {}; }, 1, { 0.0f }, {}, true },
        { "300 frames: the first 256 stay",
          []
          {
              Frames frames;
              for (int i = 0; i < 300; ++i)
                  frames.push_back (sineFrame ((float) (i + 1) / 300.0f));
              return frames;
          },
          256, { 1.0f / 256.0f }, {}, false },
        { "a long frame is cut to 2048",
          []
          {
              auto frame = sineFrame (0.5f);
              // The loud tail would set the mean and the peak if it were cut too late.
              frame.resize (3000, 9.0f);
              return Frames { frame };
          },
          1, { 1.0f }, {}, false },
        { "100 samples are zero-padded before the mean is removed",
          [] { return Frames { std::vector<float> (100, 1.0f) }; },
          1, { 1.0f }, { { 0, 1.0f }, { 99, 1.0f }, { 100, -100.0f / 1948.0f }, { 2047, -100.0f / 1948.0f } }, false },
        { "non-finite samples become 0",
          [nan, inf]
          {
              std::vector<float> frame (2048, 0.0f);
              frame[0] = nan;
              frame[1] = 0.5f;
              frame[2] = -0.5f;
              frame[3] = inf;
              frame[4] = -inf;
              return Frames { frame };
          },
          1, { 1.0f }, { { 0, 0.0f }, { 1, 1.0f }, { 2, -1.0f }, { 3, 0.0f }, { 4, 0.0f } }, false },
        { "one peak scales the whole table", [] { return Frames { sineFrame (0.5f), sineFrame (0.25f) }; },
          2, { 1.0f, 0.5f }, {}, false },
        { "a constant frame becomes zeros and is not divided",
          [] { return Frames { std::vector<float> (2048, 0.7f) }; }, 1, { 0.0f }, { { 0, 0.0f }, { 1000, 0.0f } }, true },
        { "harmonic 1024 alone leaves every level silent",
          []
          {
              std::vector<float> frame (2048);
              // Alternating signs are harmonic 1024, one above the highest that level 0 keeps. The
              // frame itself still scales to a peak of 1.
              for (size_t i = 0; i < frame.size(); ++i)
                  frame[i] = (i % 2 == 0) ? 1.0f : -1.0f;
              return Frames { frame };
          },
          1, { 1.0f }, {}, true },
    };

    for (const auto& c : cases)
    {
        const Wavetable table ("Repair", c.frames());
        ASSERT_EQ (table.frames.size(), c.frameCount) << c.what;
        ASSERT_EQ (table.levelData.size(), c.frameCount * (size_t) Wavetable::levelStride) << c.what;

        for (const auto& frame : table.frames)
            ASSERT_EQ (frame.size(), (size_t) Wavetable::frameSize) << c.what;

        // Checks only the frames that have a listed peak: the 300-frame case lists the first of
        // its 256.
        for (size_t f = 0; f < c.peaks.size(); ++f)
            EXPECT_NEAR (framePeak (table, (int) f), c.peaks[f], 1.0e-5f) << c.what << ", frame " << f;

        for (const auto& [index, value] : c.samples)
            EXPECT_NEAR (table.frames[0][index], value, 1.0e-5f) << c.what << ", sample " << index;

        bool finite = true;
        float levelPeak = 0.0f;

        for (const float sample : table.levelData)
        {
            // Tracked on its own because a NaN would pass through the peak below unnoticed.
            finite = finite && std::isfinite (sample);
            levelPeak = std::max (levelPeak, std::abs (sample));
        }

        EXPECT_TRUE (finite) << c.what;

        if (c.silentLevels)
        {
            EXPECT_LT (levelPeak, 1.0e-6f) << c.what;

            // Stricter than the bound above: a silent table must read as exactly 0. The next level
            // is capped at 10, the last one.
            for (int level = 0; level < Wavetable::numLevels; ++level)
                EXPECT_EQ (table.readAtPosition (0.0f, { level, std::min (level + 1, 10), 0.5f }, 0.3), 0.0f) << c.what;
        }
        else
        {
            // Shows that the levels were really filled; an all-zero array would pass the
            // finiteness check.
            EXPECT_GT (levelPeak, 1.0e-3f) << c.what;
        }
    }
}

TEST (Wavetable, APeakOfExactly1e6IsLeftUnscaled)
{
    // Scaled only when the peak is greater than 1e-6: at exactly 1e-6 the frame stays as it is.
    for (const float peak : { 1.0e-6f, 2.0e-6f })
    {
        // The opposite pair sums to exactly 0, so removing the mean changes nothing and the
        // results can be compared exactly.
        std::vector<float> frame (2048, 0.0f);
        frame[10] = peak;
        frame[20] = -peak; // the mean stays 0
        const Wavetable table ("Quiet", { frame });
        EXPECT_EQ (table.frames[0][10], peak > 1.0e-6f ? 1.0f : peak) << peak;
        EXPECT_EQ (table.frames[0][20], peak > 1.0e-6f ? -1.0f : -peak) << peak;
    }
}

// A sine would not do here: its sample 0 is 0, the same as a sample that was not written.
TEST (Wavetable, EveryStoredSampleOfALevelIsTheBandLimitedFrame)
{
    // A cosine of harmonic 3: sample 0 of every level is its peak, so no sample may be skipped.
    std::vector<float> frame (2048);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = (float) std::cos (3.0 * 6.283185307179586 * (double) i / 2048.0);
    const Wavetable table ("Cosine", { frame });

    for (int level = 0; level < Wavetable::numLevels; ++level)
    {
        const int length = Wavetable::levelLength (level);
        // Levels 9 and 10 keep 2 and 1 harmonics, so harmonic 3 is gone there and they must be
        // silent.
        const bool kept = Wavetable::levelHarmonics (level) >= 3;
        const float* samples = table.getLevelSamples (0, level);

        for (int j = 0; j < length; ++j)
            ASSERT_NEAR (samples[j], kept ? std::cos (3.0 * 6.283185307179586 * j / length) : 0.0, 1.0e-5)
                << "level " << level << " sample " << j;
    }
}

TEST (Wavetable, ReadWrapsFromTheLastSampleToTheFirst)
{
    const Wavetable table ("Saw", { sawFrame() });

    // These levels have 2048, 1024, 512 and 256 samples, one for each stored length.
    for (const int level : { 0, 4, 5, 10 })
    {
        const int length = Wavetable::levelLength (level);
        const float* samples = table.getLevelSamples (0, level);
        // Lands at position length - 0.25, three quarters of the way from the last sample to the
        // first. Without the wrap, the second sample would come from beyond the level's own data.
        const double phase = (length - 0.25) / length; // just below 1

        EXPECT_NEAR (table.readSample (0, level, phase), samples[length - 1] + (samples[0] - samples[length - 1]) * 0.75f,
                     1.0e-6f)
            << "level " << level;
        EXPECT_FLOAT_EQ (table.readSample (0, level, 0.0), samples[0]);
    }
}

// Expected values are blended from single reads of the same table, because the constructor scales
// all three frames by the saw's peak and the raw amplitudes no longer apply.
TEST (Wavetable, ReadAtPositionBlendsFramesAndLevelsWithinTheTable)
{
    // Frame 0 a full sine, frame 1 a sine of half level with opposite sign, frame 2 a saw.
    const Wavetable table ("Three", { sineFrame (1.0f), sineFrame (-0.5f), sawFrame() });
    const double phase = 0.2;
    // Blend 0 shuts out level 4, so the cases below test the frame blend alone.
    const WavetableLevelChoice level3 { 3, 4, 0.0f };

    const float frame0 = table.readSample (0, 3, phase);
    const float frame1 = table.readSample (1, 3, phase);
    const float frame2 = table.readSample (2, 3, phase);
    // If the frames read nearly the same here, a wrong blend would go unnoticed.
    ASSERT_GT (std::abs (frame0 - frame1), 0.1f);

    struct Case
    {
        float position;
        float expected;
    };

    // Position 1.5 mixes frames 1 and 2 in equal parts. The value 1e30 does not fit an int, so the
    // position has to be limited before it is converted to a frame index.
    const Case cases[] {
        { 0.0f, frame0 },
        { 0.25f, frame0 + (frame1 - frame0) * 0.25f },
        { 1.5f, frame1 + (frame2 - frame1) * 0.5f },
        { 2.0f, frame2 },
        { 7.5f, frame2 },     // beyond the last frame: the last frame alone
        { -3.0f, frame0 },    // negative: frame 0
        { 1.0e30f, frame2 },
        { std::numeric_limits<float>::quiet_NaN(), frame0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (table.readAtPosition (c.position, level3, phase), c.expected, 1.0e-6f) << "position " << c.position;

    // A level blend fades toward the next level; on the saw, level 0 and level 10 differ clearly.
    const double sawPhase = 0.1;
    const float low = table.readSample (2, 0, sawPhase);
    const float high = table.readSample (2, 10, sawPhase);
    ASSERT_GT (std::abs (low - high), 0.05f);
    // Position 2.0 is a whole frame, so only the level blend acts. Levels 0 and 10 are not
    // neighbours, which shows that the reader uses the given next level and does not assume level
    // + 1.
    EXPECT_NEAR (table.readAtPosition (2.0f, { 0, 10, 0.25f }, sawPhase), low + (high - low) * 0.25f, 1.0e-6f);

    // Both blends at once: four reads.
    const float f1Next = table.readSample (1, 4, phase);
    const float f2Next = table.readSample (2, 4, phase);
    // Frames are blended within each level first, then the two results across levels.
    const float near = frame1 + (frame2 - frame1) * 0.5f;
    const float next = f1Next + (f2Next - f1Next) * 0.5f;
    EXPECT_NEAR (table.readAtPosition (1.5f, { 3, 4, 0.5f }, phase), near + (next - near) * 0.5f, 1.0e-6f);
}

// Amplitude index i drives harmonic i + 1 as a sine starting at phase 0; the list may be longer
// than the harmonics used.
TEST (Wavetable, AdditiveFrameSumsSinesOfTheFirst1023Harmonics)
{
    std::vector<float> amplitudes (2000, 0.0f);
    amplitudes[2] = 0.5f;       // harmonic 3
    amplitudes[6] = 9.0e-7f;    // below 1e-6: nothing
    amplitudes[1500] = 1.0f;    // beyond the first 1023: nothing
    amplitudes[1022] = 0.25f;   // harmonic 1023, the last used

    const auto frame = additiveFrame (amplitudes);
    ASSERT_EQ (frame.size(), (size_t) Wavetable::frameSize);

    for (int k = 0; k < Wavetable::frameSize; ++k)
    {
        const double expected = 0.5 * std::sin (3.0 * 6.283185307179586 * k / 2048.0)
                                + 0.25 * std::sin (1023.0 * 6.283185307179586 * k / 2048.0);
        ASSERT_NEAR (frame[(size_t) k], expected, 1.0e-6) << k;
    }

    // Not normalised.
    EXPECT_NEAR (peakOf (additiveFrame ({ 3.0f }).data(), 2048), 3.0f, 1.0e-5f);

    // Only amplitudes below 1e-6 are skipped: exactly 1e-6 (either sign) still sounds.
    EXPECT_NEAR (peakOf (additiveFrame ({ 0.0f, 1.0e-6f }).data(), 2048), 1.0e-6f, 1.0e-12f);
    // The limit applies to the magnitude; a signed comparison would drop every negative amplitude.
    EXPECT_NEAR (peakOf (additiveFrame ({ -1.0e-6f }).data(), 2048), 1.0e-6f, 1.0e-12f);
}

TEST (Wavetable, AnalyseFrameHarmonicsReportsHarmonics1To64)
{
    // A silent frame has no largest magnitude to divide by, so the result must be exact zeros and
    // not NaN.
    EXPECT_EQ (analyseFrameHarmonics (std::vector<float> (2048, 0.0f)), std::vector<float> (64, 0.0f));

    std::vector<float> amplitudes (100, 0.0f);
    amplitudes[1] = 0.5f;  // harmonic 2: the largest of the 64
    amplitudes[4] = 0.25f; // harmonic 5
    amplitudes[63] = 0.1f; // harmonic 64, the last reported
    // If this harmonic set the scale, harmonic 2 would read 0.5 / 2 = 0.25 instead of 1.
    amplitudes[64] = 2.0f; // harmonic 65: outside the analysis, must not set the scale
    auto frame = additiveFrame (amplitudes);
    frame.resize (3000, 5.0f); // only the first 2048 samples count

    const auto harmonics = analyseFrameHarmonics (frame);
    ASSERT_EQ (harmonics.size(), 64u);

    for (size_t i = 0; i < harmonics.size(); ++i)
    {
        // Each amplitude is divided by the largest reported one, 0.5: harmonic 5 gives 0.25 / 0.5
        // = 0.5 and harmonic 64 gives 0.1 / 0.5 = 0.2.
        const float expected = i == 1 ? 1.0f : i == 4 ? 0.5f : i == 63 ? 0.2f : 0.0f;
        EXPECT_NEAR (harmonics[i], expected, 1.0e-4f) << "harmonic " << i + 1;
    }

    // A frame so quiet that its largest magnitude is below 1 (1e-4 x 1024 bins) still scales to 1.
    const auto quiet = analyseFrameHarmonics (sineFrame (1.0e-4f, 3));
    // Index 2 is harmonic 3, the only one in the frame. A divisor held at 1 or above would leave
    // it near 0.1.
    EXPECT_NEAR (quiet[2], 1.0f, 1.0e-3f);
    EXPECT_NEAR (quiet[0], 0.0f, 1.0e-3f);
}

} // namespace
} // namespace solvantrix
