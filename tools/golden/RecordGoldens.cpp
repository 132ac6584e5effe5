// Records the golden renders compared by test_perf: each case at the 512-sample host block, and at
// each other host block only when its render differs from the 512 one (a stale file of its own is
// removed). Arguments, when given, are case names: only those are recorded. Prints one line per
// file written.
//
//   build/release/tools/record_goldens [case-name ...]

#include "GoldenCases.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>
#include <set>

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    namespace golden = solvantrix::golden;

    std::set<std::string> wanted (argv + 1, argv + argc);
    auto cases = golden::voiceCases();
    const auto effects = golden::effectCases();
    cases.insert (cases.end(), effects.begin(), effects.end());

    int written = 0;

    for (const auto& c : cases)
    {
        if (!wanted.empty() && wanted.count (c.name) == 0)
            continue;

        const auto recorded = golden::render (c, golden::recordedBlock);

        if (recorded.empty())
        {
            std::cerr << c.name << ": a parameter of the case does not exist\n";
            return 1;
        }

        if (!golden::writeFloats (golden::ownFileFor (c, golden::recordedBlock), recorded))
        {
            std::cerr << "cannot write " << golden::ownFileFor (c, golden::recordedBlock) << "\n";
            return 1;
        }

        std::cout << golden::ownFileFor (c, golden::recordedBlock).filename().string() << "\n";
        ++written;

        for (int block : golden::hostBlocks)
        {
            if (block == golden::recordedBlock)
                continue;

            const auto own = golden::ownFileFor (c, block);
            const auto other = golden::render (c, block);
            std::filesystem::remove (own);

            if (std::memcmp (other.data(), recorded.data(), recorded.size() * sizeof (float)) != 0)
            {
                if (!golden::writeFloats (own, other))
                {
                    std::cerr << "cannot write " << own << "\n";
                    return 1;
                }

                std::cout << own.filename().string() << " (differs from the 512-sample render)\n";
                ++written;
            }
        }
    }

    std::cout << written << " files\n";
    return 0;
}
