// The fixed part of the interface on the 1440 x 900 canvas: header, preset panel, the five upper
// sections, the module pages, Keyboard and Output, and the standalone's source bar. Everything is
// worked out again from three flags at each call, so calling it twice gives the same result.

#include "core/SolvantrixAudioProcessor.h"
#include "ui/editor/SolvantrixAudioProcessorEditor.h"
#include "ui/look/RotaryControl.h"
#include "ui/look/Skins.h"

namespace solvantrix
{
namespace
{
    constexpr int upperTop = 92, upperBottom = 472;
    constexpr int mixerKnobSize = 36, unisonKnobSize = 30;

    juce::Rectangle<int> box (int x, int y, int w, int h)
    {
        return { x, y, juce::jmax (0, w), juce::jmax (0, h) };
    }
} // namespace

void SolvantrixAudioProcessorEditor::layoutSoundPage()
{
    // 1. The flags and the rectangles.
    const auto P = presetPanelOpen;
    const auto F = modulePages != nullptr && modulePages->isFullScreen();
    const auto S = sourceBar != nullptr && sourceBar->hasFilePlayer();

    const auto L = P ? 266 : 24;
    const auto W = 1416 - L;
    const auto M = juce::jmin (W / 4, 330);
    const auto D = S ? 662 : 720;
    const auto K = S ? 676 : 734;
    const auto T = F ? upperTop : 486;
    const auto f = (W - 32) * 3 / 10;
    const auto e = (4 * W - 128) / 10;
    const auto xe = L + 16 + f;
    const auto xu = xe + e + 16;
    const auto u = L + W - xu;

    const juce::Rectangle<int> header (24, 16, 1392, 60);
    const juce::Rectangle<int> presetPanel (24, upperTop, 224, D - upperTop);
    const juce::Rectangle<int> oscillators (L, upperTop, W - M - 16, 196);
    const juce::Rectangle<int> mixer (L + W - M, upperTop, M, 196);
    const juce::Rectangle<int> filter (L, 302, f, 170);
    const juce::Rectangle<int> envelopes (xe, 302, e, 170);
    const juce::Rectangle<int> unison (xu, 302, u, 170);
    const juce::Rectangle<int> pagesArea (L, T, W, D - T);
    const juce::Rectangle<int> keyboardSection (24, K, 1048, 150);
    const juce::Rectangle<int> outputSection (1086, K, 330, 150);
    const juce::Rectangle<int> sourceBarArea (24, 840, 1392, 44);

    // 2. The glass cards the backdrop paints, in painting order.
    canvas.cardRects = { header, pagesArea, keyboardSection, outputSection };
    if (!F)
        canvas.cardRects.insert (canvas.cardRects.end(), { oscillators, mixer, filter, envelopes, unison });
    if (P)
        canvas.cardRects.push_back (presetPanel);
    if (S)
        canvas.cardRects.push_back (sourceBarArea);

    // 3. The seven section titles; full screen keeps only the lower two.
    const auto section = [] (juce::Rectangle<int> bounds, const char* title, juce::Colour dot)
    {
        SectionHost::Section s;
        s.bounds = bounds;
        s.title = title;
        s.dotColour = dot;
        return s;
    };
    canvas.sections = {
        section (oscillators, "Oscillators", currentPalette.accent),
        section (mixer, "Mixer", currentPalette.accent2),
        section (filter, "Filter", currentPalette.accent4),
        section (envelopes, "Envelopes", currentPalette.accent),
        section (unison, "Unison & Mod", currentPalette.accent3),
        section (keyboardSection, "Keyboard", currentPalette.accent2),
        section (outputSection, "Output", currentPalette.accent4),
    };
    if (F)
        canvas.sections.erase (canvas.sections.begin(), canvas.sections.begin() + 5);

    // 4. The section layouts add their captions again.
    canvas.labels.clear();

    // 5. Oscillators.
    layoutOscillatorsSection (oscillators);

    // 6. Mixer: five levels above; sub level, sub octave and wave, ring and noise below.
    {
        const auto w = juce::jmax (0, M - 20);
        const auto x0 = mixer.getX() + 10;
        const auto c = w / 5;
        const auto start = x0 + (w - 5 * c) / 2;
        const char* upper[] = { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3", "syn.mix.osc4", "syn.mix.wt" };
        for (int i = 0; i < 5; ++i)
            placeControl (upper[i], box (start + i * c + 2, 130, c - 4, 75));

        const auto q = w / 4;
        placeControl ("syn.mix.sub", box (x0 + 2, 205, q - 4, 75));
        const auto c2 = juce::jmin (w - q, q);
        const auto choiceX = x0 + q + (c2 - (q - 4)) / 2;
        placeControl ("syn.sub.octave", box (choiceX, 214, q - 4, 26));
        placeControl ("syn.sub.wave", box (choiceX, 244, q - 4, 26));
        const auto rest = w - q - c2;
        const auto c3 = rest / 2;
        const auto start3 = x0 + q + c2 + (rest - 2 * c3) / 2;
        placeControl ("syn.mix.ring", box (start3 + 2, 205, c3 - 4, 75));
        placeControl ("syn.mix.noise", box (start3 + c3 + 2, 205, c3 - 4, 75));

        for (const auto* id : { "syn.mix.osc1", "syn.mix.osc2", "syn.mix.osc3", "syn.mix.osc4", "syn.mix.wt",
                                "syn.mix.sub", "syn.mix.ring", "syn.mix.noise" })
            if (auto* knob = findRotary (id))
                knob->setMaxKnobSize (mixerKnobSize);
    }

    // 7, 8. Filter and envelopes.
    layoutFilterSection (filter);
    layoutEnvelopesSection (envelopes);

    // 9. Unison & Mod: three unison knobs, mode and chord, then FM, cross and the sync toggle.
    {
        const auto w = juce::jmax (0, u - 20);
        const auto x1 = xu + 10;
        auto c = w / 3;
        auto start = x1 + (w - 3 * c) / 2;
        const char* knobs[] = { "syn.uni.voices", "syn.uni.detune", "syn.uni.spread" };
        for (int i = 0; i < 3; ++i)
            placeControl (knobs[i], box (start + i * c + 2, 340, c - 4, 38));

        const auto m = juce::jmin (w, w * 45 / 100);
        placeControl ("syn.uni.mode", box (x1, 378, m, 24));
        const auto g = juce::jmin (w - m, 4);
        placeControl ("syn.uni.chord", box (x1 + m + g, 378, w - m - g, 24));

        const auto s = juce::jmin (w, w / 3);
        placeControl ("syn.mod.sync", box (x1 + w - s + (s - 70) / 2, 402 + (62 - 26) / 2, 70, 26));
        const auto a = w - s;
        c = a / 2;
        start = x1 + (a - 2 * c) / 2;
        placeControl ("syn.mod.fm", box (start + 2, 402, c - 4, 62));
        placeControl ("syn.mod.cross", box (start + c + 2, 402, c - 4, 62));

        for (const auto* id : { "syn.uni.voices", "syn.uni.detune", "syn.uni.spread", "syn.mod.fm", "syn.mod.cross" })
            if (auto* knob = findRotary (id))
                knob->setMaxKnobSize (unisonKnobSize);
    }

    // 10, 11. The header bar and the preset browser take (24, 16, 1392, 60) and
    // (37, 106, 198, D - 120), visible exactly when P, once they exist.
    if (headerBar != nullptr)
        headerBar->setBounds (header);

    if (presetBrowser != nullptr)
    {
        presetBrowser->setBounds (37, 106, 198, D - 120);
        presetBrowser->setVisible (P);
    }

    // 12. The on-screen keyboard, below the Keyboard section's title.
    if (keyboard != nullptr)
        keyboard->setBounds (40, K + 36, 1016, 100);

    // 13. The source bar takes its place whether it shows or not.
    if (sourceBar != nullptr)
        sourceBar->setBounds (sourceBarArea);

    // 14. The module pages, inset by 8.
    if (modulePages != nullptr)
        modulePages->setBounds (box (L + 8, T + 8, W - 16, D - T - 16));

    // 15. Full screen hides what lay in the five upper sections and brings back exactly that.
    const juce::Rectangle<int> hidden (L, upperTop, W, upperBottom - upperTop);
    if (F)
    {
        for (auto* child : canvas.getChildren())
        {
            if (child == modulePages.get() || !child->isVisible() || !hidden.contains (child->getBounds()))
                continue;

            child->setVisible (false);
            hiddenByFullScreen.emplace_back (child);
        }

        auto& labels = canvas.labels;
        labels.erase (std::remove_if (labels.begin(), labels.end(),
                                      [&] (const SectionHost::Label& label)
                                      { return label.bounds.intersects (hidden); }),
                      labels.end());
    }
    else
    {
        for (auto& child : hiddenByFullScreen)
            if (child != nullptr)
                child->setVisible (true);

        hiddenByFullScreen.clear();
    }

    // 16.
    canvas.repaint();

    // 17. Output: the two peak meters at the right, then the guard, quality and the two knobs.
    if (outputMeter != nullptr)
        outputMeter->setBounds (1086 + 258, K + 10, 58, 130);
    if (inputMeter != nullptr)
        inputMeter->setBounds (1086 + 220, K + 10, 36, 130);
    placeControl ("main.guard", { 1086 + 146, K + 70, 64, 26 });
    placeControl ("main.quality", { 1086 + 104, K + 8, 84, 24 });
    placeControl ("syn.extLevel", { 1102, K + 30, 62, 110 });
    placeControl ("main.output", { 1168, K + 30, 62, 110 });
}
} // namespace solvantrix

namespace solvantrix
{
void SolvantrixAudioProcessorEditor::connectLayouts()
{
    using Layout = void (SolvantrixAudioProcessorEditor::*) (juce::Rectangle<int>);
    static constexpr Layout layouts[numCards] = {
        &SolvantrixAudioProcessorEditor::layoutVoiceCard,        &SolvantrixAudioProcessorEditor::layoutLoFiCard,
        &SolvantrixAudioProcessorEditor::layoutWavetableCard,    &SolvantrixAudioProcessorEditor::layoutFilter2Card,
        &SolvantrixAudioProcessorEditor::layoutAnalogDnaCard,    &SolvantrixAudioProcessorEditor::layoutLfoCard,
        &SolvantrixAudioProcessorEditor::layoutModEnvelopesCard, &SolvantrixAudioProcessorEditor::layoutMatrixCard,
        &SolvantrixAudioProcessorEditor::layoutMacrosCard,       &SolvantrixAudioProcessorEditor::layoutArpeggiatorCard,
        &SolvantrixAudioProcessorEditor::layoutSequencerCard,    &SolvantrixAudioProcessorEditor::layoutMorphCard,
        &SolvantrixAudioProcessorEditor::layoutEffectsCard,      &SolvantrixAudioProcessorEditor::layoutNoiseCard,
    };

    for (int i = 0; i < numCards; ++i)
        if (cards[(size_t)i] != nullptr)
            cards[(size_t)i]->layoutContent = [this, layout = layouts[i]] (juce::Rectangle<int> bounds)
            { (this->*layout) (bounds); };

    if (modulePages != nullptr)
        modulePages->onFullScreenChanged = [this]
        {
            layoutSoundPage();
            canvas.renderBackdrop (getRenderScale());
        };

    for (int i = 0; i < 4; ++i)
    {
        if (lfoButtons[(size_t)i] != nullptr)
            lfoButtons[(size_t)i]->onClick = [this, i] { selectLfo (i); };
        if (matrixPageButtons[(size_t)i] != nullptr)
            matrixPageButtons[(size_t)i]->onClick = [this, i] { selectMatrixPage (i); };
    }
}
} // namespace solvantrix
