// A host may restore the state from a thread of its own while the processor's timer runs on the message
// thread: the members both touch (the lo-fi save countdown, the first-state mark, the reported change
// count) are atomic. Run under ThreadSanitizer by the test script.

#include "support/ProcessorHarness.h"

#include <thread>

namespace solvantrix
{
using namespace solvantrix::testing;

TEST (PluginStateThreads, ARestoreOnAHostThreadBesideTheTimer)
{
    // A plug-in's main instance: its timer also keeps the global lo-fi file.
    SolvantrixAudioProcessor processor (true);
    juce::MemoryBlock state;
    {
        SolvantrixAudioProcessor source (false);
        setParameter (source, "lofi.tube.drive", 61.0f);
        source.getSequencerSteps()[1].pitch.store (5);
        source.getStateInformation (state);
    }

    std::atomic<bool> done { false };
    std::thread host ([&]
                      {
                          for (int i = 0; i < 40; ++i)
                          {
                              processor.setStateInformation (state.getData(), (int) state.getSize());
                              setParameter (processor, "lofi.tube.drive", 10.0f + (float) i);
                          }
                          done.store (true);
                      });

    int ticks = 0;
    while (! done.load())
    {
        processor.timerTick();
        ++ticks;
    }
    host.join();
    processor.timerTick();

    EXPECT_GT (ticks, 0);
    EXPECT_EQ (processor.getSequencerSteps()[1].pitch.load(), 5);
}

} // namespace solvantrix
