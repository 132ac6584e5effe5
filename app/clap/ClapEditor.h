#pragma once

// The processor's editor embedded in a host window on X11. A holder component carries the editor and
// is added to the desktop as a child of the host's window; sizes pass through the editor's constrainer
// (its limits and fixed ratio), and a size the editor chooses itself is asked of the host.
//
// Message thread only (every call takes JUCE's message manager lock, which is free on the host-driven loop).

#include "app/clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace solvantrix::clap
{

class ClapEditor
{
public:
    // requestResize asks the host for a new size of the embedding window.
    ClapEditor (juce::AudioProcessor& processor, std::function<void (uint32_t, uint32_t)> requestResize);
    ~ClapEditor();

    bool isValid() const noexcept;
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints_t& hints) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (unsigned long x11Window);
    bool setVisible (bool shouldBeVisible);

    juce::Component* getHolder() const noexcept;

private:
    class Holder;
    std::unique_ptr<Holder> holder;
};

} // namespace solvantrix::clap
