// What a VST3 host sees of the built bundle, through JUCE's own VST3 hosting.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
    // Scans the bundle and creates an instance at 48 kHz with 512-sample blocks. Returns null
    // unless the scan finds exactly one plug-in type, and then leaves `description` untouched, so
    // callers assert on the pointer before reading either.
    std::unique_ptr<juce::AudioPluginInstance> loadBundle (juce::PluginDescription& description)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, SOLVANTRIX_VST3_BUNDLE);
        if (found.size() != 1)
            return {};

        // Copied out because `found` owns the scanned descriptions and deletes them when this
        // function returns.
        description = *found[0];
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
        // A non-fatal check, since gtest's ASSERT macros need a void function; the caller's null
        // check is what ends the test.
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }
}

TEST (Vst3HostFace, DescriptionBusesAndBypass)
{
    ASSERT_TRUE (juce::File (SOLVANTRIX_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/SOLVANTRIX.so").existsAsFile());

    juce::PluginDescription description;
    auto instance = loadBundle (description);
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (description.name, "SOLVANTRIX");
    EXPECT_EQ (description.manufacturerName, "ORMIVALENTRAXUS");
    EXPECT_EQ (description.version, "1.1.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (description.category.contains ("Instrument")) << description.category;
    EXPECT_TRUE (description.category.contains ("Synth")) << description.category;

    instance->prepareToPlay (48000.0, 512);

    EXPECT_EQ (instance->getName(), "SOLVANTRIX");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_NEAR (instance->getTailLengthSeconds(), 10.0, 1.0e-6);

    // The bus counts are fatal checks because the next lines dereference bus 0, and `getBus` gives
    // null for an index out of range.
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    ASSERT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBus (true, 0)->getName(), "External Input");
    EXPECT_FALSE (instance->getBus (true, 0)->isEnabled());

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (64), "Bypass");

    // Two channels are enough for the stereo output because the input bus is disabled and adds
    // none.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    instance->processBlock (buffer, midi);
    // Checks that no sample is NaN or infinite after a note-on at sample 0; it does not require
    // the note to be audible.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));

    instance->releaseResources();
}

TEST (Vst3HostFace, ShowsTheInstrumentsWindow)
{
    juce::PluginDescription description;
    auto instance = loadBundle (description);
    ASSERT_NE (instance, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);
    // The editor refers to its processor, so it has to be destroyed while `instance` is still
    // alive.
    editor.reset();
}

TEST (Vst3HostFace, SurvivesSaveRandomChangesRestoreAndGarbage)
{
    juce::PluginDescription description;
    auto instance = loadBundle (description);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 512);

    auto& params = instance->getParameters();
    // Fatal because the loops below index parameters 0 to 387 directly; a longer list passes, but
    // its extra entries are not compared.
    ASSERT_GE (params.size(), 388);

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    std::vector<float> before;
    for (int i = 0; i < 388; ++i)
        before.push_back (params[i]->getValue());

    // The fixed seed makes each run change the same parameters to the same values. `nextInt (3)`
    // yields 0, 1 or 2, so about a third of them, roughly 129 of 388, move.
    juce::Random random (7);
    for (int i = 0; i < 388; ++i)
        if (random.nextInt (3) == 0)
            params[i]->setValueNotifyingHost (random.nextFloat());

    instance->setStateInformation (saved.getData(), (int) saved.getSize());
    for (int i = 0; i < 388; ++i)
        ASSERT_NEAR (params[i]->getValue(), before[(size_t) i], 1.0e-6f) << params[i]->getName (64);

    // Random bytes are not a valid state, so loading them must leave the values just restored in
    // place.
    juce::MemoryBlock garbage (4096);
    random.fillBitsRandomly (garbage.getData(), garbage.getSize());
    instance->setStateInformation (garbage.getData(), (int) garbage.getSize());
    for (int i = 0; i < 388; ++i)
        ASSERT_NEAR (params[i]->getValue(), before[(size_t) i], 1.0e-6f) << params[i]->getName (64);

    instance->releaseResources();
}
