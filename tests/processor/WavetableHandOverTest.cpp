// The user wavetable's way to the audio thread: a table is published only into a slot no block reads,
// a refused table waits with the processor, and a newer one replaces it.

#include "support/ProcessorHarness.h"

#include "engine/bank/WavetableBank.h"

#include <thread>

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    // Builds a table of one frame holding a sine. For the whole-number harmonics used here the
    // frame ends where it began: harmonic 2 runs through two full periods. Tests tell tables apart
    // by the name.
    std::unique_ptr<Wavetable> table (const char* name, float harmonic)
    {
        std::vector<float> frame (Wavetable::frameSize);
        for (int i = 0; i < Wavetable::frameSize; ++i)
            frame[(size_t) i] = std::sin (juce::MathConstants<float>::twoPi * harmonic * (float) i / Wavetable::frameSize);
        return std::make_unique<Wavetable> (name, std::vector<std::vector<float>> { frame });
    }

    // Shared by the tests below and not reset between them, so they add to it and depend on
    // differences, not on absolute times.
    uint32_t fakeNow = 1000;
    uint32_t fakeClock() { return fakeNow; }
}

TEST (WavetableBankTest, LookupFallsBackToTheFirstFactoryTable)
{
    WavetableBank bank;
    // Kept as a pointer because the fallback is checked by identity: an out-of-range index has to
    // give this very object, not an equal copy.
    const auto* first = bank.tableForIndex (0);
    EXPECT_EQ (bank.tableForIndex (8), first) << "User without a user table plays Analog Shapes";
    EXPECT_EQ (bank.tableForIndex (-3), first);
    EXPECT_EQ (bank.tableForIndex (99), first);
    EXPECT_EQ (bank.tableForIndex (7)->name, bank.factoryTables().tables[7]->name);
    EXPECT_EQ (bank.currentUserTable(), nullptr);
}

TEST (WavetableBankTest, RefusesWhileThePreviousPublishIsUnreadAndTheAudioThreadIsActive)
{
    WavetableBank bank;
    bank.setClockForTesting (&fakeClock);

    auto t1 = table ("one", 1.0f);
    ASSERT_TRUE (bank.publishUserTable (t1));
    EXPECT_EQ (t1, nullptr);
    // This lookup does more than check the name: it counts as the audio thread's read of "one".
    // Without it the publish of "two" would be refused.
    EXPECT_EQ (bank.tableForIndex (8)->name, "one");

    auto t2 = table ("two", 2.0f);
    ASSERT_TRUE (bank.publishUserTable (t2)) << "the first publish was acknowledged";

    auto t3 = table ("three", 3.0f);
    EXPECT_FALSE (bank.publishUserTable (t3)) << "two is not read yet and the audio thread read 0 ms ago";
    ASSERT_NE (t3, nullptr) << "a refused table stays with the caller";

    // One past the 500 ms limit, counted from the lookup of "one", since the clock stood still
    // until here. "two" is replaced without having been read.
    fakeNow += 501;
    EXPECT_TRUE (bank.publishUserTable (t3)) << "the audio thread has been silent for more than 500 ms";
    EXPECT_EQ (bank.currentUserTable()->name, "three");
}

TEST (WavetableBankTest, ABlockInFlightKeepsItsTableAlivePastTheEscape)
{
    WavetableBank bank;
    bank.setClockForTesting (&fakeClock);
    auto t1 = table ("one", 1.0f);
    auto t2 = table ("two", 2.0f);
    auto t3 = table ("three", 3.0f);
    ASSERT_TRUE (bank.publishUserTable (t1));

    bank.blockStarted();
    // Looked up inside an open block, so "one" is both acknowledged, which lets "two" in, and held
    // until blockFinished().
    const auto* inUse = bank.tableForIndex (8);
    ASSERT_TRUE (bank.publishUserTable (t2));
    fakeNow += 5000;  // the block takes very long
    EXPECT_FALSE (bank.publishUserTable (t3)) << "three would free the table the block still reads";
    // Reads through the pointer taken before both publishes; it would dangle if either had freed
    // "one".
    EXPECT_EQ (inUse->name, "one");
    bank.blockFinished();

    // The same publish now succeeds although nothing has looked up "two": the open block was the
    // obstacle.
    EXPECT_TRUE (bank.publishUserTable (t3));
}

TEST (WavetableBankTest, TheProcessorKeepsARefusedTableAndOffersItOnItsTimer)
{
    SolvantrixAudioProcessor processor (false);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    const auto block = [&] { processor.processBlock (buffer, midi); };

    processor.setUserWavetable (table ("T1", 1.0f));
    // The block reads T1, so T2 is taken at once and nothing is left pending.
    block();
    processor.setUserWavetable (table ("T2", 2.0f));
    EXPECT_FALSE (processor.hasPendingUserWavetable());

    processor.setUserWavetable (table ("T3", 3.0f));
    EXPECT_TRUE (processor.hasPendingUserWavetable());
    processor.setUserWavetable (table ("T4", 4.0f));  // replaces the pending T3
    EXPECT_TRUE (processor.hasPendingUserWavetable());

    processor.timerTick();
    EXPECT_TRUE (processor.hasPendingUserWavetable()) << "still unread";

    // Two steps in this order: the block reads T2, which frees the way, then the tick publishes
    // the waiting table. A tick before the block left it pending above.
    block();
    processor.timerTick();
    EXPECT_FALSE (processor.hasPendingUserWavetable());
    setParameter (processor, "syn.wt.table", 8.0f);
    block();
    EXPECT_EQ (processor.currentUserWavetable()->name, "T4");
}

} // namespace solvantrix

namespace solvantrix
{

TEST (WavetableBankTest, TheAudioThreadReadsWhileTwoThousandTablesArePublished)
{
    WavetableBank bank;
    std::atomic<bool> running { true };
    std::atomic<long long> reads { 0 };
    // A plain double is enough: the audio thread alone writes it, and the test reads it after
    // join().
    double sum = 0.0;

    // The audio side: every block looks the table up and reads all of its first frame.
    std::thread audio ([&] {
        while (running.load())
        {
            bank.blockStarted();
            // The pointer may be used until blockFinished() and is looked up afresh in the next
            // pass, as a later publish can free the table.
            const auto* t = bank.tableForIndex (WavetableBank::userIndex);
            for (int i = 0; i < Wavetable::frameSize; i += 16)
                sum += t->readSample (0, 0, (double) i / Wavetable::frameSize);
            bank.blockFinished();
            reads.fetch_add (1);
        }
    });

    for (int n = 0; n < 2000; ++n)
    {
        auto next = table ("t", (float) (1 + n % 8));
        // A refused table stays in next, so the loop offers the same one again until the audio
        // thread has moved on.
        while (! bank.publishUserTable (next))
            std::this_thread::yield();
    }

    running.store (false);
    audio.join();
    EXPECT_GT (reads.load(), 0);
    EXPECT_TRUE (std::isfinite (sum));
    EXPECT_NE (bank.currentUserTable(), nullptr);
}

} // namespace solvantrix
