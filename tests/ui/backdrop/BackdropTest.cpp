// The backdrop painter: image sizes, the gradient and the ribbons' colours and strands, the box blur
// against a plain reference, saturation, and the glass cards.

#include "ui/look/Backdrop.h"
#include "ui/look/Skins.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace solvantrix;

namespace
{
// The ribbons' centre lines, derived here from their curve (offset 0).
float centreLine (int ribbon, float x)
{
    // Values are in the 1440 x 900 layout, which equals pixels at scale 1. Ribbon 1 at x 653: u is
    // 0.4535, the slow wave gives about -101.7 and the faster one -22.4, so the line lies at 470 -
    // 124.1 = 345.9.
    const float centreY[] = { 140.0f, 470.0f, 760.0f };
    const float amplitude[] = { 70.0f, 105.0f, 80.0f };
    const float phase[] = { 0.6f, 2.4f, 4.3f };
    const float frequency[] = { 1.1f, 0.9f, 1.25f };
    const auto u = x / 1440.0f;
    return centreY[ribbon] + amplitude[ribbon] * std::sin (6.283f * frequency[ribbon] * u + phase[ribbon]) +
           0.42f * amplitude[ribbon] * std::sin (14.4f * frequency[ribbon] * u + 1.7f * phase[ribbon]);
}

float hueDistance (float a, float b)
{
    // Hue is a circle from 0 to 1, so 0.95 and 0.05 are 0.1 apart and not 0.9.
    const auto d = std::abs (a - b);
    return std::min (d, 1.0f - d);
}

// The plain form of the blur: every window summed afresh, three passes of rows then columns.
juce::Image referenceBlur (const juce::Image& source, int r)
{
    // A copy, so that the caller can compare several radii against the same source.
    auto image = source.createCopy();
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    // The blur works on the stored, premultiplied bytes one by one, so the order of the channels
    // does not matter.
    const auto bytes = data.pixelStride;

    const auto blur = [&] (juce::uint8* start, int count, int stride)
    {
        // The line is copied first because the results overwrite it in place; later windows must
        // still see the old values.
        std::vector<juce::uint8> line ((size_t)(count * bytes));
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < bytes; ++c)
                line[(size_t)(i * bytes + c)] = start[i * stride + c];
        for (int p = 0; p < count; ++p)
            for (int c = 0; c < bytes; ++c)
            {
                int sum = 0;
                // Positions beyond either end repeat the edge pixel, so the divisor stays 2r + 1
                // everywhere.
                for (int k = p - r; k <= p + r; ++k)
                    sum += line[(size_t)(juce::jlimit (0, count - 1, k) * bytes + c)];
                // Integer division rounds down in every pass. A byte-exact comparison therefore
                // depends on this rounding and on the order of the passes.
                start[p * stride + c] = (juce::uint8) (sum / (2 * r + 1));
            }
    };

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < data.height; ++y)
            blur (data.getLinePointer (y), data.width, bytes);
        // The same lambda walks a column when its step is a whole line instead of one pixel.
        for (int x = 0; x < data.width; ++x)
            blur (data.getPixelPointer (x, 0), data.height, data.lineStride);
    }

    return image;
}

juce::Image noise (int w, int h, int seed, bool opaque = false)
{
    // The fixed seed gives the same picture on every run.
    juce::Random random (seed);
    juce::Image image (juce::Image::ARGB, w, h, false);
    // Every pixel is written, so the image need not be cleared. Alpha is 255 when opaque,
    // otherwise 128 to 255, which brings premultiplied colours into the test without nearly
    // invisible pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y,
                              juce::Colour ((juce::uint32)random.nextInt())
                                  .withAlpha ((juce::uint8) (opaque ? 255 : 128 + random.nextInt (128))));
    return image;
}

int brightness (juce::Colour c)
{
    return (c.getRed() + c.getGreen() + c.getBlue()) / 3;
}
} // namespace

