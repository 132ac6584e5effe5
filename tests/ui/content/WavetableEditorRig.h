#pragma once

// The wavetable editor as the real editor builds it: a plug-in processor, the editor at scale 1 in a real
// window (a pixel is a design unit), and what the tests read back from the processor and the files.

#include "engine/wavetable/UserWavetableFiles.h"
#include "engine/wavetable/Wavetable.h"
#include "support/ProcessorHarness.h"
#include "ui/content/WavetableEditor.h"
#include "ui/editor/BuiltEditor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace wavetable_rig
{
using Frames = std::vector<std::vector<float>>;

inline std::vector<float> constantFrame (float value)
{
    return std::vector<float> (2048, value);
}

inline std::vector<float> sineFrame (float amplitude = 1.0f, float offset = 0.0f)
{
    std::vector<float> frame (2048);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = amplitude * std::sin (6.2831855f * (float)i / 2048.0f) + offset;
    return frame;
}

/** Frames numbered by their constant value: frame f holds f / count everywhere. */
inline Frames numberedFrames (int count)
{
    Frames frames;
    for (int f = 0; f < count; ++f)
        frames.push_back (constantFrame ((float)f / (float)count));
    return frames;
}

/** A mono 32-bit float WAV of these samples. */
inline void writeWav (const juce::File& file, const std::vector<float>& samples)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 48000.0, 1, 32, {}, 0));
    ASSERT_NE (writer, nullptr);
    stream.release();
    const float* channels[] = { samples.data() };
    ASSERT_TRUE (writer->writeFromFloatArrays (channels, 1, (int)samples.size()));
}

/** A folder below HOME for the files a test makes. */
inline juce::File scratchFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("wavetable-scratch");
}

class WavetableEditorRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests of one process share HOME: each starts without user tables or scratch files.
        solvantrix::getUserWavetableFolder().deleteRecursively();
        scratchFolder().deleteRecursively();
        scratchFolder().createDirectory();
        fixture.open (built_editor::Instance::plugin);
        fixture.editor->setInterfaceScale (1.0f);
        ui_test::runMessageLoop (30);
        editor = fixture.editor->getWavetableEditor();
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override { fixture.close(); }

    solvantrix::SolvantrixAudioProcessor& processor() { return *fixture.processor; }

    void setTableChoice (int index) { solvantrix::testing::setParameter (processor(), "syn.wt.table", (float)index); }

    float tableChoice() { return solvantrix::testing::parameterValue (processor(), "syn.wt.table"); }

    /** Opens the overlay on a table of these frames, as if it had been imported, with an empty history. */
    void openWith (Frames frames, int selected = 0)
    {
        editor->openForCurrentTable();
        editor->setFramesForTesting (std::move (frames));
        editor->selectFrame (selected);
    }

    /** The table the bank plays after the processor's timer has offered the last hand-over. */
    const solvantrix::Wavetable& playedTable()
    {
        processor().timerTick();
        const auto* table = processor().currentUserWavetable();
        EXPECT_NE (table, nullptr);
        static const solvantrix::Wavetable none ("none", {});
        return table != nullptr ? *table : none;
    }

    /** The bank's table was cleaned as every hand-over must be: mean-free frames, one peak of 1. */
    void expectPlayedAsUser (size_t frameCount)
    {
        EXPECT_FLOAT_EQ (tableChoice(), 8.0f);
        const auto& table = playedTable();
        ASSERT_EQ (table.frames.size(), frameCount);
        float peak = 0.0f;
        for (const auto& frame : table.frames)
        {
            double sum = 0.0;
            for (const auto s : frame)
            {
                sum += s;
                peak = std::max (peak, std::abs (s));
            }
            EXPECT_NEAR (sum / 2048.0, 0.0, 1.0e-5);
        }
        EXPECT_NEAR (peak, 1.0f, 1.0e-6f);
    }

    built_editor::EditorFixture fixture;
    solvantrix::WavetableEditor* editor = nullptr;
};
} // namespace wavetable_rig
