#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace solvantrix
{
class SolvantrixAudioProcessor;
class SequencerSteps;

/** The sequencer card's editor of the 64 steps the audio thread plays, one page of 16 at a time: a bar
    per step for one lane and an on/off cell per step, with the playhead lit. Pressing or dragging over
    the bars draws the lane's values, over the cells paints them on or off; a double-click resets a bar.
    Steps are written field by field with atomic stores and are never part of the undo history. */
class StepGrid : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum Lane
    {
        pitch,
        velocity,
        gate,
        probability,
        ratchet,
        mod,
        numLanes
    };

    static constexpr int stepsPerPage = 16;
    static constexpr int numPages = 4;

    explicit StepGrid (SolvantrixAudioProcessor& processor);

    /** Shows steps page * 16 to page * 16 + 15; the page is limited to 0 to 3. Repaints. */
    void setPage (int page);
    int getPage() const noexcept { return page; }

    /** The lane the bars show and edit (0 pitch to 5 mod). Repaints. */
    void setLane (int lane);
    int getLane() const noexcept { return lane; }

    /** Repaints when the sequencer's current step differs from the one painted last. */
    void pollPlayhead();

    /** Writes the current lane of a step (0 to 63) from a vertical position in the bar area. */
    void editStep (int step, float y);

    /** The current lane's value of a step as the bar shows it, 0 to 1. */
    float laneValue (int step) const;

    /** The step of this page under a horizontal position. */
    int stepAt (float x) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    struct Geometry
    {
        float innerWidth, innerHeight, barHeight, stripHeight, columnWidth;
    };

    Geometry geometry() const;
    int columnAt (float x) const;
    bool inStrip (juce::Point<float> position, float widening) const;
    void resetStep (int step);

    SolvantrixAudioProcessor& processor;
    SequencerSteps& steps;
    const std::atomic<float>* lengthValue = nullptr;
    int lane = pitch;
    int page = 0;
    int paintedPlayhead = -2;
    int dragMode = -1; // -1 while a press edits lane values, 0 or 1 while it paints cells off or on

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepGrid)
};
} // namespace solvantrix
