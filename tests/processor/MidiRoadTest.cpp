// MIDI through the block road: events act after exactly the audio before them, the channel is ignored,
// and the channel-mode controllers do what a musician expects.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Gives a private instance at 48 kHz. The rate and block size are stored first because
    // prepareToPlay does not set what getSampleRate and getBlockSize return.
    std::unique_ptr<SolvantrixAudioProcessor> makeSynth (int block = 256)
    {
        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        processor->setRateAndBufferSizeDetails (48000.0, block);
        processor->prepareToPlay (48000.0, block);
        return processor;
    }

    // MIDI is taken by value because processBlock needs a buffer it may modify, while callers pass
    // temporaries or reuse theirs. The audio starts cleared, so whatever is not zero afterwards
    // came from the processor. Successive calls on one processor form a continuous stream.
    juce::AudioBuffer<float> render (SolvantrixAudioProcessor& processor, juce::MidiBuffer midi, int samples = 256)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        buffer.clear();
        processor.processBlock (buffer, midi);
        return buffer;
    }

    // Index of the first sample that is not exactly zero on either channel, or -1 for a silent
    // block.
    int firstSound (const juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (0, i) != 0.0f || buffer.getSample (1, i) != 0.0f)
                return i;
        return -1;
    }

    // Louder of the two channels from sample `from` to the end. The buffer needs two channels, and
    // `from` must not exceed its length.
    float peak (const juce::AudioBuffer<float>& b, int from = 0)
    {
        return juce::jmax (b.getMagnitude (0, from, b.getNumSamples() - from), b.getMagnitude (1, from, b.getNumSamples() - from));
    }
}

TEST (MidiRoad, ANoteActsAfterExactlyTheAudioBeforeIt)
{
    struct Case { int position; int channel; int expectedStart; };
    // Position -5 lies before the block and acts at its start; 300 lies beyond the 256 samples and
    // must wait for the next block. Channels 1, 7 and 16 must all play alike.
    const Case cases[] = { { -5, 1, 0 }, { 0, 7, 0 }, { 100, 16, 100 }, { 300, 1, -1 } };

    for (const auto& c : cases)
    {
        auto processor = makeSynth();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (c.channel, 69, (juce::uint8) 127), c.position);
        const auto block = render (*processor, midi);
        const auto start = firstSound (block);

        if (c.expectedStart < 0)
        {
            EXPECT_EQ (start, -1) << c.position;
            // The second block carries no MIDI of its own, so sound here shows that the event at
            // 300 was kept, not dropped.
            EXPECT_GT (peak (render (*processor, {})), 0.0f) << "the late note sounds in the next block";
        }
        else
        {
            EXPECT_GE (start, c.expectedStart) << c.position;
            // The note may never be early, but it may be up to 15 samples late: for position 100,
            // the first sound must fall within 100 to 115.
            EXPECT_LT (start, c.expectedStart + 16) << c.position;
        }
    }
}

TEST (MidiRoad, AControllerAtAPositionActsThereToo)
{
    auto processor = makeSynth();
    // The note starts one block earlier, so it already sounds at sample 0 of the block that is
    // measured.
    render (*processor, [] { juce::MidiBuffer m; m.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0); return m; }());

    juce::MidiBuffer midi;
    // Sent on channel 3 although the note came in on channel 1. From sample 100 on the output must
    // be exactly zero, so no release tail is allowed.
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 120, 0), 100);  // all sound off
    const auto block = render (*processor, midi);

    EXPECT_GT (block.getMagnitude (0, 0, 100), 0.0f);
    EXPECT_EQ (peak (block, 100), 0.0f);
}

TEST (MidiRoad, SustainPedalHoldsAndAllNotesOffReleases)
{
    auto processor = makeSynth();
    juce::MidiBuffer midi;
    // Events at the same position keep the order in which they were added, so the pedal is down
    // before the note starts and well before the key is released at sample 10.
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 64, 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 10);
    render (*processor, midi);

    // 100 blocks of 256 samples at 48 kHz are 0.53 s. Without the pedal the note would have died
    // away by then.
    for (int i = 0; i < 100; ++i)  // about 0.5 s: longer than the release
        render (*processor, {});
    EXPECT_GT (peak (render (*processor, {})), 0.01f) << "the pedal holds the released note";

    juce::MidiBuffer pedalUp;
    // The pedal went down on channel 2 and comes up on channel 1, so the pedal state must be
    // shared by all channels.
    pedalUp.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    render (*processor, pedalUp);
    for (int i = 0; i < 200; ++i)
        render (*processor, {});
    EXPECT_EQ (processor->getEngine().countSoundingVoices(), 0);

    juce::MidiBuffer chord;
    for (auto note : { 60, 64, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    render (*processor, chord);
    juce::MidiBuffer allOff;
    allOff.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    const auto releasing = render (*processor, allOff);
    EXPECT_GT (peak (releasing), 0.0f) << "123 releases, it does not cut";
    // 200 blocks are about 1.07 s, enough for the release to finish and the voices to stop
    // counting as sounding.
    for (int i = 0; i < 200; ++i)
        render (*processor, {});
    EXPECT_EQ (processor->getEngine().countSoundingVoices(), 0);
}

TEST (MidiRoad, ResetAllControllersRestoresFullExpression)
{
    auto processor = makeSynth();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 127), 0);
    // 16383 is the top of the 14-bit range and lies 8191 above the centre of 8192. A scale of
    // 8191/8192 = 0.99988 is within the 0.001 tolerance below.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 0);
    render (*processor, midi);
    EXPECT_EQ (processor->getEngine().expression, 0.0f);
    EXPECT_EQ (processor->getEngine().modWheel, 1.0f);
    EXPECT_NEAR (processor->getEngine().pitchBend, 1.0f, 1.0e-3f);

    juce::MidiBuffer reset;
    // Arrives on channel 5 but must reset what channel 1 set. The rest values differ: expression
    // returns to 1, mod wheel and bend to 0, so zeroing everything would fail.
    reset.addEvent (juce::MidiMessage::controllerEvent (5, 121, 0), 0);
    render (*processor, reset);
    EXPECT_EQ (processor->getEngine().expression, 1.0f);
    EXPECT_EQ (processor->getEngine().modWheel, 0.0f);
    EXPECT_EQ (processor->getEngine().pitchBend, 0.0f);
}

