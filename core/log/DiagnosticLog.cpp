#include "core/log/DiagnosticLog.h"

#include <cmath>

namespace solvantrix
{
juce::File diagnosticLogFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("ORMIVALENTRAXUS")
        .getChildFile ("SOLVANTRIX")
        .getChildFile ("Logs")
        .getChildFile ("solvantrix.log");
}

// The logger's own trim gives up, and lets the file grow for good, when the kept tail holds no line
// break or a zero byte; so the cut is made here and the logger's trim finds nothing left to do.
void trimLogFile (const juce::File& log, juce::int64 keepBytes)
{
    const auto size = log.getSize();

    if (keepBytes <= 0 || size <= keepBytes)
        return;

    juce::MemoryBlock tail;

    {
        juce::FileInputStream in (log);

        if (!in.openedOk() || !in.setPosition (size - keepBytes))
            return;

        in.readIntoMemoryBlock (tail, (ssize_t)keepBytes);
    }

    const auto* bytes = static_cast<const char*> (tail.getData());
    size_t start = 0;

    while (start < tail.getSize() && bytes[start] != '\n' && bytes[start] != '\r')
        ++start;

    if (start == tail.getSize())
        start = 0;

    juce::TemporaryFile temp (log);

    {
        juce::FileOutputStream out (temp.getFile());

        if (!out.openedOk() || !out.write (bytes + start, tail.getSize() - start))
            return;

        out.flush();

        if (out.getStatus().failed())
            return;
    }

    temp.overwriteTargetFileWithTemporary();
}

namespace
{
    juce::FileLogger& openLog()
    {
        const auto log = diagnosticLogFile();
        trimLogFile (log, diagnosticLogKeepBytes);
        static juce::FileLogger logger (log, "SOLVANTRIX 1.1.0", diagnosticLogKeepBytes);
        return logger;
    }
} // namespace

void logDiagnostic (const juce::String& message)
{
    // One logger per process: its creation trims the old file and writes the header once.
    static auto& logger = openLog();

    logger.logMessage (juce::Time::getCurrentTime().toISO8601 (true) + "  " + message);
}

juce::String diagnosticMessage (double cpuLoadProportion, juce::int64 activeVoices, juce::int64 largestBlock,
                                juce::int64 xruns, juce::int64 nonFiniteRepaired)
{
    const auto load = std::isfinite (cpuLoadProportion) ? juce::jlimit (0.0, 1.0, cpuLoadProportion) : 0.0;

    return "CPU " + juce::String (load * 100.0, 1) + " %, voices " + juce::String (activeVoices) + ", largest block " +
           juce::String (largestBlock) + ", xruns " + juce::String (xruns) + ", non-finite samples repaired " +
           juce::String (nonFiniteRepaired);
}
} // namespace solvantrix
