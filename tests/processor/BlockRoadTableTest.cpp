// The block road end to end: notes played through processBlock and measured after the voices, so
// every stage of the road (controllers, rack, trim, transport, keyboard, meters, external input)
// is proven by what comes out, not by what the code says.

#include "support/ProcessorHarness.h"
#include "support/QualityChurn.h"
#include "ui/content/AudioFilePlayer.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    constexpr double rate = 48000.0;

    // The setup runs before prepareToPlay, so its values are already in force when the engine is
    // prepared; the Eco test below relies on this for its quality level. The block size is what
    // the processor is told to expect, and some tests render larger blocks.
    std::unique_ptr<SolvantrixAudioProcessor>
    makeSynth (int block = 256, const std::function<void (SolvantrixAudioProcessor&)>& setup = {})
    {
        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        if (setup)
            setup (*processor);
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
        return processor;
    }

    // The buffer goes in cleared, so the external input is silent and whatever comes back was made
    // by the instrument. MIDI is taken by value because processBlock wants a buffer it may change.
    juce::AudioBuffer<float> render (SolvantrixAudioProcessor& processor, juce::MidiBuffer midi = {}, int samples = 256)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        buffer.clear();
        processor.processBlock (buffer, midi);
        return buffer;
    }

    juce::MidiBuffer atStart (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        return midi;
    }

    // Channel 1 at velocity 100; the position is the sample inside the block at which the note
    // falls.
    juce::MidiBuffer noteOn (int note, int position = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), position);
        return midi;
    }

    // The louder of the two channels. The buffer must have both.
    float peak (const juce::AudioBuffer<float>& b)
    {
        return juce::jmax (b.getMagnitude (0, 0, b.getNumSamples()), b.getMagnitude (1, 0, b.getNumSamples()));
    }

    // A play head with a fixed position of 0 that reports itself stopped unless told otherwise, so
    // tempo is the only thing the tests here change.
    struct HostTransport : juce::AudioPlayHead
    {
        double bpm = 120.0;
        bool playing = false;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm);
            info.setPpqPosition (0.0);
            info.setIsPlaying (playing);
            return info;
        }
    };

    // Uses the highest voice age as the number of notes started. This holds as long as the engine
    // numbers its voices one by one from 1; counting the slots would miss notes whose slot has
    // been used again.
    int notesStarted (const SynthEngine& engine)
    {
        uint32_t newest = 0;
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            newest = juce::jmax (newest, engine.getVoice (slot).age);
        return (int)newest;
    }
} // namespace

TEST (BlockRoad, MidiReachesTheEngineAsTheRoadScalesIt)
{
    // One message, the value to look at in the engine and the number it must show.
    struct Row
    {
        const char* what;
        juce::MidiMessage message;
        std::function<float (const SynthEngine&)> read;
        float expected;
    };
    const auto wheel = [] (const SynthEngine& e) { return e.modWheel; };
    const auto bend = [] (const SynthEngine& e) { return e.pitchBend; };
    // Controllers and pressure are divided by 127. Bend is (value - 8192) / 8192: 0 gives -1,
    // 12288 gives 0.5, and the top value 16383 stops just short of 1. The channels differ on
    // purpose, so no row depends on channel 1 alone.
    const std::vector<Row> rows{
        { "mod wheel", juce::MidiMessage::controllerEvent (3, 1, 64), wheel, 64.0f / 127.0f },
        { "breath", juce::MidiMessage::controllerEvent (1, 2, 100), [] (const SynthEngine& e) { return e.breath; },
          100.0f / 127.0f },
        { "expression", juce::MidiMessage::controllerEvent (16, 11, 30),
          [] (const SynthEngine& e) { return e.expression; }, 30.0f / 127.0f },
        { "channel pressure", juce::MidiMessage::channelPressureChange (2, 100),
          [] (const SynthEngine& e) { return e.channelPressure; }, 100.0f / 127.0f },
        { "poly pressure on the held note", juce::MidiMessage::aftertouchChange (1, 60, 90),
          [] (const SynthEngine& e) { return e.getVoice (0).polyPressure; }, 90.0f / 127.0f },
        { "poly pressure on another note", juce::MidiMessage::aftertouchChange (1, 61, 90),
          [] (const SynthEngine& e) { return e.getVoice (0).polyPressure; }, 0.0f },
        { "bend down", juce::MidiMessage::pitchWheel (1, 0), bend, -1.0f },
        { "bend centre", juce::MidiMessage::pitchWheel (1, 8192), bend, 0.0f },
        { "bend up", juce::MidiMessage::pitchWheel (1, 16383), bend, 8191.0f / 8192.0f },
        { "bend three quarters", juce::MidiMessage::pitchWheel (1, 12288), bend, 0.5f },
    };

    for (const auto& row : rows)
    {
        // A fresh processor for each row, so no value is left over from the row before. The note
        // comes first because poly pressure needs a sounding voice in slot 0.
        auto processor = makeSynth();
        render (*processor, noteOn (60));
        render (*processor, atStart (row.message));
        EXPECT_NEAR (row.read (processor->getEngine()), row.expected, 1.0e-6f) << row.what;
    }
}

