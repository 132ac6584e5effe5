/*
 * The header bar sends clicks out and polls the results back in. The constructor connects the
 * buttons to the preset manager, the undo manager, the settings and the owner's callbacks. Most
 * handlers change nothing on screen themselves: tick reads the name, modified flag, compare side,
 * undo state and peaks and updates the controls, and the constructor calls it once so that the
 * first picture is right. resized shares out the row, and paint draws the pill from the bounds it
 * left behind.
 */
#include "ui/editor/HeaderBar.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "presets/PresetManager.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;

    constexpr int edge = 12; // the working row is the bounds less 12 on every side

    const char* const bypassOffTip = "Bypass: silence the instrument";
    const char* const bypassOnTip = "Bypass is on: nothing is heard. Click to turn the sound back on.";
} // namespace

// Maps a peak to a lamp brightness on a decibel scale: -60 dB and below is dark, -12 dB and above
// is full. A peak of 0.1 is -20 dB and gives 40 / 48, about 0.83.
float ledLevelFromPeak (float peak) noexcept
{
    // NaN would pass through the arithmetic below, and an infinite peak would light the lamp
    // fully, so both are shown as dark.
    if (!std::isfinite (peak))
        return 0.0f;

    // The floor keeps zero and negative values away from the logarithm. Its -120 dB ends up below
    // 0 and is limited to a dark lamp.
    const auto decibels = peak <= 1.0e-6f ? -120.0f : 20.0f * std::log10 (peak);
    return juce::jlimit (0.0f, 1.0f, (decibels + 60.0f) / 48.0f);
}

//==============================================================================
HeaderBar::HeaderBar (SolvantrixAudioProcessor& p)
    : presetPanelButton (IconButton::presetPanel, "Show or hide the preset panel"),
      previousButton (IconButton::previous, "Previous preset", true),
      nextButton (IconButton::next, "Next preset", true),
      favouriteButton (IconButton::favourite, "Add this preset to your favourites", true),
      saveButton (IconButton::save, "Save the current settings as a user preset"),
      initButton (IconButton::init,
                  "Reset the synthesizer to the Init preset. NIMBRA LO-FI LAB and Output stay as they are"),
      undoButton (IconButton::undo, "Undo"), redoButton (IconButton::redo, "Redo"),
      settingsButton (IconButton::settings, "Settings"), guideButton (IconButton::userGuide, "User guide"),
      bypassButton (IconButton::bypass, bypassOffTip), inputLed ("IN", currentPalette.accent3),
      outputLed ("OUT", currentPalette.accent4), processor (p), presetManager (p.getPresetManager()),
      settings (UiSettings::shared())
{
    addAndMakeVisible (presetPanelButton);
    addAndMakeVisible (logo);
    for (auto* button : { &previousButton, &nextButton, &favouriteButton, &saveButton, &initButton, &undoButton,
                          &redoButton, &settingsButton, &guideButton, &bypassButton })
        addAndMakeVisible (*button);
    addAndMakeVisible (presetBox);
    addAndMakeVisible (inputLed);
    addAndMakeVisible (outputLed);
    addAndMakeVisible (compareButton);
    addAndMakeVisible (copyButton);

    presetPanelButton.onClick = [this]
    {
        if (onTogglePresetPanel)
            onTogglePresetPanel();
    };
    previousButton.onClick = [this]
    {
        // A negative index means that the list is empty, and then nothing is loaded.
        if (const auto index = previousIndex (presetManager.getCurrentIndex(), presetManager.getNumEntries());
            index >= 0)
            presetManager.loadPreset (index);
    };
    nextButton.onClick = [this]
    {
        if (const auto index = nextIndex (presetManager.getCurrentIndex(), presetManager.getNumEntries()); index >= 0)
            presetManager.loadPreset (index);
    };
    // Favourites are kept by preset name, and tick looks up the same name to light the heart.
    favouriteButton.onClick = [this] { settings->toggleFavourite (presetManager.getCurrentPresetName()); };
    saveButton.onClick = [this] { savePreset(); };
    initButton.onClick = [this] { presetManager.loadPreset (0); };
    undoButton.onClick = [this] { processor.getUndoManager().undo(); };
    redoButton.onClick = [this] { processor.getUndoManager().redo(); };
    settingsButton.onClick = [this]
    {
        if (onSettings)
            onSettings (&settingsButton);
    };
    guideButton.onClick = [this]
    {
        if (onUserGuide)
            onUserGuide();
    };

    // Always lit: tick switches its colour between on and off.
    bypassButton.setClickingTogglesState (true);
    bypassButton.setActive (true);
    bypassButton.activeColour = currentPalette.accent4;
    // The attachment keeps the toggle state and the parameter in step in both directions. That is
    // why the button has no onClick and tick can read bypass from the button.
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        p.getParameterTree(), "main.bypass", bypassButton);

    presetBox.getProperties().set (style::flat, true);
    setAccent (presetBox, currentPalette.accent);
    presetBox.setTitle ("Preset");
    presetBox.setTooltip (tr ("Browse presets"));
    presetBox.onClick = [this] { showPresetMenu(); };

    // The compare texts are the same in every language.
    compareButton.setButtonText ("A");
    compareButton.setTooltip (tr ("Compare two settings: press to switch between A and B"));
    setAccent (compareButton, currentPalette.accent);
    compareButton.onClick = [this] { presetManager.toggleCompare(); };

    copyButton.setButtonText ("A > B");
    copyButton.setTooltip (tr ("Copy these settings to the other side"));
    setAccent (copyButton, currentPalette.accent);
    copyButton.onClick = [this] { presetManager.copyToOtherSide(); };

    inputLed.setTooltip (tr ("Audio input activity"));
    outputLed.setTooltip (tr ("Audio output activity"));

    tick();
}

