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

    void restore (SolvantrixAudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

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
        p.getMidiLearn().assign (20, p.parameterIndexForId ("syn.flt.cutoff"));
        p.getMidiLearn().assign (7, p.parameterIndexForId ("lofi.mix"));
    }
}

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
    WrapperScope scope (juce::AudioProcessor::wrapperType_VST3);
    SolvantrixAudioProcessor source (false);
    shape (source);
    const auto state = stateOf (source);

    SolvantrixAudioProcessor target (true);
    restore (target, state);

    EXPECT_NEAR (parameterValue (target, "syn.flt.cutoff"), 1234.0f, 0.5f);
    EXPECT_FLOAT_EQ (parameterValue (target, "syn.fx.trim"), -4.5f);
    EXPECT_FLOAT_EQ (parameterValue (target, "lofi.mix"), 33.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, "main.bypass"), 1.0f);
    EXPECT_EQ (target.getMidiLearn().parameterFor (20), target.parameterIndexForId ("syn.flt.cutoff"));
    EXPECT_EQ (target.getMidiLearn().parameterFor (7), target.parameterIndexForId ("lofi.mix"));
    EXPECT_EQ (target.createStateXml()->toString(), source.createStateXml()->toString()) << "saving again gives the same state";
}

TEST (PluginState, StandaloneFreshStartKeepsOnlyMidiLearn)
{
    SolvantrixAudioProcessor source (false);
    shape (source);
    const auto state = stateOf (source);

    WrapperScope scope (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor app (true);
    setParameter (app, "syn.volume", 10.0f);
    restore (app, state);

    for (auto* p : app.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ASSERT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    EXPECT_EQ (app.getPresetManager().getCurrentIndex(), 0);
    EXPECT_FALSE (app.getUndoManager().canUndo());
    EXPECT_EQ (app.getMidiLearn().parameterFor (20), app.parameterIndexForId ("syn.flt.cutoff"));

    // Every later restore is a full one, except that the application is never left bypassed.
    restore (app, state);
    EXPECT_FLOAT_EQ (parameterValue (app, "lofi.mix"), 33.0f);
    EXPECT_FLOAT_EQ (parameterValue (app, "main.bypass"), 0.0f);
}

TEST (PluginState, StandaloneFreshStartAlsoRunsWithoutData)
{
    WrapperScope scope (juce::AudioProcessor::wrapperType_Standalone);
    SolvantrixAudioProcessor app (true);
    setParameter (app, "lofi.mix", 80.0f);
    app.setStateInformation (nullptr, 0);
    auto* mix = app.getParameterTree().getParameter ("lofi.mix");
    EXPECT_FLOAT_EQ (mix->getValue(), mix->getDefaultValue());
}

TEST (PluginState, AStateWithoutMidiLearnClearsEveryController)
{
    SolvantrixAudioProcessor processor (false);
    shape (processor);
    auto xml = processor.createStateXml();
    xml->removeChildElement (xml->getChildByName ("MIDILEARN"), true);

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
    auto* learn = root.createNewChildElement ("midilearn");
    const auto addMap = [&] (const char* cc, const char* id)
    {
        auto* map = learn->createNewChildElement ("MAP");
        if (cc != nullptr) map->setAttribute ("cc", cc);
        if (id != nullptr) map->setAttribute ("id", id);
    };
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
    for (int cc : { 10, 11, 12, 13, 14, 15, 30 })
        EXPECT_EQ (learnMap.parameterFor (cc), -1) << cc;
    EXPECT_EQ (learnMap.parameterFor (31), processor.parameterIndexForId ("syn.flt.reso"));
    EXPECT_EQ (learnMap.parameterFor (40), processor.parameterIndexForId ("syn.flt.cutoff"));
}

TEST (PluginState, BlobsThatAreNoStateChangeNothing)
{
    SolvantrixAudioProcessor processor (false);
    shape (processor);
    const auto before = stateOf (processor);

    juce::Random random (1234);
    std::vector<juce::MemoryBlock> blobs;
    blobs.emplace_back();                                  // empty
    blobs.emplace_back (before.getData(), before.getSize() / 2);  // truncated
    blobs.push_back (binaryOf (juce::XmlElement ("SOMETHINGELSE")));
    for (int i = 0; i < 50; ++i)
    {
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
    processor.setStateInformation (corrupt.getData(), (int) corrupt.getSize());
    processor.setStateInformation (nullptr, 100);
    for (auto* p : processor.getParameters())
        ASSERT_TRUE (std::isfinite (p->getValue()));
}

} // namespace solvantrix
