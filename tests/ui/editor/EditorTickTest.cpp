// The editor's 33 ms tick on the real editor of a real processor: which controls it dims, the card
// badges and tab colours, the section notes, the selector colours, the bypass frame, and that a tick
// with nothing new writes nothing and repaints nothing.

#include "BuiltEditor.h"

#include "support/ProcessorHarness.h"

#include <map>
#include <tuple>
#include <utility>
#include <vector>

using namespace solvantrix;
using built_editor::Instance;
using Editor = SolvantrixAudioProcessorEditor;

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Each test opens the plug-in editor on a processor, sets parameters, lets one tick run and then
// reads what the tick left on the controls, cards and sections. SetUp() empties the modulation
// matrix; apply() records old values, writes new ones and ticks, and restore() undoes all apply()
// calls since the last restore(). Table tests rely on that pair to keep their cases independent.
// Lookups go through the live editor, because a page change or a language or skin change replaces
// parts of the interface.
class EditorTick : public ::testing::Test, protected built_editor::EditorFixture
{
protected:
    // Slots are cleared through baseline() and not apply(), so the empty matrix is the state that
    // restore() returns to. With apply(), the first restore() would bring the assigned slots 1 and
    // 2 back, and cases that expect an empty matrix badge would see them.
    void SetUp() override
    {
        open (Instance::plugin);

        // The default sound assigns slots 1 and 2; the table starts from an empty matrix.
        for (int slot = 1; slot <= 16; ++slot)
            for (const auto* name : { ".source", ".dest", ".via", ".amount" })
                baseline ("syn.mtx" + juce::String (slot) + name, 0.0f);

        // The slots were written without a tick, so this one brings the editor in line with the
        // empty matrix before a test body reads anything.
        tick();
    }

    void TearDown() override { close(); }

    // Writes a parameter without recording its old value and without ticking. A later restore()
    // therefore keeps this value, unless apply() has changed the same ID in between, in which case
    // it returns to this one.
    void baseline (const juce::String& id, float value) { solvantrix::testing::setParameter (*processor, id, value); }

    /** Sets the values (remembering what they were), ticks once. */
    void apply (const Settings& values)
    {
        // All values are written before the single tick below, so the editor judges the finished
        // combination and never a half-set one, such as a matrix slot with a source but no
        // destination yet.
        for (const auto& [id, value] : values)
        {
            // Only the first old value of an ID is kept. If lofi.enable is 1 and two apply() calls
            // write 0 and then 1 again, the second finds the ID already recorded, so restore()
            // goes back to the value from before the first call.
            if (saved.count (id) == 0)
                saved[id] = solvantrix::testing::parameterValue (*processor, id);
            solvantrix::testing::setParameter (*processor, id, value);
        }
        tick();
    }

    // Writes back the recorded values, then forgets them and ticks. The clearing matters: without
    // it the next apply() would find its IDs already recorded and keep old values from an earlier
    // case.
    void restore()
    {
        for (const auto& [id, value] : saved)
            solvantrix::testing::setParameter (*processor, id, value);
        saved.clear();
        tick();
    }

    // A missing control is reported by its ID, and -1 is returned, which matches neither 1 nor
    // 0.45. The calling check fails as well, and nothing dereferences the null pointer.
    float alpha (const juce::String& id) const
    {
        auto* control = editor->findControl (id);
        EXPECT_NE (control, nullptr) << id;
        return control != nullptr ? control->getAlpha() : -1.0f;
    }

    // Looks only at the sections that exist now, canvas first and then the cards in index order,
    // and returns the first match. The pointer leads into the host's own container, so use it at
    // once and fetch it again after a page change or rebuild.
    const SectionHost::Section* findSection (const juce::String& key) const
    {
        std::vector<SectionHost*> hosts{ &editor->getCanvas() };
        for (int i = 0; i < Editor::numCards; ++i)
            hosts.push_back (&editor->getCard (i)->content);

        // A section with a status key is matched by that key alone and its title is ignored; the
        // title counts only when the key is empty. This is the same rule that the status notes
        // follow in the SectionStatus test.
        for (auto* host : hosts)
            for (const auto& s : host->sections)
                if ((s.statusKey.isNotEmpty() ? s.statusKey : s.title) == key)
                    return &s;

        return nullptr;
    }

    /** The first section whose key (status key, else title) is given, on the canvas or a card. A card's
        sections exist while its page is shown: the pages are shown in turn until it appears, and the
        tick that follows writes its note. */
    const SectionHost::Section* section (const juce::String& key)
    {
        // The sections at hand are tried first, so a lookup that succeeds here neither changes the
        // page nor ticks. Only a miss starts the walk through the pages.
        if (const auto* found = findSection (key))
            return found;

        auto* pages = editor->getModulePages();
        // The walk leaves the page on which the section was found selected. A test that depends on
        // the current page must therefore select or check it after calling section() or note(),
        // not before.
        for (int p = 0; p < (int)pages->getPages().size(); ++p)
        {
            pages->selectPage (p);
            tick();
            if (const auto* found = findSection (key))
                return found;
        }

        // Reached when no page has the section; the last page then stays selected. The failure
        // names the key, and note() turns the null result into a text of its own.
        ADD_FAILURE() << "no section " << key;
        return nullptr;
    }

    juce::String note (const juce::String& key)
    {
        const auto* s = section (key);
        return s != nullptr ? s->note : "<none>";
    }

    // Finds a button by its exact caption, so it suits captions that stay the same, such as "1-4".
    // A miss is recorded as a failure and gives null, which is why the callers test the pointer
    // before they read a colour.
    juce::TextButton* buttonOn (const juce::String& cardKey, const juce::String& text) const
    {
        for (auto* b : built_editor::buttonsOn (card (cardKey).content))
            if (b->getButtonText() == text)
                return b;
        ADD_FAILURE() << "no button " << text << " on " << cardKey;
        return nullptr;
    }

    // The caption changes with the number of running generators, from "Noise..." to "Noise: 2 on",
    // so the button is recognised by the start of its text and not by the whole.
    juce::TextButton* noiseButton() const
    {
        for (auto* b : built_editor::buttonsOn (card ("lofi").content))
            if (b->getButtonText().startsWith ("Noise"))
                return b;
        ADD_FAILURE() << "no noise button";
        return nullptr;
    }

    // Old values by parameter ID, as they were before the first apply() since the last restore().
    // An ID in here is not recorded again until restore() empties the map.
    std::map<juce::String, float> saved;
};

//==============================================================================
TEST_F (EditorTick, EveryParameterItReadsExists)
{
    // Asks the processor's parameter tree for each ID that the editor lists as read by its status
    // tables, so an ID renamed on one side only is reported here by name.
    for (const auto& id : Editor::statusParameterIds())
        EXPECT_NE (processor->getParameterTree().getParameter (id), nullptr) << id;

    // Spot checks that each family of the tables is there at all.
    for (const auto* id : { "syn.osc4.phase", "lofi.background.stereo", "lofi.echo.division", "syn.mtx16.via",
                            "syn.lfo4.fade", "syn.fx.width.amount", "syn.wt.phase", "syn.flt.balance", "main.bypass" })
        EXPECT_TRUE (Editor::statusParameterIds().contains (id)) << id;
}

