// The numbers behind the pictures: the filter display model, the envelope's breakpoints, the notes the
// arpeggio picture plays and the drift traces' speeds.

#include "ViewTestRig.h"
#include "ui/look/ArpView.h"
#include "ui/look/DriftView.h"
#include "ui/look/EnvelopeView.h"
#include "ui/look/FilterCurveView.h"

#include <gtest/gtest.h>

using namespace solvantrix;

// Pins the level filterMagnitudeDb gives for a mode, frequency, cutoff and resonance, to within
// 0.01 dB. The cutoff stays at 1000 Hz, so the frequency column reads as a ratio: 10000 Hz is ten
// times the cutoff and 500 Hz is half of it.
TEST (FilterDisplayModel, MagnitudesAtAThousandHertzCutoff)
{
    struct Case
    {
        int mode;
        float hz, resonance, db;
    };

    // -3.01 dB is half power, 10 * log10(0.5). In mode 1 the level falls to -40 dB at ten times
    // the cutoff, 40 dB per decade. The rows at -60 dB sit on the display's floor, which the next
    // test checks for every mode.
    const Case cases[] = {
        { 0, 1000.0f, 0.0f, -8.36f },   { 0, 1000.0f, 100.0f, 14.39f }, { 1, 1000.0f, 0.0f, -3.01f },
        { 1, 1000.0f, 100.0f, 19.74f }, { 2, 1000.0f, 0.0f, -3.01f },   { 3, 1000.0f, 0.0f, -3.01f },
        { 4, 1000.0f, 0.0f, 0.0f },     { 5, 1000.0f, 0.0f, -60.0f },   { 6, 1000.0f, 0.0f, 1.72f },
        { 7, 1000.0f, 0.0f, 0.0f },     { 0, 10000.0f, 0.0f, -60.0f },  { 1, 10000.0f, 0.0f, -40.0f },
        { 4, 10000.0f, 0.0f, -16.99f }, { 3, 500.0f, 0.0f, -12.31f },   { 7, 500.0f, 0.0f, -5.38f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (filterMagnitudeDb (c.mode, c.hz, 1000.0f, c.resonance), c.db, 0.01f)
            << "mode " << c.mode << " at " << c.hz << " Hz, resonance " << c.resonance;
}

TEST (FilterDisplayModel, ResonanceAndCutoffAreReadInsideTheirReach)
{
    for (int mode = 0; mode < 8; ++mode)
        for (float hz : { 3.0f, 400.0f, 1000.0f, 2500.0f, 9000.0f })
        {
            // Exact equality holds because an out-of-range resonance is brought to 0 or 100 before
            // the calculation, so both calls work on the same numbers.
            EXPECT_EQ (filterMagnitudeDb (mode, hz, 1000.0f, 150.0f), filterMagnitudeDb (mode, hz, 1000.0f, 100.0f));
            EXPECT_EQ (filterMagnitudeDb (mode, hz, 1000.0f, -20.0f), filterMagnitudeDb (mode, hz, 1000.0f, 0.0f));
            // Cutoffs below 1 Hz are read as 1 Hz. The 3 Hz point matters here: at 400 Hz and up,
            // a mode falling 40 dB per decade is on the -60 dB floor with either cutoff, so the
            // two would look equal anyway.
            EXPECT_EQ (filterMagnitudeDb (mode, hz, 0.5f, 30.0f), filterMagnitudeDb (mode, hz, 1.0f, 30.0f));
            EXPECT_GE (filterMagnitudeDb (mode, hz, 1000.0f, 30.0f), -60.0f);
        }

    // The comb's teeth deepen with resonance.
    EXPECT_LT (filterMagnitudeDb (7, 500.0f, 1000.0f, 100.0f), filterMagnitudeDb (7, 500.0f, 1000.0f, 0.0f));
}

TEST (EnvelopePicture, BreakpointsOfZeroAndDefaultTimes)
{
    // The expected widths fit 0.12 + log10(1 + ms / 4): 0 ms gives 0.12, and 36 ms gives 0.12 +
    // log10(10) = 1.12. The constant part keeps a segment of no duration wide enough to see, and a
    // negative time counts as 0.
    EXPECT_NEAR (envelopeSegmentWidth (0.0f), 0.12f, 1e-6f);
    EXPECT_NEAR (envelopeSegmentWidth (-5.0f), 0.12f, 1e-6f);
    EXPECT_NEAR (envelopeSegmentWidth (36.0f), 1.12f, 1e-5f);

    const auto zero = envelopeBreakpoints (0.0f, 0.0f, 0.0f);
    // Three segments of 0.12 and a sustain of 0.9 add up to 1.26. The attack therefore ends at
    // 0.12 / 1.26 = 0.0952, the decay at 0.1905, the sustain at 0.9048, and the release at 1.
    const float zeroExpected[] = { 0.0952f, 0.1905f, 0.9048f, 1.0f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (zero[i], zeroExpected[i], 1e-4f) << i;

    // The view reads its own envelope's times, here env 3 at its defaults of 3, 400 and 300 ms.
    ui_test::ViewTestRig rig;
    EnvelopeView view (rig.tree(), "syn.env3.attack", "syn.env3.decay", "syn.env3.sustain", "syn.env3.release",
                       "syn.env3.amount", "syn.env3.dest", currentPalette.accent2Bright);
    // The view picks up its parameters in tick(), so it is ticked before its breakpoints are read.
    view.tick();
    const auto defaults = view.envelopeBreakpoints();
    const float defaultsExpected[] = { 0.0674f, 0.4616f, 0.6287f, 1.0f };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR (defaults[i], defaultsExpected[i], 1e-4f) << i;
}

TEST (ArpPicture, NotesOfEveryPattern)
{
    using Row = std::array<int, 16>;
    struct Case
    {
        int pattern, octaves;
        Row notes;
    };

    // Notes are semitones above the root of a major triad, with 12 added per octave. Pattern 2
    // turns around without repeating its end notes, so n notes make a cycle of 2n - 2: 4 steps for
    // one octave and 10 for two.
    const Case cases[] = {
        { 0, 1, { 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0 } },
        { 1, 1, { 7, 4, 0, 7, 4, 0, 7, 4, 0, 7, 4, 0, 7, 4, 0, 7 } },
        { 2, 1, { 0, 4, 7, 4, 0, 4, 7, 4, 0, 4, 7, 4, 0, 4, 7, 4 } },
        { 2, 2, { 0, 4, 7, 12, 16, 19, 16, 12, 7, 4, 0, 4, 7, 12, 16, 19 } },
        { 4, 2, { 0, 7, 4, 12, 19, 16, 0, 7, 4, 12, 19, 16, 0, 7, 4, 12 } },
        { 3, 1, { 0, 0, 7, 7, 4, 7, 7, 7, 0, 7, 0, 7, 4, 0, 4, 0 } },
        { 3, 2, { 4, 4, 19, 16, 12, 16, 19, 16, 0, 19, 0, 19, 7, 0, 12, 0 } },
        // Octaves outside 1 to 4 are read inside; an unknown pattern plays upwards.
        { 0, 9, { 0, 4, 7, 12, 16, 19, 24, 28, 31, 36, 40, 43, 0, 4, 7, 12 } },
        { 0, 0, { 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0 } },
        { 17, 1, { 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (arpPatternNotes (c.pattern, c.octaves), c.notes) << "pattern " << c.pattern << ", " << c.octaves;

    // Random is JUCE's generator from the seed 24301, the same on every call.
    for (int octaves = 1; octaves <= 4; ++octaves)
    {
        const int n = 3 * octaves;
        juce::Random random (24301);
        Row expected{};
        for (auto& note : expected)
        {
            // nextInt (n) gives 0 to n - 1, an index into the triads stacked over the octaves. For
            // s = 4 the remainder 1 picks 4 and the quotient 1 adds 12, giving 16.
            const int s = random.nextInt (n);
            note = (s % 3 == 0 ? 0 : (s % 3 == 1 ? 4 : 7)) + 12 * (s / 3);
        }
        EXPECT_EQ (arpPatternNotes (3, octaves), expected) << octaves;
        // Two calls in a row would differ if the generator were kept between them instead of being
        // seeded afresh.
        EXPECT_EQ (arpPatternNotes (3, octaves), arpPatternNotes (3, octaves));
    }
}

TEST (DriftPicture, TraceSpeedsComeFromTheSeed)
{
    ui_test::ViewTestRig rig;
    DriftView view (rig.tree());
    const float expected[] = { 0.8438f, 1.2027f, 0.8013f, 1.2823f, 0.7702f, 0.7669f };

    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR (view.getRates()[i], expected[i], 1e-4f) << i;

    DriftView second (rig.tree());
    // A second view gets exactly the same speeds, so they depend neither on time nor on how many
    // views were made before.
    EXPECT_EQ (second.getRates(), view.getRates());
}
