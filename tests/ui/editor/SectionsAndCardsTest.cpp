// Section hosts and module cards: where dots, titles and notes land, the panels, the badge, the header
// drag and the card's themed box.

#include "ui/editor/ModuleCard.h"
#include "ui/editor/SectionHost.h"
#include "ui/look/CustomLookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Skins.h"
#include "ui/look/ThemedBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace solvantrix;

namespace
{
// Fills only what every row needs; the indent, the note and its colour keep their defaults until a
// test sets them.
SectionHost::Section section (juce::Rectangle<int> bounds, const juce::String& title, juce::Colour dot)
{
    SectionHost::Section s;
    s.bounds = bounds;
    s.title = title;
    s.dotColour = dot;
    return s;
}

// The leftmost column of a row band whose pixels differ from the background.
int firstInk (const juce::Image& image, int fromX, int top, int bottom)
{
    // Goes column by column, so the first hit is the leftmost one at any height in the band. It
    // compares with currentPalette, so a skin must have been applied before; -1 means that the
    // band is empty.
    for (int x = fromX; x < image.getWidth(); ++x)
        for (int y = top; y < bottom; ++y)
            if (!ui_test::near (image.getPixelAt (x, y), currentPalette.background, 6))
                return x;
    return -1;
}

// Builds a left-button event for calling the card's mouse handlers without a window. The last
// argument, whether the mouse was dragged, is false in every event, so only the distance between
// position and down can tell the card of a drag.
juce::MouseEvent eventAt (juce::Component& c, juce::Point<float> position, juce::Point<float> down)
{
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &c,
             &c,
             juce::Time::getCurrentTime(),
             down,
             juce::Time::getCurrentTime(),
             1,
             false };
}
} // namespace

TEST (SectionHost, DotTitleAndNoteLandWhereTheRowSays)
{
    // Sets currentPalette, from which both the painting and the expected colours are taken, so it
    // has to come first.
    applySkin (0);
    SectionHost host;
    host.setSize (600, 200);

    // Three rows of equal size, 50 apart, differ only in their indent, title and note, so each
    // offset can be checked relative to its own row.
    auto plain = section ({ 20, 10, 400, 40 }, "Filter", juce::Colour (0xff00ff00));
    auto indented = section ({ 20, 60, 400, 40 }, "Filter", juce::Colour (0xff00ff00));
    indented.titleIndent = 20;
    auto noteOnly = section ({ 20, 110, 400, 40 }, {}, juce::Colour (0xff00ff00));
    noteOnly.note = "Off";
    noteOnly.noteColour = juce::Colours::white;
    host.sections = { plain, indented, noteOnly };

    const auto image = ui_test::snapshot (host);
    // The dot's centre is 19 right of the row's left edge and halfway down its 40 units. The
    // indented row has no dot there.
    EXPECT_EQ (ui_test::pixel (image, 20 + 19, 10 + 20), juce::Colour (0xff00ff00));
    EXPECT_FALSE (ui_test::near (ui_test::pixel (image, 20 + 19, 60 + 20), juce::Colour (0xff00ff00), 60));

    // The title line is 12 below the top and 17 high; with an indent it starts at x + 16 + 20.
    const auto indentedInk = firstInk (image, 20, 60 + 12, 60 + 29);
    EXPECT_GE (indentedInk, 20 + 36);
    EXPECT_LE (indentedInk, 20 + 36 + 3);
    // The search starts 24 into the row to pass the dot, which would otherwise be the first ink
    // found; the title itself begins at 30.
    const auto plainTitleInk = firstInk (image, 20 + 24, 10 + 12, 10 + 29);
    EXPECT_GE (plainTitleInk, 20 + 30);
    EXPECT_LE (plainTitleInk, 20 + 30 + 3);
    // Without a title the note moves to the title line's start, 16 from the row's left edge.
    const auto noteInk = firstInk (image, 20, 110 + 12, 110 + 29);
    EXPECT_GE (noteInk, 20 + 16);
    EXPECT_LE (noteInk, 20 + 16 + 3);

    // A note after a title starts 12 units after the title's width.
    auto withNote = section ({ 0, 0, 400, 40 }, "Filter", juce::Colour (0xff00ff00));
    withNote.note = "Serial";
    withNote.noteColour = juce::Colour (0xffff0000);
    host.sections = { withNote };
    const auto noted = ui_test::snapshot (host);
    // The title is drawn in capitals, so the capitals have to be measured; "Filter" would give
    // another width.
    const auto titleWidth = textWidth (uiFontTracked (12.0f, 0.14f), "FILTER");
    int redStart = -1;
    // Strong red with little green picks out the note's pixels and passes over the green dot and
    // the title.
    for (int x = 0; x < 400 && redStart < 0; ++x)
        for (int y = 12; y < 29; ++y)
            if (noted.getPixelAt (x, y).getRed() > 120 && noted.getPixelAt (x, y).getGreen() < 60)
                redStart = x;
    EXPECT_NEAR ((float)redStart, 30.0f + titleWidth + 12.0f, 3.0f);
}

