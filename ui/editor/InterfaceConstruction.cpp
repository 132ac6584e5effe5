// The construction pass of the editor's interface: the module cards and pages, one control for every
// parameter a user touches (the control catalogue, through four factories), the cards' buttons and the
// on-screen keyboard. Nothing is placed here; the sound-page and card layouts do that.

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/settings/UiSettings.h"
#include "core/text/Translations.h"
#include "ui/look/Skins.h"
#include "ui/look/StyleProperties.h"

namespace solvantrix
{
namespace
{
    using nimbra::text::tr;
    using nimbra::text::trFormat;

    // What one ModuleCard is made from. The accent is kept as a palette role, not as a colour, so
    // each build looks it up afresh through paletteColour.
    struct CardSpec
    {
        const char* key;
        const char* title;
        int preferredWidth;
        PaletteAccent accent;
    };

    // In the order of the editor's `cards`; the timer addresses the badges by this position.
    constexpr CardSpec cardTable[SolvantrixAudioProcessorEditor::numCards] = {
        { "voice", "Voice", 520, PaletteAccent::accent2 },
        { "lofi", "NIMBRA LO-FI LAB", 560, PaletteAccent::warning },
        { "wavetable", "Wavetable", 640, PaletteAccent::accent2Bright },
        { "filter2", "Filter 2", 480, PaletteAccent::accent4 },
        { "dna", "Analog DNA", 300, PaletteAccent::warning },
        { "lfo", "LFO", 620, PaletteAccent::accent2Bright },
        { "modenv", "Mod Envelopes", 600, PaletteAccent::accent2Bright },
        { "matrix", "Mod Matrix", 560, PaletteAccent::accent2Bright },
        { "macros", "Macros", 520, PaletteAccent::accent2 },
        { "arp", "Arpeggiator", 480, PaletteAccent::accent2 },
        { "seq", "Sequencer", 640, PaletteAccent::accent2 },
        { "morph", "Nimbra Morph", 420, PaletteAccent::accent2Bright },
        { "fx", "Effects", 680, PaletteAccent::accent4 },
        { "noise", "Noise Generators", 900, PaletteAccent::warning },
    };

    using Card = SolvantrixAudioProcessorEditor::CardIndex;

    // One tab of the module pages. `cards` holds CardIndex positions in the editor's `cards`
    // array, which buildInterface turns into pointers, so the cards have to exist before the pages
    // are added.
    struct PageSpec
    {
        const char* key;
        const char* title;
        std::vector<int> cards;
        bool fullByDefault;
    };

    // The tab order.
    const std::vector<PageSpec>& pageTable()
    {
        // Built at the first call and kept from then on, so the returned reference stays valid.
        // Each card of cardTable stands on exactly one page here; a new card needs a place in this
        // list to be shown on a page.
        static const std::vector<PageSpec> pages{
            { "sound", "Sound", { Card::wavetableCard, Card::filter2Card, Card::dnaCard }, false },
            { "voice", "Voice", { Card::voiceCard, Card::macrosCard, Card::morphCard }, false },
            { "motion", "Motion", { Card::lfoCard, Card::modEnvelopesCard }, false },
            { "matrix", "Matrix", { Card::matrixCard }, false },
            { "play", "Arp & Seq", { Card::arpCard, Card::seqCard }, false },
            { "fx", "Effects", { Card::fxCard }, false },
            { "lofi", "LO-FI LAB", { Card::lofiCard }, true },
            { "noise", "Noise", { Card::noiseCard }, true },
        };
        return pages;
    }

    // MIDI note numbers. The view opens at 36, so the octave from 24 to 35 lies to the left and is
    // reached by scrolling.
    constexpr int keyboardLowestNote = 24, keyboardHighestNote = 108, keyboardFirstVisibleKey = 36;
    constexpr float keyboardKeyWidth = 22.0f;
    constexpr float keyDownAlpha = 0.75f, mouseOverAlpha = 0.3f;

