// The meters as the editor's timer drives them on a real processor: a clipping block lights the output
// lamp on the next tick and a click on it clears the processor's flag, the VU faces follow the lab's
// switch, and the external input reaches the scope history through the processor's queue.

#include "BuiltEditor.h"

#include "core/LevelBlock.h"
#include "core/ScopeFifo.h"
#include "ui/look/LevelMeter.h"
#include "ui/look/ScopeHistory.h"
#include "ui/look/VuMeter.h"

#include <vector>

using namespace solvantrix;
using namespace built_editor;

namespace
{
/** A plug-in instance with its external input bus on at full level, 48 kHz in blocks of 512, under the
    real editor in a window. */
class MetersOnTheTick : public ::testing::Test, protected EditorFixture
{
protected:
    void SetUp() override
    {
        open (Instance::plugin);
        auto layout = processor->getBusesLayout();
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
        ASSERT_TRUE (processor->setBusesLayout (layout));
        solvantrix::testing::setParameter (*processor, "syn.extLevel", 100.0f);
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
    }
    void TearDown() override { close(); }

    static float distance (juce::Colour a, juce::Colour b)
    {
        const auto d = [] (juce::uint8 x, juce::uint8 y) { return (float)x - (float)y; };
        const auto r = d (a.getRed(), b.getRed()), g = d (a.getGreen(), b.getGreen()),
                   bl = d (a.getBlue(), b.getBlue());
        return std::sqrt (r * r + g * g + bl * bl);
    }
};
} // namespace

TEST_F (MetersOnTheTick, OneTickAfterAClippingBlockTheOutputLampIsLitAndAClickOnItClearsTheFlag)
{
    const auto meters = childrenOf<LevelMeter> (editor->getCanvas());
    ASSERT_EQ (meters.size(), 2u);
    auto& output = *meters[1];

    solvantrix::testing::renderConstant (*processor, 0.5f, 1);
    tick();
    EXPECT_FALSE (output.isLatched());

    solvantrix::testing::renderConstant (*processor, 1.5f, 2);
    ASSERT_TRUE (processor->getLevels().clipped.load());
    tick();
    EXPECT_TRUE (output.isLatched());
    EXPECT_TRUE (ui_test::near (ui_test::pixel (ui_test::snapshot (output), 40, 16), currentPalette.alert));

    // The lamp (23, 13, 34, 7) clicked where the window shows it.
    window->click (editor->getLocalPoint (&output, juce::Point<int> (40, 16)).toFloat());
    EXPECT_FALSE (processor->getLevels().clipped.load());
    EXPECT_FALSE (output.isLatched());
    EXPECT_EQ (output.getNumberText(), "--");

    solvantrix::testing::renderConstant (*processor, 0.5f, 1);
    tick();
    EXPECT_FALSE (output.isLatched()) << "nothing clipped since the click";
}

TEST_F (MetersOnTheTick, TheVuFacesAreDimWhileTheLabIsOff)
{
    editor->getModulePages()->showPageContaining ("lofi");
    const auto vus = childrenOf<VuMeter> (card ("lofi").content);
    ASSERT_EQ (vus.size(), 2u);
    ASSERT_EQ (vus[0]->getWidth(), 224);
    ASSERT_EQ (vus[0]->getHeight(), 132);

    // Pixel (40, 50) of the face, clear of the scale, the labels and the needles.
    const juce::Colour litFace (0xfff3e2bd), dimFace (0xff6d6457);
    for (const auto enabled : { false, true, false })
    {
        SCOPED_TRACE (enabled ? "lab on" : "lab off");
        solvantrix::testing::setParameter (*processor, "lofi.enable", enabled ? 1.0f : 0.0f);
        tick();
        for (auto* vu : vus)
        {
            EXPECT_EQ (vu->isLit(), enabled);
            const auto face = ui_test::pixel (ui_test::snapshot (*vu), 40, 50);
            if (enabled)
                EXPECT_LT (distance (face, litFace), distance (face, dimFace)) << face.toDisplayString (true);
            else
                EXPECT_LT (distance (face, dimFace), distance (face, litFace)) << face.toDisplayString (true);
        }
    }
}

TEST_F (MetersOnTheTick, TheExternalInputReachesTheScopeHistoryThroughTheQueue)
{
    std::vector<float> latest (ScopeHistory::size, -1.0f);
    editor->getScopeHistory().copyLatest (latest.data(), ScopeHistory::size);
    for (const auto sample : latest)
        ASSERT_EQ (sample, 0.0f) << "a fresh history";

    // A ramp from 0 to 4999 in ten blocks of 500 on channel 0; channel 1 is not the scope's.
    juce::AudioBuffer<float> buffer (2, 500);
    juce::MidiBuffer midi;
    for (int block = 0; block < 10; ++block)
    {
        for (int i = 0; i < 500; ++i)
        {
            buffer.setSample (0, i, (float)(block * 500 + i));
            buffer.setSample (1, i, -1.0f);
        }
        midi.clear();
        processor->processBlock (buffer, midi);
    }

    tick();
    EXPECT_EQ (processor->getScopeFifo().getNumReady(), 0);
    editor->getScopeHistory().copyLatest (latest.data(), ScopeHistory::size);
    for (int i = 0; i < ScopeHistory::size; ++i)
        ASSERT_EQ (latest[(size_t)i], (float)(904 + i)) << i;

    // The history outlives a rebuild of the interface.
    applySkin (1);
    tick();
    editor->getScopeHistory().copyLatest (latest.data(), ScopeHistory::size);
    EXPECT_EQ (latest.back(), 4999.0f);
}
