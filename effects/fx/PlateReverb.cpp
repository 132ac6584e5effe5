/*
 * Produces the wet signal of a stereo reverb in place, sample by sample, while the base class
 * handles parameters, smoothing and mixing. onPrepare turns the reference lengths into lengths at
 * the current rate and sizes the delay lines. At a control point updateDerived converts the
 * smoothed parameters into gains, coefficients and ramps, and calls updateWholeDelays and
 * updateModulation. processChunk then folds the input to mono and runs processSample, which reads
 * those derived members and advances the ramps and fades, so updateDerived has to run with snap
 * set before the first chunk.
 */
#include "effects/fx/PlateReverb.h"

#include <algorithm>
#include <cmath>

namespace kvl::fx
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The position in this list is the parameter value, so 0 selects equalPower, the default. The
// choice count of 2 in the mixLaw row has to match the list.
const char* const mixLawChoices[] = { "equalPower", "linear" };

// Every row changes live; the last two rows are the base's mix and mix law.
const EffectParamInfo plateTable[PlateReverb::numParameters] = {
    { "plateReverb.decayTimeSec", "Decay", 0.2f, 30.0f, 2.5f, "s", paramLogarithmic, nullptr, 0, 0.02f, true },
    { "plateReverb.sizeScale", "Size", 0.5f, 2.0f, 1.0f, "", paramLinear, nullptr, 0, 0.3f, true },
    { "plateReverb.preDelayMs", "Pre-delay", 0.0f, 250.0f, 20.0f, "ms", paramLinear, nullptr, 0, 0.0f, true },
    { "plateReverb.lowCutHz", "Low cut", 20.0f, 1000.0f, 100.0f, "Hz", paramLogarithmic, nullptr, 0, 0.02f, true },
    { "plateReverb.highCutHz", "High cut", 1000.0f, 20000.0f, 12000.0f, "Hz", paramLogarithmic, nullptr, 0, 0.02f,
      true },
    { "plateReverb.dampingHz", "Damping", 500.0f, 20000.0f, 7000.0f, "Hz", paramLogarithmic, nullptr, 0, 0.02f, true },
    { "plateReverb.modRateHz", "Mod rate", 0.1f, 3.0f, 0.7f, "Hz", paramLogarithmic, nullptr, 0, 0.02f, true },
    { "plateReverb.modDepthMs", "Mod depth", 0.0f, 1.0f, 0.3f, "ms", paramLinear, nullptr, 0, 0.02f, true },
    { "plateReverb.width", "Width", 0.0f, 2.0f, 1.0f, "", paramLinear, nullptr, 0, 0.02f, true },
    { "plateReverb.mix", "Mix", 0.0f, 1.0f, 0.5f, "", paramLinear, nullptr, 0, 0.02f, true },
    { "plateReverb.mixLaw", "Mix law", 0.0f, 1.0f, 0.0f, "", paramChoice, mixLawChoices, 2, 0.0f, true },
};

// Tank lines at the reference rate: 0-3 input diffusers, 4-7 left half, 8-11 right half.
constexpr int referenceLengths[PlateReverb::numLines] = { 142, 107, 379, 277, 672, 4453, 1800, 3720,
                                                          908, 4217, 2656, 3163 };
// Nominal allpass coefficients; lines 6 and 10 take the decay diffusion 2, the delays none.
constexpr float nominalCoefficients[PlateReverb::numLines] = { 0.75f, 0.75f, 0.625f, 0.625f, 0.7f, 0.0f,
                                                               0.0f,  0.0f,  0.7f,   0.0f,   0.0f, 0.0f };

// One signed read point inside a tank line; length is in samples at the reference rate and is
// rescaled in onPrepare.
struct Tap
{
    int line;
    int length;
    float sign;
};

