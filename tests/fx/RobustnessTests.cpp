// Every effect at the extremes of every parameter, driven with full-scale noise, a square wave, DC and
// silence, must stay finite and bounded; and a long render with all nine effects on allocates nothing.

#include "support/AllocationCounter.h"
#include "RackTestSignals.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <string>

using solvantrix::FxRack;
using solvantrix::FxRackSettings;

namespace
{
/** Noise, then a 50 Hz square, then DC, then near-silence: 2 s at 48 kHz. */
fxtest::Stereo harshInput()
{
    constexpr std::size_t quarter = 24000;
    fxtest::Stereo s = fxtest::noise (4 * quarter, true);
    // 480 samples up and 480 down make a 960-sample period, 50 Hz at 48 kHz. The segment starts at
    // 24000 / 480 = 50, an even count, so it opens on +1.
    for (std::size_t i = quarter; i < 2 * quarter; ++i)
        s.left[i] = s.right[i] = (i / 480) % 2 == 0 ? 1.0f : -1.0f;
    for (std::size_t i = 2 * quarter; i < 3 * quarter; ++i)
    {
        // Opposite signs make this DC pure side with a mid of zero, the hardest case for a guard
        // that limits side against mid.
        s.left[i] = 1.0f;
        s.right[i] = -1.0f;
    }
    for (std::size_t i = 3 * quarter; i < 4 * quarter; ++i)
    {
        // The scaled samples are still normal floats, but their squares, near 1e-60, underflow,
        // and decaying feedback paths are left with almost nothing to feed them.
        s.left[i] *= 1e-30f;
        s.right[i] *= 1e-30f;
    }
    return s;
}

// One test case: set is applied to a record with every effect off. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct ExtremeCase
{
    std::string name;
    std::function<void (FxRackSettings&)> set;
};

// GoogleTest prints the parameter through this operator; without it a failure would show the raw
// bytes of the object.
std::ostream& operator<< (std::ostream& out, const ExtremeCase& c)
{
    return out << c.name;
}

// For each effect: every parameter at its minimum and at its maximum (others at their defaults), plus
// the combinations where feedback and resonance pile up.
std::vector<ExtremeCase> extremeCases()
{
    std::vector<ExtremeCase> cases;
    auto add = [&cases] (std::string name, std::function<void (FxRackSettings&)> set) { cases.push_back ({ std::move (name), std::move (set) }); };
    // Adds two cases for each parameter, named effect_param_min and effect_param_max, such as
    // dist1_tone_max. The on function switches the effect on and apply moves the one parameter.
    auto sweep = [&add] (const std::string& effect, std::function<void (FxRackSettings&)> on,
                         std::vector<std::pair<std::string, std::function<void (FxRackSettings&, bool)>>> params)
    {
        // The init-capture apply = apply below is needed because a structured binding cannot be
        // captured by its plain name before C++20. Copies are captured, since the cases outlive
        // params.
        for (auto& [param, apply] : params)
            for (bool high : { false, true })
                add (effect + "_" + param + (high ? "_max" : "_min"), [on, apply = apply, high] (FxRackSettings& s) {
                    // The switch comes first so that apply has the last word. A row that replaces
                    // the whole effect record, as resonant does, must therefore carry its own
                    // true.
                    on (s);
                    apply (s, high);
                });
    };

    sweep ("drive", [] (FxRackSettings& s) { s.drive.on = true; },
           { { "amount", [] (FxRackSettings& s, bool h) { s.drive.amount = h ? 1.0f : 0.0f; } },
             { "tone", [] (FxRackSettings& s, bool h) { s.drive.tone = h ? 1.0f : 0.0f; } },
             { "mix", [] (FxRackSettings& s, bool h) { s.drive.mix = h ? 1.0f : 0.0f; } } });
    // The type number goes into the name, giving dist0, dist1 and dist2; without it the three
    // sweeps would produce duplicate test names.
    for (int type = 0; type < 3; ++type)
        sweep ("dist" + std::to_string (type), [type] (FxRackSettings& s) { s.dist.on = true; s.dist.type = type; },
               { { "amount", [] (FxRackSettings& s, bool h) { s.dist.amount = h ? 1.0f : 0.0f; } },
                 { "tone", [] (FxRackSettings& s, bool h) { s.dist.tone = h ? 1.0f : 0.0f; } },
                 { "mix", [] (FxRackSettings& s, bool h) { s.dist.mix = h ? 1.0f : 0.0f; } } });
    // The midFreq row also raises the mid gain to 15, so the frequency is moved while the band is
    // working at its limit rather than at its default gain.
    sweep ("eq", [] (FxRackSettings& s) { s.eq.on = true; },
           { { "low", [] (FxRackSettings& s, bool h) { s.eq.low = h ? 15.0f : -15.0f; } },
             { "midFreq", [] (FxRackSettings& s, bool h) { s.eq.midFreq = h ? 8000.0f : 200.0f; s.eq.mid = 15.0f; } },
             { "mid", [] (FxRackSettings& s, bool h) { s.eq.mid = h ? 15.0f : -15.0f; } },
             { "high", [] (FxRackSettings& s, bool h) { s.eq.high = h ? 15.0f : -15.0f; } },
             { "all", [] (FxRackSettings& s, bool h) { s.eq.low = s.eq.mid = s.eq.high = h ? 15.0f : -15.0f; } } });
    sweep ("chorus", [] (FxRackSettings& s) { s.chorus.on = true; },
           { { "rate", [] (FxRackSettings& s, bool h) { s.chorus.rate = h ? 5.0f : 0.05f; } },
             { "depth", [] (FxRackSettings& s, bool h) { s.chorus.depth = h ? 1.0f : 0.0f; } },
             { "mix", [] (FxRackSettings& s, bool h) { s.chorus.mix = h ? 1.0f : 0.0f; } } });
    // In resonant the flag moves only the second value, 5 or 0.02; the rest stay at 1. These
    // braced lists are positional, so reordering the fields of a settings record can change what a
    // case tests and still compile.
    sweep ("phaser", [] (FxRackSettings& s) { s.phaser.on = true; },
           { { "rate", [] (FxRackSettings& s, bool h) { s.phaser.rate = h ? 5.0f : 0.02f; } },
             { "depth", [] (FxRackSettings& s, bool h) { s.phaser.depth = h ? 1.0f : 0.0f; } },
             { "feedback", [] (FxRackSettings& s, bool h) { s.phaser.feedback = h ? 1.0f : 0.0f; } },
             { "mix", [] (FxRackSettings& s, bool h) { s.phaser.mix = h ? 1.0f : 0.0f; } },
             { "resonant", [] (FxRackSettings& s, bool h) { s.phaser = { true, h ? 5.0f : 0.02f, 1.0f, 1.0f, 1.0f }; } } });
    sweep ("flanger", [] (FxRackSettings& s) { s.flanger.on = true; },
           { { "rate", [] (FxRackSettings& s, bool h) { s.flanger.rate = h ? 5.0f : 0.02f; } },
             { "depth", [] (FxRackSettings& s, bool h) { s.flanger.depth = h ? 1.0f : 0.0f; } },
             { "feedback", [] (FxRackSettings& s, bool h) { s.flanger.feedback = h ? 1.0f : 0.0f; } },
             { "mix", [] (FxRackSettings& s, bool h) { s.flanger.mix = h ? 1.0f : 0.0f; } },
             { "shortComb", [] (FxRackSettings& s, bool h) { s.flanger = { true, 5.0f, 0.0f, h ? 1.0f : 0.0f, 1.0f }; } } });
    // The timeMs row turns sync off so that the time in milliseconds applies. Feedback ends at
    // 0.95, where a plain loop builds a steady input up towards 1 / (1 - 0.95) = 20 times. The
    // pingPong row keeps that feedback at both ends, because its flag is the routing.
    sweep ("delay", [] (FxRackSettings& s) { s.delay.on = true; },
           { { "timeMs", [] (FxRackSettings& s, bool h) { s.delay.sync = false; s.delay.timeMs = h ? 2000.0f : 10.0f; } },
             { "division", [] (FxRackSettings& s, bool h) { s.delay.divisionBeats = h ? 4.0 : 0.125; } },
             { "feedback", [] (FxRackSettings& s, bool h) { s.delay.feedback = h ? 0.95f : 0.0f; } },
             { "tone", [] (FxRackSettings& s, bool h) { s.delay.tone = h ? 1.0f : 0.0f; } },
             { "pingPong", [] (FxRackSettings& s, bool h) { s.delay.pingPong = h; s.delay.feedback = 0.95f; } },
             { "mix", [] (FxRackSettings& s, bool h) { s.delay.mix = h ? 1.0f : 0.0f; } },
             { "shortLoud", [] (FxRackSettings& s, bool h) {
                   // The shortest time recirculates most often, so this row pairs 10 ms with
                   // feedback 0.95; the flag switches only ping-pong.
                   s.delay = { true, 10.0f, false, 0.75, 0.95f, 1.0f, h, 1.0f }; } } });
    // In longBright both cases keep size at 1 and damping at 0, and the flag picks a mix of 1 or
    // 0.5, so here _min does not mean a mix of zero.
    for (bool plate : { false, true })
        sweep (plate ? "plate" : "room", [plate] (FxRackSettings& s) { s.reverb.on = true; s.reverb.plate = plate; },
               { { "size", [] (FxRackSettings& s, bool h) { s.reverb.size = h ? 1.0f : 0.0f; } },
                 { "damping", [] (FxRackSettings& s, bool h) { s.reverb.damping = h ? 1.0f : 0.0f; } },
                 { "width", [] (FxRackSettings& s, bool h) { s.reverb.width = h ? 1.0f : 0.0f; } },
                 { "mix", [] (FxRackSettings& s, bool h) { s.reverb.mix = h ? 1.0f : 0.0f; } },
                 { "longBright", [] (FxRackSettings& s, bool h) { s.reverb.size = 1.0f; s.reverb.damping = 0.0f; s.reverb.mix = h ? 1.0f : 0.5f; } } });
    sweep ("width", [] (FxRackSettings& s) { s.width.on = true; },
           { { "amount", [] (FxRackSettings& s, bool h) { s.width.amount = h ? 2.0f : 0.0f; } } });

    // Added directly rather than through sweep, so it has no _min twin and must switch on all nine
    // effects itself.
    add ("everything_at_max", [] (FxRackSettings& s) {
        s.drive = { true, 1.0f, 1.0f, 1.0f };
        s.dist = { true, 1, 1.0f, 1.0f, 1.0f };
        s.eq = { true, 15.0f, 8000.0f, 15.0f, 15.0f };
        s.chorus = { true, 5.0f, 1.0f, 1.0f };
        s.phaser = { true, 5.0f, 1.0f, 1.0f, 1.0f };
        s.flanger = { true, 5.0f, 1.0f, 1.0f, 1.0f };
        // The delay is synced here: 0.125 beat at render's default 120 bpm lasts 62.5 ms, so the
        // loop repeats far more often than the 2000 ms beside it suggests.
        s.delay = { true, 2000.0f, true, 0.125, 0.95f, 1.0f, true, 1.0f };
        // Damping stays at 0 as in longBright, because the extreme wanted is the longest tail, not
        // the highest number.
        s.reverb = { true, 1.0f, 0.0f, 1.0f, 1.0f, true };
        s.width = { true, 2.0f };
    });
    return cases;
}

// Holds no state: the test builds its own rack, so no case can depend on another.
class RackExtremes : public ::testing::TestWithParam<ExtremeCase>
{
};
} // namespace