// At scale 0.0001 the size works out at 0.144 x 0.09 pixels, yet a valid image must still come
// back.
TEST (Backdrop, SizesFollowTheScaleAndTheFrostedCopyIsAQuarter)
{
    applySkin (0);

    struct Case
    {
        float scale;
        int w, h, fw, fh;
    };

    // At 0.7 a quarter of the height is 630 / 4 = 157.5 and 157 is expected, so the frosted size
    // is rounded down.
    for (const auto& c : { Case{ 1.0f, 1440, 900, 360, 225 }, Case{ 0.7f, 1008, 630, 252, 157 } })
    {
        const auto image = renderWaveRibbons (c.scale);
        EXPECT_EQ (image.getWidth(), c.w);
        EXPECT_EQ (image.getHeight(), c.h);
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
        const auto frosted = makeFrostedCopy (image);
        EXPECT_EQ (frosted.getWidth(), c.fw);
        EXPECT_EQ (frosted.getHeight(), c.fh);
    }

    // A tiny scale still gives an image.
    EXPECT_TRUE (renderWaveRibbons (0.0001f).isValid());
}

TEST (Backdrop, GradientRunsFromBackgroundToBackgroundEnd)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        applySkin (skin);
        const auto image = renderWaveRibbons (1.0f);
        // Sampled just inside two opposite corners, hence the small tolerance. The expected
        // colours are read after applySkin, so they belong to the skin just drawn.
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 2, 2), currentPalette.background, 3)) << "skin " << skin;
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 1437, 897), currentPalette.backgroundEnd, 3))
            << "skin " << skin << " " << ui_test::pixel (image, 1437, 897).toDisplayString (true);
    }
}

TEST (Backdrop, RibbonsTakeTheirColoursInTheirOrder)
{
    applySkin (2);
    const auto image = renderWaveRibbons (1.0f);
    // In ribbon order, since the index of the nearest colour is compared with the ribbon number.
    // The hues are about 0.785, 0.519 and 0.574.
    const juce::Colour candidates[] = { juce::Colour (0xffd05cff), juce::Colour (0xff35e8ff),
                                        juce::Colour (0xff37a6ff) };

    for (int ribbon = 0; ribbon < 3; ++ribbon)
    {
        for (const auto x : { 300, 720, 1100 })
        {
            // The sample follows the curve, so this also fails if a ribbon is drawn away from its
            // centre line.
            const auto y = juce::roundToInt (centreLine (ribbon, (float)x));
            const auto hue = ui_test::pixel (image, x, y).getHue();
            int nearest = 0;
            // Picking the nearest hue, and not asking for an exact one, leaves room for blending
            // with the background. The last two colours are only about 0.055 apart, so a shift of
            // half that could swap them.
            for (int k = 1; k < 3; ++k)
                if (hueDistance (hue, candidates[k].getHue()) < hueDistance (hue, candidates[nearest].getHue()))
                    nearest = k;
            EXPECT_EQ (nearest, ribbon) << "ribbon " << ribbon << " at x " << x;
        }
    }
}

