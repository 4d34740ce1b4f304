// The log's streams for one line: what a line writes while its level is on, the same through a
// std::ostream the stream stands in for, and nothing at all while it is off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "tests/support/log_file.h"

namespace {

using pravik::test::ReadLines;
using testing::ElementsAre;

// A writer that takes the stream as a std::ostream, as the library's line helpers do.
void HexLine(std::ostream& out, const char* text, std::uint32_t value)
{
    out << text << std::hex << std::uppercase << std::setfill('0') << std::setw(8) << value
        << std::endl;
}

void WriteLines()
{
    Debug() << "debug " << 10 << std::hex << " then " << 255 << std::endl;
    // A line starts in decimal whatever the one before left set.
    Debug() << "again " << 10 << std::endl;
    HexLine(Debug(), "through a std::ostream 0x", 0xBEEF);
    Info() << "info " << 1.5 << ' ' << std::string("text") << std::endl;
    Warning() << "warning" << std::flush << " kept" << std::endl;
    Error("CName::Op() - ") << "failed with " << -3 << std::endl;
}

TEST(LogStreams, WriteWhatTheLogsStreamsWriteWhileTheirLevelIsOn)
{
    CToolLog::Instance()->SetTimestamp(false);
    CToolLog::Instance()->SetVerbosity(3);
    WriteLines();
    EXPECT_THAT(ReadLines("TOOL.LOG"),
                ElementsAre("(Debug) debug 10 then ff", "(Debug) again 10",
                            "(Debug) through a std::ostream 0x0000BEEF", "(Info) info 1.5 text",
                            "(Warning) warning kept", "(Error) CName::Op() - failed with -3"));
}

TEST(LogStreams, WriteNothingWhileTheirLevelIsOffNotEvenThroughAStdOstream)
{
    CToolLog::Instance()->SetTimestamp(false);
    CToolLog::Instance()->SetVerbosity(1);
    EXPECT_FALSE(Debug());
    EXPECT_TRUE(Error());
    WriteLines();
    CToolLog::Instance()->SetVerbosity(3);
    // An off stream's std::ostream stays bad for the next lines; the log's own turns on.
    std::ostream& off = []() -> std::ostream& {
        CToolLog::Instance()->SetVerbosity(1);
        return static_cast<std::ostream&>(Debug());
    }();
    CToolLog::Instance()->SetVerbosity(3);
    off << "never written" << std::endl;
    Debug() << "written once on" << std::endl;
    EXPECT_THAT(ReadLines("TOOL.LOG"),
                ElementsAre("(Error) CName::Op() - failed with -3", "(Debug) written once on"));
}

}  // namespace
