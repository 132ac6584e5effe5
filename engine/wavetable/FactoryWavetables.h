#pragma once

// The eight factory wavetables. They are not stored anywhere: each is computed from a recipe in code
// when the first holder asks for the set, and one set is shared by every processor of the process
// through juce::SharedResourcePointer<FactoryWavetables>. The last holder to go frees it (about 13 MB);
// a later holder builds it again. Every table has 32 frames; the recipe constants shape the sound.
//
// Building runs on the thread that creates the first holder (a processor's constructor), never on
// the audio thread; afterwards the tables are immutable and read concurrently by every audio thread.

#include "engine/wavetable/FactoryWavetableNames.h"
#include "engine/wavetable/Wavetable.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace solvantrix
{

/** One factory table: its name and the code that makes its frames. */
struct Recipe
{
    juce::String name;
    std::function<std::vector<std::vector<float>>()> makeFrames;
};

/** The eight recipes in table (and choice-index) order: "Analog Shapes", "Harmonic Sweep",
    "Pulse Width", "Sync Sweep", "Vowels", "Drawbars", "Wavefolder", "Digital Steps".
    Append-only: presets and host projects store the index. Built once, thread-safely. */
const std::vector<Recipe>& recipes();

class FactoryWavetables
{
public:
    static constexpr int numTables = numFactoryWavetables;
    static constexpr int framesPerTable = 32;

    /** Builds all eight tables in recipe order. Use through juce::SharedResourcePointer. */
    FactoryWavetables();
    ~FactoryWavetables();

    FactoryWavetables (const FactoryWavetables&) = delete;
    FactoryWavetables& operator= (const FactoryWavetables&) = delete;

    const std::vector<std::unique_ptr<const Wavetable>> tables; // any thread (immutable)

    /** How many sets this process has built, and how many exist now (for tests and diagnostics). */
    static int getBuildCount() noexcept { return buildCount.load(); }
    static int getLiveCount() noexcept { return liveCount.load(); }

private:
    static inline std::atomic<int> buildCount { 0 };
    static inline std::atomic<int> liveCount { 0 };
};

} // namespace solvantrix
