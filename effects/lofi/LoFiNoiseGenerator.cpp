/*
 * Turns two independent channel states into a stereo noise signal and adds it to the caller's
 * arrays. For each sample process advances the two shared phases, draws a raw value with
 * nextSample, shapes it with filtered, then applies level, fade and stereo blend. configure has to
 * run first, as it sets the rate, type and seeds that the rest relies on. All random draws of a
 * channel come from one state, so adding, removing or reordering a draw changes everything that
 * follows in its sequence.
 */
#include "effects/lofi/LoFiNoiseGenerator.h"

namespace solvantrix
{

namespace
{
    constexpr double twoPi = 2.0 * 3.14159265358979323846;
}

void LoFiNoiseGenerator::configure (double newSampleRate, int newType, std::uint32_t stateA,
                                    std::uint32_t stateB) noexcept
{
    sampleRate = newSampleRate;
    fadeStep = (float)(1.0 / (0.02 * sampleRate));
    // The clamp guarantees that the cast in nextSample lands on an existing noise type.
    type = std::clamp (newType, 0, 9);
    channelA.randomState = stateA != 0 ? stateA : 1u;
    channelB.randomState = stateB != 0 ? stateB : 1u;
    reset();
}

void LoFiNoiseGenerator::reset() noexcept
{
    for (auto* channel : { &channelA, &channelB })
    {
        // The random state survives, so the noise carries on instead of repeating. The cleared
        // countdown makes event types fire on their first sample.
        const auto keep = channel->randomState;
        *channel = ChannelState{};
        channel->randomState = keep;
    }
    humPhase = slowPhase = 0.0;
    // No valid setting is negative, so the next process call must recompute both coefficients;
    // configure relies on this after a rate change.
    cachedTone = cachedFilter = -1.0f;
    fadeLevel = 0.0f;
}

float LoFiNoiseGenerator::pinkNoise (ChannelState& ch) noexcept
{
    const float w = lofi::randomBipolar (ch.randomState);
    auto& b = ch.pink;
    b[0] = 0.99886f * b[0] + 0.0555179f * w;
    b[1] = 0.99332f * b[1] + 0.0750759f * w;
    b[2] = 0.969f * b[2] + 0.153852f * w;
    b[3] = 0.8665f * b[3] + 0.3104856f * w;
    b[4] = 0.55f * b[4] + 0.5329522f * w;
    b[5] = -0.7616f * b[5] - 0.016898f * w;
    const float sum = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w;
    // Stored after the sum, so this term contributes one sample late.
    b[6] = 0.115926f * w;
    return 0.11f * sum;
}

int LoFiNoiseGenerator::eventInterval (ChannelState& ch, float eventsPerSecond, float randomness) noexcept
{
    // The floor avoids the logarithm of zero and caps -log(u) at about 9.2, which bounds the
    // longest gap.
    const float u = std::max (lofi::randomUnipolar (ch.randomState), 0.0001f);
    const float g = 0.8f * randomness + 0.2f;
    // Blends a fixed interval with an exponential one. At 48000 Hz, 12 events per second and
    // randomness 0.5, g is 0.6; u = 0.5 then gives 4000 * (0.4 + 0.6 * 0.693), about 3263 samples.
    const double interval = (sampleRate / std::max (eventsPerSecond, 0.05f)) * ((1.0f - g) - g * std::log (u));
    return std::max ((int)interval, 1);
}

float LoFiNoiseGenerator::eventAmplitude (ChannelState& ch, float size, float randomness) noexcept
{
    // The first draw supplies only the sign, through its top bit, and the second the size: size
    // 0.8, randomness 0.5 and u2 = 0.5 give 0.6.
    const auto x1 = lofi::randomStep (ch.randomState);
    const float u2 = lofi::randomUnipolar (ch.randomState);
    const float magnitude = size * (1.0f - randomness * u2);
    return (std::int32_t)x1 < 0 ? -magnitude : magnitude;
}

float LoFiNoiseGenerator::nextSample (ChannelState& ch, const LoFiSettings::Noise& s) noexcept
{
    const float i = s.intensity, d = s.density, q = s.randomness, t = s.tone;
    const auto white = [&ch]() noexcept { return lofi::randomBipolar (ch.randomState); };
    const auto uniform = [&ch]() noexcept { return lofi::randomUnipolar (ch.randomState); };

    switch ((LoFiNoiseType)type)
    {
    case LoFiNoiseType::tapeHiss:
    {
        float w = white();
        // Lower density weakens more samples: at 0.5 the threshold is 0.6, so about 40 percent
        // drop to 0.15 of their value. Near full density no extra draw is made.
        if (d < 0.999f && uniform() > 0.8f * d + 0.2f)
            w *= 0.15f;
        // A slow random walk that is pulled back towards zero; intensity decides how far it sways
        // the level.
        ch.drift += (white() - 0.5f * ch.drift) * (50.0f * q + 1.0f) * 0.00002f;
        return (4.0f * i * ch.drift + 1.0f) * 0.5f * w;
    }

    case LoFiNoiseType::vinylSurface:
    {
        const float sine = lofi::fastSine (slowPhase);
        const float m = 0.6f * i * sine + 1.0f + 0.3f * q * ch.drift;
        ch.drift += (white() - ch.drift) * 0.0005f;
        return pinkNoise (ch) * (0.6f * d + 0.4f) * m * 1.6f;
    }

    case LoFiNoiseType::vinylCrackle:
    case LoFiNoiseType::vinylClicks:
    case LoFiNoiseType::dustAndScratches:
    {
        const bool clicks = type == (int)LoFiNoiseType::vinylClicks;
        const bool dust = type == (int)LoFiNoiseType::dustAndScratches;
        // Events per second run from 0.2 to 12.2 for clicks, 1 to 81 for dust and 2 to 402 for
        // crackle.
        const float rate = clicks ? 12.0f * d + 0.2f : dust ? 80.0f * d + 1.0f : 400.0f * d + 2.0f;

        if (--ch.eventCountdown < 1)
        {
            ch.eventCountdown = eventInterval (ch, rate, q);
            ch.eventAmplitude = eventAmplitude (ch, 0.8f * i + 0.2f, q);
            // At 48000 Hz a click lasts 28 samples and a dust burst roughly 48 to 192, while a
            // crackle is only a few samples long at any rate.
            if (clicks)
                ch.burstRemaining = (int)(0.0006 * sampleRate);
            else if (dust)
                ch.burstRemaining = (int)((0.001 + 0.003 * (double)uniform()) * sampleRate);
            else
                ch.burstRemaining = 1 + (int)(3.0f * uniform());
            ch.burstEnvelope = 1.0f;
        }

        float out = 0.0f;
        if (ch.burstRemaining > 0)
        {
            --ch.burstRemaining;
            // A click is a decaying pulse of one sign; the other two types shape fresh noise with
            // the envelope.
            out = clicks ? ch.burstEnvelope * ch.eventAmplitude : white() * ch.burstEnvelope * ch.eventAmplitude;
            ch.burstEnvelope *= clicks ? 0.93f : 0.97f;
        }

        // Adds a scratch once per slowPhase cycle, in its first 0.008, about 14 ms, fading
        // linearly to nothing.
        if (dust && i > 0.3f && slowPhase < 0.008)
            out += white() * (i - 0.3f) * 0.8f * (1.0f - (float)(slowPhase / 0.008));

        return (clicks || dust ? 1.2f : 0.9f) * out;
    }

    case LoFiNoiseType::vinylPops:
    {
        if (--ch.eventCountdown < 1)
        {
            ch.eventCountdown = eventInterval (ch, 3.0f * d + 0.1f, q);
            // The kick is added to the ringing state, so pops that overlap sum instead of cutting
            // each other off.
            ch.resonator1 += eventAmplitude (ch, 0.7f * i + 0.3f, q);
        }
        // A two-pole resonator with pole radius 0.9985: 1.997 is twice the radius and 0.99700224
        // its square. Both must change together, and a radius of 1 or more would never die away.
        const float y =
            1.997f * std::cos ((float)(565.4867 / sampleRate)) * ch.resonator1 - 0.99700224f * ch.resonator2;
        ch.resonator2 = ch.resonator1;
        ch.resonator1 = y;
        return 0.08f * y;
    }

    case LoFiNoiseType::mechanicalNoise:
    {
        if (--ch.eventCountdown < 1)
        {
            // Nearly regular ticks: at 48000 Hz, density 0.5 and randomness 0 they are 2823
            // samples apart, and full randomness shifts each gap by up to 30 percent.
            const double interval = ((double)white() * 0.3 * q + 1.0) * sampleRate / (30.0 * d + 2.0);
            ch.eventCountdown = std::max ((int)interval, 1);
            ch.burstEnvelope = 0.5f * i + 0.5f;
        }
        ch.burstEnvelope *= 0.985f;
        return lofi::fastSine (13.0 * humPhase) * 0.05f * i + white() * ch.burstEnvelope * 0.6f;
    }

    case LoFiNoiseType::motorHum:
    {
        const float sine = lofi::fastSine (humPhase);
        const float buzz = lofi::fastTanh (4.0f * sine) * i * 0.3f;
        ch.drift += (white() - ch.drift) * 0.0002f;
        // Tone sets the harmonics here, since filtered skips the low-pass for this type.
        const float harmonics = 0.35f * lofi::fastSine (2.0 * humPhase) + 0.25f * lofi::fastSine (3.0 * humPhase);
        return (harmonics * t + 0.6f * sine + buzz) * (0.3f * q * ch.drift + 1.0f) * 0.5f;
    }

    case LoFiNoiseType::rumble:
    {
        const float sine = lofi::fastSine (slowPhase);
        return white() * (sine * i + 1.0f) * (d + 0.5f) * 2.5f;
    }

    case LoFiNoiseType::analogBackground:
    {
        float r = 1.2f * pinkNoise (ch) + lofi::fastSine (humPhase) * 0.04f * i;
        // The chance is per sample: density 0.5 gives 0.00022, about 10 ticks per second at 48000
        // Hz.
        if ((20.0f * d + 1.0f) * 0.00002f > uniform())
            r += white() * 0.4f * q;
        return r;
    }
    }

    return 0.0f;
}

float LoFiNoiseGenerator::filtered (ChannelState& ch, float raw) noexcept
{
    float a = raw;
    if (type != (int)LoFiNoiseType::motorHum)
    {
        ch.lowPass += (a - ch.lowPass) * lowPassCoefficient;
        a = ch.lowPass;
    }
    // Needs the previous input and output, so both are stored only after y is computed.
    const float y = highPassCoefficient * (ch.highPassOutput + a - ch.highPassInput);
    ch.highPassOutput = y;
    ch.highPassInput = a;
    return y;
}

void LoFiNoiseGenerator::process (float* left, float* right, int numSamples, const LoFiSettings::Noise& s) noexcept
{
    if (s.tone != cachedTone || s.filter != cachedFilter)
    {
        const bool rumble = type == (int)LoFiNoiseType::rumble;
        // Tone 0.5 gives about 2683 Hz, or 37 Hz for rumble. The cap at 0.45 of the sample rate
        // keeps the cutoff below half the rate.
        const double cutoff = rumble ? 15.0 * std::pow (6.0, (double)s.tone) : 400.0 * std::pow (45.0, (double)s.tone);
        lowPassCoefficient = (float)(1.0 - std::exp (-twoPi * std::min (cutoff, 0.45 * sampleRate) / sampleRate));
        highPassCoefficient = (float)std::exp (-twoPi * 20.0 * std::pow (100.0, (double)s.filter) / sampleRate);
        cachedTone = s.tone;
        cachedFilter = s.filter;
    }

    const float gain = s.levelDb <= -100.0f ? 0.0f : std::pow (10.0f, s.levelDb / 20.0f);
    const float stereo = std::clamp (s.stereo, 0.0f, 1.0f);
    const double slowStep = 0.5555 / sampleRate;

    for (int n = 0; n < numSamples; ++n)
    {
        slowPhase += slowStep;
        if (slowPhase >= 1.0)
            slowPhase -= 1.0;
        // Density also picks the hum frequency, 50 Hz below one half and 60 Hz from there on. Both
        // phases are shared, so hum and slow modulation stay aligned between the sides.
        humPhase += (s.density < 0.5f ? 50.0 : 60.0) / sampleRate;
        if (humPhase >= 1.0)
            humPhase -= 1.0;

        const float a = filtered (channelA, nextSample (channelA, s));
        const float b = stereo > 0.0f ? filtered (channelB, nextSample (channelB, s)) : a;

        fadeLevel = s.on ? std::min (fadeLevel + fadeStep, 1.0f) : std::max (fadeLevel - fadeStep, 0.0f);

        const float g = fadeLevel * gain;
        left[n] += g * a;
        // At stereo 0.7 the right side is 0.3 a + 0.7 b; the left is always a.
        right[n] += g * (a + (b - a) * stereo);
    }
}

} // namespace solvantrix