TEST (BlockRoad, TheFifteenDefaultControllersDriveTheirParameters)
{
    // Controller number and the parameter it drives while nothing has been learned.
    const std::vector<std::pair<int, const char*>> map{
        { 5, "syn.voice.glide" }, { 16, "syn.macro8" },        { 17, "syn.macro4" },      { 18, "syn.macro6" },
        { 19, "syn.macro7" },     { 71, "syn.flt.reso" },      { 72, "syn.amp.release" }, { 73, "syn.amp.attack" },
        { 74, "syn.flt.cutoff" }, { 76, "syn.flt.envAmount" }, { 77, "syn.fenv.decay" },  { 82, "syn.macro1" },
        { 83, "syn.macro2" },     { 85, "syn.macro3" },        { 93, "syn.macro5" },
    };
    ASSERT_EQ (map.size(), 15u);

    auto processor = makeSynth();
    juce::MidiBuffer midi;
    // Each controller gets its own channel from 1 to 15, its own sample and its own value from 10
    // to 108, so two swapped assignments cannot both look right.
    for (size_t i = 0; i < map.size(); ++i)
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + (int)i, map[i].first, 10 + 7 * (int)i), (int)i);
    render (*processor, midi);

    for (size_t i = 0; i < map.size(); ++i)
    {
        auto* parameter = processor->getParameterTree().getParameter (map[i].second);
        ASSERT_NE (parameter, nullptr) << map[i].second;
        // value / 127, snapped to the parameter's own steps
        const auto asSet = parameter->convertTo0to1 (parameter->convertFrom0to1 ((float)(10 + 7 * (int)i) / 127.0f));
        EXPECT_NEAR (parameter->getValue(), asSet, 1.0e-6f) << "CC " << map[i].first << " -> " << map[i].second;
    }

    // Every other controller below 120 leaves the parameters where they are.
    const auto before = processor->getParameterTree().copyState().toXmlString();
    // The 105 remaining controllers, each at its highest value, where an unwanted effect would be
    // largest.
    juce::MidiBuffer others;
    int position = 0;
    for (int cc = 0; cc < 120; ++cc)
        if (std::none_of (map.begin(), map.end(), [cc] (const auto& e) { return e.first == cc; }))
            others.addEvent (juce::MidiMessage::controllerEvent (1, cc, 127), position++ % 256);
    render (*processor, others);
    // Comparing the whole tree as text catches a change in any parameter, not only in the fifteen
    // mapped ones.
    EXPECT_EQ (processor->getParameterTree().copyState().toXmlString(), before);
}

TEST (BlockRoad, AllSoundOffAndAllNotesOffForgetTheHeldKeys)
{
    // A key held in mode Off reaches the arpeggiator when the mode changes; after 120 or 123 none is held.
    for (const int cc : { -1, 120, 123 })
    {
        // The release is set so that the note's tail has ended within the ten silent blocks below,
        // 2560 samples or about 53 ms. A tail still sounding would break the check for exact
        // silence.
        auto processor =
            makeSynth (256, [] (SolvantrixAudioProcessor& p) { setParameter (p, "syn.amp.release", 1.0f); });
        render (*processor, noteOn (60));
        // The row with -1 sends nothing and is the control: it shows that a held key does reach
        // the arpeggiator, without which silence after 120 and 123 would prove nothing.
        if (cc >= 0)
            render (*processor, atStart (juce::MidiMessage::controllerEvent (1, cc, 0)));
        for (int i = 0; i < 10; ++i)
            render (*processor);
        setParameter (*processor, "syn.perf.mode", 1.0f);
        float loudest = 0.0f;
        // 40 blocks are about 213 ms, longer than a sixteenth at 120 BPM (125 ms), so at least one
        // step falls inside.
        for (int i = 0; i < 40; ++i)
            loudest = juce::jmax (loudest, peak (render (*processor)));
        if (cc < 0)
            EXPECT_GT (loudest, 0.01f) << "the held key plays in the arpeggiator";
        else
            EXPECT_EQ (loudest, 0.0f) << "CC " << cc;
    }
}

