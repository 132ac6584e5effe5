/*
 * Wraps a JUCE editor in a plain component that can be embedded in a host's X11 window, and
 * translates sizes between the two. Public calls reject a missing editor first and then hold the
 * message-manager lock while they touch components. Sizes flow both ways, from the host through
 * setSize and from the editor through the resize callback, and two flags in the holder keep one
 * direction from setting off the other.
 */
#include "app/clap/ClapEditor.h"

#include <cmath>

namespace solvantrix::clap
{

// Owns the editor and keeps its own bounds equal to the editor's, whichever side changed first.
class ClapEditor::Holder final : public juce::Component
{
public:
    Holder (juce::AudioProcessor& processor, std::function<void (uint32_t, uint32_t)> requestResizeIn)
        : requestResize (std::move (requestResizeIn))
    {
        setOpaque (true);
        // A processor may have no editor. The holder then stays empty and isValid reports false.
        editor.reset (processor.createEditorIfNeeded());
        if (editor == nullptr)
            return;

        addAndMakeVisible (*editor);
        // setSize calls resized at once; the flag keeps that call from pushing the bounds back
        // into the editor.
        const juce::ScopedValueSetter<bool> quiet (followingEditor, true);
        setSize (editor->getWidth(), editor->getHeight());
    }

    ~Holder() override
    {
        // Detaches the editor while it still exists, so the holder keeps no child pointer to a
        // deleted component.
        if (editor != nullptr)
            removeChildComponent (editor.get());
        editor.reset();
    }

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void resized() override
    {
        if (editor != nullptr && !followingEditor)
        {
            // Marks the change as coming from the host, so childBoundsChanged returns early and
            // does not ask the host for the size it has just set.
            const juce::ScopedValueSetter<bool> fromHost (sizingEditor, true);
            editor->setBounds (getLocalBounds());
        }
    }

    void childBoundsChanged (juce::Component* child) override
    {
        // The editor chose a new size of its own (a menu, a zoom step): follow it and tell the host.
        if (child != editor.get() || sizingEditor)
            return;

        {
            const juce::ScopedValueSetter<bool> quiet (followingEditor, true);
            setSize (editor->getWidth(), editor->getHeight());
        }
        // Runs after the block above has restored followingEditor. A host that answers at once by
        // calling setSize would otherwise find resized switched off.
        if (requestResize)
            requestResize ((uint32_t)getWidth(), (uint32_t)getHeight());
    }

private:
    std::function<void (uint32_t, uint32_t)> requestResize;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool sizingEditor = false, followingEditor = false;
};

//==============================================================================
ClapEditor::ClapEditor (juce::AudioProcessor& processor, std::function<void (uint32_t, uint32_t)> requestResize)
{
    // Components may only be created, used and deleted under this lock when the caller is not on
    // JUCE's message thread.
    const juce::MessageManagerLock lock;
    holder = std::make_unique<Holder> (processor, std::move (requestResize));
}

ClapEditor::~ClapEditor()
{
    const juce::MessageManagerLock lock;
    holder.reset();
}

bool ClapEditor::isValid() const noexcept
{
    return holder != nullptr && holder->getEditor() != nullptr;
}

juce::Component* ClapEditor::getHolder() const noexcept
{
    return holder.get();
}

bool ClapEditor::getSize (uint32_t& width, uint32_t& height) const
{
    if (!isValid())
        return false;

    const juce::MessageManagerLock lock;
    // Reports at least 1 by 1, since a zero-sized window is invalid on X11.
    width = (uint32_t)juce::jmax (1, holder->getWidth());
    height = (uint32_t)juce::jmax (1, holder->getHeight());
    return true;
}

bool ClapEditor::canResize() const
{
    if (!isValid())
        return false;

    const juce::MessageManagerLock lock;
    return holder->getEditor()->isResizable();
}

bool ClapEditor::getResizeHints (clap_gui_resize_hints_t& hints) const
{
    if (!isValid())
        return false;

    const juce::MessageManagerLock lock;
    auto* editor = holder->getEditor();
    const auto resizable = editor->isResizable();
    hints.can_resize_horizontally = resizable;
    hints.can_resize_vertically = resizable;
    hints.preserve_aspect_ratio = false;
    hints.aspect_ratio_width = 0;
    hints.aspect_ratio_height = 0;

    if (auto* constrainer = editor->getConstrainer())
    {
        const auto ratio = constrainer->getFixedAspectRatio();
        if (ratio > 0.0 && std::isfinite (ratio))
        {
            hints.preserve_aspect_ratio = true;
            // The ratio is width over height, so it is scaled to integers against 10000: 16:9
            // gives 17778 to 10000.
            hints.aspect_ratio_width = (uint32_t)std::lround (ratio * 10000.0);
            hints.aspect_ratio_height = 10000;
        }
    }
    return true;
}

bool ClapEditor::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (!isValid())
        return false;

    const juce::MessageManagerLock lock;
    auto* editor = holder->getEditor();
    // A fixed-size editor answers any wish with its present size and still counts as success.
    if (!editor->isResizable())
    {
        width = (uint32_t)editor->getWidth();
        height = (uint32_t)editor->getHeight();
        return true;
    }

    // Capping at 32768 before the cast keeps huge unsigned values from turning into negative ints.
    juce::Rectangle<int> bounds (0, 0, (int)juce::jmin<uint32_t> (width, 1u << 15),
                                 (int)juce::jmin<uint32_t> (height, 1u << 15));
    // The last two flags mean that the bottom and right edges are being dragged, so the
    // constrainer keeps the top-left corner in place.
    if (auto* constrainer = editor->getConstrainer())
        constrainer->checkBounds (bounds, editor->getLocalBounds(), {}, false, false, true, true);

    width = (uint32_t)juce::jmax (1, bounds.getWidth());
    height = (uint32_t)juce::jmax (1, bounds.getHeight());
    return true;
}

bool ClapEditor::setSize (uint32_t width, uint32_t height)
{
    // adjustSize rewrites the local copies, so the size applied may differ from the one requested
    // and the result is still true.
    if (!isValid() || !adjustSize (width, height))
        return false;

    const juce::MessageManagerLock lock;
    holder->setSize ((int)width, (int)height);
    return true;
}

bool ClapEditor::setParent (unsigned long x11Window)
{
    if (!isValid() || x11Window == 0)
        return false;

    const juce::MessageManagerLock lock;
    // The X11 window id travels as a pointer-sized value and becomes the parent of the holder's
    // native window. Style flags of 0 leave out a title bar and borders.
    holder->addToDesktop (0, (void*)(juce::pointer_sized_uint)x11Window);
    holder->setVisible (true);
    return holder->isOnDesktop();
}

bool ClapEditor::setVisible (bool shouldBeVisible)
{
    if (!isValid())
        return false;

    const juce::MessageManagerLock lock;
    // Hides or shows the holder only; the editor and its state stay alive.
    holder->setVisible (shouldBeVisible);
    return true;
}

} // namespace solvantrix::clap
