/*
 * Turns chained calls into one PresetEntry: each setter writes parameter values or descriptive
 * text and returns the builder, and finish() completes the entry and appends it to a list. Values
 * pass through set(), which keeps one entry per id, so the last call for a parameter wins and call
 * order matters. Modulations and macros share one running slot counter, while a step sequence
 * waits in pendingExtra until finish() moves it into the entry. Category, id, voicing and bass
 * brightening are settled only in finish(), so it has to come last.
 */
#include "presets/factory/PresetBuilder.h"

#include "core/SequencerSteps.h"
#include "engine/arp/SequenceState.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    constexpr int numMatrixSlots = 16;

    // Octave choices "32'", "16'", "8'", "4'", "2'"; anything unusual plays at 8'.
    int footageToOctave (int footage) noexcept
    {
        // The result is a choice index and not a number of octaves: 8' gives 2 and 4' gives 3.
        switch (footage)
        {
        case 32:
            return 0;
        case 16:
            return 1;
        case 4:
            return 3;
        case 2:
            return 4;
        default:
            return 2;
        }
    }

    // The fallback stands for a parameter the preset never set, so it has to match what the caller
    // assumes for a missing id.
    float readValue (const std::vector<ParamValue>& values, const char* id, float fallback)
    {
        for (const auto& v : values)
            if (v.id == id)
                return v.value;
        return fallback;
    }

    // Choices are stored as floats, so they are rounded and not truncated: 5.9999 still reads as
    // 6. A missing choice reads as 0.
    int readChoice (const std::vector<ParamValue>& values, const char* id)
    {
        return (int)std::lround (readValue (values, id, 0.0f));
    }

    // Callers count from 0 and the ids from 1: index 2 with "pw" gives "syn.osc3.pw".
    juce::String oscId (int index, const char* field)
    {
        return "syn.osc" + juce::String (index + 1) + "." + field;
    }

    juce::String lfoId (int index, const char* field)
    {
        return "syn.lfo" + juce::String (index + 1) + "." + field;
    }

    // Sub basses, kicks and dub basses live on their low end: opening their filter would thin them out.
    const juce::StringArray& unbrightenedBassSubcategories()
    {
        static const juce::StringArray list{ "Sub Bass", "Clean Sub", "Distorted Sub", "808", "Kick Bass", "Dub Bass" };
        return list;
    }
} // namespace

// An entry counts as a user preset until finish() gives it its category and factory flag.
PresetBuilder::PresetBuilder (const juce::String& name, const juce::String& subcategory,
                              const juce::String& description)
{
    entry.name = name;
    entry.category = "User";
    entry.isFactory = false;
    entry.meta.subcategory = subcategory;
    entry.meta.description = description;
}

// Replaces the value in place if the id exists, otherwise appends it. Because no id is stored
// twice, readValue() can stop at its first match.
PresetBuilder& PresetBuilder::set (const juce::String& id, float value)
{
    for (auto& v : entry.values)
    {
        if (v.id == id)
        {
            v.value = value;
            return *this;
        }
    }
    entry.values.push_back ({ id, value });
    return *this;
}

// Tags are appended, so a second call adds to the first one; range() and synthesis() replace their
// text.
PresetBuilder& PresetBuilder::genres (const juce::StringArray& tags)
{
    entry.meta.genres.addArray (tags);
    return *this;
}

PresetBuilder& PresetBuilder::character (const juce::StringArray& tags)
{
    entry.meta.character.addArray (tags);
    return *this;
}

PresetBuilder& PresetBuilder::range (const juce::String& text)
{
    entry.meta.range = text;
    return *this;
}

// Text set here keeps finish() from deriving its own from the parameter values.
PresetBuilder& PresetBuilder::synthesis (const juce::String& text)
{
    entry.meta.synthesis = text;
    return *this;
}

PresetBuilder& PresetBuilder::oscillator (int index, int wave, int footage, int coarse, float fine, float mix, float pw,
                                          float pan)
{
    // The fourth oscillator has its square at 3, so a pulse (4) asked of it becomes that square.
    set (oscId (index, "wave"), (float)(index == 3 && wave == 4 ? 3 : wave));
    set (oscId (index, "octave"), (float)footageToOctave (footage));
    set (oscId (index, "coarse"), (float)coarse);
    set (oscId (index, "fine"), fine);
    set ("syn.mix.osc" + juce::String (index + 1), mix);
    // Only the first three oscillators have a pulse width, so for the fourth the argument is
    // ignored.
    if (index < 3)
        set (oscId (index, "pw"), pw);
    return set (oscId (index, "pan"), pan);
}

