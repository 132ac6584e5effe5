// What a host can hand the processor that is not what it should be: MIDI bytes above 127, a beat position
// that is not a number, a reset while the rack still rings, and a state blob that is not UTF-8.

#include "support/ProcessorHarness.h"

#include <cmath>
#include <limits>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    using Extra = std::function<void (int block, juce::MidiBuffer&)>;

    // A note held from the first block; `extra` may add to any block. Returns both channels, block after block.
    std::vector<float> renderHeldNote (SolvantrixAudioProcessor& processor, int blocks, const Extra& extra)
    {
        // Each block appends 256 left samples and then 256 right ones, so 24 blocks give 12288
        // values.
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            // processBlock works in place, so without this the previous block's output would be
            // handed back as input.
            buffer.clear();
            midi.clear();
            // The note starts at sample 3 and gets no note-off here, so it stays held for the
            // whole render.
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
            // A default-constructed function tests false, which lets the reference render pass {}.
            // Calling an empty one would throw.
            if (extra)
                extra (b, midi);
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
        }
        return out;
    }

    // The absolute peak over both channels. The buffer must have at least two.
    float largest (const juce::AudioBuffer<float>& buffer)
    {
        return juce::jmax (buffer.getMagnitude (0, 0, buffer.getNumSamples()), buffer.getMagnitude (1, 0, buffer.getNumSamples()));
    }

    // A transport that always plays at 120 bpm. The test writes beats before each block, and the
    // value is passed on unchecked, which is how NaN and infinity reach the processor.
    struct ScriptedPlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setIsPlaying (true);
            info.setPpqPosition (beats);
            return info;
        }
        double beats = 0.0;
    };
}

TEST (MalformedMidi, DataBytesAbove127ChangeNothingInAnyPlayMode)
{
    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
    };
    // Raw bytes, because the point is values a well-formed message cannot carry. A MIDI data byte
    // ends at 127 (0x7f), so 0x80 is the smallest bad value, 0xc8 is 200 and 0xff is 255. The
    // status bytes are all on channel 1.
    const Case cases[] = {
        { "note-on key 255", { 0x90, 0xff, 0x64 } },
        { "note-on key 128", { 0x90, 0x80, 0x64 } },
        { "note-on velocity 200", { 0x90, 0x40, 0xc8 } },
        { "note-off key 200", { 0x80, 0xc8, 0x00 } },
        { "channel pressure 255", { 0xd0, 0xff } },
        { "channel pressure 128", { 0xd0, 0x80 } },
        { "controller 200", { 0xb0, 0xc8, 0x7f } },
        { "pitch bend", { 0xe0, 0xff, 0xff } },
    };

    for (const auto mode : { 0.0f, 1.0f })
    {
        // Each mode gets its own clean render to compare with, made with the same settings and the
        // same held note as the faulty ones.
        auto reference = makePreparedProcessor (rate, blockSize);
        setParameter (*reference, "syn.perf.mode", mode);
        const auto expected = renderHeldNote (*reference, 24, {});
        // Two silent renders would also be equal, so the reference must be audible for the
        // comparison to prove anything.
        ASSERT_GT (*std::max_element (expected.begin(), expected.end()), 0.01f);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " in play mode " + juce::String (mode));
            auto processor = makePreparedProcessor (rate, blockSize);
            setParameter (*processor, "syn.perf.mode", mode);
            const auto rendered = renderHeldNote (*processor, 24,
                                                  [&] (int block, juce::MidiBuffer& midi)
                                                  {
                                                      // The bad message arrives at sample 40 of blocks 2
                                                      // to 5, while the note is already sounding. The 18
                                                      // blocks after them show whether it left a lasting
                                                      // effect.
                                                      if (block >= 2 && block < 6)
                                                          midi.addEvent (c.bytes.data(), (int) c.bytes.size(), 40);
                                                  });
            ASSERT_EQ (rendered.size(), expected.size());
            size_t differing = 0;
            // The comparison is exact, so it relies on two fresh processors rendering identical
            // samples from identical input. A NaN counts as differing, because it is unequal to
            // everything.
            for (size_t i = 0; i < expected.size(); ++i)
                differing += rendered[i] != expected[i] ? 1u : 0u;
            EXPECT_EQ (differing, 0u);
        }
    }
}

