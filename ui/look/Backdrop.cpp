/*
 * Builds the whole backdrop as one image. composeBackdrop first has renderWaveRibbons paint the
 * gradient, the blurred glow and the strands, then takes a frosted copy of that result, and last
 * paints each card's shadow and glass over it. Coordinates are design units under a scale
 * transform, while the blurs and the saturation change work directly on pixels. The blurs
 * therefore need any Graphics on the same image to be finished first, which the inner scopes see
 * to. Colours come from the current skin, so an image is out of date once the skin changes.
 */
#include "ui/look/Backdrop.h"

#include "ui/look/Skins.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{
namespace
{
    constexpr float designWidth = 1440.0f;
    constexpr float designHeight = 900.0f;
    // A quarter of the design size. The 0.25 and 4.0 transforms in renderWaveRibbons depend on
    // this ratio.
    constexpr int glowWidth = 360;
    constexpr int glowHeight = 225;

    // A wavy band around centreY. `spread` is the largest distance from the centre line to an
    // edge, and `colour` is an index into the skin's palette.
    struct Ribbon
    {
        float centreY, amplitude, phase, spread, frequency;
        SkinPalette::Word colour;
    };

    constexpr Ribbon ribbons[] = {
        { 140.0f, 70.0f, 0.6f, 62.0f, 1.1f, SkinPalette::ribbon2 },
        { 470.0f, 105.0f, 2.4f, 84.0f, 0.9f, SkinPalette::ribbon3 },
        { 760.0f, 80.0f, 4.3f, 70.0f, 1.25f, SkinPalette::ribbon1 },
    };

    // The curve is sampled 40 units past both edges, every 20 units: 77 points.
    constexpr float firstX = -40.0f;
    constexpr float sampleStep = 20.0f;
    // Tied to the start and step above: the last sample lies at -40 + 76 * 20 = 1480, 40 units
    // past the right edge.
    constexpr int numSamples = 77;

    // Adds a slow and a faster sine to the centre line, then the offset times a factor between 0.3
    // and 1. That factor pinches and widens the ribbon along its length: a spread of 62 varies
    // between 18.6 and 62. As it never reaches 0, curves with different offsets do not cross.
    float curveY (const Ribbon& r, float x, float offset)
    {
        const auto u = x / designWidth;
        return r.centreY + r.amplitude * std::sin (6.283f * r.frequency * u + r.phase) +
               0.42f * r.amplitude * std::sin (14.4f * r.frequency * u + 1.7f * r.phase) +
               (0.3f + 0.7f * std::abs (std::sin (5.1f * u + r.phase))) * offset;
    }

    // Without `startPath` the first point is joined by a line to where the path ended, which lets
    // two curves form one outline.
    void appendCurve (juce::Path& path, const Ribbon& r, float offset, bool forwards, bool startPath)
    {
        for (int n = 0; n < numSamples; ++n)
        {
            const auto i = forwards ? n : numSamples - 1 - n;
            const auto x = firstX + (float)i * sampleStep;
            const auto y = curveY (r, x, offset);

            if (n == 0 && startPath)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }
    }

    juce::Path curve (const Ribbon& r, float offset)
    {
        juce::Path path;
        appendCurve (path, r, offset, true, true);
        return path;
    }

    // Runs along the upper edge to the right and back along the lower edge to the left. With both
    // edges in the same direction the joining line would cut across the ribbon.
    juce::Path band (const Ribbon& r)
    {
        juce::Path path;
        appendCurve (path, r, -r.spread, true, true);
        appendCurve (path, r, r.spread, false, false);
        path.closeSubPath();
        return path;
    }

    juce::Colour ribbonColour (const Ribbon& r)
    {
        return kSkinPalettes[(size_t)juce::jlimit (0, numSkins - 1, currentSkin())][r.colour];
    }