// Index 0 feeds the left output and index 1 the right. Each side takes four taps from the opposite
// tank half and three negative ones from its own. The tapped lines are all unmodulated, and each
// tap is shorter than its line, so the capacity chosen for the line also covers the tap.
constexpr Tap outputTaps[2][PlateReverb::numTaps] = {
    { { 9, 266, 1.0f }, { 9, 2974, 1.0f }, { 10, 1913, -1.0f }, { 11, 1996, 1.0f }, { 5, 1990, -1.0f },
      { 6, 187, -1.0f }, { 7, 1066, -1.0f } },
    { { 5, 353, 1.0f }, { 5, 3627, 1.0f }, { 6, 1228, -1.0f }, { 7, 2673, 1.0f }, { 9, 2111, -1.0f },
      { 10, 335, -1.0f }, { 11, 121, -1.0f } },
};

// At 48 kHz the ratio is about 1.6128, so a reference length of 142 becomes 229.02 and rounds to
// 229.
int scaledLength (int referenceLength, double ratio)
{
    return static_cast<int> (std::lround (referenceLength * ratio));
}

// Recursive filters fed with silence decay towards denormal floats, which are slow on many
// processors; values this small are inaudible, so they become exact zero.
float flushTiny (float x) noexcept
{
    return std::abs (x) < 1e-15f ? 0.0f : x;
}

double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}
} // namespace

PlateReverb::PlateReverb() : EffectBase ("plateReverb", plateTable, numParameters) {}

// Works from the target values, so the answer follows a parameter change before smoothing has
// caught up. With the defaults it is 2.5 x 1.6 + 0.02 = 4.02 seconds.
double PlateReverb::getTailSeconds() const
{
    return double (getTargetValue (decayTimeSec)) * 1.6 + double (getTargetValue (preDelayMs)) / 1000.0;
}

std::uint64_t PlateReverb::getExtraMemoryBytes() const
{
    std::uint64_t bytes = preDelay.getMemoryBytes();
    for (const auto& line : lines)
        bytes += line.getMemoryBytes();
    return bytes;
}

bool PlateReverb::onPrepare()
{
    const double sr = getSampleRate();
    const double ratio = sr / referenceRate;
    for (int i = 0; i < numLines; ++i)
    {
        lineLength[i] = scaledLength (referenceLengths[i], ratio);
        const bool modulated = i == 4 || i == 8;
        const int extra = modulated ? static_cast<int> (std::ceil (0.001 * sr)) + 4 : 2;
        const int maxDelay = std::max (1, static_cast<int> (std::ceil (lineLength[i] * double (maxSize))) + extra);
        lines[i].prepare (maxDelay, true);
    }
    for (int side = 0; side < 2; ++side)
        for (int t = 0; t < numTaps; ++t)
            tapLength[side][t] = scaledLength (outputTaps[side][t].length, ratio);

    preDelay.prepare (std::max (1, static_cast<int> (std::ceil (maxPreDelayMs * 0.001 * sr)) + 4), true);

    // Per-sample steps for a 20 ms pre-delay crossfade and 10 ms filter fades, 960 and 480 samples
    // at 48 kHz. The lower bound of one sample avoids a division by zero.
    preDelayFadeStep = 1.0f / float (std::max (1L, std::lround (0.02 * sr)));
    enableStep = 1.0f / float (std::max (1L, std::lround (0.01 * sr)));

    modSampleRate = sr;
    modPhaseOffset = 0.0;
    modCounter = 0.0;
    return true;
}

// Clears the audio memory and restarts the oscillator at phase zero. Ramps, fades and coefficients
// stay as they are here; updateDerived with snap set overwrites them.
void PlateReverb::onReset()
{
    for (auto& line : lines)
        line.clear();
    preDelay.clear();
    lowCutS1 = lowCutS2 = 0.0f;
    highCutState = 0.0f;
    dampingState[0] = dampingState[1] = 0.0f;
    modPhaseOffset = 0.0;
    modCounter = 0.0;
}