TEST_P (RackExtremes, StaysFiniteAndBounded)
{
    const juce::ScopedNoDenormals noDenormals; // as the processor's block does
    for (double rate : { 11025.0, 44100.0, 96000.0 })
    {
        // A new rack for each rate keeps tails and filter state of one rate out of the next.
        FxRack rack;
        rack.prepare (rate, 512);
        auto settings = fxtest::allOff();
        GetParam().set (settings);
        // The samples are the same at each rate, so only their timing shifts: the 50 Hz square
        // becomes 100 Hz at 96 kHz and about 11.5 Hz at 11025 Hz.
        fxtest::Stereo s = harshInput();
        fxtest::render (rack, s, settings, 500);
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            // This check must come before the bound. std::max (a, b) returns a when b is NaN, so a
            // NaN on the right beside 0.5 on the left would pass the limit below.
            ASSERT_TRUE (std::isfinite (s.left[i]) && std::isfinite (s.right[i])) << rate << " Hz, sample " << i;
            // The limit is 40 dB above full scale: it catches runaway feedback and leaves room for
            // legitimate boosts and resonance.
            ASSERT_LT (std::max (std::abs (s.left[i]), std::abs (s.right[i])), 100.0f) << rate << " Hz, sample " << i;
        }
    }
}

// The generator makes names such as
// EveryEffect/RackExtremes.StaysFiniteAndBounded/drive_amount_min, which can be used to filter for
// a single case.
INSTANTIATE_TEST_SUITE_P (EveryEffect, RackExtremes, ::testing::ValuesIn (extremeCases()),
                          [] (const ::testing::TestParamInfo<ExtremeCase>& param) { return param.param.name; });

