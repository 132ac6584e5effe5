#include "presets/AuditionRenderer.h"

#include "core/SolvantrixAudioProcessor.h"
#include "core/XmlText.h"
#include "presets/PresetManager.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
    // Candidates that measure below this loudness are taken as silent.
    constexpr double silenceDb = -50.0;
    // A levelled candidate this close to the target loudness is accepted...
    constexpr double acceptedDistanceDb = 3.0;
    // ...and so is one whose trim the peak ceiling limited.
    constexpr double peakLimitedDb = -4.0;

    // The element without compare sides and "main." values: the private instance keeps its own output
    // stage, and the restore returns every "main." parameter to its default and bypass to off.
    std::unique_ptr<juce::XmlElement> withoutCompareAndMain (const juce::XmlElement& synthState)
    {
        auto copy = std::make_unique<juce::XmlElement> (synthState);

        juce::Array<juce::XmlElement*> doomed;
        for (auto* child : copy->getChildIterator())
            if (hasTag (*child, "COMPARE") ||
                (hasTag (*child, "PARAM") && child->getStringAttribute ("id").startsWith ("main.")))
                doomed.add (child);

        for (auto* child : doomed)
            copy->removeChildElement (child, true);
        return copy;
    }

    // The main state with the candidate's values in place; IDs the state does not list are left out.
    std::unique_ptr<juce::XmlElement> candidateState (const juce::XmlElement& mainState,
                                                      const std::vector<ParamValue>& values)
    {
        auto state = std::make_unique<juce::XmlElement> (mainState);
        for (auto* child : state->getChildIterator())
        {
            if (!hasTag (*child, "PARAM"))
                continue;
            const auto id = child->getStringAttribute ("id");
            for (const auto& value : values)
                if (value.id == id)
                    child->setAttribute ("value", (double)value.value);
        }
        return state;
    }

    float trimOf (const juce::XmlElement& state)
    {
        for (auto* child : state.getChildIterator())
            if (hasTag (*child, "PARAM") && child->getStringAttribute ("id") == "syn.fx.trim")
                return (float)child->getDoubleAttribute ("value");
        return 0.0f;
    }
} // namespace

AuditionRenderer::AuditionRenderer() = default;
AuditionRenderer::~AuditionRenderer() = default;

void AuditionRenderer::createProcessor()
{
    processor = std::make_unique<SolvantrixAudioProcessor> (false);

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::disabled());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor->setBusesLayout (layout);
    processor->setRateAndBufferSizeDetails (auditionSampleRate, auditionBlockSize);
}

LevelMeasurement
AuditionRenderer::renderAndMeasure (const juce::XmlElement& synthState, const juce::String& category,
                                    const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& onBlock)
{
    if (processor == nullptr)
        createProcessor();

    // A refused element would leave the previous sound in place: measure nothing rather than that sound.
    if (!processor->getPresetManager().setStateFromXml (*withoutCompareAndMain (synthState)))
        return {};

    if (const auto guard = processor->parameterIndexForId ("main.guard"); guard >= 0)
        processor->getParameters()[guard]->setValueNotifyingHost (0.0f);

    processor->prepareToPlay (auditionSampleRate, auditionBlockSize);

    const auto [events, length] = makeAuditionEvents (getAuditionPhrase (category));

    AuditionMeter meter;
    juce::AudioBuffer<float> buffer (2, auditionBlockSize);
    juce::MidiBuffer midi;
    size_t next = 0;

    for (juce::int64 start = 0; start < length; start += auditionBlockSize)
    {
        const auto count = (int)juce::jmin ((juce::int64)auditionBlockSize, length - start);

        midi.clear();
        for (; next < events.size() && events[next].first < start + count; ++next)
            midi.addEvent (events[next].second, (int)(events[next].first - start));

        buffer.setSize (2, count, false, false, true);
        buffer.clear();
        processor->processBlock (buffer, midi);

        meter.addBlock (buffer);
        if (onBlock)
            onBlock (buffer, start);
    }

    processor->releaseResources();
    return meter.getMeasurement();
}

std::optional<std::vector<ParamValue>>
AuditionRenderer::generateLevelledSound (PresetManager& mainManager, const RandomizeOptions& options,
                                         juce::Random& random, const juce::String& category)
{
    const auto mainState = mainManager.createStateXml();
    const auto trimLocked = options.keptIds.contains ("syn.fx.trim");
    const auto targetDb = getAuditionPhrase (category).targetDb;

    std::optional<std::vector<ParamValue>> best;
    LevelMeasurement bestMeasurement;
    double bestDistance = 1.0e9;

    for (int attempt = 0; attempt < maxAttempts; ++attempt)
    {
        auto values = generateRandomSound (mainManager.getParameterTree(), options, random);
        const auto state = candidateState (*mainState, values);
        const auto renderedTrim = trimOf (*state);

        last = renderAndMeasure (*state, category);
        if (!last.finite || last.rmsDb < silenceDb)
            continue;

        if (!trimLocked)
        {
            const auto trim = computeTrimDb (last, renderedTrim, targetDb);
            const auto change = (double)(trim - renderedTrim);
            last.peakDb += change; // the trim is a plain gain after the effects
            last.rmsDb += change;

            values.erase (std::remove_if (values.begin(), values.end(),
                                          [] (const ParamValue& v) { return v.id == "syn.fx.trim"; }),
                          values.end());
            values.push_back ({ "syn.fx.trim", trim });
        }

        const auto distance = std::abs (last.rmsDb - (double)targetDb);
        if (distance <= acceptedDistanceDb || last.peakDb >= peakLimitedDb || trimLocked)
            return values;

        if (distance < bestDistance)
        {
            best = std::move (values);
            bestDistance = distance;
            bestMeasurement = last;
        }
    }

    if (best.has_value())
        last = bestMeasurement;
    return best; // empty when all four were rejected: the caller keeps the current sound and says so
}

} // namespace solvantrix
