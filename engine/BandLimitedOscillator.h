#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

// Band-limited analog-style oscillator.
//
// The naive wave is written two samples ahead into a four-slot ring; every
// step of the wave (the saw's wrap, the square's and pulse's edges, a hard-sync
// restart) adds a residual over the four samples around it: the difference
// between a step smoothed by the integrated cubic B-spline and the hard step.
// K(u), the tail integral of the B-spline, is 0 from u = 2, (2 - u)^4 / 24 on
// (1, 2) and (-4u + 2u^3 - 0.75u^4 + 2.75) / 6 + 1/24 up to 1 (K(0) = 0.5).
// The output is therefore two samples late. Increments are cycles per sample
// at the oscillator's own rate and are kept within 0..0.49 by the caller.
// The ring is kept rotated: correction[0] is the sample read next, so a sample
// shifts the ring by one instead of moving a read position (same values, and
// the state stays in registers inside the render loop).

namespace solvantrix
{

// Waveform numbering of the oscillator field `wave`: append-only.
namespace Wave
{
    enum : int32_t
    {
        sine = 0,
        triangle = 1,
        saw = 2,
        square = 3,
        pulse = 4
    };
}

struct OscillatorState
{
    double phase = 0.0;
    double wrapPosition = -1.0; // part of the sample left after a wrap in this sample, else -1
    float correction[4]{};      // pending corrections; [0] is read next

    void reset (double startPhase = 0.0) noexcept
    {
        phase = startPhase;
        wrapPosition = -1.0;
        correction[0] = correction[1] = correction[2] = correction[3] = 0.0f;
    }

    // A silent oscillator keeps moving without sounding.
    void skip (double totalIncrement) noexcept
    {
        const double p = phase + totalIncrement;
        phase = p - std::floor (p);
        wrapPosition = -1.0;
        correction[0] = correction[1] = correction[2] = correction[3] = 0.0f;
    }
};

namespace oscillator
{
    inline float naiveWave (double p, int wave, float pulseWidth) noexcept
    {
        switch (wave)
        {
        case Wave::sine:
            return std::sin (6.283185307179586 * p);
        case Wave::triangle:
            return (float)(1.0 - 4.0 * std::abs (p - 0.5));
        case Wave::saw:
            return (float)(2.0 * p - 1.0);
        case Wave::square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Wave::pulse:
            return (p < pulseWidth ? 1.0f : -1.0f) - (2.0f * pulseWidth - 1.0f);
        default:
            return 0.0f;
        }
    }

    inline double stepKernel (double u) noexcept
    {
        if (u >= 2.0)
            return 0.0;
        if (u > 1.0)
        {
            const double a = 2.0 - u;
            return a * a * a * a / 24.0;
        }
        const double u2 = u * u;
        return (-4.0 * u + 2.0 * u2 * u - 0.75 * u2 * u2 + 2.75) / 6.0 + 1.0 / 24.0;
    }

    inline double stepResidual (double t) noexcept
    {
        return t < 0.0 ? stepKernel (-t) : -stepKernel (t);
    }

    // Adds a step of height h that happened x samples (0 < x <= 1) before the current sample.
    inline void addStepResidual (OscillatorState& s, double x, float h) noexcept
    {
        s.correction[0] += h * (float)stepResidual (x - 2.0);
        s.correction[1] += h * (float)stepResidual (x - 1.0);
        s.correction[2] += h * (float)stepResidual (x);
        s.correction[3] += h * (float)stepResidual (x + 1.0);
    }

    inline double clampStep (double x) noexcept
    {
        return x < 1.0e-9 ? 1.0e-9 : (x > 1.0 ? 1.0 : x);
    }

