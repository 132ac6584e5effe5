/*
 * Builds the golden cases, renders one of them offline, and reads and writes the sample files that
 * renders are compared with. voiceCases crosses each patch with four quality levels, and
 * effectCases adds two fixed cases. A Case carries its settings and length, while render picks the
 * MIDI script from the case name. render applies the settings, prepares the processor and then
 * feeds it block by block, placing events by their time from the start, so the host block size
 * does not move them. The file functions turn a case name and block size into a path, and treat
 * the content as bare floats whose expected count the caller supplies.
 */
#include "GoldenCases.h"

#include "core/SolvantrixAudioProcessor.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace solvantrix::golden
{

namespace
{
    // The time is absolute, so one script serves any host block size; render subtracts the start
    // of the current block to get the offset the processor needs.
    struct TimedEvent
    {
        int sample; // from the start of the render
        juce::MidiMessage message;
    };

    // A chord, a late low note, releases, a bend and the mod wheel: every voice path and the
    // modulation step boundaries inside and across host blocks (the times are those of ten blocks of
    // 512, as the first recordings had them).
    std::vector<TimedEvent> voiceScript()
    {
        // Events must be added in order of time: render walks the list once with a single cursor,
        // so an event placed after a later one would be held back behind it.
        std::vector<TimedEvent> events;

        // Of these six notes only 60 and 64 are released below; the others are held to the end of
        // the render.
        for (int note : { 48, 55, 60, 64, 67, 72 })
            events.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8)100) });

        // Sample 1124: offset 100 in the third block of 512, but offset 24 in the block of 100
        // that starts at 1100.
        events.push_back ({ 2 * 512 + 100, juce::MidiMessage::noteOn (1, 36, (juce::uint8)127) });
        events.push_back ({ 4 * 512 + 7, juce::MidiMessage::noteOff (1, 60) });
        events.push_back ({ 4 * 512 + 300, juce::MidiMessage::noteOff (1, 64) });
        // The wheel's centre is 8192, so 12000 bends upwards.
        events.push_back ({ 5 * 512 + 33, juce::MidiMessage::pitchWheel (1, 12000) });
        events.push_back ({ 6 * 512 + 250, juce::MidiMessage::controllerEvent (1, 1, 90) });
        // Sample 4607 is the last one of the ninth block of 512, and also the last one of a block
        // of 64, so the note starts right at a block's edge.
        events.push_back ({ 8 * 512 + 511, juce::MidiMessage::noteOn (1, 79, (juce::uint8)60) });
        return events;
    }

    // Short notes, then silence: the effects' tails after the input ends.
    std::vector<TimedEvent> effectScript()
    {
        std::vector<TimedEvent> events;

        for (int note : { 48, 60, 67 })
            events.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8)110) });

        // Starts while the first three notes are still held, so the effects get new input on top
        // of a running sound.
        events.push_back ({ 3000, juce::MidiMessage::noteOn (1, 72, (juce::uint8)90) });

        // With the last release at 4500 and a length of 12288, 7788 samples remain for the
        // releases and tails.
        for (int note : { 48, 60, 67, 72 })
            events.push_back ({ 4500, juce::MidiMessage::noteOff (1, note) });

        return events;
    }

    // 5120 samples, which leaves 513 from the script's last event at 4607. A new length changes
    // the size of the recorded files, and readFloats rejects a file of another size.
    constexpr int voiceSamples = 10 * 512;
    constexpr int effectSamples = 24 * 512;
    // Indexed by the value given to main.quality. The names become part of the case names and so
    // of the file names; changing one makes the lookup miss its recordings.
    constexpr const char* qualityNames[] = { "Eco", "Normal", "High", "Ultra" };

    struct Patch
    {
        // Must not begin with "rack" or "lab", because isEffectCase would then give the patch the
        // effect script.
        const char* name;
        std::vector<Setting> settings;
    };

    // Parameters a patch does not list keep the processor's defaults, which is why "default" has
    // an empty list. Changing a parameter's default can therefore alter the renders of patches
    // that never mention it.
    std::vector<Patch> voicePatches()
    {
        return {
            { "default", {} },
            { "heavy",
              { { "syn.osc1.wave", 2 },
                { "syn.osc2.wave", 2 },
                { "syn.osc3.wave", 2 },
                { "syn.mix.osc1", 100 },
                { "syn.mix.osc2", 100 },
                { "syn.mix.osc3", 100 },
                { "syn.uni.voices", 8 },
                { "syn.uni.spread", 100 },
                { "syn.flt.mode", 0 },
                { "syn.flt.drive", 60 } } },

            // Filter 1 in each of its other modes, its cutoff moved by the filter envelope.
            { "ladder12",
              { { "syn.flt.mode", 1 },
                { "syn.flt.reso", 75 },
                { "syn.flt.cutoff", 900 },
                { "syn.flt.envAmount", 60 } } },
            { "svf-lp",
              { { "syn.flt.mode", 2 },
                { "syn.flt.reso", 60 },
                { "syn.flt.cutoff", 1500 },
                { "syn.flt.envAmount", 40 } } },
            { "svf-hp",
              { { "syn.flt.mode", 3 },
                { "syn.flt.reso", 40 },
                { "syn.flt.cutoff", 700 },
                { "syn.flt.envAmount", -30 } } },
            { "svf-bp",
              { { "syn.flt.mode", 4 },
                { "syn.flt.reso", 80 },
                { "syn.flt.cutoff", 1200 },
                { "syn.flt.envAmount", 50 } } },
            { "svf-notch",
              { { "syn.flt.mode", 5 }, { "syn.flt.reso", 30 }, { "syn.flt.cutoff", 2000 }, { "syn.dna.warmth", 60 } } },
            { "formant",
              { { "syn.flt.mode", 6 },
                { "syn.flt.reso", 50 },
                { "syn.flt.cutoff", 600 },
                { "syn.flt.envAmount", 70 } } },
            { "comb",
              { { "syn.flt.mode", 7 }, { "syn.flt.reso", 85 }, { "syn.flt.cutoff", 400 }, { "syn.flt.drive", 40 } } },

            // The two routings with filter 2, Analog DNA spread and drift on.
            { "serial",
              { { "syn.flt.routing", 1 },
                { "syn.flt.mode", 0 },
                { "syn.flt.reso", 50 },
                { "syn.flt2.mode", 3 },
                { "syn.flt2.cutoff", 300 },
                { "syn.flt2.reso", 40 },
                { "syn.dna.spread", 80 },
                { "syn.dna.drift", 70 } } },
            { "parallel",
              { { "syn.flt.routing", 2 },
                { "syn.flt.mode", 7 },
                { "syn.flt.reso", 60 },
                { "syn.flt2.mode", 6 },
                { "syn.flt2.cutoff", 900 },
                { "syn.flt.balance", 35 },
                { "syn.flt.drive", 30 },
                { "syn.dna.warmth", 40 } } },

            // Every oscillator, FM 3>1, cross modulation, sync, ring, sub and noise.
            { "osc-fm-sync",
              { { "syn.osc1.wave", 2 },
                { "syn.osc2.wave", 3 },
                { "syn.osc2.coarse", 7 },
                { "syn.mix.osc2", 80 },
                { "syn.osc3.wave", 0 },
                { "syn.osc3.octave", 3 },
                { "syn.mix.osc3", 30 },
                { "syn.mod.fm", 40 },
                { "syn.mod.cross", 30 },
                { "syn.mod.sync", 1 } } },
            { "osc-ring-sub-noise",
              { { "syn.osc1.wave", 4 },
                { "syn.osc1.pw", 25 },
                { "syn.osc2.wave", 1 },
                { "syn.osc2.fine", 30 },
                { "syn.mix.osc2", 70 },
                { "syn.mix.ring", 50 },
                { "syn.mix.sub", 60 },
                { "syn.sub.octave", 1 },
                { "syn.sub.wave", 1 },
                { "syn.mix.noise", 20 },
                { "syn.lfo1.dest", 7 }, // pulse width
                { "syn.lfo1.amount", 60 } } },
            { "osc-digital-wavetable",
              { { "syn.osc1.wave", 0 },
                { "syn.mix.osc1", 50 },
                { "syn.osc4.wave", 3 },
                { "syn.mix.osc4", 80 },
                { "syn.osc4.pan", -60 },
                { "syn.mix.wt", 90 },
                { "syn.wt.posEnv", 60 },
                { "syn.wt.pan", 50 },
                { "syn.lfo2.dest", 8 }, // wavetable position
                { "syn.lfo2.amount", 40 } } },

            // Each oscillator's own pitch moved by its own LFO, the others held.
            { "osc-pitch-mod",
              { { "syn.mix.osc2", 70 },
                { "syn.osc2.wave", 3 },
                { "syn.mix.osc4", 60 },
                { "syn.mix.wt", 50 },
                { "syn.lfo1.dest", 3 }, // osc 2 pitch
                { "syn.lfo1.amount", 20 },
                { "syn.lfo2.dest", 5 }, // digital pitch
                { "syn.lfo2.amount", 15 },
                { "syn.lfo3.dest", 6 }, // wavetable pitch
                { "syn.lfo3.amount", 10 },
                { "syn.lfo3.rate", 7 } } },

            // Unison layouts.
            { "super",
              { { "syn.uni.mode", 1 }, { "syn.uni.voices", 5 }, { "syn.uni.detune", 45 }, { "syn.uni.spread", 80 } } },
            { "chord",
              { { "syn.uni.mode", 2 }, { "syn.uni.voices", 4 }, { "syn.uni.chord", 2 }, { "syn.osc1.wave", 3 } } },

            // Short decays: every envelope reaches its sustain inside the render, at its own sample.
            { "short-decay",
              { { "syn.amp.attack", 1 },
                { "syn.amp.decay", 25 },
                { "syn.amp.sustain", 40 },
                { "syn.fenv.attack", 2 },
                { "syn.fenv.decay", 40 },
                { "syn.fenv.sustain", 20 },
                { "syn.flt.envAmount", 50 } } },

            // Shorter still, with the pan and the level moved by LFOs: the held chord's envelopes snap to
            // their sustain while its output gains ramp.
            { "moving-gains",
              { { "syn.amp.attack", 1 },
                { "syn.amp.decay", 8 },
                { "syn.amp.sustain", 50 },
                { "syn.fenv.attack", 1 },
                { "syn.fenv.decay", 12 },
                { "syn.fenv.sustain", 30 },
                { "syn.flt.envAmount", 50 },
                { "syn.lfo1.dest", 16 }, // pan
                { "syn.lfo1.amount", 60 },
                { "syn.lfo2.dest", 15 }, // amplitude
                { "syn.lfo2.amount", 40 },
                { "syn.lfo2.rate", 9 } } },

            // One voice: glide always, and legato glide between overlapping notes.
            { "mono", { { "syn.voice.mode", 1 }, { "syn.voice.glide", 80 } } },
            { "legato", { { "syn.voice.mode", 2 }, { "syn.voice.glide", 120 }, { "syn.voice.glideMode", 1 } } },
        };
    }

    // The result is null when the lookup finds nothing or the parameter is not a ranged one;
    // render checks for this before using it.
    juce::RangedAudioParameter* find (SolvantrixAudioProcessor& p, const char* id)
    {
        return dynamic_cast<juce::RangedAudioParameter*> (p.getParameterTree().getParameter (id));
    }

    // rfind with position 0 can match only at the start, so this is a prefix test: "rack-all-on"
    // passes, while "ladder12-Eco" does not, as it begins with "lad" and not "lab".
    bool isEffectCase (const Case& c)
    {
        return c.name.rfind ("rack", 0) == 0 || c.name.rfind ("lab", 0) == 0;
    }
} // namespace