// One row of the dimming table: the parameter values to apply together, and the opacity expected
// afterwards for each control listed. Controls that a row does not list are not checked.
struct DimCase
{
    // Shown by SCOPED_TRACE when a check in this row fails, since the loop gives the same source
    // line for all rows.
    const char* name;
    Settings set;
    std::vector<std::pair<const char*, float>> alphas;
};

TEST_F (EditorTick, DimsTheControlsThatHaveNoAudibleEffect)
{
    // The two opacities the tick may give a control: full when it affects the sound, 0.45 when it
    // does not.
    constexpr float on = 1.0f, off = 0.45f;

    // A row sets the values that decide its outcome, because the rest come from the starting
    // sound. Oscillator 2 shows why: with its level at 0 and ring at 40 its pitch controls stay
    // lit and only the pan dims, so the row for a silent oscillator 2 has to set ring to 0 as
    // well. Oscillator 1 has more such users, namely cross modulation, ring, sync and the sub, and
    // its rows set them all.
    const std::vector<DimCase> cases{
        { "ring keeps oscillator 2's pitch, not its pan",
          { { "syn.mix.osc2", 0 }, { "syn.mix.ring", 40 } },
          { { "syn.osc2.wave", on },
            { "syn.osc2.octave", on },
            { "syn.osc2.coarse", on },
            { "syn.osc2.fine", on },
            { "syn.osc2.pan", off } } },
        { "oscillator 2 silent",
          { { "syn.mix.osc2", 0 }, { "syn.mix.ring", 0 } },
          { { "syn.osc2.wave", off }, { "syn.osc2.fine", off }, { "syn.osc2.pan", off }, { "syn.osc2.pw", off } } },
        { "the sub keeps oscillator 1",
          { { "syn.mix.osc1", 0 },
            { "syn.mod.cross", 0 },
            { "syn.mix.ring", 0 },
            { "syn.mod.sync", 0 },
            { "syn.mix.sub", 30 } },
          { { "syn.osc1.wave", on },
            { "syn.osc1.coarse", on },
            { "syn.osc1.pan", off },
            { "syn.sub.octave", on },
            { "syn.sub.wave", on } } },
        { "oscillator 1 and the sub silent",
          { { "syn.mix.osc1", 0 },
            { "syn.mod.cross", 0 },
            { "syn.mix.ring", 0 },
            { "syn.mod.sync", 0 },
            { "syn.mix.sub", 0 } },
          { { "syn.osc1.wave", off },
            { "syn.osc1.octave", off },
            { "syn.sub.octave", off },
            { "syn.sub.wave", off } } },
        { "oscillator 1 heard alone",
          { { "syn.mix.osc1", 50 },
            { "syn.mix.osc2", 0 },
            { "syn.mod.cross", 0 },
            { "syn.mix.ring", 0 },
            { "syn.mod.sync", 0 },
            { "syn.mix.sub", 0 } },
          { { "syn.osc1.wave", on }, { "syn.osc1.pan", on }, { "syn.osc2.wave", off } } },
        { "hard sync keeps oscillator 1",
          { { "syn.mix.osc1", 0 },
            { "syn.mod.cross", 0 },
            { "syn.mix.ring", 0 },
            { "syn.mod.sync", 1 },
            { "syn.mix.sub", 0 } },
          { { "syn.osc1.wave", on } } },
        { "cross modulation keeps oscillator 1",
          { { "syn.mix.osc1", 0 },
            { "syn.mod.cross", 20 },
            { "syn.mix.ring", 0 },
            { "syn.mod.sync", 0 },
            { "syn.mix.sub", 0 } },
          { { "syn.osc1.fine", on } } },
        { "FM keeps oscillator 3",
          { { "syn.mix.osc3", 0 }, { "syn.mod.fm", 25 } },
          { { "syn.osc3.wave", on }, { "syn.osc3.pan", off } } },
        { "oscillator 3 silent", { { "syn.mix.osc3", 0 }, { "syn.mod.fm", 0 } }, { { "syn.osc3.wave", off } } },
        { "pulse width only on a heard pulse",
          { { "syn.mix.osc1", 50 },
            { "syn.osc1.wave", 4 },
            { "syn.mix.osc2", 50 },
            { "syn.osc2.wave", 3 },
            { "syn.mix.osc3", 0 },
            { "syn.mod.fm", 0 },
            { "syn.osc3.wave", 4 } },
          { { "syn.osc1.pw", on }, { "syn.osc2.pw", off }, { "syn.osc3.pw", off } } },
        { "oscillator 4 heard",
          { { "syn.mix.osc4", 10 } },
          { { "syn.osc4.wave", on }, { "syn.osc4.pan", on }, { "syn.osc4.phase", on } } },
        { "oscillator 4 silent",
          { { "syn.mix.osc4", 0 } },
          { { "syn.osc4.wave", off }, { "syn.osc4.pan", off }, { "syn.osc4.phase", off } } },
        { "one unison voice",
          { { "syn.uni.voices", 1 }, { "syn.uni.mode", 2 } },
          { { "syn.uni.detune", off }, { "syn.uni.spread", off }, { "syn.uni.mode", off }, { "syn.uni.chord", off } } },
        { "two voices in Chord",
          { { "syn.uni.voices", 2 }, { "syn.uni.mode", 2 } },
          { { "syn.uni.detune", on }, { "syn.uni.spread", on }, { "syn.uni.mode", on }, { "syn.uni.chord", on } } },
        { "two voices in Super",
          { { "syn.uni.voices", 2 }, { "syn.uni.mode", 1 } },
          { { "syn.uni.mode", on }, { "syn.uni.chord", off } } },
        { "mono",
          { { "syn.voice.mode", 1 }, { "syn.voice.glide", 0 } },
          { { "syn.voice.count", off }, { "syn.voice.glideMode", off } } },
        { "poly with glide",
          { { "syn.voice.mode", 0 }, { "syn.voice.glide", 50 } },
          { { "syn.voice.count", on }, { "syn.voice.glideMode", on } } },
        { "lab off",
          { { "lofi.enable", 0 }, { "lofi.hiss.on", 1 }, { "lofi.tube.on", 1 }, { "lofi.echo.on", 1 } },
          { { "lofi.inputGain", off },
            { "lofi.noiseSolo", off },
            { "lofi.hiss.on", off },
            { "lofi.background.on", off },
            { "lofi.hiss.level", off },
            { "lofi.routing", off },
            { "lofi.tube.drive", off },
            { "lofi.echo.mix", off },
            { "lofi.echo.time", off },
            { "lofi.echo.division", off } } },
        { "lab on, stages and generators by their switches",
          { { "lofi.enable", 1 },
            { "lofi.hiss.on", 1 },
            { "lofi.background.on", 0 },
            { "lofi.tube.on", 1 },
            { "lofi.tape.on", 0 },
            { "lofi.motion.on", 1 },
            { "lofi.echo.on", 1 },
            { "lofi.echo.sync", 0 } },
          { { "lofi.mix", on },
            { "lofi.outputGain", on },
            { "lofi.background.on", on },
            { "lofi.hiss.level", on },
            { "lofi.hiss.stereo", on },
            { "lofi.background.level", off },
            { "lofi.background.stereo", off },
            { "lofi.echo.on", on },
            { "lofi.tube.drive", on },
            { "lofi.tube.mix", on },
            { "lofi.tape.saturation", off },
            { "lofi.tape.mix", off },
            { "lofi.motion.speed", on },
            { "lofi.echo.feedback", on },
            { "lofi.echo.sync", on },
            { "lofi.echo.time", on },
            { "lofi.echo.division", off } } },
        { "synced echo",
          { { "lofi.enable", 1 }, { "lofi.echo.on", 1 }, { "lofi.echo.sync", 1 }, { "lofi.motion.on", 0 } },
          { { "lofi.echo.time", off }, { "lofi.echo.division", on }, { "lofi.motion.mix", off } } },
        { "an assigned slot with amount 0 keeps its amount",
          { { "syn.mtx3.source", 1 }, { "syn.mtx3.dest", 10 }, { "syn.mtx3.amount", 0 }, { "syn.mtx4.source", 2 } },
          { { "syn.mtx3.amount", on }, { "syn.mtx4.amount", off }, { "syn.mtx1.amount", off } } },
        { "LFO with sync, Global",
          { { "syn.lfo2.dest", 3 }, { "syn.lfo2.sync", 1 }, { "syn.lfo2.mode", 1 } },
          { { "syn.lfo2.amount", on },
            { "syn.lfo2.rate", off },
            { "syn.lfo2.division", on },
            { "syn.lfo2.fade", off } } },
        { "LFO free, Poly, no destination",
          { { "syn.lfo2.dest", 0 }, { "syn.lfo2.sync", 0 }, { "syn.lfo2.mode", 0 } },
          { { "syn.lfo2.amount", off },
            { "syn.lfo2.rate", on },
            { "syn.lfo2.division", off },
            { "syn.lfo2.fade", on } } },
        { "arpeggiator",
          { { "syn.perf.mode", 1 } },
          { { "syn.arp.pattern", on },
            { "syn.arp.swing", on },
            { "syn.seq.length", off },
            { "syn.seq.swing", off },
            { "syn.perf.latch", on } } },
        { "sequencer",
          { { "syn.perf.mode", 2 } },
          { { "syn.arp.rate", off }, { "syn.seq.rate", on }, { "syn.seq.length", on }, { "syn.perf.latch", on } } },
        { "performance off",
          { { "syn.perf.mode", 0 } },
          { { "syn.arp.gate", off }, { "syn.seq.rate", off }, { "syn.perf.latch", off } } },
        { "delay off",
          { { "syn.fx.delay.on", 0 }, { "syn.fx.delay.sync", 1 } },
          { { "syn.fx.delay.time", off },
            { "syn.fx.delay.division", off },
            { "syn.fx.delay.mix", off },
            { "syn.fx.delay.sync", off } } },
        { "delay on with sync",
          { { "syn.fx.delay.on", 1 }, { "syn.fx.delay.sync", 1 } },
          { { "syn.fx.delay.time", off }, { "syn.fx.delay.division", on }, { "syn.fx.delay.feedback", on } } },
        { "delay on without sync",
          { { "syn.fx.delay.on", 1 }, { "syn.fx.delay.sync", 0 } },
          { { "syn.fx.delay.time", on }, { "syn.fx.delay.division", off } } },
        { "effects by their switches",
          { { "syn.fx.drive.on", 1 },
            { "syn.fx.dist.on", 0 },
            { "syn.fx.eq.on", 1 },
            { "syn.fx.chorus.on", 0 },
            { "syn.fx.phaser.on", 1 },
            { "syn.fx.flanger.on", 0 },
            { "syn.fx.reverb.on", 1 },
            { "syn.fx.width.on", 0 } },
          { { "syn.fx.drive.mix", on },
            { "syn.fx.dist.type", off },
            { "syn.fx.eq.midFreq", on },
            { "syn.fx.chorus.depth", off },
            { "syn.fx.phaser.feedback", on },
            { "syn.fx.flanger.feedback", off },
            { "syn.fx.reverb.type", on },
            { "syn.fx.width.amount", off },
            { "syn.fx.drive.on", on },
            { "syn.fx.dist.on", on } } },
        { "one filter",
          { { "syn.flt.routing", 0 } },
          { { "syn.flt2.mode", off },
            { "syn.flt2.cutoff", off },
            { "syn.flt2.envAmount", off },
            { "syn.flt.balance", off } } },
        { "serial filters",
          { { "syn.flt.routing", 1 } },
          { { "syn.flt2.reso", on }, { "syn.flt2.keytrack", on }, { "syn.flt.balance", off } } },
        { "parallel filters", { { "syn.flt.routing", 2 } }, { { "syn.flt2.cutoff", on }, { "syn.flt.balance", on } } },
        { "wavetable silent",
          { { "syn.mix.wt", 0 } },
          { { "syn.wt.table", off }, { "syn.wt.position", off }, { "syn.wt.phase", off }, { "syn.wt.pan", off } } },
        { "wavetable heard",
          { { "syn.mix.wt", 1 } },
          { { "syn.wt.octave", on }, { "syn.wt.posEnv", on }, { "syn.wt.fine", on } } },
    };

    // Rows run one after another on the same editor, so each must leave the parameters as it found
    // them; the restore() at the end of the body sees to that even when an EXPECT has failed.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        apply (c.set);
        // JUCE keeps a component's opacity in 8 bits, so 0.45 comes back as 115 / 255, about
        // 0.451. The tolerance of 0.005 allows for that rounding and is still far too small to
        // confuse the two states.
        for (const auto& [id, expected] : c.alphas)
            EXPECT_NEAR (alpha (id), expected, 0.005) << id;
        restore();
    }
}

