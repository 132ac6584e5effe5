// The factory set as processors see it: one set for every processor of the process, freed with the
// last one, and the wavetable choice made of the factory names plus "User".

#include "core/SolvantrixAudioProcessor.h"
#include "engine/wavetable/FactoryWavetables.h"

#include <gtest/gtest.h>

namespace solvantrix
{
namespace
{
TEST (ProcessorWavetables, ProcessorsShareOneFactorySetThatTheLastOneFrees)
{
    const int builtBefore = FactoryWavetables::getBuildCount();
    ASSERT_EQ (FactoryWavetables::getLiveCount(), 0);

    {
        auto main = std::make_unique<SolvantrixAudioProcessor> (true);
        auto audition = std::make_unique<SolvantrixAudioProcessor> (false);
        EXPECT_EQ (FactoryWavetables::getBuildCount(), builtBefore + 1);
        EXPECT_EQ (FactoryWavetables::getLiveCount(), 1);

        // Destroyed in construction order: the set outlives the first and goes with the second.
        main.reset();
        EXPECT_EQ (FactoryWavetables::getLiveCount(), 1);
        audition.reset();
        EXPECT_EQ (FactoryWavetables::getLiveCount(), 0);
    }

    SolvantrixAudioProcessor third (false);
    EXPECT_EQ (FactoryWavetables::getBuildCount(), builtBefore + 2);
    EXPECT_EQ (FactoryWavetables::getLiveCount(), 1);
}

TEST (ProcessorWavetables, TheChoiceListIsTheFactoryNamesThenUser)
{
    SolvantrixAudioProcessor processor (false);
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (processor.getParameterTree().getParameter ("syn.wt.table"));
    ASSERT_NE (choice, nullptr);

    const juce::StringArray expected { "Analog Shapes", "Harmonic Sweep", "Pulse Width", "Sync Sweep", "Vowels",
                                       "Drawbars",      "Wavefolder",     "Digital Steps", "User" };
    EXPECT_EQ (choice->choices, expected);
}

} // namespace
} // namespace solvantrix
