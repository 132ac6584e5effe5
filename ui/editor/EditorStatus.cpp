// What the tick writes besides the pictures: control alphas, section notes, and the tables of IDs
// it reads them from.

#include "ui/editor/EditorStatus.h"

#include "ui/editor/SolvantrixAudioProcessorEditor.h"

#include "core/SolvantrixAudioProcessor.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{
namespace status
{
    namespace
    {
        // Joins one prefix to each short name, in the order given, so "syn.osc1." with "wave" and
        // "fine" gives "syn.osc1.wave" and "syn.osc1.fine". The prefix must carry its own trailing
        // dot, since none is added here.
        juce::StringArray prefixed (const juce::String& prefix, std::initializer_list<const char*> names)
        {
            juce::StringArray ids;
            for (const auto* name : names)
                ids.add (prefix + name);
            return ids;
        }

        // Spells out the parameter IDs once, so later readers need not join strings. Loop indices
        // start at 0 while the IDs count from 1, hence the + 1 in the numbered prefixes. An ID
        // misspelt here raises no error: parameterValue() reads it as 0 and setControlsActive()
        // passes over it.
        Tables makeTables()
        {
            Tables t;

            for (int k = 0; k < 4; ++k)
            {
                const auto osc = "syn.osc" + juce::String (k + 1) + ".";
                auto& o = t.oscillators[(size_t)k];
                o.level = "syn.mix.osc" + juce::String (k + 1);
                o.wave = osc + "wave";
                // The wave ID is held twice: alone in o.wave for reading its value, and in this
                // list so its control is dimmed with the pitch controls.
                o.pitchControls = prefixed (osc, { "wave", "octave", "coarse", "fine" });
                o.pan = prefixed (osc, { "pan" });
                // The fourth oscillator (k == 3) keeps an empty pulseWidth list, which adds
                // nothing to statusParameterIds() and makes setControlsActive() do nothing.
                if (k < 3)
                    o.pulseWidth = prefixed (osc, { "pw" });
            }

            t.osc4Phase = { "syn.osc4.phase" };
            t.sub = { "syn.sub.octave", "syn.sub.wave" };
            t.unison = { "syn.uni.detune", "syn.uni.spread", "syn.uni.mode" };
            t.unisonChord = { "syn.uni.chord" };
            t.voiceCount = { "syn.voice.count" };
            t.glideMode = { "syn.voice.glideMode" };

            t.labControls = { "lofi.inputGain", "lofi.mix", "lofi.outputGain", "lofi.noiseSolo" };

            // The generators in the lab's order.
            const char* generators[] = { "hiss", "surface", "crackle", "clicks", "pops",
                                         "dust", "mech",    "hum",     "rumble", "background" };
            // The table's size sets the loop count, so noiseGenerators must not have more entries
            // than the ten names above.
            for (size_t g = 0; g < t.noiseGenerators.size(); ++g)
            {
                const auto key = "lofi." + juce::String (generators[g]) + ".";
                auto& generator = t.noiseGenerators[g];
                generator.onSwitch = key + "on";
                generator.controls =
                    prefixed (key, { "level", "tone", "filter", "density", "intensity", "random", "stereo" });
                // The switches are also gathered in one list, in the same order as the generators;
                // statusParameterIds() takes them from here.
                t.noiseSwitches.add (generator.onSwitch);
            }

            t.labStages = { "lofi.routing", "lofi.tube.on", "lofi.tape.on", "lofi.motion.on", "lofi.echo.on" };
            t.tube = prefixed ("lofi.tube.",
                               { "drive", "warmth", "character", "bias", "harmonics", "softclip", "output", "mix" });
            t.tape = prefixed ("lofi.tape.",
                               { "saturation", "wow", "flutter", "hfloss", "bandwidth", "wear", "instability", "mix" });
            t.motion = prefixed ("lofi.motion.", { "stop", "reverse", "speed", "stoptime", "starttime", "mix" });
            t.echo = prefixed ("lofi.echo.", { "sync", "feedback", "tone", "damping", "saturation", "wow", "flutter",
                                               "width", "mix" });
            // Time and division stay out of the echo list, so that each can be dimmed without the
            // other or the rest of the stage.
            t.echoTime = { "lofi.echo.time" };
            t.echoDivision = { "lofi.echo.division" };

            for (size_t s = 0; s < t.slots.size(); ++s)
            {
                const auto slot = "syn.mtx" + juce::String ((int)s + 1) + ".";
                auto& m = t.slots[s];
                m.source = slot + "source";
                m.destination = slot + "dest";
                m.via = slot + "via";
                m.amount = slot + "amount";
                // The same ID as m.amount, wrapped in a one-entry list because setControlsActive()
                // takes a StringArray.
                m.amountControl = { m.amount };
            }

            for (size_t k = 0; k < t.lfos.size(); ++k)
            {
                const auto lfo = "syn.lfo" + juce::String ((int)k + 1) + ".";
                auto& l = t.lfos[k];
                l.destination = lfo + "dest";
                l.amount = lfo + "amount";
                l.sync = lfo + "sync";
                l.mode = lfo + "mode";
                l.amountControl = { l.amount };
                l.rate = { lfo + "rate" };
                l.division = { lfo + "division" };
                l.fade = { lfo + "fade" };
            }

            t.arpeggiator = { "syn.arp.pattern", "syn.arp.rate", "syn.arp.octaves", "syn.arp.gate", "syn.arp.swing" };
            t.sequencer = { "syn.seq.length", "syn.seq.rate", "syn.seq.swing" };
            t.latch = { "syn.perf.latch" };

            for (size_t e = 0; e < t.effects.size(); ++e)
            {
                // Holds its own copy of the list, because the first entry is removed below. The
                // effect's switch must come first in what effectParameterIds() returns; the rest
                // become the controls that depend on it.
                auto ids = SolvantrixAudioProcessorEditor::effectParameterIds ((int)e);
                t.effects[e].onSwitch = ids[0];
                ids.remove (0);
                t.effects[e].controls = ids;
            }

            t.delayTime = { "syn.fx.delay.time" };
            t.delayDivision = { "syn.fx.delay.division" };
            t.filter2 = { "syn.flt2.mode", "syn.flt2.cutoff", "syn.flt2.reso", "syn.flt2.keytrack",
                          "syn.flt2.envAmount" };
            t.filterBalance = { "syn.flt.balance" };
            t.wavetable = { "syn.wt.table",  "syn.wt.octave", "syn.wt.position", "syn.wt.posEnv",
                            "syn.wt.coarse", "syn.wt.fine",   "syn.wt.pan",      "syn.wt.phase" };
            return t;
        }
    } // namespace