// One row of the status table. Badges are looked up by card key and notes by section key, and an
// empty list means that the row says nothing about that kind, not that none may be shown.
struct StatusCase
{
    // Names the row in failure messages, as in the dimming table.
    const char* name;
    Settings set;
    std::vector<std::pair<const char*, juce::String>> badges;
    std::vector<std::pair<const char*, juce::String>> notes;
};

// Covers the rules for what counts as in use. A matrix slot needs an amount other than 0, and an
// LFO or envelope counts as direct only with both a destination and an amount. Negative amounts
// count too, as the rows with -5 and -10 show.
TEST_F (EditorTick, BadgesAndNotesFollowTheSound)
{
    // The row with macros as source and via shows the counting. Slots 1, 6 and 7 have amounts, so
    // the matrix badge is 3. Their macros are 19 as via, 24 as source and 19 again as source,
    // which makes 2 different ones; the 18 in slot 9 has no amount and is left out. A via counts
    // even without a source: slot 2 with via 17 gives macros 1 while the matrix badge stays empty.
    const std::vector<StatusCase> cases{
        { "a slot without amount counts for nothing",
          { { "syn.mtx1.source", 1 },
            { "syn.mtx1.dest", 10 },
            { "syn.mtx1.amount", 0 },
            { "syn.mtx1.via", 19 },
            { "syn.lfo1.dest", 0 } },
          { { "matrix", "" }, { "lfo", "" }, { "macros", "" } },
          { { "LFO", "CHOOSE A DESTINATION" } } },
        { "an active slot from LFO 1",
          { { "syn.mtx1.source", 1 }, { "syn.mtx1.dest", 10 }, { "syn.mtx1.amount", 10 }, { "syn.lfo1.dest", 0 } },
          { { "matrix", "1" }, { "lfo", "ON" }, { "macros", "" }, { "modenv", "" } },
          { { "LFO", "IN THE MATRIX" } } },
        { "an LFO with a destination but amount 0 is not direct",
          { { "syn.mtx1.source", 1 },
            { "syn.mtx1.dest", 10 },
            { "syn.mtx1.amount", 10 },
            { "syn.lfo1.dest", 3 },
            { "syn.lfo1.amount", 0 } },
          {},
          { { "LFO", "IN THE MATRIX" } } },
        { "a direct LFO",
          { { "syn.lfo1.dest", 3 }, { "syn.lfo1.amount", 20 } },
          { { "lfo", "ON" }, { "matrix", "" } },
          { { "LFO", "" } } },
        { "a direct LFO 2 is not the LFO shown",
          { { "syn.lfo1.dest", 0 }, { "syn.lfo2.dest", 3 }, { "syn.lfo2.amount", 20 } },
          { { "lfo", "ON" } },
          { { "LFO", "CHOOSE A DESTINATION" } } },
        { "macros as source and via, each once",
          { { "syn.mtx1.source", 1 },
            { "syn.mtx1.dest", 10 },
            { "syn.mtx1.amount", 10 },
            { "syn.mtx1.via", 19 },
            { "syn.mtx6.source", 24 },
            { "syn.mtx6.dest", 3 },
            { "syn.mtx6.amount", -5 },
            { "syn.mtx7.source", 19 },
            { "syn.mtx7.dest", 4 },
            { "syn.mtx7.amount", 5 },
            { "syn.mtx9.source", 18 },
            { "syn.mtx9.dest", 4 } },
          { { "macros", "2" }, { "matrix", "3" } },
          {} },
        { "a macro as via of an unassigned source",
          { { "syn.mtx2.via", 17 }, { "syn.mtx2.dest", 3 }, { "syn.mtx2.amount", 10 }, { "syn.mtx16.source", 25 } },
          { { "macros", "1" }, { "matrix", "" } },
          {} },
        { "an envelope through the matrix",
          { { "syn.mtx5.source", 8 }, { "syn.mtx5.dest", 9 }, { "syn.mtx5.amount", 30 } },
          { { "modenv", "ON" }, { "matrix", "1" }, { "lfo", "" } },
          { { "Mod Envelopes", "" } } },
        { "an envelope as via",
          { { "syn.mtx5.source", 9 }, { "syn.mtx5.via", 7 }, { "syn.mtx5.dest", 9 }, { "syn.mtx5.amount", 30 } },
          { { "modenv", "ON" } },
          {} },
        { "envelope 3 direct",
          { { "syn.env3.dest", 2 }, { "syn.env3.amount", 10 }, { "syn.env4.dest", 0 } },
          { { "modenv", "ON" } },
          { { "Mod Envelopes", "" } } },
        { "envelope 4 direct",
          { { "syn.env4.dest", 2 }, { "syn.env4.amount", -10 }, { "syn.env3.dest", 0 } },
          { { "modenv", "ON" } },
          { { "Mod Envelopes", "" } } },
        { "envelopes unused",
          { { "syn.env3.dest", 2 }, { "syn.env3.amount", 0 }, { "syn.env4.dest", 0 }, { "syn.env4.amount", 10 } },
          { { "modenv", "" } },
          { { "Mod Envelopes", "CHOOSE A DESTINATION" } } },
        { "lab off with two generators",
          { { "lofi.enable", 0 }, { "lofi.hiss.on", 1 }, { "lofi.dust.on", 1 } },
          { { "noise", "" }, { "lofi", "" } },
          { { "Noise Generators", "NIMBRA LO-FI LAB IS OFF" }, { "NIMBRA LO-FI LAB", "OFF" } } },
        { "lab on with two generators",
          { { "lofi.enable", 1 }, { "lofi.hiss.on", 1 }, { "lofi.dust.on", 1 }, { "lofi.noiseSolo", 0 } },
          { { "noise", "2" }, { "lofi", "ON" } },
          { { "Noise Generators", "" }, { "NIMBRA LO-FI LAB", "" } } },
        { "noise solo",
          { { "lofi.enable", 1 }, { "lofi.noiseSolo", 1 } },
          {},
          { { "Noise Generators", "NOISE SOLO" }, { "NIMBRA LO-FI LAB", "NOISE SOLO" } } },
        { "noise solo with the lab off",
          { { "lofi.enable", 0 }, { "lofi.noiseSolo", 1 } },
          {},
          { { "Noise Generators", "NIMBRA LO-FI LAB IS OFF" }, { "NIMBRA LO-FI LAB", "OFF" } } },
        { "arpeggiator", { { "syn.perf.mode", 1 } }, { { "arp", "ON" }, { "seq", "" } }, {} },
        { "sequencer", { { "syn.perf.mode", 2 } }, { { "arp", "" }, { "seq", "ON" } }, {} },
        { "three effects",
          { { "syn.fx.drive.on", 1 },
            { "syn.fx.chorus.on", 1 },
            { "syn.fx.width.on", 1 },
            { "syn.fx.dist.on", 0 },
            { "syn.fx.eq.on", 0 },
            { "syn.fx.phaser.on", 0 },
            { "syn.fx.flanger.on", 0 },
            { "syn.fx.delay.on", 0 },
            { "syn.fx.reverb.on", 0 } },
          { { "fx", "3" } },
          {} },
        { "no effects",
          { { "syn.fx.drive.on", 0 },
            { "syn.fx.dist.on", 0 },
            { "syn.fx.eq.on", 0 },
            { "syn.fx.chorus.on", 0 },
            { "syn.fx.phaser.on", 0 },
            { "syn.fx.flanger.on", 0 },
            { "syn.fx.delay.on", 0 },
            { "syn.fx.reverb.on", 0 },
            { "syn.fx.width.on", 0 } },
          { { "fx", "" } },
          {} },
        { "serial", { { "syn.flt.routing", 1 } }, { { "filter2", "SERIAL" } }, {} },
        { "parallel", { { "syn.flt.routing", 2 } }, { { "filter2", "PARALLEL" } }, {} },
        { "one filter", { { "syn.flt.routing", 0 } }, { { "filter2", "" } }, {} },
        { "analog DNA off",
          { { "syn.dna.drift", 0 }, { "syn.dna.spread", 0 }, { "syn.dna.warmth", 0 } },
          { { "dna", "" } },
          {} },
        { "warmth alone",
          { { "syn.dna.drift", 0 }, { "syn.dna.spread", 0 }, { "syn.dna.warmth", 5 } },
          { { "dna", "ON" } },
          {} },
        { "spread alone",
          { { "syn.dna.drift", 0 }, { "syn.dna.spread", 5 }, { "syn.dna.warmth", 0 } },
          { { "dna", "ON" } },
          {} },
        { "drift alone",
          { { "syn.dna.drift", 5 }, { "syn.dna.spread", 0 }, { "syn.dna.warmth", 0 } },
          { { "dna", "ON" } },
          {} },
        { "wavetable silent",
          { { "syn.mix.wt", 0 } },
          { { "wavetable", "" } },
          { { "Wavetable", "LEVEL 0 % - NOTHING IS HEARD" } } },
        { "wavetable heard", { { "syn.mix.wt", 30 } }, { { "wavetable", "ON" } }, { { "Wavetable", "" } } },
        { "bypass", { { "main.bypass", 1 } }, {}, { { "Keyboard", "BYPASS IS ON - NOTHING IS HEARD" } } },
        { "no bypass", { { "main.bypass", 0 } }, {}, { { "Keyboard", "" } } },
        { "morph on without corners",
          { { "syn.morph.on", 1 } },
          { { "morph", "ON" } },
          { { "Nimbra Morph", "STORE B, C OR D FIRST" } } },
        { "morph off", { { "syn.morph.on", 0 } }, { { "morph", "" } }, { { "Nimbra Morph", "" } } },
    };

    // The page shown at the start of a row is whatever the note lookups of the row before left
    // selected. That does no harm, because section() searches the pages itself.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        apply (c.set);
        // Badges combine a card's own state with that of its surroundings. Hiss and dust on give
        // the noise card "2" while the lab is on, but an empty badge while the lab is off.
        for (const auto& [key, expected] : c.badges)
            EXPECT_EQ (card (key).getBadge(), expected) << key;
        // Where two reasons for a note hold at once, one wins: with noise solo on and the lab off,
        // the rows expect the notes about the lab being off and not "NOISE SOLO".
        for (const auto& [key, expected] : c.notes)
            EXPECT_EQ (note (key), expected) << key;
        restore();
    }
}

