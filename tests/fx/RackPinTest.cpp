// The rack's side guard against a model of its rule, sample for sample: with every effect off the rack is
// the guard alone, a 50 ms energy follower of mid and side that, whenever the side energy exceeds 0.8 of
// the mid energy (and 1e-10), scales the side by sqrt(0.8 mid / side). Every sample counts, the first
// of each block included, whatever the block sizes.

#include "RackTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct ModelGuard
{
    explicit ModelGuard (double rate) : c (float (1.0 - std::exp (-1.0 / (0.05 * rate)))) {}

    void process (float& left, float& right)
    {
        const float mid = (left + right) * 0.5f;
        float side = (left - right) * 0.5f;
        midEnergy += (mid * mid - midEnergy) * c;
        sideEnergy += (side * side - sideEnergy) * c;
        if (sideEnergy > 0.8f * midEnergy && sideEnergy > 1e-10f)
        {
            side *= std::sqrt (0.8f * midEnergy / sideEnergy);
            left = mid + side;
            right = mid - side;
        }
    }

    float c, midEnergy = 0.0f, sideEnergy = 0.0f;
};
} // namespace

TEST (RackPins, TheSideGuardActsOnEverySampleOfEveryBlock)
{
    struct Case
    {
        const char* what;
        double rate;
        std::vector<int> blocks; // repeated until the signal ends
        float rightScale;        // right = rightScale x left + independent noise x (1 - |rightScale|)
    };
    const Case cases[] = {
        { "left only, blocks of 1 and 7", 48000.0, { 1, 7 }, 0.0f },
        { "opposite channels, blocks of 64", 48000.0, { 64 }, -1.0f },
        { "mostly wide, odd blocks at 44.1 kHz", 44100.0, { 3, 100, 511 }, 0.2f },
        { "mono passes unchanged", 48000.0, { 256 }, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        solvantrix::FxRack rack;
        rack.prepare (c.rate, 512);
        ModelGuard model (c.rate);

        auto s = fxtest::noise (std::size_t (c.rate * 0.5), true);
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            // A loud opening, then a swell, so the guard both holds back and lets go.
            const float envelope = i < 2000 ? 1.0f : 0.3f + 0.7f * float (i % 9000) / 9000.0f;
            s.left[i] *= envelope;
            s.right[i] = envelope * (c.rightScale * s.left[i] / envelope + (1.0f - std::abs (c.rightScale)) * s.right[i]);
        }
        auto expected = s;
        for (std::size_t i = 0; i < s.size(); ++i)
            model.process (expected.left[i], expected.right[i]);

        std::size_t start = 0, k = 0;
        while (start < s.size())
        {
            const int n = int (std::min<std::size_t> (std::size_t (c.blocks[k++ % c.blocks.size()]), s.size() - start));
            rack.process (s.left.data() + start, s.right.data() + start, n, fxtest::allOff(), 120.0);
            start += std::size_t (n);
        }
        EXPECT_EQ (s.left, expected.left);
        EXPECT_EQ (s.right, expected.right);
    }
}

// The rack works sample by sample: a render cut into spans of one sample (as MIDI events can cut it) gives
// exactly what one long span gives, with every effect on and either reverb type.
TEST (RackPins, SpansOfOneSampleRenderAsOneLongSpan)
{
    for (const bool plate : { false, true })
    {
        SCOPED_TRACE (plate ? "Plate" : "Room");
        auto settings = fxtest::allOff();
        settings.drive.on = settings.dist.on = settings.eq.on = settings.chorus.on = true;
        settings.phaser.on = settings.flanger.on = settings.delay.on = settings.reverb.on = settings.width.on = true;
        settings.reverb.plate = plate;
        settings.reverb.mix = 0.7f;

        solvantrix::FxRack whole, single;
        whole.prepare (48000.0, 512);
        single.prepare (48000.0, 512);
        auto a = fxtest::noise (9600, true);
        for (std::size_t i = 2000; i < a.size(); ++i)
            a.left[i] = a.right[i] = 0.0f; // a burst, then the tails
        auto b = a;
        fxtest::render (whole, a, settings, 512);
        fxtest::render (single, b, settings, 1);
        EXPECT_EQ (a.left, b.left);
        EXPECT_EQ (a.right, b.right);
    }
}
