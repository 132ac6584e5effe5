/*
 * Gives a signal the colour and unsteadiness of tape. Each channel is optionally saturated,
 * written to a short delay line, read back at a wandering distance and filtered, after which one
 * common gain applies dropouts and level drift. The modulators, the envelope and the dropout state
 * are shared, so both channels waver together. process calls design only when a setting that
 * shapes the filters differs from its cached copy.
 */
#include "effects/lofi/TapeStage.h"

namespace solvantrix
{

namespace
{
    constexpr double modulatorRatesHz[5] = { 0.85, 0.27, 14.0, 0.35, 1.7 };
}

void TapeStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& line : lines)
        line.prepare ((int)(0.05 * sampleRate));
    for (int m = 0; m < 5; ++m)
        modulators[m].setRate (modulatorRatesHz[m], sampleRate);
    reset();
}

void TapeStage::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        lines[c].reset();
        headBump[c].reset();
        firstLowPass[c].reset();
        secondLowPass[c].reset();
        highPass[c].reset();
    }
    flutterPhase = 0.0;
    envelope = 0.0f;
    dropoutGain = 1.0f;
    dropoutCountdown = 0;
    // No setting of zero or more equals -1, so the next process call designs the filters again.
    cachedSaturation = cachedHfLoss = cachedBandwidth = cachedWear = -1.0f;
}

void TapeStage::design (const LoFiSettings::Tape& s) noexcept
{
    const double nyquistLimit = 0.45 * sampleRate;
    const auto limit = [nyquistLimit] (double f) { return std::clamp (f, 10.0, nyquistLimit); };

    // The three losses multiply: hfLoss 0.5 with the other two at 0 gives 20000 * 0.387, about
    // 7750 Hz, and the second low-pass then sits near 10070 Hz.
    const double cutoff = 20000.0 * std::pow (0.15, (double)s.hfLoss) * std::pow (0.35, (double)s.bandwidth) *
                          std::pow (0.6, (double)s.wear);
    const double highPassHz = 20.0 * std::pow (12.0, (double)s.bandwidth);

    for (int c = 0; c < 2; ++c)
    {
        headBump[c].setPeaking (std::min (85.0, nyquistLimit), sampleRate, 3.0 * s.saturation, 1.0);
        firstLowPass[c].setLowPass (limit (cutoff), sampleRate, 0.55);
        secondLowPass[c].setLowPass (limit (1.3 * cutoff), sampleRate, 0.7);
        highPass[c].setHighPass (limit (highPassHz), sampleRate, 0.6);
    }

    cachedSaturation = s.saturation;
    cachedHfLoss = s.hfLoss;
    cachedBandwidth = s.bandwidth;
    cachedWear = s.wear;
}

void TapeStage::process (float* left, float* right, int numSamples, const LoFiSettings::Tape& s) noexcept
{
    if (s.saturation != cachedSaturation || s.hfLoss != cachedHfLoss || s.bandwidth != cachedBandwidth ||
        s.wear != cachedWear)
        design (s);

    const float bias = 0.07f * s.saturation;
    const float drive = 1.0f + 5.0f * s.saturation;
    // What the biased curve yields for zero input; subtracting it keeps silence at zero.
    const float rest = lofi::fastTanh (bias);
    const float level = 1.0f / std::sqrt (drive);
    const bool saturate = s.saturation > 0.0f;
    const double flutterStep = 8.7 / sampleRate;
    // Chance per sample, scaled by the rate so that the count per second stays the same: at wear 1
    // it is 0.84 per second while no dropout is running. Below wear 0.3 it is negative, and the
    // wear test in the loop skips the draw.
    const float dropoutChance = (float)((s.wear - 0.3f) * 1.2f / sampleRate);
    const float sr = (float)sampleRate;

    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        flutterPhase += flutterStep;
        if (flutterPhase >= 1.0)
            flutterPhase -= 1.0;
        // Advanced once per sample, outside the channel loop; inside it they would run at double
        // speed and pull the channels apart.
        const float m0 = modulators[0].next();
        const float m1 = modulators[1].next();
        const float sine = lofi::fastSine (flutterPhase);
        const float m2 = modulators[2].next();

        const float offsetMs = (1.6f * m0 + 0.9f * m1) * s.wow + (0.09f * sine + 0.04f * m2) * s.flutter;
        // The 8 ms centre leaves room for the offset to swing both ways without the read passing
        // the write position.
        const double delaySamples = ((double)offsetMs + 8.0) * 0.001 * sampleRate;

        float out[2];
        for (int c = 0; c < 2; ++c)
        {
            float x = channels[c][i];
            if (saturate)
                x = (lofi::fastTanh (drive * headBump[c].process (x) + bias) - rest) * level;

            lines[c].write (x);
            const float delayed = lines[c].read ((double)lines[c].getWriteIndex() - delaySamples);
            out[c] = highPass[c].process (secondLowPass[c].process (firstLowPass[c].process (delayed)));
        }

        // Measured before the gain is applied, so a dropout does not lower the level that permits
        // the next one. The envelope rises over about 500 samples and falls over about 50000,
        // which bridges short pauses but stops new dropouts in lasting silence.
        const float peak = std::max (std::abs (out[0]), std::abs (out[1]));
        envelope += (peak - envelope) * (peak > envelope ? 0.002f : 0.00002f);

        float target;
        if (dropoutCountdown < 1)
        {
            target = 1.0f;
            if (s.wear > 0.3f && envelope > 0.01f)
            {
                const float u = lofi::randomUnipolar (dropoutState);
                if (dropoutChance > u)
                {
                    const float v = lofi::randomBipolar (dropoutState);
                    // A draw of v = 0 gives 0.075 s, or 3600 samples at 48 kHz.
                    dropoutCountdown = (int)(((1.0f + v) * 0.045f + 0.03f) * sr);
                }
            }
        }
        else
        {
            target = 0.35f;
            --dropoutCountdown;
        }
        // Closes the distance over roughly 250 samples, so dropouts begin and end without a click.
        dropoutGain += (target - dropoutGain) * 0.004f;

        float amplitude = 1.0f;
        if (s.instability > 0.0f)
        {
            const float m3 = modulators[3].next();
            const float m4 = modulators[4].next();
            // The factor is 3 dB expressed as a natural logarithm: with both modulators at 1 and
            // full instability the gain is about 1.41, at -1 about 0.71.
            amplitude = std::exp (s.instability * 0.345387f * (0.75f * m3 + 0.25f * m4));
        }

        const float gain = amplitude * dropoutGain;
        channels[0][i] = out[0] * gain;
        channels[1][i] = out[1] * gain;
    }
}

} // namespace solvantrix