// The text of a note and its colour are set together but checked apart: the status table above
// compares only texts, and this test compares the colours against the current palette.
TEST_F (EditorTick, NotesHaveTheirTablesColours)
{
    // These values bring up the keyboard, lab, noise and wavetable notes at the same time. The LFO
    // and envelope notes checked below come from the starting sound with its empty matrix, as
    // nothing here gives them a destination.
    apply ({ { "main.bypass", 1 }, { "lofi.enable", 1 }, { "lofi.noiseSolo", 1 }, { "syn.mix.wt", 0 } });
    EXPECT_EQ (section ("Keyboard")->noteColour, currentPalette.alert);
    EXPECT_EQ (section ("NIMBRA LO-FI LAB")->noteColour, currentPalette.warning);
    EXPECT_EQ (section ("Noise Generators")->noteColour, currentPalette.warning);
    EXPECT_EQ (section ("Wavetable")->noteColour, currentPalette.warning);
    EXPECT_EQ (section ("LFO")->noteColour, currentPalette.warning);
    EXPECT_EQ (section ("Mod Envelopes")->noteColour, currentPalette.warning);

    // Noise solo is still on from the call above, so this also shows that "OFF" takes the place of
    // "NOISE SOLO" and brings the dim colour with it instead of the warning colour.
    apply ({ { "lofi.enable", 0 } });
    EXPECT_EQ (note ("NIMBRA LO-FI LAB"), "OFF");
    EXPECT_EQ (section ("NIMBRA LO-FI LAB")->noteColour, currentPalette.textDim);

    // Notes are translated; the badges are not.
    nimbra::text::setLanguage ("ru");
    // A language change takes effect on the next tick, which rebuilds the interface. Section
    // pointers from before this line must not be used afterwards, so each check below looks its
    // section up again.
    tick();
    EXPECT_EQ (note ("NIMBRA LO-FI LAB"), nimbra::text::tr ("OFF"));
    // Guards the line before it: if the text had no translation and tr() handed back its input,
    // that comparison would pass with the English note still in place.
    EXPECT_NE (note ("NIMBRA LO-FI LAB"), "OFF");
    EXPECT_EQ (note ("Keyboard"), nimbra::text::tr ("BYPASS IS ON - NOTHING IS HEARD"));
    // The lab is still off, so its badge is empty in this language as well. The arpeggiator below
    // supplies a badge with text, to show that "ON" stays English.
    EXPECT_EQ (card ("lofi").getBadge(), "");
    apply ({ { "syn.perf.mode", 1 } });
    EXPECT_EQ (card ("arp").getBadge(), "ON");
}

