#pragma once

#include <juce_core/juce_core.h>

namespace solvantrix
{

/** A juce::TimeSliceThread whose name is also visible to the operating system (debuggers, top,
    /proc/self/task/<id>/comm). JUCE hands the full name to pthread_setname_np, which refuses names over
    15 bytes on Linux, so the thread would otherwise carry its creator's name. This one sets the first
    15 bytes itself when it starts. */
class NamedTimeSliceThread : public juce::TimeSliceThread
{
public:
    using juce::TimeSliceThread::TimeSliceThread;

    void run() override;
};

/** The name the operating system shows for a thread called `name`: its first 15 bytes. */
juce::String visibleThreadName (const juce::String& name);

} // namespace solvantrix
