// Determinism and real-time safety: renders repeat bit for bit whatever the
// call or block size, and nothing allocates or locks while voices render.

#include "AllocationProbe.h"
#include "EngineTestSupport.h"

#include "core/SolvantrixAudioProcessor.h"
#include "engine/wavetable/Wavetable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

using namespace solvantrix;
using namespace solvantrix::testing;

namespace
{
const Wavetable& testTable()
{
    // Built once on the first call and kept for the whole run, so the pointers that patches hold
    // to it stay valid for every engine, and later calls allocate nothing.
    static const Wavetable table = []
    {
        std::vector<std::vector<float>> frames;
        for (int f = 0; f < 4; ++f)
        {
            std::vector<float> amplitudes ((size_t)40, 0.0f);
            // Frame 0 has amplitudes 1/(h + 1). Later frames weaken the harmonics where h is not a
            // multiple of 3: at h = 2 the amplitude falls from 1/3 in frame 0 to 1/9 in frame 3.
            // The frames therefore differ in tone, and a moving table position changes the sound.
            for (size_t h = 0; h < amplitudes.size(); ++h)
                amplitudes[h] = 1.0f / (float)(h + 1 + f * (h % 3));
            frames.push_back (additiveFrame (amplitudes));
        }
        return Wavetable ("Test", std::move (frames));
    }();
    return table;
}

// Every oscillator, noise, unison, both filters, drive, warmth, Analog DNA and
// random, LFO and envelope modulation.
SynthParams heavyPatch()
{
    auto p = openSawPatch();
    for (int j = 0; j < 5; ++j)
        p.osc[(size_t)j].level = 0.6f;
    p.osc[1].coarse = 7;
    p.osc[2].wave = 4;
    p.osc[3].wave = 1;
    p.osc[3].phase = 0.3f;
    p.wavetable = &testTable();
    p.wtPositionEnv = 0.7f;
    p.noiseLevel = 0.1f;
    p.subLevel = 0.3f;
    p.ringLevel = 0.2f;
    p.fmAmount = 0.1f;
    p.crossAmount = 0.1f;
    p.unisonVoices = 8;
    p.unisonMode = 1;
    p.unisonSpread = 1.0f;
    p.filter1 = { 0, 3000.0f, 0.4f, 0.5f, 2.0f };
    p.filter2 = { 4, 800.0f, 0.3f, 0.5f, 0.0f };
    p.filterRouting = 1;
    p.filterDrive = 0.5f;
    p.dnaDrift = 1.0f;
    p.dnaSpread = 1.0f;
    p.dnaWarmth = 0.5f;
    p.envCurve = 0.4f;
    p.lfo[0] = { 5, 7.0f, false, 1.0, false, 0.0f, 200.0f, ModDest::cutoff, 0.2f };
    p.lfo[1] = { 6, 3.0f, false, 1.0, true, 0.0f, 0.0f, ModDest::pan, 0.5f };
    p.env3Dest = ModDest::pitch;
    p.env3Amount = 0.05f;
    p.matrix[0] = { ModSource::random, ModDest::osc1Pitch + 1, 0.01f, 0 };
    p.matrix[1] = { ModSource::velocity, ModDest::amplitude, 0.5f, 0 };
    p.matrix[2] = { ModSource::modWheel, ModDest::lfo1Rate + 1, 0.3f, 0 };
    p.ampEnv = { 3.0f, 200.0f, 0.6f, 120.0f };
    p.volumeGain = 0.3f;
    // This is a request: the engine's own limit may be lower when voices carry many unison copies,
    // so tests compare with getVoiceLimit.
    p.voiceCount = 64;
    return p;
}

struct NoteEvent
{
    // The position is in samples from the start of the whole render, not of a call.
    int position, note;
    bool on;
};

// Entries must stay in ascending position, because renderScript walks them once with a single
// index. The last note-off leaves 5989 samples of a 36000-sample render, about 125 ms at 48000 Hz,
// for the release to be compared too.
const std::vector<NoteEvent> noteScript{ { 0, 48, true },      { 3001, 55, true },  { 7919, 60, true },
                                         { 12011, 48, false }, { 15013, 64, true }, { 20021, 55, false },
                                         { 26003, 60, false }, { 30011, 64, false } };

// Renders with calls of callSize, cut where a note event falls.
StereoRender renderScript (SynthEngine& engine, int total, int callSize)
{
    juce::ScopedNoDenormals noDenormals;
    StereoRender out;
    out.left.assign ((size_t)total, 0.0f);
    out.right.assign ((size_t)total, 0.0f);
    size_t next = 0;
    int done = 0;
    while (done < total)
    {
        // Events due at the current position are applied before any sample from there on is
        // rendered, so a note starts on its exact sample whatever the call size.
        while (next < noteScript.size() && noteScript[next].position <= done)
        {
            const auto& e = noteScript[next++];
            if (e.on)
                engine.noteOn (e.note, 0.8f);
            else
                engine.noteOff (e.note);
        }
        int n = std::min (callSize, total - done);
        // With calls of 512, the sixth would run from 2560 to 3072 and is cut to 441 samples so
        // that it ends at the note at 3001. The loop above has already consumed events up to this
        // position, so n cannot reach zero here as long as callSize is at least 1.
        if (next < noteScript.size())
            n = std::min (n, noteScript[next].position - done);
        engine.render (out.left.data() + done, out.right.data() + done, n);
        done += n;
    }
    return out;
}
} // namespace