    // Built on the first call and constant afterwards, so references into the tables stay valid
    // until the program ends.
    const Tables& tables()
    {
        static const Tables t = makeTables();
        return t;
    }
} // namespace status

//==============================================================================
float SolvantrixAudioProcessorEditor::parameterValue (juce::StringRef paramID) const
{
    // The raw value is in the parameter's own range, not normalised to 0..1. An unknown ID gives a
    // null pointer and reads as 0, which a caller can't tell from a real 0.
    const auto* value = parameters.getRawParameterValue (paramID);
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}

// True when each stored corner from index 1 up agrees with the current parameter values. Corner 0
// is not compared, and with no other corner stored the result is true. The first mismatch ends the
// search.
bool SolvantrixAudioProcessorEditor::cornersMatchTheKnobs() const
{
    auto& corners = processor.getMorphCorners();

    for (int c = 1; c < MorphCorners::numCorners; ++c)
    {
        if (!corners.hasCorner (c))
            continue;

        for (const auto& [id, stored] : corners.getCorner (c))
        {
            const auto* value = parameters.getRawParameterValue (id);
            // A stored ID that has no parameter is passed over and does not count as a mismatch.
            if (value == nullptr)
                continue;

            // A relative tolerance for large values, an absolute one below 1.
            if (std::abs (value->load (std::memory_order_relaxed) - stored) >
                std::max (std::abs (stored), 1.0f) * 1.0e-4f)
                return false;
        }
    }

    return true;
}

