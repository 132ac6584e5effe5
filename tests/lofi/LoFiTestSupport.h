#pragma once

// Fixtures for the lo-fi tests: a small processor that holds only the "lofi." parameters (so snapshot and
// parameter tests do not depend on the rest of the instrument), signal makers and a peak-frequency probe.

#include "effects/lofi/LoFiParameters.h"
#include "effects/lofi/LoFiSettings.h"
#include "support/SignalMeasures.h"
#include "support/TreeHost.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace solvantrix::lofitest
{

/** A tree host with the 123 lo-fi parameters only; counts every host-notified change. */
class LoFiOnlyProcessor : public testing::TreeHost, private juce::AudioProcessorParameter::Listener
{
public:
    LoFiOnlyProcessor() : TreeHost ("LOFITEST", makeLayout())
    {
        lofiParameters.bind (tree);
        for (auto* p : getParameters())
            p->addListener (this);
    }

    ~LoFiOnlyProcessor() override
    {
        for (auto* p : getParameters())
            p->removeListener (this);
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        addLoFiParameters (layout);
        return layout;
    }

    LoFiSettings read() const
    {
        LoFiSettings settings;
        lofiParameters.read (settings);
        return settings;
    }

    /** IDs of the parameters whose value differs from the default by more than 1e-6 (normalised). */
    juce::StringArray nonDefaultIds()
    {
        juce::StringArray ids;
        for (auto* p : getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (std::abs (ranged->getValue() - ranged->getDefaultValue()) > 1.0e-6f)
                    ids.add (ranged->getParameterID());
        return ids;
    }

    LoFiParameters lofiParameters;
    std::atomic<int> notifications{ 0 };

private:
    void parameterValueChanged (int, float) override { ++notifications; }
    void parameterGestureChanged (int, bool) override {}
};

inline std::vector<float> sine (double frequencyHz, double sampleRate, int numSamples, float amplitude)
{
    std::vector<float> out ((size_t)numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[(size_t)i] =
            amplitude * (float)std::sin (2.0 * juce::MathConstants<double>::pi * frequencyHz * i / sampleRate);
    return out;
}

/** The frequency of the strongest spectral peak of n samples (n a power of two), Hann-windowed and refined
    by parabolic interpolation. */
inline double peakFrequencyHz (const float* samples, int n, double sampleRate)
{
    const int order = juce::roundToInt (std::log2 ((double)n));
    std::vector<float> buffer ((size_t)(2 * n), 0.0f);
    for (int i = 0; i < n; ++i)
        buffer[(size_t)i] = samples[i] * (float)(0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / n));
    juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (buffer.data(), true);

    int best = 1;
    for (int b = 1; b < n / 2; ++b)
        if (buffer[(size_t)b] > buffer[(size_t)best])
            best = b;

    const double left = buffer[(size_t)best - 1], mid = buffer[(size_t)best], right = buffer[(size_t)best + 1];
    const double denominator = left - 2.0 * mid + right;
    const double shift = denominator != 0.0 ? 0.5 * (left - right) / denominator : 0.0;
    return (best + shift) * sampleRate / n;
}

using testing::rms;

// Runs a stage over two channels in blocks of 512 samples.
template <typename Process>
void inBlocks (std::vector<float>& left, std::vector<float>& right, Process&& process)
{
    for (size_t start = 0; start < left.size(); start += 512)
    {
        const int n = (int) std::min<size_t> (512, left.size() - start);
        process (left.data() + start, right.data() + start, n);
    }
}

// A stage switched on with every control at 0.
inline LoFiSettings::Tube plainTube()
{
    LoFiSettings::Tube s;
    s.on = true;
    s.drive = s.warmth = s.character = s.bias = s.harmonics = s.softClip = s.outputDb = 0.0f;
    return s;
}

inline LoFiSettings::Tape plainTape()
{
    LoFiSettings::Tape s;
    s.on = true;
    s.saturation = s.wow = s.flutter = s.hfLoss = s.bandwidth = s.wear = s.instability = 0.0f;
    return s;
}

} // namespace solvantrix::lofitest
