/*
 * On each timer call the editor reads parameters and processor state and turns them into dimmed
 * controls, badges, button colours and status notes. A pending skin or language rebuild is handled
 * first, because the later steps work on the cards and buttons. The steps then build on each
 * other: the matrix scan collects which LFOs, envelopes and macros are in use, the LFO step adds
 * direct destinations, and the badges, selectors and notes read the combined flags. Results such
 * as labOn, poly and wavetableHeard are kept as locals and used again when the notes are written
 * near the end.
 */
#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "ui/editor/EditorStatus.h"
#include "ui/look/Skins.h"

#include <algorithm>
#include <array>

#include <cmath>

namespace solvantrix
{
// The 33 ms tick: the only place where the interface follows the processor.
void SolvantrixAudioProcessorEditor::timerCallback()
{
    // 1. Skin or language.
    const auto skins = skinChangeCount();
    const auto languages = nimbra::text::languageChangeCount();

    if (skins != seenSkinChangeCount || languages != seenLanguageChangeCount)
    {
        // The counts are stored before the rebuild starts. With a deferred rebuild the next tick
        // would otherwise still see a difference and queue a second one.
        seenSkinChangeCount = skins;
        seenLanguageChangeCount = languages;

        if (deferRebuild)
        {
            // The rebuild runs from a later message, so the rest of this tick still works on the
            // present controls.
            juce::MessageManager::callAsync (
                [editor = juce::Component::SafePointer<SolvantrixAudioProcessorEditor> (this)]
                {
                    // The editor may be closed before the message arrives. The SafePointer is null
                    // by then, so nothing is called on a deleted component.
                    if (editor != nullptr)
                        editor->rebuildInterface();
                });
        }
        else
        {
            rebuildInterface();
        }
    }

    // 2. Notes from the computer keyboard.
    pollComputerKeyboard();

    // 3. Backdrop, ten ticks after the last resize.
    if (backdropCountdown > 0)
    {
        // The countdown stops at 0, so the backdrop is considered once, on the step from 1 to 0.
        // At 33 ms a tick, ten ticks are about a third of a second. The picture is drawn again
        // only if the scale differs by more than 0.01 from the one it was made for.
        --backdropCountdown;

        if (backdropCountdown == 0 && std::abs (getRenderScale() - canvas.backdropScale) > 0.01f)
            canvas.renderBackdrop (getRenderScale());
    }

    // 4. Scope.
    scopeHistory.pullFrom (processor.getScopeFifo());

    const auto& t = status::tables();
    using namespace status::id;
    const auto above0 = [this] (juce::StringRef paramID) { return parameterValue (paramID) > 0.0f; };

    // 5. Synthesis controls that have no audible effect in the current settings.
    const auto ring = above0 (ringLevel), sub = above0 (subLevel);
    // An oscillator with level 0 can still matter because others depend on it. Oscillator 1 also
    // feeds cross modulation, ring, hard sync and sub, oscillator 2 feeds ring, and oscillator 3
    // feeds FM.
    const std::array<bool, 4> oscillatorInUse{
        above0 (t.oscillators[0].level) || above0 (crossMod) || ring || parameterOn (hardSync) || sub,
        above0 (t.oscillators[1].level) || ring,
        above0 (t.oscillators[2].level) || above0 (fm),
        above0 (t.oscillators[3].level),
    };

    for (size_t k = 0; k < t.oscillators.size(); ++k)
    {
        const auto& o = t.oscillators[k];
        setControlsActive (oscillatorInUse[k], o.pitchControls);
        // Pan follows the oscillator's own level, not its use by others. With level 0 and hard
        // sync on, oscillator 1 keeps its pitch controls active while its pan is dimmed.
        setControlsActive (above0 (o.level), o.pan);
        if (!o.pulseWidth.isEmpty())
            setControlsActive (oscillatorInUse[k] && parameterIndex (o.wave) == status::pulseWave, o.pulseWidth);
    }

    setControlsActive (above0 (t.oscillators[3].level), t.osc4Phase);
    setControlsActive (sub, t.sub);
    // The voice count is read as a float, so 1.5 is the dividing line between one voice, which is
    // no unison, and two.
    const auto unisonOn = parameterValue (unisonVoices) > 1.5f;
    setControlsActive (unisonOn, t.unison);
    setControlsActive (unisonOn && parameterIndex (unisonMode) == status::chordUnisonMode, t.unisonChord);
    const auto poly = parameterIndex (voiceMode) == status::polyVoiceMode;
    setControlsActive (poly, t.voiceCount);
    setControlsActive (above0 (glide), t.glideMode);

    // 6. Lo-fi lab and noise generators.
    const auto labOn = parameterOn (status::id::labOn);
    setControlsActive (labOn, t.labControls);
    setControlsActive (labOn, t.noiseSwitches);
    int generatorsOn = 0;

    for (const auto& generator : t.noiseGenerators)
    {
        const auto on = parameterOn (generator.onSwitch);
        generatorsOn += on ? 1 : 0;
        setControlsActive (labOn && on, generator.controls);
    }

    // The badge needs the lab to be on, but the button text below counts the switches alone. With
    // three generators on and the lab off, the badge is empty and the button still says that three
    // are on.
    cards[noiseCard]->setBadge (labOn && generatorsOn > 0 ? juce::String (generatorsOn) : juce::String());

    if (noiseButton != nullptr)
        noiseButton->setButtonText (
            generatorsOn < 1 ? nimbra::text::tr ("Noise...")
                             : nimbra::text::trFormat ("Noise: {n} on", { { "n", juce::String (generatorsOn) } }));

    // 7. Lo-fi stages.
    setControlsActive (labOn, t.labStages);
    setControlsActive (labOn && parameterOn (tubeOn), t.tube);
    setControlsActive (labOn && parameterOn (tapeOn), t.tape);
    setControlsActive (labOn && parameterOn (motionOn), t.motion);
    const auto echoActive = labOn && parameterOn (echoOn);
    const auto echoSynced = parameterOn (echoSync);
    setControlsActive (echoActive, t.echo);
    // Time and division exclude each other through echoSynced, and both are inactive while the
    // echo or the whole lab is off.
    setControlsActive (echoActive && !echoSynced, t.echoTime);
    setControlsActive (echoActive && echoSynced, t.echoDivision);

    // 8. Modulation matrix: what the active slots use.
    std::array<bool, 4> lfoUsed{}, lfoDirect{}, slotGroupUsed{};
    // Flags rather than a counter, so a macro used by three slots adds only one to the number on
    // the macros card.
    std::array<bool, status::numMacros> macroUsed{};
    auto modEnvelopesUsed = false;
    int activeSlots = 0;

    // Takes any source index and ignores those outside 1 to 4. Source 3, for example, sets
    // lfoUsed[2]. The range check is what keeps the array index valid, as macros and envelopes are
    // passed in too.
    const auto markLfo = [&lfoUsed] (int source)
    {
        if (source >= status::firstLfoSource && source <= status::lastLfoSource)
            lfoUsed[(size_t)(source - status::firstLfoSource)] = true;
    };

    for (size_t s = 0; s < t.slots.size(); ++s)
    {
        const auto& slot = t.slots[s];
        const auto source = parameterIndex (slot.source), via = parameterIndex (slot.via);
        const auto destination = parameterIndex (slot.destination);
        // Compared with zero rather than tested for being positive, so a negative amount counts as
        // modulation as well.
        const auto amountSet = parameterValue (slot.amount) != 0.0f;
        const auto assigned = source >= 1 && destination >= 1;
        // This must come before the continue below, or the control would not be updated for
        // unassigned slots and for slots with amount 0.
        setControlsActive (assigned, slot.amountControl);

        // Macros count as the source or the via of any slot that reaches a destination, assigned or not.
        if (destination > 0 && amountSet)
            for (const auto index : { source, via })
                if (index >= status::firstMacroSource && index < status::firstMacroSource + status::numMacros)
                    macroUsed[(size_t)(index - status::firstMacroSource)] = true;

        if (!assigned || !amountSet)
            continue;

        // From here on the slot has a source, a destination and an amount. Slot 13, for example,
        // marks page 3.
        slotGroupUsed[s / 4] = true;
        markLfo (source);
        markLfo (via);
        modEnvelopesUsed = modEnvelopesUsed || source == status::env3Source || source == status::env4Source ||
                           via == status::env3Source || via == status::env4Source;
        ++activeSlots;
    }

    // Copied before the next step adds the direct destinations. The LFO note needs to tell an LFO
    // that works only through the matrix from one with a destination of its own.
    const auto lfoInMatrix = lfoUsed;

    // 9. LFOs with a destination of their own.
    for (size_t k = 0; k < t.lfos.size(); ++k)
    {
        lfoDirect[k] = parameterIndex (t.lfos[k].destination) >= 1 && parameterValue (t.lfos[k].amount) != 0.0f;
        lfoUsed[k] = lfoUsed[k] || lfoDirect[k];
    }

    // 10. Mod envelopes.
    modEnvelopesUsed = modEnvelopesUsed || (above0 (env3Destination) && parameterValue (env3Amount) != 0.0f) ||
                       (above0 (env4Destination) && parameterValue (env4Amount) != 0.0f);

    // 11. LFO controls and the LFO selector.
    const auto selectorColour = [] (bool selected, bool used)
    { return selected ? currentPalette.accent2Bright : (used ? currentPalette.text : currentPalette.textFaint); };

    for (size_t k = 0; k < t.lfos.size(); ++k)
    {
        const auto& lfo = t.lfos[k];
        const auto synced = parameterOn (lfo.sync);
        setControlsActive (parameterIndex (lfo.destination) > 0, lfo.amountControl);
        setControlsActive (!synced, lfo.rate);
        setControlsActive (synced, lfo.division);
        setControlsActive (parameterIndex (lfo.mode) == 0, lfo.fade);

        // Being selected takes precedence over being used, so the selected LFO has the bright
        // colour even when it modulates nothing.
        if (auto& button = lfoButtons[k]; button != nullptr)
            button->setColour (juce::TextButton::textColourOffId, selectorColour ((int)k == selectedLfo, lfoUsed[k]));
    }

    // 12. The matrix page selector.
    for (size_t g = 0; g < matrixPageButtons.size(); ++g)
        if (auto& button = matrixPageButtons[g]; button != nullptr)
            button->setColour (juce::TextButton::textColourOffId,
                               selectorColour ((int)g == selectedMatrixPage, slotGroupUsed[g]));

    // Used as an index into arrays of four, so it is limited first: -1 becomes 0 and 7 becomes 3.
    const auto shownLfo = (size_t)juce::jlimit (0, 3, selectedLfo);

    // 13. LFO shape view.
    if (lfoShapeView != nullptr)
    {
        lfoShapeView->setAlpha (lfoUsed[shownLfo] ? 1.0f : dimmedAlpha);
        lfoShapeView->pollParameters();
    }

    // 14. Badges of the modulation cards.
    const auto on = [] (bool condition) { return condition ? juce::String ("ON") : juce::String(); };
    const auto count = [] (int n) { return n > 0 ? juce::String (n) : juce::String(); };
    cards[lfoCard]->setBadge (on (std::find (lfoUsed.begin(), lfoUsed.end(), true) != lfoUsed.end()));
    cards[modEnvelopesCard]->setBadge (on (modEnvelopesUsed));
    cards[matrixCard]->setBadge (count (activeSlots));

    // 15. Macros.
    cards[macrosCard]->setBadge (count ((int)std::count (macroUsed.begin(), macroUsed.end(), true)));

    // 16. Learn and keep marks on the knobs.
    updateLearnKeepMarks();

    // 17. Performance.
    if (arpModeSwitch != nullptr)
        arpModeSwitch->syncFromParameter();
    if (seqModeSwitch != nullptr)
        seqModeSwitch->syncFromParameter();

    // One choice parameter selects the mode, so the arpeggiator and the sequencer cannot both be
    // active. Latch is available in any mode other than 0.
    const auto performance = parameterIndex (performanceMode);
    setControlsActive (performance == status::arpeggiatorMode, t.arpeggiator);
    setControlsActive (performance == status::sequencerMode, t.sequencer);
    setControlsActive (performance != 0, t.latch);
    cards[arpCard]->setBadge (on (performance == status::arpeggiatorMode));
    cards[seqCard]->setBadge (on (performance == status::sequencerMode));

    // 18. Step grid and its page and lane buttons.
    if (stepGrid != nullptr)
    {
        stepGrid->setAlpha (performance == status::sequencerMode ? 1.0f : dimmedStepGridAlpha);
        stepGrid->pollPlayhead();
    }

    // The length choice is an exponent: 0, 1 and 2 give 1, 2 and 4 pages of 16 steps. The limit
    // keeps the shift in range, and page buttons from index pages upwards are hidden below.
    const auto pages = 1 << juce::jlimit (0, 2, parameterIndex (sequenceLength)); // 16, 32 or 64 steps
    const auto currentPage = stepGrid != nullptr ? stepGrid->getPage() : 0;
    const auto currentLane = stepGrid != nullptr ? stepGrid->getLane() : 0;

    for (size_t i = 0; i < sequencePageButtons.size(); ++i)
    {
        if (auto& button = sequencePageButtons[i]; button != nullptr)
        {
            button->setVisible ((int)i < pages);
            button->setColour (juce::TextButton::textColourOffId,
                               (int)i == currentPage ? currentPalette.accent2 : currentPalette.textDim);
        }
    }

    for (size_t i = 0; i < laneButtons.size(); ++i)
        if (auto& button = laneButtons[i]; button != nullptr)
            button->setColour (juce::TextButton::textColourOffId,
                               (int)i == currentLane ? currentPalette.accent2 : currentPalette.textDim);

    // 19. Morph.
    const auto morphing = parameterOn (morphOn);
    auto& corners = processor.getMorphCorners();
    // The search starts at corner 1, so a stored corner 0 has no effect here. One stored corner
    // among the others is enough.
    auto cornersStored = false;
    for (int c = 1; c < MorphCorners::numCorners; ++c)
        cornersStored = cornersStored || corners.hasCorner (c);

    cards[morphCard]->setBadge (on (morphing));

    if (morphPad != nullptr)
        morphPad->pollParameters();

    // 20. Effects, in the rack's order.
    int effectsOn = 0;

    for (const auto& rackEffect : t.effects)
    {
        const auto effectOn = parameterOn (rackEffect.onSwitch);
        effectsOn += effectOn ? 1 : 0;
        setControlsActive (effectOn, rackEffect.controls);
    }

    // While the delay is off, neither list is touched here. While it is on, sync decides which of
    // the two is active.
    if (parameterOn (t.effects[status::delayEffect].onSwitch))
    {
        const auto synced = parameterOn (delaySync);
        setControlsActive (!synced, t.delayTime);
        setControlsActive (synced, t.delayDivision);
    }

    cards[fxCard]->setBadge (count (effectsOn));

    // 21. Page tabs, after every badge they read.
    if (modulePages != nullptr)
        modulePages->refreshTabs();

    // 22. Bypass frame.
    if (const auto bypassed = parameterOn (bypass); bypassed != bypassShown)
    {
        // Remembering the state limits the repaint to ticks on which bypass changes. The keyboard
        // note further down reads this member too, so it has to be up to date by then.
        bypassShown = bypassed;
        repaint();
    }

    // 23. Filter routing.
    const auto routing = parameterIndex (filterRouting);
    setControlsActive (routing != 0, t.filter2);
    setControlsActive (routing == status::parallelRouting, t.filterBalance);
    cards[filter2Card]->setBadge (routing == status::serialRouting     ? juce::String ("SERIAL")
                                  : routing == status::parallelRouting ? juce::String ("PARALLEL")
                                                                       : juce::String());

    // 24. Analog DNA.
    cards[dnaCard]->setBadge (on (above0 (drift) || above0 (spread) || above0 (warmth)));

    // 25. Wavetable.
    const auto wavetableHeard = above0 (wavetableLevel);
    setControlsActive (wavetableHeard, t.wavetable);
    if (wavetableView != nullptr)
        wavetableView->setAlpha (wavetableHeard ? 1.0f : dimmedAlpha);
    cards[wavetableCard]->setBadge (on (wavetableHeard));

    // 26. Status notes.
    using nimbra::text::tr;
    // The local variable hides the imported ID of the same name, even in its own initialiser,
    // hence the full status::id::noiseSolo. Solo counts only with the lab on, so the notes below
    // never have to choose between solo and off.
    const auto noiseSolo = labOn && parameterOn (status::id::noiseSolo);
    const auto warning = currentPalette.warning;
    StatusMap notes;
    // Each section gets an entry on every tick, with empty text when there is nothing to say, so a
    // message that no longer applies is replaced by a blank one.
    notes["Keyboard"] = { bypassShown ? tr ("BYPASS IS ON - NOTHING IS HEARD") : juce::String(), currentPalette.alert };
    notes["NIMBRA LO-FI LAB"] = { noiseSolo ? tr ("NOISE SOLO") : (labOn ? juce::String() : tr ("OFF")),
                                  noiseSolo ? warning : currentPalette.textDim };
    notes["Noise Generators"] = { !labOn ? tr ("NIMBRA LO-FI LAB IS OFF")
                                         : (noiseSolo ? tr ("NOISE SOLO") : juce::String()),
                                  warning };

    // A relaxed load is enough, because the number is only displayed and no other data is read on
    // the strength of it.
    const auto noteLimit = processor.getStatistics().voiceLimit.load (std::memory_order_relaxed);
    // The note appears only in poly mode when the limit is below the chosen voice count. A limit
    // of 4 with 8 voices shows it; a limit of 8 does not, and neither does a limit of 0.
    const auto unisonLimited = poly && noteLimit >= 1 && noteLimit < juce::roundToInt (parameterValue (voiceCount));
    notes["Voice"] = { unisonLimited
                           ? nimbra::text::trFormat ("UNISON: UP TO {n} NOTES", { { "n", juce::String (noteLimit) } })
                           : juce::String(),
                       warning };
    notes["Wavetable"] = { wavetableHeard ? juce::String() : tr ("LEVEL 0 % - NOTHING IS HEARD"), warning };
    // A direct destination leaves the note empty, even if the matrix uses the LFO as well. The
    // matrix text appears only when that is the LFO's sole use.
    notes["LFO"] = { lfoDirect[shownLfo]     ? juce::String()
                     : lfoInMatrix[shownLfo] ? tr ("IN THE MATRIX")
                                             : tr ("CHOOSE A DESTINATION"),
                     warning };
    notes["Mod Envelopes"] = { modEnvelopesUsed ? juce::String() : tr ("CHOOSE A DESTINATION"), warning };

    // The corners are compared with the knobs only while morphing with at least one corner stored;
    // the short-circuit tests skip the call otherwise.
    juce::String morphNote;
    if (morphing && !cornersStored)
        morphNote = tr ("STORE B, C OR D FIRST");
    else if (morphing && cornersMatchTheKnobs())
        morphNote = tr ("CHANGE THE KNOBS: A FOLLOWS THEM");
    notes["Nimbra Morph"] = { morphNote, warning };

    applySectionStatus (notes, canvas);
    for (auto& card : cards)
        applySectionStatus (notes, card->content);

    // 27. Lo-fi lab.
    cards[lofiCard]->setBadge (on (labOn));

    // 28. Every registered picture, in its order.
    for (auto* picture : animated)
        if (picture != nullptr)
            picture->tick();
}
} // namespace solvantrix