HeaderBar::~HeaderBar() = default;

// Wraps from the last entry to the first: with 5 entries, 4 leads to 0. A negative current index
// counts as entry 0, so the next one is 1. The remainder also covers a list of one, where the
// answer is 0.
int HeaderBar::nextIndex (int current, int count) noexcept
{
    if (count <= 0)
        return -1;

    return (current <= 0 ? 1 : current + 1) % count;
}

int HeaderBar::previousIndex (int current, int count) noexcept
{
    if (count <= 0)
        return -1;

    // Adding count first keeps the left side from going negative, since % in C++ would give -1 for
    // -1 % 5. With 5 entries, 0 and -1 both lead to 4.
    return (count + juce::jmax (current, 0) - 1) % count;
}

//==============================================================================
void HeaderBar::tick()
{
    // 1. Name and modified flag, written only when either changed.
    const auto name = presetManager.getCurrentPresetName();
    const auto dirty = presetManager.isDirty();

    if (name != shownName || dirty != shownDirty)
    {
        shownName = name;
        shownDirty = dirty;
        presetBox.setButtonText (dirty ? name + "  *" : name);
        presetBox.setTooltip (dirty ? tr ("Preset modified - click to browse or save") : tr ("Browse presets"));
    }

    // 2. The heart, for a favourite.
    favouriteButton.setActive (settings->favourites().contains (name));

    // 3. Bypass colour and tooltip.
    const auto bypassed = bypassButton.getToggleState();
    const auto colour = bypassed ? currentPalette.alert : currentPalette.accent4;
    // The stored colour serves as the memory of the last state, so the button is repainted only
    // when the colour really changes, be it by bypass or by a new palette.
    if (bypassButton.activeColour != colour)
    {
        bypassButton.activeColour = colour;
        bypassButton.repaint();
    }
    bypassButton.setTooltip (tr (bypassed ? bypassOnTip : bypassOffTip));

    // 4. Compare side, and the copy direction to match.
    const juce::String side = presetManager.getCompareSide() == 1 ? "B" : "A";
    // The button's own text is compared, so no extra member is needed. The constructor's texts
    // already match side A.
    if (compareButton.getButtonText() != side)
    {
        compareButton.setButtonText (side);
        copyButton.setButtonText (side == "B" ? "B > A" : "A > B");
    }

    // 5. Undo and redo.
    auto& undo = processor.getUndoManager();
    undoButton.setEnabled (undo.canUndo());
    redoButton.setEnabled (undo.canRedo());

    // 6. The lamps, from the peaks the audio thread left (not reset here).
    auto& levels = processor.getLevels();
    // Each lamp stands for two channels and shows the louder one.
    const auto larger = [] (const std::array<std::atomic<float>, 2>& peaks)
    {
        // A non-finite reading counts as silence; the other channel still shows.
        const auto finite = [] (float v) { return std::isfinite (v) ? v : 0.0f; };
        return juce::jmax (finite (peaks[0].load (std::memory_order_relaxed)),
                           finite (peaks[1].load (std::memory_order_relaxed)));
    };
    inputLed.setLevel (ledLevelFromPeak (larger (levels.inputPeak)));
    outputLed.setLevel (ledLevelFromPeak (larger (levels.outputPeak)));
}

