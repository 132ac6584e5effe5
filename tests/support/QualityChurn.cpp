/*
 * Renders blocks on a second thread while the calling thread steps a parameter and ticks the
 * processor's timer, then stops and joins that thread before returning its atomic tallies.
 */
#include "support/QualityChurn.h"

#include "support/ProcessorHarness.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace solvantrix::testing
{
ChurnCounts churnQualityWhilePlaying (SolvantrixAudioProcessor& processor)
{
    std::atomic<bool> running{ true };
    std::atomic<int> outOfRange{ 0 }, blocks{ 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            int n = 0;
            while (running.load())
            {
                midi.clear();
                // Every eighth pass adds a note: pass 48 plays note 48 at sample 48, and pass 128
                // wraps to sample 0.
                if (++n % 8 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n % 40, (juce::uint8) 100), n % 128);
                // Held from the suspension check through the render, as suspendProcessing takes
                // this lock too.
                const juce::ScopedLock lock (processor.getCallbackLock());
                if (processor.isSuspended())
                    continue;
                processor.processBlock (buffer, midi);
                // The negated test also counts NaN, which fails every comparison.
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 128; ++i)
                        if (! (std::abs (buffer.getSample (c, i)) <= 1.0f))
                            outOfRange.fetch_add (1);
                blocks.fetch_add (1);
            }
        });

    for (int change = 0; change < 40; ++change)
    {
        setParameter (processor, "main.quality", (float) (change % 4));
        processor.timerTick();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    running.store (false);
    // The lambda captures these locals by reference, so they must outlive the thread.
    audio.join();
    return { blocks.load(), outOfRange.load() };
}
} // namespace solvantrix::testing