// Computes the sine and cosine offsets, in samples, at the two ends of a control period;
// processSample interpolates between them, which avoids trigonometry per sample.
void PlateReverb::updateModulation (bool snap)
{
    const double sr = modSampleRate;
    const double rate = getCurrentValue (modRateHz);
    if (rate != modRate)
    {
        // Fold the elapsed phase into the offset so the new rate continues without a jump.
        modPhaseOffset = fractionalPart (modCounter * modRate / sr + modPhaseOffset);
        modCounter = 0.0;
        modRate = rate;
    }
    // Milliseconds to samples: 0.3 ms at 48 kHz is a swing of 14.4 samples either way.
    excursion = static_cast<float> (getCurrentValue (modDepthMs) * 0.001 * sr);

    const double phase = fractionalPart (modCounter * modRate / sr + modPhaseOffset);
    const double advance = modRate / sr * double (controlPeriod);
    const auto e = double (excursion);
    // Starting from the previous end value keeps the read position continuous even when depth or
    // rate has just changed; only a snap recomputes the start.
    sinStart = snap ? static_cast<float> (std::sin (2.0 * pi * phase) * e) : sinEnd;
    cosStart = snap ? static_cast<float> (std::cos (2.0 * pi * phase) * e) : cosEnd;
    sinEnd = static_cast<float> (std::sin (2.0 * pi * (phase + advance)) * e);
    cosEnd = static_cast<float> (std::cos (2.0 * pi * (phase + advance)) * e);

    modCounter += double (controlPeriod);
    // Drops whole cycles now and then so the counter cannot grow without bound and cost phase
    // precision. At 0.7 Hz this happens about every 24 minutes.
    if (modCounter * modRate / sr + modPhaseOffset > 1024.0)
    {
        modPhaseOffset = fractionalPart (modCounter * modRate / sr + modPhaseOffset);
        modCounter = 0.0;
    }
}

