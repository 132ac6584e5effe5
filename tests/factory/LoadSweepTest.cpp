// Every factory entry loads through the manager of a real processor: its values are legal as listed,
// read back after the load, and everything it does not list returns to its default.

#include "FactoryData.h"
#include "core/SolvantrixAudioProcessor.h"
#include "engine/arp/SequenceState.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <set>

namespace solvantrix
{
namespace
{
    using namespace testing;

    // One processor serves the whole sweep, so a load starts from whatever the previous entry and
    // the step edits left behind. That leftover state gives the check for defaults its force: a
    // value the load forgets to reset can show up as a leak from the entry before.
    TEST (FactoryLoad, EveryEntryIsLegalLoadsAndReadsBack)
    {
        auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
        auto& tree = processor->getParameterTree();
        auto& manager = processor->getPresetManager();
        // The count includes entry 0, Init, which the loop skips and the end of the test loads, so
        // 120 entries are swept.
        ASSERT_EQ (manager.getNumEntries(), 121);

        for (int index = 1; index < manager.getNumEntries(); ++index)
        {
            const auto& entry = manager.getEntry (index);
            SCOPED_TRACE (entry.meta.id.toStdString());
            ASSERT_FALSE (entry.values.empty());
            EXPECT_EQ (entry.values.back().id, "syn.fx.trim");

            std::set<juce::String> seen;
            for (const auto& v : entry.values)
            {
                EXPECT_TRUE (seen.insert (v.id).second) << v.id << " listed twice";
                EXPECT_TRUE (v.id.startsWith ("syn.")) << v.id;
                auto* p = tree.getParameter (v.id);
                ASSERT_NE (p, nullptr) << v.id << " is not a parameter";
                EXPECT_GE (processor->parameterIndexForId (v.id), 0);
                const auto& range = p->getNormalisableRange();
                EXPECT_GE (v.value, range.start) << v.id;
                EXPECT_LE (v.value, range.end) << v.id;
                // The tolerance is a thousandth of a step but never under 0.0001: an interval of 1
                // allows 0.001, a range without steps allows 0.0001.
                const auto tolerance = juce::jmax (1.0e-4f, range.interval * 1.0e-3f);
                EXPECT_NEAR (range.snapToLegalValue (v.value), v.value, tolerance) << v.id << " is not a legal value";
            }

            // Steps changed before the load come back as the entry says (the defaults when it has no sequence).
            auto& steps = processor->getSequencerSteps();
            // Without these two writes, a load that never touched the steps could still pass the
            // comparison below for an entry without a sequence.
            steps[3].pitch.store (7);
            steps[10].on.store (false);

            ASSERT_TRUE (manager.loadPreset (index));
            EXPECT_EQ (manager.getCurrentIndex(), index);
            EXPECT_EQ (manager.getCurrentPresetName(), entry.name);
            EXPECT_FALSE (manager.isDirty());

            for (auto* raw : processor->getParameters())
            {
                auto* p = dynamic_cast<juce::RangedAudioParameter*> (raw);
                if (p == nullptr || !p->getParameterID().startsWith ("syn."))
                    continue;
                const auto* listed = findValue (entry, p->getParameterID());
                // This is the value in the parameter's own units, as the entry lists it, while
                // getValue() and getDefaultValue() below are normalised to 0..1.
                const auto plain = tree.getRawParameterValue (p->getParameterID())->load();
                // The tolerance grows with the value once it passes 100, since float precision is
                // relative: 20000 allows 0.2, while 0.5 allows 0.001.
                if (listed != nullptr)
                    EXPECT_NEAR (plain, listed->value, juce::jmax (1.0e-3f, std::abs (listed->value) * 1.0e-5f))
                        << p->getParameterID();
                else
                    EXPECT_NEAR (p->getValue(), p->getDefaultValue(), 1.0e-6f)
                        << p->getParameterID() << " not at its default";
            }

            // These steps keep their defaults unless the entry has a SEQUENCE child. Both sides
            // are then written out as XML, so they are compared in their saved form, attribute
            // order included.
            SequencerSteps expected;
            for (auto* child : entry.extra->getChildIterator())
                if (child->getTagName().equalsIgnoreCase ("SEQUENCE"))
                    readSequenceState (expected, *child);
            const auto want = writeSequenceState (expected);
            const auto got = writeSequenceState (steps);
            EXPECT_TRUE (got->isEquivalentTo (want.get(), false));
        }

        // Init afterwards returns the trim to 0 dB.
        ASSERT_TRUE (manager.loadPreset (0));
        EXPECT_EQ (tree.getRawParameterValue ("syn.fx.trim")->load(), 0.0f);
    }

} // namespace
} // namespace solvantrix
