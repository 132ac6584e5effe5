// The processor's morph operations behind the morph menus: storing a corner from the knobs or from a preset,
// clearing it, the preset index held to the list, and each change reaching the audio thread's blend.

#include "support/ProcessorHarness.h"

namespace solvantrix
{
using namespace solvantrix::testing;

namespace
{
    struct Fixture
    {
        Fixture()
        {
            processor.setRateAndBufferSizeDetails (48000.0, 256);
            processor.prepareToPlay (48000.0, 256);
            setParameter (processor, "syn.morph.on", 1.0f);
        }

        // The engine's record of the next block with the pad at (x, y), in percent.
        SynthParams blockAt (float x, float y)
        {
            setParameter (processor, "syn.morph.x", x);
            setParameter (processor, "syn.morph.y", y);
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            return processor.getEngine().getParameters();
        }

        SolvantrixAudioProcessor processor{ false };
        MorphCorners& corners = processor.getMorphCorners();
    };

    float plainDefault (SolvantrixAudioProcessor& processor, const char* id)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        return p->convertFrom0to1 (p->getDefaultValue());
    }
}

TEST (MorphOperations, AStoredCornerFromTheKnobsIsFrozenAndReachesTheBlend)
{
    Fixture f;
    setParameter (f.processor, "syn.flt.cutoff", 700.0f);
    f.processor.storeMorphCornerFromKnobs (1);
    setParameter (f.processor, "syn.flt.cutoff", 5000.0f);

    ASSERT_TRUE (f.corners.hasCorner (1));
    const auto b = f.corners.getCorner (1);
    EXPECT_NEAR (b.at ("syn.flt.cutoff"), 700.0f, 0.5f);
    for (const auto& [id, value] : b)
    {
        EXPECT_TRUE (id.startsWith ("syn.")) << id;
        EXPECT_FALSE (MorphCorners::isPerformanceParameterId (id)) << id;
    }

    EXPECT_NEAR (f.blockAt (100.0f, 0.0f).filter1.cutoff, 700.0f, 0.5f) << "B at x = 1, y = 0";
    EXPECT_NEAR (f.blockAt (0.0f, 0.0f).filter1.cutoff, 5000.0f, 1.0f) << "A follows the knobs";

    // Clearing it hands the audio thread a blend without B: the pad's corner B is the live sound again.
    f.processor.clearMorphCorner (1);
    EXPECT_FALSE (f.corners.hasCorner (1));
    EXPECT_NEAR (f.blockAt (100.0f, 0.0f).filter1.cutoff, 5000.0f, 1.0f);
}

TEST (MorphOperations, ACornerFromAPresetTakesItsValuesAndDefaultsNotTheKnobs)
{
    Fixture f;
    auto& presets = f.processor.getPresetManager();
    ASSERT_GT (presets.getNumEntries(), 0);

    // A preset that does not hold the drive: the corner takes the drive's default, whatever the knob says.
    int index = -1;
    for (int i = 0; i < presets.getNumEntries() && index < 0; ++i)
    {
        const auto& values = presets.getEntry (i).values;
        if (std::none_of (values.begin(), values.end(), [] (const ParamValue& v) { return v.id == "syn.flt.drive"; }))
            index = i;
    }
    ASSERT_GE (index, 0);

    setParameter (f.processor, "syn.flt.drive", 80.0f);
    f.processor.storeMorphCornerFromPreset (2, index);
    ASSERT_TRUE (f.corners.hasCorner (2));
    EXPECT_FLOAT_EQ (f.corners.getCorner (2).at ("syn.flt.drive"), plainDefault (f.processor, "syn.flt.drive"));
    EXPECT_NE (plainDefault (f.processor, "syn.flt.drive"), 80.0f);

    for (const auto& v : presets.getEntry (index).values)
        if (v.id.startsWith ("syn.") && ! MorphCorners::isPerformanceParameterId (v.id) && std::isfinite (v.value))
        {
            auto* p = f.processor.getParameterTree().getParameter (v.id);
            ASSERT_NE (p, nullptr) << v.id;
            EXPECT_FLOAT_EQ (f.corners.getCorner (2).at (v.id), p->getNormalisableRange().snapToLegalValue (juce::jlimit (
                                 p->getNormalisableRange().start, p->getNormalisableRange().end, v.value)))
                << v.id;
        }

    EXPECT_FLOAT_EQ (f.blockAt (0.0f, 100.0f).filterDrive, plainDefault (f.processor, "syn.flt.drive") * 0.01f)
        << "C at x = 0, y = 1";
}

TEST (MorphOperations, APresetIndexOutsideTheListDoesNothingAtAll)
{
    Fixture f;
    setParameter (f.processor, "syn.flt.cutoff", 900.0f);
    f.processor.storeMorphCornerFromKnobs (3);
    const auto before = f.corners.getCorner (3);
    const auto version = f.corners.getVersion();

    for (const auto index : { -1, f.processor.getPresetManager().getNumEntries(), 1 << 30 })
    {
        SCOPED_TRACE (index);
        f.processor.storeMorphCornerFromPreset (3, index);
        f.processor.storeMorphCornerFromPreset (1, index);
        EXPECT_EQ (f.corners.getCorner (3), before);
        EXPECT_FALSE (f.corners.hasCorner (1));
        EXPECT_EQ (f.corners.getVersion(), version);
    }

    // Corner A and indices past D are never stored; a clear of them only publishes again.
    f.processor.storeMorphCornerFromKnobs (0);
    f.processor.storeMorphCornerFromKnobs (4);
    f.processor.clearMorphCorner (-1);
    f.processor.clearMorphCorner (4);
    EXPECT_FALSE (f.corners.hasCorner (0));
    EXPECT_EQ (f.corners.getCorner (3), before);
}

} // namespace solvantrix