TEST (Backdrop, NineteenStrandsAndAHighlightAcrossTheSecondRibbon)
{
    // At x 653 the second ribbon spans 261.9 to 429.9 with strands 9.33 apart.
    const auto u = 653.0f / 1440.0f;
    // The sine's argument is 4.713, close to 3/2 pi, so widen is almost exactly 1 and the ribbon
    // has its full half-width of 84. Its 168 pixels hold 18 gaps of 9.33 between 19 strands.
    const auto widen = 0.3f + 0.7f * std::abs (std::sin (5.1f * u + 2.4f));
    EXPECT_NEAR (centreLine (1, 653.0f) - 84.0f * widen, 261.9f, 0.1f);
    EXPECT_NEAR (centreLine (1, 653.0f) + 84.0f * widen, 429.9f, 0.1f);

    for (const auto skin : { 0, 2 })
    {
        applySkin (skin);
        const auto image = renderWaveRibbons (1.0f);

        // One brightness per row from y 258 to 434, a few rows beyond the ribbon on both sides;
        // index i stands for y 258 + i.
        std::vector<int> level;
        for (int y = 258; y <= 434; ++y)
            level.push_back (brightness (ui_test::pixel (image, 653, y)));

        std::vector<int> peaks;
        // Keeps i - 3 and i + 3 inside the vector. The first candidate is y 261, so the strand at
        // 261.9 can still be found.
        for (int i = 3; i + 3 < (int)level.size(); ++i)
        {
            bool peak = true;
            // Equal neighbours are allowed because a strand lying between two rows can light both
            // alike; the step of at least 1 at distance 3 rules out flat areas.
            for (int k = 1; k <= 3 && peak; ++k)
                peak = level[(size_t)i] >= level[(size_t)(i - k)] && level[(size_t)i] >= level[(size_t)(i + k)];
            peak = peak && level[(size_t)i] >= level[(size_t)(i - 3)] + 1 &&
                   level[(size_t)i] >= level[(size_t)(i + 3)] + 1;
            // When two adjacent rows both qualify, only the first counts, or one strand would be
            // counted twice.
            if (peak && (peaks.empty() || i - peaks.back() > 1))
                peaks.push_back (i);
        }

        // Two of the 19 strands may go undetected.
        EXPECT_GE (peaks.size(), 17u) << "skin " << skin;

        std::vector<int> gaps;
        for (size_t i = 1; i < peaks.size(); ++i)
            gaps.push_back (peaks[i] - peaks[i - 1]);
        ASSERT_FALSE (gaps.empty());
        // The median ignores a missed strand, which merges two gaps into one of about 19. Peaks
        // lie on whole rows, so a spacing of 9.33 shows up as 9 or 10, and both are within the
        // tolerance.
        std::nth_element (gaps.begin(), gaps.begin() + (long)gaps.size() / 2, gaps.end());
        EXPECT_NEAR ((float)gaps[gaps.size() / 2], 9.3f, 1.0f) << "skin " << skin;
    }
}

TEST (Backdrop, BoxBlurMatchesThePlainFormAtAnyRadius)
{
    const auto source = noise (23, 17, 5);

    // Radius 30 is larger than both sides of the 23 x 17 image, so there every window is clamped
    // at both ends.
    for (const auto radius : { 1, 2, 5, 9, 30 })
    {
        auto blurred = source.createCopy();
        boxBlur (blurred, radius);
        EXPECT_TRUE (ui_test::sameBytes (blurred, referenceBlur (source, radius))) << "radius " << radius;
    }

    auto untouched = source.createCopy();
    // Zero and negative radii must leave the image as it is.
    boxBlur (untouched, 0);
    EXPECT_TRUE (ui_test::sameBytes (untouched, source));
    boxBlur (untouched, -3);
    EXPECT_TRUE (ui_test::sameBytes (untouched, source));
}

TEST (Backdrop, BoxBlurKeepsAUniformImageAndSpreadsAnImpulseSymmetrically)
{
    juce::Image uniform (juce::Image::ARGB, 40, 30, false);
    // The mean of equal bytes is exact: 15 times v divided by 15 is v. So not even rounding may
    // change this image.
    uniform.clear (uniform.getBounds(), juce::Colour (0xcc336699));
    const auto before = uniform.createCopy();
    boxBlur (uniform, 7);
    EXPECT_TRUE (ui_test::sameBytes (uniform, before));

    juce::Image impulse (juce::Image::ARGB, 21, 21, true);
    impulse.setPixelAt (10, 10, juce::Colours::white);
    boxBlur (impulse, 2);
    // Three passes of radius 2 reach 6 pixels, from 4 to 16, so the edges play no part here. The
    // pixel 4 away from the centre is out of reach of a single pass and shows that more than one
    // ran.
    EXPECT_GT (impulse.getPixelAt (10, 10).getAlpha(), impulse.getPixelAt (12, 10).getAlpha());
    EXPECT_GT (impulse.getPixelAt (14, 10).getAlpha(), 0);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
        {
            // The impulse sits at 10 of 0 to 20, so x mirrors to 20 - x. A window shifted by one
            // pixel would break the match.
            const auto here = impulse.getPixelAt (x, y).getARGB();
            EXPECT_EQ (here, impulse.getPixelAt (20 - x, y).getARGB()) << x << ", " << y;
            EXPECT_EQ (here, impulse.getPixelAt (x, 20 - y).getARGB()) << x << ", " << y;
        }

    // A radius wider than the image: one row becomes its clamped average at every position.
    juce::Image row (juce::Image::ARGB, 4, 1, false);
    // With radius 10 the first pass at x 0 sums eleven times 0, then 40, 80 and eight times 200:
    // 1720 / 21 gives 81. At x 1 it is 1920 / 21, which gives 91.
    const juce::uint8 reds[] = { 0, 40, 80, 200 };
    for (int x = 0; x < 4; ++x)
        row.setPixelAt (x, 0, juce::Colour (reds[x], 0, 0));
    auto wide = row.createCopy();
    boxBlur (wide, 10);
    EXPECT_TRUE (ui_test::sameBytes (wide, referenceBlur (row, 10)));
}