// The button and the card badge count the same generators under different conditions: the button
// ignores the lab switch, while the badge needs the lab to be on.
TEST_F (EditorTick, NoiseButtonCountsGeneratorsWhateverTheLab)
{
    // Two generators with the lab off separate the two counts: the button must say 2 while the
    // badge stays empty.
    apply ({ { "lofi.enable", 0 }, { "lofi.hiss.on", 1 }, { "lofi.rumble.on", 1 } });
    ASSERT_NE (noiseButton(), nullptr);
    EXPECT_EQ (noiseButton()->getButtonText(), "Noise: 2 on");
    EXPECT_EQ (card ("noise").getBadge(), "");

    apply ({ { "lofi.rumble.on", 0 } });
    EXPECT_EQ (noiseButton()->getButtonText(), "Noise: 1 on");

    apply ({ { "lofi.hiss.on", 0 } });
    // Hiss and rumble are off by now, and the loop switches off the other eight. The plain caption
    // "Noise..." stands for a count of zero, so a single generator left on would give "Noise: 1
    // on" instead.
    for (const auto& id : { "lofi.surface.on", "lofi.crackle.on", "lofi.clicks.on", "lofi.pops.on", "lofi.dust.on",
                            "lofi.mech.on", "lofi.hum.on", "lofi.background.on" })
        apply ({ { id, 0 } });
    EXPECT_EQ (noiseButton()->getButtonText(), "Noise...");

    // No generator on: no count on the card, even with the lab on.
    apply ({ { "lofi.enable", 1 } });
    // With the lab on and no generator running the badge is empty, not "0".
    EXPECT_EQ (card ("noise").getBadge(), "");
}

// apply() ticks exactly once, so the tab must take its colour from the badge written in that same
// tick. If tabs were coloured before badges, the change would show one tick late and the check
// after mode 2 would fail.
TEST_F (EditorTick, ABadgeShowsOnItsTabInTheSameTick)
{
    auto* pages = editor->getModulePages();
    ASSERT_NE (pages, nullptr);
    // Returns a reference, so a missing key needs a real button to fall back on: the failure is
    // recorded and the first tab is returned. That requires at least one page.
    const auto tabOf = [pages] (const juce::String& key) -> juce::TextButton&
    {
        for (const auto& page : pages->getPages())
            if (page.key == key)
                return *page.tab;
        ADD_FAILURE() << key;
        return *pages->getPages().front().tab;
    };

    // The colours below depend on "play" not being the current page, since the current tab is
    // drawn in the accent colour whatever its badges say. The tab of "sound" confirms that at the
    // end.
    ASSERT_EQ (pages->getPages()[(size_t)pages->getCurrentPage()].key, "sound");
    // Mode 0 comes first to give a known dim tab, so that the change to mode 2 is seen as a change
    // and not as a colour that was there from the start.
    apply ({ { "syn.perf.mode", 0 } });
    EXPECT_EQ (tabOf ("play").findColour (juce::TextButton::textColourOffId), currentPalette.textDim);
    apply ({ { "syn.perf.mode", 2 } });
    EXPECT_EQ (tabOf ("play").findColour (juce::TextButton::textColourOffId), currentPalette.text);
    EXPECT_EQ (tabOf ("sound").findColour (juce::TextButton::textColourOffId), currentPalette.accent);
}

