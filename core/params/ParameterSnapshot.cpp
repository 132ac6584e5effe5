/*
 * Turns parameter values into the records that the engine and the effects read. Binding looks up
 * each ID once and keeps its raw value pointer; the read methods then go through those pointers
 * and convert. The synth read is a template over its source of values, so live values and a stored
 * map share one set of conversions, while the effect and performance reads use live values only.
 * Binding has to succeed first: the public reads test the bound flag and otherwise return
 * defaults, which keeps them from following null pointers.
 */
#include "core/params/ParameterSnapshot.h"

#include "core/params/ChoiceLists.h"

#include <cmath>
#include <limits>

namespace solvantrix
{

namespace
{
    using Raw = ParameterSnapshot::Raw;

    // The live tree: one relaxed load per field.
    struct LiveValues
    {
        // Relaxed order is enough for a single value, but a record can mix values from before and
        // after a change that arrives while it is being read.
        float operator() (Raw value) const noexcept { return value->load (std::memory_order_relaxed); }
    };

    // A map of stored values over the live tree. Stored values are made legal by the parameter's range
    // before they count, so a corner read from a file can never push a field past what a knob can reach.
    struct MappedValues
    {
        // Held by reference, so the map must outlive this reader; readSynthParamsFromMap uses the
        // reader only within one call.
        const RawValueMap& map;
        const std::unordered_map<Raw, const juce::RangedAudioParameter*>& parameterOfValue;

        float operator() (Raw value) const
        {
            // The key is the address of the raw value, the same one that bind stored, so no ID
            // text is compared.
            const auto entry = map.find (value);

            // A missing entry and a non-finite one take the same way out, so a partial map still
            // yields a complete record.
            if (entry == map.end() || !std::isfinite (entry->second))
                return value->load (std::memory_order_relaxed);

            // The pointers passed in by readSynth were registered during binding, so this lookup
            // finds their range; the unsnapped return below is only a fallback.
            if (const auto parameter = parameterOfValue.find (value); parameter != parameterOfValue.end())
                return parameter->second->getNormalisableRange().snapToLegalValue (entry->second);

            return entry->second;
        }
    };

    // Scales without clamping and keeps the sign: 50 becomes 0.5 and -100 becomes -1.
    constexpr float percent (float v) noexcept
    {
        return v * 0.01f;
    }
    // Gives a fraction of a full turn: 90 becomes 0.25. 360 becomes 1 and is not wrapped to 0.
    constexpr float degrees (float v) noexcept
    {
        return v / 360.0f;
    }
    // NaN fails the comparison and therefore reads as off.
    constexpr bool isOn (float v) noexcept
    {
        return v >= 0.5f;
    }

    // Rounded half to even and clamped; NaN gives the lowest index.
    int index (float v, int lowest, int highest) noexcept
    {
        // Follows the current rounding mode, which by default sends ties to the even neighbour:
        // 2.5 gives 2 and 3.5 gives 4.
        const auto r = std::nearbyint (v);

        // Written as a negated comparison because NaN fails every ordering test; a plain "less
        // than" would let it through to the cast.
        if (!(r >= (float)lowest))
            return lowest;

        // The upper limit is tested before the cast, so 9 against a highest index of 4 gives 4.
        return r > (float)highest ? highest : (int)r;
    }