    // One row or column: the line is copied with its end pixels repeated radius + 1 times beyond each
    // end, then each channel's running sum over [p - r, p + r] is divided by 2r + 1.
    void blurLine (juce::uint8* start, int count, int stride, int pixelBytes, int radius, std::vector<int>& padded)
    {
        // One more than the radius, because the entering pixel is read one step ahead of the
        // window. At the last position that read is index count + 2 * radius + 1, the final
        // element of the copy.
        const auto pad = radius + 1;
        const auto length = count + 2 * pad;

        for (int i = 0; i < length; ++i)
        {
            // Working from a copy lets the results be written in place; otherwise pixels already
            // blurred would feed the later sums.
            const auto* source = start + juce::jlimit (0, count - 1, i - pad) * stride;

            for (int c = 0; c < pixelBytes; ++c)
                padded[(size_t)(i * pixelBytes + c)] = source[c];
        }

        const auto divisor = 2 * radius + 1;
        int sums[4] = {};

        // The window around position 0 covers padded positions pad - r to pad + r.
        for (int i = pad - radius; i <= pad + radius; ++i)
            for (int c = 0; c < pixelBytes; ++c)
                sums[c] += padded[(size_t)(i * pixelBytes + c)];

        for (int p = 0; p < count; ++p)
        {
            auto* target = start + p * stride;
            const auto* entering = padded.data() + (p + pad + radius + 1) * pixelBytes;
            const auto* leaving = padded.data() + (p + pad - radius) * pixelBytes;

            for (int c = 0; c < pixelBytes; ++c)
            {
                // The sum holds 2r + 1 bytes, so the mean is at most 255 and fits; the fraction is
                // cut off.
                target[c] = (juce::uint8) (sums[c] / divisor);
                // Slides the window on after the write. With radius 1, pad is 2 and position 0
                // covers padded entries 1 to 3; adding entry 4 and dropping entry 1 gives 2 to 4
                // for position 1.
                sums[c] += entering[c] - leaving[c];
            }
        }
    }

    // The card shadow is JUCE's drop shadow (a three-tap mean repeated twice the radius over rows, then
    // over columns, of the path's coverage), done on whole buffers so each pass runs along contiguous
    // memory; the stock version walks every column separately, 52 times, which dominated the compose.
    // The integer rounding is the same, so the pixels are too.
    // Integer division by 3 for sums up to 766 as a 16-bit multiply-high, which vectorises; exact in that
    // range.
    inline juce::uint8 thirdOf (juce::uint16 sum)
    {
        // 21846 is just above 65536 / 3. For the largest sum, 3 * 255 + 1 = 766, the product
        // divided by 65536 is about 255.34, which truncates to 255 just as 766 / 3 does.
        return (juce::uint8) (((juce::uint32)sum * 21846u) >> 16);
    }

    // The added 1 rounds the mean to the nearest integer. At both ends the missing neighbour
    // counts as 0, so coverage fades out there. `count` must be at least 2.
    void smoothRow (const juce::uint8* in, juce::uint8* out, int count)
    {
        out[0] = (juce::uint8) ((in[0] + in[1] + 1) / 3);

        for (int i = 1; i < count - 1; ++i)
            out[i] = thirdOf ((juce::uint16) (in[i - 1] + in[i] + in[i + 1] + 1));

        out[count - 1] = (juce::uint8) ((in[count - 2] + in[count - 1] + 1) / 3);
    }

    // The vertical counterpart of smoothRow: it averages three whole rows at once instead of
    // walking down a column.
    void smoothRows (const juce::uint8* above, const juce::uint8* row, const juce::uint8* below, juce::uint8* out,
                     int count)
    {
        for (int i = 0; i < count; ++i)
            out[i] = thirdOf ((juce::uint16) (above[i] + row[i] + below[i] + 1));
    }

    // Swaps two buffers after each pass, since a pass cannot overwrite neighbours it still has to
    // read. Height and width must be at least 2, because the edge rows and columns read one
    // neighbour.
    void blurCoverage (std::vector<juce::uint8>& pixels, int width, int height, int repetitions)
    {
        std::vector<juce::uint8> other (pixels.size());
        auto* source = pixels.data();
        auto* target = other.data();

        for (int n = 0; n < repetitions; ++n)
        {
            for (int y = 0; y < height; ++y)
                smoothRow (source + y * width, target + y * width, width);

            std::swap (source, target);
        }

        for (int n = 0; n < repetitions; ++n)
        {
            const auto w = (size_t)width;
            for (size_t i = 0; i < w; ++i)
                target[i] = (juce::uint8) ((source[i] + source[w + i] + 1) / 3);

            for (int y = 1; y < height - 1; ++y)
                smoothRows (source + (y - 1) * width, source + y * width, source + (y + 1) * width,
                            target + y * width, width);

            const auto last = (size_t)(height - 1) * w;
            for (size_t i = 0; i < w; ++i)
                target[last + i] = (juce::uint8) ((source[last - w + i] + source[last + i] + 1) / 3);

            std::swap (source, target);
        }

        if (source != pixels.data())
            std::copy (source, source + pixels.size(), pixels.data());
    }

