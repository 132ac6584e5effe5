#pragma once

#include <cmath>
#include <cstdint>

// ADSR envelope of a voice.
//
// Attack rises by a fixed increment per sample; when the shared curve is not
// linear the level is progress^exponent, exponent = 2^(-1.5 * curve), so curve +1
// starts fast and curve -1 starts slow. Decay and release are one-pole falls
// whose time is the time to cover 99 % of the way (coefficient
// exp(ln 0.01 / samples)). Decay snaps to sustain within 1e-4, release to idle
// below 1e-4. A retrigger continues the attack from the current level.

namespace solvantrix
{

class Envelope
{
public:
    enum Stage : int32_t
    {
        idle = 0,
        attack = 1,
        decay = 2,
        sustain = 3,
        release = 4
    };

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }

    // Times in milliseconds; timeFactor scales all three times; curve is -1..1.
    void setParameters (float attackMs, float decayMs, float sustainFraction, float releaseMs, float timeFactor,
                        float curve) noexcept;

    // Enters the attack from the current level.
    void trigger() noexcept;

    // Moves to release unless idle.
    void startRelease() noexcept
    {
        if (stage != idle)
            stage = release;
    }

    void reset() noexcept
    {
        stage = idle;
        level = 0.0f;
        progress = 0.0f;
    }

    bool isIdle() const noexcept { return stage == idle; }

    // One sample; returns the new level.
    inline float next() noexcept
    {
        switch (stage)
        {
        case attack:
            if (exponent != 1.0f)
            {
                progress += attackIncrement;
                if (progress >= 1.0f)
                {
                    level = 1.0f;
                    stage = decay;
                }
                else
                {
                    level = std::pow (progress, exponent);
                }
            }
            else
            {
                level += attackIncrement;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    stage = decay;
                }
            }
            break;

        case decay:
            level = (level - sustainLevel) * decayCoefficient + sustainLevel;
            if (std::abs (level - sustainLevel) < 1.0e-4f)
            {
                level = sustainLevel;
                stage = sustain;
            }
            break;

        case sustain:
            level += (sustainLevel - level) * 0.002f;
            break;

        case release:
            level *= releaseCoefficient;
            if (level < 1.0e-4f)
            {
                level = 0.0f;
                stage = idle;
            }
            break;

        default:
            break;
        }
        return level;
    }

    // Advances count samples, discarding the levels.
    void advance (int count) noexcept
    {
        for (int i = 0; i < count && stage != idle; ++i)
            next();
    }

    int32_t stage = idle;
    double sampleRate = 44100.0;
    float exponent = 1.0f;
    float progress = 0.0f;
    float level = 0.0f;
    float attackIncrement = 0.01f;
    float decayCoefficient = 0.999f;
    float releaseCoefficient = 0.999f;
    float sustainLevel = 0.8f;
};

} // namespace solvantrix