TEST (BlockRoad, TheRackIsInTheRoad)
{
    // Oscillator 1 panned left: the two channels differ until the width stage folds them at 0 %.
    const auto renderWith = [] (bool width)
    {
        // Both runs have the same pan and the same width amount. Only the switch of the stage
        // differs, so it alone can explain the result.
        auto processor = makeSynth (256,
                                    [width] (SolvantrixAudioProcessor& p)
                                    {
                                        setParameter (p, "syn.osc1.pan", -60.0f);
                                        setParameter (p, "syn.fx.width.on", width ? 1.0f : 0.0f);
                                        setParameter (p, "syn.fx.width.amount", 0.0f);
                                    });
        render (*processor, noteOn (57));
        // Measured in the block after the note's start. It is four times the prepared size, so the
        // processor must also cope with more samples than announced.
        return render (*processor, {}, 1024);
    };

    const auto plain = renderWith (false);
    const auto narrow = renderWith (true);
    float difference = 0.0f;
    for (int i = 0; i < 1024; ++i)
    {
        difference = juce::jmax (difference, std::abs (plain.getSample (0, i) - plain.getSample (1, i)));
        ASSERT_NEAR (narrow.getSample (0, i), narrow.getSample (1, i), 1.0e-6f) << i;
    }
    // Guards the comparison: the plain run must really differ between the channels, and the narrow
    // one must not be equal merely because it is silent.
    EXPECT_GT (difference, 0.05f);
    EXPECT_GT (peak (narrow), 0.05f);
}

TEST (BlockRoad, TheTrimRampsOverTheChunkAfterAChange)
{
    // Two identical instruments, one trimmed: their ratio is the trim gain, ramped linearly over the
    // first chunk after every change.
    const auto make = [] (float trimDb)
    { return makeSynth (256, [trimDb] (SolvantrixAudioProcessor& p) { setParameter (p, "syn.fx.trim", trimDb); }); };
    // The two must play the same notes and render the same number of blocks throughout; otherwise
    // their samples no longer match and the ratio means nothing.
    auto plain = make (0.0f);
    auto trimmed = make (-6.0f);
    const float g6 = std::pow (10.0f, -6.0f / 20.0f);
    const float g12 = std::pow (10.0f, -12.0f / 20.0f);

    // Divides sample by sample. Values near zero are skipped, since rounding would swamp their
    // ratio, and more than 200 must remain so that a nearly silent block cannot pass.
    const auto expectRatio = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b,
                                 const std::function<float (int)>& gain, const char* what)
    {
        int compared = 0;
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < a.getNumSamples(); ++k)
                if (std::abs (a.getSample (c, k)) > 1.0e-3f)
                {
                    ASSERT_NEAR (b.getSample (c, k) / a.getSample (c, k), gain (k), 2.0e-4f) << what << " sample " << k;
                    ++compared;
                }
        EXPECT_GT (compared, 200) << what;
    };

    const auto a1 = render (*plain, noteOn (60));
    // The trim starts from a gain of 1 even though -6 dB was set before preparation. At sample 128
    // the gain is 1 + (0.501 - 1) x 0.5, about 0.751.
    const auto b1 = render (*trimmed, noteOn (60));
    expectRatio (
        a1, b1, [&] (int k) { return 1.0f + (g6 - 1.0f) * (float)k / 256.0f; }, "first chunk");

    const auto a2 = render (*plain);
    const auto b2 = render (*trimmed);
    expectRatio (
        a2, b2, [&] (int) { return g6; }, "after the ramp");
    EXPECT_NEAR (g6, 0.501f, 1.0e-3f);

    // The new ramp starts from the gain reached before, not from 1: halfway through the block it
    // is midway between 0.501 and 0.251, about 0.376.
    setParameter (*trimmed, "syn.fx.trim", -12.0f);
    const auto a3 = render (*plain);
    const auto b3 = render (*trimmed);
    expectRatio (
        a3, b3, [&] (int k) { return g6 + (g12 - g6) * (float)k / 256.0f; }, "the change");
    expectRatio (
        render (*plain), render (*trimmed), [&] (int) { return g12; }, "after the change");
}

