// The "EXTRA" element through a real processor: a saved state brings the user wavetable, the sequence and
// the morph corners into a fresh instance, each missing or broken piece is handled on its own, and a
// restored corner is heard from the first block.

#include "support/ProcessorHarness.h"

#include "engine/wavetable/UserWavetableFiles.h"

#include <juce_dsp/juce_dsp.h>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // The tests carry state between processors as a full state blob or as the EXTRA element alone,
    // then read back the table, the steps and the corners. Tables come from this helper, whose
    // frame f holds f + 1 sine cycles, so frames in the wrong order would differ. Where the result
    // has to be heard, a prepared processor plays one note in a single 4096-sample block and the
    // spectral centroid stands for the cutoff. That measure needs the processor prepared first and
    // any state or knob set before the block runs.
    std::unique_ptr<Wavetable> sineTable (const juce::String& name, int numFrames)
    {
        std::vector<std::vector<float>> frames;
        for (int f = 0; f < numFrames; ++f)
        {
            std::vector<float> frame (Wavetable::frameSize);
            for (int i = 0; i < Wavetable::frameSize; ++i)
                frame[(size_t)i] = std::sin (juce::MathConstants<float>::twoPi * (float)((f + 1) * i) / 2048.0f);
            frames.push_back (std::move (frame));
        }
        return std::make_unique<Wavetable> (name, std::move (frames));
    }

    juce::MemoryBlock stateOf (SolvantrixAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
    {
        auto xml = juce::parseXML (text);
        // A fatal assertion needs a function that returns void, so a failed parse is recorded here
        // and null still goes back to the caller. Callers dereference the result, so the text has
        // to be well formed.
        EXPECT_NE (xml, nullptr);
        return xml;
    }

    // Magnitude-weighted mean frequency of one Hann-windowed 4096-sample stretch.
    double spectralCentroidHz (const float* samples, double sampleRate)
    {
        constexpr int order = 12, n = 1 << order;
        // The transform works in place and needs room for twice its size; the samples fill the
        // first half.
        std::vector<float> buffer (2 * n, 0.0f);
        for (int i = 0; i < n; ++i)
            buffer[(size_t)i] =
                samples[i] * 0.5f * (1.0f - std::cos (juce::MathConstants<float>::twoPi * (float)i / (float)n));
        juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (buffer.data());

        double weighted = 0.0, total = 0.0;
        // Bin 0 is left out so that an offset does not count. Bins are 48000 / 4096, about 11.7
        // Hz, apart at 48 kHz, and the last one, 2048, is half the sample rate.
        for (int b = 1; b <= n / 2; ++b)
        {
            weighted += (double)b * sampleRate / n * buffer[(size_t)b];
            total += buffer[(size_t)b];
        }
        // Silence has no mean frequency and gives 0 instead of a division by zero.
        return total > 0.0 ? weighted / total : 0.0;
    }

    // The note starts at sample 0 and nothing is rendered before the measured block, so a setting
    // that took hold a block late would change the result.
    double centroidOfOneBlock (SolvantrixAudioProcessor& p)
    {
        // The length equals both the prepared block size and the transform size.
        juce::AudioBuffer<float> buffer (2, 4096);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8)110), 0);
        p.processBlock (buffer, midi);
        // A silent block would yield a centroid of 0 and could make a comparison meaningless, so
        // sound is checked first.
        EXPECT_GT (buffer.getMagnitude (0, 0, 4096), 0.001f);
        return spectralCentroidHz (buffer.getReadPointer (0), 48000.0);
    }

    std::unique_ptr<SolvantrixAudioProcessor> preparedSynth()
    {
        auto p = std::make_unique<SolvantrixAudioProcessor> (false);
        p->setRateAndBufferSizeDetails (48000.0, 4096);
        p->prepareToPlay (48000.0, 4096);
        return p;
    }
} // namespace

