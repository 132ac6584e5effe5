/*
 * Translates between JUCE's normalised parameter values and the plain values a CLAP host works
 * with, in both directions. The constructor builds a fixed table, after which lookups go through
 * the sorted byId list and need no lock. Host changes enter through applyFromHost, whose
 * thread-local mark makes the listener callbacks ignore them. Other changes reach markPending
 * through those same callbacks, wait as bits and a value in the parameter's atomics, and leave in
 * drainTo. Only the latest value of a parameter is kept between two drains, and drainTo must not
 * run on two threads at once because gestureSent is a plain bool.
 */
#include "app/clap/ClapParameters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace solvantrix::clap
{

namespace
{
    // Bits of ClapParameter::pending. Several can be set at once, and drainTo handles them as
    // begin, value, end, whatever order they arrived in.
    enum : uint32_t
    {
        pendingBegin = 1u << 0,
        pendingValue = 1u << 1,
        pendingEnd = 1u << 2
    };

    // One flag per thread, so a host change on the audio thread does not hide an editor change
    // made at the same moment on another.
    thread_local bool changeComesFromHost = false;

    void copyText (const juce::String& text, char* buffer, size_t capacity)
    {
        if (buffer == nullptr || capacity == 0)
            return;

        // Cut on a character boundary, so the host never receives half a UTF-8 sequence.
        auto utf8 = text.toUTF8();
        size_t length = std::strlen (utf8.getAddress());
        if (length >= capacity)
        {
            // One byte is kept for the terminator. With capacity 4 and the bytes 61 62 c3 a9,
            // length starts at 3, where a9 is a continuation byte, and steps back to 2, where c3
            // is not; "ab" is copied and the split character dropped whole.
            length = capacity - 1;
            while (length > 0 && (((unsigned char)utf8.getAddress()[length]) & 0xc0) == 0x80)
                --length;
        }

        std::memcpy (buffer, utf8.getAddress(), length);
        buffer[length] = 0;
    }

    bool isStepped (const juce::AudioProcessorParameter& p)
    {
        return dynamic_cast<const juce::AudioParameterInt*> (&p) != nullptr ||
               dynamic_cast<const juce::AudioParameterChoice*> (&p) != nullptr ||
               dynamic_cast<const juce::AudioParameterBool*> (&p) != nullptr || p.isDiscrete() || p.isBoolean();
    }

    template <typename Event>
    Event makeEvent (uint16_t type)
    {
        // The braces zero the fields that callers leave alone.
        Event event{};
        event.header.size = (uint32_t)sizeof (Event);
        event.header.time = 0;
        event.header.space_id = CLAP_CORE_EVENT_SPACE_ID;
        event.header.type = type;
        event.header.flags = 0;
        return event;
    }
} // namespace

//==============================================================================
clap_id hashParameterId (const juce::String& textId) noexcept
{
    // Hosts store these IDs in projects and automation, so any change to the constants, the byte
    // order or the mask would disconnect saved data.
    uint32_t hash = 2166136261u;
    for (auto c : std::string_view (textId.toRawUTF8()))
    {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give other IDs for the same text.
        hash ^= (uint8_t)c;
        hash *= 16777619u;
    }
    // With the top bit clear the result cannot equal CLAP_INVALID_ID, which has all bits set. The
    // text "a" hashes to 0xe40c292c and becomes 0x640c292c.
    return hash & 0x7fffffffu;
}

double ClapParameter::toPlain (float normalised) const
{
    const auto v = juce::jlimit (0.0f, 1.0f, normalised);
    return ranged != nullptr ? (double)ranged->convertFrom0to1 (v) : (double)v;
}

float ClapParameter::toNormalised (double plain) const
{
    // Out-of-range values are clamped, not refused: in a range of 20 to 20000, 30000 becomes 20000
    // and returns 1.0. Callers rule out NaN beforehand, as clamping would not catch it.
    const auto v = juce::jlimit (minValue, maxValue, plain);
    return ranged != nullptr ? ranged->convertTo0to1 ((float)v) : (float)v;
}

ClapParameterTable::HostChangeScope::HostChangeScope() : previous (changeComesFromHost)
{
    changeComesFromHost = true;
}

ClapParameterTable::HostChangeScope::~HostChangeScope()
{
    // Restoring the earlier value instead of false lets scopes nest: leaving an inner one keeps
    // the outer mark in force.
    changeComesFromHost = previous;
}

//==============================================================================
ClapParameterTable::ClapParameterTable (juce::AudioProcessor& p) : processor (p)
{
    const auto* bypass = processor.getBypassParameter();
    std::vector<clap_id> taken;

    for (auto* parameter : processor.getParameters())
    {
        auto entry = std::make_unique<ClapParameter>();
        entry->parameter = parameter;
        entry->ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        entry->index = parameter->getParameterIndex();

        const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        // A parameter without a text ID is hashed by its index, so its ID holds only as long as
        // its place in the layout.
        auto id = hashParameterId (withId != nullptr ? withId->getParameterID() : juce::String (entry->index));
        // A clash takes the next free value; the layout order decides, so the result is the same every time.
        while (std::find (taken.begin(), taken.end(), id) != taken.end())
            id = (id + 1) & 0x7fffffffu;
        taken.push_back (id);
        entry->id = id;

        if (entry->ranged != nullptr)
        {
            const auto& range = entry->ranged->getNormalisableRange();
            entry->minValue = range.start;
            entry->maxValue = range.end;
        }
        entry->defaultValue = entry->toPlain (parameter->getDefaultValue());

        uint32_t flags = 0;
        if (isStepped (*parameter))
            flags |= CLAP_PARAM_IS_STEPPED;
        if (dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr)
            flags |= CLAP_PARAM_IS_ENUM;
        if (parameter->isAutomatable())
            flags |= CLAP_PARAM_IS_AUTOMATABLE;
        if (parameter == bypass)
            flags |= CLAP_PARAM_IS_BYPASS;
        entry->flags = flags;

        // The raw pointer stays valid when entries grows, because the vector moves the unique_ptr
        // and not the object. The cookies given out by getInfo rely on the same fact.
        byId.emplace_back (entry->id, entry.get());
        entries.push_back (std::move (entry));
    }

    std::sort (byId.begin(), byId.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    // Listening starts last, so no callback can meet a half-built table.
    processor.addListener (this);
}

ClapParameterTable::~ClapParameterTable()
{
    processor.removeListener (this);
}

bool ClapParameterTable::getInfo (uint32_t index, clap_param_info_t& info) const
{
    if (index >= entries.size())
        return false;

    const auto& p = *entries[index];
    std::memset (&info, 0, sizeof (info));
    info.id = p.id;
    info.flags = p.flags;
    info.cookie = const_cast<ClapParameter*> (&p);
    copyText (p.parameter->getName (CLAP_NAME_SIZE - 1), info.name, sizeof (info.name));
    info.module[0] = 0; // the layout is flat
    info.min_value = p.minValue;
    info.max_value = p.maxValue;
    info.default_value = p.defaultValue;
    return true;
}

ClapParameter* ClapParameterTable::find (clap_id id) const noexcept
{
    const auto it = std::lower_bound (byId.begin(), byId.end(), id,
                                      [] (const auto& entry, clap_id wanted) { return entry.first < wanted; });
    // lower_bound stops at the first ID not below the wanted one, which may be a different ID or
    // the end, hence both checks.
    return it != byId.end() && it->first == id ? it->second : nullptr;
}

// The event's cookie is compared but never dereferenced, so a stale or null one does no harm.
ClapParameter* ClapParameterTable::findEvent (const clap_event_param_value_t& event) const noexcept
{
    // The cookie is only a shortcut: it is trusted when it names the same ID.
    if (auto* cookie = static_cast<ClapParameter*> (event.cookie))
        if (auto* byCookie = find (event.param_id); byCookie == cookie)
            return byCookie;

    return find (event.param_id);
}

bool ClapParameterTable::getValue (clap_id id, double& value) const
{
    const auto* p = find (id);
    if (p == nullptr)
        return false;

    value = p->toPlain (p->parameter->getValue());
    return true;
}

bool ClapParameterTable::valueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    const auto* p = find (id);
    if (p == nullptr || buffer == nullptr || capacity == 0 || !std::isfinite (value))
        return false;

    // getText counts its limit in characters while capacity counts bytes, so copyText may still
    // have to shorten text with multi-byte characters.
    copyText (p->parameter->getText (p->toNormalised (value), (int)capacity - 1), buffer, capacity);
    return true;
}

bool ClapParameterTable::textToValue (clap_id id, const char* text, double& value) const
{
    const auto* p = find (id);
    if (p == nullptr || text == nullptr)
        return false;

    const auto typed = juce::String::fromUTF8 (text).trim();
    auto normalised = p->parameter->getValueForText (typed);
    if (!std::isfinite (normalised))
        return false;

    // A choice reads any text as some index: only one of its own texts (in any letter case) is a value.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (p->parameter))
    {
        // With the choices Saw and Square, typing "square" finds index 1, which normalises to 1.0
        // and comes back as plain 1. Text outside the list passes only if the parameter turns the
        // parsed value back into that same text.
        if (const auto index = choice->choices.indexOf (typed, true); index >= 0)
            normalised = choice->convertTo0to1 ((float)index);
        else if (!p->parameter->getText (normalised, 1024).equalsIgnoreCase (typed))
            return false;
    }

    value = p->toPlain (normalised);
    return true;
}

void ClapParameterTable::applyFromHost (ClapParameter& p, double plainValue) noexcept
{
    if (!std::isfinite (plainValue))
        return;

    auto plain = plainValue;
    // Stepped parameters take whole numbers, so 2.4 from an automation curve becomes 2 and 2.5
    // becomes 3.
    if ((p.flags & CLAP_PARAM_IS_STEPPED) != 0)
        plain = std::round (plain);

    // The mark must be set before the call below, because JUCE calls the listeners, this table
    // among them, on this thread before it returns.
    const HostChangeScope fromHost;
    p.parameter->setValueNotifyingHost (p.toNormalised (plain));
}

//==============================================================================
void ClapParameterTable::markPending (int index, uint32_t bits, const float* value)
{
    // The index from JUCE is used directly as a position in entries, which works because the table
    // is built in the processor's parameter order.
    if (changeComesFromHost || index < 0 || index >= (int)entries.size())
        return;

    auto& p = *entries[(size_t)index];
    // The order matters: value, then bits, then anyPending. The release on the bits makes the
    // value visible to the drain that takes them, and setting anyPending last means a drain that
    // sees it also finds the bits.
    if (value != nullptr)
        p.pendingValue.store (*value, std::memory_order_relaxed);
    p.pending.fetch_or (bits, std::memory_order_release);
    anyPending.store (true, std::memory_order_release);

    if (onPendingChange)
        onPendingChange();
}

void ClapParameterTable::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    markPending (index, pendingValue, &newValue);
}

