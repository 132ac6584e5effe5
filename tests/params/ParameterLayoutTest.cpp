// The whole host parameter list against the fixture drawn from the parameter tables, field by field.

#include "ParameterManifest.h"
#include "support/TreeHost.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/params/ParameterIds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace solvantrix;
using solvantrix::testing::parameterManifest;
using solvantrix::testing::TreeHost;

namespace
{

// Names the parameter's class in the words of the fixture's kind column, by trying casts in turn.
// The four JUCE classes do not derive from one another, so the order of the tests does not matter.
// Another class, or a null pointer, gives "other", which matches none of the kinds the fixture
// lists.
const char* kindOf (const juce::AudioProcessorParameter* p)
{
    if (dynamic_cast<const juce::AudioParameterFloat*> (p) != nullptr)
        return "float";
    if (dynamic_cast<const juce::AudioParameterInt*> (p) != nullptr)
        return "int";
    if (dynamic_cast<const juce::AudioParameterChoice*> (p) != nullptr)
        return "choice";
    if (dynamic_cast<const juce::AudioParameterBool*> (p) != nullptr)
        return "bool";
    return "other";
}

// The fixture drives the loop: each row names the index it expects to find its parameter at, so a
// parameter inserted or moved in the layout makes the rows after it fail as well.
TEST (ParameterLayout, EveryParameterOfAFreshProcessorMatchesTheFixture)
{
    SolvantrixAudioProcessor processor (false);
    const auto& parameters = processor.getParameters();

    // Both sizes are checked before the loop, since a parameter beyond the last row would
    // otherwise go unnoticed.
    ASSERT_EQ (std::size (parameterManifest), 388u);
    ASSERT_EQ (parameters.size(), 388);

    for (const auto& row : parameterManifest)
    {
        SCOPED_TRACE (juce::String (row.index) + " " + row.id);
        // An index outside a JUCE array reads as null, and so does a failed cast; the assertion
        // below stops the test in either case before the pointer is used.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[row.index]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterIndex(), row.index);
        EXPECT_EQ (parameter->paramID, juce::String (row.id));
        EXPECT_EQ (parameter->getName (100), juce::String::fromUTF8 (row.name));
        // Compares the characters; EXPECT_EQ would compare the two pointers.
        EXPECT_STREQ (kindOf (parameter), row.kind);
        EXPECT_EQ (parameter->getVersionHint(), row.versionHint);
        EXPECT_EQ (parameter->isAutomatable(), row.automatable);
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (parameter->getLabel(), juce::String());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.min);
        EXPECT_FLOAT_EQ (range.end, row.max);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_NEAR (range.skew, row.skew, 1e-6);
        // With a symmetric skew the curve would bend outwards from the middle of the range, and
        // the same skew number would mean another mapping.
        EXPECT_FALSE (range.symmetricSkew);

        // The default is stored normalised, so reading it back as a plain value goes through the
        // range's curve and rounds a little. The margin grows with the value: a default of 12000
        // may be off by 12, one of 0.5 by 0.001.
        const auto defaultPlain = parameter->convertFrom0to1 (parameter->getDefaultValue());
        EXPECT_NEAR (defaultPlain, row.defaultValue, 1e-3f * juce::jmax (1.0f, std::abs (row.defaultValue)));
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), juce::String::fromUTF8 (row.defaultText));

        // A fresh instance sits at its defaults.
        EXPECT_NEAR (processor.getParameterTree().getRawParameterValue (row.id)->load(), defaultPlain, 1e-4f);

        // One joined string checks the number, order and spelling of the choices together.
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        {
            EXPECT_EQ (choice->choices.joinIntoString ("|"), juce::String::fromUTF8 (row.choices));
        }
    }
}

