// The header's two small pictures: the logo and the activity lamps.

#include "ui/editor/HeaderBar.h"

#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    constexpr int wavePoints = 120;

    // The fraction is rounded to an 8-bit alpha, and the clamp keeps a value above 1 from wrapping
    // in the cast: 0.18 gives 46, 1.2 gives 255.
    juce::Colour withFraction (juce::Colour colour, float fraction)
    {
        return colour.withAlpha ((juce::uint8)juce::jlimit (0, 255, juce::roundToInt (fraction * 255.0f)));
    }
} // namespace

Logo::Logo()
{
    setInterceptsMouseClicks (false, false);
    setTitle ("SOLVANTRIX");
}

void Logo::paint (juce::Graphics& g)
{
    const auto H = (float)getHeight();
    const auto W = (float)getWidth();
    if (H <= 0.0f)
        return;

    // The gradient is set up once in the component's own coordinates and used for both the wave
    // and the letters, so the colours run on from one into the other.
    juce::ColourGradient gradient (currentPalette.accent, 0.0f, 0.0f, currentPalette.accent3, 5.6f * H, 0.0f, false);
    gradient.addColour (0.6, currentPalette.accent2);

    // A squared wave on the left that turns into a sine.
    juce::Path wave;
    for (int k = 0; k <= wavePoints; ++k)
    {
        const auto t = (float)k / (float)wavePoints;
        // Two full sine periods. The tanh flattens them to nearly square, and b blends from square
        // at t = 0.15 to pure sine at t = 0.85; at t = 0.5 each has half the weight.
        const auto s = std::sin (4.0f * juce::MathConstants<float>::pi * t);
        const auto q = std::tanh (8.0f * s);
        const auto b = juce::jlimit (0.0f, 1.0f, (t - 0.15f) / 0.7f);
        const auto v = q + (s - q) * b;
        const juce::Point<float> point (0.02f * H + 1.02f * H * t, 0.5f * H - 0.3f * H * v);

        if (k == 0)
            wave.startNewSubPath (point);
        else
            wave.lineTo (point);
    }

    g.setGradientFill (gradient);
    g.strokePath (wave, juce::PathStrokeType (juce::jmax (0.06f * H, 1.6f), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));

    // The name, letter by letter, spaced by 0.075 H.
    const auto font = uiFont (0.56f * H, true);
    const juce::String name ("SOLVANTRIX");
    juce::Path letters;
    auto x = 1.3f * H;

    for (int i = 0; i < name.length(); ++i)
    {
        // Each letter is laid out alone so that the gap can be set by hand: the next one starts
        // 0.075 H after this glyph's right edge.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, name.substring (i, i + 1), x, 0.56f * H);
        if (glyphs.getNumGlyphs() == 0)
            continue;

        juce::Path outline;
        glyphs.createPath (outline);
        letters.addPath (outline);
        x = glyphs.getGlyph (0).getRight() + 0.075f * H;
    }

    g.setGradientFill (gradient);
    g.fillPath (letters);

    g.setColour (currentPalette.textDim);
    g.setFont (uiFontTracked (0.215f * H, 0.24f));
    g.drawText ("HYBRID ANALOG SYNTHESIZER", juce::Rectangle<float> (1.3f * H, 0.64f * H, W - 1.3f * H, 0.3f * H),
                juce::Justification::centredLeft, false);
}

//==============================================================================
ActivityLed::ActivityLed (const juce::String& labelText, juce::Colour lampColour)
    : label (labelText), colour (lampColour)
{
}

void ActivityLed::setLevel (float newLevel)
{
    // NaN would fail the comparison below and so be stored, reaching the alpha arithmetic in
    // paint.
    if (!std::isfinite (newLevel))
        newLevel = 0.0f;

    // The distance is taken from the stored level, so slow drift still adds up: with 0.50 shown,
    // 0.505 is dropped and 0.512 is taken.
    if (std::abs (newLevel - level) <= 0.01f)
        return;

    level = newLevel;
    repaint();
}

void ActivityLed::paint (juce::Graphics& g)
{
    const auto H = (float)getHeight();
    // Lamp and glow share the centre (6, H / 2): 2.5 + 3.5 across for the lamp, -0.5 + 6.5 for the
    // glow.
    const auto y0 = 0.5f * H - 3.5f;

    if (level > 0.02f)
    {
        g.setColour (withFraction (colour, level * 0.35f));
        g.fillEllipse (-0.5f, y0 - 3.0f, 13.0f, 13.0f);
    }

    // At level 0 the lamp keeps an alpha of 0.18, so it stays visible when dark.
    g.setColour (withFraction (colour, 0.18f + 0.82f * level));
    g.fillEllipse (2.5f, y0, 7.0f, 7.0f);

    g.setColour (currentPalette.textDim);
    g.setFont (uiFont (10.0f, true));
    g.drawText (label, juce::Rectangle<float> (13.0f, 0.0f, juce::jmax (0.0f, (float)getWidth() - 13.0f), H),
                juce::Justification::centredLeft, true);
}
} // namespace solvantrix