// A note longer than its row is cut with an ellipsis at a character; where not one character and the
// dots fit, no note is drawn (JUCE alone would draw a lone letter there).
TEST (SectionHost, ANoteTooLongForItsRowShortensWithAnEllipsisOrIsLeftOut)
{
    applySkin (0);
    const auto font = uiFont (11.0f, true);
    const juce::String note = "CHOOSE A DESTINATION";
    const auto full = font.getStringWidthFloat (note);
    // The narrowest shortened form, one letter and the dots. The limits below are set around this
    // width.
    const auto dots = font.getStringWidthFloat ("C...");

    // A width that fits exactly leaves the note unchanged.
    EXPECT_EQ (shortenedToFit (font, note, full), note);
    // Just enough for one letter, about half the note, and 2 units too few for the whole of it.
    for (const auto width : { dots + 1.0f, 0.5f * full, full - 2.0f })
    {
        SCOPED_TRACE (width);
        const auto cut = shortenedToFit (font, note, width);
        ASSERT_TRUE (cut.endsWith ("...")) << cut;
        const auto kept = cut.dropLastCharacters (3);
        EXPECT_TRUE (note.startsWith (kept)) << cut;
        // One unit of tolerance, used again in the check of the next longer text so that both
        // measure against the same limit.
        EXPECT_LE (font.getStringWidthFloat (cut), width + 1.0f);
        // the longest beginning that fits: the next longer one (past a space) would not
        auto next = kept.length() + 1;
        // Spaces before the dots are trimmed, so one more character may give the same text. With
        // "CHOOSE" kept, 7 characters trim back to "CHOOSE", and 8 give "CHOOSE A", the next real
        // candidate.
        while (note.substring (0, next).trimEnd() == kept)
            ++next;
        const auto longer = note.substring (0, next).trimEnd() + "...";
        EXPECT_GT (font.getStringWidthFloat (longer), width + 1.0f) << longer;
    }
    // Below the narrowest form the result is empty, not the dots alone.
    EXPECT_TRUE (shortenedToFit (font, note, dots - 2.0f).isEmpty());

    // Drawn after a title in a row that leaves about one letter's room: nothing in the note's colour.
    SectionHost host;
    host.setSize (200, 40);
    // Where the note would start: the title at 30, its width, then the gap of 12.
    const auto titleEnd = 30.0f + textWidth (uiFontTracked (12.0f, 0.14f), "LFO") + 12.0f;
    // The 8 is the space kept free at the row's right end, so the note is left with about dots -
    // 3, slightly less than the narrowest form needs.
    auto row = section ({ 0, 0, juce::roundToInt (titleEnd + 8.0f + dots - 3.0f), 40 }, "LFO", juce::Colours::green);
    row.note = note;
    row.noteColour = juce::Colour (0xffff0000);
    host.sections = { row };
    const auto image = ui_test::snapshot (host);
    // Covers the full image width, so a note drawn past the row's end would be found too.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 12; y < 29; ++y)
            ASSERT_FALSE (image.getPixelAt (x, y).getRed() > 120 && image.getPixelAt (x, y).getGreen() < 60)
                << x << ", " << y;
}