TEST (BlockRoad, AKeyOnTheKeyboardStateSoundsInTheNextBlock)
{
    auto processor = makeSynth();
    // Silence first, so the sound in the next block can only come from the key.
    EXPECT_EQ (peak (render (*processor)), 0.0f);
    // Pressed on the keyboard state, as an on-screen key would be; the block itself receives no
    // MIDI.
    processor->getKeyboardState().noteOn (1, 64, 0.8f);
    EXPECT_GT (peak (render (*processor)), 0.01f);
    EXPECT_EQ (processor->getEngine().getVoice (0).note, 64);
    // The velocity passes through a 7-bit MIDI value on its way, so 0.8 may move by up to one step
    // of 1/127.
    EXPECT_NEAR (processor->getEngine().getVoice (0).velocity, 0.8f, 1.0f / 127.0f);
}

TEST (BlockRoad, TheTransportSetsTheSyncedLfoAndTheTempos)
{
    // LFO 1 synced to "1/4" (one beat): a second per cycle at 60 BPM, half a second at 120.
    for (const auto& [bpm, cyclesPerQuarterSecond] : { std::pair{ 60.0, 0.25 }, std::pair{ 120.0, 0.5 } })
    {
        // Declared before the processor, so it is destroyed after it: the processor holds a plain
        // pointer to the play head.
        HostTransport transport;
        transport.bpm = bpm;
        auto processor = makeSynth (480,
                                    [] (SolvantrixAudioProcessor& p)
                                    {
                                        setParameter (p, "syn.lfo1.sync", 1.0f);
                                        setParameter (p, "syn.lfo1.division", 4.0f);
                                        setParameter (p, "syn.lfo1.dest", 1.0f);
                                        setParameter (p, "syn.lfo1.amount", 10.0f);
                                    });
        processor->setPlayHead (&transport);
        render (*processor, noteOn (60), 480);
        // Read after the block with the note, so the phase at which the LFO happens to start drops
        // out of the difference.
        const double start = processor->getEngine().getVoice (0).lfos[0].phase;
        for (int i = 0; i < 25; ++i) // 12000 samples
            render (*processor, {}, 480);
        const double moved = processor->getEngine().getVoice (0).lfos[0].phase - start;
        // The phase may have wrapped, which would make the difference negative; subtracting its
        // floor brings it back into 0 to 1. At 60 BPM a quarter of a second is 0.25 cycle, at 120
        // it is 0.5.
        EXPECT_NEAR (moved - std::floor (moved), cyclesPerQuarterSecond, 1.0e-6) << bpm;
        processor->setPlayHead (nullptr);
    }

    // The engine clamps to 10..999 (120 for none); the arpeggiator's steps follow the same tempo.
    for (const auto& [reported, engineTempo] :
         { std::pair{ 2000.0, 999.0 }, std::pair{ 0.0, 120.0 }, std::pair{ -50.0, 120.0 }, std::pair{ 300.0, 300.0 } })
    {
        HostTransport transport;
        transport.bpm = reported;
        auto processor = makeSynth (480, [] (SolvantrixAudioProcessor& p) { setParameter (p, "syn.perf.mode", 1.0f); });
        processor->setPlayHead (&transport);
        render (*processor, noteOn (60), 480);
        // With the first block this makes 100 x 480 = 48000 samples.
        for (int i = 0; i < 99; ++i) // one second
            render (*processor, {}, 480);
        EXPECT_EQ (processor->getEngine().getTempo(), engineTempo) << reported;
        const double sixteenthsPerSecond = engineTempo / 60.0 * 4.0;
        // At 120 BPM there are 8 sixteenths in a second, and one more note sounds at time zero: 9
        // expected, with one either way for a step that falls on the edge. At 999 the sum is 66 +
        // 1. The transport reports itself stopped, so the arpeggiator must run without it.
        EXPECT_NEAR (notesStarted (processor->getEngine()), std::floor (sixteenthsPerSecond) + 1.0, 1.0) << reported;
        processor->setPlayHead (nullptr);
    }

    auto processor = makeSynth();
    render (*processor);
    EXPECT_EQ (processor->getEngine().getTempo(), 120.0) << "no play head";
}

