/*
 * Checks which lines the tool log writes, in what form and to which file. Each stream of a
 * CToolLog collects text until std::endl, and the finished line goes to TOOL.LOG if the verbosity
 * enables that stream, with a stamp and prefix as the settings say. The file's directory is fixed
 * when the logger is built, so tests call SetLogDirectory first. Most use a logger of their own;
 * what happens at process exit is tried on the shared instance in a child process, and the parent
 * reads the file afterwards.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "tests/support/child_process.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"

namespace {

using pravik::test::HasStamp;
using pravik::test::ReadLines;
using pravik::test::ReadLogLines;
using pravik::test::WithoutStamp;
using testing::ElementsAre;

// The order of these calls is the order of the expected lines in the tests below. Every line is
// ended, since an unfinished one would not be written.
void WriteEveryStream(CToolLog& log)
{
    log.Debug << "debug text" << std::endl;
    log.Info << "info text" << std::endl;
    log.Warning << "warning text" << std::endl;
    log.Error << "error text" << std::endl;
    log.Register << "register text" << std::endl;
}

TEST(ToolLog, DefaultsWriteOnlyErrorLinesWithStamp)
{
    WriteEveryStream(*CToolLog::Instance());
    CToolLog::Instance()->Error << "value " << 42 << std::endl;

    const std::vector<std::string> lines = ReadLines("TOOL.LOG");
    // Six lines were sent and two arrive: without any setup the verbosity is 1, which lets through
    // errors alone.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(HasStamp(line)) << line;
    }
    EXPECT_EQ(WithoutStamp(lines[0]), "(Error) error text");
    EXPECT_EQ(WithoutStamp(lines[1]), "(Error) value 42");
    EXPECT_EQ(CToolLog::Instance(), CToolLog::Instance());
}

struct VerbosityCase {
    int level;
    std::vector<std::string> lines;
};

TEST(ToolLog, VerbosityEnablesStreamsByLevel)
{
    // Levels add up. Level 2 turns on Info and Warning together, 3 adds Debug and 4 adds Register;
    // a negative level is as silent as 0.
    const std::vector<VerbosityCase> cases = {
        {-1, {}},
        {0, {}},
        {1, {"(Error) error text"}},
        {2, {"(Info) info text", "(Warning) warning text", "(Error) error text"}},
        {3, {"(Debug) debug text", "(Info) info text", "(Warning) warning text", "(Error) error text"}},
        {4,
         {"(Debug) debug text", "(Info) info text", "(Warning) warning text", "(Error) error text",
          "(Register) register text"}},
    };
    for (const VerbosityCase& c : cases) {
        // A directory for each level keeps the files apart, as the log appends to a file that
        // exists. It must be set before the logger below is built.
        const std::string dir = "level" + std::to_string(c.level) + "/";
        std::filesystem::create_directory(dir);
        SetLogDirectory(dir);
        CToolLog log;
        log.SetTimestamp(false);
        log.SetVerbosity(c.level);
        WriteEveryStream(log);
        EXPECT_EQ(ReadLines(dir + "TOOL.LOG"), c.lines) << "level " << c.level;
        // A silent logger must not even create the file.
        EXPECT_EQ(std::filesystem::exists(dir + "TOOL.LOG"), !c.lines.empty()) << "level " << c.level;
    }
}

TEST(ToolLog, DirectoryIsPlainPrefixFixedWhenTheLoggerIsBuilt)
{
    std::filesystem::create_directory("logs");
    SetLogDirectory("logs/");
    CToolLog withSeparator;
    // Without the separator the directory and the file name simply run together, giving
    // "logsTOOL.LOG" beside the directory.
    SetLogDirectory("logs");
    CToolLog withoutSeparator;
    // Neither logger has written yet, but both took their path when built, so this change must not
    // reach them.
    SetLogDirectory("elsewhere/");

    withSeparator.Error << "into the directory" << std::endl;
    withoutSeparator.Error << "beside the directory" << std::endl;

    EXPECT_THAT(ReadLogLines("logs/TOOL.LOG"), ElementsAre("(Error) into the directory"));
    EXPECT_THAT(ReadLogLines("logsTOOL.LOG"), ElementsAre("(Error) beside the directory"));
}

TEST(ToolLog, LinesAreCompletedPerStreamAndKeepTheirOrder)
{
    pravik::test::WriteFile("TOOL.LOG", "older line\n");
    CToolLog log;
    log.SetTimestamp(false);
    log.SetVerbosity(2);

    log.Error << std::endl;                        // nothing collected: nothing written
    log.Error << "first half, ";                   // completed only by a later line end
    log.Warning << "warning in between" << std::endl;
    log.Error << "second half" << std::endl;
    log.Info << std::hex << 255 << std::endl;      // the number base stays with the stream
    log.Info << 16 << std::endl;
    log.Warning << 16 << std::endl;

    // A line takes its place in the file when it is completed, so the warning comes before the
    // error that was begun earlier. Info stays in hexadecimal, where 255 is ff and 16 is 10, while
    // Warning still prints 16 in decimal.
    EXPECT_THAT(ReadLines("TOOL.LOG"),
                ElementsAre("older line", "(Warning) warning in between",
                            "(Error) first half, second half", "(Info) ff", "(Info) 10", "(Warning) 16"));
}

TEST(ToolLog, UnfinishedLineIsLostAtExit)
{
    // The child ends normally with status 0, so its exit handling runs and still must not write
    // the half line.
    const int status = pravik::test::RunInChildProcess([] {
        CToolLog::Instance()->Error << "finished" << std::endl;
        CToolLog::Instance()->Error << "never finished";
    });
    ASSERT_EQ(status, 0);
    EXPECT_THAT(ReadLogLines(), ElementsAre("(Error) finished"));
}

// Built before the logger's first use, so it is torn down after any logger of the same kind.
struct LogsWhenDestroyed {
    ~LogsWhenDestroyed() { CToolLog::Instance()->Error << "logged at exit" << std::endl; }
};

TEST(ToolLog, ObjectsDestroyedAtExitCanStillLog)
{
    const int status = pravik::test::RunInChildProcess([] {
        // Objects with static lifetime are destroyed in reverse order of construction. This one is
        // complete before the next line first touches the logger, so its destructor runs late and
        // needs a logger that still works then.
        static LogsWhenDestroyed early;
        CToolLog::Instance()->Error << "running" << std::endl;
    });
    ASSERT_EQ(status, 0);
    EXPECT_THAT(ReadLogLines(), ElementsAre("(Error) running", "(Error) logged at exit"));
}

TEST(ToolLog, PopRestoresPushedSettingsInAllStreams)
{
    CToolLog log;
    log.PopSettings();  // empty stack: nothing changes
    EXPECT_EQ(log.Settings().verbosity, 1);
    EXPECT_TRUE(log.Settings().timestamp);
    EXPECT_FALSE(log.Settings().reopenEachLine);
    EXPECT_EQ(log.Settings().prefix, "");

    // Changed before the push, so it belongs to the saved settings: the pop must return to no
    // stamp, not to the default.
    log.SetTimestamp(false);
    log.PushSettings();
    log.SetPrefix("CGraphicsDevice() : ");
    log.SetVerbosity(4);
    log.SetReopenEachLine(true);
    WriteEveryStream(log);
    log.PopSettings();
    // Back at verbosity 1 and without a prefix, this second round adds just the plain error line.
    WriteEveryStream(log);

    EXPECT_THAT(ReadLines("TOOL.LOG"),
                ElementsAre("(Debug) CGraphicsDevice() : debug text", "(Info) CGraphicsDevice() : info text",
                            "(Warning) CGraphicsDevice() : warning text",
                            "(Error) CGraphicsDevice() : error text",
                            "(Register) CGraphicsDevice() : register text", "(Error) error text"));
    EXPECT_EQ(log.Settings().verbosity, 1);
    EXPECT_FALSE(log.Settings().reopenEachLine);
}

TEST(ToolLog, UnwritableDirectoryLosesLinesAndKeepsStreamsGood)
{
    SetLogDirectory("no/such/directory/");
    CToolLog log;
    log.Error << "lost line" << std::endl;
    // A standard stream in a failed state drops all later output, so one failed write must not
    // leave the stream bad.
    EXPECT_TRUE(log.Error.good());

    std::filesystem::create_directories("no/such/directory");
    // The file is tried again for this line. The lost line was not kept back, so it does not
    // appear now.
    log.Error << "written once the directory exists" << std::endl;
    EXPECT_THAT(ReadLogLines("no/such/directory/TOOL.LOG"), ElementsAre("(Error) written once the directory exists"));
}

struct StampCase {
    int day;
    int hour;
    int minute;
    int second;
    int millisecond;
    std::uint32_t seconds;
    std::uint32_t microseconds;
    const char* text;
};

TEST(ToolLog, StampCountsSecondsOfTheMonth)
{
    using namespace std::chrono;
    // The day of the month counts in full, without taking one off: day 20 at 13:05:07 is 20 *
    // 86400 + 46800 + 300 + 7 = 1775107. The text keeps the last three digits of the seconds and
    // the milliseconds, so 1775107 and 42000 microseconds give "[107:042] ".
    const std::vector<StampCase> cases = {
        {20, 13, 5, 7, 42, 1775107, 42000, "[107:042] "},
        {1, 0, 0, 0, 5, 86400, 5000, "[400:005] "},
        {31, 23, 59, 59, 999, 2764799, 999000, "[799:999] "},
    };
    for (const StampCase& c : cases) {
        const sys_days date = year{2023} / December / day{static_cast<unsigned>(c.day)};
        const auto moment = date + hours{c.hour} + minutes{c.minute} + seconds{c.second} + milliseconds{c.millisecond};
        const pravik::LogTimestamp stamp = pravik::LogTimestampAt(moment);
        EXPECT_EQ(stamp.seconds, c.seconds) << c.text;
        EXPECT_EQ(stamp.microseconds, c.microseconds) << c.text;
        EXPECT_EQ(pravik::FormatLogTimestamp(stamp.seconds, stamp.microseconds), c.text);
    }
}

}  // namespace
