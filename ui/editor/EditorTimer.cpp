#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"
#include "ui/look/Skins.h"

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
        seenSkinChangeCount = skins;
        seenLanguageChangeCount = languages;

        if (deferRebuild)
        {
            juce::MessageManager::callAsync (
                [editor = juce::Component::SafePointer<SolvantrixAudioProcessorEditor> (this)]
                {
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

    // 3. Backdrop, ten ticks after the last resize.
    if (backdropCountdown > 0)
    {
        --backdropCountdown;

        if (backdropCountdown == 0 && std::abs (getRenderScale() - canvas.backdropScale) > 0.01f)
            canvas.renderBackdrop (getRenderScale());
    }

    // 4 to 15. Scope, dimming, badges and the LFO and matrix selectors.

    // 16. Learn and keep marks on the knobs.
    updateLearnKeepMarks();

    // 17 to 28. Performance, pictures, effects, tabs, bypass, status notes and the animated views.
}
} // namespace solvantrix