TEST (BlockRoad, TheSequencerSourceFollowsTheStepsModValues)
{
    // Mode 2 is the sequencer; mode 1, used at the end, is the arpeggiator.
    auto processor = makeSynth (512, [] (SolvantrixAudioProcessor& p) { setParameter (p, "syn.perf.mode", 2.0f); });
    auto& steps = processor->getSequencerSteps();
    // Sixteen different values from -0.75 to 0.75. None of them is 0, so the 0 expected after the
    // mode change cannot be a leftover step.
    for (int k = 0; k < SequencerSteps::numSteps; ++k)
        steps[k].mod.store (-0.75f + 0.1f * (float)(k % 16));

    render (*processor, noteOn (60), 512);
    std::set<float> seen;
    // 200 blocks of 512 are 102400 samples, more than the 96000 of one full pass, so each of the
    // sixteen values turns up.
    for (int i = 0; i < 200; ++i) // sixteen steps of 6000 samples at 120 BPM
    {
        render (*processor, {}, 512);
        const int step = processor->getArpSequencer().getCurrentStep();
        ASSERT_GE (step, 0);
        // The step is read after the block, so the engine must hold the value of the step the
        // block ended on.
        EXPECT_FLOAT_EQ (processor->getEngine().sequencerMod, steps[step].mod.load()) << "step " << step;
        seen.insert (processor->getEngine().sequencerMod);
    }
    EXPECT_EQ (seen.size(), 16u);

    setParameter (*processor, "syn.perf.mode", 1.0f);
    render (*processor, {}, 512);
    EXPECT_EQ (processor->getEngine().sequencerMod, 0.0f) << "only the sequencer drives the source";
}

TEST (BlockRoad, MetersFollowEachBlock)
{
    auto processor = makeInputProbe (rate, 512);

    // Peaks are the block's own.
    renderConstant (*processor, 0.8f, 1);
    // A quieter block after a loud one: a meter that held or slowly released its peak would still
    // read more than 0.2.
    renderConstant (*processor, 0.2f, 1);
    EXPECT_NEAR (processor->getLevels().outputPeak[0].load(), 0.2f, 1.0e-6f);
    EXPECT_NEAR (processor->getLevels().inputPeak[1].load(), 0.2f, 1.0e-6f);

    // The first sample counts like any other.
    juce::AudioBuffer<float> spike (2, 512);
    fill (spike, 0.1f);
    // Opposite signs on the two channels, so a meter that forgot the absolute value would miss the
    // negative one.
    spike.setSample (0, 0, -0.6f);
    spike.setSample (1, 0, 0.6f);
    juce::MidiBuffer none;
    processor->processBlock (spike, none);
    EXPECT_NEAR (processor->getLevels().inputPeak[0].load(), 0.6f, 1.0e-6f);
    EXPECT_NEAR (processor->getLevels().outputPeak[1].load(), 0.6f, 1.0e-6f);

    // The clip flag stays until the meter takes it.
    EXPECT_FALSE (processor->getLevels().clipped.load());
    renderConstant (*processor, 1.5f, 1);
    renderConstant (*processor, 0.1f, 3);
    // Reads and clears in one step, so a clip raised in between by the audio thread cannot be
    // lost.
    EXPECT_TRUE (processor->getLevels().clipped.exchange (false));
    renderConstant (*processor, 0.1f, 1);
    EXPECT_FALSE (processor->getLevels().clipped.load());

    // The largest block survives a new preparation.
    renderConstant (*processor, 0.1f, 1, 2048);
    // A smaller block size is prepared after a block of 2048, and the statistic must not start
    // again from it.
    processor->prepareToPlay (rate, 128);
    renderConstant (*processor, 0.1f, 1, 128);
    EXPECT_EQ (processor->getStatistics().largestBlock.load(), 2048);
}

