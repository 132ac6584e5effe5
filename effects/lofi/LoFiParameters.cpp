/*
 * Describes every lo-fi parameter in one table of rows and derives the host layout, the ID list,
 * the default values and the pointer binding from it. Two orders exist: the layout order of the
 * rows and the pointer order, in which read consumes the values one after another. bind looks the
 * pointers up once, and read then turns raw values into a LoFiSettings without touching the table.
 * Until bind has run, or for an ID it did not find, the row's default is used. A new parameter
 * needs a row, a matching step in read and a new total count.
 */
#include "effects/lofi/LoFiParameters.h"

#include "core/params/ParameterFactory.h"
#include "core/params/ParameterIds.h"
#include "core/params/ParameterRanges.h"
#include "effects/lofi/LoFiNoiseTypes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace solvantrix
{

namespace
{

    // Selects the factory call in makeParameter and the meaning of stepOrCentre; toggle and choice
    // rows do not use their range there.
    enum class Kind
    {
        toggle,
        stepped,
        centred,
        choice
    };

    /** One "lofi." parameter: everything the layout needs, in one row. */
    struct Row
    {
        juce::String id;
        juce::String name;
        Kind kind = Kind::toggle;
        float minimum = 0.0f;
        float maximum = 1.0f;
        float stepOrCentre = 0.0f; // the interval of a stepped range, the centre of a centred one
        float defaultValue = 0.0f; // in the parameter's unit; the index of a choice, 0 or 1 of a switch
        juce::String suffix;
        juce::StringArray choices;
    };

    // The nine echo divisions and their lengths in quarter-note beats. Stored as an index: append-only.
    const juce::StringArray& echoDivisionNames()
    {
        static const juce::StringArray names{ "1/16", "1/8 T", "1/8", "1/8 D", "1/4 T", "1/4", "1/4 D", "1/2", "1/1" };
        return names;
    }

    // T entries are two thirds and D entries one and a half times the plain length: 1/8 D is 0.5 *
    // 1.5 = 0.75 beats. The entries must line up with the names above, since the stored index
    // selects from both.
    constexpr double echoDivisionBeats[] = { 0.25, 1.0 / 3.0, 0.5, 0.75, 2.0 / 3.0, 1.0, 1.5, 2.0, 4.0 };

    // The eight settings of every noise type, in layout order, with the name word each one adds.
    constexpr const char* noiseSettingIds[] = { "on",        "level",  "tone",   "density",
                                                "intensity", "random", "stereo", "filter" };
    // The first word is empty because the switch of a noise type carries the bare type name.
    constexpr const char* noiseSettingWords[] = { "",          "Level",      "Tone",   "Density",
                                                  "Intensity", "Randomness", "Stereo", "Filter" };
    // Also the stride of the noise block: pointerOrder uses it to find where the block ends.
    constexpr int numNoiseSettings = 8;

    // Type 2 with setting 3 gives "lofi.crackle.density". The setting index is not checked, so it
    // must stay within 0 to 7.
    juce::String noiseId (int type, int setting)
    {
        return juce::String ("lofi.") + lofiNoiseIdSegment (type) + "." + noiseSettingIds[setting];
    }

    Row toggle (const char* id, const char* name, bool defaultOn = false)
    {
        return { id, name, Kind::toggle, 0.0f, 1.0f, 1.0f, defaultOn ? 1.0f : 0.0f, {}, {} };
    }

    // The strings are taken by value and moved on, so literals and composed names both work
    // without a second copy.
    Row stepped (juce::String id, juce::String name, float minimum, float maximum, float step, float defaultValue,
                 const char* suffix)
    {
        return { std::move (id), std::move (name), Kind::stepped, minimum, maximum, step, defaultValue, suffix, {} };
    }

    // Percentages stay at 0 to 100 in the parameter; read scales them to fractions.
    Row percent (juce::String id, juce::String name, float defaultValue)
    {
        return stepped (std::move (id), std::move (name), 0.0f, 100.0f, 0.1f, defaultValue, "%");
    }

    Row centred (const char* id, const char* name, float minimum, float maximum, float centre, float defaultValue,
                 const char* suffix)
    {
        return { id, name, Kind::centred, minimum, maximum, centre, defaultValue, suffix, {} };
    }

    // The maximum is the last index, 8 for nine choices. Braced initialisers are evaluated from
    // left to right, so the size is read before the list is moved away.
    Row choice (const char* id, const char* name, juce::StringArray choices, int defaultIndex)
    {
        return { id,
                 name,
                 Kind::choice,
                 0.0f,
                 (float)(choices.size() - 1),
                 1.0f,
                 (float)defaultIndex,
                 {},
                 std::move (choices) };
    }

    // The position of a row matters: pointerOrder expects four head rows, then the noise block,
    // then noise solo. From the tube on, the sequence must equal the one in which read assigns its
    // fields.
    std::vector<Row> buildRows()
    {
        std::vector<Row> rows;
        rows.reserve (LoFiParameters::numParameters);

        rows.push_back (toggle ("lofi.enable", "LO-FI Enable"));
        rows.push_back (stepped ("lofi.inputGain", "LO-FI Input", -24.0f, 24.0f, 0.01f, 0.0f, "dB"));
        rows.push_back (stepped ("lofi.mix", "LO-FI Mix", 0.0f, 100.0f, 0.1f, 100.0f, "%"));
        rows.push_back (stepped ("lofi.outputGain", "LO-FI Output", -24.0f, 12.0f, 0.01f, 0.0f, "dB"));

        const auto typeNames = lofiNoiseTypeNames();
        for (int type = 0; type < LoFiSettings::numNoiseTypes; ++type)
        {
            const bool hiss = type == 0; // Tape Hiss has its own level range and defaults
            // Builds names such as "Tape Hiss Level" from the type name and the word of the
            // setting.
            const auto word = [&] (int setting) { return typeNames[type] + " " + noiseSettingWords[setting]; };

            // Written out in full because toggle takes plain character pointers, while this ID is
            // composed at run time.
            rows.push_back ({ noiseId (type, 0), typeNames[type], Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, {}, {} });
            rows.push_back (stepped (noiseId (type, 1), word (1), -84.0f, hiss ? -12.0f : -6.0f, 0.01f,
                                     hiss ? -48.0f : -36.0f, "dB"));
            rows.push_back (percent (noiseId (type, 2), word (2), hiss ? 50.0f : 60.0f));
            rows.push_back (percent (noiseId (type, 3), word (3), hiss ? 100.0f : 50.0f));
            rows.push_back (percent (noiseId (type, 4), word (4), hiss ? 0.0f : 50.0f));
            rows.push_back (percent (noiseId (type, 5), word (5), 50.0f));
            rows.push_back (percent (noiseId (type, 6), word (6), hiss ? 100.0f : 70.0f));
            rows.push_back (percent (noiseId (type, 7), word (7), 0.0f));
        }

        rows.push_back (toggle ("lofi.noiseSolo", "Noise Solo"));

        rows.push_back (toggle ("lofi.tube.on", "Tube Color"));
        rows.push_back (percent ("lofi.tube.drive", "Tube Drive", 30.0f));
        rows.push_back (percent ("lofi.tube.warmth", "Tube Warmth", 50.0f));
        rows.push_back (percent ("lofi.tube.character", "Tube Character", 30.0f));
        // The one percentage here that goes below zero; read maps it to -1 to 1.
        rows.push_back (stepped ("lofi.tube.bias", "Tube Bias", -100.0f, 100.0f, 0.1f, 20.0f, "%"));
        rows.push_back (percent ("lofi.tube.harmonics", "Tube Harmonics", 20.0f));
        rows.push_back (percent ("lofi.tube.softclip", "Tube Soft Clip", 30.0f));
        rows.push_back (stepped ("lofi.tube.output", "Tube Output", -18.0f, 18.0f, 0.01f, 0.0f, "dB"));
        rows.push_back (percent ("lofi.tube.mix", "Tube Mix", 100.0f));

        rows.push_back (toggle ("lofi.tape.on", "Tape Character"));
        rows.push_back (percent ("lofi.tape.saturation", "Tape Saturation", 30.0f));
        rows.push_back (percent ("lofi.tape.wow", "Tape Wow", 20.0f));
        rows.push_back (percent ("lofi.tape.flutter", "Tape Flutter", 20.0f));
        rows.push_back (percent ("lofi.tape.hfloss", "Tape HF Loss", 30.0f));
        rows.push_back (percent ("lofi.tape.bandwidth", "Tape Bandwidth", 20.0f));
        rows.push_back (percent ("lofi.tape.wear", "Tape Wear", 10.0f));
        rows.push_back (percent ("lofi.tape.instability", "Tape Instability", 10.0f));
        rows.push_back (percent ("lofi.tape.mix", "Tape Mix", 100.0f));

        rows.push_back (toggle ("lofi.motion.on", "Tape Motion"));
        rows.push_back (centred ("lofi.motion.speed", "Tape Speed", 50.0f, 200.0f, 100.0f, 100.0f, "%"));
        rows.push_back (toggle ("lofi.motion.reverse", "Tape Reverse"));
        rows.push_back (toggle ("lofi.motion.stop", "Tape Stop"));
        rows.push_back (centred ("lofi.motion.stoptime", "Tape Stop Time", 50.0f, 5000.0f, 800.0f, 1200.0f, "ms"));
        rows.push_back (centred ("lofi.motion.starttime", "Tape Start Time", 50.0f, 5000.0f, 800.0f, 600.0f, "ms"));
        rows.push_back (percent ("lofi.motion.mix", "Tape Motion Mix", 100.0f));

        rows.push_back (toggle ("lofi.echo.on", "Vintage Echo"));
        rows.push_back (centred ("lofi.echo.time", "Echo Time", 30.0f, 2000.0f, 400.0f, 380.0f, "ms"));
        rows.push_back (toggle ("lofi.echo.sync", "Echo Sync"));
        // The default index 3 is "1/8 D", which read turns into 0.75 beats.
        rows.push_back (choice ("lofi.echo.division", "Echo Division", echoDivisionNames(), 3));
        // Feedback reaches 110 percent, which is why read has a fraction with a ceiling of 1.1.
        rows.push_back (stepped ("lofi.echo.feedback", "Echo Feedback", 0.0f, 110.0f, 0.1f, 40.0f, "%"));
        rows.push_back (percent ("lofi.echo.tone", "Echo Tone", 50.0f));
        rows.push_back (percent ("lofi.echo.damping", "Echo Damping", 40.0f));
        rows.push_back (percent ("lofi.echo.saturation", "Echo Saturation", 30.0f));
        rows.push_back (percent ("lofi.echo.wow", "Echo Wow", 30.0f));
        rows.push_back (percent ("lofi.echo.flutter", "Echo Flutter", 20.0f));
        rows.push_back (percent ("lofi.echo.width", "Echo Width", 50.0f));
        rows.push_back (percent ("lofi.echo.mix", "Echo Mix", 30.0f));

        // Index 1 means parallel, and read compares against exactly that value, so the order of
        // the two names is fixed.
        rows.push_back (choice ("lofi.routing", "LO-FI Routing", { "Serial", "Parallel" }, 0));

        // The rows add up to 4 + 80 + 1 + 9 + 9 + 7 + 12 + 1 = 123. The check runs in debug builds
        // only.
        jassert ((int)rows.size() == LoFiParameters::numParameters);
        return rows;
    }

    // Built on the first call and then shared; initialising a local static is thread-safe. That
    // first call allocates, so it belongs in setup code, and read does not go through here.
    const std::vector<Row>& rows()
    {
        static const std::vector<Row> table = buildRows();
        return table;
    }

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Row& row)
    {
        const auto id = parameterIdWithVersion (row.id);

        switch (row.kind)
        {
        case Kind::toggle:
            // A switch keeps its default as 0 or 1 in a float, hence the threshold at one half.
            return makeBoolParameter (id, row.name, row.defaultValue >= 0.5f);
        case Kind::choice:
            return makeChoiceParameter (id, row.name, row.choices, (int)row.defaultValue);
        case Kind::stepped:
            return makeFloatParameter (id, row.name, steppedRange (row.minimum, row.maximum, row.stepOrCentre),
                                       row.defaultValue, row.suffix);
        case Kind::centred:
            return makeFloatParameter (id, row.name, rangeWithCentre (row.minimum, row.maximum, row.stepOrCentre),
                                       row.defaultValue, row.suffix);
        }

        // Reached only if kind holds a value outside the enum; the pointer returned is then null.
        return {};
    }

    /** The IDs in pointer order: the head, noise solo, the noise block, then the stages and routing. */
    std::vector<int> pointerOrder()
    {
        std::vector<int> order;
        order.reserve (LoFiParameters::numParameters);

        const int noiseStart = 4;
        // With ten types of eight settings this is 4 + 80 = 84.
        const int soloIndex = noiseStart + LoFiSettings::numNoiseTypes * numNoiseSettings;

        for (int i = 0; i < noiseStart; ++i)
            order.push_back (i);
        // Noise solo moves ahead of the noise block, because read takes it straight after the
        // output gain. The order becomes 0 to 3, 84, 4 to 83, then 85 onwards, so the two orders
        // differ only at positions 4 to 84.
        order.push_back (soloIndex);
        for (int i = noiseStart; i < soloIndex; ++i)
            order.push_back (i);
        for (int i = soloIndex + 1; i < LoFiParameters::numParameters; ++i)
            order.push_back (i);

        return order;
    }

} // namespace

