/*
 * Replaces incoming notes by a generated pattern, one block at a time. processBlock cuts the block
 * at each input event and lets step render the stretch before it, so an event takes effect ahead
 * of a grid step due on its own sample. Within a stretch, step keeps moving to the earliest due
 * item; a grid step only fills pending slots, and the slots produce the output notes. Slot times
 * are absolute values of sampleClock, so notes can outlive the block that made them.
 */
#include "engine/arp/ArpSequencer.h"

#include "engine/arp/MidiReserve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace solvantrix
{

namespace
{
    // Step indices go negative when the host position does, so -1 is a real step; this value lies
    // far outside what the clamped positions can give.
    constexpr int64_t noStep = std::numeric_limits<int64_t>::min();

    template <typename T>
    T finiteOr (T value, T fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }
} // namespace

void ArpSequencer::prepare (double rate) noexcept
{
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 48000.0;
    reset();
}

void ArpSequencer::reset() noexcept
{
    sampleClock = 0;
    origin = 0;
    running = false;
    latchReleased = false;
    heldCount = 0;
    pressedCount = 0;
    keyDown.fill (false);

    for (auto& slot : pending)
        slot = {};

    arpCounter = 0;
    seqCounter = 0;
    currentMod = 0.0f;
    lastStep = -1;
    currentStep.store (-1);
}

// Slots waiting for a note-on are freed; sounding ones stay, and step still ends them. The
// counters and lastStep start afresh at the next pressKey, because running is now false.
void ArpSequencer::restart() noexcept
{
    running = false;
    heldCount = 0;
    latchReleased = false;
    currentStep.store (-1);

    for (auto& slot : pending)
        if (slot.state == 1)
            slot = {};
}

//==============================================================================
void ArpSequencer::processBlock (const juce::MidiBuffer& input, juce::MidiBuffer& output, int numSamples,
                                 const PerformanceSettings& settings, const SequencerSteps& steps, double hostBpm,
                                 double beatPosition, bool playing) noexcept
{
    // Cleared before the input is read, so input and output must be different buffers.
    output.clear();
    if (numSamples < 1)
        return;

    // A zero, negative or NaN tempo falls back to 120. At 48000 Hz that makes 24000 samples per
    // beat, and a step of 0.25 beats lasts 6000 samples.
    const auto tempo = hostBpm > 0.0 ? juce::jlimit (10.0, 999.0, hostBpm) : 120.0;

    Block block;
    block.settings = &settings;
    block.steps = &steps;
    block.output = &output;
    block.blockStart = sampleClock;
    block.samplesPerBeat = sampleRate * 60.0 / tempo;
    block.stepBeats = settings.stepBeats >= 0.001 ? settings.stepBeats : 0.001; // also catches NaN
    // A step never shorter than one sample, so a block can never hold more steps than samples.
    block.stepBeats = std::max (block.stepBeats, 1.0 / block.samplesPerBeat);
    block.stepSamples = block.stepBeats * block.samplesPerBeat;
    block.hostPosition = juce::jlimit (-1.0e12, 1.0e12, finiteOr (beatPosition, 0.0));
    block.playing = playing;

    // Turning latch off once every key is up ends the latched pattern.
    if (!settings.latch && latchReleased && pressedCount == 0)
        restart();

    auto previous = block.blockStart;

    for (const auto metadata : input)
    {
        const auto position = juce::jlimit (0, numSamples - 1, metadata.samplePosition);
        const auto time = block.blockStart + position;
        step (previous, time, block);
        previous = time;
        handleEvent (metadata.getMessage(), time, position, block);
    }

    // The end is exclusive: anything due exactly there waits for the next block, where it lands at
    // position 0.
    step (previous, block.blockStart + numSamples, block);
    sampleClock += numSamples;
}

void ArpSequencer::handleEvent (const juce::MidiMessage& message, int64_t time, int position, Block& block) noexcept
{
    // Note messages are consumed; one with an impossible note number is dropped.
    if (message.isNoteOn())
    {
        const auto note = message.getNoteNumber();
        if (note >= 0 && note < numNotes)
            pressKey (note, (float)message.getVelocity() / 127.0f, time, block.playing);
        return;
    }

    // The true argument also takes a note-on with velocity 0 as a release. A release without a
    // recorded press is swallowed, which keeps pressedCount from going below zero.
    if (message.isNoteOff (true))
    {
        const auto note = message.getNoteNumber();
        if (note >= 0 && note < numNotes && keyDown[(size_t)note])
            releaseKey (note, block.settings->latch);
        return;
    }

    if (message.isController() && (message.getControllerNumber() == 120 || message.getControllerNumber() == 123))
    {
        keyDown.fill (false);
        pressedCount = 0;
        restart();
    }

    midireserve::add (*block.output, message, position, outputReserveBytes);
}

void ArpSequencer::pressKey (int note, float velocity, int64_t time, bool playing) noexcept
{
    // A new chord after a latched one was let go replaces it.
    if (latchReleased && pressedCount == 0)
    {
        heldCount = 0;
        latchReleased = false;
    }

    if (!keyDown[(size_t)note])
    {
        keyDown[(size_t)note] = true;
        ++pressedCount;
    }

    // Removing the note first keeps it in the list only once, so heldCount stays within numNotes,
    // and a repeated press moves it to the most recent place.
    removeHeld (note);
    heldOrder[(size_t)heldCount++] = note;
    heldVelocity[(size_t)note] = velocity;

    // With the host stopped, beat 0 becomes this very sample, so step 0 is due at once; with it
    // playing, the first note waits for the next step on the host's grid.
    if (!running)
    {
        running = true;
        arpCounter = 0;
        seqCounter = 0;
        lastStep = noStep;
        if (!playing)
            origin = time;
    }
}

void ArpSequencer::releaseKey (int note, bool latch) noexcept
{
    keyDown[(size_t)note] = false;
    --pressedCount;

    if (latch)
    {
        if (pressedCount == 0)
            latchReleased = true;
        return;
    }

    removeHeld (note);

    // With every key up and latch off nothing may keep playing, not even notes an earlier latch kept.
    if (heldCount == 0 || pressedCount == 0)
        restart();
}

void ArpSequencer::removeHeld (int note) noexcept
{
    const auto end = heldOrder.begin() + heldCount;
    const auto newEnd = std::remove (heldOrder.begin(), end, note);
    heldCount = (int32_t)(newEnd - heldOrder.begin());
}

//==============================================================================
double ArpSequencer::beatsAt (int64_t time, const Block& block) const noexcept
{
    if (block.playing)
        return (double)(time - block.blockStart) / block.samplesPerBeat + block.hostPosition;

    return (double)(time - origin) / block.samplesPerBeat;
}

double ArpSequencer::stepStartBeats (int64_t index, const Block& block) const noexcept
{
    const auto swing = juce::jlimit (0.0f, 0.75f, finiteOr (block.settings->swing, 0.0f));
    const auto late = (index & 1) != 0 ? 0.5 * (double)swing : 0.0;
    return ((double)index + late) * block.stepBeats;
}

void ArpSequencer::step (int64_t from, int64_t to, Block& block) noexcept
{
    auto a = from;
    const auto b = to;

    while (true)
    {
        // The next step due in [a, b): c, else b.
        auto c = b;
        auto dueIndex = noStep;

        if (running)
        {
            const auto f = beatsAt (a, block);
            const auto e = beatsAt (b, block);
            auto index = (int64_t)std::floor (f / block.stepBeats) - 1;

            for (int tries = 0; tries < 8; ++tries, ++index)
            {
                const auto start = stepStartBeats (index, block);
                // Rounds up to a whole sample; the 1e-9 keeps floating-point noise from pushing an
                // exact hit one sample later: 100.3 gives 101, 100.0000000001 gives 100.
                const auto offset = std::ceil ((start - f) * block.samplesPerBeat - 1.0e-9);

                // A step whose first sample lies before a is behind us. (A start a fraction of a sample
                // before a still sounds at a: it could not sound in the range before, whose end it rounds to.)
                if (offset < 0.0 || index == lastStep)
                    continue;

                if (start < e)
                {
                    c = a + (int64_t)std::min (offset, (double)(b - a));
                    dueIndex = index;
                }
                break;
            }
        }

        auto d = c;
        // Slots are scanned even when no pattern runs, so sounding notes still end after a
        // restart. Overdue times are pulled up to a.
        for (const auto& slot : pending)
        {
            if (slot.state == 1)
                d = std::min (d, std::max (slot.onSample, a));
            else if (slot.state == 2)
                d = std::min (d, std::max (slot.offSample, a));
        }

        if (d >= b)
            return;

        for (auto& slot : pending)
            if (slot.state == 2 && slot.offSample <= d)
                sendNoteOff (slot, d, block);

        // If a pending slot comes sooner, d is below c and the step is found again on a later
        // pass. Recording lastStep keeps this index from being chosen again at the same sample,
        // which would loop forever.
        if (dueIndex != noStep && d == c)
        {
            lastStep = dueIndex;
            generateStep (d, block);
        }

        for (auto& slot : pending)
        {
            if (slot.state != 1 || slot.onSample > d)
                continue;

            // Without this the older slot's later note-off would cut the new note short.
            for (auto& other : pending)
                if (&other != &slot && other.state == 2 && other.note == slot.note)
                    sendNoteOff (other, d, block);

            sendNoteOn (slot, d, block);
        }

        // Stays on the same sample: handled slots have changed state, so the next pass finds only
        // what remains.
        a = d;
    }
}

//==============================================================================
void ArpSequencer::generateStep (int64_t at, Block& block) noexcept
{
    if (heldCount == 0)
        return;

    if (block.settings->mode == 1)
        generateArpeggioNote (at, block);
    else if (block.settings->mode == 2)
        generateSequencerStep (at, block);
}

// Needs at least one held key, which generateStep checks, since h and span are divisors. Position
// p runs through the keys, then their octaves: with 3 keys over 2 octaves span is 6, and p = 4
// picks the second key, 12 semitones up.
void ArpSequencer::generateArpeggioNote (int64_t at, Block& block) noexcept
{
    const auto& settings = *block.settings;
    const auto pattern = juce::jlimit (0, 4, (int)settings.pattern);
    const auto octaves = juce::jlimit (1, 4, (int)settings.octaves);

    std::array<int32_t, numNotes> list;
    std::copy (heldOrder.begin(), heldOrder.begin() + heldCount, list.begin());
    if (pattern != 4)
        std::sort (list.begin(), list.begin() + heldCount);

    const int64_t h = heldCount;
    const int64_t span = h * octaves;
    const auto k = arpCounter++;

    int64_t p = 0;
    switch (pattern)
    {
    case 1:
        p = span - 1 - (k % span);
        break;
    case 2:
    {
        // Up then down without repeating the turning notes.
        const auto period = std::max<int64_t> (2 * span - 2, 1);
        // A span of 4 gives a period of 6 and the order 0, 1, 2, 3, 2, 1.
        const auto q = k % period;
        p = span == 1 ? 0 : (q < span ? q : period - q);
        break;
    }
    case 3:
        p = std::min ((int64_t)std::floor (nextRandom() * (double)span), span - 1);
        break;
    default:
        p = k % span;
        break;
    }

    const auto base = list[(size_t)(p % h)];
    const auto note = (int)juce::jlimit<int64_t> (0, 127, base + 12 * (p / h));
    const auto gate = std::max (0.0, (double)finiteOr (settings.gate, 0.0f));
    const auto length = (int64_t)std::max (gate * block.stepSamples, 1.0);

    addPending (note, heldVelocity[(size_t)base], at, at + length);
}

void ArpSequencer::generateSequencerStep (int64_t at, Block& block) noexcept
{
    const auto length = juce::jlimit (1, SequencerSteps::numSteps, (int)block.settings->sequenceLength);
    // The counter advances per generated step, not with the grid index, so a new pattern begins at
    // step 0 wherever the host stands. Position and mod value are updated even for a step that is
    // off.
    const auto index = (int)(seqCounter % length);
    ++seqCounter;

    const auto& step = (*block.steps)[index];
    currentStep.exchange (index);
    currentMod = finiteOr (step.mod.load(), 0.0f);

    if (!step.on.load())
        return;

    // The draw is made only for steps that are on, so switching steps off does not shift the others' luck.
    if (!(nextRandom() < (double)step.probability.load()))
        return;

    const auto note =
        (int)juce::jlimit<int64_t> (0, 127, (int64_t)heldOrder[(size_t)heldCount - 1] + step.pitch.load());
    const auto hits = juce::jlimit (1, 4, step.ratchet.load());
    const auto sub = block.stepSamples / hits;
    const auto gate = std::max (0.0, (double)finiteOr (step.gate.load(), 0.0f));
    const auto noteLength = (int64_t)std::max (gate * sub, 1.0);
    const auto velocity = step.velocity.load();

    for (int j = 0; j < hits; ++j)
    {
        // Each hit is rounded from the step's start, so errors do not add up: 1000 samples with 3
        // hits give offsets 0, 333 and 667.
        const auto onSample = at + (int64_t)std::llround (j * sub);
        addPending (note, velocity, onSample, onSample + noteLength);
    }
}

void ArpSequencer::addPending (int note, float velocity, int64_t onSample, int64_t offSample) noexcept
{
    for (auto& slot : pending)
    {
        if (slot.state != 0)
            continue;

        slot.note = note;
        slot.velocity = velocity;
        slot.onSample = onSample;
        slot.offSample = std::max (offSample, onSample + 1);
        slot.state = 1;
        return;
    }
    // Every slot taken: the note is dropped.
}

void ArpSequencer::sendNoteOn (PendingNote& slot, int64_t at, Block& block) noexcept
{
    // The floor matters because 0.01 x 127 rounds to 1, while a note-on with velocity 0 would be
    // read as a note-off.
    const auto velocity = slot.velocity >= 0.01f ? std::min (slot.velocity, 1.0f) : 0.01f; // NaN gives 0.01
    midireserve::add (*block.output,
                      juce::MidiMessage::noteOn (1, slot.note, (juce::uint8)juce::roundToInt (velocity * 127.0f)),
                      (int)(at - block.blockStart), outputReserveBytes);
    slot.state = 2;
}

void ArpSequencer::sendNoteOff (PendingNote& slot, int64_t at, Block& block) noexcept
{
    midireserve::add (*block.output, juce::MidiMessage::noteOff (1, slot.note, (juce::uint8)0),
                      (int)(at - block.blockStart), outputReserveBytes);
    slot = {};
}

float ArpSequencer::nextRandom() noexcept
{
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1 and a
    // probability of 1 passes every draw.
    return (float)(randomState >> 8) / 16777216.0f;
}

} // namespace solvantrix
