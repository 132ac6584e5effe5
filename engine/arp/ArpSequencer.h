#pragma once

// The arpeggiator and step sequencer. While the play mode is not Off, the processor hands it each block's
// MIDI: every note-on and note-off becomes the set of held notes, and the block comes back holding the
// pattern's own notes (channel 1) plus every other event unchanged.
//
// Timing is sample-exact over a 64-bit sample clock. Step i starts at (i + s) x Q quarter notes, with
// s = 0.5 x swing (at most 0.375) on odd steps only; the grid counts from the host's zero position while the
// host plays, else from the note-on that started the pattern. A step sounds at the first sample at or after
// its start. Generated notes wait in a fixed table of 256 pending slots until their note-on and note-off
// samples come up; at one sample note-offs go first, and a note still sounding is ended before it restarts.
//
// The generator shared by "Random" and the step probability is a 32-bit xorshift seeded once at
// construction and never again, so a fresh processor renders the same notes every time.

#include "core/SequencerSteps.h"
#include "engine/PerformanceSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace solvantrix
{

class ArpSequencer
{
public:
    static constexpr int numPending = 256;
    static constexpr int numNotes = 128;

    struct PendingNote
    {
        int32_t note = -1;     // -1 when free
        float velocity = 0.0f; // 0..1
        int64_t onSample = 0;
        int64_t offSample = 0;
        int32_t state = 0; // 0 free, 1 waiting for its note-on, 2 sounding
    };

    ArpSequencer() noexcept { reset(); }

    // Stores the rate (48000 when not positive) and resets. Processing suspended, or at a mode change.
    void prepare (double sampleRate) noexcept;

    // Forgets everything but the generator; pending notes are dropped without note-offs.
    void reset() noexcept;

    // Ends the pattern and the held notes; notes already sounding keep their note-off times.
    void restart() noexcept;

    // The bytes the output buffer must hold from prepare on (MidiBuffer::ensureSize): the block is
    // rewritten into it without growing it, passed-through controllers giving way first.
    static constexpr int outputReserveBytes = 32768;

    // audio thread: clears output and rewrites the block into it.
    void processBlock (const juce::MidiBuffer& input, juce::MidiBuffer& output, int numSamples,
                       const PerformanceSettings& settings, const SequencerSteps& steps, double hostBpm,
                       double beatPosition, bool playing) noexcept;

    // The sequencer step started last, -1 for none; read by the step grid.         // any thread
    int getCurrentStep() const noexcept { return currentStep.load(); }
    bool isRunning() const noexcept { return running; }
    int getHeldCount() const noexcept { return heldCount; }

    std::array<PendingNote, numPending> pending{}; // audio thread; the processor ends them at a mode change
    float currentMod = 0.0f;                       // audio thread; mod of the step started last

private:
    struct Block
    {
        const PerformanceSettings* settings;
        const SequencerSteps* steps;
        juce::MidiBuffer* output;
        int64_t blockStart;
        double samplesPerBeat; // W
        double stepBeats;      // Q
        double stepSamples;    // S
        double hostPosition;
        bool playing;
    };

    void handleEvent (const juce::MidiMessage& message, int64_t time, int position, Block& block) noexcept;
    void step (int64_t from, int64_t to, Block& block) noexcept;
    double beatsAt (int64_t time, const Block& block) const noexcept;
    double stepStartBeats (int64_t index, const Block& block) const noexcept;

    void generateStep (int64_t at, Block& block) noexcept;
    void generateArpeggioNote (int64_t at, Block& block) noexcept;
    void generateSequencerStep (int64_t at, Block& block) noexcept;
    void addPending (int note, float velocity, int64_t onSample, int64_t offSample) noexcept;
    void sendNoteOn (PendingNote& slot, int64_t at, Block& block) noexcept;
    void sendNoteOff (PendingNote& slot, int64_t at, Block& block) noexcept;

    void pressKey (int note, float velocity, int64_t time, bool playing) noexcept;
    void releaseKey (int note, bool latch) noexcept;
    void removeHeld (int note) noexcept;
    float nextRandom() noexcept;

    double sampleRate = 48000.0;
    int64_t sampleClock = 0;
    int64_t origin = 0;
    bool running = false;
    int64_t lastStep = -1;
    std::array<int32_t, numNotes> heldOrder{}; // pressed order, most recent last
    int32_t heldCount = 0;
    std::array<float, numNotes> heldVelocity{};
    int32_t pressedCount = 0;
    std::array<bool, numNotes> keyDown{};
    bool latchReleased = false;
    int64_t arpCounter = 0;
    int64_t seqCounter = 0;
    uint32_t randomState = 0x1234567u; // seeded here only; reset keeps it
    std::atomic<int32_t> currentStep{ -1 };
};

} // namespace solvantrix
