// A silent engine skips its modulation steps but keeps their clock: after any split of idle blocks, a
// note starts on the same 16-sample grid, and sounds the same, as after the engine that steps through
// the silence (a route to an unused LFO's rate makes it step).

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (IdleClock, SilenceInAnySplitKeepsTheModulationGridOfTheSteppedEngine)
{
    // The filter envelope's sweep is read at the modulation steps, so the grid is heard.
    auto patch = openSawPatch();
    patch.filter1.cutoff = 400.0f;
    patch.filter1.envAmount = 4.0f;
    patch.filterEnv = { 2.0f, 30.0f, 0.0f, 100.0f };
    auto stepping = patch;
    stepping.matrix[0] = { ModSource::modWheel, ModDest::lfo1Rate, 0.5f, 0 }; // LFO 1 drives nothing

    const auto afterIdle = [] (const SynthParams& params, const std::vector<int>& idleBlocks)
    {
        auto engine = makeEngine (params, 48000.0, normal);
        std::vector<float> l (512), r (512);
        int total = 0;
        for (int n : idleBlocks)
        {
            engine->render (l.data(), r.data(), n);
            total += n;
        }
        EXPECT_EQ (engine->getModulationStepCount(), (uint64_t) ((total + 15) / 16)) << total;
        engine->noteOn (57, 0.8f);
        return renderEngine (*engine, 2000, 100);
    };

    const std::vector<std::vector<int>> splits { { 159 }, { 5, 37, 100, 16, 1 }, { 16, 16, 127 }, { 0, 159 } };
    const auto reference = afterIdle (stepping, splits[0]);
    for (const auto& split : splits)
    {
        const auto render = afterIdle (patch, split);
        ASSERT_EQ (render.left.size(), reference.left.size());
        EXPECT_EQ (std::memcmp (render.left.data(), reference.left.data(), sizeof (float) * render.left.size()), 0)
            << split.size() << " blocks";
    }

    // The grid matters: 8 samples more of silence moves the note against it, and the sound with it.
    const auto shifted = afterIdle (patch, { 167 });
    EXPECT_NE (std::memcmp (shifted.left.data(), reference.left.data(), sizeof (float) * 2000), 0);
}

// The skipped steps leave the global LFOs' rate modulation at rest, as stepping does: a global LFO that
// comes into use after the silence runs at the rate of the stepped engine from its first step.
TEST (IdleClock, AGlobalLfoTakenIntoUseAfterSilenceStartsAsAfterSteps)
{
    auto patch = openSawPatch();
    patch.filter1.cutoff = 1000.0f;
    auto stepping = patch;
    stepping.matrix[0] = { ModSource::modWheel, ModDest::lfo1Rate, 0.5f, 0 }; // the wheel rests at 0

    const auto render = [] (SynthParams params)
    {
        auto engine = makeEngine (params, 48000.0, normal);
        std::vector<float> l (512), r (512);
        engine->render (l.data(), r.data(), 300);

        params.lfo[0].global = true;
        params.lfo[0].rate = 7.0f;
        params.lfo[0].dest = ModDest::cutoff;
        params.lfo[0].amount = 0.8f;
        engine->setParameters (params);
        engine->noteOn (52, 0.8f);
        return renderEngine (*engine, 4800, 64);
    };

    const auto skipped = render (patch);
    const auto stepped = render (stepping);
    EXPECT_EQ (std::memcmp (skipped.left.data(), stepped.left.data(), sizeof (float) * 4800), 0);
}
} // namespace solvantrix