PresetBuilder& PresetBuilder::digitalOscillator (int wave, int footage, float fine, float mix, float phaseDegrees)
{
    oscillator (3, wave, footage, 0, fine, mix, 50.0f, 0.0f);
    return set ("syn.osc4.phase", phaseDegrees);
}

PresetBuilder& PresetBuilder::unison (int voices, float detuneCents, float spread)
{
    set ("syn.uni.voices", (float)voices);
    set ("syn.uni.detune", detuneCents);
    return set ("syn.uni.spread", spread);
}

// Adds the wavetable without silencing oscillator 1; a pure wavetable preset has to set that level
// to 0 itself.
PresetBuilder& PresetBuilder::wavetable (int table, float position, float mix, int footage, float posEnv, float fine)
{
    set ("syn.wt.table", (float)table);
    set ("syn.wt.position", position);
    set ("syn.mix.wt", mix);
    set ("syn.wt.octave", (float)footageToOctave (footage));
    set ("syn.wt.posEnv", posEnv);
    set ("syn.wt.coarse", 0.0f);
    return set ("syn.wt.fine", fine);
}

PresetBuilder& PresetBuilder::filter (int mode, float cutoffHz, float reso, float envAmount, float keytrack,
                                      float drive)
{
    set ("syn.flt.mode", (float)mode);
    set ("syn.flt.cutoff", cutoffHz);
    set ("syn.flt.reso", reso);
    set ("syn.flt.envAmount", envAmount);
    set ("syn.flt.keytrack", keytrack);
    return set ("syn.flt.drive", drive);
}

PresetBuilder& PresetBuilder::ampEnvelope (float attackMs, float decayMs, float sustain, float releaseMs)
{
    set ("syn.amp.attack", attackMs);
    set ("syn.amp.decay", decayMs);
    set ("syn.amp.sustain", sustain);
    return set ("syn.amp.release", releaseMs);
}

// Writes the same envelope amount that filter() does, so it must be called after filter() or its
// amount is lost.
PresetBuilder& PresetBuilder::filterEnvelope (float attackMs, float decayMs, float sustain, float releaseMs,
                                              float amount)
{
    set ("syn.fenv.attack", attackMs);
    set ("syn.fenv.decay", decayMs);
    set ("syn.fenv.sustain", sustain);
    set ("syn.fenv.release", releaseMs);
    return set ("syn.flt.envAmount", amount);
}

PresetBuilder& PresetBuilder::modEnvelope3 (float attackMs, float decayMs, float sustain, float releaseMs, int dest,
                                            float amount)
{
    set ("syn.env3.attack", attackMs);
    set ("syn.env3.decay", decayMs);
    set ("syn.env3.sustain", sustain);
    set ("syn.env3.release", releaseMs);
    set ("syn.env3.dest", (float)dest);
    return set ("syn.env3.amount", amount);
}

PresetBuilder& PresetBuilder::modEnvelope4 (float attackMs, float decayMs, float sustain, float releaseMs, int dest,
                                            float amount)
{
    set ("syn.env4.attack", attackMs);
    set ("syn.env4.decay", decayMs);
    set ("syn.env4.sustain", sustain);
    set ("syn.env4.release", releaseMs);
    set ("syn.env4.dest", (float)dest);
    return set ("syn.env4.amount", amount);
}

// Writes the sync switch as off, so a free rate in Hz applies even if the same LFO was synced
// earlier in the chain.
PresetBuilder& PresetBuilder::lfo (int index, int shape, float rateHz, int dest, float amount, bool global,
                                   float fadeMs)
{
    set (lfoId (index, "shape"), (float)shape);
    set (lfoId (index, "rate"), rateHz);
    set (lfoId (index, "sync"), 0.0f);
    set (lfoId (index, "mode"), global ? 1.0f : 0.0f);
    set (lfoId (index, "fade"), fadeMs);
    set (lfoId (index, "dest"), (float)dest);
    return set (lfoId (index, "amount"), amount);
}

PresetBuilder& PresetBuilder::syncedLfo (int index, int shape, int division, int dest, float amount)
{
    // lfo() switches sync off, so the sync switch has to be written after this call. The 2 Hz is
    // only a filler for the rate argument.
    lfo (index, shape, 2.0f, dest, amount, true, 0.0f);
    set (lfoId (index, "sync"), 1.0f);
    return set (lfoId (index, "division"), (float)division);
}

