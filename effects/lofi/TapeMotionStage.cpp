/*
 * Imitates a tape machine that can be stopped, restarted, sped up or reversed. Each sample is
 * recorded first, then passed through or replaced by a variable-speed read of that recording, and
 * the result enters a second pair of lines that two moving taps read. Transport state and read
 * positions serve both channels, so left and right stay aligned, and they carry over between
 * blocks. prepare must run first, because it sizes the lines for the rate process works with.
 */
#include "effects/lofi/TapeMotionStage.h"

namespace solvantrix
{

void TapeMotionStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& line : recordLines)
        line.prepare ((int)(12.0 * sampleRate));
    for (auto& line : shifterLines)
        line.prepare ((int)sampleRate);
    reset();
}

void TapeMotionStage::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        recordLines[c].reset();
        shifterLines[c].reset();
    }
    tapeSpeed = 1.0;
    readPosition = 0.0;
    transport = running;
    returnCrossfade = 0.0f;
    shifterPhase = 0.0;
}

void TapeMotionStage::process (float* left, float* right, int numSamples, const LoFiSettings::Motion& s) noexcept
{
    // A 500 ms stop at 48 kHz gives 1/24000 per sample; the floor of one sample turns a zero time
    // into an instant change instead of a division by zero.
    const double stopStep = 1.0 / std::max ((double)s.stopTimeMs * 0.001 * sampleRate, 1.0);
    const double startStep = 1.0 / std::max ((double)s.startTimeMs * 0.001 * sampleRate, 1.0);
    const double ratio = std::clamp ((double)s.speed, 0.25, 4.0);
    // Growth of the tap delay per sample: a ratio of 1.5 gives -0.5, so the tap covers 1.5 samples
    // of sound per output sample.
    double rate = 1.0 - ratio;
    double window = 0.06 * sampleRate;
    const bool shifting = std::abs (ratio - 1.0) > 0.0001 || s.reverse;
    if (s.reverse)
    {
        // A delay growing by 2 per sample moves the tap back by one, which is reverse at normal
        // speed whatever the ratio.
        rate = 2.0;
        window = 0.25 * sampleRate;
    }
    const float crossfadeStep = (float)(1.0 / (0.04 * sampleRate));

    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        const float input[2] = { left[i], right[i] };
        recordLines[0].write (input[0]);
        recordLines[1].write (input[1]);
        const double head = (double)recordLines[0].getWriteIndex();

        // A stop is taken up only while running, so one requested during a restart waits until the
        // crossfade has ended.
        if (s.stop && transport == running)
        {
            transport = stopping;
            tapeSpeed = 1.0;
            readPosition = head - 1.0;
        }
        else if (!s.stop && (transport == stopping || transport == stopped))
        {
            transport = starting;
            tapeSpeed = 0.0;
            readPosition = head - 64.0;
        }

        float out[2] = { input[0], input[1] };
        if (transport != running)
        {
            if (transport == stopping)
            {
                tapeSpeed = std::max (tapeSpeed - stopStep, 0.0);
                if (tapeSpeed <= 0.0)
                    transport = stopped;
            }
            else if (transport == starting)
            {
                tapeSpeed = std::min (tapeSpeed + startStep, 1.0);
                if (tapeSpeed >= 1.0)
                {
                    transport = returning;
                    returnCrossfade = 0.0f;
                }
            }

            readPosition += tapeSpeed;
            const float fade = (float)std::min (6.0 * tapeSpeed, 1.0);
            float tape[2];
            for (int c = 0; c < 2; ++c)
                tape[c] = recordLines[c].read (readPosition - 1.0) * fade;

            if (transport == returning)
            {
                returnCrossfade = std::min (returnCrossfade + crossfadeStep, 1.0f);
                for (int c = 0; c < 2; ++c)
                    out[c] = tape[c] + (input[c] - tape[c]) * returnCrossfade;
                if (returnCrossfade >= 1.0f)
                    transport = running;
            }
            else
            {
                out[0] = tape[0];
                out[1] = tape[1];
            }
        }

        // Written even when the shifter is off, so it finds recent sound once switched on.
        shifterLines[0].write (out[0]);
        shifterLines[1].write (out[1]);

        if (shifting)
        {
            shifterPhase += rate / window;
            shifterPhase -= std::floor (shifterPhase);
            const double newest = (double)shifterLines[0].getWriteIndex();
            float shifted[2] = { 0.0f, 0.0f };
            for (const double offset : { 0.0, 0.5 })
            {
                double f = shifterPhase + offset;
                f -= std::floor (f);
                // The weight is zero at both ends of the window, which hides the jump when a tap
                // wraps; the other tap then weighs 1. At f = 0.25 both weigh 0.75.
                const float weight = (float)(4.0 * f * (1.0 - f));
                const double position = newest - (f * window + 4.0);
                for (int c = 0; c < 2; ++c)
                    shifted[c] += shifterLines[c].read (position) * weight;
            }
            out[0] = shifted[0] * 0.7071f;
            out[1] = shifted[1] * 0.7071f;
        }

        channels[0][i] = out[0];
        channels[1][i] = out[1];
    }
}

} // namespace solvantrix