void ClapParameterTable::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    markPending (index, pendingBegin, nullptr);
}

void ClapParameterTable::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    markPending (index, pendingEnd, nullptr);
}

void ClapParameterTable::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    // Other kinds of change in details, such as latency or parameter info, are not passed on here.
    if (details.nonParameterStateChanged && onNonParameterChange)
        onNonParameterChange();
}

void ClapParameterTable::drainTo (const clap_output_events_t* out) noexcept
{
    // The queue is checked before the exchange, so a call without a usable one leaves the changes
    // waiting. The flag is cleared before the bits are read; a change arriving during the loop
    // sets it again and is not lost.
    if (out == nullptr || out->try_push == nullptr || !anyPending.exchange (false, std::memory_order_acq_rel))
        return;

    auto push = [out] (const clap_event_header_t& header) { return out->try_push (out, &header); };

    for (auto& entry : entries)
    {
        auto& p = *entry;
        auto bits = p.pending.exchange (0, std::memory_order_acq_rel);
        if (bits == 0)
            continue;

        auto begin = makeEvent<clap_event_param_gesture_t> (CLAP_EVENT_PARAM_GESTURE_BEGIN);
        begin.param_id = p.id;
        auto end = makeEvent<clap_event_param_gesture_t> (CLAP_EVENT_PARAM_GESTURE_END);
        end.param_id = p.id;

        // What the host's full queue did not take is offered again next time: the value and a gesture end
        // (a lost end would leave the host's gesture open).
        uint32_t retry = 0;
        // A refused begin is not kept for a retry, since a value that follows opens a gesture
        // itself. A begin is skipped while one is already open at the host.
        if ((bits & pendingBegin) != 0 && !p.gestureSent)
            p.gestureSent = push (begin.header);

        if ((bits & pendingValue) != 0)
        {
            auto value = makeEvent<clap_event_param_value_t> (CLAP_EVENT_PARAM_VALUE);
            value.param_id = p.id;
            value.cookie = &p;
            value.note_id = -1;
            value.port_index = -1;
            value.channel = -1;
            value.key = -1;
            value.value = p.toPlain (p.pendingValue.load (std::memory_order_relaxed));

            // A change that came without a gesture of its own (MIDI, a preset load) gets one around it.
            const auto wrap = !p.gestureSent;
            if (wrap)
                p.gestureSent = push (begin.header);
            // The value goes out only inside an open gesture. For a lone value the events are
            // begin, value, end; if the begin is refused, nothing more is pushed and the value
            // waits for the next drain.
            if (!(p.gestureSent && push (value.header)))
                retry |= pendingValue;
            if (wrap && p.gestureSent)
                bits |= pendingEnd; // the gesture it opened closes below, or as soon as the queue takes it
        }

        // An end without a begin that reached the host is dropped, which keeps the pairs balanced.
        if ((bits & pendingEnd) != 0 && p.gestureSent)
        {
            if (push (end.header))
                p.gestureSent = false;
            else
                retry |= pendingEnd;
        }

        if (retry != 0)
        {
            // fetch_or merges with bits set by other threads since the exchange above. A retried
            // value is read afresh from pendingValue, so the host gets the newest one.
            p.pending.fetch_or (retry, std::memory_order_release);
            anyPending.store (true, std::memory_order_release);
        }
    }
}

} // namespace solvantrix::clap
