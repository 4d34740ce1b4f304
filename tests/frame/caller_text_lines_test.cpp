// A caller's text that reaches TOOL.LOG keeps to its line: line breaks, carriage returns and
// other control characters are written as \n, \r and \xHH, so no caller forges a line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::HasSubstr;

constexpr const char* kForged = "no/such/x\n(Error) forged\r\x1b[2J";
constexpr const char* kKept = "no/such/x\\n(Error) forged\\r\\x1b[2J";

struct CallerText {
    const char* name;
    void (*call)(DeviceHandle handle, const char* text);
};

const CallerText kCalls[] = {
    {"DriverPath", [](DeviceHandle, const char* text) { PRAVIK_SetDriverPath(text); }},
    {"VbiosDumpName",
     [](DeviceHandle handle, const char* text) {
         char name[64] = {};
         std::strncpy(name, text, sizeof name - 1);
         PRAVIK_DumpVBIOSImage(handle, name, sizeof name);
     }},
    {"LclkDpmSettingsPath",
     [](DeviceHandle handle, const char* text) {
         PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, text);
     }},
};

class CallerTextInTheLog : public testing::TestWithParam<CallerText> {};

TEST_P(CallerTextInTheLog, StaysOnItsLine)
{
    InstallShippedMachine("glent");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    GetParam().call(handle, kForged);
    const std::vector<std::string> lines = LogLines("forged");
    EXPECT_THAT(lines, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(lines, testing::Each(HasSubstr(kKept)));
}

INSTANTIATE_TEST_SUITE_P(Exports, CallerTextInTheLog, testing::ValuesIn(kCalls),
                         [](const testing::TestParamInfo<CallerText>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
}  // namespace pravik::test
