// The real editor's meters and source strip: where the construction pass puts the two VU meters with the
// signal chain, the peak meters and the source bar, in which order, and where the layout places them; the
// VU meters and the chain on the processor's accumulators around the lab; a rebuild leaving nothing that
// points at the old ones; and the bar inside JUCE's real standalone window, clicked through its peer.

#include "BuiltEditor.h"

#include "core/LevelBlock.h"
#include "ui/content/AudioFilePlayer.h"
#include "ui/content/OutputRecorder.h"
#include "ui/content/SourceBar.h"
#include "ui/look/LevelMeter.h"
#include "ui/look/SignalChainView.h"
#include "ui/look/VuMeter.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#ifndef JucePlugin_Build_Standalone
#define JucePlugin_Build_Standalone 1
#endif
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <algorithm>
#include <cmath>

using namespace solvantrix;
using namespace built_editor;
using R = juce::Rectangle<int>;

namespace
{
int indexOf (juce::Component& parent, const juce::Component* child)
{
    return parent.getIndexOfChildComponent (child);
}

/** One block of a constant level into an accumulator, as the audio thread adds it. */
void addConstant (LevelAccumulator& accumulator, float level)
{
    juce::AudioBuffer<float> block (2, 256);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (block.getWritePointer (c), level, block.getNumSamples());
    accumulator.add (block, 2, block.getNumSamples());
}

class MetersWiring : public ::testing::TestWithParam<Instance>, protected EditorFixture
{
protected:
    void SetUp() override { open (GetParam()); }
    void TearDown() override { close(); }

    bool standalone() const { return GetParam() == Instance::standaloneMain; }
    int keyboardTop() const { return standalone() ? 676 : 734; }
    juce::Component& lofi() { return card ("lofi").content; }

    /** The three lo-fi meters, in child order, after checking that they are the card's last three children. */
    std::tuple<VuMeter*, SignalChainView*, VuMeter*> loFiRow()
    {
        auto& content = lofi();
        const auto n = content.getNumChildComponents();
        EXPECT_GE (n, 3);
        if (n < 3)
            return {};
        auto* in = dynamic_cast<VuMeter*> (content.getChildComponent (n - 3));
        auto* chain = dynamic_cast<SignalChainView*> (content.getChildComponent (n - 2));
        auto* out = dynamic_cast<VuMeter*> (content.getChildComponent (n - 1));
        EXPECT_NE (in, nullptr);
        EXPECT_NE (chain, nullptr);
        EXPECT_NE (out, nullptr);
        return { in, chain, out };
    }
};
} // namespace