TEST (Determinism, EngineRenderIsBitIdenticalForAnyCallSizeAndInAFreshEngine)
{
    constexpr int total = 36000;
    auto reference = makeEngine (heavyPatch(), 48000.0, normal);
    // The wheel is a member of the engine and not of the patch, so each engine compared needs it
    // set separately.
    reference->modWheel = 0.5f;
    // A call size equal to the total leaves the note events as the only cuts, which makes eight
    // calls, the longest spans this script allows.
    const auto expected = renderScript (*reference, total, total);
    // Silent or mono output would make the comparisons below pass too easily.
    ASSERT_GT (rms (expected.left, 0, total), 0.01);
    ASSERT_NE (expected.left, expected.right);

    // Size 1 is the smallest possible call, and 13, 16 and 17 sit on and either side of a power of
    // two.
    for (int callSize : { 1, 7, 13, 16, 17, 100, 512 })
    {
        auto engine = makeEngine (heavyPatch(), 48000.0, normal);
        engine->modWheel = 0.5f;
        const auto out = renderScript (*engine, total, callSize);
        EXPECT_EQ (out.left, expected.left) << "calls of " << callSize;
        EXPECT_EQ (out.right, expected.right) << "calls of " << callSize;
    }
}

TEST (RealtimeSafety, TheProbeSeesAllocationsAndLocks)
{
    // The checks below are only as good as the probe: it must see both.
    ScopedAllocationProbe probe;
    auto value = std::make_unique<int> (1);
    std::mutex mutex;
    mutex.lock();
    mutex.unlock();
    juce::CriticalSection section;
    const juce::ScopedLock lock (section);
    // One allocation comes from make_unique; the two locks are the standard mutex and the JUCE
    // section. The scoped lock is still held at this point, so a lock is counted when taken, not
    // when released.
    EXPECT_EQ (probe.counts().allocations, 1);
    EXPECT_EQ (probe.counts().locks, 2);
}