PresetBuilder& PresetBuilder::allocateSlot (int source, int dest, float amount, int via)
{
    // Slots 3 to 16 are the builder's; a routing beyond the last slot has nowhere to go.
    jassert (nextMatrixSlot < numMatrixSlots);
    // The assertion works in debug builds only; in a release build this check drops the routing
    // and leaves the rest of the preset intact.
    if (nextMatrixSlot >= numMatrixSlots)
        return *this;

    const auto prefix = "syn.mtx" + juce::String (nextMatrixSlot + 1) + ".";
    set (prefix + "source", (float)source);
    set (prefix + "dest", (float)dest);
    set (prefix + "amount", amount);
    set (prefix + "via", (float)via);
    ++nextMatrixSlot;
    return *this;
}

PresetBuilder& PresetBuilder::modulation (int source, int dest, float amount, int via)
{
    return allocateSlot (source, dest, amount, via);
}

// A macro is a name, a start value and one matrix routing. Sources 17 to 24 are macros 1 to 8,
// hence 16 + number. Each call uses up a slot of the same pool as modulation().
PresetBuilder& PresetBuilder::macro (int number, const juce::String& name, int dest, float amount, float value)
{
    jassert (number >= 1 && number <= 8);
    entry.meta.macroNames[(size_t)juce::jlimit (0, 7, number - 1)] = name;
    set ("syn.macro" + juce::String (number), value);
    lastMacro = number;
    return allocateSlot (16 + number, dest, amount, 0);
}

// Takes another slot for the macro named last, so it must directly follow the macro() call it
// extends.
PresetBuilder& PresetBuilder::macroAlso (int dest, float amount)
{
    return allocateSlot (16 + lastMacro, dest, amount, 0);
}

// Slot 2 lies outside the builder's own range. Only its destination and amount are written; its
// source and via stay unset.
PresetBuilder& PresetBuilder::matrixSlot2 (int dest, float amount)
{
    set ("syn.mtx2.dest", (float)dest);
    return set ("syn.mtx2.amount", amount);
}

PresetBuilder& PresetBuilder::poly (int voices)
{
    set ("syn.voice.mode", 0.0f);
    return set ("syn.voice.count", (float)voices);
}

PresetBuilder& PresetBuilder::mono (float glideMs, bool legatoGlide)
{
    set ("syn.voice.mode", 1.0f);
    set ("syn.voice.glide", glideMs);
    return set ("syn.voice.glideMode", legatoGlide ? 1.0f : 0.0f);
}

// Mode 2 always gets the glide mode that mono() writes for legatoGlide.
PresetBuilder& PresetBuilder::legato (float glideMs)
{
    set ("syn.voice.mode", 2.0f);
    set ("syn.voice.glide", glideMs);
    return set ("syn.voice.glideMode", 1.0f);
}

PresetBuilder& PresetBuilder::analogDna (float drift, float spread, float warmth)
{
    set ("syn.dna.drift", drift);
    set ("syn.dna.spread", spread);
    return set ("syn.dna.warmth", warmth);
}

PresetBuilder& PresetBuilder::drive (float amount, float tone, float mix)
{
    set ("syn.fx.drive.on", 1.0f);
    set ("syn.fx.drive.amount", amount);
    set ("syn.fx.drive.tone", tone);
    return set ("syn.fx.drive.mix", mix);
}

PresetBuilder& PresetBuilder::distortion (int type, float amount, float tone, float mix)
{
    set ("syn.fx.dist.on", 1.0f);
    set ("syn.fx.dist.type", (float)type);
    set ("syn.fx.dist.amount", amount);
    set ("syn.fx.dist.tone", tone);
    return set ("syn.fx.dist.mix", mix);
}

PresetBuilder& PresetBuilder::eq (float lowDb, float midFreqHz, float midDb, float highDb)
{
    set ("syn.fx.eq.on", 1.0f);
    set ("syn.fx.eq.low", lowDb);
    set ("syn.fx.eq.midFreq", midFreqHz);
    set ("syn.fx.eq.mid", midDb);
    return set ("syn.fx.eq.high", highDb);
}

PresetBuilder& PresetBuilder::chorus (float rateHz, float depth, float mix)
{
    set ("syn.fx.chorus.on", 1.0f);
    set ("syn.fx.chorus.rate", rateHz);
    set ("syn.fx.chorus.depth", depth);
    return set ("syn.fx.chorus.mix", mix);
}

