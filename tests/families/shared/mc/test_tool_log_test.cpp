// The counts of an external test tool's log that the EDC report prints: pieces of at most 89
// characters, an underflow before a failure.
#include <gtest/gtest.h>

#include <string>

#include "pravik/families/shared/mc/test_tool_log.h"

namespace pravik::test {
namespace {

TEST(TestToolLog, CountsFailuresAndUnderflowsPerPiece)
{
    const TestLogCounts counts =
        CountTestLog("run 1 Fail \nrun 2 Fail x\nScaler underflow detected and a Fail here\n Fail");
    EXPECT_EQ(counts.fails, 2u) << "the last line has no blank after Fail";
    EXPECT_EQ(counts.underflows, 1u);
}

TEST(TestToolLog, ALongLineIsSeveralPiecesOfEightyNineCharacters)
{
    // " Fail " across the end of the first piece is found in neither piece.
    const std::string split = std::string(86, 'x') + " Fail " + "\n";
    EXPECT_EQ(CountTestLog(split).fails, 0u);
    // Two pieces of one line, each with its own " Fail ".
    const std::string twice = " Fail " + std::string(83, 'x') + " Fail \n";
    EXPECT_EQ(CountTestLog(twice).fails, 2u);
    EXPECT_EQ(CountTestLog("").fails, 0u);
}

}  // namespace
}  // namespace pravik::test
