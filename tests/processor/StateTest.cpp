// The plug-in state: what a host saves, how it comes back, the standalone fresh start, and blobs that
// are not a state at all.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    juce::MemoryBlock stateOf (SolvantrixAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    // The block is only lent for the call, and its size goes through the int that the JUCE
    // interface takes.
    void restore (SolvantrixAudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Wraps hand-built or edited XML in JUCE's binary form, so that it enters through
    // setStateInformation just as a block from a host does.
    juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    // A sound with changes in every family and two learned controllers.
    void shape (SolvantrixAudioProcessor& p)
    {
        setParameter (p, "syn.flt.cutoff", 1234.0f);
        setParameter (p, "syn.fx.trim", -4.5f);
        setParameter (p, "lofi.mix", 33.0f);
        setParameter (p, "main.bypass", 1.0f);
        setParameter (p, "main.output", -3.0f);
        // Controller 20 is assigned before 7 on purpose: the saved map lists them as 7, 20, which
        // shows that the order comes from the controller number and not from the order of
        // learning.
        p.getMidiLearn().assign (20, p.parameterIndexForId ("syn.flt.cutoff"));
        p.getMidiLearn().assign (7, p.parameterIndexForId ("lofi.mix"));
    }
}

// Pins the layout of the saved XML: three children in a fixed order, and in the last one an entry
// for each learned controller and no others.
TEST (PluginState, WritesRootSynthLoFiAndMidiLearnInOrder)
{
    SolvantrixAudioProcessor processor (false);
    shape (processor);
    const auto xml = processor.createStateXml();

    EXPECT_EQ (xml->getTagName(), "SOLVANTRIX");
    EXPECT_EQ (xml->getIntAttribute ("version"), 1);
    ASSERT_EQ (xml->getNumChildElements(), 3);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "SYNTH");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "LOFI");
    const auto* learn = xml->getChildElement (2);
    EXPECT_EQ (learn->getTagName(), "MIDILEARN");
    ASSERT_EQ (learn->getNumChildElements(), 2);
    EXPECT_EQ (learn->getChildElement (0)->getIntAttribute ("cc"), 7);
    EXPECT_EQ (learn->getChildElement (0)->getStringAttribute ("id"), "lofi.mix");
    EXPECT_EQ (learn->getChildElement (1)->getIntAttribute ("cc"), 20);
}

TEST (PluginState, RoundTripsIntoAFreshPluginInstance)
{
    // A JUCE processor takes its wrapper type when it is constructed, so the scope has to stand
    // before both instances.
    WrapperScope scope (juce::AudioProcessor::wrapperType_VST3);
    SolvantrixAudioProcessor source (false);
    shape (source);
    const auto state = stateOf (source);

    SolvantrixAudioProcessor target (true);
    restore (target, state);

    // The cutoff may come back up to half a unit off, while the values below must agree to within
    // float rounding.
    EXPECT_NEAR (parameterValue (target, "syn.flt.cutoff"), 1234.0f, 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (target, "syn.fx.trim"), -4.5f);
    EXPECT_FLOAT_EQ (parameterValue (target, "lofi.mix"), 33.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, "main.bypass"), 1.0f);
    // The saved entry names the parameter by its id, so the index is looked up again in the target
    // instead of being carried over from the source.
    EXPECT_EQ (target.getMidiLearn().parameterFor (20), target.parameterIndexForId ("syn.flt.cutoff"));
    EXPECT_EQ (target.getMidiLearn().parameterFor (7), target.parameterIndexForId ("lofi.mix"));
    // Comparing the whole text also catches drift in values that have no check of their own above.
    EXPECT_EQ (target.createStateXml()->toString(), source.createStateXml()->toString()) << "saving again gives the same state";
}

