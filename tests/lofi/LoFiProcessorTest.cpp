// The lab inside the whole processor: renders repeat exactly in fresh processors and after a new prepare.

#include "support/ProcessorHarness.h"

#include "effects/lofi/LoFiSnapshots.h"

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
constexpr double sr = 48000.0;
constexpr int block = 512;

// Turns on the stages that carry random or time-dependent state, which is where two renders could
// drift apart. The speed is moved off its default of 100 %, and the hiss is raised from -48 dB so
// that it is clearly audible.
void switchOnTheNoisyLab (SolvantrixAudioProcessor& processor)
{
    for (const char* id : { "lofi.enable", "lofi.tape.on", "lofi.echo.on", "lofi.hiss.on", "lofi.crackle.on",
                            "lofi.dust.on", "lofi.motion.on" })
        setParameter (processor, id, 1.0f);
    setParameter (processor, "lofi.motion.speed", 120.0f);
    setParameter (processor, "lofi.hiss.level", -20.0f);
}

/** Feeds the same deterministic input through the processor; returns the whole output. */
juce::AudioBuffer<float> renderSeconds (SolvantrixAudioProcessor& processor, double seconds)
{
    const int total = (int)(seconds * sr);
    juce::AudioBuffer<float> output (2, total);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    // Seeded anew on each call, so every render gets the same input from its first sample.
    juce::Random random (99);
    for (int start = 0; start < total; start += block)
    {
        const int n = std::min (block, total - start);
        // The last block can be short: ten seconds are 937 full blocks and one of 256 samples. The
        // final argument reuses the storage, and old contents don't matter because every sample is
        // written below.
        buffer.setSize (2, n, false, false, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
        midi.clear();
        processor.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, start, buffer, c, 0, n);
    }
    return output;
}

// Compares bytes, which is stricter than comparing values: 0.0 and -0.0 count as different. Both
// buffers need two channels, and b must be at least as long as a.
bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < 2; ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t)a.getNumSamples()) != 0)
            return false;
    return true;
}
} // namespace

TEST (LoFiInProcessor, TwoFreshProcessorsRenderTheSameTenSeconds)
{
    auto first = makeInputProbe (sr, block);
    auto second = makeInputProbe (sr, block);
    switchOnTheNoisyLab (*first);
    switchOnTheNoisyLab (*second);

    const auto a = renderSeconds (*first, 10.0);
    const auto b = renderSeconds (*second, 10.0);
    EXPECT_TRUE (bitIdentical (a, b));
}

TEST (LoFiInProcessor, PreparingAgainRepeatsASoloNoiseRender)
{
    auto processor = makeInputProbe (sr, block);
    switchOnTheNoisyLab (*processor);
    setParameter (*processor, "lofi.noiseSolo", 1.0f);
    renderSeconds (*processor, 0.5); // the solo and enable settings are in place before the renders compared

    // Both compared renders start right after a prepare, so any delay, fade or random state that
    // survived the first would show up in the second.
    processor->prepareToPlay (sr, block);
    const auto a = renderSeconds (*processor, 2.0);
    processor->prepareToPlay (sr, block);
    const auto b = renderSeconds (*processor, 2.0);
    EXPECT_TRUE (bitIdentical (a, b));

    // Two silent renders would be identical as well, so the result only counts if something is
    // heard.
    float loudest = 0.0f;
    for (int i = 0; i < a.getNumSamples(); ++i)
        loudest = std::max (loudest, std::abs (a.getSample (0, i)));
    EXPECT_GT (loudest, 0.01f) << "the noise sounds";
}

TEST (LoFiInProcessor, FiveChangesOneTickApartWriteTheGlobalFileOnce)
{
    const auto file = SolvantrixAudioProcessor::globalLoFiFile();
    // A file left by an earlier run would fail the first check that none exists.
    file.getParentDirectory().deleteRecursively();

    // Makes the processor look like a VST3 plug-in while it is alive. The saved member is
    // initialised before the constructor body overwrites the global, and the destructor restores
    // it even when an assertion leaves the test early.
    struct AsVst3
    {
        AsVst3() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3; }
        ~AsVst3() { juce::PluginHostType::jucePlugInClientCurrentWrapperType = saved; }
        juce::AudioProcessor::WrapperType saved = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    } asVst3;
    {
        // The inner scope destroys the processor before the final check, so a write during
        // destruction would be noticed.
        SolvantrixAudioProcessor processor (true); // a plug-in main instance
        // Each change restarts the wait, so the ticks in between must not write. The values run
        // from 40 to 44.
        for (int change = 0; change < 5; ++change)
        {
            setParameter (processor, "lofi.tube.drive", 40.0f + (float)change);
            processor.timerTick();
            ASSERT_FALSE (file.exists()) << "change " << change;
        }

        for (int tick = 1; tick <= 3; ++tick)
        {
            processor.timerTick();
            ASSERT_FALSE (file.exists()) << "tick " << tick << " after the last change";
        }
        processor.timerTick();
        ASSERT_TRUE (file.existsAsFile()) << "written on the fourth tick after the tick that saw the last change";

        SolvantrixAudioProcessor reader (false);
        ASSERT_TRUE (loadLoFiSnapshotFile (reader, file));
        EXPECT_FLOAT_EQ (parameterValue (reader, "lofi.tube.drive"), 44.0f);

        // With the file removed, a second write would bring it back; eight ticks are twice the
        // normal wait.
        file.deleteFile();
        for (int tick = 0; tick < 8; ++tick)
            processor.timerTick();
        EXPECT_FALSE (file.exists()) << "written once";
    }
    EXPECT_FALSE (file.exists()) << "nothing unsaved at destruction";
}