    // Draws what juce::DropShadow::drawForPath draws, including the area it covers and the colour it
    // leaves set on the context.
    void drawCardShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius,
                         juce::Point<int> offset)
    {
        // The margin leaves room for the blur to fade: with radius 26 and an offset of 12 down, a
        // card at x = 100, y = 100 gets an area starting at 73, 85. Limiting it to the clip keeps
        // the buffer small.
        const auto area = (path.getBounds().getSmallestIntegerContainer() + offset)
                              .expanded (radius + 1)
                              .getIntersection (g.getClipBounds().expanded (radius + 1));

        // Also guarantees the smallest size that blurCoverage needs.
        if (area.getWidth() <= 2 || area.getHeight() <= 2)
            return;

        juce::Image coverage (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics cg (coverage);
            cg.setColour (juce::Colours::white);
            // Moves the offset path into the buffer's own coordinates, which start at the area's
            // top left corner.
            cg.fillPath (path, juce::AffineTransform::translation ((float)(offset.x - area.getX()),
                                                                   (float)(offset.y - area.getY())));
        }

        {
            juce::Image::BitmapData data (coverage, juce::Image::BitmapData::readWrite);
            const auto width = data.width;
            const auto height = data.height;
            std::vector<juce::uint8> pixels ((size_t)(width * height));

            // Image lines may be padded at the end, so they are packed to exactly `width` bytes
            // per row for the blur and unpacked afterwards.
            for (int y = 0; y < height; ++y)
                std::copy_n (data.getLinePointer (y), width, pixels.data() + y * width);

            // With radius 26 this makes 52 passes per direction, which together act like a
            // Gaussian with a deviation of about 6 pixels.
            blurCoverage (pixels, width, height, 2 * radius);

            for (int y = 0; y < height; ++y)
                std::copy_n (pixels.data() + y * width, width, data.getLinePointer (y));
        }

        g.setColour (colour);
        // `true` uses the image as a mask for the current colour. One buffer pixel is one design
        // unit, and the context's transform stretches it to the real size.
        g.drawImageAt (coverage, area.getX(), area.getY(), true);
    }
} // namespace

juce::Image renderWaveRibbons (float scale)
{
    const auto width = juce::jmax (1, juce::roundToInt (designWidth * scale));
    const auto height = juce::jmax (1, juce::roundToInt (designHeight * scale));
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));

    g.setGradientFill (juce::ColourGradient (currentPalette.background, 0.0f, 0.0f, currentPalette.backgroundEnd,
                                             designWidth, designHeight, false));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, designWidth, designHeight));

    {
        juce::Image glow (juce::Image::ARGB, glowWidth, glowHeight, true);
        {
            juce::Graphics gg (glow);
            gg.addTransform (juce::AffineTransform::scale (0.25f));

            for (const auto& r : ribbons)
            {
                gg.setColour (ribbonColour (r).withAlpha ((juce::uint8)0xbf));
                gg.fillPath (band (r));
            }
        }

        // Nine pixels here are 36 design units once the glow is enlarged four times.
        boxBlur (glow, 9);
        g.setOpacity (1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageTransformed (glow, juce::AffineTransform::scale (4.0f));
    }

    const juce::PathStrokeType strand (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType highlight (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    for (const auto& r : ribbons)
    {
        const auto colour = ribbonColour (r);
        g.setColour (colour.withAlpha ((juce::uint8)0x42));
        g.fillPath (band (r));

        for (int i = -9; i <= 9; ++i)
        {
            // Strands fade away from the centre: i = 0 gives alpha 107 and i = 9 or -9 gives 38.
            // The outermost ones lie on the edges of the band.
            const auto alpha = juce::roundToInt (255.0f * (0.42f - 0.03f * (float)std::abs (i)));
            g.setColour (colour.withAlpha ((juce::uint8)alpha));
            g.strokePath (curve (r, (float)i * r.spread / 9.0f), strand);
        }

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x8c));
        // A negative offset lies above the centre line, as y grows downwards.
        g.strokePath (curve (r, -0.72f * r.spread), highlight);
    }

    return image;
}

juce::Image makeFrostedCopy (const juce::Image& image)
{
    juce::Image copy (juce::Image::ARGB, juce::jmax (1, image.getWidth() / 4), juce::jmax (1, image.getHeight() / 4),
                      true);
    {
        juce::Graphics g (copy);
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImageTransformed (image, juce::AffineTransform::scale (0.25f));
    }

    // The radius counts pixels of the small copy, about 20 of the source image, so in design units
    // the blur narrows as the scale grows.
    boxBlur (copy, 5);
    adjustSaturation (copy, 1.5f);
    return copy;
}

