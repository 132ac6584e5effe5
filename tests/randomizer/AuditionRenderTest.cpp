// Renders through the audition's real private processor: silence before the first note, a clean start
// for every render, the trim as a plain gain, and the main instance's output stage kept out.

#include "RandomizerSupport.h"

#include <cmath>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // A sound with long delay and reverb tails that would spill into a following render.
    void addLongTails (SolvantrixAudioProcessor& p)
    {
        setPlain (p, "syn.fx.delay.on", 1.0f);
        setPlain (p, "syn.fx.delay.feedback", 90.0f);
        setPlain (p, "syn.fx.delay.mix", 60.0f);
        setPlain (p, "syn.fx.reverb.on", 1.0f);
        setPlain (p, "syn.fx.reverb.size", 100.0f);
        setPlain (p, "syn.fx.reverb.mix", 80.0f);
        // The long release keeps the voices themselves sounding after their note-offs, so a
        // following render could catch old notes as well as effect tails.
        setPlain (p, "syn.amp.release", 8000.0f);
    }
} // namespace

TEST (AuditionRender, InitIsSilentBeforeTheFirstNoteAndBlocksRunToTheEnd)
{
    SolvantrixAudioProcessor source (false);
    AuditionRenderer renderer;

    juce::int64 rendered = 0, nonZeroBefore = 0;
    int lastBlock = 0, blocks = 0;
    const auto m = renderer.renderAndMeasure (*source.getPresetManager().createStateXml(), "Classic Bass",
                                              [&] (const juce::AudioBuffer<float>& b, juce::int64 start)
                                              {
                                                  // Holds because rendered is raised further down:
                                                  // each block has to start where the previous ones
                                                  // ended, without a gap or an overlap.
                                                  EXPECT_EQ (start, rendered);
                                                  EXPECT_EQ (b.getNumChannels(), 2);
                                                  // Tested per sample, because the first note falls
                                                  // inside a block: block 4 starts at 2048 and reaches
                                                  // 2400 at its offset 352.
                                                  for (int c = 0; c < 2; ++c)
                                                      for (int i = 0; i < b.getNumSamples(); ++i)
                                                          if (start + i < 2400 && b.getSample (c, i) != 0.0f)
                                                              ++nonZeroBefore;
                                                  rendered += b.getNumSamples();
                                                  lastBlock = b.getNumSamples();
                                                  ++blocks;
                                              });

    EXPECT_EQ (nonZeroBefore, 0);
    EXPECT_EQ (rendered, 150240);
    // 293 full blocks and one of 224 frames.
    EXPECT_EQ (blocks, 294);
    EXPECT_EQ (lastBlock, 224);
    EXPECT_TRUE (m.finite);
    EXPECT_GT (m.rmsDb, -50.0);
    EXPECT_LT (m.peakDb, 6.0);
    // A mean of squares can't exceed the largest square, so a loudness above the peak would mean
    // the two are measured on different scales.
    EXPECT_LE (m.rmsDb, m.peakDb);
}

TEST (AuditionRender, EveryRenderStartsCleanAndTheTrimIsAPlainGain)
{
    SolvantrixAudioProcessor init (false);
    SolvantrixAudioProcessor tails (false);
    addLongTails (tails);
    SolvantrixAudioProcessor louder (false);
    setPlain (louder, "syn.fx.trim", 6.0f);

    AuditionRenderer renderer;
    // One element serves both Init renders, so a difference between them could come only from what
    // the renderer kept in between.
    const auto initState = init.getPresetManager().createStateXml();
    const auto first = renderer.renderAndMeasure (*initState, "Classic Bass");
    const auto withTails = renderer.renderAndMeasure (*tails.getPresetManager().createStateXml(), "Classic Bass");
    const auto again = renderer.renderAndMeasure (*initState, "Classic Bass");

    // Shows that the render in the middle really sounded different; otherwise the exact matches
    // below would prove little.
    EXPECT_NE (withTails.rmsDb, first.rmsDb);
    EXPECT_EQ (again.peakDb, first.peakDb);
    EXPECT_EQ (again.rmsDb, first.rmsDb);

    const auto trimmed = renderer.renderAndMeasure (*louder.getPresetManager().createStateXml(), "Classic Bass");
    // Peak and loudness have to rise by the same 6 dB. A limiter or a saturating stage after the
    // trim would hold the peak back more than the loudness.
    EXPECT_NEAR (trimmed.peakDb - first.peakDb, 6.0, 0.01);
    EXPECT_NEAR (trimmed.rmsDb - first.rmsDb, 6.0, 0.01);
}

TEST (AuditionRender, TheMainOutputStageAndCompareSidesNeverReachThePrivateInstance)
{
    SolvantrixAudioProcessor plain (false);
    AuditionRenderer renderer;
    const auto reference = renderer.renderAndMeasure (*plain.getPresetManager().createStateXml(), "Classic Bass");

    SolvantrixAudioProcessor dressed (false);
    setPlain (dressed, "main.bypass", 1.0f);
    // If this reached the private instance, both levels would fall by 24 dB.
    setPlain (dressed, "main.output", -24.0f);
    setPlain (dressed, "main.guard", 1.0f);
    auto state = dressed.getPresetManager().createStateXml();
    // A compare side holding a very different sound.
    auto* compare = state->createNewChildElement ("compare");
    compare->setAttribute ("side", 0);
    auto* param = compare->createNewChildElement ("PARAM");
    param->setAttribute ("id", "syn.volume");
    param->setAttribute ("value", -48.0);

    const auto m = renderer.renderAndMeasure (*state, "Classic Bass");
    // Compared exactly: the state loaded for the sound has to give the same samples with and
    // without the additions.
    EXPECT_EQ (m.peakDb, reference.peakDb);
    EXPECT_EQ (m.rmsDb, reference.rmsDb);
}

