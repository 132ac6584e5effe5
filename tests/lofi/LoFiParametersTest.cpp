// The 123 "lofi." parameters: layout order, names, ranges, texts, and the per-block reading into LoFiSettings.

#include "LoFiTestSupport.h"

#include <functional>

using namespace solvantrix;
using namespace solvantrix::lofitest;

TEST (LoFiParameters, LayoutOrderPutsNoiseSoloAfterTheNoiseBlock)
{
    LoFiOnlyProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops here on a wrong count, because the fixed indices below would otherwise reach past the
    // end.
    ASSERT_EQ (parameters.size(), 123);

    // Anchors at the block edges. Ten noise blocks of eight parameters start at index 4, so the
    // last begins at 4 + 9 * 8 = 76 and ends at 83, which leaves 84 for the solo switch. A
    // parameter added or removed inside a block shifts every anchor after it.
    const std::pair<int, const char*> positions[] = {
        { 0, "lofi.enable" },
        { 1, "lofi.inputGain" },
        { 2, "lofi.mix" },
        { 3, "lofi.outputGain" },
        { 4, "lofi.hiss.on" },
        { 9, "lofi.hiss.random" },
        { 11, "lofi.hiss.filter" },
        { 12, "lofi.surface.on" },
        { 76, "lofi.background.on" },
        { 83, "lofi.background.filter" },
        { 84, "lofi.noiseSolo" },
        { 85, "lofi.tube.on" },
        { 93, "lofi.tube.mix" },
        { 94, "lofi.tape.on" },
        { 103, "lofi.motion.on" },
        { 110, "lofi.echo.on" },
        { 113, "lofi.echo.division" },
        { 121, "lofi.echo.mix" },
        { 122, "lofi.routing" },
    };
    for (const auto& [index, id] : positions)
        EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (parameters[index])->getParameterID(), id) << index;

    juce::StringArray ids;
    for (auto* p : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ids.add (ranged->getParameterID());
        EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (p)->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
    }
    // The comparison is sensitive to order, so the published id list has to follow the layout
    // exactly, not just hold the same ids.
    EXPECT_EQ (ids, loFiParameterIds());
    // Works on a copy because removing duplicates changes the array, and ids is still needed
    // below. Passing false makes the comparison case-sensitive.
    auto unique = ids;
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 123);

    // A second instance must build the same order, so the layout can't depend on anything left
    // over from the first.
    LoFiOnlyProcessor again;
    for (int i = 0; i < 123; ++i)
        EXPECT_EQ (dynamic_cast<juce::RangedAudioParameter*> (again.getParameters()[i])->getParameterID(), ids[i]);
}