void boxBlur (juce::Image& image, int radius)
{
    if (radius <= 0 || !image.isValid())
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    // At most 4 channels, the size of the sums in blurLine.
    const auto pixelBytes = juce::jmin (4, data.pixelStride);
    // Long enough for the longer side, so rows and columns can share the one buffer.
    std::vector<int> padded ((size_t)((juce::jmax (data.width, data.height) + 2 * radius + 2) * pixelBytes));

    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < data.height; ++y)
            blurLine (data.getLinePointer (y), data.width, data.pixelStride, pixelBytes, radius, padded);

        // For a column the step between neighbours is a whole line, so the same routine runs
        // downwards.
        for (int x = 0; x < data.width; ++x)
            blurLine (data.getPixelPointer (x, 0), data.height, data.lineStride, pixelBytes, radius, padded);
    }
}

void adjustSaturation (juce::Image& image, float factor)
{
    if (!image.isValid())
        return;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    // With factor 1.5, a red of 0.8 at luma 0.498 becomes 0.951. Results beyond 0 to 1 are
    // clamped, and greys stay as they are because each channel equals the luma.
    const auto adjust = [factor] (float channel, float luma)
    { return (juce::uint8)juce::roundToInt (juce::jlimit (0.0f, 1.0f, luma + (channel - luma) * factor) * 255.0f); };

    for (int y = 0; y < data.height; ++y)
    {
        for (int x = 0; x < data.width; ++x)
        {
            const auto colour = data.getPixelColour (x, y);
            const auto r = colour.getFloatRed();
            const auto g = colour.getFloatGreen();
            const auto b = colour.getFloatBlue();
            const auto luma = 0.3f * r + 0.59f * g + 0.11f * b;
            data.setPixelColour (
                x, y, juce::Colour (adjust (r, luma), adjust (g, luma), adjust (b, luma), colour.getAlpha()));
        }
    }
}

void paintGlassCard (juce::Graphics& g, juce::Rectangle<float> card, const juce::Image& frosted, float scale)
{
    juce::Path path;
    path.addRoundedRectangle (card, 22.0f);

    // Drawn before the clip is set, since the part that stays visible lies outside the card.
    drawCardShadow (g, path, currentPalette.shadow, 26, { 0, 12 });

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (path);
        // Images are drawn at the current fill's opacity, which the shadow's colour has just lowered.
        g.setOpacity (1.0f);
        // The copy has a quarter of the image's pixels per side, so 4 / scale takes it to design
        // units and the context's scale to image pixels. At scale 2 it is 720 wide and is drawn
        // 1440 units wide, lined up with the backdrop behind the card.
        g.drawImageTransformed (frosted, juce::AffineTransform::scale (4.0f / scale));
        g.setColour (currentPalette.glassTint);
        g.fillPath (path);
        g.setGradientFill (juce::ColourGradient (
            currentPalette.boxFill, card.getX(), card.getY(), currentPalette.boxFill.withAlpha ((juce::uint8)0),
            card.getX() + 0.34f * card.getWidth(), card.getY() + 0.34f * card.getHeight(), false));
        g.fillPath (path);
    }

    g.setColour (currentPalette.boxOutline);
    g.strokePath (path, juce::PathStrokeType (1.0f));

    juce::Path rim;
    // Inset by 1 unit with a radius 1 smaller than the card's, so both outlines stay concentric.
    // The gradient below fades the rim out over the top 26 units.
    rim.addRoundedRectangle (card.getX() + 1.0f, card.getY() + 1.0f, juce::jmax (0.0f, card.getWidth() - 2.0f),
                             juce::jmax (0.0f, card.getHeight() - 2.0f), 21.0f);
    g.setGradientFill (juce::ColourGradient (currentPalette.boxOutline, 0.0f, card.getY(),
                                             currentPalette.boxOutline.withAlpha ((juce::uint8)0), 0.0f,
                                             card.getY() + 26.0f, false));
    g.strokePath (rim, juce::PathStrokeType (1.0f));
}

juce::Image composeBackdrop (float scale, const std::vector<juce::Rectangle<int>>& cards)
{
    auto image = renderWaveRibbons (scale);

    if (cards.empty())
        return image;

    // Taken before any card, so every card shows the bare ribbons.
    const auto frosted = makeFrostedCopy (image);

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    // Each card is finished before the next, so a later card's shadow can fall on an earlier
    // neighbour.
    for (const auto& card : cards)
        paintGlassCard (g, card.toFloat(), frosted, scale);

    return image;
}
} // namespace solvantrix
