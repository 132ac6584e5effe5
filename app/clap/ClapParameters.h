#pragma once

// The processor's parameters as a CLAP host sees them: in layout order, each with a stable 32-bit ID
// hashed from its text ID (FNV-1a, top bit clear, the next free value on a clash), its flags and its
// range in plain units. Values cross as plain numbers; texts come from the parameter's own functions.
//
// Changes made on the plug-in side (editor, MIDI learn, preset loads) are collected per parameter in
// atomics by whichever thread makes them and drained into the host's output events by process or
// flush, with gesture begin and end around every change that arrives without a gesture of its own.
// Changes the host itself makes are applied under a thread-local mark so they are not echoed back.

#include "app/clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace solvantrix::clap
{

struct ClapParameter
{
    juce::AudioProcessorParameter* parameter = nullptr;
    juce::RangedAudioParameter* ranged = nullptr; // null for a parameter without a range (normalised units)
    clap_id id = CLAP_INVALID_ID;
    int index = 0;
    uint32_t flags = 0;
    double minValue = 0.0, maxValue = 1.0, defaultValue = 0.0;

    double toPlain (float normalised) const;
    float toNormalised (double plain) const;

    // Plug-in side changes waiting for the host. pendingValue is normalised.
    std::atomic<uint32_t> pending{ 0 };      // any thread
    std::atomic<float> pendingValue{ 0.0f }; // any thread
    bool gestureSent = false;                // the thread that drains (audio or flush)
};

class ClapParameterTable : private juce::AudioProcessorListener
{
public:
    explicit ClapParameterTable (juce::AudioProcessor& processor);
    ~ClapParameterTable() override;

    uint32_t count() const noexcept { return (uint32_t)entries.size(); }
    bool getInfo (uint32_t index, clap_param_info_t& info) const;
    ClapParameter* find (clap_id id) const noexcept; // any thread, no allocation
    ClapParameter* findEvent (const clap_event_param_value_t& event) const noexcept;

    bool getValue (clap_id id, double& value) const;
    bool valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const;
    bool textToValue (clap_id id, const char* text, double& value) const;

    // Sets a parameter from a host event or value: not echoed back to the host.
    static void applyFromHost (ClapParameter& p, double plainValue) noexcept;

    // Pushes the waiting plug-in side changes to the host (audio thread while processing, else main).
    void drainTo (const clap_output_events_t* out) noexcept;
    bool hasPending() const noexcept { return anyPending.load (std::memory_order_acquire); }

    // Called on every plug-in side change that the host should learn about by a flush (any thread).
    std::function<void()> onPendingChange;
    // Called when the processor reports a change of its state that is not a parameter (any thread).
    std::function<void()> onNonParameterChange;

    // While alive on a thread, parameter changes made on that thread count as the host's own.
    struct HostChangeScope
    {
        HostChangeScope();
        ~HostChangeScope();
        bool previous;
    };

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void markPending (int index, uint32_t bits, const float* value);

    juce::AudioProcessor& processor;
    std::vector<std::unique_ptr<ClapParameter>> entries;  // layout order
    std::vector<std::pair<clap_id, ClapParameter*>> byId; // sorted by ID
    std::atomic<bool> anyPending{ false };
};

// The stable host ID of a parameter's text ID (before clash resolution).
clap_id hashParameterId (const juce::String& textId) noexcept;

} // namespace solvantrix::clap