TEST (LoFiParameters, RowsCarryTheirNamesRangesDefaultsAndTexts)
{
    // One expected parameter. The limits are in the units the user sees, so percentages run to 100
    // here and not to 1, and defaultText is the default after formatting.
    struct Row
    {
        const char* id;
        const char* name;
        float minimum, maximum, interval;
        const char* defaultText;
    };

    // A sample of rows covering each kind of range. Switches and choices step by 1, while an
    // interval of 0 means the value is not snapped at all, as for the skewed speed and time
    // ranges. Tape hiss has a lower maximum level than vinyl surface, -12 against -6 dB.
    const Row rows[] = {
        { "lofi.enable", "LO-FI Enable", 0, 1, 1, "Off" },
        { "lofi.inputGain", "LO-FI Input", -24, 24, 0.01f, "0.0 dB" },
        { "lofi.mix", "LO-FI Mix", 0, 100, 0.1f, "100 %" },
        { "lofi.outputGain", "LO-FI Output", -24, 12, 0.01f, "0.0 dB" },
        { "lofi.hiss.on", "Tape Hiss", 0, 1, 1, "Off" },
        { "lofi.hiss.level", "Tape Hiss Level", -84, -12, 0.01f, "-48.0 dB" },
        { "lofi.hiss.tone", "Tape Hiss Tone", 0, 100, 0.1f, "50 %" },
        { "lofi.hiss.density", "Tape Hiss Density", 0, 100, 0.1f, "100 %" },
        { "lofi.hiss.intensity", "Tape Hiss Intensity", 0, 100, 0.1f, "0 %" },
        { "lofi.hiss.random", "Tape Hiss Randomness", 0, 100, 0.1f, "50 %" },
        { "lofi.hiss.stereo", "Tape Hiss Stereo", 0, 100, 0.1f, "100 %" },
        { "lofi.surface.level", "Vinyl Surface Level", -84, -6, 0.01f, "-36.0 dB" },
        { "lofi.surface.tone", "Vinyl Surface Tone", 0, 100, 0.1f, "60 %" },
        { "lofi.dust.on", "Dust & Scratches", 0, 1, 1, "Off" },
        { "lofi.background.stereo", "Analog Background Stereo", 0, 100, 0.1f, "70 %" },
        { "lofi.background.filter", "Analog Background Filter", 0, 100, 0.1f, "0 %" },
        { "lofi.noiseSolo", "Noise Solo", 0, 1, 1, "Off" },
        { "lofi.tube.on", "Tube Color", 0, 1, 1, "Off" },
        { "lofi.tube.bias", "Tube Bias", -100, 100, 0.1f, "20 %" },
        { "lofi.tube.softclip", "Tube Soft Clip", 0, 100, 0.1f, "30 %" },
        { "lofi.tube.output", "Tube Output", -18, 18, 0.01f, "0.0 dB" },
        { "lofi.tape.hfloss", "Tape HF Loss", 0, 100, 0.1f, "30 %" },
        { "lofi.tape.instability", "Tape Instability", 0, 100, 0.1f, "10 %" },
        { "lofi.motion.on", "Tape Motion", 0, 1, 1, "Off" },
        { "lofi.motion.speed", "Tape Speed", 50, 200, 0, "100 %" },
        { "lofi.motion.stoptime", "Tape Stop Time", 50, 5000, 0, "1.20 s" },
        { "lofi.motion.starttime", "Tape Start Time", 50, 5000, 0, "600 ms" },
        { "lofi.motion.mix", "Tape Motion Mix", 0, 100, 0.1f, "100 %" },
        { "lofi.echo.time", "Echo Time", 30, 2000, 0, "380 ms" },
        { "lofi.echo.division", "Echo Division", 0, 8, 1, "1/8 D" },
        { "lofi.echo.feedback", "Echo Feedback", 0, 110, 0.1f, "40 %" },
        { "lofi.echo.mix", "Echo Mix", 0, 100, 0.1f, "30 %" },
        { "lofi.routing", "LO-FI Routing", 0, 1, 1, "Serial" },
    };

    LoFiOnlyProcessor processor;
    for (const auto& row : rows)
    {
        auto* p = processor.tree.getParameter (row.id);
        // A misspelt or missing id ends the test here instead of dereferencing null below.
        ASSERT_NE (p, nullptr) << row.id;
        const auto& range = p->getNormalisableRange();
        EXPECT_EQ (p->getName (100), row.name) << row.id;
        EXPECT_FLOAT_EQ (range.start, row.minimum) << row.id;
        EXPECT_FLOAT_EQ (range.end, row.maximum) << row.id;
        EXPECT_FLOAT_EQ (range.interval, row.interval) << row.id;
        // The default is held normalised from 0 to 1 and getText converts it back, so this checks
        // the default, the range and the formatter together. A stop time of 1200 ms must come out
        // as "1.20 s", a start time of 600 ms as "600 ms".
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), row.defaultText) << row.id;
    }

    // Centred ranges put the centre at the middle of the control.
    const std::pair<const char*, float> centres[] = { { "lofi.motion.speed", 100.0f },
                                                      { "lofi.motion.stoptime", 800.0f },
                                                      { "lofi.echo.time", 400.0f } };
    // Without the skew the middle of 50 to 200 would be 125, not 100, and the middle of 30 to 2000
    // would be 1015, not 400. The tolerance is relative: 0.01 at 100 and 0.08 at 800.
    for (const auto& [id, centre] : centres)
        EXPECT_NEAR (processor.tree.getParameter (id)->convertFrom0to1 (0.5f), centre, centre * 1.0e-4f) << id;

    // The parameter's value is the position in this list, so the order has to agree with the beat
    // lengths the reader returns: index 0 is 0.25 beats, 3 is 0.75, 4 is 2/3 and 8 is 4.
    const juce::StringArray divisions{ "1/16", "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4", "1/4 D", "1/2", "1/1" };
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (processor.tree.getParameter ("lofi.echo.division"))->choices,
               divisions);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (processor.tree.getParameter ("lofi.routing"))->choices,
               juce::StringArray ({ "Serial", "Parallel" }));
}