TEST_P (MetersWiring, EachMeterAndTheBarInItsParentInTheOrderOfConstruction)
{
    // The lo-fi card: its buttons (the noise button last of them), then IN, the chain and OUT.
    const auto [in, chain, out] = loFiRow();
    ASSERT_TRUE (in != nullptr && chain != nullptr && out != nullptr);
    EXPECT_EQ (childrenOf<VuMeter> (lofi()).size(), 2u);
    EXPECT_EQ (childrenOf<SignalChainView> (lofi()).size(), 1u);
    auto buttons = buttonsOn (lofi());
    ASSERT_FALSE (buttons.empty());
    EXPECT_LT (indexOf (lofi(), buttons.back()), indexOf (lofi(), in));
    EXPECT_TRUE (in->isVisible() && chain->isVisible() && out->isVisible());

    // The canvas: keyboard, the input then the output peak meter, the Output controls, the source bar,
    // then the overlays.
    auto& canvas = editor->getCanvas();
    const auto meters = childrenOf<LevelMeter> (canvas);
    ASSERT_EQ (meters.size(), 2u);
    const auto keyboards = childrenOf<juce::MidiKeyboardComponent> (canvas);
    ASSERT_EQ (keyboards.size(), 1u);
    const auto bars = childrenOf<SourceBar> (canvas);
    ASSERT_EQ (bars.size(), 1u);
    auto* bar = bars.front();
    EXPECT_EQ (bar, editor->getSourceBar());

    EXPECT_LT (indexOf (canvas, keyboards.front()), indexOf (canvas, meters[0]));
    EXPECT_EQ (indexOf (canvas, meters[0]) + 1, indexOf (canvas, meters[1]));
    for (const auto* id : { "syn.extLevel", "main.output", "main.guard", "main.quality" })
    {
        EXPECT_LT (indexOf (canvas, meters[1]), indexOf (canvas, editor->findControl (id))) << id;
        EXPECT_LT (indexOf (canvas, editor->findControl (id)), indexOf (canvas, bar)) << id;
    }
    ASSERT_NE (editor->getWavetableEditor(), nullptr);
    EXPECT_LT (indexOf (canvas, bar), indexOf (canvas, editor->getWavetableEditor()));

    // Places: the meters in the Output section, the bar in its strip whether it shows or not.
    const auto K = keyboardTop();
    EXPECT_EQ (meters[0]->getBounds(), R (1306, K + 10, 36, 130));
    EXPECT_EQ (meters[1]->getBounds(), R (1344, K + 10, 58, 130));
    EXPECT_TRUE (meters[0]->isVisible() && meters[1]->isVisible());
    EXPECT_EQ (bar->getBounds(), R (24, 840, 1392, 44));

    // Only the standalone program's main instance has a file player: there the bar shows and has its card.
    EXPECT_EQ (bar->hasFilePlayer(), standalone());
    EXPECT_EQ (bar->isVisible(), standalone());
    const auto& cards = canvas.cardRects;
    EXPECT_EQ (std::count (cards.begin(), cards.end(), R (24, 840, 1392, 44)), standalone() ? 1 : 0);
    if (standalone())
    {
        EXPECT_EQ (cards.back(), R (24, 840, 1392, 44)) << "the bar's card is painted last";
    }
}

TEST_P (MetersWiring, TheLoFiRowGivesTheMetersWhatIsLeftOnNarrowAndLowCards)
{
    // The row is r = 136 high at a body of 600 (VU 224 x 132); a narrower card gives the output meter
    // only what the input meter left, a low one no height at all.
    struct Case
    {
        R area, in, chain, out;
    };
    const Case cases[] = {
        { { 0, 0, 324, 634 }, { 12, 36, 224, 132 }, { 246, 36, 0, 132 }, { 236, 36, 76, 132 } },
        { { 0, 0, 20, 634 }, { 12, 36, 0, 132 }, { 22, 36, 0, 132 }, { 12, 36, 0, 132 } },
        { { 0, 0, 324, 36 }, { 12, 36, 0, 0 }, { 22, 36, 280, 0 }, { 312, 36, 0, 0 } },
    };
    const auto [in, chain, out] = loFiRow();
    ASSERT_TRUE (in != nullptr && chain != nullptr && out != nullptr);
    auto& lofiCard = card ("lofi");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        lofiCard.layoutContent (c.area);
        EXPECT_EQ (in->getBounds(), c.in);
        EXPECT_EQ (chain->getBounds(), c.chain);
        EXPECT_EQ (out->getBounds(), c.out);
    }
}

TEST_P (MetersWiring, TheVuMetersReadTheLabsTwoAccumulatorsAndLightWithTheLab)
{
    const auto [in, chain, out] = loFiRow();
    ASSERT_TRUE (in != nullptr && chain != nullptr && out != nullptr);
    auto& levels = processor->getLevels();
    levels.preLoFi.drain();
    levels.postLoFi.drain();

    // A peak of 0.5 before the lab and 0.25 after it: each meter's readout holds its own side's peak.
    solvantrix::testing::setParameter (*processor, "lofi.enable", 0.0f);
    addConstant (levels.preLoFi, 0.5f);
    addConstant (levels.postLoFi, 0.25f);
    in->tick();
    out->tick();
    EXPECT_NEAR (in->getHeldPeakDb(), -6.02f, 0.01f);
    EXPECT_NEAR (out->getHeldPeakDb(), -12.04f, 0.01f);
    EXPECT_FALSE (in->isLit());
    EXPECT_FALSE (out->isLit());

    // Both faces follow "lofi.enable" on their next tick.
    solvantrix::testing::setParameter (*processor, "lofi.enable", 1.0f);
    in->tick();
    out->tick();
    EXPECT_TRUE (in->isLit());
    EXPECT_TRUE (out->isLit());
    solvantrix::testing::setParameter (*processor, "lofi.enable", 0.0f);
    in->tick();
    EXPECT_FALSE (in->isLit());
}