    // Advances from phase a by inc * portion and inserts the steps met on the way.
    // offset: the part of the current sample still to come after this advance.
    inline double advancePhase (OscillatorState& s, double a, double inc, double portion, double offset, int wave,
                                float edge) noexcept
    {
        const double f = a + inc * portion;
        if ((wave == Wave::saw || wave == Wave::square || wave == Wave::pulse) && inc > 0.0)
        {
            const double t = portion + offset;
            if (f >= 1.0)
            {
                const double x = clampStep (t - (1.0 - a) / inc);
                addStepResidual (s, x, wave == Wave::saw ? -2.0f : 2.0f);
                if (offset == 0.0)
                    s.wrapPosition = x;
            }
            if (wave != Wave::saw)
            {
                const double e = wave == Wave::square ? 0.5 : (double)edge;
                for (double h : { e, e + 1.0 })
                    if (a < h && h <= f)
                        addStepResidual (s, clampStep (t - (h - a) / inc), -2.0f);
            }
        }
        else if (f >= 1.0 && offset == 0.0 && inc > 0.0)
        {
            s.wrapPosition = clampStep (portion - (1.0 - a) / inc);
        }
        return f >= 1.0 ? f - std::floor (f) : f;
    }

    inline float edgeFor (int wave, float pulseWidth) noexcept
    {
        return wave == Wave::pulse ? (pulseWidth < 0.05f ? 0.05f : (pulseWidth > 0.95f ? 0.95f : pulseWidth)) : 0.5f;
    }

    // Steps 1 and 2 of a sample: move the phase, inserting wrap and edge residuals.
    inline void movePhase (OscillatorState& s, double inc, int wave, float edge) noexcept
    {
        s.wrapPosition = -1.0;
        const double next = s.phase + inc;
        if (next >= 1.0 || ((wave == Wave::square || wave == Wave::pulse) && s.phase < edge && edge <= next))
            s.phase = advancePhase (s, s.phase, inc, 1.0, 0.0, wave, edge);
        else
            s.phase = next;
    }

    // Steps 3 and 4 of a sample: write the naive value two samples ahead, read the ring.
    inline float emit (OscillatorState& s, int wave, float edge) noexcept
    {
        s.correction[2] += naiveWave (s.phase, wave, edge);
        const float out = s.correction[0];
        s.correction[0] = s.correction[1];
        s.correction[1] = s.correction[2];
        s.correction[2] = s.correction[3];
        s.correction[3] = 0.0f;
        return out;
    }

    // One output sample of a free-running oscillator; edge from edgeFor.
    inline float tickWithEdge (OscillatorState& s, double inc, int wave, float edge) noexcept
    {
        movePhase (s, inc, wave, edge);
        return emit (s, wave, edge);
    }

    inline float tick (OscillatorState& s, double inc, int wave, float pulseWidth) noexcept
    {
        return tickWithEdge (s, inc, wave, edgeFor (wave, pulseWidth));
    }

    // One output sample of an oscillator restarted by a master that wrapped
    // masterWrap (0 < masterWrap <= 1) before the end of this sample.
    inline float tickSyncedWithEdge (OscillatorState& s, double inc, int wave, float edge, double masterWrap) noexcept
    {
        s.wrapPosition = -1.0;
        s.phase = advancePhase (s, s.phase, inc, 1.0 - masterWrap, masterWrap, wave, edge);
        const float before = naiveWave (s.phase, wave, edge);
        const float atZero = naiveWave (0.0, wave, edge);
        if (atZero != before)
            addStepResidual (s, masterWrap, atZero - before);
        s.phase = advancePhase (s, 0.0, inc, masterWrap, 0.0, wave, edge);
        return emit (s, wave, edge);
    }

    inline float tickSynced (OscillatorState& s, double inc, int wave, float pulseWidth, double masterWrap) noexcept
    {
        return tickSyncedWithEdge (s, inc, wave, edgeFor (wave, pulseWidth), masterWrap);
    }

    // The same sample as tickWithEdge, with the waveform fixed at compile time (the render
    // loops dispatch once per call, so the per-sample switch disappears).
    template <int wave>
    inline float naiveWaveFor (double p, float edge) noexcept
    {
        if constexpr (wave == Wave::sine)
            return std::sin (6.283185307179586 * p);
        else if constexpr (wave == Wave::triangle)
            return (float)(1.0 - 4.0 * std::abs (p - 0.5));
        else if constexpr (wave == Wave::saw)
            return (float)(2.0 * p - 1.0);
        else if constexpr (wave == Wave::square)
            return p < 0.5 ? 1.0f : -1.0f;
        else if constexpr (wave == Wave::pulse)
            return (p < edge ? 1.0f : -1.0f) - (2.0f * edge - 1.0f);
        else
            return 0.0f;
    }