TEST (ExtraState, AStateBringsTableSequenceAndCornersIntoAFreshInstance)
{
    SolvantrixAudioProcessor source (false);
    // The processor takes ownership of the table it is given, so an equal second one is built for
    // the comparison.
    const auto original = sineTable ("Mine", 3);
    source.setUserWavetable (sineTable ("Mine", 3));
    // Three different fields on three different steps, the last step among them, so a mix-up of
    // fields or positions would show.
    source.getSequencerSteps()[3].pitch.store (7);
    source.getSequencerSteps()[10].on.store (false);
    source.getSequencerSteps()[63].ratchet.store (4);
    // Corner 2 stays empty on purpose: the gap has to survive, and corner 3 must not move up into
    // it.
    source.getMorphCorners().setCorner (1, { { "syn.flt.cutoff", 200.0f }, { "syn.flt.reso", 33.3f } });
    source.getMorphCorners().setCorner (3, { { "syn.volume", -6.0f } });
    source.publishMorphCorners();
    // Differs from the 200 Hz stored in corner 1, so a restored knob cannot be mistaken for a
    // corner value.
    setParameter (source, "syn.flt.cutoff", 1234.0f);

    const auto extra = source.createExtraState();
    // Fatal, because the lines below dereference the three children.
    ASSERT_EQ (extra->getNumChildElements(), 3);
    EXPECT_EQ (extra->getChildElement (0)->getTagName(), "WAVETABLE");
    EXPECT_EQ (extra->getChildElement (1)->getTagName(), "SEQUENCE");
    EXPECT_EQ (extra->getChildElement (2)->getTagName(), "MORPH");

    const auto blob = stateOf (source);
    SolvantrixAudioProcessor fresh (false);
    fresh.setStateInformation (blob.getData(), (int)blob.getSize());

    const auto* table = fresh.currentUserWavetable();
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->name, "Mine");
    ASSERT_EQ (table->getNumFrames(), 3);
    // The tolerance is two steps of 1/32767, about 0.00006, so the table need not come back bit
    // for bit.
    for (size_t f = 0; f < 3; ++f)
        for (size_t i = 0; i < 2048; ++i)
            ASSERT_NEAR (table->frames[f][i], original->frames[f][i], 2.0f / 32767.0f);

    EXPECT_EQ (fresh.getSequencerSteps()[3].pitch.load(), 7);
    EXPECT_FALSE (fresh.getSequencerSteps()[10].on.load());
    EXPECT_EQ (fresh.getSequencerSteps()[63].ratchet.load(), 4);
    // Step 4 was not touched, so it shows that the switched-off step 10 did not spill over to
    // others.
    EXPECT_TRUE (fresh.getSequencerSteps()[4].on.load());

    // Compared exactly, so a value such as 33.3 has to survive the trip through the state without
    // loss.
    EXPECT_EQ (fresh.getMorphCorners().getCorner (1), source.getMorphCorners().getCorner (1));
    EXPECT_FALSE (fresh.getMorphCorners().hasCorner (2));
    EXPECT_EQ (fresh.getMorphCorners().getCorner (3), source.getMorphCorners().getCorner (3));
    EXPECT_NEAR (parameterValue (fresh, "syn.flt.cutoff"), 1234.0f, 0.5f);
}

