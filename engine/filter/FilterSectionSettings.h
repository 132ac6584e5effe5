#pragma once

#include <cstdint>

// Engine-wide constants of the voice filter section, recomputed once per block
// (drive, warmth, routing) and at every prepare (the DC blocker coefficient).
//  Drive: y = fastTanh(g x) (1 + drive) / g, g = 1 + 3 drive.
//  Warmth: asymmetric saturation (fastTanh((x + b) g) - offset) x normaliser with
//  g = 1 + 3 warmth, b = 0.3 warmth, offset = fastTanh(b g) and a normaliser that
//  keeps the small-signal gain at 0 equal to 1.
//  DC blocker: one-pole high-pass at 10 Hz of the oversampled rate,
//  coefficient 1 - 2 pi 10 / (rate x filter oversampling).

namespace solvantrix
{

struct FilterSectionSettings
{
    // Stored in presets and states: append only.
    enum Routing : int32_t
    {
        filter1Only = 0,
        serial = 1,
        parallel = 2
    };

    int32_t routing = filter1Only;
    float filterDrive = 0.0f;
    float dnaWarmth = 0.0f;
    float driveGain = 1.0f;
    float driveNormaliser = 1.0f;
    float warmthGain = 1.0f;
    float warmthBias = 0.0f;
    float warmthOffset = 0.0f;
    float warmthNormaliser = 1.0f;
    float dcCoefficient = 0.999f;

    /** Per block. Fractions outside 0..1 (or not finite) are clamped, NaN to 0;
        a routing outside 0..2 is clamped. */
    void update (int newRouting, float newFilterDrive, float newDnaWarmth) noexcept;

    /** At prepare: the DC blocker runs at sampleRate x filterOversampling. */
    void setRate (double sampleRate, int filterOversampling) noexcept;
};

} // namespace solvantrix