TEST (BlockRoad, MonoBusesFeedAndMeterBothSlots)
{
    // Changes the main buses on a copy of the processor's own layout, so the others stay as they
    // are. The layout has to be set before prepareToPlay, which prepares for the channels then in
    // force.
    const auto make = [] (juce::AudioChannelSet input, juce::AudioChannelSet output)
    {
        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (0) = input;
        layout.outputBuses.getReference (0) = output;
        EXPECT_TRUE (processor->setBusesLayout (layout));
        setParameter (*processor, "syn.extLevel", 100.0f);
        processor->setRateAndBufferSizeDetails (rate, 512);
        processor->prepareToPlay (rate, 512);
        return processor;
    };

    // A mono input reaches both output channels.
    auto monoIn = make (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo());
    juce::AudioBuffer<float> buffer (2, 512);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.4f, 512);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.9f, 512); // an output channel only
    juce::MidiBuffer midi;
    // Input and output share one buffer. If the 0.9 in channel 1 were read as input, it would show
    // in the output or in the meter; both must read 0.4.
    monoIn->processBlock (buffer, midi);
    EXPECT_NEAR (buffer.getSample (0, 100), 0.4f, 1.0e-6f);
    EXPECT_NEAR (buffer.getSample (1, 100), 0.4f, 1.0e-6f);
    EXPECT_NEAR (monoIn->getLevels().inputPeak[1].load(), 0.4f, 1.0e-6f);

    // A mono output is metered before and after the lab, and both peak slots read channel 0.
    auto monoOut = make (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono());
    juce::AudioBuffer<float> single (1, 512);
    juce::FloatVectorOperations::fill (single.getWritePointer (0), 0.3f, 512);
    monoOut->processBlock (single, midi);
    EXPECT_NEAR (single.getSample (0, 511), 0.3f, 1.0e-6f);
    // Each sample is counted once, and the count must be a full block although there is only one
    // channel to read.
    EXPECT_EQ (monoOut->getLevels().preLoFi.drain().sampleCount, 512);
    EXPECT_EQ (monoOut->getLevels().postLoFi.drain().sampleCount, 512);
    EXPECT_NEAR (monoOut->getLevels().outputPeak[0].load(), 0.3f, 1.0e-6f);
    EXPECT_NEAR (monoOut->getLevels().outputPeak[1].load(), 0.3f, 1.0e-6f);
}

TEST (BlockRoad, TheFilePlayerIsTheInputWhenChosen)
{
    // A constant stereo file through the standalone's player: it replaces the live input whole.
    const auto file =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("road", ".wav");
    {
        juce::AudioBuffer<float> audio (2, 48000);
        juce::FloatVectorOperations::fill (audio.getWritePointer (0), 0.25f, 48000);
        juce::FloatVectorOperations::fill (audio.getWritePointer (1), -0.5f, 48000);
        juce::WavAudioFormat wav;
        // The writer takes over the stream. Both are gone at the closing brace, which completes
        // the file before the player opens it.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 48000.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (audio, 0, 48000);
    }

    // The wrapper type is taken when the processor is constructed, so this has to stand before it.
    WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor processor (true);
    ASSERT_NE (processor.getFilePlayer(), nullptr);
    setParameter (processor, "syn.extLevel", 100.0f);
    processor.setRateAndBufferSizeDetails (rate, 256);
    processor.prepareToPlay (rate, 256);
    ASSERT_TRUE (processor.getFilePlayer()->open (file, nullptr));
    processor.getFilePlayer()->play();
    processor.setInputSource (SolvantrixAudioProcessor::InputSource::file);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // The player needs real time before it delivers, so blocks are tried up to 400 times, 5 ms
    // apart, about two seconds. Sound in both the first and the last sample means the block was
    // filled from end to end.
    bool steady = false;
    for (int attempt = 0; attempt < 400 && !steady; ++attempt)
    {
        fill (buffer, 0.9f); // a live input that must not be heard
        processor.processBlock (buffer, midi);
        steady = buffer.getSample (0, 0) != 0.0f && buffer.getSample (0, 255) != 0.0f;
        if (!steady)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
    ASSERT_TRUE (steady) << "the player never delivered";

    // Measured on a new block. Had the live 0.9 been let through, the wait above would have ended
    // at once and these values would expose it.
    fill (buffer, 0.9f);
    processor.processBlock (buffer, midi);
    for (int k = 0; k < 256; ++k)
    {
        ASSERT_NEAR (buffer.getSample (0, k), 0.25f, 1.0e-5f) << k;
        ASSERT_NEAR (buffer.getSample (1, k), -0.5f, 1.0e-5f) << k;
    }
    EXPECT_NEAR (processor.getLevels().inputPeak[1].load(), 0.5f, 1.0e-5f);

    // Playing is stopped and the resources are released before the file is deleted, since the
    // player still has it open.
    processor.getFilePlayer()->stopAndRewind();
    processor.releaseResources();
    file.deleteFile();
}

TEST (BlockRoad, TheScopeShowsInputChannelZero)
{
    auto processor = makeInputProbe (rate, 256);
    float drained[8192];
    // Empties whatever the preparation may have left in the queue, so the 256 samples counted
    // below belong to this block.
    while (processor->getScopeFifo().pull (drained, 8192) > 0)
    {
    }

    juce::AudioBuffer<float> buffer (2, 256);
    // Different levels tell the sources apart: channel 1 would show 0.7 and a mix of both 0.5.
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 0.3f, 256);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), 0.7f, 256);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    ASSERT_EQ (processor->getScopeFifo().pull (drained, 8192), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (drained[i], 0.3f) << i;
}