TEST (Backdrop, SaturationMovesColoursAroundTheirLuma)
{
    juce::Image image (juce::Image::ARGB, 2, 1, false);
    image.setPixelAt (0, 0, juce::Colour (0xffff0000));
    // Half transparent, to check that removing the colour leaves alpha alone.
    image.setPixelAt (1, 0, juce::Colour (0x80336699));

    auto grey = image.createCopy();
    adjustSaturation (grey, 0.0f);
    const auto red = grey.getPixelAt (0, 0);
    EXPECT_TRUE (red.getRed() == 76 || red.getRed() == 77) << red.toDisplayString (true); // 0.3 x 255 = 76.5
    EXPECT_EQ (red.getGreen(), red.getRed());
    EXPECT_EQ (red.getBlue(), red.getRed());
    EXPECT_EQ (red.getAlpha(), 255);
    EXPECT_EQ (grey.getPixelAt (1, 0).getAlpha(), 0x80);

    // Opaque noise, because reading back premultiplied pixels of lower alpha would add rounding
    // errors of its own to the tolerance of 1.
    const auto source = noise (16, 16, 9, true);
    auto same = source.createCopy();
    adjustSaturation (same, 1.0f);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            EXPECT_TRUE (ui_test::near (same.getPixelAt (x, y), source.getPixelAt (x, y), 1));
            EXPECT_EQ (same.getPixelAt (x, y).getAlpha(), source.getPixelAt (x, y).getAlpha());
        }

    // 1.5 on (102, 153, 51): each channel moves half again as far from the luma, limited to 0..1.
    juce::Image one (juce::Image::ARGB, 1, 1, false);
    one.setPixelAt (0, 0, juce::Colour (0xff669933));
    adjustSaturation (one, 1.5f);
    // Luma is 0.12 + 0.354 + 0.022 = 0.496. Red moves from 0.4 to 0.352 (90), green from 0.6 to
    // 0.652 (166) and blue from 0.2 to 0.052 (13).
    const auto luma = 0.3f * 0.4f + 0.59f * 0.6f + 0.11f * 0.2f;
    const auto expected = [&] (float c)
    { return juce::roundToInt (juce::jlimit (0.0f, 1.0f, luma + (c - luma) * 1.5f) * 255.0f); };
    EXPECT_NEAR (one.getPixelAt (0, 0).getRed(), expected (0.4f), 1);
    EXPECT_NEAR (one.getPixelAt (0, 0).getGreen(), expected (0.6f), 1);
    EXPECT_NEAR (one.getPixelAt (0, 0).getBlue(), expected (0.2f), 1);
}

