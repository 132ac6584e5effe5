// The peak meter's picture: bar tops on the -60..+3 dB scale and the 0 dBFS mark, read from snapshots of
// a 58 x 130 output meter (bars from y 23 to 114, the first bar from x 22 to 38.5).

#include "core/LevelBlock.h"
#include "ui/look/LevelMeter.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace solvantrix;

TEST (LevelMeterPicture, BarsStandOnTheDecibelScale)
{
    applySkin (0);
    const auto well = ui_test::composed (currentPalette.well, currentPalette.background);

    const struct
    {
        float peak, top;
    } cases[] = { { 0.5f, 114.0f - 91.0f * (60.0f - 6.02f) / 63.0f },
                  { 0.1f, 114.0f - 91.0f * 40.0f / 63.0f },
                  { 0.01f, 114.0f - 91.0f * 20.0f / 63.0f } };

    for (const auto& c : cases)
    {
        LevelBlock levels;
        LevelMeter meter (&levels, true);
        meter.setSize (58, 130);
        levels.outputPeak[0] = c.peak;
        levels.outputPeak[1] = c.peak;
        meter.tick();

        const auto image = ui_test::snapshot (meter);
        int top = -1;
        for (int y = 29; y < 114 && top < 0; ++y)
            if (!ui_test::near (ui_test::pixel (image, 30, y), well, 3))
                top = y;
        EXPECT_NEAR ((float)top, c.top, 1.0f) << c.peak;

        // the second bar, 3 pixels to the right of the first, shows the same level
        EXPECT_TRUE (
            ui_test::near (ui_test::pixel (image, 46, (int)c.top + 4), ui_test::pixel (image, 30, (int)c.top + 4), 2));
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 40, (int)c.top + 4), currentPalette.background, 2))
            << "the gap between the bars";

        // 0 dBFS is marked across the meter at the integer part of 114 - 91 x 60 / 63 (27.3)
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 30, 27), currentPalette.textDim, 12))
            << ui_test::pixel (image, 30, 27).toDisplayString (true);
    }
}
