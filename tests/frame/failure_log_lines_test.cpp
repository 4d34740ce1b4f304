// What a failed read export leaves in the log at the default verbosity (Error lines only) on the
// demo machine: the Error line its contract gives, or nothing where it gives none or only Debug
// and Warning lines. One case a process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace {

using namespace pravik::test;
using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// The level given to PRAVIK_SetVerbosity so that Error lines alone reach the log. With a wider
// level, the cases that expect no line would also see Debug and Warning lines.
constexpr std::uint32_t kErrorsOnly = 1;

// One row of the table: call makes a single export fail on the handle it is given, result is the
// exact code it must return, and line is how the one logged line must end. A null line means the
// call must add nothing to the log, which is a stricter check than leaving the log unexamined.
struct LogCase {
    const char* name;
    std::function<ExportResult(DeviceHandle)> call;
    ExportResult result;
    const char* line;  // the Error line's text, null for none
};

// Scratch targets for out-arguments. They sit at namespace scope so that the lambdas of the table
// can name them without a capture, and no test reads them back, so what a call leaves there does
// not matter.
std::uint32_t g_word = 0;
double g_volts = 0.0;
std::array<char, 64> g_text{};
// 65536 bytes. The too-small case announces 0xFFFF, one byte less than the real size, so the
// export is refused for the number it is told while the memory behind the pointer stays large
// enough.
std::array<std::uint8_t, 0x10000> g_image{};

// The name of a row becomes part of the gtest test name, so it must be unique and made of letters
// and digits. Rows with a text expect exactly one new line, rows with nullptr expect none.
const LogCase kLogCases[] = {
    // Error lines of the exports themselves.
    {"GNBVoltageRequestOfAnInvalidClient",
     [](DeviceHandle h) {
         std::uint32_t vid = 0;
         // Client 10 is the first one past the range, as client 9 is still served. The expected
         // text is matched as logged, and its function name is not the name of the export called
         // here.
         return PRAVIK_VCTF_GetGNBVoltageRequest(h, 10, &g_volts, &vid, &g_word);
     },
     PRAVIK_RESULT_FAILED, "PRAVIK_VCTF_GetVoltageRequest() - client id = 10 invalid"},
    {"QVXStatusOfAnUnknownId",
     [](DeviceHandle h) { return PRAVIK_QVX_GetQVXStatus(h, 4, &g_word); }, PRAVIK_RESULT_FAILED,
     "PRAVIK_QVX_GetQVXStatus(), unknown id = 4"},
    {"DPMStatusOfAnUnknownComponent",
     [](DeviceHandle h) { return PRAVIK_CLOCK_GetDPMStatus(h, 0, 0, &g_word); },
     PRAVIK_RESULT_FAILED, "PRAVIK_CLOCK_GetDPMStatus() : dpm component id = 0"},
    {"DPMStatusOfAnUnknownControl",
     [](DeviceHandle h) { return PRAVIK_CLOCK_GetDPMStatus(h, 0x80, 2, &g_word); },
     PRAVIK_RESULT_FAILED, "PRAVIK_CLOCK_GetDPMStatus() : unsupported SCLK DPM control id = 2"},
    {"DPMStateInfoOfAnUnknownControl",
     [](DeviceHandle h) {
         // Component 0x80 gets past the component check, so the line complains of control id 0.
         // With component 0, as in the first DPM status row, the component would be named instead.
         return PRAVIK_CLOCK_GetDPMStateInfo(h, 0x80, 0, 0, g_text.data(), g_text.size());
     },
     PRAVIK_RESULT_FAILED, "PRAVIK_CLOCK_GetDPMStateInfo() : unsupported SCLK DPM control id = 0"},
    {"DPMStateStatusOfAnUnknownComponent",
     [](DeviceHandle h) {
         std::uint8_t active = 0;
         return PRAVIK_CLOCK_GetDPMStateStatus(h, 0, 6, 0, &active);
     },
     PRAVIK_RESULT_FAILED, "PRAVIK_CLOCK_GetDPMStateStatus() : unsupported clock id = 0"},
    {"VBIOSImageIntoATooSmallBuffer",
     [](DeviceHandle h) {
         // The size goes into the line in hexadecimal, so changing 0xFFFF here means changing the
         // expected text too.
         return PRAVIK_RetrieveVBIOSImage(h, g_image.data(), 0xFFFF, &g_word, 0);
     },
     PRAVIK_RESULT_FAILED,
     "PRAVIK_RetrieveVBIOSImage - buffer size for VBIOS image too small = 0xffff"},
    {"VBIOSImageOfAnUnknownSource",
     [](DeviceHandle h) {
         // The full buffer size is passed so that the size check cannot refuse the call first.
         // What is left to refuse is source 5, and that gives NOT_SUPPORTED where the size gives
         // FAILED.
         return PRAVIK_RetrieveVBIOSImage(h, g_image.data(), g_image.size(), &g_word, 5);
     },
     PRAVIK_RESULT_NOT_SUPPORTED, "PRAVIK_RetrieveVBIOSImage - vbios_source not supported = 5"},
    {"SMBusRegisterReadBeforeDetection",
     [](DeviceHandle) { return PRAVIK_SMBUS_MMRegRead32(0x10, 0, &g_word); }, PRAVIK_RESULT_FAILED,
     "PRAVIK_SMBUS_MMRegRead32 : PRAVIK_SMBUS_Detect() must be called first."},
    {"TCCReadOfAFamilyWithoutTheSpace",
     [](DeviceHandle h) { return PRAVIK_TCCRead32(h, 0, &g_word); }, PRAVIK_RESULT_FAILED,
     "PRAVIK_TCCRead32 : Not supported"},
    {"SystemClockWithoutAClockChip",
     [](DeviceHandle) { return PRAVIK_SYSCLOCK_GetClock(0, &g_volts); }, PRAVIK_RESULT_FAILED,
     "InitializeClockChip() - clock chip support not available"},
    // Error lines of a control whose refusal the export logs.
    {"SerialIdFieldPastTheFields",
     [](DeviceHandle h) { return PRAVIK_SID_GetFieldName(h, 99, g_text.data(), g_text.size()); },
     PRAVIK_RESULT_FAILED, "CSIDControl::GetFieldName() - id out of range"},
    {"MemoryTilePastTheTiles",
     [](DeviceHandle h) { return PRAVIK_EDC_GetMCTileName(h, 99, g_text.data(), g_text.size()); },
     PRAVIK_RESULT_FAILED, "MC tile ID invalid"},
    {"CommonCounterPastTheCounters",
     [](DeviceHandle h) { return PRAVIK_DC_ReadCommonCounter(h, 99, &g_word); },
     PRAVIK_RESULT_FAILED, "counter_id out of range"},
    // Failures their contracts leave without an Error line.
    {"ClocksNoMethodGives",
     [](DeviceHandle h) {
         std::uint32_t memory = 0;
         // On this same machine the failed clock read logs a line about the engine clock
         // calculation when the verbosity is not lowered. The row holds that such a line is not of
         // the Error level.
         return PRAVIK_CLOCK_GetClocks(h, &g_word, &memory, 0);
     },
     PRAVIK_RESULT_FAILED, nullptr},
    {"VoltageOfARailTheControlLacks",
     [](DeviceHandle h) { return PRAVIK_VCTF_GetVoltage(h, &g_volts, 1, 1, &g_word); },
     PRAVIK_RESULT_FAILED, nullptr},
    {"I2CReadNobodyAnswers",
     [](DeviceHandle h) {
         // 0xA1 is the read form of the 8-bit address 0xA0, with bit 0 set for a read.
         std::uint8_t byte = 0;
         return PRAVIK_I2C_GetData(h, 0xA1, 1, &byte, 0, &g_word);
     },
     PRAVIK_RESULT_FAILED, nullptr},
    {"CounterPastTheControllers",
     [](DeviceHandle h) { return PRAVIK_DC_ReadCounter(h, 99, 0, &g_word); }, PRAVIK_RESULT_FAILED,
     nullptr},
    {"TrainingCountOfAnUnknownKind",
     [](DeviceHandle h) { return PRAVIK_MC_GetTrainingCount(h, 0, 3, &g_word); },
     PRAVIK_RESULT_FAILED, nullptr},
    {"QVNStatusWithoutAnEncoder",
     [](DeviceHandle h) { return PRAVIK_QVN_GetQVNStatus(h, 2, &g_word); }, PRAVIK_RESULT_FAILED,
     nullptr},
    {"DeviceInfoOfAnUnknownId", [](DeviceHandle h) { return PRAVIK_GetDeviceInfo(h, 12, &g_word); },
     PRAVIK_RESULT_FAILED, nullptr},
    {"PowerManagementWithoutItsControl",
     [](DeviceHandle h) { return PRAVIK_PM_GetClockGatingStatus(h, 0, &g_word); },
     PRAVIK_RESULT_NOT_SUPPORTED, nullptr},
};

