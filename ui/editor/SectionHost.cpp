/*
 * Paints the records that layout code has put into a SectionHost: panels first, then section rows,
 * then labels, so that titles and captions lie on top of the panel backgrounds. Each paint reads
 * the lists afresh and takes colours from the current palette and texts from the current language,
 * so a change of either shows at the next repaint without a new layout. Nothing is measured in
 * advance except the section title, whose width decides where its note begins. Section notes are
 * drawn as they are, since they arrive translated.
 */
#include "ui/editor/SectionHost.h"

#include "core/text/Translations.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"

namespace solvantrix
{
namespace
{
    // Scales the colour's own alpha and does not replace it: alpha 200 times 0.55 gives 110. The
    // result is capped at 255 so that it fits the byte.
    juce::Colour alphaTimes (juce::Colour colour, float factor)
    {
        return colour.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt ((float)colour.getAlpha() * factor)));
    }

    void paintPanel (juce::Graphics& g, const SectionHost::Panel& panel)
    {
        const auto b = panel.bounds.toFloat();

        g.setColour (alphaTimes (currentPalette.well, 0.55f));
        g.fillRoundedRectangle (b, 10.0f);
        g.setColour (alphaTimes (currentPalette.boxOutline, 0.45f));
        // Moved in by half a unit so that the outline, 1 unit thick, stays inside the panel's
        // bounds.
        g.drawRoundedRectangle ({ b.getX() + 0.5f, b.getY() + 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f),
                                  juce::jmax (0.0f, b.getHeight() - 1.0f) },
                                10.0f, 1.0f);

        if (panel.title.isEmpty())
            return;

        // In a panel narrower than 27 units the mark narrows and the text moves left with it.
        const auto narrowing = juce::jmax (0.0f, 3.0f - (b.getWidth() - 24.0f));
        g.setColour (panel.accent.withAlpha ((juce::uint8)0xd9));
        g.fillRoundedRectangle (b.getX() + 12.0f, b.getY() + 6.5f, 3.0f - narrowing, 9.0f, 1.5f);

        g.setColour (currentPalette.textDim);
        g.setFont (uiFontTracked (10.5f, 0.12f));
        g.drawText (nimbra::text::tr (panel.title),
                    juce::Rectangle<float> (b.getX() + 21.0f - narrowing, b.getY(),
                                            juce::jmax (0.0f, b.getWidth() - 33.0f), 22.0f),
                    juce::Justification::centredLeft, true);
    }

    void paintSection (juce::Graphics& g, const SectionHost::Section& section)
    {
        const auto& b = section.bounds;
        auto tx = (float)b.getX() + 16.0f;
        const auto ty = (float)b.getY() + 12.0f;

        if (section.title.isNotEmpty())
        {
            // A positive indent means that another control stands in the dot's place, so the dot
            // is left out and the title moves clear of it.
            if (section.titleIndent > 0)
            {
                tx += (float)section.titleIndent;
            }
            else
            {
                g.setColour (section.dotColour);
                g.fillEllipse ((float)b.getX() + 16.0f, (float)b.getY() + 17.0f, 7.0f, 7.0f);
                tx += 14.0f;
            }

            // Upper-cased before the lookup, so the translation keys for section titles are the
            // upper-case ones.
            const auto title = nimbra::text::tr (section.title.toUpperCase());
            const auto font = uiFontTracked (12.0f, 0.14f);
            g.setColour (currentPalette.text);
            g.setFont (font);
            g.drawText (title, juce::Rectangle<float> (tx, ty, (float)b.getWidth(), 17.0f),
                        juce::Justification::centredLeft, false);
            // Advances by the width of the translated text, so the note follows the title in
            // whatever language is shown.
            tx += textWidth (font, title) + 12.0f;
        }

        if (section.note.isEmpty())
            return;

        const auto font = uiFont (11.0f, true);
        g.setColour (section.noteColour);
        g.setFont (font);

        if (section.noteArea.getWidth() > 0 && section.noteArea.getHeight() > 0)
        {
            g.drawText (shortenedToFit (font, section.note, (float)section.noteArea.getWidth()), section.noteArea,
                        juce::Justification::centred, false);
        }
        else
        {
            // The note runs from behind the title to 8 units before the right edge and is
            // shortened to that width, which may be 0.
            const juce::Rectangle<float> area (tx, ty, juce::jmax (0.0f, (float)b.getRight() - tx - 8.0f), 17.0f);
            g.drawText (shortenedToFit (font, section.note, area.getWidth()), area, juce::Justification::centredLeft,
                        false);
        }
    }
} // namespace

void SectionHost::paint (juce::Graphics& g)
{
    for (const auto& panel : panels)
        paintPanel (g, panel);

    for (const auto& section : sections)
        paintSection (g, section);

    g.setColour (currentPalette.textDim);
    g.setFont (uiFontTracked (11.0f, 0.1f));

    for (const auto& label : labels)
        g.drawText (nimbra::text::tr (label.text), label.bounds, juce::Justification::centredLeft, false);
}
} // namespace solvantrix
