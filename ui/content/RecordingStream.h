#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace solvantrix
{

/** The output stream under a recording's format writer. JUCE's threaded writer ignores whether a write
    reached the disk, so this stream forwards everything to the file stream and latches any failed
    write, seek or final flush into a flag the recorder reads after the recording is closed. */
class RecordingStream final : public juce::OutputStream
{
public:
    /** `failed` must outlive the stream; it is only ever set, never cleared, here. */
    RecordingStream (std::unique_ptr<juce::FileOutputStream> file, std::atomic<bool>& failed);
    ~RecordingStream() override;

    void flush() override;
    bool setPosition (juce::int64 newPosition) override;
    juce::int64 getPosition() override;
    bool write (const void* data, size_t numBytes) override;

private:
    bool check (bool succeeded);

    std::unique_ptr<juce::FileOutputStream> file;
    std::atomic<bool>& failed; // set on the writer thread, read on the message thread
};

} // namespace solvantrix