TEST (NoteStop, TheStopMessageEndsOneNotesVoicesAtOnceAndNothingElse)
{
    auto processor = makePreparedProcessor (rate, blockSize);
    // With a release of 20 s, a stop that merely released the note would leave it sounding when it
    // is checked one block later.
    setParameter (*processor, "syn.amp.release", 20000.0f);
    // A note may sit in any voice slot, so all are searched. The slot must also be sounding, as a
    // matching note number alone does not show that the voice is still running.
    const auto sounding = [&] (int note)
    {
        for (int slot = 0; slot < SynthEngine::maxVoices; ++slot)
            if (processor->getEngine().getVoice (slot).note == note && processor->getEngine().getVoice (slot).isSounding())
                return true;
        return false;
    };

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto block = [&] (std::initializer_list<juce::MidiMessage> messages)
    {
        midi.clear();
        for (const auto& m : messages)
            midi.addEvent (m, 100);
        processor->processBlock (buffer, midi);
    };

    block ({ juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100) });
    block ({});

    // System-exclusive messages that only look like it change nothing.
    const juce::uint8 longer[] = { 0x7d, 'S', 'V', 'X', 48, 0 };
    // Each of the three lookalikes carries note 48 but departs in one respect: a byte too many,
    // another first byte, or another last letter. createSysExMessage adds the framing bytes
    // itself.
    const juce::uint8 otherMaker[] = { 0x7e, 'S', 'V', 'X', 48 };
    const juce::uint8 otherWord[] = { 0x7d, 'S', 'V', 'Y', 48 };
    block ({ juce::MidiMessage::createSysExMessage (longer, 6), juce::MidiMessage::createSysExMessage (otherMaker, 5),
             juce::MidiMessage::createSysExMessage (otherWord, 5) });
    EXPECT_TRUE (sounding (48));

    block ({ SolvantrixAudioProcessor::noteStopMessage (48) });
    EXPECT_FALSE (sounding (48)) << "held, with a 20 s release, and stopped";
    // Note 55 was started in the same block as 48 and is still held, so a stop that silenced every
    // voice would fail here.
    EXPECT_TRUE (sounding (55));
}

TEST (HostReset, ClearsThePlateAndDelayTailsAtOnce)
{
    auto processor = makePreparedProcessor (rate, blockSize);
    setParameter (*processor, "syn.fx.reverb.on", 1.0f);
    setParameter (*processor, "syn.fx.delay.on", 1.0f);
    auto* release = processor->getParameterTree().getParameter ("syn.amp.release");
    // This call takes the normalised 0 to 1 value, not milliseconds, so 0 is the bottom of the
    // parameter's range.
    release->setValueNotifyingHost (0.0f); // the shortest release

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
    processor->processBlock (buffer, midi);
    midi.clear();

    // Long after the voice has ended, only the rack's tails still sound.
    for (int b = 0; b < 80; ++b)
        processor->processBlock (buffer, midi);
    // With no voice sounding, whatever the buffer still holds must come from the effects.
    // Otherwise the silence after the reset could merely be the note ending.
    ASSERT_EQ (processor->getEngine().countSoundingVoices(), 0);
    ASSERT_GT (largest (buffer), 1.0e-4f) << "the tails should still ring before the reset";

    processor->reset();
    // The buffer still holds the last ringing block, which must not be fed back in as input. The
    // expected result is exactly zero, not just quiet.
    buffer.clear();
    processor->processBlock (buffer, midi);
    EXPECT_EQ (largest (buffer), 0.0f);
}