PresetBuilder& PresetBuilder::phaser (float rateHz, float depth, float feedback, float mix)
{
    set ("syn.fx.phaser.on", 1.0f);
    set ("syn.fx.phaser.rate", rateHz);
    set ("syn.fx.phaser.depth", depth);
    set ("syn.fx.phaser.feedback", feedback);
    return set ("syn.fx.phaser.mix", mix);
}

PresetBuilder& PresetBuilder::flanger (float rateHz, float depth, float feedback, float mix)
{
    set ("syn.fx.flanger.on", 1.0f);
    set ("syn.fx.flanger.rate", rateHz);
    set ("syn.fx.flanger.depth", depth);
    set ("syn.fx.flanger.feedback", feedback);
    return set ("syn.fx.flanger.mix", mix);
}

// Mix comes before tone in the arguments: (6, 30, 15, 55, true) means feedback 30, mix 15 and tone
// 55. The tempo text is shared with sequence() and arpeggiator(), so the last of the three to be
// called decides it.
PresetBuilder& PresetBuilder::syncedDelay (int division, float feedback, float mix, float tone, bool pingpong)
{
    set ("syn.fx.delay.on", 1.0f);
    set ("syn.fx.delay.sync", 1.0f);
    set ("syn.fx.delay.division", (float)division);
    set ("syn.fx.delay.feedback", feedback);
    set ("syn.fx.delay.tone", tone);
    set ("syn.fx.delay.pingpong", pingpong ? 1.0f : 0.0f);
    entry.meta.tempo = "Delay synced to the host tempo";
    return set ("syn.fx.delay.mix", mix);
}

// The third argument is the mix and the fourth the width, unlike the order in which they are
// written below.
PresetBuilder& PresetBuilder::reverb (float size, float damping, float mix, float width)
{
    set ("syn.fx.reverb.on", 1.0f);
    set ("syn.fx.reverb.size", size);
    set ("syn.fx.reverb.damping", damping);
    set ("syn.fx.reverb.width", width);
    return set ("syn.fx.reverb.mix", mix);
}

PresetBuilder& PresetBuilder::width (float amount)
{
    set ("syn.fx.width.on", 1.0f);
    return set ("syn.fx.width.amount", amount);
}

// Translates plain step records into the grid that is saved with the preset. Mode 2 here and mode
// 1 in arpeggiator() share one parameter, so the later call decides which of them plays.
PresetBuilder& PresetBuilder::sequence (const std::vector<SequenceStepRecord>& steps, int rate, float swing)
{
    set ("syn.perf.mode", 2.0f);
    set ("syn.seq.rate", (float)rate);
    set ("syn.seq.swing", swing);
    set ("syn.perf.latch", 0.0f);

    const auto n = (int)steps.size();
    // The length is a choice index: up to 16 records give 0, up to 32 give 1 and more give 2, so a
    // 20-step pattern gets 1.
    set ("syn.seq.length", n > 32 ? 2.0f : (n > 16 ? 1.0f : 0.0f));

    SequencerSteps grid; // every step starts as the default step
    for (int i = 0; i < n; ++i)
    {
        const auto& record = steps[(size_t)i];
        auto& step = grid[juce::jmin (i, SequencerSteps::numSteps - 1)];
        // A velocity of 0 marks a rest. Below, velocity 127 becomes 1.0 and a gate of 50 becomes
        // 0.5.
        step.on.store (record.velocity > 0);
        step.pitch.store (record.pitch);
        step.velocity.store ((float)record.velocity / 127.0f);
        step.gate.store ((float)record.gate / 100.0f);
        step.ratchet.store (record.ratchet);
        step.mod.store (record.mod);
        step.probability.store (record.probability);
    }

    // A short pattern repeats across all 64 steps.
    for (int j = n; j < SequencerSteps::numSteps; ++j)
    {
        // With 16 records, step 35 copies step 3, since 35 % 16 is 3. The jmax avoids a division
        // by zero for an empty pattern, where every step copies the default step 0. The fields are
        // copied one at a time through load() and store().
        const auto& from = grid[j % juce::jmax (n, 1)];
        auto& to = grid[j];
        to.on.store (from.on.load());
        to.pitch.store (from.pitch.load());
        to.velocity.store (from.velocity.load());
        to.gate.store (from.gate.load());
        to.probability.store (from.probability.load());
        to.ratchet.store (from.ratchet.load());
        to.mod.store (from.mod.load());
    }

    // Held here until finish() attaches it to the entry.
    pendingExtra = writeSequenceState (grid);
    entry.meta.tempo = "Sequencer synced to the host tempo";
    return *this;
}