TEST_F (EditorTick, SelectorButtonsShowTheSelectionAndWhatIsUsed)
{
    // LFO 3 is used directly, LFO 4 only as source 4 of matrix slot 10, and LFOs 1 and 2 not at
    // all. Slot 10 is the only active slot, so it alone decides which matrix page button counts as
    // used.
    apply ({ { "syn.lfo1.dest", 0 },
             { "syn.lfo2.dest", 0 },
             { "syn.lfo3.dest", 2 },
             { "syn.lfo3.amount", 10 },
             { "syn.lfo4.dest", 0 },
             { "syn.mtx10.source", 4 },
             { "syn.mtx10.dest", 3 },
             { "syn.mtx10.amount", 10 } });
    // The index counts from 0, so this selects the button "2", and page 3 below is "13-16". No
    // tick follows before the colours are read, so the two select calls have to recolour their
    // buttons themselves.
    editor->selectLfo (1);
    editor->selectMatrixPage (3);

    const auto colour = [] (juce::TextButton* b) { return b->findColour (juce::TextButton::textColourOffId); };
    // In button order: LFO 1 is unused and faint, LFO 2 is selected, LFO 3 is used directly and
    // LFO 4 through the matrix. The selected colour wins although LFO 2 is itself unused.
    const std::vector<juce::Colour> lfoColours{ currentPalette.textFaint, currentPalette.accent2Bright,
                                                currentPalette.text, currentPalette.text };
    for (int k = 0; k < 4; ++k)
    {
        if (auto* b = buttonOn ("lfo", juce::String (k + 1)))
        {
            EXPECT_EQ (colour (b), lfoColours[(size_t)k]) << "LFO " << k + 1;
        }
    }

    // Slot 10 lies among slots 9 to 12, so the third button is lit as used. The last page has no
    // active slot and gets its bright colour from the selection alone.
    const std::vector<std::pair<const char*, juce::Colour>> pageColours{ { "1-4", currentPalette.textFaint },
                                                                         { "5-8", currentPalette.textFaint },
                                                                         { "9-12", currentPalette.text },
                                                                         { "13-16", currentPalette.accent2Bright } };
    for (const auto& [text, expected] : pageColours)
    {
        if (auto* b = buttonOn ("matrix", text))
        {
            EXPECT_EQ (colour (b), expected) << text;
        }
    }

    // The LFO note speaks of the LFO shown.
    EXPECT_EQ (note ("LFO"), "CHOOSE A DESTINATION");
    // Index 3 is LFO 4, which has no destination of its own but feeds slot 10, hence the matrix
    // note. Index 2 below is LFO 3, whose direct use needs no note.
    editor->selectLfo (3);
    EXPECT_EQ (note ("LFO"), "IN THE MATRIX");
    editor->selectLfo (2);
    EXPECT_EQ (note ("LFO"), "");
}

TEST_F (EditorTick, ModeSwitchesFollowThePerformanceMode)
{
    const auto arp = built_editor::findAll<ModeSwitch> (card ("arp").content);
    const auto seq = built_editor::findAll<ModeSwitch> (card ("seq").content);
    // Exactly one switch per card is required before index 0 is read in the loop. The pointers are
    // taken once and used across the ticks, which works because a parameter change does not
    // rebuild the interface.
    ASSERT_EQ (arp.size(), 1u);
    ASSERT_EQ (seq.size(), 1u);

    // The order tests the switching off as well: going from 1 to 2 must put out the arpeggiator's
    // switch while lighting the sequencer's, and 0 must put out the one still lit.
    for (const auto& [mode, arpLit, seqLit] :
         { std::tuple{ 1, true, false }, std::tuple{ 2, false, true }, std::tuple{ 0, false, false } })
    {
        apply ({ { "syn.perf.mode", (float)mode } });
        EXPECT_EQ (arp[0]->getToggleState(), arpLit) << mode;
        EXPECT_EQ (seq[0]->getToggleState(), seqLit) << mode;
    }
}

TEST_F (EditorTick, SequencePageButtonsFollowTheLength)
{
    // The first number is the parameter's choice index, not a count of steps. Index 0 shows only
    // "1-16", index 1 adds "17-32", and index 2 shows all four buttons up to "49-64", so there is
    // no setting here with three.
    const std::vector<std::pair<int, std::vector<bool>>> cases{
        { 0, { true, false, false, false } },
        { 1, { true, true, false, false } },
        { 2, { true, true, true, true } },
    };

    for (const auto& [length, visible] : cases)
    {
        apply ({ { "syn.seq.length", (float)length } });
        const juce::StringArray texts{ "1-16", "17-32", "33-48", "49-64" };
        for (int i = 0; i < 4; ++i)
            if (auto* b = buttonOn ("seq", texts[i]))
            {
                EXPECT_EQ (b->isVisible(), visible[(size_t)i]) << "length " << length << " button " << i;
                // The first page stays selected through all three lengths. The colours of hidden
                // buttons are checked too, so a button is already right when a longer sequence
                // reveals it.
                EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId),
                           i == 0 ? currentPalette.accent2 : currentPalette.textDim);
            }
    }

    // The first lane is the grid's lane (the grid starts on the pitch lane).
    for (int i = 0; i < 6; ++i)
    {
        // The captions come from the same seqLaneNames array that the lookup uses, so a renamed
        // lane needs no change here; a change in the order or number of lanes does.
        if (auto* b = buttonOn ("seq", seqLaneNames[i]))
        {
            EXPECT_EQ (b->findColour (juce::TextButton::textColourOffId),
                       i == 0 ? currentPalette.accent2 : currentPalette.textDim)
                << seqLaneNames[i];
        }
    }
}