    // The returned pointer is the sole owner; the parent only has the button as a child, and JUCE
    // removes it from there when it is destroyed. Resetting the member is therefore enough to take
    // the button off the screen. Text and tooltip are used as given, so callers translate them
    // first.
    std::unique_ptr<juce::TextButton> makeButton (const juce::String& text, const juce::String& tooltip,
                                                  juce::Component& parent)
    {
        auto button = std::make_unique<juce::TextButton> (text);
        button->setTooltip (tooltip);
        parent.addAndMakeVisible (*button);
        return button;
    }

    // The label of a page button: 5 and 8 give "5-8".
    juce::String numberRange (int from, int to)
    {
        return juce::String (from) + "-" + juce::String (to);
    }

    // The two names have to match {from} and {to} in the texts passed to trFormat.
    nimbra::text::Placeholders fromTo (int from, int to)
    {
        return { { "from", juce::String (from) }, { "to", juce::String (to) } };
    }
} // namespace

//==============================================================================
juce::Component* SolvantrixAudioProcessorEditor::findControl (const juce::String& paramID) const
{
    // The map holds plain pointers to controls that ownedControls keeps alive. An ID without a
    // control gives null, so the result has to be tested before use.
    const auto found = controlMap.find (paramID);
    return found != controlMap.end() ? found->second : nullptr;
}

ModuleCard* SolvantrixAudioProcessorEditor::getCard (int index) const noexcept
{
    // The range is tested before the cast to size_t, where a negative index would become a huge
    // one. The result is also null while the card has not been built.
    return index >= 0 && index < numCards ? cards[(size_t)index].get() : nullptr;
}

// The pattern of all four factories: make the control, show it in currentParent, register it in
// controlMap under its parameter ID and hand it to ownedControls. currentParent has to be set
// beforehand. A second control with the same ID would take over the map entry, while the first
// stayed alive and on the screen. The help text is translated here, so it arrives in English.
RotaryControl* SolvantrixAudioProcessorEditor::addRotary (const juce::String& paramID, const juce::String& caption,
                                                          juce::Colour accent, const juce::String& help, bool bipolar)
{
    auto control = std::make_unique<RotaryControl> (parameters, paramID, caption, accent, tr (help), bipolar);
    // Taken before the move below, which leaves `control` empty.
    auto* made = control.get();
    currentParent->addAndMakeVisible (*made);
    controlMap[paramID] = made;
    ownedControls.push_back (std::move (control));
    return made;
}

// Works as addRotary does. The returned pointer is for setting up the control; ownership stays
// with the editor.
ChoiceControl* SolvantrixAudioProcessorEditor::addChoice (const juce::String& paramID, const juce::String& caption,
                                                          juce::Colour accent, const juce::String& help)
{
    auto control = std::make_unique<ChoiceControl> (parameters, paramID, caption, accent, tr (help));
    auto* made = control.get();
    currentParent->addAndMakeVisible (*made);
    controlMap[paramID] = made;
    ownedControls.push_back (std::move (control));
    return made;
}

// Works as addRotary does; addCatalogueControls uses the returned pointer to mark switches.
ToggleControl* SolvantrixAudioProcessorEditor::addToggle (const juce::String& paramID, const juce::String& caption,
                                                          juce::Colour accent, const juce::String& help)
{
    auto control = std::make_unique<ToggleControl> (parameters, paramID, caption, accent, tr (help));
    auto* made = control.get();
    currentParent->addAndMakeVisible (*made);
    controlMap[paramID] = made;
    ownedControls.push_back (std::move (control));
    return made;
}

// Works as addRotary does, but an amount bar takes no caption.
AmountBar* SolvantrixAudioProcessorEditor::addAmountBar (const juce::String& paramID, juce::Colour accent,
                                                         const juce::String& help)
{
    auto control = std::make_unique<AmountBar> (parameters, paramID, accent, tr (help));
    auto* made = control.get();
    currentParent->addAndMakeVisible (*made);
    controlMap[paramID] = made;
    ownedControls.push_back (std::move (control));
    return made;
}

// Turns the catalogue rows of one group into controls on currentParent, so the caller sets that
// first. Rows are added in catalogue order, and a later control lies above an earlier one where
// they overlap.
void SolvantrixAudioProcessorEditor::addCatalogueControls (ControlGroup group)
{
    for (const auto& row : controlCatalogue (group))
    {
        const auto accent = paletteColour (row.accent);

        switch (row.kind)
        {
        case ControlKind::rotary:
            addRotary (row.id, row.caption, accent, row.helpText(), row.bipolar);
            break;
        case ControlKind::choice:
            // Choices are made with an empty caption; the one in the row is not passed on.
            addChoice (row.id, {}, accent, row.helpText());
            break;
        case ControlKind::toggle:
            // A switch is an ordinary ToggleControl that carries a property. It is set on the
            // control just made, before the interface is first painted.
            if (auto* toggle = addToggle (row.id, row.caption, accent, row.helpText()); row.isSwitch)
                toggle->getProperties().set (style::switchStyle, true);
            break;
        case ControlKind::amountBar:
            addAmountBar (row.id, accent, row.helpText());
            break;
        }
    }
}

//==============================================================================
void SolvantrixAudioProcessorEditor::buildInterface()
{
    // The layout fills the canvas's sections and labels again; its panels are kept.
    canvas.sections.clear();
    canvas.labels.clear();

    // The callbacks set in this pass capture `this` and look the members up when they run. Some of
    // those parts are built further down, and on teardown some go before the part that holds the
    // callback, hence the null tests.
    headerBar = std::make_unique<HeaderBar> (processor);
    headerBar->onSettings = [this] (juce::Component* anchor) { showSettingsMenu (anchor); };
    headerBar->onTogglePresetPanel = [this] { togglePresetPanel(); };
    headerBar->onUserGuide = [this]
    {
        // The overlay is built near the end of this pass, long after this callback is set.
        if (helpOverlay != nullptr)
            helpOverlay->showGuide();
    };
    canvas.addAndMakeVisible (*headerBar);

    modulePages = std::make_unique<ModulePages>();
    canvas.addAndMakeVisible (*modulePages);

    // The preset panel; "+ Save as..." opens the header bar's save dialog.
    presetBrowser = std::make_unique<PresetBrowser> (processor.getPresetManager(), processor.getKeyboardState());
    presetBrowser->onSaveAs = [this]
    {
        // destroyBuiltComponents resets the header bar before the preset panel, so the panel can
        // briefly exist without it.
        if (headerBar != nullptr)
            headerBar->savePreset();
    };
    canvas.addAndMakeVisible (*presetBrowser);

    // The editor's array owns the cards, and the pages below receive plain pointers to them. The
    // position in cardTable becomes the position in `cards`, so both have to keep the order of
    // CardIndex.
    for (size_t i = 0; i < cards.size(); ++i)
    {
        const auto& spec = cardTable[i];
        cards[i] =
            std::make_unique<ModuleCard> (spec.key, spec.title, paletteColour (spec.accent), spec.preferredWidth);
    }

    for (const auto& page : pageTable())
    {
        std::vector<ModuleCard*> shown;

        // The order in the page table is kept, so it is the order in which the page receives its
        // cards.
        for (const auto index : page.cards)
            shown.push_back (cards[(size_t)index].get());

        modulePages->addPage (page.key, page.title, std::move (shown), page.fullByDefault);
    }

    // The page stored last returns before anyone listens, so restoring it stores nothing.
    modulePages->restoreLayoutState (settings->moduleLayout());

    modulePages->onLayoutChanged = [this]
    {
        if (modulePages != nullptr)
            settings->setModuleLayout (modulePages->getLayoutState());
    };

    // The factories add to whatever currentParent points at. Each block below sets it before its
    // first control; a block moved without that line would put its controls on the card before it.
    currentParent = &canvas;
    addCatalogueControls (ControlGroup::soundPage);

    // The wavetable editor is made last of all, so the view and "Edit..." look for it when clicked.
    const auto openWavetableEditor = [this]
    {
        if (wavetableEditor != nullptr)
            wavetableEditor->openForCurrentTable();
    };

    currentParent = &cards[wavetableCard]->content;
    addCatalogueControls (ControlGroup::wavetable);
    // A second knob on a mixer parameter, so it is built directly and kept in a member of its own.
    // addRotary would overwrite the controlMap entry for this ID, and findControl would then
    // return this knob.
    wavetableLevelKnob = std::make_unique<RotaryControl> (
        parameters, "syn.mix.wt", "Level", currentPalette.accent2Bright,
        tr ("Level of the wavetable oscillator: the same control as WT in the Mixer. At 0 % the wavetable is not "
            "heard."),
        false);
    currentParent->addAndMakeVisible (*wavetableLevelKnob);
    wavetableView = std::make_unique<WavetableView> (processor);
    wavetableView->onClick = openWavetableEditor;
    currentParent->addAndMakeVisible (*wavetableView);
    // The octave choice lies over the view's lower left corner: it stays above the view, so it can be clicked.
    if (auto* octave = findControl ("syn.wt.octave"))
        octave->toFront (false);
    // Added to the card's content like the view, and given a copy of the same click handler, so
    // both ways open the editor identically.
    wavetableEditButton = makeButton (
        tr ("Edit..."), tr ("Open the Wavetable Editor: draw frames, edit harmonics, import and export tables."),
        *currentParent);
    wavetableEditButton->onClick = openWavetableEditor;

    currentParent = &cards[filter2Card]->content;
    addCatalogueControls (ControlGroup::filter2);
    filterCurveView = std::make_unique<FilterCurveView> (parameters);
    currentParent->addAndMakeVisible (*filterCurveView);

    currentParent = &cards[dnaCard]->content;
    addCatalogueControls (ControlGroup::analogDna);
    driftView = std::make_unique<DriftView> (parameters);
    currentParent->addAndMakeVisible (*driftView);

    currentParent = &cards[lfoCard]->content;
    addCatalogueControls (ControlGroup::lfo);
    lfoShapeView = std::make_unique<LfoShapeView> (parameters);
    lfoShapeView->setLfoIndex (selectedLfo); // the choice survives a rebuild, before the card is laid out again
    currentParent->addAndMakeVisible (*lfoShapeView);

    // Raised before use in the loop, so the buttons are numbered from 1.
    int n = 0;
    for (auto& button : lfoButtons)
    {
        const auto number = juce::String (++n);
        button = makeButton (number, trFormat ("Show LFO {n}", { { "n", number } }), *currentParent);
    }

    currentParent = &cards[modEnvelopesCard]->content;
    addCatalogueControls (ControlGroup::modEnvelopes);

    auto envelope = 3; // the card's envelopes are 3 and 4
    for (auto& view : envelopeViews)
    {
        // The number is captured when the lambda is made, so the counter moves on once per view,
        // not once per call. The first view gets syn.env3.attack to syn.env3.dest, the second the
        // same names under syn.env4.
        const auto id = [number = juce::String (envelope++)] (const char* name)
        { return "syn.env" + number + "." + name; };
        view = std::make_unique<EnvelopeView> (parameters, id ("attack"), id ("decay"), id ("sustain"), id ("release"),
                                               id ("amount"), id ("dest"), currentPalette.accent2Bright);
        currentParent->addAndMakeVisible (*view);
    }

    currentParent = &cards[macrosCard]->content;
    addCatalogueControls (ControlGroup::macros);

    currentParent = &cards[matrixCard]->content;
    addCatalogueControls (ControlGroup::matrix);

    // The counter is shared with the LFO buttons above, so it has to start again from 0.
    n = 0;
    for (auto& button : matrixPageButtons)
    {
        // Slots are counted from 1 in blocks of four: the first button shows 1-4, the second 5-8.
        const auto from = 4 * n++ + 1, to = from + 3;
        button = makeButton (numberRange (from, to), trFormat ("Show slots {from} to {to}", fromTo (from, to)),
                             *currentParent);
    }

    currentParent = &cards[arpCard]->content;
    // This switch and the sequencer's sit on the same parameter, with the values 1 and 2. The
    // parameter holds one value at a time, so turning one on turns the other off without any code
    // between them.
    arpModeSwitch = std::make_unique<ModeSwitch> (
        parameters, "syn.perf.mode", 1, currentPalette.accent2,
        tr ("Arpeggiator on: the held keys play one after another on the beat. Turning it on turns the Sequencer "
            "off."));
    currentParent->addAndMakeVisible (*arpModeSwitch);
    addCatalogueControls (ControlGroup::arpeggiator);
    arpView = std::make_unique<ArpView> (parameters);
    currentParent->addAndMakeVisible (*arpView);

    currentParent = &cards[seqCard]->content;
    // The counterpart of arpModeSwitch: the same parameter, with the value 2.
    seqModeSwitch = std::make_unique<ModeSwitch> (
        parameters, "syn.perf.mode", 2, currentPalette.accent2,
        tr ("Sequencer on: the latest key plays the step pattern. Turning it on turns the Arpeggiator off."));
    currentParent->addAndMakeVisible (*seqModeSwitch);
    addCatalogueControls (ControlGroup::sequencer);
    stepGrid = std::make_unique<StepGrid> (processor);
    stepGrid->setTooltip (tr ("Draw the steps: drag up and down. The row below turns steps on and off. "
                              "Double-click a bar for its plain value."));
    currentParent->addAndMakeVisible (*stepGrid);

    for (size_t i = 0; i < laneButtons.size(); ++i)
    {
        laneButtons[i] = makeButton (
            seqLaneNames[i], tr ("Draw this lane of the steps. Mod is a modulation source in the matrix (Sequencer)."),
            *currentParent);
        // The lane is copied into the lambda, because `i` is gone by the time the button is
        // clicked. It is set before followProcessorNow, so the refresh starts from the new lane.
        laneButtons[i]->onClick = [this, lane = (int)i]
        {
            // On teardown the grid is reset before these buttons are.
            if (stepGrid != nullptr)
                stepGrid->setLane (lane);
            followProcessorNow();
        };
    }

    n = 0;
    for (auto& button : sequencePageButtons)
    {
        // A constant of this round, so each handler captures its own page, not the running
        // counter.
        const auto page = n++;
        // Pages count from 0 and steps from 1: page 0 covers 1-16, page 1 covers 17-32.
        const auto from = 16 * page + 1, to = from + 15;
        button = makeButton (numberRange (from, to), trFormat ("Show steps {from} to {to}", fromTo (from, to)),
                             *currentParent);
        button->onClick = [this, page]
        {
            if (stepGrid != nullptr)
                stepGrid->setPage (page);
            followProcessorNow();
        };
    }

    currentParent = &cards[morphCard]->content;
    addCatalogueControls (ControlGroup::morph);
    morphPad = std::make_unique<MorphPad> (processor, parameters);
    morphPad->setTooltip (
        tr ("Drag the point between the corners. A is the sound of the knobs, B, C and D the stored sounds."));
    currentParent->addAndMakeVisible (*morphPad);

    // Corner A is the sound of the knobs and has nothing to store, so the letters begin at B and
    // move on by one per button.
    auto letter = (juce::juce_wchar)'B';
    for (auto& button : morphStoreButtons)
    {
        const nimbra::text::Placeholders corner{ { "corner", juce::String::charToString (letter++) } };
        button =
            makeButton (trFormat ("Store {corner}", corner),
                        trFormat ("Corner {corner}: the sound of the knobs now, or a preset.", corner), *currentParent);
    }

    // Corner numbers start at 1 and button positions at 0, so the first button, "Store B", opens
    // the menu for corner 1.
    for (int corner = 1; corner <= (int)morphStoreButtons.size(); ++corner)
        morphStoreButtons[(size_t)(corner - 1)]->onClick = [this, corner] { showMorphStoreMenu (corner); };

    morphClearButton = makeButton (tr ("Clear"), tr ("Clear corners B, C and D."), *currentParent);
    morphClearButton->onClick = [this]
    {
        // Goes over the same corner numbers as the store buttons, from 1 up, and refreshes the
        // editor once after the last one.
        for (int corner = 1; corner <= (int)morphStoreButtons.size(); ++corner)
            processor.clearMorphCorner (corner);
        followProcessorNow();
    };

    currentParent = &cards[fxCard]->content;
    addCatalogueControls (ControlGroup::effects);

    currentParent = &cards[voiceCard]->content;
    addCatalogueControls (ControlGroup::voice);
    voiceView = std::make_unique<VoiceView> (processor);
    currentParent->addAndMakeVisible (*voiceView);

    currentParent = &cards[lofiCard]->content;
    addCatalogueControls (ControlGroup::lofi);
    // Calls the processor directly, so the reset does not depend on which controls this pass has
    // built.
    resetLoFiButton = makeButton (
        tr ("Reset LO-FI"), tr ("Every NIMBRA LO-FI LAB control back to its default. The synthesizer does not change."),
        *currentParent);
    resetLoFiButton->onClick = [this] { processor.resetLoFi(); };
    snapshotButton = makeButton (
        tr ("Snapshots"),
        tr ("LO-FI Snapshots: ten factory characters and your own. Loading one never changes the synthesizer."),
        *currentParent);
    snapshotButton->onClick = [this] { showLoFiSnapshotMenu(); };

    currentParent = &cards[noiseCard]->content;
    addCatalogueControls (ControlGroup::noise);

    // The noise card is full screen on a page of its own; its button sits on the lo-fi card.
    noiseButton =
        makeButton (tr ("Noise..."), tr ("The ten noise generators: tape hiss, vinyl, dust, hum, rumble and more."),
                    cards[lofiCard]->content);
    noiseButton->onClick = [this]
    {
        // The key has to match the "noise" in cardTable and pageTable; renaming it there means
        // changing it here too.
        if (modulePages != nullptr)
            modulePages->showPageContaining ("noise");
    };

    buildLoFiMeters();

    // Every lo-fi knob is drawn as the metal knob.
    for (const auto& [id, control] : controlMap)
        if (id.startsWith ("lofi."))
            if (auto* rotary = dynamic_cast<RotaryControl*> (control))
                rotary->getKnob().getProperties().set (style::metal, true);

    // Back from the cards to the canvas. Without this line the output controls below would still
    // be added to a card.
    currentParent = &canvas;
    buildKeyboard();
    buildLevelMeters();

    addCatalogueControls (ControlGroup::output);
    buildSourceBar();

    // Overlays, above the sound page.
    helpOverlay = std::make_unique<HelpOverlay>();
    wavetableEditor = std::make_unique<WavetableEditor> (processor);
    // addChildComponent leaves the overlay hidden until something opens it. Being added this late,
    // it lies in front of the parts already on the canvas.
    canvas.addChildComponent (*wavetableEditor);
    // The overlays are given their bounds here: each covers the full design area.
    wavetableEditor->setBounds (0, 0, designWidth, designHeight);
    aboutOverlay = std::make_unique<AboutOverlay>();
    // The list type is spelled out because the two pointers have different types, from which none
    // could be deduced.
    for (auto* overlay : std::initializer_list<juce::Component*>{ helpOverlay.get(), aboutOverlay.get() })
    {
        canvas.addChildComponent (*overlay);
        overlay->setBounds (0, 0, designWidth, designHeight);
    }

    // Has to come last, since it copies the members' pointers: a part built after it would be
    // entered as null and not ticked.
    registerAnimated();
}

void SolvantrixAudioProcessorEditor::registerAnimated()
{
    // The timer ticks these in this order; a member not built enters as null and is skipped.
    const auto entry = [] (auto& member) -> Animated* { return member.get(); };

    // Plain pointers, valid only until the members are reset. Every rebuild has to fill the list
    // again, which buildInterface does as its last step.
    animated = { entry (headerBar),     entry (presetBrowser), entry (sourceBar),        entry (inputMeter),
                 entry (outputMeter),   entry (wavetableView),    entry (inputVu),
                 entry (outputVu),      entry (signalChainView),  entry (voiceView),
                 entry (filterCurveView), entry (driftView),      entry (envelopeViews[0]),
                 entry (envelopeViews[1]), entry (arpView) };
}

void SolvantrixAudioProcessorEditor::buildKeyboard()
{
    // Works on the processor's own keyboard state, the one the preset panel is given too: notes
    // held there show as pressed keys, and clicks on the keys go into it.
    keyboard = std::make_unique<juce::MidiKeyboardComponent> (processor.getKeyboardState(),
                                                              juce::MidiKeyboardComponent::horizontalKeyboard);
    keyboard->setAvailableRange (keyboardLowestNote, keyboardHighestNote);
    keyboard->setLowestVisibleKey (keyboardFirstVisibleKey);
    keyboard->setKeyWidth (keyboardKeyWidth);
    // A click on the keys must not take the keyboard focus away, because the editor handles the
    // computer keyboard's notes.
    keyboard->setWantsKeyboardFocus (false);

    // The editor plays the computer keyboard's notes itself; JUCE's own mapping would double them.
    keyboard->clearKeyMappings();

    // JUCE creates the scroll buttons itself and offers no accessor for them, so they are found
    // among the children by type.
    for (auto* child : keyboard->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setTooltip (tr ("Show lower or higher octaves of the keyboard"));

    // These calls copy the palette's colours into the component, so a new palette shows only once
    // they have run again.
    keyboard->setColour (juce::MidiKeyboardComponent::whiteNoteColourId, currentPalette.keyWhite);
    keyboard->setColour (juce::MidiKeyboardComponent::blackNoteColourId, currentPalette.keyBlack);
    keyboard->setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, currentPalette.keyLine);
    // The two overlays are painted over the key, so they are partly transparent: 0.75 for a held
    // key, 0.3 under the mouse.
    keyboard->setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId,
                         currentPalette.accent2.withAlpha (keyDownAlpha));
    keyboard->setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                         currentPalette.accent2.withAlpha (mouseOverAlpha));
    keyboard->setColour (juce::MidiKeyboardComponent::shadowColourId, currentPalette.shadow);

    canvas.addAndMakeVisible (*keyboard);
}