TEST (ExtraState, EachMissingOrBrokenPieceIsHandledOnItsOwn)
{
    SolvantrixAudioProcessor p (false);
    // Table, steps and corners all start away from their defaults, so a later change or reset of
    // one of them can be seen.
    p.setUserWavetable (sineTable ("Kept", 1));
    p.getSequencerSteps()[0].pitch.store (5);
    p.getMorphCorners().setCorner (2, { { "syn.flt.cutoff", 500.0f } });

    // A bare user-wavetable element that does not decode changes nothing at all.
    p.restoreExtraState (*parse (R"(<WAVETABLE name="Bad" frames="1">-1.AAAA</WAVETABLE>)"));
    EXPECT_EQ (p.currentUserWavetable()->name, "Kept");
    EXPECT_TRUE (p.getMorphCorners().hasCorner (2));
    EXPECT_EQ (p.getSequencerSteps()[0].pitch.load(), 5);

    // A valid bare element replaces only the table.
    p.restoreExtraState (*writeUserWavetableState (*sineTable ("Bare", 2)));
    // The corner set at the start is still there, unlike after an EXTRA element, where a missing
    // MORPH counts as no corners.
    EXPECT_EQ (p.currentUserWavetable()->name, "Bare");
    EXPECT_TRUE (p.getMorphCorners().hasCorner (2));

    // Broken tables inside EXTRA keep the current one; the missing MORPH clears the corners, the missing
    // SEQUENCE resets the steps.
    p.restoreExtraState (*parse (R"(<EXTRA>
        <WAVETABLE name="Huge" frames="1">999999999.AAAA</WAVETABLE>
        <WAVETABLE name="Negative" frames="1">-1.AAAA</WAVETABLE>
        <WAVETABLE name="Zero" frames="0">0.</WAVETABLE>
      </EXTRA>)"));
    // The table keeps the name from the last good restore, so none of the three broken elements
    // was taken.
    EXPECT_EQ (p.currentUserWavetable()->name, "Bare");
    EXPECT_FALSE (p.getMorphCorners().hasCorner (2));
    // The pitch was 5 until here; 0 is the default of a step.
    EXPECT_EQ (p.getSequencerSteps()[0].pitch.load(), 0);

    p.getMorphCorners().setCorner (1, { { "syn.flt.cutoff", 500.0f } });
    p.restoreExtraState (*parse (R"(<EXTRA><SEQUENCE/></EXTRA>)"));
    EXPECT_FALSE (p.getMorphCorners().hasCorner (1)) << "SEQUENCE without MORPH clears the corners";
}

TEST (ExtraState, TheTableStillWaitingForTheAudioThreadIsTheOneSaved)
{
    auto p = preparedSynth();
    juce::AudioBuffer<float> buffer (2, 4096);
    juce::MidiBuffer midi;

    p->setUserWavetable (sineTable ("first", 1));
    // Lets the audio side pick up the first table, so the next one is on offer and the one after
    // it has to wait.
    p->processBlock (buffer, midi);
    p->setUserWavetable (sineTable ("second", 1));
    p->setUserWavetable (sineTable ("third", 1)); // the second is not yet acknowledged: this one waits
    // Without a waiting table the check below would say nothing about which of the two is saved.
    ASSERT_TRUE (p->hasPendingUserWavetable());

    // A save has to hold the latest table the user chose, even while the audio side still uses an
    // older one.
    const auto extra = p->createExtraState();
    EXPECT_EQ (extra->getChildElement (0)->getStringAttribute ("name"), "third");
}

TEST (ExtraState, ARestoredCornerIsHeardFromTheFirstBlock)
{
    // Reference: the knob itself at 200 Hz.
    auto plain = preparedSynth();
    setParameter (*plain, "syn.flt.cutoff", 200.0f);
    const auto plainCentroid = centroidOfOneBlock (*plain);

    auto bright = preparedSynth();
    setParameter (*bright, "syn.flt.cutoff", 10000.0f);
    const auto brightCentroid = centroidOfOneBlock (*bright);
    ASSERT_GT (brightCentroid, 2.0 * plainCentroid) << "the two cutoffs must sound apart for this to mean anything";

    // A state whose corner B holds 200 Hz, played at (100, 0) with the knob at 10 kHz.
    SolvantrixAudioProcessor source (false);
    // The source's own cutoff knob is left alone, so the 200 Hz can reach the other instance
    // through the corner alone.
    source.getMorphCorners().setCorner (1, { { "syn.flt.cutoff", 200.0f } });
    const auto blob = stateOf (source);

    auto morphed = preparedSynth();
    morphed->setStateInformation (blob.getData(), (int)blob.getSize());
    // Set after the restore, because a state also brings back the parameters and would overwrite
    // earlier knob settings.
    setParameter (*morphed, "syn.flt.cutoff", 10000.0f);
    setParameter (*morphed, "syn.morph.on", 1.0f);
    setParameter (*morphed, "syn.morph.x", 100.0f);
    setParameter (*morphed, "syn.morph.y", 0.0f);

    // The bright reference lies at more than twice the plain one, so a block played with the 10
    // kHz knob would miss this 10 percent window by far.
    EXPECT_NEAR (centroidOfOneBlock (*morphed), plainCentroid, 0.1 * plainCentroid);
}

} // namespace solvantrix
