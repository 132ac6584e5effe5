// A CLAP event acts at the frame the host stamps on it, the first frame included: at Eco the default
// saw's first sound comes exactly two samples after its note (the oscillators read through their
// band-limiting ring), so the first non-zero frame tells the note's own frame. A note that came in a call
// with no frames acts at the first frame of the next block.

#include "ClapTestHost.h"

#include "app/clap/ClapPlugin.h"
#include "core/SolvantrixAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace clap_test;

namespace
{
int firstSoundingFrame (const std::vector<float>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0.0f)
            return (int)i;
    return -1;
}
} // namespace

TEST (ClapEventTime, ANoteSoundsFromTheFrameItIsStampedWithFrameZeroIncluded)
{
    struct Case
    {
        uint32_t time;
        bool inAZeroFrameCall;
    };
    for (const auto [time, inAZeroFrameCall] : { Case{ 0, false }, Case{ 1, false }, Case{ 37, false },
                                                 Case{ 200, false }, Case{ 0, true }, Case{ 100, true } })
    {
        TestHost host;
        auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
        ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
        auto* processor = dynamic_cast<solvantrix::SolvantrixAudioProcessor*> (layer->getProcessor());
        ASSERT_NE (processor, nullptr);

        host.setFromMainThread (expectedParameterId ("main.quality"), 0.0); // Eco
        auto* p = host.plugin();
        ASSERT_TRUE (p->activate (p, 48000.0, 1, 256));
        ASSERT_TRUE (p->start_processing (p));
        ASSERT_EQ (processor->getAppliedQuality(), 0);

        EventList in, out;
        in.add (noteEvent (CLAP_EVENT_NOTE_ON, 69, 0.8, time));
        if (inAZeroFrameCall)
        {
            host.process (in, out, 0);
            in.clear();
        }
        host.process (in, out, 256);

        const auto expected = (inAZeroFrameCall ? 0 : (int)time) + 2;
        EXPECT_EQ (firstSoundingFrame (host.left), expected) << time << (inAZeroFrameCall ? ", carried" : "");
        EXPECT_EQ (firstSoundingFrame (host.right), expected) << time << (inAZeroFrameCall ? ", carried" : "");

        p->stop_processing (p);
        p->deactivate (p);
    }
}

TEST (ClapEventTime, BlocksOfOneFrameAreRenderedFrameByFrame)
{
    // A host that splits its block down to single frames hears the same start: silent for the two
    // frames of the oscillators' ring, sounding from the third.
    TestHost host;
    auto* layer = new solvantrix::clap::ClapPlugin (&host.host, inProcessDescriptor());
    ASSERT_NE (host.adopt (layer->getClapPlugin()), nullptr);
    host.setFromMainThread (expectedParameterId ("main.quality"), 0.0); // Eco
    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, 48000.0, 1, 256));
    ASSERT_TRUE (p->start_processing (p));

    EventList in, out;
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 69, 0.8, 0));
    std::vector<float> frames;
    for (int k = 0; k < 8; ++k)
    {
        host.process (in, out, 1);
        in.clear();
        ASSERT_EQ (host.left.size(), 1u);
        frames.push_back (host.left[0]);
    }

    EXPECT_EQ (frames[0], 0.0f);
    EXPECT_EQ (frames[1], 0.0f);
    for (int k = 2; k < 8; ++k)
    {
        EXPECT_NE (frames[(size_t)k], 0.0f) << k;
        EXPECT_LT (std::abs (frames[(size_t)k]), 1.0f) << k;
    }

    p->stop_processing (p);
    p->deactivate (p);
}
