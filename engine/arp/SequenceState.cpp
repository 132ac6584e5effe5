/*
 * Turns the sequencer's steps into an XML element and back. The writer visits the steps by index
 * and gives each a child element, so position alone tells which step a child describes. The reader
 * resets all steps first, then fills them from the matching children in order, passing each
 * attribute through one of two tolerant text readers before storing it. Steps without a child keep
 * what the reset gave them.
 */
#include "engine/arp/SequenceState.h"

#include "core/XmlText.h"

#include <algorithm>
#include <cmath>

namespace solvantrix
{

namespace
{
    // An integer is read by the digits at its start ("3.7" is 3); saturated, so no text can overflow it.
    int readInteger (const juce::XmlElement& step, const char* name, int fallback)
    {
        if (!step.hasAttribute (name))
            return fallback;

        const auto attribute = step.getStringAttribute (name).trimStart();  // keeps the text alive while read
        auto text = attribute.getCharPointer();
        bool negative = false;
        if (*text == '-' || *text == '+')
            negative = text.getAndAdvance() == '-';

        constexpr long long limit = 1000000000LL;
        long long value = 0;
        // The limit is tested before each multiplication, so value is at most 999999999 there and
        // grows to 9999999999 at most, which long long holds; it is then cut to 1000000000, which
        // fits an int. Text with no leading digit gives 0, not the fallback.
        while (text.isDigit() && value < limit)
            value = value * 10 + (text.getAndAdvance() - '0');

        value = std::min (value, limit);
        return (int)(negative ? -value : value);
    }

    float readDecimal (const juce::XmlElement& step, const char* name, float fallback, float low, float high)
    {
        if (!step.hasAttribute (name))
            return fallback;

        const auto value = step.getDoubleAttribute (name, fallback);
        // NaN compares false with both limits and would slip through the clamp, so it is caught
        // first; an infinite value does get clamped.
        return std::isnan (value) ? fallback : (float)juce::jlimit ((double)low, (double)high, value);
    }
} // namespace

std::unique_ptr<juce::XmlElement> writeSequenceState (const SequencerSteps& steps)
{
    auto sequence = std::make_unique<juce::XmlElement> ("SEQUENCE");

    for (int i = 0; i < SequencerSteps::numSteps; ++i)
    {
        const auto& step = steps[i];
        auto* child = sequence->createNewChildElement ("STEP");
        child->setAttribute ("on", step.on.load() ? 1 : 0);
        child->setAttribute ("pitch", step.pitch.load());
        child->setAttribute ("velocity", shortestDecimalText (step.velocity.load()));
        child->setAttribute ("gate", shortestDecimalText (step.gate.load()));
        child->setAttribute ("probability", shortestDecimalText (step.probability.load()));
        child->setAttribute ("ratchet", step.ratchet.load());
        child->setAttribute ("mod", shortestDecimalText (step.mod.load()));
    }

    return sequence;
}

void readSequenceState (SequencerSteps& steps, const juce::XmlElement& sequence)
{
    steps.reset();

    int index = 0;
    for (const auto* child : sequence.getChildIterator())
    {
        if (index >= SequencerSteps::numSteps)
            break;

        if (! hasTag (*child, "STEP"))
            continue;

        // Only matching children advance the index, so a foreign element between two steps does
        // not shift the later ones.
        auto& step = steps[index++];
        step.on.store (readInteger (*child, "on", 1) != 0);
        step.pitch.store (juce::jlimit (-24, 24, readInteger (*child, "pitch", 0)));
        step.velocity.store (readDecimal (*child, "velocity", 0.8f, 0.0f, 1.0f));
        step.gate.store (readDecimal (*child, "gate", 0.5f, 0.05f, 1.0f));
        step.probability.store (readDecimal (*child, "probability", 1.0f, 0.0f, 1.0f));
        step.ratchet.store (juce::jlimit (1, 4, readInteger (*child, "ratchet", 1)));
        step.mod.store (readDecimal (*child, "mod", 0.0f, -1.0f, 1.0f));
    }
}

} // namespace solvantrix