TEST (LoFiParameters, DefaultsReadIntoTheRecordDefaultsExceptTapeHiss)
{
    LoFiOnlyProcessor processor;
    // Reading turns percentages into fractions, so the hiss tone of 50 % arrives as 0.5 and the
    // speed of 100 % as 1.0, while levels stay in dB and times in milliseconds.
    const auto s = processor.read();
    EXPECT_FALSE (s.enabled);
    EXPECT_FLOAT_EQ (s.mix, 1.0f);
    EXPECT_FLOAT_EQ (s.noise[0].levelDb, -48.0f);
    EXPECT_FLOAT_EQ (s.noise[0].density, 1.0f);
    EXPECT_FLOAT_EQ (s.noise[0].stereo, 1.0f);
    EXPECT_FLOAT_EQ (s.noise[0].intensity, 0.0f);
    EXPECT_FLOAT_EQ (s.noise[0].tone, 0.5f);
    // The nine other generators share one set of defaults; only tape hiss, at index 0, differs.
    for (size_t type = 1; type < 10; ++type)
    {
        EXPECT_FLOAT_EQ (s.noise[type].levelDb, -36.0f);
        EXPECT_FLOAT_EQ (s.noise[type].tone, 0.6f);
        EXPECT_FLOAT_EQ (s.noise[type].stereo, 0.7f);
    }
    EXPECT_FLOAT_EQ (s.tube.bias, 0.2f);
    EXPECT_FLOAT_EQ (s.motion.speed, 1.0f);
    EXPECT_FLOAT_EQ (s.motion.stopTimeMs, 1200.0f);
    EXPECT_FLOAT_EQ (s.echo.timeMs, 380.0f);
    // The default division is a dotted eighth: half a beat times 1.5.
    EXPECT_DOUBLE_EQ (s.echo.divisionBeats, 0.75);
    EXPECT_FALSE (s.parallel);
}

