// The construction of the editor's meters and its source strip: the lo-fi card's two VU meters with the
// signal chain between them, the Output section's peak meters and the standalone's source bar.

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/text/Translations.h"

namespace solvantrix
{
void SolvantrixAudioProcessorEditor::buildLoFiMeters()
{
    // The lab's switch is looked up once; both meters read its raw value, so they are lit only while it is on.
    const std::atomic<float>* labEnabled = parameters.getRawParameterValue ("lofi.enable");
    const auto isActive = [labEnabled] { return labEnabled != nullptr && labEnabled->load() > 0.5f; };

    auto& levels = processor.getLevels();
    inputVu = std::make_unique<VuMeter> (&levels.preLoFi, nimbra::text::tr ("IN"), isActive);
    outputVu = std::make_unique<VuMeter> (&levels.postLoFi, nimbra::text::tr ("OUT"), isActive);
    signalChainView = std::make_unique<SignalChainView> (parameters, inputVu.get(), outputVu.get());

    auto& card = cards[lofiCard]->content;
    card.addAndMakeVisible (*inputVu);
    card.addAndMakeVisible (*signalChainView);
    card.addAndMakeVisible (*outputVu);
}

void SolvantrixAudioProcessorEditor::buildLevelMeters()
{
    inputMeter = std::make_unique<LevelMeter> (&processor.getLevels(), false);
    outputMeter = std::make_unique<LevelMeter> (&processor.getLevels(), true);
    canvas.addAndMakeVisible (*inputMeter);
    canvas.addAndMakeVisible (*outputMeter);
}

void SolvantrixAudioProcessorEditor::buildSourceBar()
{
    // The bar exists in every instance so the editor can always talk to it, but only the standalone
    // program's main instance has a file player for it to drive.
    sourceBar = std::make_unique<SourceBar> (processor, scopeHistory, offlineRenderer);
    canvas.addChildComponent (*sourceBar);
    sourceBar->setVisible (sourceBar->hasFilePlayer());
}
} // namespace solvantrix
