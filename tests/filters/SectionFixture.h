// A voice's filter section prepared at 48 kHz, rendered in the voice's 16-sample calls, as the filter
// section tests use it.

#pragma once

#include "engine/filter/VoiceFilterSection.h"

#include <algorithm>
#include <vector>

namespace solvantrix::test
{
struct Section
{
    static constexpr double rate = 48000.0;

    VoiceFilterSection section;
    FilterSectionSettings settings;
    float balance = 0.5f;

    explicit Section (int filterOversampling, int routing = 0, float drive = 0.0f, float warmth = 0.0f)
    {
        section.prepare (rate, filterOversampling);
        settings.setRate (rate, filterOversampling);
        settings.update (routing, drive, warmth);
    }

    /** Renders in the voice's 16-sample calls; right may be null (mono). */
    void render (std::vector<float>& left, std::vector<float>* right = nullptr)
    {
        for (size_t start = 0; start < left.size(); start += 16)
        {
            const auto n = (int)std::min<size_t> (16, left.size() - start);
            float* channels[2] = { left.data() + start, right != nullptr ? right->data() + start : nullptr };
            section.voiceOutputStage (settings, balance, channels, right != nullptr ? 2 : 1, n);
        }
    }
};
} // namespace solvantrix::test
