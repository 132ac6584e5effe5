/*
 * Draws the current frame of the selected wavetable, in front of a receding stack of frames when
 * there is room. tick() polls table, position and user table and asks for a repaint on a change.
 * paint() has shown() resolve the polled values into a table and a frame, and addFramePath() turns
 * frames into curves in one reused path. A click released inside the view calls onClick.
 */
#include "ui/look/WavetableView.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "engine/bank/WavetableBank.h"
#include "engine/wavetable/FactoryWavetables.h"
#include "engine/wavetable/Wavetable.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/ViewPanel.h"

namespace solvantrix
{
WavetableView::WavetableView (SolvantrixAudioProcessor& p) : processor (p)
{
    setTooltip (nimbra::text::tr ("The frame at the current Position. Click to open the Wavetable Editor."));
}

float WavetableView::readParameter (const juce::String& id) const
{
    return readValue (processor.getParameterTree().getRawParameterValue (id));
}

void WavetableView::tick()
{
    const auto table = readParameter ("syn.wt.table");
    const auto position = readParameter ("syn.wt.position");
    const auto* user = processor.getWavetableBank().currentUserTable();

    // The user table is compared by address alone, so a newly published table repaints even if the
    // parameters stand still.
    if (!valueDiffers (table, seenTable) && !valueDiffers (position, seenPosition) && user == seenUserTable)
        return;

    seenTable = table;
    seenPosition = position;
    seenUserTable = user;
    repaint();
}

WavetableView::Shown WavetableView::shown() const
{
    auto& bank = processor.getWavetableBank();
    const auto& factory = bank.factoryTables().tables;
    const int numFactory = (int)factory.size();
    const int index = juce::roundToInt (finiteOrZero (seenTable));

    // Read here, not kept from the tick: the bank frees tables two publishes old.
    const auto* user = bank.currentUserTable();

    Shown result;
    // The index just past the factory tables means the user table. With none loaded, the clamp
    // falls back to the last factory table, so at least one factory table must exist.
    result.table =
        index == numFactory && user != nullptr ? user : factory[(size_t)juce::jlimit (0, numFactory - 1, index)].get();
    result.frames = juce::jmax (1, result.table->getNumFrames());
    // Position is a percentage of the way to the last frame: 50 with 65 frames gives frame 32,
    // which the counter shows as "33 / 65".
    result.frame = juce::jlimit (0, result.frames - 1,
                                 juce::roundToInt (finiteOrZero (seenPosition) * 0.01f * (float)(result.frames - 1)));
    return result;
}

juce::String WavetableView::frameCounterText() const
{
    const auto s = shown();
    return juce::String (s.frame + 1) + " / " + juce::String (s.frames);
}

void WavetableView::addFramePath (juce::Path& path, const Wavetable& table, int frame, juce::Rectangle<float> area,
                                  bool closed) const
{
    constexpr int frameSize = Wavetable::frameSize;
    const auto& samples = table.frames[(size_t)frame];
    // About one segment per two pixels, and at least two, so the division by n is always valid: a
    // width of 200 gives 100 segments.
    const int n = juce::jmax ((int)area.getWidth() / 2, 2);
    const float centre = area.getY() + area.getHeight() / 2.0f;

    for (int i = 0; i <= n; ++i)
    {
        // The last point computes frameSize itself, one past the end, and is clamped to the last
        // sample.
        const int index = juce::jlimit (0, frameSize - 1, i * frameSize / n);
        // A frame with fewer samples than frameSize continues as silence.
        const float sample = index < (int)samples.size() ? finiteOrZero (samples[(size_t)index]) : 0.0f;
        // The factor 0.48 lets a sample of +1 or -1 stop just short of the edge of the area.
        const juce::Point<float> point (area.getX() + (float)i * area.getWidth() / (float)n,
                                        centre - area.getHeight() * sample * 0.48f);

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    if (closed)
    {
        // Returning along the centre line makes the fill cover the space between the wave and
        // zero.
        path.lineTo (area.getRight(), centre);
        path.lineTo (area.getX(), centre);
        path.closeSubPath();
    }
}

void WavetableView::paint (juce::Graphics& g)
{
    const auto& palette = currentPalette;
    const float width = (float)getWidth(), height = (float)getHeight();
    g.setColour (palette.well);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 6.0f);

    const auto s = shown();
    const auto& table = *s.table;
    const float o = juce::jmax (width - 20.0f, 0.0f);
    const float t = juce::jmax (juce::jmax (height - 20.0f, 0.0f) - 8.0f, 0.0f);

    // More than one frame is required because the stack divides by frames - 1 and by the layer
    // count.
    if (s.frames > 1 && t >= 110.0f && o >= 160.0f)
    {
        // A stack of frames receding up and to the right, the current one lit.
        const auto layerBox = [&] (float q) {
            // q = 0 is the front box at the lower left, q = 1 the rear one at the upper right;
            // together they span the full o by t area.
            return juce::Rectangle<float> (10.0f + 0.22f * o * q, 0.42f * t + 10.0f - 0.42f * t * q, 0.78f * o,
                                           0.58f * t);
        };
        const int layers = juce::jmin (s.frames - 1, 31);

        // Back to front, so nearer curves are drawn over farther ones. With 65 frames there are 32
        // curves, and k = 1 shows frame 2.
        for (int k = layers; k >= 0; --k)
        {
            const float q = (float)k / (float)layers;
            framePath.clear();
            addFramePath (framePath, table, juce::roundToInt (q * (float)(s.frames - 1)), layerBox (q), false);
            g.setColour (palette.accent2Bright.withAlpha (juce::jlimit (0.0f, 1.0f, (1.0f - q) * 0.3f + 0.12f)));
            g.strokePath (framePath, juce::PathStrokeType (1.0f));
        }

        // The lit frame takes the box of the nearest layer but keeps its own samples: frame 16 of
        // 65 gives 7.75, so it stands in box 8.
        const int layer = juce::roundToInt ((float)(s.frame * layers) / (float)(s.frames - 1));
        const auto box = layerBox ((float)layer / (float)layers);

        framePath.clear();
        addFramePath (framePath, table, s.frame, box, true);
        g.setColour (palette.accent2Bright.withAlpha ((juce::uint8)0x38));
        g.fillPath (framePath);

        // The path is rebuilt open, as stroking the closed one would also draw the centre line.
        framePath.clear();
        addFramePath (framePath, table, s.frame, box, false);
        g.setColour (palette.text);
        g.strokePath (framePath,
                      juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setFont (uiFontTracked (10.0f, 0.12f));
        g.setColour (palette.textFaint);
        g.drawText (table.name, juce::Rectangle<float> (10.0f, 6.0f, o, juce::jmax (height - 12.0f, 0.0f)),
                    juce::Justification::topLeft, false);
    }
    else
    {
        // A small view or a table with a single frame gets just the current frame over the whole
        // area.
        framePath.clear();
        addFramePath (framePath, table, s.frame, { 10.0f, 10.0f, o, t }, false);
        g.setColour (palette.accent2Bright);
        g.strokePath (framePath, juce::PathStrokeType (1.5f));
    }

    g.setFont (uiFont (10.5f));
    g.setColour (palette.textFaint);
    g.drawText (frameCounterText(),
                juce::Rectangle<float> (8.0f, 4.0f, juce::jmax (width - 16.0f, 0.0f), juce::jmax (height - 8.0f, 0.0f)),
                juce::Justification::bottomRight, false);
}

void WavetableView::mouseUp (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();

    // A press that is let go outside the view opens nothing.
    if (onClick && at.x >= 0 && at.y >= 0 && at.x < getWidth() && at.y < getHeight())
        onClick();
}
} // namespace solvantrix
