// The plug-in state is stable: saved, loaded into a fresh instance and saved again it gives the same bytes,
// so a host comparing state bytes sees no change where there is none; and a fresh instance writes its
// lo-fi defaults as they are, not as a normalised round trip shifts them.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    juce::MemoryBlock stateOf (SolvantrixAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void set (SolvantrixAudioProcessor& processor, const char* id, float plain)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }
}

TEST (PluginState, SaveLoadSaveGivesTheSameBytes)
{
    const std::vector<std::pair<const char*, float>> changed = {
        { "lofi.echo.time", 250.0f }, { "lofi.tube.drive", 33.3f }, { "lofi.enable", 1.0f },
        { "lofi.motion.speed", 87.0f }, { "lofi.hiss.level", -27.5f },
    };

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round == 0 ? "a fresh instance" : (round == 1 ? "changed lo-fi values" : "every lo-fi value moved"));
        SolvantrixAudioProcessor first (false);
        if (round == 1)
            for (const auto& [id, plain] : changed)
                set (first, id, plain);
        if (round == 2)
        {
            juce::Random random (1234);
            for (auto* p : first.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                    if (ranged->getParameterID().startsWith ("lofi."))
                        ranged->setValueNotifyingHost (random.nextFloat());
        }
        const auto saved = stateOf (first);

        SolvantrixAudioProcessor second (false);
        second.setStateInformation (saved.getData(), (int) saved.getSize());
        const auto savedAgain = stateOf (second);
        EXPECT_TRUE (saved == savedAgain) << "the state changed across a load";

        SolvantrixAudioProcessor third (false);
        third.setStateInformation (savedAgain.getData(), (int) savedAgain.getSize());
        EXPECT_TRUE (stateOf (third) == savedAgain);
    }
}

TEST (PluginState, AFreshInstanceWritesItsLoFiDefaultsExactly)
{
    SolvantrixAudioProcessor processor (false);
    const auto root = processor.createStateXml();
    const auto* lofi = root->getChildByName ("LOFI");
    ASSERT_NE (lofi, nullptr);

    int checked = 0;
    for (auto* param : lofi->getChildIterator())
    {
        const auto id = param->getStringAttribute ("id");
        auto* p = processor.getParameterTree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        const auto written = (float) param->getDoubleAttribute ("value");
        EXPECT_EQ (p->convertTo0to1 (written), p->getDefaultValue()) << id;
        ++checked;
    }
    EXPECT_GT (checked, 100);

    // Defaults as the lo-fi lab's table gives them.
    const std::pair<const char*, const char*> texts[] = { { "lofi.echo.time", "380" }, { "lofi.enable", "0" } };
    for (const auto& [id, text] : texts)
        for (auto* param : lofi->getChildIterator())
            if (param->getStringAttribute ("id") == id)
                EXPECT_EQ (param->getStringAttribute ("value"), juce::String (text)) << id;
}

} // namespace solvantrix
