/*
 * Produces repeating echoes from one delay line per channel. For each sample it moves the delay
 * towards its target, adds wow and flutter, reads both lines, and writes the filtered, saturated
 * tap back together with the input. Delay time and modulators are common to both channels, while
 * lines and filters are separate. prepare must run before process to size the lines.
 */
#include "effects/lofi/VintageEchoStage.h"

namespace solvantrix
{

void VintageEchoStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (auto& line : lines)
        line.prepare ((int)(2.6 * sampleRate));
    modulatorA.setRate (0.6, sampleRate);
    modulatorB.setRate (11.0, sampleRate);
    reset();
}

void VintageEchoStage::reset() noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        lines[c].reset();
        firstLowPass[c].reset();
        highPass[c].reset();
        secondLowPass[c].reset();
    }
    // Zero marks the delay as unset, so the first block jumps to its target instead of gliding up
    // from nothing.
    delaySamples = 0.0;
    flutterPhase = 0.0;
    cachedTone = cachedDamping = -1.0f;
}

void VintageEchoStage::process (float* left, float* right, int numSamples, const LoFiSettings::Echo& s,
                                double tempoBpm) noexcept
{
    if (s.tone != cachedTone || s.damping != cachedDamping)
    {
        const auto limit = [this] (double f) { return std::clamp (f, 10.0, 0.45 * sampleRate); };
        for (int c = 0; c < 2; ++c)
        {
            firstLowPass[c].setLowPass (limit (1800.0 * std::pow (5.0, (double)s.tone)), sampleRate, 0.6);
            highPass[c].setHighPass (limit (250.0 * std::pow (0.3, (double)s.tone)), sampleRate, 0.6);
            secondLowPass[c].setLowPass (limit (12000.0 * std::pow (0.12, (double)s.damping)), sampleRate, 0.6);
        }
        cachedTone = s.tone;
        cachedDamping = s.damping;
    }

    // A tempo of 0 or less (or none at all) counts as 120 BPM.
    const double tempo = tempoBpm > 0.0 ? std::clamp (tempoBpm, 30.0, 300.0) : 120.0;
    // A division of 0.75 beats at 120 BPM gives 0.375 s, or 18000 samples at 48 kHz.
    const double seconds = s.sync ? s.divisionBeats * 60.0 / tempo : (double)s.timeMs * 0.001;
    // The 100 ms kept free leave room for the later right tap and the modulation. The inner max
    // below keeps the clamp bounds in order even for a very short line.
    const double maximumDelay = (double)lines[0].getLength() - 0.1 * sampleRate;
    const double target = std::clamp (sampleRate * seconds, 16.0, std::max (maximumDelay, 16.0));
    if (delaySamples <= 0.0)
        delaySamples = target;

    const auto glide =
        (float)(1.0 - std::exp (-2.0 * 3.14159265358979323846 * std::min (0.45 * sampleRate, 3.0) / sampleRate));
    const float feedback = std::min (s.feedback, 1.1f);
    const float drive = 1.0f + 3.0f * s.saturation;
    const double stereoOffset = 0.012 * (double)s.width * sampleRate;
    const double flutterStep = 6.5 / sampleRate;
    const double msToSamples = 0.001 * sampleRate;

    float* channels[2] = { left, right };

    for (int i = 0; i < numSamples; ++i)
    {
        // Approaching the target gradually bends the pitch, as a change of tape speed would, where
        // a sudden move of the read would click.
        delaySamples += (double)glide * (target - delaySamples);

        flutterPhase += flutterStep;
        if (flutterPhase >= 1.0)
            flutterPhase -= 1.0;
        const float a = modulatorA.next();
        const float sine = lofi::fastSine (flutterPhase);
        const float b = modulatorB.next();

        const double modulation = (double)(2.0f * s.wow * a + s.flutter * (0.12f * sine + 0.05f * b)) * msToSamples;
        const double readDelay = delaySamples + modulation;

        const float taps[2] = { lines[0].read ((double)lines[0].getWriteIndex() - readDelay),
                                lines[1].read ((double)lines[1].getWriteIndex() - (readDelay + stereoOffset)) };

        for (int c = 0; c < 2; ++c)
        {
            const float filtered = secondLowPass[c].process (highPass[c].process (firstLowPass[c].process (taps[c])));
            // Dividing by the drive restores the level of quiet repeats, while loud ones are held
            // near 1 / drive: about 0.25 at full saturation.
            const float saturated = lofi::fastTanh (lofi::fastTanh (drive * filtered) / drive);
            // The input joins after the filters, so the first echo is unfiltered and each later
            // one is darker. This write must precede the next line, which replaces the input with
            // the tap.
            lines[c].write (saturated * feedback + channels[c][i]);
            channels[c][i] = taps[c];
        }
    }
}

} // namespace solvantrix
