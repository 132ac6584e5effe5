#pragma once

#include <array>
#include <type_traits>

namespace solvantrix
{

/** One block's settings of the lo-fi lab, filled from the "lofi." parameters by LoFiParameters::read.

    Plain values: fractions 0..1 (the stage fractions may reach 1.1 after reading, the tube bias is -1..1),
    levels and gains in dB, times in ms, the motion speed as a playback ratio (0.5..2) and the echo division
    as a length in quarter-note beats. The initial values hold only until the record is first filled.
*/
struct LoFiSettings
{
    static constexpr int numNoiseTypes = 10;

    /** One noise generator; the same eight settings for every type. */
    struct Noise
    {
        bool on = false;
        float levelDb = -36.0f;
        float tone = 0.6f;
        float density = 0.5f;
        float intensity = 0.5f;
        float randomness = 0.5f;
        float stereo = 0.7f;
        float filter = 0.0f;
    };

    struct Tube
    {
        bool on = false;
        float drive = 0.3f;
        float warmth = 0.5f;
        float character = 0.3f;
        float bias = 0.2f; // -1..1
        float harmonics = 0.2f;
        float softClip = 0.3f;
        float outputDb = 0.0f;
        float mix = 1.0f;
    };

    struct Tape
    {
        bool on = false;
        float saturation = 0.3f;
        float wow = 0.2f;
        float flutter = 0.2f;
        float hfLoss = 0.3f;
        float bandwidth = 0.2f;
        float wear = 0.1f;
        float instability = 0.1f;
        float mix = 1.0f;
    };

    struct Motion
    {
        bool on = false;
        float speed = 1.0f; // playback speed ratio, 0.5..2
        bool reverse = false;
        bool stop = false;
        float stopTimeMs = 1200.0f;
        float startTimeMs = 600.0f;
        float mix = 1.0f;
    };

    struct Echo
    {
        bool on = false;
        float timeMs = 380.0f;
        bool sync = false;
        double divisionBeats = 0.75; // echo time in quarter-note beats when synchronised
        float feedback = 0.4f;       // up to 1.1
        float tone = 0.5f;
        float damping = 0.4f;
        float saturation = 0.3f;
        float wow = 0.3f;
        float flutter = 0.2f;
        float width = 0.5f;
        float mix = 0.3f;
    };

    bool enabled = false;
    float inputGainDb = 0.0f;
    float mix = 1.0f;
    float outputGainDb = 0.0f;
    bool noiseSolo = false;
    std::array<Noise, numNoiseTypes> noise{}; // index = noise type
    Tube tube;
    Tape tape;
    Motion motion;
    Echo echo;
    bool parallel = false; // routing: false Serial, true Parallel
};

static_assert (std::is_trivially_copyable_v<LoFiSettings>);

} // namespace solvantrix