TEST (RealtimeSafety, EngineNeitherAllocatesNorLocksWith64VoicesSounding)
{
    for (auto quality : { eco, normal, EngineQuality{ 8, 1.0f, 4 } })
    {
        auto p = heavyPatch();
        // Eight-voice unison is reserved for the setting with eightfold filter oversampling; the
        // other two run one copy per voice.
        p.unisonVoices = quality.filterOversampling == 8 ? 8 : 1;
        auto engine = makeEngine (p, 48000.0, quality);
        std::vector<float> left (512), right (512);
        juce::ScopedNoDenormals noDenormals;

        // The probe starts after the engine and both buffers exist, so their construction is not
        // counted. Parameter updates and note starts come after it and are.
        ScopedAllocationProbe probe;
        engine->setParameters (p);
        for (int note = 30; note < 94; ++note)
            engine->noteOn (note, 0.7f);
        for (int block = 0; block < 20; ++block)
        {
            // A block of 512 samples lasts 10.67 ms at 48000 Hz, which at 120 beats per minute is
            // about 0.0213 beats, so the position advances as a host's would.
            engine->setTransport (120.0, block * 0.0213, true);
            engine->setParameters (p);
            engine->render (left.data(), right.data(), 512);
        }
        for (int note = 30; note < 94; note += 3)
            engine->noteOff (note);
        engine->render (left.data(), right.data(), 512);
        // Taken before the expectations run, so that anything they allocate themselves stays out
        // of the result.
        const auto counts = probe.counts();

        // The 22 notes let go have had one block, about 11 ms, of a 120 ms release, so their
        // voices still count as sounding.
        EXPECT_EQ (engine->countSoundingVoices(), engine->getVoiceLimit());
        EXPECT_EQ (counts.allocations, 0) << "filter x" << quality.filterOversampling;
        EXPECT_EQ (counts.locks, 0) << "filter x" << quality.filterOversampling;
    }
}

namespace
{
// The default sound plus noise, Super unison, Analog DNA, a sample-and-hold LFO and the Random source.
std::unique_ptr<SolvantrixAudioProcessor> makeProcessor (int blockSize)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    for (const auto& [id, value] :
         { std::pair{ "syn.mix.noise", 20.0f }, std::pair{ "syn.uni.voices", 4.0f }, std::pair{ "syn.uni.mode", 1.0f },
           std::pair{ "syn.dna.drift", 100.0f }, std::pair{ "syn.dna.spread", 100.0f },
           std::pair{ "syn.lfo2.shape", 5.0f }, std::pair{ "syn.lfo2.dest", 9.0f },
           std::pair{ "syn.lfo2.amount", 30.0f }, std::pair{ "syn.mtx3.source", 11.0f },
           std::pair{ "syn.mtx3.dest", 1.0f }, std::pair{ "syn.mtx3.amount", 5.0f } })
        setParameter (*processor, id, value);
    // JUCE's prepareToPlay does not store the rate and block size in the base class; this call
    // does, and hosts make it first.
    processor->setRateAndBufferSizeDetails (48000.0, blockSize);
    processor->prepareToPlay (48000.0, blockSize);
    return processor;
}

// Notes, bend, pressure and CC 1, 2, 11, 64, 120, 121, 123 at fixed sample positions.
juce::MidiBuffer performance()
{
    juce::MidiBuffer midi;
    int t = 0;
    // The second argument is the gap to the next event, not the event's own position: the first
    // note falls at 0, the second at 1200 and the first controller at 1977.
    const auto add = [&] (const juce::MidiMessage& m, int advance)
    {
        midi.addEvent (m, t);
        t += advance;
    };
    add (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 1200);
    add (juce::MidiMessage::noteOn (2, 64, (juce::uint8)90), 777);
    add (juce::MidiMessage::controllerEvent (1, 1, 90), 1301);
    add (juce::MidiMessage::pitchWheel (1, 12000), 999);
    add (juce::MidiMessage::channelPressureChange (1, 70), 1500);
    // The pedal goes down ten samples before the note-off of key 60 and comes up at 9101, so the
    // script covers a key released under sustain.
    add (juce::MidiMessage::controllerEvent (1, 64, 127), 10);
    add (juce::MidiMessage::noteOff (1, 60), 2003);
    add (juce::MidiMessage::controllerEvent (1, 2, 40), 311);
    add (juce::MidiMessage::controllerEvent (1, 11, 100), 1000);
    add (juce::MidiMessage::controllerEvent (1, 64, 0), 2500);
    add (juce::MidiMessage::noteOn (3, 67, (juce::uint8)127), 3001);
    add (juce::MidiMessage::controllerEvent (1, 123, 0), 1700);
    add (juce::MidiMessage::noteOn (1, 72, (juce::uint8)60), 2999);
    add (juce::MidiMessage::controllerEvent (1, 121, 0), 1234);
    add (juce::MidiMessage::noteOn (1, 48, (juce::uint8)110), 4321);
    // A note follows at 25356, after the all-sound-off, so the render also shows that playing
    // resumes.
    add (juce::MidiMessage::controllerEvent (1, 120, 0), 500);
    add (juce::MidiMessage::noteOn (1, 50, (juce::uint8)80), 6000);
    return midi;
}