// Checks that an id's family and an index's family agree across the list, then pins the borders
// between families and the lookups in both directions.
TEST (ParameterLayout, FamiliesFollowEachOtherInOneFlatList)
{
    TreeHost host;
    const auto& parameters = host.getParameters();
    std::map<ParameterFamily, int> counts;
    std::set<juce::String> ids;

    for (auto* p : parameters)
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID;
        // insert reports false when the id is already in the set, which is how a duplicate shows.
        EXPECT_TRUE (ids.insert (id).second) << "twice: " << id;
        EXPECT_EQ (parameterFamily (id), parameterFamilyOfIndex (p->getParameterIndex())) << id;
        ++counts[parameterFamily (id)];
    }

    // 261 + 123 + 4 gives the 388 of the whole list. With the synth family first, its last index
    // is 260, the one expected for syn.extLevel below.
    EXPECT_EQ (counts[ParameterFamily::synth], 261);
    EXPECT_EQ (counts[ParameterFamily::loFi], 123);
    EXPECT_EQ (counts[ParameterFamily::main], 4);
    // No subgroups means the parameters hang directly on the tree's root group.
    EXPECT_TRUE (host.getParameterTree().getSubgroups (false).isEmpty());

    EXPECT_EQ (parameterIndexForId (host.tree, "syn.extLevel"), 260);
    EXPECT_EQ (parameterIndexForId (host.tree, "lofi.enable"), ParameterIndex::firstLoFi);
    EXPECT_EQ (parameterIndexForId (host.tree, "main.output"), ParameterIndex::mainOutput);
    EXPECT_EQ (parameterIndexForId (host.tree, "main.quality"), ParameterIndex::mainQuality);
    // Ids are matched with their case, and an unknown one gives -1.
    EXPECT_EQ (parameterIndexForId (host.tree, "Main.Quality"), -1);
    EXPECT_EQ (parameterIdForIndex (host, 387), "main.quality");
    // 387 is the last index; one past it and -1 both give an empty id.
    EXPECT_EQ (parameterIdForIndex (host, 388), juce::String());
    EXPECT_EQ (parameterIdForIndex (host, -1), juce::String());
}

// JUCE orders Audio Unit parameters by this hint, so a changed hint can move parameters that a
// host has already saved automation for.
TEST (ParameterLayout, VersionHintTwoMarksExactlyFourIds)
{
    TreeHost host;
    juce::StringArray hintTwo;

    for (auto* p : host.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p); withId->getVersionHint() == 2)
            hintTwo.add (withId->paramID);

    // The arrays compare element by element, so the four ids must also come in layout order.
    EXPECT_EQ (hintTwo, juce::StringArray ({ "syn.uni.mode", "syn.uni.chord", "syn.env.curve", "syn.fx.reverb.type" }));
    // The helpers answer from the id alone, without a tree. Ids close to the marked ones, such as
    // another syn.uni or envelope id, must still give 1.
    EXPECT_EQ (parameterVersionHint ("syn.uni.voices"), 1);
    EXPECT_EQ (parameterVersionHint ("syn.env3.attack"), 1);
    EXPECT_EQ (parameterIdWithVersion ("syn.env.curve").getVersionHint(), 2);
}

// Collecting the exceptions first makes the test fail both when another parameter is hidden and
// when the quality becomes automatable.
TEST (ParameterLayout, OnlyTheQualityIsHiddenFromAutomation)
{
    TreeHost host;
    juce::StringArray notAutomatable;

    for (auto* p : host.getParameters())
        if (!p->isAutomatable())
            notAutomatable.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->paramID);

    EXPECT_EQ (notAutomatable, juce::StringArray ({ "main.quality" }));
}

