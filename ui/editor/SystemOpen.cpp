/*
 * Hands a path to the operating system, or to the function held in the static slot when one is
 * set; a folder is created first in both cases.
 */
#include "ui/editor/SystemOpen.h"

namespace solvantrix
{
std::function<void (const juce::File&)>& systemOpenCapture()
{
    static std::function<void (const juce::File&)> capture;
    return capture;
}

void openInSystem (const juce::File& fileOrFolder, bool isFolder)
{
    if (isFolder)
        fileOrFolder.createDirectory();

    if (auto& capture = systemOpenCapture())
    {
        capture (fileOrFolder);
        return;
    }

    fileOrFolder.startAsProcess();
}
} // namespace solvantrix
