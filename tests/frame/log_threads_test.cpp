// The log where threads meet, and a log file that cannot be opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/frame/pravik.h"
#include "tests/support/log_file.h"

namespace {

using pravik::test::ReadLogLines;
using testing::Each;
using testing::HasSubstr;
using testing::SizeIs;

// Device exports are for one thread at a time, but a caller that breaks the rule with a
// refused call still gets whole lines and an intact heap.
TEST(LogThreads, TwoThreadsCallingARefusedExportWriteWholeLines)
{
    constexpr int kCalls = 2000;
    CToolLog::Instance()->SetVerbosity(4);
    const auto refuse = [] {
        for (int call = 0; call < kCalls; ++call) {
            EXPECT_EQ(PRAVIK_MMRegRead32(0, 0, nullptr), PRAVIK_RESULT_FAILED);
        }
    };
    std::thread first(refuse);
    std::thread second(refuse);
    first.join();
    second.join();
    const std::vector<std::string> lines = ReadLogLines();
    EXPECT_THAT(lines, SizeIs(2 * kCalls));
    EXPECT_THAT(lines,
                Each(std::string("(Error) PRAVIK_ERROR : PRAVIK_MMRegRead32() - value is NULL")));
}

TEST(LogThreads, ALogFileThatCannotBeOpenedIsNamedOnceOnStandardError)
{
    std::filesystem::create_directory("planted");
    std::filesystem::create_symlink("../elsewhere.log", "planted/TOOL.LOG");
    SetLogDirectory("planted/");
    CToolLog log;
    testing::internal::CaptureStderr();
    log.Error << "first" << std::endl;
    log.Warning << "second" << std::endl;
    log.Error << "third" << std::endl;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("planted/TOOL.LOG"));
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_FALSE(std::filesystem::exists("elsewhere.log")) << "the link is not followed";
}

}  // namespace
