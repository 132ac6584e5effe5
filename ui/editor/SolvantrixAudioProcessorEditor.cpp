/*
 * Sets up, scales and tears down the instrument's editor window. The controls sit on one canvas in
 * fixed design units, so a resize only changes the canvas transform, while the backdrop is an
 * image rendered separately at its own scale. Construction and rebuild share one order: build the
 * controls, connect the layouts, lay out the page, then render the backdrop from the card
 * rectangles. A rebuild first empties the canvas and drops the old controls, but keeps the window
 * and its size.
 */
#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "ui/look/Backdrop.h"
#include "ui/look/FocusFrames.h"
#include "ui/look/Skins.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    // All three sizes have the ratio 1.6 of the 1440 x 900 canvas, so the width alone gives the
    // scale: 1008 is 0.7, 1296 is 0.9 and 2880 is 2.0.
    constexpr int minWidth = 1008, minHeight = 630, maxWidth = 2880, maxHeight = 1800;
    constexpr int openWidth = 1296, openHeight = 810;
    constexpr double aspectRatio = 1.6;
    constexpr float minRenderScale = 0.7f, maxRenderScale = 3.0f;
} // namespace

//==============================================================================
void SolvantrixAudioProcessorEditor::Canvas::paint (juce::Graphics& g)
{
    // The scale test keeps the division below from dividing by zero before the first render.
    if (backdrop.isValid() && backdropScale > 0.0f)
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (backdrop, juce::AffineTransform::scale (1.0f / backdropScale));
    }

    SectionHost::paint (g);
}

// The scale is stored with the image because paint() divides by it to get back to design units.
// `cardRects` has to be current before the call.
void SolvantrixAudioProcessorEditor::Canvas::renderBackdrop (float scale)
{
    backdropScale = scale;
    backdrop = composeBackdrop (scale, cardRects);
    ++renderCount;
    repaint();
}

void SolvantrixAudioProcessorEditor::MouseEndsFocusFrames::mouseDown (const juce::MouseEvent&)
{
    // Without this return every click would repaint the whole editor.
    if (!focusFramesVisible)
        return;

    focusFramesVisible = false;
    owner.repaint();
}

//==============================================================================
SolvantrixAudioProcessorEditor::SolvantrixAudioProcessorEditor (SolvantrixAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), parameters (p.getParameterTree()), settings (UiSettings::shared())
{
    // Set before buildInterface(), whose control factories add to `currentParent`.
    currentParent = &canvas;
    setLookAndFeel (&lookAndFeel);

    tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    // `true` includes presses on nested children, which would otherwise not reach this listener.
    addMouseListener (&mouseEndsFocusFrames, true);

    seenSkinChangeCount = skinChangeCount();
    seenLanguageChangeCount = nimbra::text::languageChangeCount();
    presetPanelOpen = settings->presetPanelOpen();

    canvas.setBounds (0, 0, designWidth, designHeight);
    canvas.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    canvas.setOpaque (true);
    addAndMakeVisible (canvas);

    buildInterface();
    connectLayouts();
    layoutSoundPage();

    setResizable (true, true);
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    getConstrainer()->setFixedAspectRatio (aspectRatio);
    setSize (openWidth, openHeight);

    // Needs the width set by setSize() above. The timer starts after it, so the first tick finds a
    // finished interface.
    canvas.renderBackdrop (getRenderScale());
    startTimer (timerIntervalMs);
}

SolvantrixAudioProcessorEditor::~SolvantrixAudioProcessorEditor()
{
    removeMouseListener (&mouseEndsFocusFrames);
    detachWindowKeys();
    stopTimer();
    releaseComputerKeyboardNotes();
    // `lookAndFeel` is a member and is destroyed before the Component base, which must not still
    // refer to it.
    setLookAndFeel (nullptr);

    // Plain pointers first, then what they point into.
    animated.clear();
    controlMap.clear();
    ownedControls.clear();
    for (auto& card : cards)
        card.reset();
    hiddenByFullScreen.clear();
    modulePages.reset();
    tooltipWindow.reset();
}

