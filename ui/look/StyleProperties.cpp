#include "ui/look/StyleProperties.h"

namespace solvantrix
{
bool style::isSet (const juce::Component& component, const juce::Identifier& name)
{
    const auto* value = component.getProperties().getVarPointer (name);
    return value != nullptr && !value->isVoid() && static_cast<bool> (*value);
}

void setAccent (juce::Component& component, juce::Colour colour)
{
    // Stored as the signed 32-bit image of the ARGB word, which a var holds exactly.
    component.getProperties().set (style::accent, (int)colour.getARGB());
}

juce::Colour accentFor (const juce::Component* component, juce::Colour fallback)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
    {
        const auto* value = c->getProperties().getVarPointer (style::accent);

        if (value != nullptr && !value->isVoid())
            return juce::Colour ((juce::uint32) (juce::int64)*value);
    }

    return fallback;
}
} // namespace solvantrix
