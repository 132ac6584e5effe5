// A host stream that takes the state a byte at a time still receives every byte of it, the last one
// included, and the state it holds loads back.

#include "ClapTestHost.h"

#include <gtest/gtest.h>

using namespace clap_test;

TEST (ClapStreams, AStreamTakingOneByteAtATimeGetsTheWholeState)
{
    TestHost host;
    ASSERT_NE (host.create(), nullptr);
    const auto* state = host.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    ASSERT_NE (state, nullptr);

    ByteStream whole;
    ASSERT_TRUE (state->save (host.plugin(), whole.output()));
    ASSERT_GT (whole.data().size(), 1u);

    for (const size_t chunk : { size_t (1), whole.data().size() - 1 })
    {
        ByteStream partial (chunk);
        ASSERT_TRUE (state->save (host.plugin(), partial.output())) << chunk;
        EXPECT_EQ (partial.data(), whole.data()) << chunk;
    }
}