TEST (MidiRoad, DefaultControllerMapAndLearnedControllers)
{
    auto processor = makeSynth();
    const auto cutoffIndex = processor->parameterIndexForId ("syn.flt.cutoff");
    const auto volumeIndex = processor->parameterIndexForId ("syn.volume");
    // An unknown id gives -1. Stopping here keeps such an index out of arm and assign below.
    ASSERT_GE (cutoffIndex, 0);
    ASSERT_GE (volumeIndex, 0);

    auto* cutoff = processor->getParameterTree().getParameter ("syn.flt.cutoff");
    auto* volume = processor->getParameterTree().getParameter ("syn.volume");

    juce::MidiBuffer cc74;
    cc74.addEvent (juce::MidiMessage::controllerEvent (9, 74, 0), 0);
    render (*processor, cc74);
    EXPECT_FLOAT_EQ (cutoff->getValue(), 0.0f) << "CC 74 drives cutoff by default";

    // Arming waits for the next controller. Cutoff stands at 0 after CC 74, so a value of 1 below
    // can only come from CC 20 itself.
    processor->getMidiLearn().arm (cutoffIndex);
    juce::MidiBuffer cc20;
    cc20.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    render (*processor, cc20);
    EXPECT_EQ (processor->getMidiLearn().parameterFor (20), cutoffIndex);
    EXPECT_FLOAT_EQ (cutoff->getValue(), 1.0f) << "the learning message already moves the parameter";

    // Assigns directly, without arming, and takes CC 74 away from its built-in target.
    processor->getMidiLearn().assign (74, volumeIndex);
    const auto cutoffBefore = cutoff->getValue();
    juce::MidiBuffer cc74high;
    cc74high.addEvent (juce::MidiMessage::controllerEvent (1, 74, 127), 0);
    render (*processor, cc74high);
    EXPECT_FLOAT_EQ (volume->getValue(), 1.0f);
    EXPECT_FLOAT_EQ (cutoff->getValue(), cutoffBefore) << "a learned controller replaces its default role";

    processor->getMidiLearn().arm (volumeIndex);
    juce::MidiBuffer modeMessage;
    modeMessage.addEvent (juce::MidiMessage::controllerEvent (1, 121, 0), 0);
    render (*processor, modeMessage);
    EXPECT_EQ (processor->getMidiLearn().getArmed(), volumeIndex) << "channel mode messages never learn";
}

TEST (Processor, LearnabilityExcludesQualityAndBypass)
{
    SolvantrixAudioProcessor processor (false);
    EXPECT_TRUE (processor.isMidiLearnable (processor.parameterIndexForId ("syn.flt.cutoff")));
    EXPECT_TRUE (processor.isMidiLearnable (processor.parameterIndexForId ("lofi.mix")));
    EXPECT_FALSE (processor.isMidiLearnable (processor.parameterIndexForId ("main.quality")));
    EXPECT_FALSE (processor.isMidiLearnable (processor.parameterIndexForId ("main.bypass")));
    // -1 is what parameterIndexForId returns for an unknown id, so a failed lookup can be passed
    // on unchecked.
    EXPECT_FALSE (processor.isMidiLearnable (-1));
    EXPECT_FALSE (processor.isMidiLearnable (388));
    // Ids are matched with their case.
    EXPECT_EQ (processor.parameterIndexForId ("SYN.FLT.CUTOFF"), -1);
    // Pins the position in the parameter list: adding or removing a parameter ahead of main.output
    // shifts its index and fails here.
    EXPECT_EQ (processor.parameterIndexForId ("main.output"), 384);
}

} // namespace solvantrix

namespace solvantrix
{

TEST (MidiRoad, AMonoOutputCarriesHalfOfEachSynthChannel)
{
    // Each call builds a fresh processor, so both renders start from the same state and can be
    // compared sample by sample.
    const auto renderChord = [] (bool mono)
    {
        SolvantrixAudioProcessor processor (false);
        // Panning the oscillator off centre makes left and right differ. With equal channels, a
        // mono output that copied only one of them would pass unnoticed.
        setParameter (processor, "syn.osc1.pan", -60.0f);
        if (mono)
        {
            // The layout has to be changed before prepareToPlay, which sets the processor up for
            // the buses it finds.
            auto layout = processor.getBusesLayout();
            layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
            EXPECT_TRUE (processor.setBusesLayout (layout));
        }
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 110), 0);
        processor.processBlock (buffer, midi);
        // The peaks are copied out because the processor is destroyed when the lambda returns.
        const auto peaks = std::pair { processor.getLevels().outputPeak[0].load(), processor.getLevels().outputPeak[1].load() };
        return std::pair { buffer, peaks };
    };

    const auto [stereo, stereoPeaks] = renderChord (false);
    const auto [mono, monoPeaks] = renderChord (true);

    for (int i = 0; i < 256; ++i)
        ASSERT_NEAR (mono.getSample (0, i), 0.5f * (stereo.getSample (0, i) + stereo.getSample (1, i)), 1.0e-6f) << i;
    EXPECT_GT (stereoPeaks.first, 0.0f);
    EXPECT_EQ (monoPeaks.second, monoPeaks.first);
}

} // namespace solvantrix