namespace
{
// A parameter index of the plate and the extreme it starts from; the test moves to the opposite
// one halfway.
struct PlateExtreme
{
    int row;
    bool high;
};

class PlateExtremes : public ::testing::TestWithParam<PlateExtreme>
{
};

std::vector<PlateExtreme> plateExtremes()
{
    std::vector<PlateExtreme> cases;
    // The loop follows numParameters, so a parameter added to the plate is covered without a
    // change here.
    for (int row = 0; row < kvl::fx::PlateReverb::numParameters; ++row)
        for (bool high : { false, true })
            cases.push_back ({ row, high });
    return cases;
}
} // namespace

// Drives the plate reverb directly, without the rack around it, and takes the limits from its own
// parameter table.
TEST_P (PlateExtremes, StaysFiniteAndBounded)
{
    const auto [row, high] = GetParam();
    kvl::fx::PlateReverb plate;
    const auto& info = plate.getParameterInfo (row);
    // Full mix is set first so the reverb is heard undiluted. The row under test follows and wins
    // when that row is the mix itself.
    plate.setParameter (kvl::fx::PlateReverb::mix, 1.0f);
    plate.setParameter (row, high ? info.maxValue : info.minValue);
    kvl::fx::EffectSpec spec;
    spec.sampleRate = 44100.0;
    ASSERT_TRUE (plate.prepare (spec));

    fxtest::Stereo s = harshInput();
    // Must divide 48000, or the equality test for the halfway jump would never be true and the
    // second extreme would go untested. With 300 the jump comes at block 160, just as the DC
    // segment begins.
    const int block = 300;
    for (std::size_t start = 0; start < s.size(); start += block)
    {
        // Both pointers move along the same buffers, so the output replaces the input and the loop
        // after this one reads the result.
        float* channels[2] = { s.left.data() + start, s.right.data() + start };
        const int n = static_cast<int> (std::min<std::size_t> (block, s.size() - start));
        // Halfway, jump to the other extreme to exercise the glides and the pre-delay crossfade.
        if (start == 48000)
            plate.setParameter (row, high ? info.minValue : info.maxValue);
        plate.process (channels, 2, n, kvl::fx::EffectTransport {});
    }
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (s.left[i]) && std::isfinite (s.right[i])) << info.id << " sample " << i;
        ASSERT_LT (std::max (std::abs (s.left[i]), std::abs (s.right[i])), 100.0f) << info.id << " sample " << i;
    }
}

