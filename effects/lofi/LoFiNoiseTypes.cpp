/*
 * Holds the display names and ID segments of the noise types in two tables, which must both follow
 * the order of LoFiNoiseType because only the index links them.
 */
#include "effects/lofi/LoFiNoiseTypes.h"

namespace solvantrix
{

juce::StringArray lofiNoiseTypeNames()
{
    return { "Tape Hiss",        "Vinyl Surface",    "Vinyl Crackle", "Vinyl Clicks", "Vinyl Pops",
             "Dust & Scratches", "Mechanical Noise", "Motor Hum",     "Rumble",       "Analog Background" };
}

const char* lofiNoiseIdSegment (int type) noexcept
{
    static constexpr const char* segments[] = { "hiss", "surface", "crackle", "clicks", "pops",
                                                "dust", "mech",    "hum",     "rumble", "background" };
    // The bound must match the table length.
    return type >= 0 && type < 10 ? segments[type] : "";
}

} // namespace solvantrix
