/*
 * Plays MIDI offline through freshly built processors and turns the audio into numbers: peak and
 * loudness, a trim gain, and a profile of band and window levels that can be compared between
 * presets. makeLoadedProcessor prepares the instance, render feeds it block by block, and
 * measureLevels and renderProfile read the finished buffer. phraseMeasurement and heldNoteRender
 * join these steps and keep each result in a static map by list index, so a second request for the
 * same index renders nothing.
 */
#include "FactoryRenders.h"

#include "presets/AuditionPhrase.h"
#include "presets/PresetManager.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <map>
#include <memory>

namespace solvantrix::testing
{
namespace
{
    void setPlain (SolvantrixAudioProcessor& processor, const juce::String& id, float plain)
    {
        // The host call takes a normalised value, so the plain one is first mapped to 0..1 through
        // the parameter's own range.
        if (auto* p = processor.getParameterTree().getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // Plays the events through processBlock in blocks of 512; the MIDI of each block is taken from the list.
    juce::AudioBuffer<float> render (SolvantrixAudioProcessor& processor,
                                     const std::vector<std::pair<int, juce::MidiMessage>>& events, int totalSamples)
    {
        juce::AudioBuffer<float> out (2, totalSamples);
        juce::AudioBuffer<float> block (2, renderBlock);
        juce::MidiBuffer midi;
        size_t next = 0;
        for (int start = 0; start < totalSamples; start += renderBlock)
        {
            const int n = juce::jmin (renderBlock, totalSamples - start);
            // The last block may be short: 240000 samples are 468 full blocks and one of 384. The
            // final argument keeps the allocated memory when the size changes.
            block.setSize (2, n, false, false, true);
            // The same buffer carries input and output, so without this the previous block's
            // output would be fed back in as input.
            block.clear();
            midi.clear();
            // The events must be sorted by sample, because next moves only forward. An event at
            // 2400 goes into the block that starts at 2048, at offset 352; one at or past
            // totalSamples is not sent.
            while (next < events.size() && events[next].first < start + n)
            {
                midi.addEvent (events[next].second, events[next].first - start);
                ++next;
            }
            processor.processBlock (block, midi);
            for (int c = 0; c < 2; ++c)
                out.copyFrom (c, start, block, c, 0, n);
        }
        return out;
    }

    void writeFlac (const juce::String& id, const juce::AudioBuffer<float>& audio)
    {
        const juce::File folder (SOLVANTRIX_FACTORY_RENDERS);
        folder.createDirectory();
        const auto file = folder.getChildFile (id + ".flac");
        // A JUCE file stream opens an existing file at its end, so an older render has to go first
        // or the new data would be appended to it.
        file.deleteFile();
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());
        if (stream == nullptr)
            return;
        // The writer takes the stream over only when it is created successfully, so the unique_ptr
        // keeps it until the null check has passed.
        std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), renderRate, 2, 24, {}, 0));
        if (writer == nullptr)
            return;
        stream.release(); // the writer owns it now
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
} // namespace

std::vector<std::pair<int, juce::MidiMessage>> phraseEvents (const juce::String& category, int& renderLength)
{
    // The audition's own phrase: single notes for basses and leads, two held chords for pads.
    const auto phrase = makeAuditionEvents (getAuditionPhrase (category));
    std::vector<std::pair<int, juce::MidiMessage>> events;
    for (const auto& [position, message] : phrase.events)
        events.push_back ({ (int)position, message });
    renderLength = (int)phrase.length;
    return events;
}

float categoryTargetDb (const juce::String& category)
{
    // Bass and Lead match anywhere in the category name, while the remaining categories need the
    // exact name.
    if (category.contains ("Bass"))
        return -13.0f;
    if (category.contains ("Lead"))
        return -14.0f;
    if (category == "Pads")
        return -16.0f;
    if (category == "Plucks" || category == "Keys" || category == "Sequences")
        return -15.0f;
    return -16.0f;
}

int categoryFirstKey (const juce::String& category)
{
    if (category.contains ("Bass"))
        return 48;
    if (category.contains ("Lead") || category == "Plucks" || category == "Keys")
        return 60;
    return 48;
}

float computeTrimDb (const LevelMeasurement& m, float renderedTrim, float targetDb)
{
    // With a peak of -6 dB, a loudness of -20 dB and a target of -15 dB the gains are 2.5 and 5,
    // so the peak limits the result to 2.5. Silence measures -200 on both and ends at the upper
    // clamp of 12.
    const auto peakGain = (float)(-3.5 - m.peakDb);
    const auto loudnessGain = (float)((double)targetDb - m.rmsDb);
    return juce::jlimit (-30.0f, 12.0f, renderedTrim + juce::jmin (peakGain, loudnessGain));
}