std::vector<Case> voiceCases()
{
    std::vector<Case> cases;

    for (const auto& patch : voicePatches())
        for (int quality = 0; quality < 4; ++quality)
        {
            // Patch "heavy" at quality 2 becomes "heavy-High".
            Case c{ std::string (patch.name) + "-" + qualityNames[quality], {}, voiceSamples };
            // Quality goes in first, and render applies settings in order, so a patch that listed
            // main.quality itself would override it.
            c.settings.push_back ({ "main.quality", (float)quality });
            c.settings.insert (c.settings.end(), patch.settings.begin(), patch.settings.end());
            cases.push_back (std::move (c));
        }

    return cases;
}

// Both names begin with a prefix that isEffectCase knows, which is what gets them the effect
// script; a further effect case needs such a name too.
std::vector<Case> effectCases()
{
    // Short delay times, so that the repeats fall inside the render.
    Case rack{ "rack-all-on",
               { { "main.quality", 1 },           { "syn.osc1.pan", -40 },       { "syn.fx.drive.on", 1 },
                 { "syn.fx.dist.on", 1 },         { "syn.fx.dist.type", 1 },     { "syn.fx.eq.on", 1 },
                 { "syn.fx.eq.low", 6 },          { "syn.fx.eq.mid", -4 },       { "syn.fx.eq.high", 5 },
                 { "syn.fx.chorus.on", 1 },       { "syn.fx.phaser.on", 1 },     { "syn.fx.flanger.on", 1 },
                 { "syn.fx.delay.on", 1 },        { "syn.fx.delay.sync", 0 },    { "syn.fx.delay.time", 60 },
                 { "syn.fx.delay.feedback", 60 }, { "syn.fx.reverb.on", 1 },     { "syn.fx.reverb.type", 1 },
                 { "syn.fx.width.on", 1 },        { "syn.fx.width.amount", 150 } },
               effectSamples };

    Case lab{ "lab-all-on", { { "main.quality", 1 }, { "lofi.enable", 1 } }, effectSamples };

    for (const char* stage : { "lofi.tube.on", "lofi.tape.on", "lofi.motion.on", "lofi.echo.on" })
        lab.settings.push_back ({ stage, 1 });

    lab.settings.push_back ({ "lofi.echo.time", 50 });
    lab.settings.push_back ({ "lofi.echo.feedback", 70 });

    // Paired by index with levelIds: the loop below takes its count from this array, so both must
    // have the same length and order.
    static const char* const generatorIds[] = {
        "lofi.hiss.on", "lofi.surface.on", "lofi.crackle.on", "lofi.clicks.on", "lofi.pops.on",
        "lofi.dust.on", "lofi.mech.on",    "lofi.hum.on",     "lofi.rumble.on", "lofi.background.on",
    };
    static const char* const levelIds[] = {
        "lofi.hiss.level", "lofi.surface.level", "lofi.crackle.level", "lofi.clicks.level", "lofi.pops.level",
        "lofi.dust.level", "lofi.mech.level",    "lofi.hum.level",     "lofi.rumble.level", "lofi.background.level",
    };

    for (size_t g = 0; g < std::size (generatorIds); ++g)
    {
        lab.settings.push_back ({ generatorIds[g], 1 });
        lab.settings.push_back ({ levelIds[g], -24 }); // loud enough to weigh in the comparison
    }

    return { rack, lab };
}