// In the standalone the first restore takes only the learned controllers from the state and puts
// every parameter at its default; a second restore of the same bytes then applies the values. The
// source is built before the scope, so it is not a standalone instance itself.
TEST (PluginState, StandaloneFreshStartKeepsOnlyMidiLearn)
{
    SolvantrixAudioProcessor source (false);
    shape (source);
    const auto state = stateOf (source);

    WrapperScope scope (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor app (true);
    // A value set before the first restore shows that the restore really resets parameters, and
    // does not just ignore those in the state.
    setParameter (app, "syn.volume", 10.0f);
    restore (app, state);

    for (auto* p : app.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ASSERT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    EXPECT_EQ (app.getPresetManager().getCurrentIndex(), 0);
    EXPECT_FALSE (app.getUndoManager().canUndo());
    EXPECT_EQ (app.getMidiLearn().parameterFor (20), app.parameterIndexForId ("syn.flt.cutoff"));
    // The timer drives the countdown to a save of the global lo-fi file. Without these ticks the
    // file would be missing even if the reset had asked for a save. The check also needs that no
    // such file was there beforehand.
    for (int tick = 0; tick < 6; ++tick)
        app.timerTick();
    EXPECT_FALSE (SolvantrixAudioProcessor::globalLoFiFile().exists()) << "the reset is no lo-fi change";

    // Every later restore is a full one, except that the application is never left bypassed.
    restore (app, state);
    // The first restore dropped this 33 and the second applies it. The bypass is stored as 1 in
    // the same state and still comes back as 0.
    EXPECT_FLOAT_EQ (parameterValue (app, "lofi.mix"), 33.0f);
    EXPECT_FLOAT_EQ (parameterValue (app, "main.bypass"), 0.0f);
}

// The fresh start hangs on the first call and not on its content: a null pointer with size 0
// triggers it too, and the mix goes from 80 back to its default.
TEST (PluginState, StandaloneFreshStartAlsoRunsWithoutData)
{
    WrapperScope scope (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor app (true);
    setParameter (app, "lofi.mix", 80.0f);
    app.setStateInformation (nullptr, 0);
    auto* mix = app.getParameterTree().getParameter ("lofi.mix");
    EXPECT_FLOAT_EQ (mix->getValue(), mix->getDefaultValue());
}

TEST (PluginState, StandaloneAfterItsFreshStartHoldsWhatAFreshInstanceHolds)
{
    // The export renders with a fresh private instance: the standalone playing the same state must hold
    // the very same values, down to the last bit the sound reads.
    WrapperScope scope (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor source (false);
    shape (source);
    const auto state = stateOf (source);

    SolvantrixAudioProcessor app (true), fresh (false);
    // Only the app gets this extra restore. Without it the loop below would be the app's first
    // one, and the app would stay at the defaults while the other instance took the stored values.
    restore (app, state); // the fresh start
    for (auto* p : { &app, &fresh })
        restore (*p, state);
    // The state holds bypass as 1. The app turns that into 0 by itself, the private instance keeps
    // it, so it is set back by hand before the two are compared.
    setParameter (fresh, "main.bypass", 0.0f); // as the export does, and the standalone always

    auto& tree = app.getParameterTree();
    auto& freshTree = fresh.getParameterTree();
    for (auto* p : app.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            const auto& id = ranged->getParameterID();
            // Both forms are compared exactly: the normalised value a host sees, then the raw
            // plain value. A tolerance here would hide a last-bit difference left by converting
            // between the two.
            ASSERT_EQ (ranged->getValue(), freshTree.getParameter (id)->getValue()) << id;
            ASSERT_EQ (tree.getRawParameterValue (id)->load(), freshTree.getRawParameterValue (id)->load()) << id;
        }
}

// A missing section means an empty map, not "leave the map alone": the controllers 7 and 20
// learned in shape() have to go.
TEST (PluginState, AStateWithoutMidiLearnClearsEveryController)
{
    SolvantrixAudioProcessor processor (false);
    shape (processor);
    auto xml = processor.createStateXml();
    xml->removeChildElement (xml->getChildByName ("MIDILEARN"), true);

    // Parameter 3 is left waiting for a controller, to show that a restore also cancels a learn in
    // progress; -1 means that nothing is armed.
    processor.getMidiLearn().arm (3);
    restore (processor, binaryOf (*xml));
    for (int cc = 0; cc < MidiLearnMap::numControllers; ++cc)
        ASSERT_EQ (processor.getMidiLearn().parameterFor (cc), -1) << cc;
    EXPECT_EQ (processor.getMidiLearn().getArmed(), -1);
}

TEST (PluginState, BadMapEntriesAreSkipped)
{
    SolvantrixAudioProcessor processor (false);
    juce::XmlElement root ("SOLVANTRIX");
    // The lower-case tag is deliberate: the entries for 31 and 40 are expected to arrive, so the
    // section is found whatever the case of its name. The root holds nothing else, and that is
    // enough for a restore.
    auto* learn = root.createNewChildElement ("midilearn");
    const auto addMap = [&] (const char* cc, const char* id)
    {
        auto* map = learn->createNewChildElement ("MAP");
        // The number is written as text so that malformed ones can be stored as well; a null
        // argument leaves the attribute out altogether.
        if (cc != nullptr) map->setAttribute ("cc", cc);
        if (id != nullptr) map->setAttribute ("id", id);
    };
    // The bypass and the quality are existing parameters, yet a map entry for either is refused.
    addMap ("10", "main.bypass");
    addMap ("11", "main.quality");
    addMap ("120", "syn.volume");
    addMap ("-1", "syn.volume");
    addMap ("12x", "syn.volume");
    addMap (nullptr, "syn.volume");
    addMap ("13", "syn.nothing");
    addMap ("14", nullptr);
    addMap ("15", "SYN.VOLUME");
    addMap ("30", "syn.flt.reso");
    addMap ("31", "syn.flt.reso");   // the later entry for a parameter wins
    addMap ("40", "syn.volume");
    addMap ("40", "syn.flt.cutoff"); // and the later entry for a controller

    restore (processor, binaryOf (root));

    const auto& learnMap = processor.getMidiLearn();
    // Controller 30 belongs in this list although its entry is valid: 31 names the same parameter
    // later and takes it over. A parameter has one controller and a controller one parameter.
    for (int cc : { 10, 11, 12, 13, 14, 15, 30 })
        EXPECT_EQ (learnMap.parameterFor (cc), -1) << cc;
    EXPECT_EQ (learnMap.parameterFor (31), processor.parameterIndexForId ("syn.flt.reso"));
    EXPECT_EQ (learnMap.parameterFor (40), processor.parameterIndexForId ("syn.flt.cutoff"));
}

// Every blob in the list must leave the saved bytes exactly as they were. The corrupted copy is
// held back to the end, because it may legitimately change the state and "before" would then no
// longer be the right reference.
TEST (PluginState, BlobsThatAreNoStateChangeNothing)
{
    SolvantrixAudioProcessor processor (false);
    shape (processor);
    const auto before = stateOf (processor);

    // The fixed seed gives the same noise and the same flipped bytes on each run, so a failure can
    // be repeated.
    juce::Random random (1234);
    std::vector<juce::MemoryBlock> blobs;
    blobs.emplace_back();                                  // empty
    // The header survives, but the XML stops half way and its elements are never closed.
    blobs.emplace_back (before.getData(), before.getSize() / 2);  // truncated
    // This one is well-formed binary XML, so only the root's name can rule it out.
    blobs.push_back (binaryOf (juce::XmlElement ("SOMETHINGELSE")));
    for (int i = 0; i < 50; ++i)
    {
        // The end of the range is exclusive, so the noise is 1 to 4095 bytes long.
        juce::MemoryBlock noise ((size_t) random.nextInt ({ 1, 4096 }));
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        blobs.push_back (noise);
    }
    {
        // Nesting deep enough to overflow a recursive parser's stack.
        juce::String text ("<SOLVANTRIX version=\"1\">");
        juce::String deep;
        for (int i = 0; i < 200000; ++i)
            deep << "<a>";
        text << deep;
        juce::MemoryOutputStream out;
        // The binary form is written by hand: the marker, the length of the text, the text and a
        // closing zero byte. That way no XmlElement tree of this depth has to be built. The text
        // is 24 bytes for the root plus 200000 times 3, which makes 600024.
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        blobs.push_back (out.getMemoryBlock());
    }
    auto corrupt = before;  // flip bytes inside a valid blob: either ignored or applied, never a crash
    for (int i = 0; i < 20; ++i)
        static_cast<char*> (corrupt.getData())[random.nextInt ((int) corrupt.getSize())] ^= 0x5a;

    for (const auto& blob : blobs)
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        ASSERT_EQ (stateOf (processor), before);
    }
    // The outcome for the flipped bytes is left open, so all that is asked afterwards is that each
    // parameter still holds a finite number.
    processor.setStateInformation (corrupt.getData(), (int) corrupt.getSize());
    // A null pointer with a non-zero size must be turned away before anything is read through it.
    processor.setStateInformation (nullptr, 100);
    for (auto* p : processor.getParameters())
        ASSERT_TRUE (std::isfinite (p->getValue()));
}

} // namespace solvantrix

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Frame f holds f + 1 whole sine cycles, so the frames differ and a mix-up of their order
    // would show: a quarter of the way in they read about 1, 0 and -1.
    std::unique_ptr<Wavetable> threeFrameTable()
    {
        std::vector<std::vector<float>> frames;
        for (int f = 0; f < 3; ++f)
        {
            std::vector<float> frame (Wavetable::frameSize);
            for (int i = 0; i < Wavetable::frameSize; ++i)
                frame[(size_t) i] = std::sin (juce::MathConstants<float>::twoPi * (float) (f + 1) * (float) i / Wavetable::frameSize);
            frames.push_back (std::move (frame));
        }
        return std::make_unique<Wavetable> ("Three", std::move (frames));
    }

    // About twenty changes across every family, a learned controller, a user table, steps and corner B.
    void shapeEverything (SolvantrixAudioProcessor& p)
    {
        const std::pair<const char*, float> values[] = {
            { "syn.osc1.wave", 3.0f },  { "syn.osc2.coarse", 7.0f }, { "syn.flt.cutoff", 2345.0f },
            { "syn.flt.reso", 40.0f },  { "syn.amp.attack", 120.0f }, { "syn.amp.release", 900.0f },
            { "syn.uni.mode", 1.0f },   { "syn.uni.voices", 4.0f },   { "syn.fx.delay.on", 1.0f },
            { "syn.fx.reverb.type", 1.0f }, { "syn.volume", -9.0f },  { "syn.macro3", 70.0f },
            { "syn.wt.table", 8.0f },   { "syn.perf.mode", 0.0f },    { "lofi.enable", 1.0f },
            { "lofi.mix", 61.0f },      { "lofi.tube.on", 1.0f },     { "main.bypass", 1.0f },
            { "main.quality", 3.0f },   { "main.output", -4.0f },     { "main.guard", 0.0f },
        };
        for (const auto& [id, value] : values)
            setParameter (p, id, value);

        p.getMidiLearn().assign (21, p.parameterIndexForId ("syn.flt.reso"));
        // The processor takes ownership of the table. It may be pending for a while before it
        // becomes the current one, which the round-trip test checks for.
        p.setUserWavetable (threeFrameTable());
        p.getSequencerSteps()[5].pitch = 7;
        p.getSequencerSteps()[9].on = false;
        p.getSequencerSteps()[12].ratchet = 3;
        p.getMorphCorners().setCorner (1, { { "syn.flt.cutoff", 300.0f } });
        p.publishMorphCorners();
    }
}

TEST (PluginState, EverythingComesBackInAFreshPluginInstance)
{
    WrapperScope scope (juce::AudioProcessor::wrapperType_VST3);
    SolvantrixAudioProcessor source (true);
    shapeEverything (source);
    const auto state = stateOf (source);
    // The binary form opens with four bytes of marker and four of length, so a useful state is
    // longer than 8 bytes. This must hold before the marker is read below.
    ASSERT_GT (state.getSize(), 8u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (state.getData()), 0x21324356u) << "binary XML";

    SolvantrixAudioProcessor target (true);
    restore (target, state);

    const auto& from = source.getParameters();
    const auto& to = target.getParameters();
    // The count is pinned as a number, so adding or removing a parameter fails here first. The
    // loop below relies on both lists having this length.
    ASSERT_EQ (from.size(), 388);
    ASSERT_EQ (to.size(), 388);
    for (int i = 0; i < 388; ++i)
        ASSERT_NEAR (to[i]->getValue(), from[i]->getValue(), 1.0e-6f) << i;

    EXPECT_EQ (target.getMidiLearn().parameterFor (21), target.parameterIndexForId ("syn.flt.reso"));
    EXPECT_EQ (target.getSequencerSteps()[5].pitch.load(), 7);
    EXPECT_FALSE (target.getSequencerSteps()[9].on.load());
    EXPECT_EQ (target.getSequencerSteps()[12].ratchet.load(), 3);
    EXPECT_TRUE (target.getMorphCorners().hasCorner (1));

    // A table that is still pending counts as null here, so the test stops at the assertion below
    // instead of comparing against a table that is not in use yet.
    const auto* original = source.hasPendingUserWavetable() ? nullptr : source.currentUserWavetable();
    const auto* restored = target.currentUserWavetable();
    ASSERT_NE (original, nullptr);
    ASSERT_NE (restored, nullptr);
    ASSERT_EQ (restored->getNumFrames(), 3);
    // Every seventh sample is enough to recognise a frame. The tolerance is two steps of a 16-bit
    // sample, about 0.00006.
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < Wavetable::frameSize; i += 7)
            ASSERT_NEAR (restored->frames[(size_t) f][(size_t) i], original->frames[(size_t) f][(size_t) i], 2.0f / 32767.0f);
}