    template <int wave>
    inline float tickFor (OscillatorState& s, double inc, float edge) noexcept
    {
        s.wrapPosition = -1.0;
        const double next = s.phase + inc;
        bool steps = next >= 1.0;
        if constexpr (wave == Wave::square || wave == Wave::pulse)
            steps = steps || (s.phase < edge && edge <= next);
        if (steps)
        {
            // The rare step goes through a copy: the caller's state never has its address taken, so
            // the compiler can keep it (phase and correction ring) in registers across the loop.
            OscillatorState moved = s;
            moved.phase = advancePhase (moved, moved.phase, inc, 1.0, 0.0, wave, edge);
            s = moved;
        }
        else
        {
            s.phase = next;
        }

        s.correction[2] += naiveWaveFor<wave> (s.phase, edge);
        const float out = s.correction[0];
        s.correction[0] = s.correction[1];
        s.correction[1] = s.correction[2];
        s.correction[2] = s.correction[3];
        s.correction[3] = 0.0f;
        return out;
    }

    // m samples of tickFor<wave> in a row: increment (i) gives sample i's increment, sink (i, value,
    // wrapPosition) takes its output. The same operations as m calls of tickFor, with the phase and
    // the correction ring held in plain locals (the ring shifts by renaming, not through memory), so
    // only the rare step of the wave leaves the registers.
    template <int wave, typename Increment, typename Sink>
    inline void renderWave (OscillatorState& s, int m, float edge, Increment&& increment, Sink&& sink) noexcept
    {
        double phase = s.phase;
        double wrap = s.wrapPosition;
        float c0 = s.correction[0], c1 = s.correction[1], c2 = s.correction[2], c3 = s.correction[3];

        for (int i = 0; i < m; ++i)
        {
            const double inc = increment (i);
            wrap = -1.0;
            const double next = phase + inc;
            bool steps = next >= 1.0;
            if constexpr (wave == Wave::square || wave == Wave::pulse)
                steps = steps || (phase < edge && edge <= next);

            if (steps)
            {
                OscillatorState moved;
                moved.phase = phase;
                moved.wrapPosition = -1.0;
                moved.correction[0] = c0;
                moved.correction[1] = c1;
                moved.correction[2] = c2;
                moved.correction[3] = c3;
                phase = advancePhase (moved, phase, inc, 1.0, 0.0, wave, edge);
                wrap = moved.wrapPosition;
                c0 = moved.correction[0];
                c1 = moved.correction[1];
                c2 = moved.correction[2];
                c3 = moved.correction[3];
            }
            else
            {
                phase = next;
            }

            c2 += naiveWaveFor<wave> (phase, edge);
            const float out = c0;
            c0 = c1;
            c1 = c2;
            c2 = c3;
            c3 = 0.0f;
            sink (i, out, wrap);
        }

        s.phase = phase;
        s.wrapPosition = wrap;
        s.correction[0] = c0;
        s.correction[1] = c1;
        s.correction[2] = c2;
        s.correction[3] = c3;
    }

    // Calls fn with the waveform as a compile-time constant (-1 for an unknown one, which is silent).
    template <typename Function>
    inline void withWave (int wave, Function&& fn)
    {
        switch (wave)
        {
        case Wave::sine:
            fn (std::integral_constant<int, Wave::sine>{});
            break;
        case Wave::triangle:
            fn (std::integral_constant<int, Wave::triangle>{});
            break;
        case Wave::saw:
            fn (std::integral_constant<int, Wave::saw>{});
            break;
        case Wave::square:
            fn (std::integral_constant<int, Wave::square>{});
            break;
        case Wave::pulse:
            fn (std::integral_constant<int, Wave::pulse>{});
            break;
        default:
            fn (std::integral_constant<int, -1>{});
            break;
        }
    }

    // Parabolic sine for x in (-pi, pi].
    inline float fastSine (float x) noexcept
    {
        const float y = 1.2732395f * x - 0.40528473f * x * std::abs (x);
        return y + 0.225f * (y * std::abs (y) - y);
    }
} // namespace oscillator

} // namespace solvantrix