TEST_F (EditorTick, UnisonNoteShowsTheEnginesNoteLimit)
{
    // Ultra's budget of 128 x 0.25 shared by 8 unison copies leaves 4 notes.
    apply ({ { "syn.voice.mode", 0 }, { "syn.voice.count", 8 }, { "syn.uni.voices", 8 }, { "main.quality", 3 } });
    // With 8 notes asked for and a limit of 0, a plain comparison would call for a warning. Zero
    // has to be read as "not known yet", which is why the note stays empty until audio has run.
    EXPECT_EQ (note ("Voice"), ""); // no block yet: the limit is 0

    // The rate and block size are stored on the processor before prepareToPlay(), as a host does,
    // so that code asking the processor for its sample rate during preparation gets 192000.
    processor->setRateAndBufferSizeDetails (192000.0, 512);
    processor->prepareToPlay (192000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // A new JUCE audio buffer holds whatever was in its memory, so it is cleared before the
    // processor reads it.
    buffer.clear();
    processor->processBlock (buffer, midi);
    // The limit is published by the audio block, not by the parameter change. It is asserted
    // first, so that a different budget in the engine is reported as such and not as a wrong note.
    ASSERT_EQ (processor->getStatistics().voiceLimit.load(), 4);
    tick();
    EXPECT_EQ (note ("Voice"), "UNISON: UP TO 4 NOTES");
    EXPECT_EQ (section ("Voice")->noteColour, currentPalette.warning);

    // The limit of 4 from the last block still stands, so the note disappears because of the mono
    // mode alone.
    apply ({ { "syn.voice.mode", 1 } });
    EXPECT_EQ (note ("Voice"), "");
    apply ({ { "syn.voice.mode", 0 }, { "syn.voice.count", 4 } });
    EXPECT_EQ (note ("Voice"), ""); // the limit is not below the count
    // One above the limit: 5 notes asked for and 4 possible bring the note back, while the count
    // of 4 just before did not.
    apply ({ { "syn.voice.count", 5 } });
    EXPECT_EQ (note ("Voice"), "UNISON: UP TO 4 NOTES");

    // The tick inside apply() still sees the limit from the earlier block. Another block has to
    // run with a single unison voice before the tick after it can judge the new limit.
    apply ({ { "syn.uni.voices", 1 }, { "syn.voice.count", 8 } });
    processor->processBlock (buffer, midi);
    tick();
    EXPECT_EQ (note ("Voice"), "");
    // Ends what prepareToPlay() began, before TearDown() closes the fixture.
    processor->releaseResources();
}

TEST_F (EditorTick, MorphNoteAsksForCornersThenForKnobChanges)
{
    apply ({ { "syn.morph.on", 1 } });
    EXPECT_EQ (note ("Nimbra Morph"), "STORE B, C OR D FIRST");

    // Corner B holds the knobs as they are now, and an ID without parameter that is skipped.
    MorphCorners::CornerMap knobs;
    // Corner B is filled with the very values the knobs have, so there is no difference to morph
    // and the note moves on from asking for a corner to asking for a knob change.
    for (const auto* id : { "syn.flt.cutoff", "syn.flt.reso", "syn.mix.osc1", "syn.osc1.fine" })
        knobs[id] = solvantrix::testing::parameterValue (*processor, id);
    // The value 5 belongs to no parameter. If such an ID were compared like the others, it would
    // count as a difference and the note would vanish.
    knobs["syn.nothing"] = 5.0f;
    auto& corners = processor->getMorphCorners();
    // Corner indices start at A, so 1 is B, and the 3 used near the end is D. This first corner is
    // also published to the processor; the later ones are only set and ticked, and the note
    // follows those as well.
    corners.setCorner (1, knobs);
    processor->publishMorphCorners();
    tick();
    EXPECT_EQ (note ("Nimbra Morph"), "CHANGE THE KNOBS: A FOLLOWS THEM");

    const auto cutoff = knobs["syn.flt.cutoff"];
    // The moves below scale the cutoff, and the tolerance is relative only for values above 1. A
    // smaller cutoff would fall under the fixed tolerance and the factors would no longer test the
    // limit.
    ASSERT_GT (cutoff, 1.0f);
    // For a cutoff of 1000 the tolerance would be 0.1: 1000.05 still counts as equal, while
    // 1000.15 and 999.85 count as changed. The last row shows that a move downwards counts too.
    const std::vector<std::pair<float, const char*>> moves{
        { cutoff * 1.00005f, "CHANGE THE KNOBS: A FOLLOWS THEM" }, // within 0.01 %
        { cutoff * 1.00015f, "" },                                 // just past it
        { cutoff * 1.001f, "" },                                   // 0.1 %
        { cutoff * 0.99985f, "" },
    };
    for (const auto& [value, expected] : moves)
    {
        apply ({ { "syn.flt.cutoff", value } });
        EXPECT_EQ (note ("Nimbra Morph"), expected) << value;
    }
    // Puts the cutoff back to the stored value, so that in the next part oscillator 1's level is
    // the only value that can differ.
    apply ({ { "syn.flt.cutoff", cutoff } });

    // Below 1 the tolerance is 0.0001 itself: a stored value beside a knob at 0.
    apply ({ { "syn.mix.osc1", 0 } });
    // Here the knob stays at 0 and the stored value moves. A purely relative tolerance would
    // shrink to almost nothing this close to 0, so 0.00005 would count as a change; the fixed
    // 0.0001 accepts it and rejects 0.00015 on either side.
    const std::vector<std::pair<float, const char*>> smallValues{
        { 0.00005f, "CHANGE THE KNOBS: A FOLLOWS THEM" },
        { 0.00015f, "" },
        { -0.00015f, "" },
    };
    for (const auto& [stored, expected] : smallValues)
    {
        auto near0 = knobs;
        near0["syn.mix.osc1"] = stored;
        corners.setCorner (1, near0);
        // setCorner() changes no parameter and does not pass through apply(), so the tick has to
        // be called here for the note to be worked out again.
        tick();
        EXPECT_EQ (note ("Nimbra Morph"), expected) << stored;
    }
    // The corner is reset before apply() brings the knob back, so the one tick in apply() sees
    // both in agreement.
    corners.setCorner (1, knobs);
    apply ({ { "syn.mix.osc1", knobs["syn.mix.osc1"] } });
    EXPECT_EQ (note ("Nimbra Morph"), "CHANGE THE KNOBS: A FOLLOWS THEM");

    // A differing value in a later corner counts as much as one in B.
    auto moved = knobs;
    // Only corner D differs, by 10, while B still equals the knobs. A comparison that stopped at
    // the first stored corner would miss it and keep the note.
    moved["syn.mix.osc1"] = knobs["syn.mix.osc1"] + 10.0f;
    corners.setCorner (3, moved);
    tick();
    EXPECT_EQ (note ("Nimbra Morph"), "");
    // An empty map takes the corner out again. B remains, so the note returns to asking for a knob
    // change and not to asking for a corner.
    corners.setCorner (3, {});
    tick();
    EXPECT_EQ (note ("Nimbra Morph"), "CHANGE THE KNOBS: A FOLLOWS THEM");
}

TEST_F (EditorTick, BypassDrawsTheAlertFrameAndASecondTickRepaintsNothing)
{
    // Lets messages still waiting from opening the window run before the snapshots are taken.
    ui_test::runMessageLoop (100);
    apply ({ { "main.bypass", 1 } });
    EXPECT_TRUE (editor->isBypassShown());
    auto image = ui_test::snapshot (*editor);
    // The frame is sampled on the left edge, 4 pixels in and halfway down, with a small allowance
    // for colour differences. The same point is read again after bypass goes off, so a frame that
    // stayed behind would be found.
    EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 4, image.getHeight() / 2), currentPalette.alert, 3));

    apply ({ { "main.bypass", 0 } });
    EXPECT_FALSE (editor->isBypassShown());
    image = ui_test::snapshot (*editor);
    EXPECT_FALSE (ui_test::near (ui_test::pixel (image, 4, image.getHeight() / 2), currentPalette.alert, 3));
}

/** Everything the tick writes, as text. */
juce::String dump (Editor& editor)
{
    juce::StringArray lines;
    // Both dumps walk the same component tree in the same way, so two results can be compared as
    // plain text, and a component added or removed shows up as an extra or missing line.
    built_editor::walk (editor,
                        [&] (juce::Component& c)
                        {
                            // Opacity has steps of 1 / 255, about 0.004, so three decimals are
                            // enough to give two different opacities different text.
                            juce::String line = juce::String (c.getAlpha(), 3) + (c.isVisible() ? " v" : " h");
                            if (auto* b = dynamic_cast<juce::Button*> (&c))
                                line << " " << b->getButtonText() << " "
                                     << b->findColour (juce::TextButton::textColourOffId).toString();
                            if (auto* card = dynamic_cast<ModuleCard*> (&c))
                                line << " badge " << card->getBadge();
                            // Notes and their colours live in the host's data and not in child
                            // components, so they have to be read from the sections themselves.
                            if (auto* host = dynamic_cast<SectionHost*> (&c))
                                for (const auto& s : host->sections)
                                    line << " [" << s.note << " " << s.noteColour.toString() << "]";
                            lines.add (line);
                        });
    return lines.joinIntoString ("\n");
}