void PlateReverb::updateDerived (bool snap)
{
    const double sr = getSampleRate();

    // 1. Size ramps over the control period.
    const float newSize = getCurrentValue (sizeScale);
    if (snap)
    {
        // A snap jumps straight to the new size with no ramp.
        size = sizeTarget = newSize;
        sizeStep = 0.0f;
    }
    else
    {
        // Restarting from the exact old target discards the rounding error of 32 float additions.
        // It also makes the step exactly zero once the size is steady, which updateWholeDelays
        // tests for.
        size = sizeTarget;
        sizeStep = (newSize - sizeTarget) / float (controlPeriod);
        sizeTarget = newSize;
    }

    // Must follow the size update, because it reads size and sizeStep.
    updateWholeDelays();

    // 2. Decay gain over the whole tank length.
    const double decay = getCurrentValue (decayTimeSec);
    double tankLength = 0.0;
    for (int i = 4; i < numLines; ++i)
        tankLength += lineLength[i];
    tankLength *= newSize;
    // The signal meets this gain four times per trip round both halves, hence the 4. Together the
    // four passes lose 66 dB per decay time. With decay 2.5 s and size 1 the gain is about 0.576;
    // the cap keeps the loop gain below one.
    decayGain = static_cast<float> (std::min (0.9995, std::pow (10.0, -3.0 * 1.1 * tankLength / (4.0 * sr * decay))));
    // At a gain of 0.576 the sum 0.726 is limited to 0.5; at very short decays the lower limit of
    // 0.25 applies.
    decayDiffusion2 = std::clamp (decayGain + 0.15f, 0.25f, 0.5f);

    // 3. Allpass coefficients shrink for short decays.
    if (snap || float (decay) != coeffDecay || newSize != coeffSize || decayDiffusion2 != coeffDiffusion2)
    {
        for (int i = 0; i < numLines; ++i)
        {
            const bool inputDiffuser = i < 4;
            const bool tankAllpass = i == 4 || i == 6 || i == 8 || i == 10;
            if (! inputDiffuser && ! tankAllpass)
            {
                coefficients[i] = 0.0f;
                continue;
            }
            const float nominal = (i == 6 || i == 10) ? decayDiffusion2 : nominalCoefficients[i];
            const double k = inputDiffuser ? 0.5 : 0.75;
            const double shrunk = std::pow (10.0, -3.0 * lineLength[i] * double (newSize) / (sr * decay * k));
            coefficients[i] = std::min (nominal, static_cast<float> (shrunk));
        }
        coeffDecay = float (decay);
        coeffSize = newSize;
        coeffDiffusion2 = decayDiffusion2;
    }

    // 4. Pre-delay: a change crossfades; one arriving during a crossfade waits for it to end.
    const int target = static_cast<int> (std::lround (double (getCurrentValue (preDelayMs)) * 0.001 * sr));
    if (snap)
    {
        preDelayCurrent = preDelayNext = preDelayQueued = target;
        preDelayFade = 1.0f;
        preDelayHasQueued = false;
    }
    else if (preDelayFade < 1.0f)
    {
        // Only the latest request is kept. If the target returns to preDelayNext the flag stays
        // set, but processSample compares the values when the fade ends and starts no new one.
        preDelayQueued = target;
        if (target != preDelayNext)
            preDelayHasQueued = true;
    }
    else if (target != preDelayCurrent)
    {
        preDelayNext = target;
        preDelayFade = 0.0f;
    }

    // 5. Low cut.
    const float lowCut = getCurrentValue (lowCutHz);
    if (snap || lowCut != lowCutFreq)
    {
        // Prewarped cutoff for the trapezoidal state-variable filter; a k of sqrt(2) gives a
        // Butterworth response without a resonant peak.
        const double t = std::tan (pi * lowCut / sr);
        const double k = std::sqrt (2.0);
        const double a1 = 1.0 / (1.0 + t * (t + k));
        const double a2 = t * a1;
        lowCutA1 = static_cast<float> (a1);
        lowCutA2 = static_cast<float> (a2);
        lowCutA3 = static_cast<float> (t * a2);
        lowCutK = static_cast<float> (k);
        lowCutFreq = lowCut;
    }

    // 6, 7. High cut and damping leave the path near Nyquist instead of becoming unstable.
    const auto updateOnePole = [sr, snap] (float hz, float& g, float& freq, float& enable, float& enableTarget)
    {
        // At 48 kHz the 19998 Hz limit decides, so the top of the knob bypasses the filter; at
        // 44.1 kHz the limit is 19845 Hz. While inactive, g keeps its last value so the fade-out
        // still filters at the old cutoff.
        const bool active = hz < 0.45 * sr && hz < 19998.0f;
        if (active && (snap || hz != freq))
        {
            const double t = std::tan (pi * hz / sr);
            g = static_cast<float> (t / (1.0 + t));
            freq = hz;
        }
        enableTarget = active ? 1.0f : 0.0f;
        if (snap)
            enable = enableTarget;
    };
    updateOnePole (getCurrentValue (highCutHz), highCutG, highCutFreq, highCutEnable, highCutEnableTarget);
    updateOnePole (getCurrentValue (dampingHz), dampingG, dampingFreq, dampingEnable, dampingEnableTarget);

    // 8. Modulation values for this control period.
    updateModulation (snap);

    // 9. Keep the filter states out of the denormal range.
    lowCutS1 = flushTiny (lowCutS1);
    lowCutS2 = flushTiny (lowCutS2);
    highCutState = flushTiny (highCutState);
    dampingState[0] = flushTiny (dampingState[0]);
    dampingState[1] = flushTiny (dampingState[1]);
}

// Decides whether the coming control period can use integer reads. An early return may leave the
// arrays partly filled, which is harmless because the flag is still false and they are then not
// read. At size 1 every length qualifies; at size 1.5 one odd length is enough to fail.
void PlateReverb::updateWholeDelays() noexcept
{
    wholeDelays = false;
    if (sizeStep != 0.0f)
        return;
    auto isWhole = [this] (int length, int& out)
    {
        const float d = size * float (length);
        if (d != std::floor (d))
            return false;
        out = static_cast<int> (d);
        return true;
    };
    for (int i = 0; i < numLines; ++i)
        if (i != 4 && i != 8 && ! isWhole (lineLength[i], wholeLineDelay[i]))
            return;
    for (int side = 0; side < 2; ++side)
        for (int t = 0; t < numTaps; ++t)
        {
            if (! isWhole (tapLength[side][t], wholeTapDelay[side][t]))
                return;
            wholeTapDelay[side][t] += 1; // taps count from the sample just written
        }
    wholeDelays = true;
}

