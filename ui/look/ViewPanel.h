#pragma once

// What the parameter views share: the rounded panel they stand on, the small letter-spaced hint, and
// the reading and comparing of the parameter values they show.

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <cmath>

namespace solvantrix
{
/** Fills the area in `well` (corner 8) and outlines it in `track`, 1 pixel, on the area inset by half a
    pixel so the line is crisp. */
void paintViewPanel (juce::Graphics& g, juce::Rectangle<float> area);

/** The views' small caption: bold tracked 10-point text in `textFaint`, never cut with an ellipsis. */
void drawViewHint (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                   juce::Justification justification);

/** A host can store NaN in a parameter (it passes JUCE's range clamp); drawing and indexing read it as 0. */
inline float finiteOrZero (float value) noexcept
{
    return std::isfinite (value) ? value : 0.0f;
}

/** The comparison of the views' polls: a NaN on either side always counts as a change. */
inline bool valueDiffers (float a, float b) noexcept
{
    return a != b || std::isnan (a) || std::isnan (b);
}

/** A raw parameter value; a parameter that does not exist reads as 0. */
inline float readValue (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

/** Reads every value, keeps it in `seen` and says whether any of them differs from what was there. */
template <size_t N>
bool refreshSeenValues (const std::array<std::atomic<float>*, N>& values, std::array<float, N>& seen) noexcept
{
    bool changed = false;

    for (size_t i = 0; i < N; ++i)
    {
        const auto now = readValue (values[i]);
        changed = valueDiffers (now, seen[i]) || changed;
        seen[i] = now;
    }

    return changed;
}

/** The value the views keep before their first tick: no parameter holds it, so that tick repaints. */
inline constexpr float unseenValue = -1.0e9f;
} // namespace solvantrix
