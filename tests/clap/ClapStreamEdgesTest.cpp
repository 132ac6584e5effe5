// Host streams that take the state a byte at a time, or nothing for a while, still receive every byte of
// it, the last one included.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

using namespace clap_test;

namespace
{
    // A plug-in with its whole state saved once through a stream that takes everything.
    struct ClapStreams : ::testing::Test
    {
        void SetUp() override
        {
            ASSERT_NE (host.create(), nullptr);
            state = host.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
            ASSERT_NE (state, nullptr);
            ASSERT_TRUE (state->save (host.plugin(), whole.output()));
            ASSERT_GT (whole.data().size(), 1u);
        }

        TestHost host;
        const clap_plugin_state_t* state = nullptr;
        ByteStream whole;
    };
} // namespace

TEST_F (ClapStreams, AStreamTakingOneByteAtATimeGetsTheWholeState)
{
    for (const size_t chunk : { size_t (1), whole.data().size() - 1 })
    {
        ByteStream partial (chunk);
        ASSERT_TRUE (state->save (host.plugin(), partial.output())) << chunk;
        EXPECT_EQ (partial.data(), whole.data()) << chunk;
    }
}

TEST_F (ClapStreams, AStreamThatTakesNothingForAWhileStillGetsTheWholeState)
{
    struct Hesitant
    {
        std::vector<uint8_t> bytes;
        int refusals = 3;
    } hesitant;
    clap_ostream_t stream{ &hesitant,
                           [] (const clap_ostream_t* s, const void* data, uint64_t size) -> int64_t
                           {
                               auto& h = *static_cast<Hesitant*> (s->ctx);
                               if (h.refusals > 0)
                               {
                                   --h.refusals;
                                   return 0; // busy: takes nothing this time
                               }
                               const auto* b = static_cast<const uint8_t*> (data);
                               h.bytes.insert (h.bytes.end(), b, b + size);
                               return (int64_t)size;
                           } };
    ASSERT_TRUE (state->save (host.plugin(), &stream));
    EXPECT_EQ (hesitant.bytes, whole.data());
}