// blockSize must be above zero, since the loop advances by it.
std::vector<float> render (const Case& c, int blockSize)
{
    auto processor = std::make_unique<SolvantrixAudioProcessor> (false);

    for (const auto& s : c.settings)
    {
        auto* parameter = find (*processor, s.id);

        // Giving up is better than skipping the setting, which would render a different patch
        // under this case's name.
        if (parameter == nullptr)
            return {};

        // The host call takes a normalised value from 0 to 1, so the plain value is first mapped
        // through the parameter's own range.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (s.value));
    }

    // prepareToPlay does not store the rate and block size in the JUCE base class; this call does,
    // so that getSampleRate and getBlockSize agree with what is passed next.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    const auto events = isEffectCase (c) ? effectScript() : voiceScript();
    const auto total = c.numSamples;
    // The channels lie one after the other, not interleaved: with a total of 5120, right sample
    // 100 is at index 5220.
    std::vector<float> out ((size_t)total * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    // Kept across blocks, so that each event is sent once.
    size_t next = 0;

    for (int start = 0; start < total; start += blockSize)
    {
        // The last block may be short: 5120 samples in blocks of 100 end with one of 20.
        const auto n = std::min (blockSize, total - start);
        // The final true keeps the existing allocation when the size shrinks.
        buffer.setSize (2, n, false, false, true);
        // The buffer still holds the previous block's output, which would otherwise go back in as
        // input.
        buffer.clear();
        juce::MidiBuffer midi;

        // The comparison is strict because an event at start + n belongs to the next block, at
        // offset 0.
        while (next < events.size() && events[next].sample < start + n)
        {
            midi.addEvent (events[next].message, events[next].sample - start);
            ++next;
        }

        processor->processBlock (buffer, midi);

        // Copies the bytes unchanged, as the comparison is bit for bit; the offset skips whole
        // channels first, then the blocks already done.
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy (out.data() + (size_t)ch * (size_t)total + (size_t)start, buffer.getReadPointer (ch),
                         sizeof (float) * (size_t)n);
    }

    processor->releaseResources();
    return out;
}

std::filesystem::path goldenDirectory()
{
    return SOLVANTRIX_GOLDEN_DIR;
}

std::filesystem::path ownFileFor (const Case& c, int blockSize)
{
    const auto suffix = blockSize == recordedBlock ? std::string() : "@" + std::to_string (blockSize);
    return goldenDirectory() / (c.name + suffix + ".f32");
}

std::filesystem::path goldenFileFor (const Case& c, int blockSize)
{
    const auto own = ownFileFor (c, blockSize);
    // A block size's own file wins whenever it exists, even if its render has come to equal the
    // 512 one. The fallback is not checked for existence, so a missing recording shows up when
    // readFloats fails.
    return std::filesystem::exists (own) ? own : ownFileFor (c, recordedBlock);
}

// Succeeds only when the file holds exactly count floats. If it cannot be opened, out is left as
// it was; if the length is wrong, out has already been overwritten.
bool readFloats (const std::filesystem::path& path, std::vector<float>& out, size_t count)
{
    std::ifstream file (path, std::ios::binary);

    if (!file.good())
        return false;

    out.assign (count, 0.0f);
    file.read (reinterpret_cast<char*> (out.data()), (std::streamsize) (count * sizeof (float)));
    // gcount catches a file that is too short, and peek one that is too long. A voice case needs
    // 5120 * 2 * 4 = 40960 bytes.
    return file.gcount() == (std::streamsize) (count * sizeof (float)) && file.peek() == std::char_traits<char>::eof();
}

bool writeFloats (const std::filesystem::path& path, const std::vector<float>& samples)
{
    // Truncating matters when a shorter render replaces a longer one, since readFloats refuses
    // leftover bytes. The directory must already exist, as opening the file does not create it.
    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file.write (reinterpret_cast<const char*> (samples.data()), (std::streamsize) (samples.size() * sizeof (float)));
    return file.good();
}

} // namespace solvantrix::golden
