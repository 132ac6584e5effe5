// What a host asks of the processor directly: buses, programs and the fixed properties.

#include "support/ProcessorHarness.h"

namespace solvantrix
{

using Set = juce::AudioChannelSet;

// One output and input pairing with the expected verdict. The output comes first, so the
// initialisers below read as output, input, supported.
struct LayoutCase
{
    Set output;
    Set input;
    bool supported;
};

TEST (HostFacing, BusLayoutsAcceptMonoOrStereoAndRefuseSurround)
{
    SolvantrixAudioProcessor processor (false);

    // The widths need not match: a stereo output takes a mono input and a mono output takes a
    // stereo one. The input may be disabled but the output may not, and 5.1 on either side is
    // enough for a refusal.
    const LayoutCase cases[] = {
        { Set::stereo(), Set::disabled(), true },  { Set::stereo(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },    { Set::mono(), Set::disabled(), true },
        { Set::mono(), Set::stereo(), true },      { Set::create5point1(), Set::disabled(), false },
        { Set::stereo(), Set::create5point1(), false }, { Set::create5point1(), Set::stereo(), false },
        { Set::disabled(), Set::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        layout.inputBuses.add (c.input);
        // The description of both sets goes into the failure message, because the loop would
        // otherwise not tell which pairing failed.
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.output.getDescription() << " / " << c.input.getDescription();
    }
}

TEST (HostFacing, FixedProperties)
{
    SolvantrixAudioProcessor processor (false);
    EXPECT_EQ (processor.getName(), "SOLVANTRIX");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsMPE());
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 10.0);
    EXPECT_TRUE (processor.hasEditor());

    // Asserted rather than expected, since the cast result is dereferenced below and a null would
    // crash the test run instead of failing this test.
    ASSERT_NE (processor.getBypassParameter(), nullptr);
    auto* bypass = dynamic_cast<juce::RangedAudioParameter*> (processor.getBypassParameter());
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getParameterID(), "main.bypass");

    // Both counts must hold before bus 0 is fetched on either side, because getBus gives null for
    // an index that does not exist.
    ASSERT_EQ (processor.getBusCount (false), 1);
    ASSERT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "External Input");
    // The default layout is the one a bus has when enabled, so the input reports stereo here even
    // under wrappers where it starts disabled.
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), Set::stereo());
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), Set::stereo());
}

TEST (HostFacing, ProgramsNameInitOutsideTheList)
{
    SolvantrixAudioProcessor processor (false);
    // Init at index 0 plus 240 named programs at 1 to 240.
    EXPECT_EQ (processor.getNumPrograms(), 241);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Init");
    EXPECT_EQ (processor.getProgramName (1), "Iron Floor");
    // From here the names are checked at neighbouring indices (55 and 56, 85 and 86, and so on). A
    // program added or dropped earlier in the list shifts the pairs after it and fails them.
    EXPECT_EQ (processor.getProgramName (55), "Pressure Bass");
    EXPECT_EQ (processor.getProgramName (56), "Solar Wind");
    EXPECT_EQ (processor.getProgramName (85), "Twin Lead");
    EXPECT_EQ (processor.getProgramName (86), "Prism Solo");
    EXPECT_EQ (processor.getProgramName (110), "Electric Mandolin");
    EXPECT_EQ (processor.getProgramName (111), "Amber Hall");
    EXPECT_EQ (processor.getProgramName (145), "Infinite Bloom");
    EXPECT_EQ (processor.getProgramName (146), "Glass Pluck");
    EXPECT_EQ (processor.getProgramName (165), "Sync Pluck");
    EXPECT_EQ (processor.getProgramName (166), "Electric Tines");
    EXPECT_EQ (processor.getProgramName (185), "Neo Soul Keys");
    EXPECT_EQ (processor.getProgramName (186), "Clockwork Pulse");
    EXPECT_EQ (processor.getProgramName (205), "Wavetable Walker");
    EXPECT_EQ (processor.getProgramName (206), "Ascension Riser");
    EXPECT_EQ (processor.getProgramName (220), "Heartbeat Pulse");
    EXPECT_EQ (processor.getProgramName (221), "Chaos Garden");
    EXPECT_EQ (processor.getProgramName (240), "Nimbra Prism");
    // Index 241 is one past the last program and -1 lies below the first. Both must give a name
    // rather than read outside the list.
    EXPECT_EQ (processor.getProgramName (241), "Init");
    EXPECT_EQ (processor.getProgramName (-1), "Init");
}

TEST (HostFacing, ExternalInputIsEnabledByDefaultOnlyUnderTheStandaloneWrapper)
{
    for (const auto [wrapper, enabled] : { std::pair { juce::AudioProcessor::wrapperType_Standalone, true },
                                           std::pair { juce::AudioProcessor::wrapperType_VST3, false },
                                           std::pair { juce::AudioProcessor::wrapperType_Undefined, false } })
    {
        // Opened before the processor is built, since the buses get their enabled state during
        // construction.
        testing::WrapperScope scope (wrapper);
        SolvantrixAudioProcessor processor (false);
        EXPECT_EQ (processor.getBus (true, 0)->isEnabled(), enabled) << (int) wrapper;
        // A disabled bus contributes no channels, so the total is the 2 of the stereo default or
        // 0.
        EXPECT_EQ (processor.getTotalNumInputChannels(), enabled ? 2 : 0);
    }
}

} // namespace solvantrix