LevelMeasurement measureLevels (const juce::AudioBuffer<float>& audio)
{
    LevelMeasurement m;
    double peak = 0.0;
    double windowSum = 0.0;
    int inWindow = 0;
    std::vector<double> windows;
    const auto* l = audio.getReadPointer (0);
    const auto* r = audio.getReadPointer (1);
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        if (!std::isfinite (l[i]) || !std::isfinite (r[i]))
            m.finite = false;
        peak = std::max ({ peak, (double)std::abs (l[i]), (double)std::abs (r[i]) });
        windowSum += (double)l[i] * l[i] + (double)r[i] * r[i];
        // 4800 samples are 100 ms at 48 kHz, and the divisor 9600 is that length times two
        // channels. A partial window at the end is dropped.
        if (++inWindow == 4800)
        {
            windows.push_back (windowSum / 9600.0);
            windowSum = 0.0;
            inWindow = 0;
        }
    }
    double loudest = 0.0;
    // The three-window mean slides in steps of 100 ms. A buffer shorter than 14400 samples has no
    // full triple, so loudest stays 0.
    for (size_t i = 2; i < windows.size(); ++i)
        loudest = std::max (loudest, (windows[i - 2] + windows[i - 1] + windows[i]) / 3.0);

    // One NaN or infinite sample makes the sums meaningless, so both levels keep their -200
    // defaults and callers have to look at finite.
    if (!m.finite)
        return m;
    // The two floors keep the logarithm away from zero and both come out at -200 dB, one being an
    // amplitude and the other a power.
    m.peakDb = 20.0 * std::log10 (std::max (peak, 1.0e-10));
    m.rmsDb = 10.0 * std::log10 (std::max (loudest, 1.0e-20));
    return m;
}

std::unique_ptr<SolvantrixAudioProcessor> makeLoadedProcessor (int listIndex, bool withoutTrim)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);
    processor->getPresetManager().loadPreset (listIndex);
    setPlain (*processor, "main.guard", 0.0f);
    // This has to follow loadPreset, since a preset can carry its own "syn.fx.trim" value that
    // would replace the 0.
    if (withoutTrim)
        setPlain (*processor, "syn.fx.trim", 0.0f);
    processor->setRateAndBufferSizeDetails (renderRate, renderBlock);
    processor->prepareToPlay (renderRate, renderBlock);
    return processor;
}

const PhraseMeasurement& phraseMeasurement (int listIndex)
{
    static std::map<int, PhraseMeasurement> cache;
    // Inserting into a std::map does not move its other elements, so references returned for
    // earlier indexes stay good as the cache grows.
    if (const auto found = cache.find (listIndex); found != cache.end())
        return found->second;

    auto processor = makeLoadedProcessor (listIndex, true);
    const auto category = processor->getPresetManager().getEntry (listIndex).category;

    int length = 0;
    const auto events = phraseEvents (category, length);
    const auto audio = render (*processor, events, length);
    PhraseMeasurement result;
    result.levels = measureLevels (audio);
    // The render ran with the trim at 0, so 0 is passed as the rendered trim and gainDb is itself
    // the trim the rule asks for.
    result.gainDb = computeTrimDb (result.levels, 0.0f, categoryTargetDb (category));
    return cache[listIndex] = result;
}

const HeldNoteRender& heldNoteRender (int listIndex)
{
    static std::map<int, std::unique_ptr<HeldNoteRender>> cache;
    if (const auto found = cache.find (listIndex); found != cache.end())
        return *found->second;

    auto processor = makeLoadedProcessor (listIndex, false);
    const auto& entry = processor->getPresetManager().getEntry (listIndex);
    const auto key = categoryFirstKey (entry.category);
    // The note ends at sample 146400, which leaves 93600 samples, or 1.95 s, for the release and
    // effect tails.
    const std::vector<std::pair<int, juce::MidiMessage>> events{
        { heldNoteOnSample, juce::MidiMessage::noteOn (1, key, (juce::uint8)102) },
        { heldNoteOnSample + heldNoteLengthSamples, juce::MidiMessage::noteOff (1, key) },
    };

    auto result = std::make_unique<HeldNoteRender>();
    // Taking the difference of the counter leaves out repairs counted before the render began.
    const auto before = processor->getStatistics().nonFiniteRepaired.load();
    result->audio = render (*processor, events, heldRenderSamples);
    result->nonFiniteRepaired = processor->getStatistics().nonFiniteRepaired.load() - before;
    result->levels = measureLevels (result->audio);
    result->profile = renderProfile (result->audio);
    writeFlac (entry.meta.id, result->audio);
    return *(cache[listIndex] = std::move (result));
}

