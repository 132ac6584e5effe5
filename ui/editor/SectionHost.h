#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace solvantrix
{
/** Paints three lists of drawing records behind its children: rounded panels with a title, titled
    section rows with a coloured dot and a status note, and caption labels. Layout code fills the
    lists; the host never changes them. Texts are English keys, translated when painted. */
class SectionHost : public juce::Component
{
public:
    struct Panel
    {
        juce::Rectangle<int> bounds;
        juce::String title;
        juce::Colour accent;
    };

    struct Section
    {
        juce::Rectangle<int> bounds;
        juce::String title;
        juce::Colour dotColour;
        juce::String note; // already in the interface language
        juce::Colour noteColour{};
        int titleIndent = 0;           // above 0: no dot, the title starts this much further right
        juce::Rectangle<int> noteArea; // when not empty the note is centred in it
        juce::String statusKey;        // looked up in place of the title when not empty
    };

    struct Label
    {
        juce::Rectangle<int> bounds;
        juce::String text;
    };

    std::vector<Panel> panels;
    std::vector<Section> sections;
    std::vector<Label> labels;

    void paint (juce::Graphics&) override;
};
} // namespace solvantrix
