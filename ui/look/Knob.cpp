/*
 * Turns mouse, wheel, keyboard and menu input on a rotary slider into named undo steps. Each input
 * path opens a transaction, lets the gesture begin and then names the transaction again; keys,
 * reset and typed values share setValueAsUndoStep() for this. The menu and the value dialog run
 * asynchronously, so their callbacks hold weak references and check them before touching the knob.
 * Both the parameter and the undo manager may be null.
 */
#include "ui/look/Knob.h"

#include "core/text/Translations.h"
#include "ui/look/KnobMenuProvider.h"

#include <cmath>

namespace solvantrix
{
namespace
{
    // Angles run clockwise from the top. Start and end lie 0.78 pi either side of 2 pi, so the
    // middle of the travel points straight up.
    constexpr float startAngle = 1.22f * juce::MathConstants<float>::pi;
    constexpr float endAngle = 2.78f * juce::MathConstants<float>::pi;
    constexpr int dragPixelsForFullRange = 220;
    constexpr int maxNameLength = 64;
} // namespace

Knob::Knob (juce::RangedAudioParameter* p, juce::UndoManager* um)
    : juce::Slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox), parameter (p),
      undoManager (um)
{
    // The last argument stops a drag at either end instead of letting it wrap round.
    setRotaryParameters (startAngle, endAngle, true);
    setMouseDragSensitivity (dragPixelsForFullRange);
    setVelocityBasedMode (false);
    setScrollWheelEnabled (true);
    // The slider's built-in menu stays off, as mouseDown() opens this class's own on a right
    // press.
    setPopupMenuEnabled (false);
    setWantsKeyboardFocus (true);

    // The title is what assistive technology reads out for the knob.
    if (parameter != nullptr)
        setTitle (parameter->getName (maxNameLength));
}

Knob::~Knob() = default;

juce::String Knob::stepName() const
{
    return parameter != nullptr ? parameter->getName (maxNameLength) : juce::String();
}

void Knob::beginNamedStep()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction (stepName());
}

void Knob::nameCurrentStep()
{
    // The attachment starts an unnamed transaction of its own when a gesture begins.
    if (undoManager != nullptr)
        undoManager->setCurrentTransactionName (stepName());
}

double Knob::defaultValue() const
{
    if (parameter == nullptr)
        return getMinimum();

    // The stored default is normalised to 0 to 1: in a linear range of 0 to 200, a default of 0.5
    // becomes 100.
    return (double)parameter->convertFrom0to1 (parameter->getDefaultValue());
}

double Knob::valueForTypedText (const juce::String& text)
{
    auto value = getValueFromText (text);

    // Must come before the limit, since NaN fails every comparison and would pass through it. In a
    // range of 20 to 20000, such a text ends up as 20.
    if (!std::isfinite (value))
        value = 0.0;

    return juce::jlimit (getMinimum(), getMaximum(), value);
}

void Knob::setValueAsUndoStep (double newValue)
{
    // The order matters: a new transaction keeps this change apart from the previous one, the
    // gesture may replace that transaction with an unnamed one, and only then does the name stick.
    // The value is sent synchronously so that listeners receive it before the gesture closes at
    // the end of the scope.
    beginNamedStep();
    const ScopedDragNotification gesture (*this);
    nameCurrentStep();
    setValue (newValue, juce::sendNotificationSync);
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    // Returns before the base class sees the press, so a right-click starts neither a drag nor an
    // undo step.
    if (e.mods.isRightButtonDown())
    {
        showContextMenu();
        return;
    }

    beginNamedStep();
    juce::Slider::mouseDown (e);
    nameCurrentStep();
}

void Knob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Two quick right-clicks open the menu twice; they never reset the value.
    if (e.mods.isRightButtonDown())
        return;

    beginNamedStep();
    juce::Slider::mouseDoubleClick (e);
    nameCurrentStep();
}

void Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    beginNamedStep();
    juce::Slider::mouseWheelMove (e, wheel);
    nameCurrentStep();
}