//==============================================================================
float SolvantrixAudioProcessorEditor::renderScaleFor (int width, float displayScale)
{
    // 1296 wide on a display scale of 2 gives 0.9 * 2 = 1.8; 2880 wide gives 4.0, limited to 3.0.
    return juce::jlimit (minRenderScale, maxRenderScale, (float)width / (float)designWidth * displayScale);
}

float SolvantrixAudioProcessorEditor::getRenderScale() const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return renderScaleFor (getWidth(), display != nullptr ? (float)display->scale : 1.0f);
}

void SolvantrixAudioProcessorEditor::setInterfaceScale (float scale)
{
    setSize (juce::roundToInt ((float)designWidth * scale), juce::roundToInt ((float)designHeight * scale));
}

juce::Colour SolvantrixAudioProcessorEditor::oscillatorAccent (int oscillator)
{
    switch (oscillator)
    {
    case 0:
        return currentPalette.accent;
    case 1:
        return currentPalette.accent2;
    case 2:
        return currentPalette.accent3;
    // Oscillator 3, and any index out of range.
    default:
        return currentPalette.accent2Bright;
    }
}

void SolvantrixAudioProcessorEditor::togglePresetPanel()
{
    presetPanelOpen = !presetPanelOpen;
    settings->setPresetPanelOpen (presetPanelOpen);
    layoutSoundPage();
    canvas.renderBackdrop (getRenderScale());
}

//==============================================================================
void SolvantrixAudioProcessorEditor::rebuildInterface()
{
    tearDownInterface();

    // The new knobs have no marks yet: the next tick draws them whatever the learn map says.
    shownLearnVersion = -1;
    shownArmedParameter = -2;
    shownKeepChangeCount = -1;

    // Comes before buildInterface(), so the new controls start out with the current skin's
    // colours.
    lookAndFeel.applySkinColours();
    sendLookAndFeelChange();

    buildInterface();
    connectLayouts();
    layoutSoundPage();
    canvas.renderBackdrop (getRenderScale());
}

void SolvantrixAudioProcessorEditor::tearDownInterface()
{
    // Must be read before `modulePages` is reset below.
    if (modulePages != nullptr)
        settings->setModuleLayout (modulePages->getLayoutState());

    hiddenByFullScreen.clear();

    // Counts down because each removal shifts the later children: three children go as 2, 1, 0.
    // Removing does not delete them; their owners do that below.
    for (int i = canvas.getNumChildComponents(); --i >= 0;)
        canvas.removeChildComponent (i);

    animated.clear();
    controlMap.clear();
    ownedControls.clear();
    destroyBuiltComponents();

    modulePages.reset();
    for (auto& card : cards)
        card.reset();

    // A pointer to a destroyed card left here would dangle in the next build.
    currentParent = &canvas;
}

//==============================================================================
void SolvantrixAudioProcessorEditor::followProcessorNow()
{
    // The old value returns when this call ends, so the timer's own ticks are not deferred.
    const juce::ScopedValueSetter<bool> deferred (deferRebuild, true);
    timerCallback();
}

//==============================================================================
void SolvantrixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (currentPalette.background);
}

void SolvantrixAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (!fileDragHover && !bypassShown)
        return;

    // A file drag wins over bypass when both apply.
    g.setColour (fileDragHover ? currentPalette.accent : currentPalette.alert);
    g.drawRoundedRectangle (
        { 4.0f, 4.0f, (float)juce::jmax (0, getWidth() - 8), (float)juce::jmax (0, getHeight() - 8) }, 18.0f, 3.0f);
}

void SolvantrixAudioProcessorEditor::resized()
{
    const auto scale = (float)getWidth() / (float)designWidth;
    canvas.setTransform (juce::AffineTransform::scale (scale));
    // Every resize restarts the count, so a drag renders nothing until about 330 ms (10 x 33)
    // after it stops; until then the old image is stretched.
    backdropCountdown = backdropDelayTicks;
}
} // namespace solvantrix