template <bool whole>
void PlateReverb::processSample (float x, int controlPosition, float& outLeft, float& outRight) noexcept
{
    auto lineRead = [this] (int line)
    {
        if constexpr (whole)
            return lines[line].readWhole (wholeLineDelay[line]);
        else
            return lines[line].read (size * float (lineLength[line]));
    };

    // Stepping before the reads makes the 32nd sample of the period land on sizeTarget, up to
    // rounding.
    size += sizeStep;

    // Pre-delay with crossfade.
    preDelay.write (x);
    // The input is already written, so a delay of 1 returns the current sample; the added 1 makes
    // a pre-delay of 0 mean no delay.
    float y = preDelay.read (float (preDelayCurrent + 1));
    if (preDelayFade < 1.0f)
    {
        const float y2 = preDelay.read (float (preDelayNext + 1));
        y += (y2 - y) * preDelayFade;
        preDelayFade += preDelayFadeStep;
        if (preDelayFade >= 1.0f)
        {
            preDelayCurrent = preDelayNext;
            preDelayFade = 1.0f;
            // A change that arrived during the fade starts its own crossfade now, from the delay
            // just reached.
            if (preDelayHasQueued && preDelayQueued != preDelayCurrent)
            {
                preDelayNext = preDelayQueued;
                preDelayFade = 0.0f;
            }
            preDelayHasQueued = false;
        }
    }

    // Low cut (state-variable high-pass).
    {
        const float diff = y - lowCutS2;
        const float band = lowCutA1 * lowCutS1 + lowCutA2 * diff;
        const float low = lowCutS2 + lowCutA2 * lowCutS1 + lowCutA3 * diff;
        lowCutS1 = 2.0f * band - lowCutS1;
        lowCutS2 = 2.0f * low - lowCutS2;
        // The high-pass is what remains of the input after removing the damped band and low
        // outputs.
        y = y - lowCutK * band - low;
    }

    // High cut.
    if (highCutEnable < highCutEnableTarget)
        highCutEnable = std::min (highCutEnableTarget, highCutEnable + enableStep);
    else if (highCutEnable > highCutEnableTarget)
        highCutEnable = std::max (highCutEnableTarget, highCutEnable - enableStep);
    if (highCutEnable > 0.0f)
    {
        const float v = (y - highCutState) * highCutG;
        const float lp = v + highCutState;
        highCutState = lp + v;
        // The fade steps are clamped to their target, so the exact comparison with 1 is reliable.
        y = highCutEnable == 1.0f ? lp : y + (lp - y) * highCutEnable;
    }

    // Runs from 0 to 31/32; the end value itself is the start of the next period.
    const float q = float (controlPosition) * (1.0f / float (controlPeriod));
    const float modSin = sinStart + (sinEnd - sinStart) * q;
    const float modCos = cosStart + (cosEnd - cosStart) * q;

    // Input diffusion.
    for (int i = 0; i < 4; ++i)
    {
        // Each diffuser is a Schroeder allpass: reading before writing gives the full line length
        // as delay, and the output feeds the next stage.
        const float d = lineRead (i);
        const float w = y - coefficients[i] * d;
        lines[i].write (w);
        y = coefficients[i] * w + d;
    }

    // Tank ends, read before this sample's writes.
    float e5 = lineRead (5);
    // Both halves need each other's end from before this sample. Reading these after the writes
    // below would shorten the delays and make the right half see a newer state than the left.
    const float e7 = lineRead (7);
    float e9 = lineRead (9);
    const float e11 = lineRead (11);

    if (dampingEnable < dampingEnableTarget)
        dampingEnable = std::min (dampingEnableTarget, dampingEnable + enableStep);
    else if (dampingEnable > dampingEnableTarget)
        dampingEnable = std::max (dampingEnableTarget, dampingEnable - enableStep);
    if (dampingEnable > 0.0f)
    {
        auto damp = [this] (float in, float& state)
        {
            const float v = (in - state) * dampingG;
            const float lp = v + state;
            state = lp + v;
            return dampingEnable == 1.0f ? lp : in + (lp - in) * dampingEnable;
        };
        e5 = damp (e5, dampingState[0]);
        e9 = damp (e9, dampingState[1]);
    }
    const float g = decayGain;
    const float dLeft = g * e5;
    const float dRight = g * e9;

    // Left half.
    {
        // The left half is fed by the end of the right one, and the right half by e7 in turn,
        // closing the loop.
        const float in = y + g * e11;
        // The offset is generally fractional, so the modulated lines use the interpolating read in
        // both template variants.
        const float d = lines[4].read (size * float (lineLength[4]) + modSin);
        const float w = in + coefficients[4] * d;
        lines[4].write (w);
        lines[5].write (d - coefficients[4] * w);
        const float d6 = lineRead (6);
        const float w6 = dLeft - coefficients[6] * d6;
        lines[6].write (w6);
        lines[7].write (coefficients[6] * w6 + d6);
    }
    // Right half.
    {
        const float in = y + g * e7;
        const float d = lines[8].read (size * float (lineLength[8]) + modCos);
        const float w = in + coefficients[8] * d;
        lines[8].write (w);
        lines[9].write (d - coefficients[8] * w);
        const float d10 = lineRead (10);
        const float w10 = dRight - coefficients[10] * d10;
        lines[10].write (w10);
        lines[11].write (coefficients[10] * w10 + d10);
    }

    // Output taps, counted from the sample just written to each line.
    float sums[2] = { 0.0f, 0.0f };
    for (int side = 0; side < 2; ++side)
        for (int t = 0; t < numTaps; ++t)
        {
            const auto& tap = outputTaps[side][t];
            if constexpr (whole)
                sums[side] += tap.sign * lines[tap.line].readWhole (wholeTapDelay[side][t]);
            else
                sums[side] += tap.sign * lines[tap.line].read (size * float (tapLength[side][t]) + 1.0f);
        }
    outLeft = sums[0];
    outRight = sums[1];
}

