/*
 * Blends up to four parameter sets into one by the position of a point on a square. The position
 * becomes four weights that sum to 1; the heaviest corner is copied whole as the starting point,
 * then the listed continuous fields are overwritten with weighted means taken from all corners.
 * Fields not listed therefore switch at once when another corner becomes heaviest. Matrix amounts
 * come last, because they are compared against the routing that copy brought in.
 */
#include "engine/morph/MorphBlend.h"

#include <array>
#include <cmath>

namespace solvantrix
{

namespace
{
    float unitOrZero (float v) noexcept
    {
        // NaN reads as 0, so a broken pad position can never poison the weights.
        return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
    }

    // Expects non-null corners and weights that sum to 1. A field is a generic lambda returning a
    // reference, so one accessor both reads the const corners and writes the result.
    struct Blender
    {
        std::array<const SynthParams*, 4> corners;
        std::array<float, 4> weights;

        template <typename Field>
        void linear (SynthParams& result, Field field) const noexcept
        {
            float sum = 0.0f;
            for (size_t i = 0; i < 4; ++i)
                sum += weights[i] * field (*corners[i]);
            field (result) = sum;
        }

        // Averages logarithms, so equal ratios feel like equal steps: 100 and 10000 at half weight
        // each give 1000, where a linear mean gives 5050. Zero, negative and NaN have no usable
        // logarithm, so one such corner, even at weight 0, turns the whole field linear.
        template <typename Field>
        void geometric (SynthParams& result, Field field) const noexcept
        {
            for (const auto* corner : corners)
                if (!(field (*corner) > 0.0f))
                    return linear (result, field);

            double logSum = 0.0;
            for (size_t i = 0; i < 4; ++i)
                logSum += (double)weights[i] * std::log ((double)field (*corners[i]));
            field (result) = (float)std::exp (logSum);
        }
    };
} // namespace

SynthParams blendMorphCorners (const SynthParams& a, const SynthParams* b, const SynthParams* c, const SynthParams* d,
                               float x, float y) noexcept
{
    // With no other corner the result is an exact copy, free of rounding from the weighted sums,
    // and x and y are not read.
    if (b == nullptr && c == nullptr && d == nullptr)
        return a;

    x = unitOrZero (x);
    y = unitOrZero (y);

    // Missing corners stand in as a, so their weight falls to it. Corner b sits at x = 1, c at y =
    // 1 and d at both; x = 0.25 and y = 0.5 give 0.375, 0.125, 0.375 and 0.125.
    const Blender blend{ { &a, b != nullptr ? b : &a, c != nullptr ? c : &a, d != nullptr ? d : &a },
                         { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y } };

    size_t heaviest = 0;
    // The strict comparison lets the earlier corner win a tie, so the exact centre takes its
    // switched fields from a.
    for (size_t i = 1; i < 4; ++i)
        if (blend.weights[i] > blend.weights[heaviest])
            heaviest = i;

    // A new continuous field must be added to the lists below, or it will jump between corners.
    // The wavetable is the exception to the copy and stays with a at any position.
    SynthParams r = *blend.corners[heaviest];
    r.wavetable = a.wavetable;

    // One line per field, so the lists read as the table they are.
    // clang-format off
    for (size_t n = 0; n < (size_t) SynthParams::numOscillators; ++n)
    {
        blend.linear (r, [n] (auto& p) -> auto& { return p.osc[n].fine; });
        blend.linear (r, [n] (auto& p) -> auto& { return p.osc[n].pulseWidth; });
        blend.linear (r, [n] (auto& p) -> auto& { return p.osc[n].level; });
        blend.linear (r, [n] (auto& p) -> auto& { return p.osc[n].pan; });
        blend.linear (r, [n] (auto& p) -> auto& { return p.osc[n].phase; });
    }

    blend.linear (r, [] (auto& p) -> auto& { return p.wtPosition; });
    blend.linear (r, [] (auto& p) -> auto& { return p.wtPositionEnv; });
    blend.linear (r, [] (auto& p) -> auto& { return p.noiseLevel; });
    blend.linear (r, [] (auto& p) -> auto& { return p.subLevel; });
    blend.linear (r, [] (auto& p) -> auto& { return p.ringLevel; });
    blend.linear (r, [] (auto& p) -> auto& { return p.fmAmount; });
    blend.linear (r, [] (auto& p) -> auto& { return p.crossAmount; });
    blend.linear (r, [] (auto& p) -> auto& { return p.unisonDetune; });
    blend.linear (r, [] (auto& p) -> auto& { return p.unisonSpread; });

    blend.linear (r, [] (auto& p) -> auto& { return p.filter1.resonance; });
    blend.linear (r, [] (auto& p) -> auto& { return p.filter1.keytrack; });
    blend.linear (r, [] (auto& p) -> auto& { return p.filter1.envAmount; });
    blend.geometric (r, [] (auto& p) -> auto& { return p.filter1.cutoff; });
    blend.linear (r, [] (auto& p) -> auto& { return p.filter2.resonance; });
    blend.linear (r, [] (auto& p) -> auto& { return p.filter2.keytrack; });
    blend.linear (r, [] (auto& p) -> auto& { return p.filter2.envAmount; });
    blend.geometric (r, [] (auto& p) -> auto& { return p.filter2.cutoff; });

    blend.linear (r, [] (auto& p) -> auto& { return p.filterBalance; });
    blend.linear (r, [] (auto& p) -> auto& { return p.filterDrive; });
    blend.linear (r, [] (auto& p) -> auto& { return p.dnaDrift; });
    blend.linear (r, [] (auto& p) -> auto& { return p.dnaSpread; });
    blend.linear (r, [] (auto& p) -> auto& { return p.dnaWarmth; });

    // Times blend by ratio and sustain, a level, blends linearly. A corner with a zero time makes
    // that one stage linear: 0 and 2 at half weight each give 1.
    const auto envelope = [&blend, &r] (auto env)
    {
        blend.geometric (r, [env] (auto& p) -> auto& { return env (p).attack; });
        blend.geometric (r, [env] (auto& p) -> auto& { return env (p).decay; });
        blend.linear (r, [env] (auto& p) -> auto& { return env (p).sustain; });
        blend.geometric (r, [env] (auto& p) -> auto& { return env (p).release; });
    };
    envelope ([] (auto& p) -> auto& { return p.ampEnv; });
    envelope ([] (auto& p) -> auto& { return p.filterEnv; });
    envelope ([] (auto& p) -> auto& { return p.env3; });
    envelope ([] (auto& p) -> auto& { return p.env4; });

    blend.linear (r, [] (auto& p) -> auto& { return p.env3Amount; });
    blend.linear (r, [] (auto& p) -> auto& { return p.env4Amount; });

    for (size_t n = 0; n < (size_t) SynthParams::numLfos; ++n)
    {
        blend.linear (r, [n] (auto& p) -> auto& { return p.lfo[n].phase; });
        blend.linear (r, [n] (auto& p) -> auto& { return p.lfo[n].amount; });
        blend.geometric (r, [n] (auto& p) -> auto& { return p.lfo[n].rate; });
        blend.geometric (r, [n] (auto& p) -> auto& { return p.lfo[n].fade; });
    }

    for (size_t m = 0; m < (size_t) SynthParams::numMacros; ++m)
        blend.linear (r, [m] (auto& p) -> auto& { return p.macros[m]; });

    blend.linear (r, [] (auto& p) -> auto& { return p.bendRange; });
    blend.linear (r, [] (auto& p) -> auto& { return p.velocitySens; });
    blend.linear (r, [] (auto& p) -> auto& { return p.volumeGain; });
    blend.geometric (r, [] (auto& p) -> auto& { return p.glide; });

    // clang-format on

    // A slot's amount only mixes between corners that route it the same way.
    for (size_t k = 0; k < (size_t)SynthParams::numMatrixSlots; ++k)
    {
        auto& slot = r.matrix[k];
        // The heaviest corner matches its own slot, so at least one term counts. Weights are not
        // rescaled for corners that differ: if only two corners match, with weights 0.375 each and
        // amounts 0.8 and 0.4, the result is 0.3 + 0.15 = 0.45. The amount thus fades as
        // differently routed corners gain weight.
        float amount = 0.0f;
        for (size_t i = 0; i < 4; ++i)
        {
            const auto& other = blend.corners[i]->matrix[k];
            if (other.source == slot.source && other.dest == slot.dest && other.via == slot.via)
                amount += blend.weights[i] * other.amount;
        }
        slot.amount = amount;
    }

    return r;
}

} // namespace solvantrix