bool Knob::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::homeKey || code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        setValueAsUndoStep (defaultValue());
        return true;
    }

    const auto down = code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey;
    const auto up = code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey;

    // Keys not handled here are passed on, so that parent components can still use them.
    if (!down && !up)
        return false;

    const auto span = getMaximum() - getMinimum();
    // A fiftieth of the range, or a five-hundredth with Shift: 2 or 0.2 for a range of 0 to 100.
    auto step = span / (key.getModifiers().isShiftDown() ? 500.0 : 50.0);
    const auto interval = getInterval();

    // A step smaller than the interval could snap back to the old value. A range of 0 to 4 with
    // interval 1 would step by 0.08, so it moves by 1 instead.
    if (interval > 0.0 && interval > step)
        step = interval;

    const auto target = juce::jlimit (getMinimum(), getMaximum(), getValue() + (up ? step : -step));
    setValueAsUndoStep (target);
    return true;
}

juce::PopupMenu Knob::buildContextMenu()
{
    juce::PopupMenu menu;
    menu.addSectionHeader (stepName() + ": " + getTextFromValue (getValue()));
    menu.addItem (resetItem, nimbra::text::tr ("Reset to Default"));
    menu.addItem (enterValueItem, nimbra::text::tr ("Enter Value..."));

    // Walks outwards from the direct parent and stops at the first provider, so outer ones are not
    // asked.
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (auto* provider = dynamic_cast<KnobMenuProvider*> (c))
        {
            provider->extendKnobMenu (*this, menu);
            break;
        }
    }

    // Drops this knob's hold on the menu of an earlier call, so nothing stale remains if the host
    // offers none this time.
    hostMenu.reset();

    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>();
        editor != nullptr && parameter != nullptr)
    {
        if (auto* context = editor->getHostContext())
        {
            if (auto offered = context->getContextMenuForParameter (parameter))
            {
                // Stored before its items are added, because choosing one later may still need the
                // host's object.
                hostMenu = std::move (offered);
                menu.addSeparator();
                menu.addSubMenu (nimbra::text::tr ("Host"), hostMenu->getEquivalentPopupMenu());
            }
        }
    }

    return menu;
}

void Knob::showContextMenu()
{
    auto menu = buildContextMenu();
    menu.setLookAndFeel (&getLookAndFeel());

    // The captured hostMenu pointer shares ownership, so the host's object outlives a rebuilt menu
    // or a deleted knob until this callback is gone. Results other than the two items here,
    // including 0 for a dismissed menu, change nothing.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [knob = juce::WeakReference<Knob> (this), keepHostMenu = hostMenu] (int result)
                        {
                            if (knob == nullptr)
                                return;

                            if (result == resetItem)
                                knob->setValueAsUndoStep (knob->defaultValue());
                            else if (result == enterValueItem)
                                knob->promptForValue();
                        });
}

void Knob::promptForValue()
{
    // Not tied to the knob through the window itself: JUCE keeps that link as a plain pointer, and the
    // knob may go with an interface rebuild while the dialog is open.
    auto* dialog =
        new juce::AlertWindow (stepName(), nimbra::text::tr ("Enter a new value:"), juce::MessageBoxIconType::NoIcon);
    dialog->setLookAndFeel (&getLookAndFeel());
    dialog->addTextEditor ("value", getTextFromValue (getValue()), {});
    dialog->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton (nimbra::text::tr ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Centring needs a position on screen, which a hidden knob does not have.
    if (isShowing())
        dialog->centreAroundComponent (this, dialog->getWidth(), dialog->getHeight());

    juce::Component::SafePointer<juce::AlertWindow> window (dialog);
    // The final argument makes JUCE delete the window once it is dismissed, so nothing here owns
    // it. The callback reads the text through a safe pointer, and acts only on result 1, the OK
    // button.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [knob = juce::WeakReference<Knob> (this), window] (int result)
                                 {
                                     if (result != 1 || knob == nullptr || window == nullptr)
                                         return;

                                     const auto value =
                                         knob->valueForTypedText (window->getTextEditorContents ("value"));
                                     knob->setValueAsUndoStep (value);
                                 }),
                             true);
}
} // namespace solvantrix