// The skew is what puts the centre at 0.5. For the cutoff, from 20 to 20000 with its centre at
// 1000, it is log (0.5) / log (980 / 19980), about 0.23; without it 0.5 would land on 10010.
TEST (ParameterLayout, CentredRangesPutTheirCentreAtTheMiddle)
{
    TreeHost host;

    struct Case
    {
        const char* id;
        float normalised;
        float plain;
        // In plain units, so it follows the size of the value: 0.5 at 1000 Hz, 0.001 at 0.5 Hz.
        float tolerance;
    };

    const Case cases[] = {
        { "syn.flt.cutoff", 0.0f, 20.0f, 1e-3f },    { "syn.flt.cutoff", 0.5f, 1000.0f, 0.5f },
        { "syn.flt.cutoff", 1.0f, 20000.0f, 1e-2f }, { "syn.amp.attack", 0.0f, 0.5f, 1e-5f },
        { "syn.amp.attack", 0.5f, 200.0f, 0.1f },    { "syn.amp.decay", 0.5f, 500.0f, 0.1f },
        { "syn.fenv.release", 0.5f, 500.0f, 0.1f },  { "syn.lfo3.rate", 0.5f, 2.0f, 1e-3f },
        { "syn.lfo1.fade", 0.5f, 1000.0f, 0.5f },    { "syn.fx.eq.midFreq", 0.5f, 1200.0f, 0.5f },
        { "syn.fx.chorus.rate", 0.5f, 0.8f, 1e-3f }, { "syn.fx.flanger.rate", 0.5f, 0.5f, 1e-3f },
        { "syn.fx.delay.time", 0.5f, 350.0f, 0.2f }, { "syn.voice.glide", 0.5f, 300.0f, 0.1f },
    };

    // Only converts through the range; the parameter's own value is not changed.
    for (const auto& c : cases)
        EXPECT_NEAR (host.tree.getParameter (c.id)->convertFrom0to1 (c.normalised), c.plain, c.tolerance)
            << c.id << " at " << c.normalised;
}

// Sets a value between two steps or beyond an end, and reads back what the parameter really holds.
TEST (ParameterLayout, SteppedRangesSnapAndStopAtTheirEnds)
{
    TreeHost host;

    struct Case
    {
        const char* id;
        float set;
        float holds;
    };

    // Three rows check the rounding: -3.456 and 12.344 go to the nearest hundredth, 33.33 to the
    // nearest tenth. The others overshoot an end and must stop there, such as 90 at 75 or, from
    // below, 1 at 5.
    const Case cases[] = {
        { "main.output", -3.456f, -3.46f },
        { "syn.morph.x", 12.344f, 12.34f },
        { "syn.arp.swing", 90.0f, 75.0f },
        { "syn.fx.trim", 20.0f, 12.0f },
        { "syn.fx.width.amount", 250.0f, 200.0f },
        { "syn.fx.delay.feedback", 99.0f, 95.0f },
        { "syn.fx.flanger.feedback", -150.0f, -100.0f },
        { "syn.arp.gate", 1.0f, 5.0f },
        { "syn.macro3", 33.33f, 33.3f },
    };

    for (const auto& c : cases)
    {
        host.set (c.id, c.set);
        // The margin is far below the finest step seen here, 0.01, so a value one step off fails.
        EXPECT_NEAR (host.get (c.id), c.holds, 1e-4f) << c.id;
    }
}

// Normalised 1.0 is the last entry of a choice list. A choice is spread evenly over 0 to 1, so
// adding or removing an entry shifts the normalised value of the ones after the first, and with it
// a host's saved automation.
TEST (ParameterLayout, ChoiceListsKeepTheirIndices)
{
    TreeHost host;
    auto textAt = [&] (const char* id, float normalised)
    { return host.tree.getParameter (id)->getText (normalised, 100); };

    // The digital oscillator has no pulse wave, so its last wave is the square.
    EXPECT_EQ (textAt ("syn.osc4.wave", 1.0f), "Square");
    EXPECT_EQ (textAt ("syn.osc1.wave", 1.0f), "Pulse");
    EXPECT_EQ (textAt ("syn.wt.table", 1.0f), "User");
    EXPECT_EQ (textAt ("syn.uni.chord", 1.0f), "Open major");
    // The LFO and the delay have division lists of their own, with different last entries.
    EXPECT_EQ (textAt ("syn.lfo1.division", 1.0f), "1/16 D");
    EXPECT_EQ (textAt ("syn.fx.delay.division", 1.0f), "1/1");
    EXPECT_EQ (textAt ("syn.mtx16.dest", 1.0f), "LFO 4 Rate");
    EXPECT_EQ (textAt ("syn.mtx16.via", 1.0f), "Sequencer");
}

