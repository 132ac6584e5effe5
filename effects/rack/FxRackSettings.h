#pragma once

#include <type_traits>

namespace solvantrix
{

/** One block's settings of the nine rack effects, filled from the "syn.fx." parameters.

    Plain values in DSP units: percentages as fractions (0..1, the width 0..2), levels in dB,
    frequencies in Hz, times in ms, the delay division as a length in quarter-note beats.
    The initial values are those a record holds before the parameter snapshot overwrites it.
*/
struct FxRackSettings
{
    struct Drive
    {
        bool on = false;
        float amount = 0.3f;
        float tone = 0.6f;
        float mix = 1.0f;
    };

    struct Distortion
    {
        bool on = false;
        int type = 0; // 0 "Hard Clip", 1 "Wavefold", 2 "Crush"
        float amount = 0.3f;
        float tone = 0.6f;
        float mix = 1.0f;
    };

    struct Eq
    {
        bool on = false;
        float low = 0.0f;        // dB
        float midFreq = 1000.0f; // Hz
        float mid = 0.0f;        // dB
        float high = 0.0f;       // dB
    };

    struct Chorus
    {
        bool on = false;
        float rate = 0.6f; // Hz
        float depth = 0.5f;
        float mix = 0.5f;
    };

    struct Phaser
    {
        bool on = false;
        float rate = 0.3f; // Hz
        float depth = 0.7f;
        float feedback = 0.4f;
        float mix = 0.5f;
    };

    struct Flanger
    {
        bool on = false;
        float rate = 0.2f; // Hz
        float depth = 0.7f;
        float feedback = 0.5f; // 0..1, 0.5 is no feedback
        float mix = 0.5f;
    };

    struct Delay
    {
        bool on = false;
        float timeMs = 375.0f;
        bool sync = true;
        double divisionBeats = 0.75;
        float feedback = 0.35f;
        float tone = 0.6f;
        bool pingPong = true;
        float mix = 0.3f;
    };

    struct Reverb
    {
        bool on = false;
        float size = 0.6f;
        float damping = 0.5f;
        float width = 1.0f;
        float mix = 0.25f;
        bool plate = false; // false "Room", true "Plate"
    };

    struct Width
    {
        bool on = false;
        float amount = 1.0f; // 0 mono .. 2 double side
    };

    Drive drive;
    Distortion dist;
    Eq eq;
    Chorus chorus;
    Phaser phaser;
    Flanger flanger;
    Delay delay;
    Reverb reverb;
    Width width;

    /** True when at least one of the nine effects is switched on: the rack runs only then. */
    bool anyEffectOn() const noexcept
    {
        return drive.on || dist.on || eq.on || chorus.on || phaser.on || flanger.on || delay.on
               || reverb.on || width.on;
    }
};

static_assert (std::is_trivially_copyable_v<FxRackSettings>);

} // namespace solvantrix