TEST (AuditionRender, TheClipGuardIsOffSoTheRawPeakIsMeasured)
{
    // Five detuned saws at full volume and +12 dB trim go well above full scale; the guard would hold
    // the output at or below 1.0.
    SolvantrixAudioProcessor loud (false);
    setPlain (loud, "syn.uni.voices", 5.0f);
    setPlain (loud, "syn.mix.osc2", 100.0f);
    setPlain (loud, "syn.volume", 6.0f);
    setPlain (loud, "syn.fx.trim", 12.0f);
    // Switched on in the source, so a peak above full scale shows that the renderer doesn't take
    // over this setting.
    setPlain (loud, "main.guard", 1.0f);

    AuditionRenderer renderer;
    const auto m = renderer.renderAndMeasure (*loud.getPresetManager().createStateXml(), "Classic Bass");
    EXPECT_TRUE (m.finite);
    // The limit is in dB: 1.0 is about 1.12 times full scale, while a guarded output would stop at
    // 0 dB.
    EXPECT_GT (m.peakDb, 1.0);
}

TEST (AuditionRender, NotesReachTheProcessorAtTheirSamplesInFiveHundredTwelveSampleBlocks)
{
    // The same sound rendered by a plain loop that places each event by block index and offset.
    SolvantrixAudioProcessor source (false);
    // Both the plain loop and the renderer load this one element, which leaves the way they are
    // driven as the difference under test.
    const auto state = source.getPresetManager().createStateXml();
    const auto phrase = getAuditionPhrase ("Classic Bass");
    const auto [events, length] = makeAuditionEvents (phrase);

    auto reference = std::make_unique<SolvantrixAudioProcessor> (false);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (reference->setBusesLayout (layout));
    reference->setRateAndBufferSizeDetails (48000.0, 512);
    ASSERT_TRUE (reference->getPresetManager().setStateFromXml (*state));
    // Set after the state is loaded, so that loading can't switch it on again; the renderer also
    // measures without the guard.
    setPlain (*reference, "main.guard", 0.0f);
    reference->prepareToPlay (48000.0, 512);

    // Rounds up so the short end gets a block: (150240 + 511) / 512 = 294.
    const auto blocks = (int)((length + 511) / 512);
    std::vector<juce::MidiBuffer> midi ((size_t)blocks);
    // Turns a position in the phrase into a block and an offset within it. The first note-on at
    // 2400 goes to block 4 at offset 352.
    for (const auto& [position, message] : events)
        midi[(size_t)(position / 512)].addEvent (message, (int)(position % 512));

    std::vector<float> expected;
    for (int b = 0; b < blocks; ++b)
    {
        // The last block takes what is left: 150240 - 293 * 512 = 224 frames.
        juce::AudioBuffer<float> buffer (2, (int)juce::jmin ((juce::int64)512, length - b * 512));
        buffer.clear();
        reference->processBlock (buffer, midi[(size_t)b]);
        // Frame by frame with the channels interleaved, the same order in which the callback below
        // collects its samples.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                expected.push_back (buffer.getSample (c, i));
    }

    AuditionRenderer renderer;
    std::vector<float> rendered;
    // -1 means no sound yet; the callback sets it once, at the first sample that isn't zero.
    juce::int64 firstSound = -1;
    renderer.renderAndMeasure (*state, "Classic Bass",
                               [&] (const juce::AudioBuffer<float>& b, juce::int64 start)
                               {
                                   for (int i = 0; i < b.getNumSamples(); ++i)
                                       for (int c = 0; c < 2; ++c)
                                       {
                                           rendered.push_back (b.getSample (c, i));
                                           if (firstSound < 0 && b.getSample (c, i) != 0.0f)
                                               firstSound = start + i;
                                       }
                               });

    ASSERT_EQ (rendered.size(), expected.size());
    // An exact match of all samples: one event a single frame off would change the output.
    EXPECT_TRUE (rendered == expected);
    EXPECT_GE (firstSound, 2400);
    // Ten frames of room for the attack. A note moved to a block border would miss the range, as
    // the nearest borders are 2048 and 2560.
    EXPECT_LT (firstSound, 2410);
}

TEST (AuditionRender, ARefusedElementMeasuresNothing)
{
    // An element with nothing but its tag. The result has the levels of silence, so a caller can't
    // tell a refused state from a silent sound by these two values.
    juce::XmlElement notAState ("SOLVANTRIX");
    AuditionRenderer renderer;
    const auto m = renderer.renderAndMeasure (notAState, "Classic Bass");
    EXPECT_EQ (m.peakDb, -200.0);
    EXPECT_EQ (m.rmsDb, -200.0);
}

} // namespace solvantrix