    // Rounded half to even, not clamped to a list (the engine clamps counts itself); kept inside int.
    int integer (float v) noexcept
    {
        // NaN is replaced by 0 first, because index would otherwise turn it into the lowest int.
        return index (std::isnan (v) ? 0.0f : v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    float volumeGain (float db) noexcept
    {
        // The conversion alone would leave a gain of about 0.004 at -48 dB, so the floor is cut to
        // true silence. NaN also fails the test and gives 0.
        return db > -48.0f ? juce::Decibels::decibelsToGain (db) : 0.0f;
    }

    // The values fill EnvelopeParams by position, so their order must match its fields. Only
    // sustain is a percentage; the three times pass through unscaled.
    template <typename Values>
    EnvelopeParams readEnvelope (const ParameterSnapshot::EnvelopePointers& p, const Values& v)
    {
        return { v (p.attack), v (p.decay), percent (v (p.sustain)), v (p.release) };
    }

    template <typename Values>
    FilterParams readFilter (const ParameterSnapshot::FilterPointers& p, const Values& v)
    {
        FilterParams f;
        f.mode = index (v (p.mode), 0, 7);
        f.cutoff = v (p.cutoff);
        f.resonance = percent (v (p.resonance));
        f.keytrack = percent (v (p.keytrack));
        // Uses a factor of 0.05, not the 0.01 of a percentage: 100 becomes 5.
        f.envAmount = v (p.envAmount) * 0.05f;
        return f;
    }

    // Needs a completed bind, since pointers are followed without a null test. The exceptions are
    // an oscillator's wave, pulse width and phase, which bindSynth leaves null where the
    // oscillator has no such parameter. The wavetable itself is not set here; readSynthParams adds
    // it afterwards.
    template <typename Values>
    SynthParams readSynth (const ParameterSnapshot::SynthPointers& p, const Values& v)
    {
        SynthParams s;

        s.wtPosition = percent (v (p.wtPosition));
        s.wtPositionEnv = percent (v (p.wtPositionEnv));

        for (int i = 0; i < SynthParams::numOscillators; ++i)
        {
            const auto& op = p.osc[(size_t)i];
            auto& o = s.osc[(size_t)i];

            // The digital oscillator accepts wave indices 0 to 3, the others that have a wave
            // choice 0 to 4.
            if (op.wave != nullptr)
                o.wave = index (v (op.wave), 0, i == SynthParams::digitalOsc ? 3 : 4);
            else
                o.wave = 0; // the wavetable oscillator has no wave choice

            // The list index is clamped before the shift, so 0 to 4 becomes -2 to 2 and index 2
            // means no transposition.
            o.octave = index (v (op.octave), 0, 4) - 2;
            o.coarse = integer (v (op.coarse));
            o.fine = v (op.fine);
            // Oscillators without a width parameter get 0.5, the same as a setting of 50 %.
            o.pulseWidth = op.pulseWidth != nullptr ? percent (v (op.pulseWidth)) : 0.5f;
            o.level = percent (v (op.level));
            o.pan = percent (v (op.pan));
            o.phase = op.phase != nullptr ? degrees (v (op.phase)) : 0.0f;
        }

        s.noiseLevel = percent (v (p.noiseLevel));
        // Index 0 becomes 1 and index 1 becomes 2.
        s.subOctave = index (v (p.subOctave), 0, 1) + 1;
        s.subWave = index (v (p.subWave), 0, 1) == 0 ? 3 : 0; // "Square" is wave code 3, "Sine" code 0
        s.subLevel = percent (v (p.subLevel));
        s.ringLevel = percent (v (p.ringLevel));
        s.fmAmount = percent (v (p.fmAmount));
        s.crossAmount = percent (v (p.crossAmount));
        s.hardSync = isOn (v (p.hardSync));

        s.unisonVoices = integer (v (p.unisonVoices));
        s.unisonDetune = v (p.unisonDetune);
        s.unisonSpread = percent (v (p.unisonSpread));
        s.unisonMode = index (v (p.unisonMode), 0, 2);
        s.unisonChord = index (v (p.unisonChord), 0, 24);
        s.envCurve = percent (v (p.envCurve));

        s.filter1 = readFilter (p.filter1, v);
        s.filter2 = readFilter (p.filter2, v);
        s.filterRouting = index (v (p.filterRouting), 0, 2);
        s.filterBalance = percent (v (p.filterBalance));
        s.filterDrive = percent (v (p.filterDrive));
        s.dnaDrift = percent (v (p.dnaDrift));
        s.dnaSpread = percent (v (p.dnaSpread));
        s.dnaWarmth = percent (v (p.dnaWarmth));

        s.ampEnv = readEnvelope (p.ampEnv, v);
        s.filterEnv = readEnvelope (p.filterEnv, v);
        s.env3 = readEnvelope (p.env3, v);
        s.env4 = readEnvelope (p.env4, v);
        // Envelope, LFO and matrix destinations are all clamped to 0 to 30, so a longer
        // destination list needs the limit raised in each of these places.
        s.env3Dest = index (v (p.env3Dest), 0, 30);
        s.env4Dest = index (v (p.env4Dest), 0, 30);
        s.env3Amount = percent (v (p.env3Amount));
        s.env4Amount = percent (v (p.env4Amount));

        for (size_t i = 0; i < s.lfo.size(); ++i)
        {
            const auto& lp = p.lfo[i];
            auto& l = s.lfo[i];
            l.shape = index (v (lp.shape), 0, 6);
            l.rate = v (lp.rate);
            l.sync = isOn (v (lp.sync));
            // The clamp keeps the table subscript within 0 to 15 whatever value is stored. The
            // beats are filled in even when sync is off; the sync flag travels beside them.
            l.divisionBeats = lfoDivisionBeats[(size_t)index (v (lp.division), 0, 15)];
            l.global = index (v (lp.mode), 0, 1) == 1;
            l.phase = degrees (v (lp.phase));
            l.fade = v (lp.fade);
            l.dest = index (v (lp.dest), 0, 30);
            l.amount = percent (v (lp.amount));
        }

        for (size_t k = 0; k < s.matrix.size(); ++k)
        {
            const auto& mp = p.matrix[k];
            auto& m = s.matrix[k];
            // Source and via use the same limits, 0 to 25, and have to be changed together.
            m.source = index (v (mp.source), 0, 25);
            m.dest = index (v (mp.dest), 0, 30);
            m.amount = percent (v (mp.amount));
            m.via = index (v (mp.via), 0, 25);
        }

        for (size_t m = 0; m < s.macros.size(); ++m)
            s.macros[m] = percent (v (p.macros[m]));

        s.voiceMode = index (v (p.voiceMode), 0, 2);
        s.voiceCount = integer (v (p.voiceCount));
        s.glide = v (p.glide);
        s.glideMode = index (v (p.glideMode), 0, 1);
        s.bendRange = v (p.bendRange);
        s.velocitySens = percent (v (p.velocitySens));
        s.volumeGain = volumeGain (v (p.volume));

        return s;
    }

    // Resolves IDs to raw values, remembering whether any was missing.
    struct Binder
    {
        juce::AudioProcessorValueTreeState& tree;
        std::unordered_map<Raw, const juce::RangedAudioParameter*>& parameterOfValue;
        bool complete = true;

        // A missing ID clears the flag but does not stop the binding, so the remaining IDs are
        // still resolved. Nothing sets the flag back to true, so a single miss marks the whole
        // binding as incomplete.
        Raw operator() (const juce::String& id)
        {
            // Both lookups are needed: the raw value is what the reads load, and the parameter
            // object supplies the range that legalises stored values.
            auto* value = tree.getRawParameterValue (id);
            auto* parameter = tree.getParameter (id);

            if (value == nullptr || parameter == nullptr)
            {
                complete = false;
                return nullptr;
            }

            parameterOfValue[value] = parameter;
            return value;
        }
    };

    // The prefix must end with its dot: "syn.amp." and "attack" make "syn.amp.attack".
    void bindEnvelope (ParameterSnapshot::EnvelopePointers& e, Binder& raw, const juce::String& prefix)
    {
        e.attack = raw (prefix + "attack");
        e.decay = raw (prefix + "decay");
        e.sustain = raw (prefix + "sustain");
        e.release = raw (prefix + "release");
    }

    void bindSynth (ParameterSnapshot::SynthPointers& p, Binder& raw)
    {
        p.wtTable = raw ("syn.wt.table");
        p.wtPosition = raw ("syn.wt.position");
        p.wtPositionEnv = raw ("syn.wt.posEnv");

        // IDs count from 1 and the array from 0, so "syn.osc1." fills element 0. The level is the
        // odd one out, with its ID in the mixer group, such as "syn.mix.osc1".
        for (int n = 1; n <= 4; ++n)
        {
            auto& o = p.osc[(size_t)n - 1];
            const auto id = "syn.osc" + juce::String (n) + ".";
            o.wave = raw (id + "wave");
            o.octave = raw (id + "octave");
            o.coarse = raw (id + "coarse");
            o.fine = raw (id + "fine");
            // Null is assigned without asking the binder, so a parameter that does not exist by
            // design does not count as missing. Phase works the same way and exists only for
            // oscillator 4 in this loop.
            o.pulseWidth = n < 4 ? raw (id + "pw") : nullptr;
            o.level = raw ("syn.mix.osc" + juce::String (n));
            o.pan = raw (id + "pan");
            o.phase = n == 4 ? raw ("syn.osc4.phase") : nullptr;
        }

        // The wavetable oscillator shares the record type but takes its IDs from "syn.wt.", so it
        // is bound outside the numbered loop.
        auto& wt = p.osc[SynthParams::wavetableOsc];
        wt.wave = nullptr;
        wt.octave = raw ("syn.wt.octave");
        wt.coarse = raw ("syn.wt.coarse");
        wt.fine = raw ("syn.wt.fine");
        wt.pulseWidth = nullptr;
        wt.level = raw ("syn.mix.wt");
        wt.pan = raw ("syn.wt.pan");
        wt.phase = raw ("syn.wt.phase");

        p.noiseLevel = raw ("syn.mix.noise");
        p.subOctave = raw ("syn.sub.octave");
        p.subWave = raw ("syn.sub.wave");
        p.subLevel = raw ("syn.mix.sub");
        p.ringLevel = raw ("syn.mix.ring");
        p.fmAmount = raw ("syn.mod.fm");
        p.crossAmount = raw ("syn.mod.cross");
        p.hardSync = raw ("syn.mod.sync");

        p.unisonVoices = raw ("syn.uni.voices");
        p.unisonDetune = raw ("syn.uni.detune");
        p.unisonSpread = raw ("syn.uni.spread");
        p.unisonMode = raw ("syn.uni.mode");
        p.unisonChord = raw ("syn.uni.chord");
        p.envCurve = raw ("syn.env.curve");

        // The pairs hold pointers to the two filter records, so the assignments land in p and not
        // in a copy.
        for (auto [filter, id] : { std::pair{ &p.filter1, "syn.flt." }, std::pair{ &p.filter2, "syn.flt2." } })
        {
            const juce::String prefix (id);
            filter->mode = raw (prefix + "mode");
            filter->cutoff = raw (prefix + "cutoff");
            filter->resonance = raw (prefix + "reso");
            filter->keytrack = raw (prefix + "keytrack");
            filter->envAmount = raw (prefix + "envAmount");
        }

        // These three exist once for both filters, although their IDs sit under the first filter's
        // prefix.
        p.filterRouting = raw ("syn.flt.routing");
        p.filterBalance = raw ("syn.flt.balance");
        p.filterDrive = raw ("syn.flt.drive");
        p.dnaDrift = raw ("syn.dna.drift");
        p.dnaSpread = raw ("syn.dna.spread");
        p.dnaWarmth = raw ("syn.dna.warmth");

        bindEnvelope (p.ampEnv, raw, "syn.amp.");
        bindEnvelope (p.filterEnv, raw, "syn.fenv.");
        bindEnvelope (p.env3, raw, "syn.env3.");
        bindEnvelope (p.env4, raw, "syn.env4.");
        // Destination and amount are bound apart from the stages because bindEnvelope also serves
        // the amp and filter envelopes, which have neither here.
        p.env3Dest = raw ("syn.env3.dest");
        p.env4Dest = raw ("syn.env4.dest");
        p.env3Amount = raw ("syn.env3.amount");
        p.env4Amount = raw ("syn.env4.amount");

        // The count comes from SynthParams, so raising it also requires the matching "syn.lfo"
        // parameters in the tree, or binding fails.
        for (int n = 1; n <= SynthParams::numLfos; ++n)
        {
            auto& l = p.lfo[(size_t)n - 1];
            const auto id = "syn.lfo" + juce::String (n) + ".";
            l.shape = raw (id + "shape");
            l.rate = raw (id + "rate");
            l.sync = raw (id + "sync");
            l.division = raw (id + "division");
            l.mode = raw (id + "mode");
            l.phase = raw (id + "phase");
            l.fade = raw (id + "fade");
            l.dest = raw (id + "dest");
            l.amount = raw (id + "amount");
        }

        for (int k = 1; k <= SynthParams::numMatrixSlots; ++k)
        {
            auto& m = p.matrix[(size_t)k - 1];
            const auto id = "syn.mtx" + juce::String (k) + ".";
            m.source = raw (id + "source");
            m.dest = raw (id + "dest");
            m.amount = raw (id + "amount");
            m.via = raw (id + "via");
        }

        // Macro IDs end in their number with no further segment: "syn.macro1" fills element 0.
        for (int m = 1; m <= SynthParams::numMacros; ++m)
            p.macros[(size_t)m - 1] = raw ("syn.macro" + juce::String (m));

        p.voiceMode = raw ("syn.voice.mode");
        p.voiceCount = raw ("syn.voice.count");
        p.glide = raw ("syn.voice.glide");
        p.glideMode = raw ("syn.voice.glideMode");
        p.bendRange = raw ("syn.voice.bendRange");
        p.velocitySens = raw ("syn.voice.velocity");
        p.volume = raw ("syn.volume");
    }

    // One ID missing here leaves the entire snapshot unbound, the synth and performance reads
    // included, not just the effect concerned.
    void bindFx (ParameterSnapshot::FxPointers& p, Binder& raw)
    {
        p.driveOn = raw ("syn.fx.drive.on");
        p.driveAmount = raw ("syn.fx.drive.amount");
        p.driveTone = raw ("syn.fx.drive.tone");
        p.driveMix = raw ("syn.fx.drive.mix");

        p.distOn = raw ("syn.fx.dist.on");
        p.distType = raw ("syn.fx.dist.type");
        p.distAmount = raw ("syn.fx.dist.amount");
        p.distTone = raw ("syn.fx.dist.tone");
        p.distMix = raw ("syn.fx.dist.mix");

        p.eqOn = raw ("syn.fx.eq.on");
        p.eqLow = raw ("syn.fx.eq.low");
        p.eqMidFreq = raw ("syn.fx.eq.midFreq");
        p.eqMid = raw ("syn.fx.eq.mid");
        p.eqHigh = raw ("syn.fx.eq.high");

        p.chorusOn = raw ("syn.fx.chorus.on");
        p.chorusRate = raw ("syn.fx.chorus.rate");
        p.chorusDepth = raw ("syn.fx.chorus.depth");
        p.chorusMix = raw ("syn.fx.chorus.mix");

        p.phaserOn = raw ("syn.fx.phaser.on");
        p.phaserRate = raw ("syn.fx.phaser.rate");
        p.phaserDepth = raw ("syn.fx.phaser.depth");
        p.phaserFeedback = raw ("syn.fx.phaser.feedback");
        p.phaserMix = raw ("syn.fx.phaser.mix");

        p.flangerOn = raw ("syn.fx.flanger.on");
        p.flangerRate = raw ("syn.fx.flanger.rate");
        p.flangerDepth = raw ("syn.fx.flanger.depth");
        p.flangerFeedback = raw ("syn.fx.flanger.feedback");
        p.flangerMix = raw ("syn.fx.flanger.mix");

        p.delayOn = raw ("syn.fx.delay.on");
        p.delayTime = raw ("syn.fx.delay.time");
        p.delaySync = raw ("syn.fx.delay.sync");
        p.delayDivision = raw ("syn.fx.delay.division");
        p.delayFeedback = raw ("syn.fx.delay.feedback");
        p.delayTone = raw ("syn.fx.delay.tone");
        p.delayPingPong = raw ("syn.fx.delay.pingpong");
        p.delayMix = raw ("syn.fx.delay.mix");

        p.reverbOn = raw ("syn.fx.reverb.on");
        p.reverbSize = raw ("syn.fx.reverb.size");
        p.reverbDamping = raw ("syn.fx.reverb.damping");
        p.reverbWidth = raw ("syn.fx.reverb.width");
        p.reverbMix = raw ("syn.fx.reverb.mix");
        p.reverbType = raw ("syn.fx.reverb.type");

        p.widthOn = raw ("syn.fx.width.on");
        p.widthAmount = raw ("syn.fx.width.amount");
    }

    // Gathers three ID groups into one record, since the arpeggiator and the sequencer are read
    // together as one set of settings.
    void bindPerformance (ParameterSnapshot::PerformancePointers& p, Binder& raw)
    {
        p.mode = raw ("syn.perf.mode");
        p.latch = raw ("syn.perf.latch");
        p.pattern = raw ("syn.arp.pattern");
        p.octaves = raw ("syn.arp.octaves");
        p.arpRate = raw ("syn.arp.rate");
        p.arpGate = raw ("syn.arp.gate");
        p.arpSwing = raw ("syn.arp.swing");
        p.seqLength = raw ("syn.seq.length");
        p.seqRate = raw ("syn.seq.rate");
        p.seqSwing = raw ("syn.seq.swing");
    }
} // namespace

bool ParameterSnapshot::bind (juce::AudioProcessorValueTreeState& tree)
{
    // Cleared before anything else, so a failed second bind cannot leave the snapshot marked as
    // bound with null pointers. The range map is emptied too, dropping entries from an earlier
    // tree.
    bound = false;
    parameterOfValue.clear();

    // The binder writes straight into the member map, which the map-based read uses later.
    Binder raw{ tree, parameterOfValue };
    bindSynth (synth, raw);
    bindFx (fx, raw);
    bindPerformance (performance, raw);

    bound = raw.complete;
    return bound;
}

SynthParams ParameterSnapshot::readSynthParamsFromParameters() const noexcept
{
    if (!bound)
        return {};

    return readSynth (synth, LiveValues{});
}

// The temporary reader lives until readSynth returns, which is as long as its references are
// needed.
SynthParams ParameterSnapshot::readSynthParamsFromMap (const RawValueMap& values) const
{
    if (!bound)
        return {};

    return readSynth (synth, MappedValues{ values, parameterOfValue });
}

int ParameterSnapshot::wavetableIndex() const noexcept
{
    if (!bound)
        return 0;

    // Negative values and NaN give 0. The number of tables is not enforced here, so the bank's
    // lookup receives the index unclamped by any list.
    return index (LiveValues{}(synth.wtTable), 0, std::numeric_limits<int>::max());
}

// Each effect's settings are filled by position, so the order of values has to follow the fields
// in FxRackSettings; swapping two floats would still compile.
FxRackSettings ParameterSnapshot::readFxRackSettings() const noexcept
{
    FxRackSettings s;

    if (!bound)
        return s;

    const LiveValues v;
    const auto& p = fx;

    s.drive = { isOn (v (p.driveOn)), percent (v (p.driveAmount)), percent (v (p.driveTone)),
                percent (v (p.driveMix)) };
    s.dist = { isOn (v (p.distOn)), index (v (p.distType), 0, 2), percent (v (p.distAmount)), percent (v (p.distTone)),
               percent (v (p.distMix)) };
    s.eq = { isOn (v (p.eqOn)), v (p.eqLow), v (p.eqMidFreq), v (p.eqMid), v (p.eqHigh) };
    s.chorus = { isOn (v (p.chorusOn)), v (p.chorusRate), percent (v (p.chorusDepth)), percent (v (p.chorusMix)) };
    // The phaser's feedback is a plain percentage, unlike the flanger's below, where -50 becomes
    // 0.25 and 50 becomes 0.75.
    s.phaser = { isOn (v (p.phaserOn)), v (p.phaserRate), percent (v (p.phaserDepth)), percent (v (p.phaserFeedback)),
                 percent (v (p.phaserMix)) };
    // The flanger's -100..100 % feedback arrives as 0..1 with 0.5 meaning none.
    s.flanger = { isOn (v (p.flangerOn)), v (p.flangerRate), percent (v (p.flangerDepth)),
                  v (p.flangerFeedback) * 0.005f + 0.5f, percent (v (p.flangerMix)) };
    // Free time and tempo division are both passed on, with the sync flag beside them. Clamping
    // the index to 0 to 11 bounds the table subscript.
    s.delay = { isOn (v (p.delayOn)),          v (p.delayTime),
                isOn (v (p.delaySync)),        delayDivisionBeats[(size_t)index (v (p.delayDivision), 0, 11)],
                percent (v (p.delayFeedback)), percent (v (p.delayTone)),
                isOn (v (p.delayPingPong)),    percent (v (p.delayMix)) };
    // The reverb type is reduced to a flag that is true only when the value rounds to 1; NaN
    // compares unequal and gives false.
    s.reverb = { isOn (v (p.reverbOn)),       percent (v (p.reverbSize)), percent (v (p.reverbDamping)),
                 percent (v (p.reverbWidth)), percent (v (p.reverbMix)),  std::nearbyint (v (p.reverbType)) == 1.0f };
    s.width = { isOn (v (p.widthOn)), percent (v (p.widthAmount)) };

    return s;
}

PerformanceSettings ParameterSnapshot::readPerformanceSettings() const noexcept
{
    PerformanceSettings s;

    if (!bound)
        return s;

    const LiveValues v;
    const auto& p = performance;

    // Has to be read before rate and swing, because it decides which pair of parameters supplies
    // them.
    s.mode = index (v (p.mode), 0, 2);
    s.latch = isOn (v (p.latch));
    s.pattern = index (v (p.pattern), 0, 4);
    // This is a count and not a list position, so its lowest value, also the result for NaN, is 1.
    s.octaves = index (v (p.octaves), 1, 4);

    // The arpeggiator's rate and swing count only in Arpeggiator mode; its gate also serves the sequencer.
    const bool arpeggiator = s.mode == 1;
    // Any mode other than 1 takes the sequencer's rate, mode 0 included. The clamp to 0 to 5
    // bounds the table subscript.
    s.stepBeats = stepRateBeats[(size_t)index (v (arpeggiator ? p.arpRate : p.seqRate), 0, 5)];
    s.gate = percent (v (p.arpGate));
    s.swing = percent (v (arpeggiator ? p.arpSwing : p.seqSwing));
    // Doubles with each list position: index 0 gives 16 steps, 1 gives 32 and 2 gives 64.
    s.sequenceLength = 16 << index (v (p.seqLength), 0, 2);

    return s;
}

} // namespace solvantrix