TEST (SectionHost, PanelsAndLabels)
{
    applySkin (0);
    SectionHost host;
    host.setSize (300, 120);
    // The second panel is 32 wide, one unit below the width at which a title is drawn.
    host.panels = { { { 10, 10, 200, 60 }, "Tone", juce::Colour (0xff00ff00) },
                    { { 230, 10, 32, 60 }, "Tone", juce::Colour (0xff00ff00) } };
    host.labels = { { { 10, 90, 200, 20 }, "Cutoff" } };
    const auto image = ui_test::snapshot (host);

    // The well colour keeps 55 % of its own alpha, so an alpha of 200 would become 110, and is
    // then blended over the background. Rounding as here keeps the tolerance at 1.
    const auto fill = ui_test::composed (
        currentPalette.well.withAlpha ((juce::uint8)juce::roundToInt (currentPalette.well.getAlpha() * 0.55f)),
        currentPalette.background);
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 100, 50), fill, 1));
    // The outline's top edge runs straight from x + 10 (corner 10), over the fill on row y.
    const auto outline = ui_test::composed (currentPalette.boxOutline.withAlpha ((juce::uint8)juce::roundToInt (
                                                currentPalette.boxOutline.getAlpha() * 0.45f)),
                                            fill);
    // Both corners take 10, which leaves the straight part from 20 to 200; the three columns are
    // near its ends and in its middle.
    for (const auto x : { 22, 100, 197 })
        EXPECT_TRUE (ui_test::near (ui_test::pixel (image, x, 10), outline, 2))
            << x << " " << ui_test::pixel (image, x, 10).toDisplayString (true);
    // The accent mark at (x + 12, y + 6.5), 3 by 9.
    EXPECT_GT (ui_test::pixel (image, 23, 20).getGreen(), 150);
    // A panel narrower than 33 units: fill and outline, no title text.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 246, 50), fill, 1));
    EXPECT_NE (ui_test::pixel (image, 230, 40), currentPalette.background); // its outline
    // The part of the narrow panel where title letters would appear, up to its right edge at 262.
    for (int x = 244; x < 262; ++x)
        for (int y = 10; y < 32; ++y)
            EXPECT_FALSE (ui_test::near (ui_test::pixel (image, x, y), currentPalette.textDim, 40)) << x << ", " << y;

    // Makes sure that some text was drawn at all; the comparison below could not tell that if both
    // images were blank.
    EXPECT_GT (ui_test::countNear (image.getClippedImage ({ 10, 90, 200, 20 }), currentPalette.textDim, 40), 0);
    // The label: its text in the tracked face of 11 with kerning 0.1, left and vertically centred.
    const auto label = ui_test::render (300, 120, currentPalette.background,
                                        [] (juce::Graphics& g)
                                        {
                                            g.setColour (currentPalette.textDim);
                                            g.setFont (uiFontTracked (11.0f, 0.1f));
                                            g.drawText ("Cutoff", juce::Rectangle<int> (10, 90, 200, 20),
                                                        juce::Justification::centredLeft, false);
                                        });
    // Both panels end at y = 70, so the band from 80 to 120 holds only the label. A clipped image
    // shares the pixels of its source; createCopy gives each band its own data for the byte
    // comparison.
    EXPECT_TRUE (ui_test::sameBytes (image.getClippedImage ({ 0, 80, 300, 40 }).createCopy(),
                                     label.getClippedImage ({ 0, 80, 300, 40 }).createCopy()));
}

TEST (ModuleCard, BadgeRepaintsOnlyOnChangeAndContentAlwaysFills)
{
    ModuleCard card ("lfo", "LFO", juce::Colours::orange, 300);
    EXPECT_EQ (card.getTitle(), "LFO");
    // The start values are the opposite of what is expected, so the getter must really set both.
    // The content lets presses on itself through to the card, while the controls inside it still
    // receive theirs.
    bool self = true, children = false;
    card.content.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);

    // Set before layoutContent is assigned: the content has to fill the card without a callback as
    // well.
    card.setBounds (0, 0, 300, 200);
    EXPECT_EQ (card.content.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    juce::Rectangle<int> laidOut;
    card.layoutContent = [&] (juce::Rectangle<int> r) { laidOut = r; };
    // A different size is needed, because JUCE calls resized only when the size changes.
    card.setBounds (0, 0, 320, 210);
    EXPECT_EQ (laidOut, juce::Rectangle<int> (0, 0, 320, 210));

    // A hidden JUCE component ignores repaint requests, so the card is shown before they are
    // counted.
    card.setVisible (true);
    ui_test::RepaintCounter repaints (card);
    card.setBadge ("ON");
    EXPECT_EQ (repaints.count(), 1);
    // The same text again must not cost another repaint.
    card.setBadge ("ON");
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_EQ (card.getBadge(), "ON");
}