// The suffix names the starting extreme, so row0_min begins at the minimum and ends at the
// maximum.
INSTANTIATE_TEST_SUITE_P (EveryRow, PlateExtremes, ::testing::ValuesIn (plateExtremes()),
                          [] (const ::testing::TestParamInfo<PlateExtreme>& p)
                          { return "row" + std::to_string (p.param.row) + (p.param.high ? "_max" : "_min"); });

// Counts allocations only around processing: the rack is prepared and the buffers are sized before
// a counting scope opens. The count covers about five seconds with each reverb type.
TEST (FxRackRealTime, TenSecondsWithEveryEffectOnAllocateNothing)
{
    const juce::ScopedNoDenormals noDenormals;
    constexpr int block = 256;
    FxRack rack;
    rack.prepare (48000.0, block);

    FxRackSettings settings;
    settings.drive.on = settings.dist.on = settings.eq.on = settings.chorus.on = settings.phaser.on = true;
    settings.flanger.on = settings.delay.on = settings.reverb.on = settings.width.on = true;
    settings.eq.mid = 6.0f;

    fxtest::Noise noise;
    std::vector<float> left (block), right (block);
    {
        // The hook is live: an allocation inside a counting scope is seen.
        const solvantrix::testing::ScopedAllocationCount probe;
        // Storing the address in a volatile pointer keeps the compiler from removing the unused
        // new and delete pair, which would leave the probe at zero.
        int* volatile p = new int (3);
        EXPECT_EQ (probe.count(), 1u);
        delete p;
    }
    std::size_t allocations = 0;
    // The same rack serves both passes, so the change from room to plate happens while it is
    // running and inside a counted scope.
    for (bool plate : { false, true })
    {
        settings.reverb.plate = plate;
        const solvantrix::testing::ScopedAllocationCount count;
        // 240000 / 256 gives 937 whole blocks, a little under five seconds for each type.
        for (int b = 0; b < 48000 * 5 / block; ++b)
        {
            for (int i = 0; i < block; ++i)
            {
                left[static_cast<std::size_t> (i)] = noise.next();
                right[static_cast<std::size_t> (i)] = noise.next();
            }
            // Vary the settings every block, as automation would.
            settings.eq.mid = (b % 2 == 0) ? 6.0f : -6.0f;
            // The division changes every 50 blocks, so the delay time moves while its buffer is in
            // use.
            settings.delay.divisionBeats = (b % 100 < 50) ? 0.75 : 0.5;
            // Lengths cycle through 256, 255 and 254 and the tempo climbs from 100 to 139 before
            // wrapping, so neither block size nor tempo stays fixed. No length exceeds the
            // prepared 256.
            rack.process (left.data(), right.data(), block - (b % 3), settings, 100.0 + b % 40);
        }
        // Read before the expectation below, so nothing the test framework might allocate is
        // counted.
        allocations += count.count();
        EXPECT_TRUE (std::isfinite (left[0]) && std::isfinite (right[0]));
    }
    EXPECT_EQ (allocations, 0u);
}
