// Quality levels: the factors per level and rate, and a change applied by the timer while processing is
// suspended.

#include "support/ProcessorHarness.h"
#include "support/QualityChurn.h"

#include "core/QualityLevels.h"


namespace solvantrix
{
using namespace solvantrix::testing;

TEST (QualityLevels, FactorsFollowLevelAndRate)
{
    struct Row { int q; double rate; int engine; int voice; float budget; };
    // At level 3 the engine factor halves as the rate doubles: 8 at 48 kHz, 4 at 96 kHz, 2 at 192
    // kHz, and 1 just above that. The budget depends on the level alone. Levels outside 0 to 3 are
    // clamped: 9 acts as 3, -2 as 0.
    const Row rows[] = {
        { 0, 44100, 1, 1, 0.5f },   { 1, 44100, 1, 2, 0.6f },   { 2, 48000, 2, 2, 0.5f },
        { 3, 48000, 8, 4, 0.25f },  { 3, 96000, 4, 4, 0.25f },  { 3, 88200, 4, 4, 0.25f },
        { 3, 192000, 2, 2, 0.25f }, { 2, 192000, 2, 2, 0.5f },  { 1, 192000, 1, 2, 0.6f },
        { 3, 192001, 1, 1, 0.25f }, { 1, 384000, 1, 1, 0.6f },  { 0, 96000, 1, 1, 0.5f },
        { 9, 48000, 8, 4, 0.25f },  { -2, 48000, 1, 1, 0.5f },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (engineOversampling (r.q, r.rate), r.engine) << r.q << " @ " << r.rate;
        EXPECT_EQ (voiceOversampling (r.q, r.rate), r.voice) << r.q << " @ " << r.rate;
        EXPECT_FLOAT_EQ (qualityFactor (r.q), r.budget) << r.q;
    }
}

TEST (QualityChange, WaitsForTheFirstPreparation)
{
    SolvantrixAudioProcessor processor (false);
    setParameter (processor, "main.quality", 3.0f);
    processor.timerTick();
    // -1 means that no level has been applied yet. A tick before the first preparation must leave
    // it so.
    EXPECT_EQ (processor.getAppliedQuality(), -1);

    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    // prepareToPlay picks up the waiting level itself; no further tick is needed.
    EXPECT_EQ (processor.getAppliedQuality(), 3);
}

TEST (QualityChange, TheTimerAppliesItAndTheChordStops)
{
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getAppliedQuality(), 1);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer chord;
    for (auto note : { 48, 55, 60, 64 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    processor.processBlock (buffer, chord);
    // Four sounding voices must be confirmed first, or the later count of 0 would prove nothing.
    ASSERT_EQ (processor.getEngine().countSoundingVoices(), 4);

    setParameter (processor, "main.quality", 3.0f);
    // The tick applies the change before it returns, so the suspension must already be lifted at
    // the next check.
    processor.timerTick();
    EXPECT_EQ (processor.getAppliedQuality(), 3);
    EXPECT_FALSE (processor.isSuspended());
    EXPECT_EQ (processor.getEngine().countSoundingVoices(), 0);

    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, note);
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f) << "new notes play at the new quality";
}

TEST (QualityChange, NoBlockRunsWhileTheEngineIsPrepared)
{
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 128);
    processor.prepareToPlay (48000.0, 128);

    const auto counts = churnQualityWhilePlaying (processor);
    EXPECT_EQ (counts.samplesOutOfRange, 0);
    // Guards against an empty pass: with no blocks run, the count of bad samples would be 0 as
    // well.
    EXPECT_GT (counts.blocks, 0);
}

} // namespace solvantrix

namespace solvantrix
{

TEST (QualityChange, TheVoiceLimitFollowsTheLevel)
{
    struct Row { int q; double rate; int limit; };
    // Level 3 lowers the limit in step with the engine oversampling: 16 voices at factor 8 for 48
    // kHz, 32 at factor 4 for 96 kHz, a product of 128 both times. The lower levels keep all 64
    // voices.
    const Row rows[] = { { 0, 48000, 64 }, { 1, 48000, 64 }, { 2, 48000, 64 }, { 3, 48000, 16 }, { 3, 96000, 32 } };

    for (const auto& r : rows)
    {
        SolvantrixAudioProcessor processor (false);
        testing::setParameter (processor, "main.quality", (float) r.q);
        // Asks for 64 voices, so that a smaller result comes from the quality level and not from
        // the user's setting.
        testing::setParameter (processor, "syn.voice.count", 64.0f);
        processor.setRateAndBufferSizeDetails (r.rate, 256);
        processor.prepareToPlay (r.rate, 256);
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        // A block without notes is enough: the limit is read from the statistics after processing
        // and does not depend on sounding voices.
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.getStatistics().voiceLimit.load(), r.limit) << r.q << " @ " << r.rate;
    }
}

} // namespace solvantrix
