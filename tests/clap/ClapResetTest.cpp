// Through the plug-in interface: a host's reset promises cleared buffers, so the rack's plate and
// delay tails stop with the voices and the next block is exactly silent; a raw note-off on the first
// channel ends its note.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace clap_test;

namespace
{
constexpr double rate = 48000.0;
constexpr uint32_t blockSize = 512;

float largest (const std::vector<float>& left, const std::vector<float>& right)
{
    float m = 0.0f;
    for (const auto* channel : { &left, &right })
        for (const auto x : *channel)
            m = std::max (m, std::abs (x));
    return m;
}
} // namespace

TEST (ClapReset, StopsTheVoicesAndTheRackTailsAtOnce)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, rate, 1, blockSize) && p->start_processing (p));

    EventList in, out;
    in.add (paramEvent (expectedParameterId ("syn.fx.reverb.on"), 1.0));
    in.add (paramEvent (expectedParameterId ("syn.fx.delay.on"), 1.0));
    in.add (noteEvent (CLAP_EVENT_NOTE_ON, 60, 0.9));
    host.process (in, out, blockSize);
    in.clear();
    for (int b = 0; b < 20; ++b)
        host.process (in, out, blockSize);
    ASSERT_GT (largest (host.left, host.right), 1.0e-3f) << "the held note and its tails sound";

    p->reset (p);
    host.process (in, out, blockSize);
    EXPECT_EQ (largest (host.left, host.right), 0.0f);

    p->stop_processing (p);
    p->deactivate (p);
}

// A raw MIDI note-off on channel 1 (status 0x80, the lowest status byte there is) ends its note like
// any other channel's.
TEST (ClapMidiNotes, ARawNoteOffOnTheFirstChannelEndsTheNote)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    auto* p = host.plugin();
    ASSERT_TRUE (p->activate (p, rate, 1, blockSize) && p->start_processing (p));

    EventList in, out;
    in.add (midiEvent (0x90, 60, 100, 0));
    for (int b = 0; b < 8; ++b)
    {
        host.process (in, out, blockSize);
        in.clear();
    }
    ASSERT_GT (largest (host.left, host.right), 1.0e-3f);

    in.add (midiEvent (0x80, 60, 0, 0));
    for (int b = 0; b < (int) (2.0 * rate / blockSize); ++b) // well past the release
    {
        host.process (in, out, blockSize);
        in.clear();
    }
    EXPECT_LT (largest (host.left, host.right), 1.0e-5f);

    p->stop_processing (p);
    p->deactivate (p);
}