TEST_P (MetersWiring, TheChainReadsTheInputMeterForActivityAndTheOutputMeterForTheGlow)
{
    // A fresh chain (from a rebuild, with no tick after it) whose first tick takes the glow's target as it is.
    editor->rebuildInterface();
    const auto [in, chain, out] = loFiRow();
    ASSERT_TRUE (in != nullptr && chain != nullptr && out != nullptr);
    solvantrix::testing::setParameter (*processor, "lofi.enable", 1.0f);
    solvantrix::testing::setParameter (*processor, "lofi.tube.on", 1.0f);

    // The input 6 dB louder than the output, both inside the ranges the chain reads (-60..-30 and
    // -50..-10 dB): they settle at -34 and -40 dB.
    auto& levels = processor->getLevels();
    const auto loudest = [] (const VuMeter& meter) { return std::max (meter.getLevelDb (0), meter.getLevelDb (1)); };
    for (int k = 0; k < 5000 && loudest (*out) < -48.0f; ++k)
    {
        addConstant (levels.preLoFi, 0.02f);
        addConstant (levels.postLoFi, 0.01f);
        in->tick();
        out->tick();
    }
    const auto inDb = loudest (*in);
    const auto outDb = loudest (*out);
    ASSERT_GT (inDb, outDb + 3.0f);
    ASSERT_GT (outDb, -50.0f);
    ASSERT_LT (inDb, -30.0f);

    chain->tick();
    EXPECT_NEAR (chain->getGlow(), 0.62f + 0.38f * (outDb + 50.0f) / 40.0f, 1.0e-4f);
    EXPECT_NEAR (chain->getActivity(), (inDb + 60.0f) / 30.0f, 1.0e-4f);
}