// Changes only the opacity, so a dimmed control still takes input as before. IDs for which no
// control is found are skipped, so lists may name controls that aren't present.
void SolvantrixAudioProcessorEditor::setControlsActive (bool active, const juce::StringArray& paramIDs)
{
    for (const auto& id : paramIDs)
        if (auto* control = findControl (id))
            control->setAlpha (active ? 1.0f : dimmedAlpha); // JUCE repaints only on a change
}

// Copies notes and colours from the map into the host's sections. A section without an entry has
// its note emptied and its colour reset to transparent, so an old note does not linger.
void SolvantrixAudioProcessorEditor::applySectionStatus (const StatusMap& status, SectionHost& host)
{
    auto changed = false;

    for (auto& section : host.sections)
    {
        // A section's statusKey takes precedence over its title for the lookup, so the map must
        // use the same choice of key.
        const auto& key = section.statusKey.isNotEmpty() ? section.statusKey : section.title;
        const auto found = status.find (key);
        const auto& note = found != status.end() ? found->second.note : juce::String();
        const auto colour = found != status.end() ? found->second.colour : juce::Colour();

        // Comparing first means that an unchanged status costs no repaint; several changes in one
        // pass share the single repaint after the loop.
        if (section.note != note || section.noteColour != colour)
        {
            section.note = note;
            section.noteColour = colour;
            changed = true;
        }
    }

    if (changed)
        host.repaint();
}

// Flattens the tables into one list of IDs without repeats, built on the first call. A new field
// in the tables must be added here as well, or its IDs will be missing from the result.
const juce::StringArray& SolvantrixAudioProcessorEditor::statusParameterIds()
{
    static const juce::StringArray ids = []
    {
        const auto& t = status::tables();
        juce::StringArray all;

        for (const auto* single : status::id::all)
            all.add (single);

        for (const auto& o : t.oscillators)
        {
            all.add (o.level);
            all.addArray (o.pitchControls);
            all.addArray (o.pan);
            all.addArray (o.pulseWidth);
        }

        // The list holds pointers, so the arrays are not copied just to loop over them.
        for (const auto* group :
             { &t.osc4Phase,   &t.sub,           &t.unison,       &t.unisonChord,   &t.voiceCount, &t.glideMode,
               &t.labControls, &t.noiseSwitches, &t.labStages,    &t.tube,          &t.tape,       &t.motion,
               &t.echo,        &t.echoTime,      &t.echoDivision, &t.arpeggiator,   &t.sequencer,  &t.latch,
               &t.delayTime,   &t.delayDivision, &t.filter2,      &t.filterBalance, &t.wavetable })
            all.addArray (*group);

        // Only the controls are added here, as the generators' switches already came in with
        // noiseSwitches.
        for (const auto& g : t.noiseGenerators)
            all.addArray (g.controls);

        // amountControl is left out because it repeats s.amount; the same holds for the LFOs
        // below.
        for (const auto& s : t.slots)
            all.addArray ({ s.source, s.destination, s.via, s.amount });

        for (const auto& l : t.lfos)
        {
            all.addArray ({ l.destination, l.amount, l.sync, l.mode });
            all.addArray (l.rate);
            all.addArray (l.division);
            all.addArray (l.fade);
        }

        for (const auto& e : t.effects)
        {
            all.add (e.onSwitch);
            all.addArray (e.controls);
        }

        // An ID can arrive both from status::id::all and from a table; one copy is kept. The false
        // makes the comparison case-sensitive, so IDs differing only in case both stay.
        all.removeDuplicates (false);
        return all;
    }();
    return ids;
}
} // namespace solvantrix
