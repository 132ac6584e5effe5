#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace solvantrix
{
/** Opens a folder in the system's file browser, or a file in the system's viewer for it. A folder that is
    missing is created first. Fails silently when the system cannot open it. Message thread. */
void openInSystem (const juce::File& fileOrFolder, bool isFolder);

/** Lets a test see what would be opened instead of starting a program; an empty function restores the
    real opening. */
std::function<void (const juce::File&)>& systemOpenCapture();
} // namespace solvantrix
