#pragma once

// The wavetable editor: a full-window overlay that edits a private copy of a table of 1 to 256 frames of
// 2048 samples. It opens on the table "syn.wt.table" selects; after every finished change it hands a new
// table built from the copy to the processor and selects the User slot, so each edit is heard at once.
//
// The overlay shows the frame list, the selected frame large on a grid, its first 64 harmonics as bars
// and the whole table stacked in depth, takes pencil, line and harmonic gestures, picks frames by list,
// overview, wheel and keys, holds a preview C3 and saves, exports and imports WAV tables.
// Up to 40 changes can be undone. Message thread only.

#include "ui/editor/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace solvantrix
{
class SolvantrixAudioProcessor;

class WavetableEditor : public juce::Component, public juce::Timer
{
public:
    /** The generated frame shapes. */
    enum class Shape
    {
        sine,
        triangle,
        saw,
        square,
        noise
    };

    enum class Tool
    {
        pencil,
        line
    };

    enum class DragMode
    {
        none,
        pencil,
        line,
        harmonic
    };

    static constexpr int frameSize = 2048;
    static constexpr int maxFrames = 256;
    static constexpr int numHarmonics = 64;
    static constexpr int maxUndo = 40;
    static constexpr int previewNote = 48;
    static constexpr int previewChannel = 1;
    static constexpr float previewVelocity = 0.8f;
    static constexpr int hintIntervalMs = 200;
    static constexpr int rowHeight = 54;
    static constexpr int toolRadioGroup = 22337;

    explicit WavetableEditor (SolvantrixAudioProcessor& processor);
    ~WavetableEditor() override;

    //==============================================================================
    // Opening, closing and the preview note.
    void openForCurrentTable();
    void close();
    void setPreview (bool on);

    //==============================================================================
    // The table.
    void loadFromProcessor();
    void commitToProcessor();
    void selectFrame (int index);
    void setStatus (const juce::String& text, bool warning);

    void newTable();
    void applyShape (Shape shape);
    void smoothFrame();
    void normalizeFrame();
    void reverseFrame();
    void invertFrame();
    void editCurrentFrame (const std::function<void (std::vector<float>&)>& edit);
    void addFrame();
    void removeFrame();
    void interpolateFrames();
    void drawSegment (int firstSample, float firstValue, int lastSample, float lastValue);
    void setHarmonic (int index, float amplitude);
    void refreshHarmonics();

    void pushUndo();
    void undo();
    void redo();
    void restoreFrames (std::vector<std::vector<float>> state);

    //==============================================================================
    // Files. The dialogs' callbacks hand their result to the file-taking halves.
    void saveTable();
    void exportFile();
    void exportTo (const juce::FileChooser& fileChooser);
    void exportToFile (const juce::File& chosen);
    void importFile();
    void importFrom (const juce::FileChooser& fileChooser);
    void importFromFile (const juce::File& chosen);

    /** Asks whether an existing file may be replaced and answers through the callback (true: replace). The
        default shows an asynchronous box over the overlay; tests put their own answer here. */
    std::function<void (const juce::File&, std::function<void (bool)>)> askToReplace;

    //==============================================================================
    // Geometry, in the overlay's own units (the editor gives it the 1440 x 900 canvas).
    juce::Rectangle<int> panelArea() const;
    juce::Rectangle<int> contentArea() const;
    juce::Rectangle<int> frameListArea() const;
    juce::Rectangle<int> waveArea() const;
    juce::Rectangle<int> harmonicsArea() const;
    juce::Rectangle<int> overviewArea() const;
    juce::Rectangle<int> statusArea() const;

    float valueForY (int y) const;
    int sampleIndexForX (int x) const;
    void updateFrameScroll();

    /** One point per unit of the box's width; a full-scale sample reaches `scale` of the height. */
    static juce::Path framePath (const std::vector<float>& frame, juce::Rectangle<float> r, float scale);

    //==============================================================================
    // What the overlay shows and edits (read by tests and the editor shell).
    const std::vector<std::vector<float>>& getFrames() const noexcept { return frames; }
    int getCurrentFrame() const noexcept { return currentFrame; }
    const juce::String& getTableName() const noexcept { return tableName; }
    void setTableName (const juce::String& name) { tableName = name; }
    const std::vector<float>& getHarmonics() const noexcept { return harmonics; }
    const juce::String& getStatusText() const noexcept { return statusText; }
    bool isStatusWarning() const noexcept { return statusIsWarning; }
    size_t undoCount() const noexcept { return undoStack.size(); }
    size_t redoCount() const noexcept { return redoStack.size(); }
    Tool getTool() const noexcept { return tool; }
    DragMode getDragMode() const noexcept { return dragMode; }
    int getListScroll() const noexcept { return listScroll; }
    bool isPreviewOn() const noexcept { return previewOn; }
    juce::Point<int> getLineStart() const noexcept { return lineStart; }

    /** The frame indices the overview stacks, back to front. */
    std::vector<int> overviewFrameIndices() const;

    /** Replaces the table as an import would, without history or hand-over (for tests and benchmarks). */
    void setFramesForTesting (std::vector<std::vector<float>> newFrames);

    juce::TextButton newButton, importButton, exportButton, saveButton, previewButton, addButton, duplicateButton,
        removeButton, interpolateButton, pencilButton, lineButton, sineButton, triangleButton, sawButton, squareButton,
        noiseButton, smoothButton, normalizeButton, reverseButton, invertButton, undoButton, redoButton;
    juce::Slider frameSlider;
    IconButton closeButton;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void timerCallback() override;

private:
    void paintWave (juce::Graphics&);
    void paintFrameList (juce::Graphics&);
    void paintTableOverview (juce::Graphics&);
    void paintHarmonics (juce::Graphics&);
    static void paintSectionLabel (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area);

    void setUpButton (juce::TextButton& button, const char* text, const char* tooltip, std::function<void()> onClick);
    void updateUndoButtons();
    bool writeTable (const juce::File& file) const;
    void launchChooser (bool forExport);
    void harmonicDragAt (juce::Point<int> position);

    SolvantrixAudioProcessor& processor;

    std::vector<std::vector<float>> frames;
    int currentFrame = 0;
    juce::String tableName{ "User" };
    std::vector<float> harmonics = std::vector<float> ((size_t)numHarmonics, 0.0f);
    std::vector<std::vector<std::vector<float>>> undoStack, redoStack;
    juce::String statusText;
    bool statusIsWarning = false;
    std::unique_ptr<juce::FileChooser> chooser;

    Tool tool = Tool::pencil;
    DragMode dragMode = DragMode::none;
    juce::Point<int> lineStart, lastMouse;
    int listScroll = 0;
    bool previewOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WavetableEditor)
};
} // namespace solvantrix
