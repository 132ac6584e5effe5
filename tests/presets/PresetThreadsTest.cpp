// A host saves its project and reads the program names from a thread of its own while the message
// thread trades compare sides, restores states and rescans a changing user folder. Run under
// ThreadSanitizer by the test script.

#include "PresetTestSupport.h"

#include <thread>

namespace solvantrix
{
using namespace solvantrix::testing;

class PresetThreads : public PresetTest
{
};

TEST_F (PresetThreads, HostReadsStateAndProgramNamesWhileTheListChanges)
{
    for (int i = 0; i < 4; ++i)
        writeText (userPresetFolder().getChildFile ("P" + juce::String (i) + ".svpreset"),
                   presetText ("P" + juce::String (i), { { "syn.flt.cutoff", 200.0f + (float)i } }));

    auto& p = processor();
    juce::MemoryBlock saved;
    p.getStateInformation (saved);

    std::atomic<bool> stop{ false };
    std::atomic<int> hostRounds{ 0 };
    std::atomic<bool> namesValid{ true };

    std::thread host (
        [&]
        {
            while (!stop.load())
            {
                juce::MemoryBlock state;
                p.getStateInformation (state);

                const auto count = p.getNumPrograms();
                for (int i = -1; i <= count; ++i)
                    if (p.getProgramName (i).isEmpty())
                        namesValid = false;
                if (p.getCurrentProgram() < 0)
                    namesValid = false;
                ++hostRounds;
            }
        });

    for (int round = 0; round < 60; ++round)
    {
        set ("syn.flt.cutoff", 300.0f + (float)round);
        p.getPresetManager().toggleCompare();
        p.getPresetManager().copyToOtherSide();

        const auto extra = userPresetFolder().getChildFile ("Extra.svpreset");
        if (round % 2 == 0)
            writeText (extra, presetText ("Extra", { { "syn.flt.cutoff", 999.0f } }));
        else
            extra.deleteFile();
        p.getPresetManager().rescanUserPresets();

        if (round % 5 == 0)
            p.setStateInformation (saved.getData(), (int)saved.getSize());
        if (round % 7 == 0)
            p.getPresetManager().loadPreset (p.getNumPrograms() - 1);
    }

    // Let the host finish at least a few rounds against the final list.
    while (hostRounds.load() < 5)
        std::this_thread::yield();
    stop = true;
    host.join();

    EXPECT_TRUE (namesValid.load());
    EXPECT_EQ (p.getNumPrograms(), p.getPresetManager().getNumEntries());
    EXPECT_EQ (p.getProgramName (p.getNumPrograms() - 1), p.getPresetManager().getEntry (p.getNumPrograms() - 1).name);
}

} // namespace solvantrix
