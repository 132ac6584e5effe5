// An idle processor skips the work whose result it knows (records re-read only when a parameter moved,
// no render or scan of a block that nothing adds to). These tests render the edges of that shortcut
// through the real block road: whatever moves while idle is heard exactly as if it had always been set.

#include "support/ProcessorHarness.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace solvantrix
{
namespace
{
    using testing::setParameter;

    constexpr double rate = 48000.0;
    constexpr int block = 512;

    // Renders blocks with the given MIDI in the first one and returns every sample, left then right.
    std::vector<float> renderBlocks (SolvantrixAudioProcessor& p, int blocks, juce::MidiBuffer firstMidi = {})
    {
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, block);
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (b == 0)
                midi = firstMidi;
            p.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                out.insert (out.end(), buffer.getReadPointer (c), buffer.getReadPointer (c) + block);
        }
        return out;
    }

    juce::MidiBuffer noteAt (int sample)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), sample);
        return midi;
    }

    using solvantrix::testing::sameBits;

    double energy (const std::vector<float>& v)
    {
        double sum = 0.0;
        for (auto x : v)
            sum += (double)x * x;
        return sum;
    }

    struct Setting
    {
        const char* id;
        float value;
    };

    struct Move
    {
        Setting move;
        std::vector<Setting> base; // set in all three processors from the start
        int rampBlocks = 0;        // a gain moved while running glides to its value over these blocks
    };

    // Blocks [from, to) of a render (each block is its left then its right channel).
    std::vector<float> blocks (const std::vector<float>& render, int from, int to)
    {
        return { render.begin() + from * 2 * block, render.begin() + to * 2 * block };
    }

    void apply (SolvantrixAudioProcessor& p, const std::vector<Setting>& settings)
    {
        for (const auto& s : settings)
            setParameter (p, s.id, s.value);
    }

    // Each move, made after a long idle stretch, changes the very next block, and sounds exactly as when it
    // was made before the processor ever rendered (both have rendered the same idle blocks) once a moved
    // gain has glided to its value.
    TEST (IdleRoad, AParameterMovedWhileIdleActsInTheNextBlockAsIfAlwaysSet)
    {
        const Move moves[] = {
            { { "syn.flt.cutoff", 300.0f }, {} },                       // a synth record field
            { { "syn.osc1.wave", 1.0f }, {} },                          // a choice
            { { "syn.amp.attack", 200.0f }, {} },                       // envelope coefficients
            { { "syn.wt.table", 3.0f }, { { "syn.mix.wt", 100.0f } } }, // the table the bank hands over
            { { "syn.fx.delay.on", 1.0f },
              { { "syn.fx.delay.sync", 0.0f }, { "syn.fx.delay.time", 20.0f } } }, // the rack
            { { "syn.fx.trim", -6.0f }, {}, 1 },                                   // read by the render itself
            { { "main.output", -9.0f }, {}, 2 },                                   // the output stage, 20 ms
            { { "syn.perf.mode", 1.0f }, {} },                                     // the performance record
        };

        for (const auto& m : moves)
        {
            SCOPED_TRACE (m.move.id);
            auto late = testing::makePreparedProcessor (rate, block);
            apply (*late, m.base);
            renderBlocks (*late, 40);
            setParameter (*late, m.move.id, m.move.value);
            const auto moved = renderBlocks (*late, 12, noteAt (0));

            auto early = testing::makePreparedProcessor (rate, block);
            apply (*early, m.base);
            setParameter (*early, m.move.id, m.move.value);
            renderBlocks (*early, 40);
            const auto always = renderBlocks (*early, 12, noteAt (0));

            auto unmoved = testing::makePreparedProcessor (rate, block);
            apply (*unmoved, m.base);
            renderBlocks (*unmoved, 40);
            const auto never = renderBlocks (*unmoved, 12, noteAt (0));

            EXPECT_GT (energy (moved), 0.0);
            EXPECT_TRUE (sameBits (blocks (moved, m.rampBlocks, 12), blocks (always, m.rampBlocks, 12)));
            EXPECT_FALSE (sameBits (moved, never)) << "the move must change the sound for this test to mean anything";
            if (m.rampBlocks > 0)
                EXPECT_FALSE (sameBits (blocks (moved, 0, 1), blocks (never, 0, 1))) << "the glide starts at once";
        }
    }

    // The engine holds a morphed record while the morph is on; switched off while idle, the next note
    // gets the live record again.
    TEST (IdleRoad, SwitchingTheMorphOffWhileIdleRestoresTheLiveRecord)
    {
        const auto make = [] (bool morphOn)
        {
            auto p = testing::makePreparedProcessor (rate, block);
            setParameter (*p, "syn.flt.cutoff", 300.0f);
            p->storeMorphCornerFromKnobs (1);
            setParameter (*p, "syn.flt.cutoff", 8000.0f);
            setParameter (*p, "syn.morph.x", 100.0f);
            setParameter (*p, "syn.morph.y", 0.0f);
            setParameter (*p, "syn.morph.on", morphOn ? 1.0f : 0.0f);
            return p;
        };

        auto late = make (true);
        renderBlocks (*late, 40);
        setParameter (*late, "syn.morph.on", 0.0f);
        const auto moved = renderBlocks (*late, 12, noteAt (0));

        auto early = make (false);
        renderBlocks (*early, 40);
        const auto always = renderBlocks (*early, 12, noteAt (0));

        auto morphed = make (true);
        renderBlocks (*morphed, 40);
        const auto never = renderBlocks (*morphed, 12, noteAt (0));

        EXPECT_TRUE (sameBits (moved, always));
        EXPECT_FALSE (sameBits (moved, never));
    }

    // A user table handed over while idle (the table choice stays "User", so no parameter moves) is the one
    // the next note plays.
    TEST (IdleRoad, AUserTableHandedOverWhileIdlePlaysInTheNextNote)
    {
        const auto table = [] (float harmonic)
        {
            std::vector<float> frame (Wavetable::frameSize);
            for (int i = 0; i < Wavetable::frameSize; ++i)
                frame[(size_t)i] =
                    std::sin (juce::MathConstants<float>::twoPi * harmonic * (float)i / Wavetable::frameSize);
            return std::make_unique<Wavetable> ("T", std::vector<std::vector<float>>{ frame });
        };
        const auto make = [&] (float harmonic)
        {
            auto p = testing::makePreparedProcessor (rate, block);
            setParameter (*p, "syn.mix.wt", 100.0f);
            setParameter (*p, "syn.wt.table", 8.0f);
            p->setUserWavetable (table (harmonic));
            return p;
        };

        auto late = make (1.0f);
        renderBlocks (*late, 20);
        late->setUserWavetable (table (3.0f));
        ASSERT_FALSE (late->hasPendingUserWavetable());
        const auto swapped = renderBlocks (*late, 8, noteAt (0));

        auto early = make (3.0f);
        renderBlocks (*early, 20);
        const auto always = renderBlocks (*early, 8, noteAt (0));

        auto kept = make (1.0f);
        renderBlocks (*kept, 20);
        const auto never = renderBlocks (*kept, 8, noteAt (0));

        EXPECT_TRUE (sameBits (swapped, always));
        EXPECT_FALSE (sameBits (swapped, never));
    }

    // A learned controller moves a parameter on the audio thread inside a block: the next block hears it.
    TEST (IdleRoad, AControllerMoveWhileIdleActsInTheNextBlock)
    {
        auto late = testing::makePreparedProcessor (rate, block);
        renderBlocks (*late, 20);
        juce::MidiBuffer cc;
        cc.addEvent (juce::MidiMessage::controllerEvent (1, 74, 20), 300); // the cutoff's default controller
        renderBlocks (*late, 1, cc);
        const auto moved = renderBlocks (*late, 10, noteAt (0));

        auto early = testing::makePreparedProcessor (rate, block);
        auto* cutoff = early->getParameterTree().getParameter ("syn.flt.cutoff");
        cutoff->setValueNotifyingHost (20.0f / 127.0f);
        renderBlocks (*early, 21);
        const auto always = renderBlocks (*early, 10, noteAt (0));

        EXPECT_GT (energy (moved), 0.0);
        EXPECT_TRUE (sameBits (moved, always));
    }

    // A note after a long idle stretch sounds from its own sample: nothing before it, something at it.
    TEST (IdleRoad, ANoteAfterIdleStartsAtItsSample)
    {
        auto p = testing::makePreparedProcessor (rate, block);
        renderBlocks (*p, 100);
        const auto out = renderBlocks (*p, 1, noteAt (200));

        for (int c = 0; c < 2; ++c)
        {
            const auto* channel = out.data() + c * block;
            for (int k = 0; k < 200; ++k)
                ASSERT_EQ (channel[k], 0.0f) << k;
            double after = 0.0;
            for (int k = 200; k < 232; ++k)
                after += std::abs (channel[k]);
            EXPECT_GT (after, 0.0);
        }
    }

    // The delay rings on after the last voice has ended, and stops only when its own tail has died.
    TEST (IdleRoad, ARingingTailIsRenderedAfterTheVoicesEnd)
    {
        auto p = testing::makePreparedProcessor (rate, block);
        setParameter (*p, "syn.fx.delay.on", 1.0f);
        setParameter (*p, "syn.fx.delay.feedback", 60.0f);
        setParameter (*p, "syn.amp.release", 5.0f);

        juce::MidiBuffer notes;
        notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
        notes.addEvent (juce::MidiMessage::noteOff (1, 60), 400);
        renderBlocks (*p, 1, notes);

        int silentVoiceBlocks = 0;
        double tail = 0.0;
        for (int b = 0; b < 60; ++b)
        {
            const auto out = renderBlocks (*p, 1);
            if (p->getEngine().countSoundingVoices() == 0)
            {
                ++silentVoiceBlocks;
                tail += energy (out);
            }
        }
        EXPECT_GT (silentVoiceBlocks, 30);
        EXPECT_GT (tail, 1.0e-3);
    }

    // External input reaching an idle instance passes from its first sample, at the set level exactly.
    TEST (IdleRoad, InputReachingAnIdleInstanceIsHeardFromItsFirstSample)
    {
        auto p = testing::makeInputProbe (rate, block);
        setParameter (*p, "syn.extLevel", 50.0f);
        auto idle = testing::renderConstant (*p, 0.0f, 30);
        EXPECT_EQ (idle.getMagnitude (0, block), 0.0f);

        juce::AudioBuffer<float> buffer (2, block);
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < block; ++k)
                buffer.setSample (c, k, 0.5f * std::sin (0.05f * (float)(k + 1)));
        const juce::AudioBuffer<float> input (buffer);
        juce::MidiBuffer midi;
        p->processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < block; ++k)
                ASSERT_EQ (buffer.getSample (c, k), 0.5f * input.getSample (c, k)) << c << " " << k;
    }

    // While the input level glides up on an idle instance, the input is mixed sample by sample into both
    // channels, scaled by the output gain and measured.
    TEST (IdleRoad, AnInputLevelGlidingUpOnAnIdleInstanceIsMixedAndMeasured)
    {
        auto p = testing::makeInputProbe (rate, block);
        setParameter (*p, "syn.extLevel", 0.0f);
        setParameter (*p, "main.output", -6.0f);
        testing::renderConstant (*p, 0.25f, 30); // the level has glided to 0 and the gain to -6 dB
        auto& levels = p->getLevels();
        levels.preLoFi.drain();
        EXPECT_EQ (levels.outputPeak[0].load(), 0.0f);

        setParameter (*p, "syn.extLevel", 50.0f);
        const auto out = testing::renderConstant (*p, 0.25f, 1);
        const auto drained = levels.preLoFi.drain();

        const auto gain = juce::Decibels::decibelsToGain (-6.0f);
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_GT (out.getSample (c, 0), 0.0f);
            EXPECT_GT (out.getSample (c, block - 1), out.getSample (c, 0));
            EXPECT_LT (out.getSample (c, block - 1), 0.5f * 0.25f * gain);
            EXPECT_GT (drained.sumOfSquares[(size_t)c], 0.0f);
            EXPECT_FLOAT_EQ (levels.outputPeak[(size_t)c].load(), out.getSample (c, block - 1));
        }
    }

    // The meters of a silent block count its samples and nothing else; a sounding block after it measures.
    TEST (IdleRoad, SilentBlocksFeedTheMetersTheirLengthAndZeros)
    {
        auto p = testing::makePreparedProcessor (rate, block);
        renderBlocks (*p, 3);
        auto& levels = p->getLevels();
        levels.preLoFi.drain();
        levels.postLoFi.drain();

        renderBlocks (*p, 7);
        for (auto* accumulator : { &levels.preLoFi, &levels.postLoFi })
        {
            const auto drained = accumulator->drain();
            EXPECT_EQ (drained.sampleCount, 7 * block);
            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (drained.sumOfSquares[(size_t)c], 0.0f);
                EXPECT_EQ (drained.peak[(size_t)c], 0.0f);
                EXPECT_EQ (levels.outputPeak[(size_t)c].load(), 0.0f);
            }
        }

        const auto out = renderBlocks (*p, 2, noteAt (0));
        const auto drained = levels.preLoFi.drain();
        EXPECT_EQ (drained.sampleCount, 2 * block);
        EXPECT_GT (drained.sumOfSquares[0], 0.0f);
        EXPECT_GT (levels.outputPeak[0].load(), 0.0f);
        EXPECT_GT (energy (out), 0.0);
    }

} // namespace
} // namespace solvantrix