StereoRender renderPerformance (SolvantrixAudioProcessor& processor, int blockSize, int total)
{
    const auto midi = performance();
    StereoRender out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer blockMidi;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        // The view shares the buffer's memory but is only n samples long, which matters for the
        // last block: 48000 samples in blocks of 512 end with one of 384.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
        blockMidi.clear();
        // The negative offset makes positions relative to the block: with blocks of 512, the event
        // at 1200 lands in the third block at 1200 - 1024 = 176.
        blockMidi.addEvents (midi, start, n, -start);
        processor.processBlock (view, blockMidi);
        out.left.insert (out.left.end(), view.getReadPointer (0), view.getReadPointer (0) + n);
        out.right.insert (out.right.end(), view.getReadPointer (1), view.getReadPointer (1) + n);
    }
    return out;
}
} // namespace

TEST (Determinism, FreshProcessorsRenderTheSameMidiBitIdenticallyInAnyBlockSize)
{
    constexpr int total = 48000;
    auto first = makeProcessor (512);
    const auto expected = renderPerformance (*first, 512, total);
    ASSERT_GT (rms (expected.left, 0, total), 0.001);
    ASSERT_EQ (first->getEngine().getUnisonCopies(), 3); // Super with 4 voices lays out 3 copies
    // The parameter was set as 20 in percent, and the engine must hold 0.2. This confirms that the
    // settings reached the engine before the renders are compared.
    ASSERT_FLOAT_EQ (first->getEngine().getParameters().noiseLevel, 0.2f);

    auto second = makeProcessor (512);
    EXPECT_EQ (renderPerformance (*second, 512, total).left, expected.left);

    // 64 divides the length evenly, while 100 puts block edges at positions that are mostly not
    // multiples of 64.
    for (int blockSize : { 64, 100 })
    {
        auto processor = makeProcessor (blockSize);
        const auto out = renderPerformance (*processor, blockSize, total);
        EXPECT_EQ (out.left, expected.left) << "blocks of " << blockSize;
        EXPECT_EQ (out.right, expected.right) << "blocks of " << blockSize;
    }
}

TEST (RealtimeSafety, ProcessBlockWith64VoicesAllocatesNothingAndTakesOnlyTheKeyboardLock)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    setParameter (*processor, "syn.voice.count", 64.0f);
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096); // the host's buffer: its own growth is not the processor's
    // Runs outside the probe, so work done just once on the first block is not counted.
    processor->processBlock (buffer, midi); // warm-up

    constexpr int blocks = 20;
    ProbeCounts counts;
    {
        // The inner scope ends the probe before the expectations below, so only the twenty blocks
        // are measured.
        ScopedAllocationProbe probe;
        for (int block = 0; block < blocks; ++block)
        {
            midi.clear();
            if (block == 0)
                for (int note = 30; note < 94; ++note)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8)100), note - 30);
            if (block == 10)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 17);
            processor->processBlock (buffer, midi);
        }
        counts = probe.counts();
    }

    EXPECT_EQ (processor->getEngine().countSoundingVoices(), 64);
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_LE (counts.locks, blocks) << counts.locks; // the keyboard state's lock, once per block
}

TEST (RealtimeSafety, ARateOfZeroIsTakenAsTheDefaultRate)
{
    auto p = heavyPatch();
    // The zero goes straight to the engine as its rate. Used as it stands, it would turn divisions
    // by the rate into infinities or NaN, which the finite check would catch. The 4410 samples are
    // a tenth of a second at 44100 Hz.
    auto engine = makeEngine (p, 0.0, normal);
    engine->noteOn (60, 1.0f);
    const auto out = renderEngine (*engine, 4410);
    for (size_t i = 0; i < out.left.size(); ++i)
        ASSERT_TRUE (std::isfinite (out.left[i]) && std::isfinite (out.right[i])) << i;
    // Zeros are finite too, so the level shows that the note really sounds.
    EXPECT_GT (rms (out.left, 0, 4410), 0.001);
}