TEST_P (MetersWiring, ARebuildLeavesNothingPointingAtTheOldMetersOrBar)
{
    const auto [oldIn, oldChain, oldOut] = loFiRow();
    const auto oldMeters = childrenOf<LevelMeter> (editor->getCanvas());
    ASSERT_EQ (oldMeters.size(), 2u);
    juce::Component::SafePointer<juce::Component> gone[] = { oldIn,        oldChain,     oldOut,
                                                             oldMeters[0], oldMeters[1], editor->getSourceBar() };

    applySkin (2);
    tick();

    for (auto& old : gone)
        EXPECT_EQ (old.getComponent(), nullptr);

    // The new ones are in place and tick on the live processor (a stale pointer anywhere is a sanitizer
    // fault here).
    const auto [in, chain, out] = loFiRow();
    ASSERT_TRUE (in != nullptr && chain != nullptr && out != nullptr);
    const auto meters = childrenOf<LevelMeter> (editor->getCanvas());
    ASSERT_EQ (meters.size(), 2u);
    auto* bar = editor->getSourceBar();
    ASSERT_NE (bar, nullptr);
    EXPECT_EQ (bar->isVisible(), standalone());
    EXPECT_EQ (bar->getBounds(), R (24, 840, 1392, 44));
    EXPECT_EQ (meters[1]->getBounds(), R (1344, keyboardTop() + 10, 58, 130));

    processor->getLevels().clipped.store (true);
    addConstant (processor->getLevels().postLoFi, 0.5f);
    for (auto* meter : meters)
        meter->tick();
    in->tick();
    out->tick();
    chain->tick();
    bar->tick();
    EXPECT_TRUE (meters[1]->isLatched());
    EXPECT_NEAR (out->getHeldPeakDb(), -6.02f, 0.01f);
    ui_test::snapshot (*editor, 0.5f);

    // A second rebuild from the rebuilt interface, and closing the editor afterwards, stay clean too.
    applySkin (3);
    tick();
    reopen();
    EXPECT_NE (editor->getSourceBar(), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Instances, MetersWiring, ::testing::Values (Instance::standaloneMain, Instance::plugin),
                          [] (const auto& param) { return std::string (instanceName (param.param)); });

//==============================================================================
namespace
{
/** JUCE's real standalone window around the processor and the editor it makes, with clicks sent through
    the window's peer at the place a component has on screen. */
struct StandaloneWindow
{
    StandaloneWindow()
    {
        ui_test::removeSettings();
        applySkin (0);
        nimbra::text::setLanguage ("en");
        window = std::make_unique<juce::StandaloneFilterWindow> ("SOLVANTRIX", juce::Colours::black, nullptr, false);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);
        ui_test::runMessageLoop (30);
    }
    ~StandaloneWindow()
    {
        if (auto* recorder = processor().getRecorder())
            recorder->stop();
        window.reset();
    }

    SolvantrixAudioProcessor& processor()
    {
        return *dynamic_cast<SolvantrixAudioProcessor*> (window->getPluginHolder()->processor.get());
    }

    SolvantrixAudioProcessorEditor* editor()
    {
        return dynamic_cast<SolvantrixAudioProcessorEditor*> (processor().getActiveEditor());
    }

    void click (juce::Component& target)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position =
            peer->getComponent().getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        ASSERT_EQ (peer->getComponent().getComponentAt (position.roundToInt()), &target)
            << "nothing lies over the target";
        juce::Desktop::setMousePosition ((peer->getBounds().getPosition().toFloat() + position).roundToInt());
        for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::ModifierKeys() })
        {
            time += 200;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time);
        }
        ui_test::runMessageLoop (20);
    }

    std::unique_ptr<juce::StandaloneFilterWindow> window;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

TEST (MetersWiringStandaloneWindow, TheBarAt1440By900TakesClicksThroughTheWindowsPeer)
{
    StandaloneWindow s;
    auto* editor = s.editor();
    ASSERT_NE (editor, nullptr);
    editor->setInterfaceScale (1.0f);
    ui_test::runMessageLoop (50);
    ASSERT_EQ (editor->getWidth(), 1440);
    ASSERT_EQ (editor->getHeight(), 900);

    auto* bar = editor->getSourceBar();
    ASSERT_NE (bar, nullptr);
    ASSERT_TRUE (bar->isShowing());
    EXPECT_EQ (editor->getLocalArea (bar, bar->getLocalBounds()), R (24, 840, 1392, 44));
    EXPECT_TRUE (bar->control (SourceBar::Control::microphone).isVisible()) << "the holder is there";

    auto* player = s.processor().getFilePlayer();
    ASSERT_NE (player, nullptr);
    using Source = SolvantrixAudioProcessor::InputSource;
    using Control = SourceBar::Control;

    s.click (bar->control (Control::file));
    EXPECT_EQ (s.processor().getInputSource(), Source::file);
    EXPECT_TRUE (bar->control (Control::file).getToggleState());

    const auto looping = player->isLooping();
    s.click (bar->control (Control::loop));
    EXPECT_NE (player->isLooping(), looping);
    EXPECT_EQ (s.processor().getInputSource(), Source::file) << "the loop keeps the mode";

    s.click (bar->control (Control::live));
    EXPECT_EQ (s.processor().getInputSource(), Source::live);
    EXPECT_TRUE (bar->control (Control::live).getToggleState());

    ui_test::saveToGallery (editor->createComponentSnapshot (editor->getLocalBounds()),
                            "editor/standalone_1440x900.png");
}