PresetBuilder& PresetBuilder::arpeggiator (int pattern, int rate, int octaves, float gate, float swing)
{
    set ("syn.perf.mode", 1.0f);
    set ("syn.arp.pattern", (float)pattern);
    set ("syn.arp.rate", (float)rate);
    set ("syn.arp.octaves", (float)octaves);
    set ("syn.arp.gate", gate);
    set ("syn.arp.swing", swing);
    set ("syn.perf.latch", 0.0f);
    entry.meta.tempo = "Arpeggiator synced to the host tempo";
    return *this;
}

// Doubles the filter cutoff of bass presets, judged by category and subcategory, so both must be
// set before it runs.
void PresetBuilder::brightenBass (PresetEntry& target)
{
    if (!target.category.contains ("Bass"))
        return;
    if (unbrightenedBassSubcategories().contains (target.meta.subcategory))
        return;
    // Modes above 2 include band-pass, formant and comb. Doubling a comb's cutoff would raise its
    // pitch by an octave.
    if (readChoice (target.values, "syn.flt.mode") > 2)
        return;

    const auto cutoff = readValue (target.values, "syn.flt.cutoff", 12000.0f);
    // Capped at 20 kHz: 900 Hz becomes 1800 Hz, while a preset without a cutoff counts as 12000 Hz
    // and ends at 20000 Hz.
    const auto brighter = juce::jmin (cutoff * 2.0f, 20000.0f);
    for (auto& v : target.values)
    {
        if (v.id == "syn.flt.cutoff")
        {
            v.value = brighter;
            return;
        }
    }
    target.values.push_back ({ "syn.flt.cutoff", brighter });
}

// Derives the text from the levels and switches that are on, in a fixed order. Glass Pluck gives
// "Analog subtractive, FM".
juce::String PresetBuilder::describeSynthesis (const std::vector<ParamValue>& values)
{
    juce::StringArray words;
    // Oscillator 1 counts as sounding at 100 unless set otherwise; the other sources count as
    // silent.
    if (readValue (values, "syn.mix.osc1", 100.0f) > 0.0f || readValue (values, "syn.mix.osc2", 0.0f) > 0.0f ||
        readValue (values, "syn.mix.osc3", 0.0f) > 0.0f)
        words.add ("Analog subtractive");
    if (readValue (values, "syn.mix.osc4", 0.0f) > 0.0f)
        words.add ("Digital oscillator");
    if (readValue (values, "syn.mix.wt", 0.0f) > 0.0f)
        words.add ("Wavetable");
    if (readValue (values, "syn.mod.fm", 0.0f) > 0.0f)
        words.add ("FM");
    if (readValue (values, "syn.mix.ring", 0.0f) > 0.0f)
        words.add ("Ring modulation");
    if (readValue (values, "syn.mod.sync", 0.0f) > 0.5f)
        words.add ("Hard sync");

    const auto mode = readChoice (values, "syn.flt.mode");
    if (mode == 6)
        words.add ("Formant filter");
    else if (mode == 7)
        words.add ("Comb filter");

    return words.joinIntoString (", ");
}

void PresetBuilder::finish (std::vector<PresetEntry>& list, const juce::String& category, const juce::String& code,
                            int number)
{
    entry.category = category;
    entry.isFactory = true;
    // Needs the final category from above and must run before the entry is copied into the list.
    brightenBass (entry);

    // The number is padded to two digits, so code "PL" with 1 gives "PL-01".
    entry.meta.id = code + "-" + juce::String (number).paddedLeft ('0', 2);
    entry.meta.author = "ORMIVALENTRAXUS factory";
    if (entry.meta.synthesis.isEmpty())
        entry.meta.synthesis = describeSynthesis (entry.values);

    const auto mode = readChoice (entry.values, "syn.voice.mode");
    entry.meta.voicing = mode == 1 ? "Mono" : (mode == 2 ? "Mono, legato" : "Poly");

    // Every preset gets an EXTRA element, empty if there is no sequence. release() hands the
    // sequence to the XML tree, which then owns and deletes it, so the builder no longer holds it
    // afterwards.
    auto extra = std::make_shared<juce::XmlElement> ("EXTRA");
    if (pendingExtra != nullptr)
        extra->addChildElement (pendingExtra.release());
    entry.extra = std::move (extra);

    list.push_back (entry);
}

} // namespace solvantrix
