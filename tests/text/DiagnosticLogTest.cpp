/*
 * Checks the diagnostic log from its first opening to appended lines, the trimming of an old file,
 * and the wording of the figures line. Files are compared as raw bytes, because line ends and zero
 * bytes matter here. The log opens once per process and lies under the real HOME, so the test of
 * its life replaces that file before its first logDiagnostic call; a test that logged earlier
 * would use up the one header. Trimming and message text are tested through their own functions
 * and do not depend on that order.
 */
#include "core/log/DiagnosticLog.h"
#include "TextTestHelpers.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace solvantrix;

namespace
{
std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}

size_t countOf (const std::string& haystack, const std::string& needle)
{
    size_t count = 0;

    for (auto at = haystack.find (needle); at != std::string::npos; at = haystack.find (needle, at + 1))
        ++count;

    return count;
}

const std::regex& logLine()
{
    // Group 1 is the time zone and group 2 the message, hence line[2] in the tests. The dot does
    // not match CR or LF, so a full match proves that there is a single line.
    static const std::regex line (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d)  (.*)\r\n)");
    return line;
}
} // namespace

TEST (DiagnosticLog, LivesInTheLogsFolder)
{
    const auto home = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    EXPECT_EQ (diagnosticLogFile(), home.getChildFile (".config/ORMIVALENTRAXUS/SOLVANTRIX/Logs/solvantrix.log"));
}

// One process opens the log once, so the whole life of the log is one test.
TEST (DiagnosticLog, OpeningCutsTheOldLogWritesOneHeaderThenPlainLines)
{
    const auto log = diagnosticLogFile();
    ASSERT_TRUE (log.getParentDirectory().createDirectory());

    std::string old;

    // The old log is built past 1 MiB, four times what may be kept, so opening has to cut it. The
    // running number makes each line different, which pins down the exact tail.
    for (int i = 0; old.size() < 1024 * 1024; ++i)
        old += "2026-01-01T00:00:00.000+01:00  old line number " + std::to_string (i) + "\r\n";

    ASSERT_TRUE (log.replaceWithData (old.data(), old.size()));

    const auto message = diagnosticMessage (0.125, 3, 512, 1, 0);
    logDiagnostic (message);

    const auto bytes = fileBytes (log);
    const std::string stars (58, '*');
    const auto header = bytes.find ("\r\n" + stars + "\r\n");
    ASSERT_NE (header, std::string::npos);

    // What is left of the old log: at most its last 262144 bytes, from a line break on.
    const auto kept = bytes.substr (0, header);
    EXPECT_LE (kept.size(), 262144u);
    // An old line is at most 54 bytes long, so moving on to a line break costs far less than the
    // 200 allowed.
    EXPECT_GT (kept.size(), 262144u - 200);
    EXPECT_EQ (old.compare (old.size() - kept.size(), kept.size(), kept), 0);
    ASSERT_FALSE (kept.empty());
    // The cut can fall between CR and LF, so the tail may start with the LF alone.
    EXPECT_TRUE (kept.front() == '\r' || kept.front() == '\n');

    // The header: a line break, 58 asterisks, the welcome and the start time, then a blank line.
    const auto afterHeader = bytes.substr (header);
    const std::string welcome = "\r\n" + stars + "\r\nSOLVANTRIX 1.1.0\r\nLog started: ";
    ASSERT_EQ (afterHeader.compare (0, welcome.size(), welcome), 0) << afterHeader;

    const auto headerEnd = afterHeader.find ("\r\n\r\n", welcome.size());
    ASSERT_NE (headerEnd, std::string::npos);
    EXPECT_EQ (afterHeader.substr (welcome.size(), headerEnd - welcome.size()).find_first_of ("\r\n"),
               std::string::npos);

    std::smatch line;
    const auto firstLine = afterHeader.substr (headerEnd + 4);
    ASSERT_TRUE (std::regex_match (firstLine, line, logLine())) << firstLine;
    EXPECT_EQ (line[2], "CPU 12.5 %, voices 3, largest block 512, xruns 1, non-finite samples repaired 0");

    // Later lines of the same process come without a header.
    logDiagnostic ("second");
    const auto grown = fileBytes (log);
    ASSERT_EQ (grown.compare (0, bytes.size(), bytes), 0);
    const auto added = grown.substr (bytes.size());
    ASSERT_TRUE (std::regex_match (added, line, logLine())) << added;
    EXPECT_EQ (line[2], "second");
    EXPECT_EQ (countOf (grown, "SOLVANTRIX 1.1.0"), 1u);
}

TEST (DiagnosticLog, TrimKeepsTheTailEvenWithoutLineBreaksOrWithZeroBytes)
{
    const auto file = juce::File::createTempFile (".log");

    struct Case
    {
        const char* what;
        std::string content;
        std::string expected;
    };

    std::string withZero (300000, 'z');
    // The zero lies 1000 bytes before the end, inside the kept tail, where handling the content as
    // a C string would stop short.
    withZero[withZero.size() - 1000] = '\0';

    // The kept part starts at the first line break of the tail; with none there, the full 262144
    // bytes stay. In the "lines" case that leaves the last 13 of 300003 bytes.
    const Case cases[] = {
        { "one long line", std::string (300000, 'x'), std::string (262144, 'x') },
        { "a zero byte in the tail", withZero, withZero.substr (withZero.size() - 262144) },
        { "lines", std::string (299990, 'a') + "\r\nlast line\r\n", "\r\nlast line\r\n" },
        { "short enough", "short\r\n", "short\r\n" },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithData (c.content.data(), c.content.size()));
        trimLogFile (file, 262144);
        EXPECT_EQ (fileBytes (file), c.expected) << c.what;
    }

    file.deleteFile();
}

TEST (DiagnosticLog, FiguresLineShowsTheClampedLoadWithOneDecimal)
{
    struct Case
    {
        double load;
        const char* cpu;
    };

    // The load is a fraction: 0.4567 is 45.67 percent and rounds to 45.7. Values outside 0 to 1
    // are clamped, and NaN counts as 0.
    for (const auto& c : { Case{ 0.0, "CPU 0.0 %" }, Case{ 0.4567, "CPU 45.7 %" }, Case{ 1.0, "CPU 100.0 %" },
                           Case{ 1.8, "CPU 100.0 %" }, Case{ -0.3, "CPU 0.0 %" },
                           Case{ std::numeric_limits<double>::quiet_NaN(), "CPU 0.0 %" } })
    {
        EXPECT_EQ (diagnosticMessage (c.load, 0, 0, 0, 0),
                   juce::String (c.cpu) + ", voices 0, largest block 0, xruns 0, non-finite samples repaired 0");
    }

    // The repaired count is larger than 32 bits can hold, so it has to stay 64 bits wide up to the
    // text.
    EXPECT_EQ (diagnosticMessage (0.5, 64, 2048, 12, 5000000000LL),
               "CPU 50.0 %, voices 64, largest block 2048, xruns 12, non-finite samples repaired 5000000000");
}
