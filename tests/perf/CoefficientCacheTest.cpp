// A filter keeps its coefficients when it is set again with the arguments it already holds; every
// other call computes them afresh. The kept coefficients must be exactly the computed ones: a
// channel set through any sequence of calls renders what a fresh channel set once with the last
// arguments renders.

#include "engine/filter/FilterChannel.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace solvantrix
{
namespace
{
    std::vector<float> render (FilterChannel& channel)
    {
        std::vector<float> x (256);
        uint32_t seed = 99u;

        for (auto& v : x)
        {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            v = (float)seed / 4294967296.0f - 0.5f;
        }

        channel.processBlock (x.data(), (int)x.size());
        return x;
    }

    using solvantrix::testing::sameBits;

    struct Call
    {
        int mode;
        float cutoff, resonance;
    };

    TEST (CoefficientCache, AnySequenceOfSettingsRendersAsTheLastOneAlone)
    {
        // Each sequence ends on its last call; the ones before it may or may not leave the cache valid.
        const std::vector<std::vector<Call>> sequences = {
            { { 0, 800.0f, 0.5f }, { 0, 800.0f, 0.5f } }, // the same again: kept
            { { 0, 800.0f, 0.5f }, { 2, 800.0f, 0.5f } }, // another mode, same cutoff and resonance
            { { 2, 800.0f, 0.5f }, { 3, 800.0f, 0.5f } }, // SVF LP to HP
            { { 0, 800.0f, 0.5f }, { 0, 801.0f, 0.5f } }, // another cutoff
            { { 4, 800.0f, 0.5f }, { 4, 800.0f, 0.6f } }, // another resonance
            { { 6, 900.0f, 0.3f }, { 7, 900.0f, 0.3f } }, // formant to comb
            { { 7, 900.0f, 0.3f }, { 6, 900.0f, 0.3f }, { 6, 900.0f, 0.3f } },
            { { 1, 1200.0f, 0.8f }, { 0, 500.0f, 0.1f }, { 1, 1200.0f, 0.8f } },
        };

        for (size_t s = 0; s < sequences.size(); ++s)
        {
            FilterChannel setOften, setOnce;
            setOften.prepare (48000.0);
            setOnce.prepare (48000.0);

            for (const auto& call : sequences[s])
                setOften.setParameters (call.mode, call.cutoff, call.resonance);

            const auto& last = sequences[s].back();
            setOnce.setParameters (last.mode, last.cutoff, last.resonance);
            EXPECT_TRUE (sameBits (render (setOften), render (setOnce))) << "sequence " << s;
        }
    }

    TEST (CoefficientCache, ARateChangeComputesAgain)
    {
        FilterChannel channel, fresh;
        channel.prepare (48000.0);
        channel.setParameters (0, 2000.0f, 0.4f);
        channel.prepare (96000.0);
        channel.setParameters (0, 2000.0f, 0.4f);
        fresh.prepare (96000.0);
        fresh.setParameters (0, 2000.0f, 0.4f);
        EXPECT_TRUE (sameBits (render (channel), render (fresh)));
    }

    TEST (CoefficientCache, ACopiedStateIsSetAfresh)
    {
        // copyStateFrom takes another channel's coefficients; the next setting must not be skipped.
        FilterChannel left, right, fresh;
        for (auto* f : { &left, &right, &fresh })
            f->prepare (48000.0);

        right.setParameters (0, 3000.0f, 0.2f);
        left.setParameters (0, 300.0f, 0.9f);
        right.copyStateFrom (left);
        right.reset();
        right.setParameters (0, 3000.0f, 0.2f);
        fresh.setParameters (0, 3000.0f, 0.2f);
        EXPECT_TRUE (sameBits (render (right), render (fresh)));
    }
} // namespace
} // namespace solvantrix