TEST (Backdrop, CardsShowFrostedGlassAndALaterCardCoversAnEarlierOne)
{
    applySkin (1);
    const auto bare = renderWaveRibbons (1.0f);
    // With no cards the composed image must be the bare ribbons, byte for byte.
    EXPECT_TRUE (ui_test::sameBytes (composeBackdrop (1.0f, {}), bare));

    // The cards overlap from (300, 250) to (500, 400).
    const juce::Rectangle<int> a (100, 100, 400, 300), b (300, 250, 400, 300);
    const auto withA = composeBackdrop (1.0f, { a });
    int differing = 0;
    // Samples stay 30 pixels inside the card, clear of its edges: 24 rows of 34 points. More than
    // 734 of the 816 must differ, as a few may match by chance.
    for (int y = 130; y < 370; y += 10)
        for (int x = 130; x < 470; x += 10)
            differing += withA.getPixelAt (x, y) != bare.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 24 * 34 * 9 / 10);
    // Far outside the card and its shadow nothing changes.
    EXPECT_EQ (withA.getPixelAt (1000, 700), bare.getPixelAt (1000, 700));

    // Inside the overlap, near b's top-left where its sheen lies, the later card decides the pixel.
    const auto ab = composeBackdrop (1.0f, { a, b });
    const auto ba = composeBackdrop (1.0f, { b, a });
    const auto onlyB = composeBackdrop (1.0f, { b });
    const juce::Point<int> p (330, 280);
    // Equality with the picture of b alone means that nothing of the earlier card shows through at
    // this point.
    EXPECT_EQ (ab.getPixelAt (p.x, p.y), onlyB.getPixelAt (p.x, p.y));
    EXPECT_EQ (ba.getPixelAt (p.x, p.y), withA.getPixelAt (p.x, p.y));
    // Without this, the two checks above could pass at a point where both cards happen to look the
    // same.
    EXPECT_NE (ab.getPixelAt (p.x, p.y), ba.getPixelAt (p.x, p.y));
}

// Outside the card only its shadow is drawn; it must be pixel for pixel JUCE's own drop shadow of the
// card's path, at fractional and whole scales and for a card that runs off the image.
TEST (Backdrop, CardShadowMatchesJuceDropShadow)
{
    applySkin (3);
    // Its content does not matter, since only pixels outside the card are compared.
    const juce::Image frosted (juce::Image::ARGB, 90, 56, true);
    // The second card runs over the left and bottom edges: it starts at x -40 and ends at y 940 of
    // 900.
    const juce::Rectangle<float> cards[] = { { 300.0f, 200.0f, 500.0f, 260.0f }, { -40.0f, 700.0f, 260.0f, 240.0f } };

    for (const auto scale : { 0.9f, 1.0f, 2.0f })
    {
        for (const auto& card : cards)
        {
            const auto width = juce::roundToInt (1440.0f * scale), height = juce::roundToInt (900.0f * scale);
            juce::Image ours (juce::Image::ARGB, width, height, false);
            // An opaque, even ground makes any shadow visible as a change of colour.
            ours.clear (ours.getBounds(), juce::Colour (0xff808890));
            auto reference = ours.createCopy();

            auto paint = [scale] (juce::Image& image, auto&& draw)
            {
                // The Graphics object ends with the lambda, so drawing is finished before the
                // pixels are read. Both images get the same transform and quality, which leaves
                // the shadow as the only difference.
                juce::Graphics g (image);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
                draw (g);
            };
            paint (ours, [&] (juce::Graphics& g) { paintGlassCard (g, card, frosted, scale); });
            paint (reference,
                   [&] (juce::Graphics& g)
                   {
                       juce::Path path;
                       path.addRoundedRectangle (card, 22.0f);
                       juce::DropShadow (currentPalette.shadow, 26, { 0, 12 }).drawForPath (g, path);
                   });

            // The card plus a margin of 2 units, so that its soft edge is left out. At scale 0.9
            // the first card gives x 268 to 722 and y 178 to 416.
            const auto inside = (card.expanded (2.0f) * scale).toNearestIntEdges();
            int shaded = 0, mismatched = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    if (inside.contains (x, y))
                        continue;
                    const auto pixel = ours.getPixelAt (x, y);
                    mismatched += pixel != reference.getPixelAt (x, y) ? 1 : 0;
                    shaded += pixel != juce::Colour (0xff808890) ? 1 : 0;
                }

            EXPECT_EQ (mismatched, 0) << "scale " << scale << ", card x " << card.getX();
            // Makes sure there is a shadow to compare, because two plain images would match as
            // well. The limit grows with the area: 1000 pixels at scale 1, 4000 at scale 2.
            EXPECT_GT (shaded, (int)(1000 * scale * scale)) << "scale " << scale;
        }
    }
}