// Takes down the parts that buildInterface and its helpers keep in members of their own. It does
// not touch ownedControls, controlMap, the cards or `animated`. The last still holds plain
// pointers to parts reset here, so it must not be ticked again until registerAnimated has refilled
// it.
void SolvantrixAudioProcessorEditor::destroyBuiltComponents()
{
    // The chain view reads the VU meters, so it goes first.
    signalChainView.reset();
    inputVu.reset();
    outputVu.reset();
    stepGrid.reset();
    morphPad.reset();
    wavetableView.reset();
    lfoShapeView.reset();
    voiceView.reset();
    filterCurveView.reset();
    driftView.reset();
    for (auto& view : envelopeViews)
        view.reset();
    arpView.reset();
    sourceBar.reset();
    inputMeter.reset();
    outputMeter.reset();

    // From here on the preset panel's "Save as" callback finds no header bar and does nothing.
    headerBar.reset();
    presetBrowser.reset();
    keyboard.reset();
    resetLoFiButton.reset();
    snapshotButton.reset();
    wavetableEditButton.reset();
    helpOverlay.reset();
    wavetableEditor.reset();
    aboutOverlay.reset();
    wavetableLevelKnob.reset();

    // The braces need pointers of one type, so only arrays of the same type can share this loop;
    // the lane and morph buttons have loops of their own.
    for (auto* group : { &lfoButtons, &matrixPageButtons, &sequencePageButtons })
        for (auto& button : *group)
            button.reset();

    for (auto& button : laneButtons)
        button.reset();

    for (auto& button : morphStoreButtons)
        button.reset();

    arpModeSwitch.reset();
    seqModeSwitch.reset();
    morphClearButton.reset();
    noiseButton.reset();
}
} // namespace solvantrix