TEST (BlockRoad, TheExternalInputRampsInOverTwentyMilliseconds)
{
    auto processor = makeInputProbe (rate, 1024);
    setParameter (*processor, "syn.extLevel", 0.0f);
    // Prepared again with the level at 0, so the ramp is at rest there and the next change starts
    // from silence.
    processor->prepareToPlay (rate, 1024);
    EXPECT_EQ (renderConstant (*processor, 0.5f, 1, 1024).getMagnitude (0, 0, 1024), 0.0f);

    setParameter (*processor, "syn.extLevel", 100.0f);
    // 20 ms are 960 samples. The first sample already moves by 1/960, sample 479 is at half
    // (0.25), sample 959 reaches 0.5, and the last 64 stay there.
    const auto out = renderConstant (*processor, 0.5f, 1, 1024);
    for (int k = 0; k < 1024; ++k)
        ASSERT_NEAR (out.getSample (1, k), 0.5f * juce::jmin (1.0f, (float)(k + 1) / 960.0f), 3.0e-6f) << k;
}

TEST (BlockRoad, AtEcoTheDefaultSawStartsExactlyTwoSamplesAfterItsNote)
{
    // Oscillators 1 to 3 read through the band-limiting ring, two samples late.
    for (const int position : { 0, 37, 100, 200 })
    {
        auto processor = makeSynth (256, [] (SolvantrixAudioProcessor& p) { setParameter (p, "main.quality", 0.0f); });
        ASSERT_EQ (processor->getAppliedQuality(), 0);
        const auto block = render (*processor, noteOn (69, position));
        int first = -1;
        // Looks for the first sample that is not exactly 0, so even the faintest early output
        // counts. If none is found, -1 remains and the check fails.
        for (int i = 0; i < 256 && first < 0; ++i)
            if (block.getSample (0, i) != 0.0f)
                first = i;
        // A note at 37 is first heard at 39. The four positions show that the delay does not
        // depend on where in the block the note falls.
        EXPECT_EQ (first, position + 2) << position;
    }
}

TEST (QualityChange, NoBlockOfTheSwitchNeedsTheOutputRepairs)
{
    // With the guard off and the voices quiet, nothing at the output hides a partly prepared engine:
    // every sample stays finite and below full scale, and the repair counter stays 0.
    SolvantrixAudioProcessor processor (false);
    setParameter (processor, "main.guard", 0.0f);
    setParameter (processor, "syn.volume", -24.0f);
    processor.setRateAndBufferSizeDetails (rate, 128);
    processor.prepareToPlay (rate, 128);

    const auto counts = churnQualityWhilePlaying (processor);

    // Without any block played, the zeros below would be empty proof.
    EXPECT_GT (counts.blocks, 0);
    EXPECT_EQ (counts.samplesOutOfRange, 0);
    EXPECT_EQ (processor.getStatistics().nonFiniteRepaired.load(), 0u);
    EXPECT_FALSE (processor.getLevels().clipped.load());
}

TEST (HostFacing, EdgesOfProgramsAndState)
{
    SolvantrixAudioProcessor processor (false);

    // An empty learn map is still written, and reading it back learns nothing.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize());
    ASSERT_NE (xml, nullptr);

    // A sound that is no entry of the list (a generated one) has index -1: the host still reads 0.
    {
        // Works on a copy, since the original element is needed again below for the learn map.
        auto generated = std::make_unique<juce::XmlElement> (*xml);
        auto* synth = generated->getChildByName ("SYNTH");
        ASSERT_NE (synth, nullptr);
        synth->setAttribute ("index", -1);
        synth->setAttribute ("preset", "Generated");
        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (*generated, data);
        SolvantrixAudioProcessor other (false);
        other.setStateInformation (data.getData(), (int)data.getSize());
        // Confirms the case first: the manager keeps -1 inside, while the number shown to the host
        // must stay a valid index.
        ASSERT_EQ (other.getPresetManager().getCurrentIndex(), -1);
        EXPECT_EQ (other.getCurrentProgram(), 0);
    }
    auto* learn = xml->getChildByName ("MIDILEARN");
    ASSERT_NE (learn, nullptr);
    EXPECT_EQ (learn->getNumChildElements(), 0);

    SolvantrixAudioProcessor fresh (false);
    // An assignment is made before the restore, so the empty map has something to clear; otherwise
    // -1 everywhere would only show that a new processor has learned nothing.
    fresh.getMidiLearn().assign (20, fresh.parameterIndexForId ("syn.flt.cutoff"));
    fresh.setStateInformation (state.getData(), (int)state.getSize());
    for (int cc = 0; cc < 120; ++cc)
        ASSERT_EQ (fresh.getMidiLearn().parameterFor (cc), -1) << cc;
}

