/*
 * Passes each call to the file stream it owns and, after a write, a seek or a flush, lets check()
 * set the shared failure flag.
 */
#include "ui/content/RecordingStream.h"

namespace solvantrix
{

RecordingStream::RecordingStream (std::unique_ptr<juce::FileOutputStream> fileStream, std::atomic<bool>& failedFlag)
    : file (std::move (fileStream)), failed (failedFlag)
{
    jassert (file != nullptr);
}

RecordingStream::~RecordingStream()
{
    // The file stream's own destructor drops a failed final flush; catch it here.
    flush();
}

bool RecordingStream::check (bool succeeded)
{
    // The stream's status is looked at as well, because flush() returns nothing and a failure
    // there shows up only in the status.
    if (! succeeded || file->getStatus().failed())
        failed.store (true);
    return succeeded;
}

void RecordingStream::flush()
{
    file->flush();
    check (true);
}

bool RecordingStream::setPosition (juce::int64 newPosition)
{
    return check (file->setPosition (newPosition));
}

juce::int64 RecordingStream::getPosition()
{
    return file->getPosition();
}

bool RecordingStream::write (const void* data, size_t numBytes)
{
    return check (file->write (data, numBytes));
}

} // namespace solvantrix