std::vector<double> renderProfile (const juce::AudioBuffer<float>& audio)
{
    constexpr int fftOrder = 14; // 16384 points
    constexpr int fftSize = 1 << fftOrder;
    constexpr int span = 14400;  // 300 ms
    constexpr int window = 4800; // 100 ms
    constexpr double floorDb = -60.0;

    // The loudest 100 ms window is the reference of every level.
    std::vector<double> windows;
    for (int start = 0; start + window <= audio.getNumSamples(); start += window)
    {
        double sum = 0.0;
        for (int c = 0; c < 2; ++c)
        {
            const auto* x = audio.getReadPointer (c, start);
            for (int i = 0; i < window; ++i)
                sum += (double)x[i] * x[i];
        }
        windows.push_back (sum / (2.0 * window));
    }
    // A silent render has no loudest window, and this lower bound keeps the division in levelDb
    // from being by zero; its levels then all sit at the floor.
    double reference = 1.0e-20;
    for (auto w : windows)
        reference = std::max (reference, w);

    auto levelDb = [&] (double meanSquare)
    { return std::max (floorDb, 10.0 * std::log10 (std::max (meanSquare, 1.0e-30) / reference)); };

    std::vector<double> profile;
    juce::dsp::FFT fft (fftOrder);
    std::vector<float> hann ((size_t)span);
    double windowEnergy = 0.0;
    for (int i = 0; i < span; ++i)
    {
        hann[(size_t)i] = (float)(0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (span - 1)));
        // The sum of the squared window weights is needed below to undo the energy the Hann window
        // removes.
        windowEnergy += (double)hann[(size_t)i] * hann[(size_t)i];
    }

    const int spanStarts[] = { heldNoteOnSample, heldNoteOnSample + 72000,
                               heldNoteOnSample + heldNoteLengthSamples + 4800 };
    // The in-place transform needs twice the FFT size as working space.
    std::vector<float> data ((size_t)fftSize * 2);
    for (auto start : spanStarts)
    {
        std::vector<double> power ((size_t)fftSize / 2 + 1, 0.0);
        for (int c = 0; c < 2; ++c)
        {
            // The transform leaves its magnitudes in data, so it is cleared for each channel. The
            // zeros past the span also pad 14400 samples to 16384, which gives bins about 2.93 Hz
            // apart.
            std::fill (data.begin(), data.end(), 0.0f);
            const auto* x = audio.getReadPointer (c);
            for (int i = 0; i < span && start + i < audio.getNumSamples(); ++i)
                data[(size_t)i] = x[start + i] * hann[(size_t)i];
            fft.performFrequencyOnlyForwardTransform (data.data(), true);
            for (size_t k = 0; k < power.size(); ++k)
                power[k] += (double)data[k] * data[k];
        }
        // A band's share of the span's mean square (one-sided spectrum, Hann energy taken out), per channel.
        for (int band = -13; band <= 12; ++band)
        {
            // Centres run from about 49.6 Hz at band -13 to 16 kHz at band 12. Each band reaches a
            // sixth of an octave to either side, so its upper edge is the next band's lower one,
            // and the half-open test below keeps a bin from counting twice.
            const double centre = 1000.0 * std::pow (2.0, band / 3.0);
            const double low = centre * std::pow (2.0, -1.0 / 6.0);
            const double high = centre * std::pow (2.0, 1.0 / 6.0);
            double sum = 0.0;
            // Bin 0 is the constant offset and belongs to no band.
            for (size_t k = 1; k < power.size(); ++k)
            {
                const double hz = (double)k * renderRate / fftSize;
                if (hz >= low && hz < high)
                    sum += power[k];
            }
            // The first 2 stands for the mirrored negative frequencies, division by FFT size and
            // window energy turns the power sum into a mean square (Parseval), and the last 2
            // averages the channels.
            profile.push_back (levelDb (2.0 * sum / ((double)fftSize * windowEnergy) / 2.0));
        }
    }

    // For a held-note render these 50 levels follow 3 x 26 = 78 band levels, 128 in all.
    // renderDistanceDb compares by position, so the order must be the same for each profile.
    for (auto w : windows)
        profile.push_back (levelDb (w));
    return profile;
}

double renderDistanceDb (const std::vector<double>& a, const std::vector<double>& b)
{
    // Profiles of different length, or empty ones, count as infinitely far apart, so they cannot
    // pass for near duplicates.
    if (a.size() != b.size() || a.empty())
        return std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    // Differences of 3 and 4 dB over two levels give the root of 12.5, about 3.54 dB.
    return std::sqrt (sum / (double)a.size());
}

} // namespace solvantrix::testing