TEST (HostFacing, TheStandaloneComesOutOfBypassAfterDataItCannotRead)
{
    // Has to be in force before the constructor runs, as the processor takes its wrapper type
    // there.
    WrapperScope standalone (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor processor (true);
    ASSERT_TRUE (processor.getIsStandaloneMain());
    processor.setStateInformation (nullptr, 0); // the fresh start

    for (const juce::String garbage : { "not a state", "" })
    {
        // Switched on again in each round, so each piece of unreadable data has to clear it by
        // itself.
        setParameter (processor, "main.bypass", 1.0f);
        // The extra byte is the closing zero of the text, so the block is never of size 0, unlike
        // the call for the fresh start.
        juce::MemoryBlock data (garbage.toRawUTF8(), garbage.getNumBytesAsUTF8() + 1);
        processor.setStateInformation (data.getData(), (int)data.getSize());
        EXPECT_EQ (parameterValue (processor, "main.bypass"), 0.0f) << garbage;
    }
}

} // namespace solvantrix

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (BlockRoadEdges, TheLowestIndexKeyAndRepairCount)
{
    // Key 0 held in mode Off reaches the arpeggiator at the mode change.
    {
        // Note 0 is a real key: code that took 0 for "no key held" would lose it here and pass
        // with any other note.
        auto processor = makeSynth();
        render (*processor, noteOn (0));
        setParameter (*processor, "syn.perf.mode", 1.0f);
        for (int i = 0; i < 4; ++i)
            render (*processor);
        bool playing = false;
        // The gate is asked for as well, so a slot that merely reads note 0 does not count as
        // playing.
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            playing = playing ||
                      (processor->getEngine().getVoice (slot).note == 0 && processor->getEngine().getVoice (slot).gate);
        EXPECT_TRUE (playing);
    }

    // The first parameter of the list (index 0, "syn.osc1.wave") learns like any other.
    {
        auto processor = makeSynth();
        ASSERT_TRUE (processor->isMidiLearnable (0));
        // Arming names the parameter, and the next controller to arrive is bound to it. CC 20 is
        // none of the fifteen defaults. Afterwards nothing is armed, so a second controller would
        // not take the place over.
        processor->getMidiLearn().arm (0);
        render (*processor, atStart (juce::MidiMessage::controllerEvent (1, 20, 127)));
        EXPECT_EQ (processor->getMidiLearn().parameterFor (20), 0);
        EXPECT_EQ (processor->getMidiLearn().getArmed(), -1);
    }

    // One non-finite output sample is one repair.
    {
        auto processor = makeInputProbe (rate, 512);
        // A gain of 12 dB is nearly 4, so 1.0e38 becomes about 4.0e38, beyond the largest float
        // (about 3.4e38), and turns infinite only at the output. The input itself is still finite.
        setParameter (*processor, "main.output", 12.0f);
        // With the guard on, the peak could be dealt with before the repair stage sees it.
        setParameter (*processor, "main.guard", 0.0f);
        processor->prepareToPlay (rate, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        buffer.clear();
        buffer.setSample (0, 300, 1.0e38f);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
        EXPECT_EQ (processor->getStatistics().nonFiniteRepaired.load(), 1u);
        // The sample is replaced by silence, not by the largest value allowed.
        EXPECT_EQ (buffer.getSample (0, 300), 0.0f);
    }
}

TEST (QualityChange, ALevelChangeFromEcoIsApplied)
{
    SolvantrixAudioProcessor processor (false);
    // Set before the preparation, so Eco is the level in force and the later change is a real
    // switch.
    setParameter (processor, "main.quality", 0.0f);
    processor.setRateAndBufferSizeDetails (rate, 256);
    processor.prepareToPlay (rate, 256);
    ASSERT_EQ (processor.getAppliedQuality(), 0);
    setParameter (processor, "main.quality", 2.0f);
    // The tick is called by hand, because the test runs no message loop that would fire the timer.
    // It completes the change without a block being played.
    processor.timerTick();
    EXPECT_EQ (processor.getAppliedQuality(), 2);
    // Checks the engine too, so the new level is not merely noted but has reached the filter.
    EXPECT_EQ (processor.getEngine().getFilterOversampling(), 2);
}

} // namespace solvantrix