TEST (PluginState, AHostilePieceIsSkippedOnItsOwn)
{
    SolvantrixAudioProcessor source (false);
    shapeEverything (source);
    const auto good = source.createStateXml();

    // Each call edits its own copy of the good state and restores it into a new processor, so one
    // case cannot affect the next. The target already has a user table, so there is one to keep
    // when the table in the state is refused.
    const auto restoreEdited = [&] (auto&& edit)
    {
        auto xml = std::make_unique<juce::XmlElement> (*good);
        edit (*xml);
        auto target = std::make_unique<SolvantrixAudioProcessor> (false);
        target->setUserWavetable (threeFrameTable());
        restore (*target, binaryOf (*xml));
        return target;
    };

    const auto findDeep = [] (juce::XmlElement& root, const char* tag) -> juce::XmlElement*
    {
        // Searches depth first and returns the first match in document order, or null. It is a
        // std::function because a plain lambda cannot call itself by name. The element found still
        // belongs to the tree that was passed in.
        std::function<juce::XmlElement* (juce::XmlElement&)> search = [&] (juce::XmlElement& e) -> juce::XmlElement*
        {
            if (e.getTagName() == tag)
                return &e;
            for (auto* child : e.getChildIterator())
                if (auto* found = search (*child))
                    return found;
            return nullptr;
        };
        return search (root);
    };

    // In JUCE's own base64 text for memory blocks the number before the dot is the size in bytes.
    // Here it is negative in one case, and in the other far more than four characters can fill.
    for (const char* badText : { "-1.AAAA", "999999999.AAAA" })
    {
        auto target = restoreEdited ([&] (juce::XmlElement& xml) {
            auto* table = findDeep (xml, "WAVETABLE");
            ASSERT_NE (table, nullptr);
            // The good text has to go first, or the bad text would only be appended to it.
            table->deleteAllTextElements();
            table->addTextElement (badText);
        });
        ASSERT_NE (target->currentUserWavetable(), nullptr);
        EXPECT_EQ (target->currentUserWavetable()->name, "Three") << "the current table stays: " << badText;
        EXPECT_NEAR (parameterValue (*target, "syn.flt.cutoff"), 2345.0f, 1.0f) << "the rest is restored";
        EXPECT_EQ (target->getSequencerSteps()[5].pitch.load(), 7);
    }

    // A lenient number parser would turn "abc" into 0, so controller 0 is checked along with the
    // rest. In MIDI, 120 is where the channel mode messages begin.
    for (const char* badCc : { "abc", "120" })
    {
        auto target = restoreEdited ([&] (juce::XmlElement& xml) {
            // The state holds a single learned controller, so the first MAP is the only one, and
            // the whole map must end up empty.
            findDeep (xml, "MAP")->setAttribute ("cc", badCc);
        });
        for (int cc = 0; cc < MidiLearnMap::numControllers; ++cc)
            ASSERT_EQ (target->getMidiLearn().parameterFor (cc), -1) << badCc << " must not bind CC " << cc;
        EXPECT_FLOAT_EQ (parameterValue (*target, "lofi.mix"), 61.0f);
    }

    auto target = restoreEdited ([&] (juce::XmlElement& xml) {
        auto* sequence = findDeep (xml, "SEQUENCE");
        // The children follow the order of the steps, so child 5 is the step that held pitch 7. A
        // pitch out of range is pulled back to the limit, 30 to 24, and the step is not dropped.
        sequence->getChildElement (5)->setAttribute ("pitch", 30);
    });
    EXPECT_EQ (target->getSequencerSteps()[5].pitch.load(), 24) << "clamped";
    EXPECT_EQ (target->getSequencerSteps()[12].ratchet.load(), 3);
    EXPECT_EQ (target->getMidiLearn().parameterFor (21), target->parameterIndexForId ("syn.flt.reso"));
}

