#include "ui/content/NamedTimeSliceThread.h"

#if JUCE_LINUX
 #include <sys/prctl.h>
#endif

namespace solvantrix
{

namespace
{
constexpr int maxVisibleNameBytes = 15;
}

juce::String visibleThreadName (const juce::String& name)
{
    const auto* utf8 = name.toRawUTF8();
    return juce::String::fromUTF8 (utf8, juce::jmin (maxVisibleNameBytes, (int) std::strlen (utf8)));
}

void NamedTimeSliceThread::run()
{
   #if JUCE_LINUX
    // PR_SET_NAME truncates to the kernel's limit instead of refusing a long name.
    prctl (PR_SET_NAME, getThreadName().toRawUTF8(), 0, 0, 0);
   #endif
    juce::TimeSliceThread::run();
}

} // namespace solvantrix
