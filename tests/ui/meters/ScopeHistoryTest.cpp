// The scope history: what the real processor's scope queue delivers reaches the ring whole, oldest first,
// and the copies are bounded.

#include "ui/look/ScopeHistory.h"
#include "core/ScopeFifo.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace solvantrix;

TEST (ScopeHistory, AFreshHistoryReadsAsZeros)
{
    ScopeHistory history;
    std::vector<float> copy (ScopeHistory::size, -1.0f);
    history.copyLatest (copy.data(), (int)copy.size());
    for (const auto sample : copy)
        ASSERT_EQ (sample, 0.0f);
}

TEST (ScopeHistory, TheProcessorsInputRampArrivesOldestFirst)
{
    auto processor = solvantrix::testing::makeInputProbe (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 500);
    juce::MidiBuffer midi;

    for (int block = 0; block < 10; ++block)
    {
        for (int i = 0; i < 500; ++i)
        {
            buffer.setSample (0, i, (float)(block * 500 + i));
            buffer.setSample (1, i, -1.0f); // channel 1 is not the scope's
        }
        midi.clear();
        processor->processBlock (buffer, midi);
    }

    auto& fifo = processor->getScopeFifo();
    ASSERT_EQ (fifo.getNumReady(), 5000);

    ScopeHistory history;
    history.pullFrom (fifo);
    EXPECT_EQ (fifo.getNumReady(), 0) << "more than one chunk is drained in one pull";

    std::vector<float> latest (ScopeHistory::size);
    history.copyLatest (latest.data(), ScopeHistory::size);
    for (int i = 0; i < ScopeHistory::size; ++i)
        ASSERT_EQ (latest[(size_t)i], (float)(904 + i)) << i;

    // counts past the ring copy the ring, counts of zero or less copy nothing
    std::vector<float> large (10000, -7.0f);
    history.copyLatest (large.data(), 10000);
    EXPECT_EQ (large[0], 904.0f);
    EXPECT_EQ (large[4095], 4999.0f);
    EXPECT_EQ (large[4096], -7.0f);

    for (const auto count : { 0, -5 })
    {
        std::vector<float> none (4, -7.0f);
        history.copyLatest (none.data(), count);
        EXPECT_EQ (none, std::vector<float> (4, -7.0f)) << count;
    }

    std::vector<float> newest (3);
    history.copyLatest (newest.data(), 3);
    EXPECT_EQ (newest, (std::vector<float>{ 4997.0f, 4998.0f, 4999.0f }));

    // an empty queue changes nothing; the next samples follow on
    history.pullFrom (fifo);
    const float more[] = { -1.0f, -2.0f };
    fifo.push (more, 2);
    history.pullFrom (fifo);
    history.copyLatest (newest.data(), 3);
    EXPECT_EQ (newest, (std::vector<float>{ 4999.0f, -1.0f, -2.0f }));
}