void addLoFiParameters (juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    for (const auto& row : rows())
        layout.add (makeParameter (row));
}

// The IDs come in layout order, so an index into this list is not an index into values or
// fallbacks.
const juce::StringArray& loFiParameterIds()
{
    static const juce::StringArray ids = []
    {
        juce::StringArray result;
        for (const auto& row : rows())
            result.add (row.id);
        return result;
    }();
    return ids;
}

LoFiParameters::LoFiParameters()
{
    const auto order = pointerOrder();
    // Defaults are stored in the parameter's own unit, exactly like the live values, so read
    // converts both in the same way.
    for (int i = 0; i < numParameters; ++i)
        fallbacks[(size_t)i] = rows()[(size_t)order[(size_t)i]].defaultValue;
}

// The pointers refer to values owned by the tree, so the tree has to outlive every later read.
bool LoFiParameters::bind (juce::AudioProcessorValueTreeState& tree)
{
    const auto order = pointerOrder();
    bool allFound = true;

    for (int i = 0; i < numParameters; ++i)
    {
        // The raw value is in the parameter's unit, not normalised: decibels, percent,
        // milliseconds or a choice index. An unknown ID yields null.
        values[(size_t)i] = tree.getRawParameterValue (rows()[(size_t)order[(size_t)i]].id);
        // The loop goes on after a missing ID, so the remaining parameters are still bound and
        // only the missing one falls back to its default.
        allFound = allFound && values[(size_t)i] != nullptr;
    }

    jassert (allFound);
    return allFound;
}