TEST (MidiLearnTest, LearningRaisesTheVersionByTwoAndTheDefaultMacrosLandInOrder)
{
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);

    // Read before arming, so the rise of two covers the arming and the binding together.
    const auto version = processor.getMidiLearn().getVersion();
    processor.getMidiLearn().arm (processor.parameterIndexForId ("syn.flt.cutoff"));
    juce::MidiBuffer learn;
    learn.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    processor.processBlock (buffer, learn);
    EXPECT_EQ (processor.getMidiLearn().getVersion(), version + 2);
    EXPECT_EQ (processor.getMidiLearn().getArmed(), -1);
    // The message that teaches the controller also moves the parameter: 127 is the full value, so
    // the cutoff lands at the top of its range.
    EXPECT_FLOAT_EQ (parameterValue (processor, "syn.flt.cutoff"), 20000.0f);

    const std::pair<int, const char*> macros[] = { { 82, "syn.macro1" }, { 83, "syn.macro2" }, { 85, "syn.macro3" },
                                                   { 17, "syn.macro4" }, { 93, "syn.macro5" }, { 18, "syn.macro6" },
                                                   { 19, "syn.macro7" }, { 16, "syn.macro8" } };
    // Nothing was assigned to these controllers, and they arrive on channel 2 while the learning
    // above used channel 1. The learn has to be disarmed by now, or the first of them would be
    // bound to the cutoff.
    for (const auto& [cc, id] : macros)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (2, cc, 127), 0);
        processor.processBlock (buffer, midi);
        EXPECT_FLOAT_EQ (processor.getParameterTree().getParameter (id)->getValue(), 1.0f) << cc << " -> " << id;
    }
}

} // namespace solvantrix