TEST_F (EditorTick, ASecondTickChangesNothing)
{
    // A busy sound: every table has something to show.
    apply ({ { "syn.mtx1.source", 1 },
             { "syn.mtx1.dest", 10 },
             { "syn.mtx1.amount", 10 },
             { "syn.mtx1.via", 19 },
             { "lofi.enable", 0 },
             { "lofi.hiss.on", 1 },
             { "lofi.dust.on", 1 },
             { "syn.flt.routing", 2 },
             { "main.bypass", 1 },
             { "syn.morph.on", 1 },
             { "syn.perf.mode", 2 },
             { "syn.fx.delay.on", 1 } });
    // JUCE repaints are delivered later through the message loop. Running it here gets rid of
    // those caused by apply(), so they are not taken for repaints of the ticks counted below.
    ui_test::runMessageLoop (100);
    tick();
    const auto before = dump (*editor);

    {
        // The counter lives only inside this block, which holds nothing but the two ticks, so the
        // number covers them alone. Two ticks also catch a value that flips back and forth.
        ui_test::RepaintCounter repaints (*editor);
        tick();
        tick();
        EXPECT_EQ (repaints.count(), 0);
    }

    // Complements the repaint count: a value that changed without asking for a repaint would be
    // missed above but differs in the text.
    EXPECT_EQ (dump (*editor), before);
}

TEST_F (EditorTick, TicksTheRegisteredPicturesLast)
{
    // The preset panel is one of them: it follows a preset loaded elsewhere (here by the host) on the
    // next tick, and remembers it among the recent ones.
    auto& presets = processor->getPresetManager();
    // Entry 3 is the fourth, so more than 3 entries are needed before it is loaded and read by
    // index.
    ASSERT_GT (presets.getNumEntries(), 3);
    ASSERT_TRUE (presets.loadPreset (3));
    const auto name = presets.getEntry (3).name;
    // Checked after loading and before the tick: the name must not be there from an earlier run,
    // and loading alone must not add it. Only then does its presence after the tick prove that the
    // panel was ticked.
    EXPECT_FALSE (UiSettings::shared()->recentPresets().contains (name));
    tick();
    EXPECT_TRUE (UiSettings::shared()->recentPresets().contains (name)) << name;
}

TEST_F (EditorTick, GalleryOfTheWindowWithItsBadgesAndNotes)
{
    // A sound that lights a badge or a note on every page, bypass frame included.
    const Settings busy{ { "syn.mtx1.source", 1 }, { "syn.mtx1.dest", 10 },  { "syn.mtx1.amount", 10 },
                         { "syn.mtx1.via", 19 },   { "lofi.enable", 0 },     { "lofi.hiss.on", 1 },
                         { "syn.flt.routing", 2 }, { "main.bypass", 1 },     { "syn.morph.on", 1 },
                         { "syn.perf.mode", 2 },   { "syn.fx.delay.on", 1 }, { "syn.mix.wt", 0 } };
    // The sound is set once, outside the loops. Skin and language changes rebuild the interface
    // but leave the parameters alone, so each picture shows the same sound.
    apply (busy);

    for (int skin = 0; skin < numSkins; ++skin)
    {
        for (const auto* language : { "en", "es", "ru" })
        {
            // Skin and language are both changed before the tick, so one rebuild takes in both.
            applySkin (skin);
            nimbra::text::setLanguage (language);
            tick(); // the rebuild

            // Fetched anew after the rebuild of each round, because a pointer from the round
            // before may lead to pages that no longer exist.
            auto* pages = editor->getModulePages();
            for (int p = 0; p < (int)pages->getPages().size(); ++p)
            {
                pages->selectPage (p);
                tick(); // the page's sections are new: the tick writes their notes
                const auto image = ui_test::snapshot (*editor);
                // Checks the bypass frame on each picture before it is saved, so a skin, language
                // or page that loses the frame fails without anyone looking at the gallery.
                EXPECT_TRUE (ui_test::near (ui_test::pixel (image, 4, 405), currentPalette.alert, 3));
                // The path is built from skin folder, language and page key, so no picture
                // overwrites another; the English picture of the first page ends in "en/sound.png"
                // if its key is "sound".
                EXPECT_TRUE (ui_test::saveToGallery (image, "window/" + ui_test::skinFolder (skin) + "/" + language +
                                                                "/" + pages->getPages()[(size_t)p].key + ".png"));
            }
        }
    }
}

//==============================================================================
TEST (SectionStatus, NotesByStatusKeyOrTitleWithOneRepaint)
{
    // The three sections cover the lookup rule: one with a title only, one whose status key
    // differs from its title, and one whose title equals the key of another. The last starts with
    // an old note and colour, to show that a section without status is cleared.
    SectionHost host;
    host.setBounds (0, 0, 300, 200);
    host.sections.resize (3);
    host.sections[0].title = "LFO";
    host.sections[1].title = "Shown As";
    host.sections[1].statusKey = "Keyed";
    host.sections[2].title = "Keyed"; // its title is another's key
    host.sections[2].statusKey = "Other";
    host.sections[2].note = "stale";
    host.sections[2].noteColour = juce::Colours::red;

    juce::Component parent;
    parent.setBounds (0, 0, 300, 200);
    parent.addAndMakeVisible (host);
    // The host is put in a shown window because JUCE drops repaint requests from components that
    // are not on screen, and the counts below would then always be 0. The message loop after it
    // lets the first painting finish.
    ui_test::TestWindow window (parent);
    ui_test::runMessageLoop (50);

    // "Shown As" is a trap: it is the title of a section that has a status key, so its entry must
    // not be used.
    const Editor::StatusMap status{ { "LFO", { "A", juce::Colours::green } },
                                    { "Keyed", { "B", juce::Colours::blue } },
                                    { "Shown As", { "wrong", juce::Colours::white } } };
    {
        ui_test::RepaintCounter repaints (host);
        // Three sections change in this call, yet one repaint is expected, so the host is
        // repainted once after all sections are compared and not once for each change.
        Editor::applySectionStatus (status, host);
        EXPECT_EQ (repaints.count(), 1);
        repaints.reset();
        // The same map again leaves texts and colours as they are, so no repaint may follow. The
        // 33 ms tick depends on this to stay quiet when nothing is new.
        Editor::applySectionStatus (status, host);
        EXPECT_EQ (repaints.count(), 0);
    }

    EXPECT_EQ (host.sections[0].note, "A");
    EXPECT_EQ (host.sections[0].noteColour, juce::Colours::green);
    EXPECT_EQ (host.sections[1].note, "B");
    EXPECT_EQ (host.sections[1].noteColour, juce::Colours::blue);
    // The map has an entry for "Keyed", which is this section's title, but its key is "Other" and
    // has no entry. The old text and red colour therefore give way to an empty note and the
    // default colour.
    EXPECT_EQ (host.sections[2].note, "");
    EXPECT_EQ (host.sections[2].noteColour, juce::Colour());

    // A colour alone is a change too.
    const Editor::StatusMap recoloured{ { "LFO", { "A", juce::Colours::yellow } } };
    // A new counter, so the repaint from the first call is not included.
    ui_test::RepaintCounter repaints (host);
    // The text "A" stays and only its colour changes. "Keyed" is not in this map, so section 1
    // loses its note in the same call, and one repaint covers both.
    Editor::applySectionStatus (recoloured, host);
    EXPECT_EQ (repaints.count(), 1);
    EXPECT_EQ (host.sections[0].noteColour, juce::Colours::yellow);
}
} // namespace
