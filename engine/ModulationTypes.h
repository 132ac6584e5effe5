#pragma once

#include <cstdint>

// Indices of the modulation sources and destinations. The numbers are the
// choice indices stored in presets and host projects: append-only.

namespace solvantrix
{

namespace ModSource
{
    enum : int32_t
    {
        off = 0,
        lfo1 = 1, // LFO 1..4 are lfo1 + n
        ampEnv = 5,
        filterEnv = 6,
        env3 = 7,
        env4 = 8,
        velocity = 9,
        key = 10,
        random = 11,
        modWheel = 12,
        aftertouch = 13,
        pitchBend = 14,
        expression = 15,
        breath = 16,
        macro1 = 17, // Macro 1..8 are macro1 + n
        sequencer = 25,
        count = 26
    };
}

namespace ModDest
{
    enum : int32_t
    {
        off = 0,
        pitch = 1,
        osc1Pitch = 2, // oscillator pitches 2..6 in oscillator order
        pulseWidth = 7,
        wtPosition = 8,
        cutoff = 9,
        cutoff1 = 10,
        resonance1 = 11,
        cutoff2 = 12,
        resonance2 = 13,
        filterBalance = 14,
        amplitude = 15,
        pan = 16,
        osc1Level = 17, // oscillator levels 17..21 in oscillator order
        subLevel = 22,
        noiseLevel = 23,
        ringLevel = 24,
        fm = 25,
        crossMod = 26,
        lfo1Rate = 27, // LFO 1..4 rates are 27..30
        count = 31
    };
}

// One connection from a source to a destination, optionally scaled by a
// second source (via 0 means unscaled).
struct ModulationRoute
{
    int32_t source = 0;
    int32_t dest = 0;
    float amount = 0.0f;
    int32_t via = 0;
};

// 16 matrix slots, the 4 LFO routings and the envelope 3 / envelope 4 routings.
constexpr int maxModulationRoutes = 22;

} // namespace solvantrix
