#pragma once

#include <array>
#include <cstdint>

// Per-copy pitch ratios, pans and gains for the "Super" and "Chord" unison modes.
//  Super: a centre copy and P pairs; pair t deviates by (2t - 1) g with
//    g = amount^curve x maxDeviation / (2P - 1), so the outer pair reaches the full
//    deviation; the lower copy of each pair deviates (1 + asymmetry) times as far;
//    positions +-t/P; side copies at the side level.
//  Chord: entry i takes tone i mod c of the shape, (i div c) spans of M octaves up
//    (M = the shape's span in octaves), folded down below rangeAbove and up above
//    -rangeBelow. Positions follow the pitch rank (stable: equal pitches keep
//    entry order); copies sharing a pitch are spread over the duplicate detune.
//  Both: gains c x level with c = (sum of level^2)^(-normalisation / 2);
//    pan = position x width.
// Powers use a log2 series (atanh form, up to t^17) and an exp2 Taylor series
// (to the 13th power); the chord detune factor is e^y to the 7th power.
// Nothing is allocated; a layout is computed only when stale.

namespace solvantrix
{

struct UnisonSettings
{
    // Module modes; the engine's "syn.uni.mode" indices differ (1 Super, 2 Chord).
    enum Mode : int32_t
    {
        chordMode = 1,
        superMode = 2
    };

    int32_t mode = chordMode;
    float copies = 1.0f;
    int32_t chord = 3;
    float chordDetuneCents = 0.0f;
    float duplicateDetuneCents = 8.0f;
    int32_t rangeBelow = 24;
    int32_t rangeAbove = 36;
    int32_t superPairs = 3;
    float superAmount = 0.5f;
    float superCurve = 3.0f;
    float superMaxDeviation = 0.11f;
    float superAsymmetry = 0.0f;
    float sideLevel = 0.5f;
    float width = 0.5f;
    float normalisation = 1.0f;
};

/** The record the engine fills for its unison mode (1 Super, 2 Chord; other values
    give Chord), with "syn.uni.voices", "syn.uni.chord", "syn.uni.detune" in cents
    and "syn.uni.spread" as a fraction. */
UnisonSettings engineUnisonSettings (int unisonMode, int voices, int chord, float detuneCents, float spread) noexcept;

struct UnisonLayout
{
    static constexpr int maxCopies = 16;

    uint32_t audibleMask = 0;
    int32_t audibleCount = 0;
    std::array<double, maxCopies> ratio {};
    std::array<float, maxCopies> pan {};
    std::array<float, maxCopies> gain {};
};

class UnisonSpread
{
public:
    UnisonSpread();

    /** Message thread. Refuses (false) a rate outside 44100..192000 Hz or NaN, leaving
        the module unprepared; otherwise capacity 1..16, block length 1..4096, the
        stored settings applied again, then reset. */
    bool prepare (double sampleRate, int capacity, int blockLength) noexcept;

    bool isPrepared() const noexcept { return prepared; }

    /** Audio thread: clamps and stores; a non-finite float takes its default. Does not
        mark the layout stale. */
    void configure (const UnisonSettings& newSettings) noexcept;

    /** Audio thread: all copies to ratio 1, pan 0, gain 0, empty mask; layout stale. */
    void reset() noexcept;

    /** Audio thread: computes the layout when stale. */
    const UnisonLayout& layout() noexcept;

    const UnisonSettings& getSettings() const noexcept { return settings; }
    int getCapacity() const noexcept { return capacity; }

private:
    void computeChord() noexcept;
    void computeSuper() noexcept;
    void finish (const std::array<float, UnisonLayout::maxCopies>& level,
                 const std::array<float, UnisonLayout::maxCopies>& position,
                 int laidOut) noexcept;

    double sampleRate = 48000.0;
    int32_t capacity = 8;
    int32_t blockLength = 64;
    bool prepared = false;
    UnisonSettings settings;
    std::array<int32_t, UnisonLayout::maxCopies> chordSemitones {};
    std::array<double, UnisonLayout::maxCopies> chordRatios {};
    std::array<std::array<uint8_t, UnisonLayout::maxCopies>, UnisonLayout::maxCopies> rankTable {};
    std::array<std::array<float, UnisonLayout::maxCopies>, UnisonLayout::maxCopies> duplicateTable {};
    UnisonLayout current;
    bool stale = true;
};

} // namespace solvantrix
