#pragma once

// The 388-row layout fixture, generated from the parameter tables (ParameterManifest.inc).

#include <array>

namespace solvantrix::testing
{

struct ManifestRow
{
    int index;
    const char* id;
    const char* name;
    const char* kind; // "float", "int", "choice", "bool"
    float min;
    float max;
    float interval;
    float skew;
    float defaultValue;  // plain value; the index of a choice, 0 or 1 of a switch
    const char* choices; // "|"-separated
    const char* suffix;
    int versionHint;
    bool automatable;
    const char* defaultText;
};

inline constexpr ManifestRow parameterManifest[] = {
#include "ParameterManifest.inc"
};

} // namespace solvantrix::testing
