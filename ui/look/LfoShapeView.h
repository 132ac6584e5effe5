#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{
/** Two cycles of the selected LFO's waveform from its start phase. The editor's timer calls
    pollParameters on every tick (it is not in the animated list, because the timer also sets its alpha).
    The random shapes always start from the same seed, so a repaint never changes the picture. */
class LfoShapeView : public juce::Component
{
public:
    explicit LfoShapeView (juce::AudioProcessorValueTreeState& tree);

    /** The LFO shown, 0 to 3 (clamped); repaints. */
    void setLfoIndex (int index);
    int getLfoIndex() const noexcept { return lfoIndex; }

    /** Repaints when the shape or the phase differs from what was painted last. */
    void pollParameters();

    void paint (juce::Graphics& g) override;

private:
    float read (const char* suffix) const;
    int readShape() const;

    juce::AudioProcessorValueTreeState& tree;
    int lfoIndex = 0;
    int paintedShape = -1;
    float paintedPhase = -1.0f;
    juce::Path shape; // reused between repaints

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoShapeView)
};
} // namespace solvantrix