TEST (ParameterLayout, FreshSoundDefaultsThatAreEasyToMiss)
{
    TreeHost host;
    // Reads the current value, not the declared default, so it shows what a new instance really
    // starts with.
    auto text = [&] (const char* id)
    {
        auto* p = host.tree.getParameter (id);
        return p->getText (p->getValue(), 100);
    };

    // Two matrix slots are in use from the start: LFO 1 to the pitch by way of the mod wheel, and
    // aftertouch to the cutoff with no via. The third slot shows where the unused ones begin.
    EXPECT_EQ (text ("syn.mtx1.source"), "LFO 1");
    EXPECT_EQ (text ("syn.mtx1.dest"), "Pitch");
    EXPECT_EQ (text ("syn.mtx1.amount"), "2 %");
    EXPECT_EQ (text ("syn.mtx1.via"), "Mod Wheel");
    EXPECT_EQ (text ("syn.mtx2.source"), "Aftertouch");
    EXPECT_EQ (text ("syn.mtx2.dest"), "Cutoff");
    EXPECT_EQ (text ("syn.mtx2.amount"), "25 %");
    EXPECT_EQ (text ("syn.mtx2.via"), "Off");
    EXPECT_EQ (text ("syn.mtx3.source"), "Off");
    EXPECT_EQ (text ("syn.fx.delay.sync"), "On");
    EXPECT_EQ (text ("syn.fx.delay.pingpong"), "On");
    EXPECT_EQ (text ("syn.fx.delay.division"), "1/8 D");
    // The texts carry unit and decimals, so a change in formatting fails here too: 200 Hz stays in
    // hertz, while 12000 reads as 12.0 kHz.
    EXPECT_EQ (text ("syn.volume"), "-6.0 dB");
    EXPECT_EQ (text ("syn.flt2.mode"), "SVF HP");
    EXPECT_EQ (text ("syn.flt2.cutoff"), "200 Hz");
    EXPECT_EQ (text ("syn.flt.cutoff"), "12.0 kHz");
    EXPECT_EQ (text ("syn.fx.chorus.rate"), "0.60 Hz");
    EXPECT_EQ (text ("syn.fx.phaser.rate"), "0.30 Hz");
    EXPECT_EQ (text ("syn.fx.flanger.rate"), "0.20 Hz");
    EXPECT_EQ (text ("syn.arp.octaves"), "2 oct");
    EXPECT_EQ (text ("syn.voice.count"), "16");
    EXPECT_EQ (text ("main.guard"), "On");
}

// Both hosts are alive at once, so a layout that used up or altered shared state while building
// the first would show in the second.
TEST (ParameterLayout, TwoLayoutsAreIdentical)
{
    TreeHost first, second;
    // Stops the test on unequal sizes, because the loop uses the first list's size to index both.
    ASSERT_EQ (first.getParameters().size(), second.getParameters().size());

    for (int i = 0; i < first.getParameters().size(); ++i)
    {
        auto* a = dynamic_cast<juce::RangedAudioParameter*> (first.getParameters()[i]);
        auto* b = dynamic_cast<juce::RangedAudioParameter*> (second.getParameters()[i]);
        EXPECT_EQ (a->paramID, b->paramID);
        // Compared exactly: both defaults come from the same calculation on the same numbers.
        EXPECT_EQ (a->getDefaultValue(), b->getDefaultValue());
    }
}

} // namespace