TEST (LoFiParameters, ReadConvertsEveryKindOfValue)
{
    // Scaled percentages such as 110 / 100 have no exact float value and need a tolerance. The
    // cases that compare with == use unscaled values or results such as -1 and 0 that come out
    // exactly.
    const auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-6f; };

    // One parameter set to one value, with a predicate for what the settings must then hold.
    struct Case
    {
        const char* id;
        float value;
        std::function<bool (const LoFiSettings&)> holds;
    };

    // The cases near block edges also check a neighbour, because a reader that is off by one in
    // the layout would set the wrong field. Reverse and stop are tested against each other for the
    // same reason, and the pops and background rows pin the generator indices 4 and 9.
    const Case cases[] = {
        { "lofi.echo.feedback", 110.0f, [&] (const LoFiSettings& s) { return near (s.echo.feedback, 1.1f); } },
        { "lofi.tube.bias", -100.0f, [] (const LoFiSettings& s) { return s.tube.bias == -1.0f; } },
        { "lofi.tube.drive", 100.0f, [&] (const LoFiSettings& s) { return near (s.tube.drive, 1.0f); } },
        { "lofi.echo.division", 8.0f, [] (const LoFiSettings& s) { return s.echo.divisionBeats == 4.0; } },
        { "lofi.echo.division", 0.0f, [] (const LoFiSettings& s) { return s.echo.divisionBeats == 0.25; } },
        { "lofi.echo.division", 4.0f, [] (const LoFiSettings& s) { return s.echo.divisionBeats == 2.0 / 3.0; } },
        { "lofi.routing", 1.0f, [] (const LoFiSettings& s) { return s.parallel; } },
        { "lofi.motion.speed", 200.0f, [&] (const LoFiSettings& s) { return near (s.motion.speed, 2.0f); } },
        { "lofi.motion.starttime", 50.0f, [] (const LoFiSettings& s) { return s.motion.startTimeMs == 50.0f; } },
        { "lofi.inputGain", -24.0f, [] (const LoFiSettings& s) { return s.inputGainDb == -24.0f; } },
        { "lofi.mix", 25.0f, [&] (const LoFiSettings& s) { return near (s.mix, 0.25f); } },
        { "lofi.enable", 1.0f, [] (const LoFiSettings& s) { return s.enabled; } },
        // The solo switch sits after the noise block in the layout: it must not land on a generator.
        { "lofi.noiseSolo", 1.0f, [] (const LoFiSettings& s) { return s.noiseSolo && !s.noise[0].on; } },
        { "lofi.hiss.on", 1.0f, [] (const LoFiSettings& s) { return s.noise[0].on && !s.noiseSolo; } },
        { "lofi.hiss.random", 10.0f, [&] (const LoFiSettings& s) { return near (s.noise[0].randomness, 0.1f); } },
        { "lofi.pops.level", -84.0f, [] (const LoFiSettings& s) { return s.noise[4].levelDb == -84.0f; } },
        { "lofi.background.filter", 100.0f, [&] (const LoFiSettings& s) { return near (s.noise[9].filter, 1.0f); } },
        { "lofi.tube.on", 1.0f, [] (const LoFiSettings& s) { return s.tube.on && !s.noise[9].on; } },
        { "lofi.tube.mix", 0.0f, [] (const LoFiSettings& s) { return s.tube.mix == 0.0f; } },
        { "lofi.tape.instability", 55.0f, [&] (const LoFiSettings& s) { return near (s.tape.instability, 0.55f); } },
        { "lofi.motion.reverse", 1.0f, [] (const LoFiSettings& s) { return s.motion.reverse && !s.motion.stop; } },
        { "lofi.motion.stop", 1.0f, [] (const LoFiSettings& s) { return s.motion.stop && !s.motion.reverse; } },
        { "lofi.echo.sync", 1.0f, [] (const LoFiSettings& s) { return s.echo.sync; } },
        { "lofi.echo.width", 100.0f, [&] (const LoFiSettings& s) { return near (s.echo.width, 1.0f); } },
        { "lofi.echo.mix", 100.0f, [&] (const LoFiSettings& s) { return near (s.echo.mix, 1.0f); } },
    };

    for (const auto& c : cases)
    {
        // Each case gets a fresh processor. The hiss switch case requires the solo switch to be
        // off, which would fail if the solo case just before it had left its value behind.
        LoFiOnlyProcessor processor;
        processor.set (c.id, c.value);
        EXPECT_TRUE (c.holds (processor.read())) << c.id << " = " << c.value;
    }
}

TEST (LoFiParameters, AnUnboundReaderGivesTheParameterDefaults)
{
    LoFiParameters unbound;
    LoFiSettings settings;
    // Both fields are moved away from their defaults first, so the checks show that read
    // overwrites them and doesn't merely leave them alone.
    settings.enabled = true;
    settings.noise[0].levelDb = 0.0f;
    unbound.read (settings);
    EXPECT_FALSE (settings.enabled);
    EXPECT_FLOAT_EQ (settings.noise[0].levelDb, -48.0f) << "the parameter's default without a bound pointer";
    EXPECT_DOUBLE_EQ (settings.echo.divisionBeats, 0.75);
}