// gtest prints a case by its name.
void PrintTo(const LogCase& log, std::ostream* out)
{
    *out << log.name;
}

// Brings the library up on the demo machine and returns the first device handle. The machine has
// to be installed before InitializePravik. The checks are EXPECT because gtest's ASSERT macros
// need a function returning void, so a failed start goes on and the caller stops on a zero handle.
DeviceHandle StartDemoMachine()
{
    // The path starts at the source directory, so the test does not depend on the working
    // directory. If the file cannot be opened, the JSON parser throws and the case fails there.
    std::ifstream file(SourceDir().string() + "/machines/demo.json");
    InstallTestMachine(nlohmann::json::parse(file));
    char errorText[256] = {};
    EXPECT_EQ(InitializePravik(errorText), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SetVerbosity(kErrorsOnly), PRAVIK_RESULT_OK);
    return EnumerateDevices();
}

// Adds nothing to the gtest base. It exists so that the suite has a name and each row arrives
// through GetParam().
class FailedReadLog : public testing::TestWithParam<LogCase> {};

TEST_P(FailedReadLog, HoldsTheLineItsContractGives)
{
    const LogCase& log = GetParam();
    const DeviceHandle handle = StartDemoMachine();
    ASSERT_NE(handle, 0u);
    // Starting the machine may already have logged, so the count is taken right before the call.
    // Later lines are the ones the call added.
    const std::size_t before = LogLines().size();
    EXPECT_EQ(log.call(handle), log.result);
    std::vector<std::string> lines = LogLines();
    // Cuts off the lines that were there before: with 3 lines before and 4 after, the one left
    // belongs to the call. The cast gives the signed offset that vector iterators take.
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    if (log.line == nullptr) {
        EXPECT_THAT(lines, IsEmpty());
    } else {
        // ElementsAre with one matcher also demands that exactly one line was added. The text must
        // close the line, while what stands around the level tag is left open.
        EXPECT_THAT(lines, ElementsAre(AllOf(HasSubstr("(Error) "), EndsWith(log.line))));
    }
}

INSTANTIATE_TEST_SUITE_P(DemoMachine, FailedReadLog, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