//==============================================================================
void HeaderBar::resized()
{
    // The fixed widths, gaps and edges add up to 954, and the preset box gets the rest. A header
    // 1200 wide leaves it 246.
    auto row = getLocalBounds().reduced (edge);
    const auto gap = [&row] (int width, bool fromLeft)
    {
        if (fromLeft)
            row.removeFromLeft (width);
        else
            row.removeFromRight (width);
    };

    // 1. From the left.
    presetPanelButton.setBounds (row.removeFromLeft (36));
    gap (14, true);
    {
        const auto slot = row.removeFromLeft (252);
        // The logo reaches 6 above and 6 below the row, into the 12 left free at the edge, and
        // stays centred on it.
        logo.setBounds (slot.getX(), slot.getY() - 6, slot.getWidth(), slot.getHeight() + 12);
    }
    gap (16, true);

    // 2. From the right.
    bypassButton.setBounds (row.removeFromRight (36));
    gap (8, false);
    guideButton.setBounds (row.removeFromRight (36));
    gap (8, false);
    settingsButton.setBounds (row.removeFromRight (36));
    gap (16, false);
    outputLed.setBounds (row.removeFromRight (46));
    inputLed.setBounds (row.removeFromRight (36));
    gap (12, false);
    // Placed from right to left, so on screen they read init, undo, redo.
    for (auto* button : { &redoButton, &undoButton, &initButton })
    {
        button->setBounds (row.removeFromRight (36));
        gap (8, false);
    }
    {
        const auto slot = row.removeFromRight (52);
        // The lower limit of 0 prevents a negative height when the header is less than 4 high
        // inside its edges.
        copyButton.setBounds (slot.getX(), slot.getY() + 2, slot.getWidth(), juce::jmax (0, slot.getHeight() - 4));
    }
    gap (4, false);
    {
        const auto slot = row.removeFromRight (34);
        compareButton.setBounds (slot.getX(), slot.getY() + 2, slot.getWidth(), juce::jmax (0, slot.getHeight() - 4));
    }
    gap (10, false);

    // 3. The preset group: what is left, so a narrow header squeezes the box first.
    previousButton.setBounds (row.removeFromLeft (40));
    // The whole slot is remembered because the save button is smaller than it, and paint needs the
    // full width to close the pill.
    saveSlotBounds = row.removeFromRight (40);
    saveButton.setBounds (saveSlotBounds.reduced (5, 3));
    nextButton.setBounds (row.removeFromRight (36));
    favouriteButton.setBounds (row.removeFromRight (30).reduced (4, 6));
    presetBox.setBounds (row);
}

void HeaderBar::paint (juce::Graphics& g)
{
    // The pill behind the preset group; everything else is the editor's backdrop.
    juce::Rectangle<int> pill;
    // Empty rectangles are left out, so a squeezed preset box or a header without a layout does
    // not distort the union.
    for (const auto& r : { previousButton.getBounds(), presetBox.getBounds(), saveSlotBounds })
        if (!r.isEmpty())
            pill = pill.isEmpty() ? r : pill.getUnion (r);

    if (pill.isEmpty())
        return;

    // Moving by half a pixel and shrinking by one puts the 1 pixel outline on whole pixels inside
    // the pill. For x 100 and width 300 the path runs from 100.5 to 399.5, and the stroke covers
    // 100 to 400.
    const auto area =
        pill.toFloat().translated (0.5f, 0.5f).withSize ((float)pill.getWidth() - 1.0f, (float)pill.getHeight() - 1.0f);
    const auto radius = area.getHeight() * 0.5f;
    g.setColour (currentPalette.boxFill);
    g.fillRoundedRectangle (area, radius);
    g.setColour (currentPalette.boxOutline);
    g.drawRoundedRectangle (area, radius, 1.0f);
}
} // namespace solvantrix