void PlateReverb::processChunk (float* const* channels, int numChannels, int startSample, int numSamples)
{
    // Chunks end on control points, so phase + j stays below 32 and the modulation interpolation
    // stays within its period.
    const int phase = getChunkPhase();
    const float widthNow = getCurrentValue (width);
    float* left = channels[0] + startSample;
    float* right = numChannels > 1 ? channels[1] + startSample : nullptr;

    for (int j = 0; j < numSamples; ++j)
    {
        const float x = right != nullptr ? (left[j] + right[j]) * 0.5f : left[j];
        float outL = 0.0f, outR = 0.0f;
        if (wholeDelays)
            processSample<true> (x, phase + j, outL, outR);
        else
            processSample<false> (x, phase + j, outL, outR);
        const float scaledL = 0.6f * outL;
        const float scaledR = 0.6f * outR;
        const float mid = (scaledL + scaledR) * 0.5f;
        if (right != nullptr)
        {
            // Width scales only the difference: 0 gives mono, 1 leaves the signal unchanged.
            // Scaled outputs of 0.6 and 0.2 at width 2 give mid 0.4 and side 0.4, so 0.8 and 0.
            const float side = (scaledL - scaledR) * 0.5f * widthNow;
            left[j] = mid + side;
            right[j] = mid - side;
        }
        else
        {
            // A single channel gets the mid signal, so width has no effect on it.
            left[j] = mid;
        }
    }
}

} // namespace kvl::fx