TEST (HostTransport, ANonFiniteBeatPositionIsTakenAsAbsent)
{
    auto processor = makePreparedProcessor (rate, blockSize);
    ScriptedPlayHead playHead;
    processor->setPlayHead (&playHead);

    // A global LFO synced to the host, on the pitch, is the path a position takes into the oscillators.
    setParameter (*processor, "syn.lfo1.mode", 1.0f);
    setParameter (*processor, "syn.lfo1.sync", 1.0f);
    setParameter (*processor, "syn.lfo1.dest", 1.0f);
    setParameter (*processor, "syn.lfo1.amount", 50.0f);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    float lastPeak = 0.0f;
    for (int b = 0; b < 60; ++b)
    {
        // At 120 bpm two beats pass each second, so block 30 starts at 30 * 256 / 48000 * 2 = 0.32
        // beats. Block 10 gets NaN and block 20 infinity, with valid positions in between and
        // after, so the voice has to carry on through both.
        playHead.beats = b == 10 ? std::numeric_limits<double>::quiet_NaN()
                                 : (b == 20 ? std::numeric_limits<double>::infinity() : b * blockSize / rate * 2.0);
        buffer.clear();
        processor->processBlock (buffer, midi);
        midi.clear();
        lastPeak = largest (buffer);
    }

    EXPECT_EQ (processor->getStatistics().nonFiniteRepaired.load(), 0u);
    // This is the peak of block 59, long after both bad positions. A NaN that had settled in an
    // oscillator's phase would still be there.
    EXPECT_GT (lastPeak, 0.01f) << "the voice no longer sounds";
    // The play head is declared after the processor and so is destroyed first. Detaching it keeps
    // the processor from holding a pointer to a dead object.
    processor->setPlayHead (nullptr);
}

TEST (PluginState, ABlobThatIsNotUtf8IsRefusedWhole)
{
    auto source = std::make_unique<SolvantrixAudioProcessor> (false);
    setParameter (*source, "syn.flt.cutoff", 1234.0f);
    auto xml = source->createStateXml();
    auto* synth = xml->getChildByName ("SYNTH");
    ASSERT_NE (synth, nullptr);
    // A plain ASCII marker that is easy to find in the blob and can be overwritten byte for byte
    // without changing its length.
    synth->setAttribute ("preset", "BROKENNAME");

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    auto* bytes = static_cast<char*> (blob.getData());
    // copyXmlToBinary puts an 8-byte header, a magic number and the text length, before the UTF-8
    // text. Every offset into the text is therefore shifted by 8.
    const auto text = juce::String::fromUTF8 (bytes + 8, (int) blob.getSize() - 8);
    // indexOf counts characters, not bytes. The result serves as a byte offset only while
    // everything before the marker is ASCII.
    const auto at = text.indexOf ("BROKENNAME");
    ASSERT_GT (at, 0);
    bytes[8 + at] = (char) 0xff; // a byte that never occurs in UTF-8
    bytes[8 + at + 1] = (char) 0xfe;

    SolvantrixAudioProcessor target (false);
    target.setStateInformation (blob.getData(), (int) blob.getSize());
    // The cutoff itself is intact in the blob. That it was not taken over shows the whole state
    // was refused, not just the damaged name.
    EXPECT_NE (parameterValue (target, "syn.flt.cutoff"), parameterValue (*source, "syn.flt.cutoff"));

    // The same blob with its text intact is a state.
    bytes[8 + at] = 'B';
    bytes[8 + at + 1] = 'R';
    // The same target now accepts the blob, so the two bytes alone caused the refusal and it left
    // nothing behind that blocks a later load.
    target.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (parameterValue (target, "syn.flt.cutoff"), parameterValue (*source, "syn.flt.cutoff"));
}

TEST (LevelAccumulatorTest, TheSampleCountSaturatesInsteadOfWrapping)
{
    LevelAccumulator accumulator;
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    // Seeded 100 below the limit, so adding 512 samples would pass it by 412 and wrap to a
    // negative count.
    accumulator.sampleCount.store (std::numeric_limits<int>::max() - 100);
    accumulator.add (buffer, 2, 512);
    EXPECT_EQ (accumulator.sampleCount.load(), std::numeric_limits<int>::max());
    // A second add starts from the limit itself and must leave it there.
    accumulator.add (buffer, 2, 512);
    EXPECT_EQ (accumulator.sampleCount.load(), std::numeric_limits<int>::max());
    EXPECT_EQ (accumulator.drain().sampleCount, std::numeric_limits<int>::max());

    // The drain above emptied the accumulator, so counting starts again from zero and gives
    // exactly 300.
    accumulator.add (buffer, 2, 300);
    EXPECT_EQ (accumulator.drain().sampleCount, 300);
}

} // namespace solvantrix