bool LoFiParameters::readEnabled() const noexcept
{
    // Index 0 is the enable switch in both orders, so this test needs one load instead of a full
    // read.
    return (values[0] != nullptr ? values[0]->load (std::memory_order_relaxed) : fallbacks[0]) >= 0.5f;
}

void LoFiParameters::read (LoFiSettings& settings) const noexcept
{
    settings = LoFiSettings{};

    // Each call of a helper below consumes the next position, so the order of the statements is
    // the link between fields and parameters. Leaving out or swapping one gives the wrong value to
    // the fields concerned, and an omission shifts all that follow.
    int next = 0;
    const auto value = [this, &next]() noexcept
    {
        const auto i = (size_t)next++;
        // Relaxed loads suffice because each value stands alone; a block may still see one
        // parameter changed and another not yet.
        return values[i] != nullptr ? values[i]->load (std::memory_order_relaxed) : fallbacks[i];
    };
    const auto toggle = [&value]() noexcept { return value() >= 0.5f; };
    // A stored 30 percent becomes 0.3, and the clamp holds the result within 0 to 1.
    const auto fraction = [&value]() noexcept { return std::clamp (0.01f * value(), 0.0f, 1.0f); };
    // The ceiling of 1.1 is there for feedback; the other percentages read through it end at 100
    // in their rows and so stop at 1.0.
    const auto wideFraction = [&value]() noexcept { return std::clamp (0.01f * value(), 0.0f, 1.1f); };

    settings.enabled = toggle();
    settings.inputGainDb = value();
    settings.mix = fraction();
    settings.outputGainDb = value();
    settings.noiseSolo = toggle();

    // Consumes eight values per type, in the order of noiseSettingIds.
    for (auto& noise : settings.noise)
    {
        noise.on = toggle();
        noise.levelDb = value();
        noise.tone = fraction();
        noise.density = fraction();
        noise.intensity = fraction();
        noise.randomness = fraction();
        noise.stereo = fraction();
        noise.filter = fraction();
    }

    auto& tube = settings.tube;
    tube.on = toggle();
    tube.drive = wideFraction();
    tube.warmth = wideFraction();
    tube.character = wideFraction();
    // The default of 20 percent becomes 0.2.
    tube.bias = std::clamp (0.01f * value(), -1.0f, 1.0f);
    tube.harmonics = wideFraction();
    tube.softClip = wideFraction();
    tube.outputDb = value();
    tube.mix = wideFraction();

    auto& tape = settings.tape;
    tape.on = toggle();
    tape.saturation = wideFraction();
    tape.wow = wideFraction();
    tape.flutter = wideFraction();
    tape.hfLoss = wideFraction();
    tape.bandwidth = wideFraction();
    tape.wear = wideFraction();
    tape.instability = wideFraction();
    tape.mix = wideFraction();

    auto& motion = settings.motion;
    motion.on = toggle();
    // Only scaled, not clamped: the parameter range of 50 to 200 percent gives 0.5 to 2.0.
    motion.speed = 0.01f * value();
    motion.reverse = toggle();
    motion.stop = toggle();
    motion.stopTimeMs = value();
    motion.startTimeMs = value();
    motion.mix = wideFraction();

    auto& echo = settings.echo;
    echo.on = toggle();
    echo.timeMs = value();
    echo.sync = toggle();
    // The index arrives as a float, so it is rounded rather than truncated; the clamp keeps it
    // inside the nine-entry table.
    const auto division = std::clamp ((int)std::lround (value()), 0, 8);
    echo.divisionBeats = echoDivisionBeats[division];
    echo.feedback = wideFraction();
    echo.tone = wideFraction();
    echo.damping = wideFraction();
    echo.saturation = wideFraction();
    echo.wow = wideFraction();
    echo.flutter = wideFraction();
    echo.width = wideFraction();
    echo.mix = wideFraction();

    settings.parallel = std::lround (value()) == 1;

    // Catches a missing or surplus read in debug builds, but not two fields that were swapped.
    jassert (next == numParameters);
}

} // namespace solvantrix