TEST (ModuleCard, HeaderDragArmsAbove34AndHighlightsPast4Units)
{
    applySkin (0);
    ModuleCard card ("lfo", "LFO", juce::Colours::orange, 300);
    card.setBounds (0, 0, 300, 200);

    // Presses at one height and returns whether that armed a drag. Each press decides anew, so it
    // also sets the state for the moves that follow.
    const auto press = [&] (float y)
    {
        card.mouseDown (eventAt (card, { 50.0f, y }, { 50.0f, y }));
        return card.isDragArmed();
    };
    EXPECT_TRUE (press (33.0f));
    // The limit is exclusive: y = 33 still belongs to the header, 34 does not.
    EXPECT_FALSE (press (34.0f));

    // The press at 34 left the card unarmed, so it is armed again before moving.
    press (20.0f);
    // Exactly 4 units from the press is not yet a drag; the 5 units further down are.
    card.mouseDrag (eventAt (card, { 54.0f, 20.0f }, { 50.0f, 20.0f }));
    EXPECT_FALSE (card.isDragging());
    // Taken while the card is armed but not dragging, to show that a press alone changes nothing
    // in its look.
    const auto still = ui_test::snapshotOver (card, juce::Colours::black);
    card.mouseDrag (eventAt (card, { 55.0f, 20.0f }, { 50.0f, 20.0f }));
    EXPECT_TRUE (card.isDragging());
    const auto dragged = ui_test::snapshotOver (card, juce::Colours::black);

    EXPECT_TRUE (ui_test::near (ui_test::pixel (still, 150, 100), juce::Colour (24, 24, 24), 1));
    EXPECT_TRUE (ui_test::near (ui_test::pixel (dragged, 150, 100), juce::Colour (43, 43, 43), 1));
    EXPECT_EQ (card.getBounds(), juce::Rectangle<int> (0, 0, 300, 200)); // the card itself does not move
    // Edges and centre are the themed box on the card inset by half a pixel, corner 16, highlighted while dragging.
    for (const auto highlighted : { false, true })
    {
        // Draws the expected box over the same black as the snapshots, so translucent parts blend
        // alike. The half-pixel inset leaves 299 by 199 of the card's 300 by 200.
        const auto box = ui_test::render (300, 200, juce::Colours::black,
                                          [&] (juce::Graphics& g) {
                                              paintThemedBox (g, { 0.5f, 0.5f, 299.0f, 199.0f }, 16.0f, highlighted);
                                          });
        const auto& shown = highlighted ? dragged : still;
        // The middle of the left, top and bottom edges and the centre, away from the rounded
        // corners.
        for (const auto p : { juce::Point<int> (0, 100), { 150, 0 }, { 150, 199 }, { 150, 100 } })
            EXPECT_TRUE (ui_test::near (shown.getPixelAt (p.x, p.y), box.getPixelAt (p.x, p.y), 2))
                << (highlighted ? "dragging " : "still ") << p.toString() << " "
                << shown.getPixelAt (p.x, p.y).toDisplayString (true);
    }

    // Releasing the button ends the drag, and with it the highlight.
    card.mouseUp (eventAt (card, { 55.0f, 20.0f }, { 50.0f, 20.0f }));
    EXPECT_FALSE (card.isDragging());

    // A drag that started below the header never highlights.
    press (40.0f);
    // 40 units sideways is far past the threshold, so only the unarmed press can keep the card
    // from dragging.
    card.mouseDrag (eventAt (card, { 90.0f, 40.0f }, { 50.0f, 40.0f }));
    EXPECT_FALSE (card.isDragging());
}

TEST (SectionGallery, SectionsPanelsAndCardsInEverySkin)
{
    for (int skin = 0; skin < numSkins; ++skin)
    {
        // Must come before the rows are built, since they copy their colours out of
        // currentPalette.
        applySkin (skin);
        // Declared before its children and so destroyed after them; each child can still leave its
        // parent when it goes.
        juce::Component sheet;
        sheet.setSize (720, 260);
        SectionHost host;
        host.setBounds (0, 0, 400, 260);
        // One panel with room for its title and one of 28 units, too narrow for it, so the image
        // shows both forms.
        host.panels = { { { 10, 10, 380, 90 }, "Oscillator 1", currentPalette.accent },
                        { { 10, 110, 28, 60 }, "Tone", currentPalette.accent2 } };
        auto s1 = section ({ 50, 110, 340, 40 }, "Envelopes", currentPalette.accent);
        s1.note = "LFO 2 is free";
        s1.noteColour = currentPalette.warning;
        auto s2 = section ({ 50, 150, 340, 40 }, "Unison & Mod", currentPalette.accent3);
        s2.titleIndent = 20;
        host.sections = { s1, s2 };
        host.labels = { { { 60, 200, 200, 16 }, "Cutoff" } };

        ModuleCard card ("voice", "Voice", currentPalette.accent2, 400);
        card.setBounds (420, 10, 290, 200);
        // The content is a section host of its own, and its rows are placed relative to the card,
        // not to the sheet.
        card.content.sections = { section ({ 0, 0, 290, 40 }, "Voice", currentPalette.accent2) };
        card.setBadge ("ON");

        // A plain component paints nothing, so this one supplies the skin's background behind the
        // translucent parts.
        struct Back : juce::Component
        {
            void paint (juce::Graphics& g) override { g.fillAll (currentPalette.background); }
        } back;
        back.setBounds (sheet.getLocalBounds());
        // Added first to lie beneath the other two; added last, it would cover them.
        sheet.addAndMakeVisible (back);
        sheet.addAndMakeVisible (host);
        sheet.addAndMakeVisible (card);
        // Only the saving is checked here. Each skin has its own folder, so the images do not
        // overwrite one another.
        EXPECT_TRUE (ui_test::saveToGallery (ui_test::snapshot (sheet),
                                             "editor/" + ui_test::skinFolder (skin) + "/sections_panels_cards.png"));
    }
}
