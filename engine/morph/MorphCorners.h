#pragma once

// The morph pad's stored corners. Corner A is always the live sound; B, C and D are maps from parameter ID
// to plain value (never holding performance IDs), kept on the message thread and saved as the "MORPH"
// element. A publish converts them to SynthParams, frozen at that moment, and stages them behind a spin
// lock; once per block the audio thread tries that lock once and, only when it wins, takes what was
// staged. A block that loses the try keeps the corners of the block before, so the audio thread never
// waits and never touches a map.

#include "engine/SynthParams.h"
#include "engine/morph/MorphBlend.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>

namespace solvantrix
{

class MorphCorners
{
public:
    using CornerMap = std::map<juce::String, float>; // ascending ID order, as written
    static constexpr int numCorners = 4;             // A (live, never stored), B, C, D
    static constexpr int numStored = 3;

    /** IDs a corner never holds: "syn.perf.", "syn.arp.", "syn.seq." and "syn.morph.". */
    static bool isPerformanceParameterId (const juce::String& id);

    // Maps: message thread, or a host's own saving thread (guarded by a lock the audio thread never takes).
    void clear();
    void setCorner (int index, CornerMap values); // index 1..3; others change nothing
    CornerMap getCorner (int index) const;        // empty for A and out-of-range indices
    bool hasCorner (int index) const;

    // Grows with every change of the maps (clear, setCorner, readMorphState); any thread.
    unsigned int getVersion() const noexcept { return version.load(); }

    /** The "MORPH" element: one "CORNER" per stored corner, B, C, D in order. */
    std::unique_ptr<juce::XmlElement> writeMorphState() const;

    /** Replaces every corner from a "MORPH" element (any other tag changes nothing). Values that are not
        finite numbers are skipped; when a parameter tree is given, each value of a known ID is made legal
        by that parameter's range, so a hostile state cannot carry a knob past its reach. */
    void readMorphState (const juce::XmlElement& morph, const juce::AudioProcessorValueTreeState* tree = nullptr);

    /** Message thread: hands converted corners B, C, D to the audio thread (present[i] false: absent). Takes
        the staging lock with JUCE's spin-then-yield wait. */
    void stage (const std::array<SynthParams, numStored>& corners, const std::array<bool, numStored>& present);

    // audio thread, once per block: one try of the staging lock, never waiting
    void takeStaged() noexcept;

    // audio thread: the sound at pad position (x, y), each 0..1, from the live record and the active corners
    SynthParams blend (const SynthParams& cornerA, float x, float y) const noexcept;

    // audio thread: whether a staged corner is active (B = 1 .. D = 3)
    bool isActive (int index) const noexcept;

    // for tests: lets a test hold the staging lock as a colliding publish would
    juce::SpinLock& stagingLockForTesting() noexcept { return stagingLock; }

private:
    struct CornerRecords
    {
        std::array<SynthParams, numStored> corners{};
        std::array<bool, numStored> present{};
    };

    mutable juce::CriticalSection mapLock;
    std::array<CornerMap, numCorners> maps; // guarded by mapLock; maps[0] stays empty
    std::atomic<unsigned int> version{ 0 };

    juce::SpinLock stagingLock;
    CornerRecords staging; // guarded by stagingLock
    bool pending = false;  // guarded by stagingLock

    CornerRecords active; // audio thread
};

} // namespace solvantrix
