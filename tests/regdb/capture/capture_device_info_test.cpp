// The device-information record of a capture and the per-level power-state tables beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/regdb/reg_capture_control.h"
#include "tests/regdb/capture/capture_steps.h"
#include "tests/regdb/capture/log_layout.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// The device record's payload in a log: after the header record and the record's length.
constexpr std::size_t kDeviceRecord = 4 + 32 + 4;
// With the 40 bytes in front of it the record ends at byte 1352, the shortest log that
// DeviceRecordOf accepts.
constexpr std::size_t kDeviceRecordSize = 1312;

// Cuts the fixed-size record out of the log. A shorter log gives an empty vector, so a comparison
// fails on its contents instead of reading past the end.
std::vector<std::uint8_t> DeviceRecordOf(const std::string& log)
{
    const std::string bytes = ReadFile(log);
    if (bytes.size() < kDeviceRecord + kDeviceRecordSize) {
        return {};
    }
    return std::vector<std::uint8_t>(bytes.begin() + kDeviceRecord,
                                     bytes.begin() + kDeviceRecord + kDeviceRecordSize);
}

// A text field of the record at its offset, up to its zero byte.
std::string FieldAt(const std::vector<std::uint8_t>& record, std::size_t offset, std::size_t width)
{
    // The record must hold at least offset + width bytes, as the range is taken without clipping.
    std::string text(record.begin() + static_cast<std::ptrdiff_t>(offset),
                     record.begin() + static_cast<std::ptrdiff_t>(offset + width));
    // Without a zero byte find gives npos and the full width comes back, so a field filled to its
    // last byte shows as such.
    return text.substr(0, text.find('\0'));
}

// Starts a capture of the DPM level into "info.zlog" and closes it.
void Capture()
{
    std::string error;
    // A failing ASSERT returns from Capture alone; the test that called it runs on to its own
    // checks.
    ASSERT_TRUE(LoadInputText("GPUINFO : DPM_STATE\n", error)) << error;
    // The name has to be set before the reset, which refuses to start a capture without one.
    CaptureControl().SetOutputFileName("info.zlog");
    ASSERT_TRUE(CaptureControl().RegCaptureReset());
    // Records can wait in the log's buffer, so the log is closed before DeviceRecordOf or a dump
    // reads the file.
    ASSERT_TRUE(CaptureControl().CloseLog());
}

// Takes the controls, the video BIOS and the contents of the registry and system objects away, so
// the record is left with its fallbacks. All 1312 bytes are compared, including those that no
// FieldAt check looks at.
TEST(CaptureDeviceInfo, EveryFieldHasItsFallback)
{
    CaptureDeviceScript& script = CaptureScript();
    script.sidControl = false;
    script.mcControl = false;
    script.wattmodeControl = false;
    script.smcControl = false;
    script.hwidControl = false;
    script.videoBios = false;
    StartCaptureDevice(
        {{"registry", nlohmann::json::object()}, {"system", nlohmann::json::object()}});
    Capture();
    EXPECT_EQ(DeviceRecordOf("info.zlog"),
              ReadLogLayout(ExpectedPath("capture/device_record_fallbacks.txt")).bytes);
    // The absent power-state control is reported once but does not stop the capture, since Capture
    // expects its reset to succeed.
    EXPECT_THAT(
        LogLines("(Error) RegCaptureWriteDeviceInfo() : failed to retrieve current  Wattmode mode"),
        SizeIs(1));
}

// The map gives the control's answer for the number of a question; a number left out is a question
// without an answer. The four strings are the fields expected in the record.
struct MemoryControllerCase {
    const char* name;
    std::map<std::uint32_t, std::uint32_t> answers;
    const char* lpt;
    const char* lptMode;
    const char* yclk;
    const char* yclkMode;
};

// googletest finds this overload by argument-dependent lookup and prints the name of a failing
// case instead of the bytes of the struct.
void PrintTo(const MemoryControllerCase& test, std::ostream* out)
{
    *out << test.name;
}

class MemoryControllerFlags : public testing::TestWithParam<MemoryControllerCase> {};

TEST_P(MemoryControllerFlags, FollowTheControlsAnswers)
{
    CaptureScript().mcAnswers = GetParam().answers;
    StartCaptureDevice();
    Capture();
    const std::vector<std::uint8_t> record = DeviceRecordOf("info.zlog");
    // A flag field has four bytes, just enough for "Yes" and its zero byte; the mode text that
    // explains it follows in 32 bytes.
    EXPECT_EQ(FieldAt(record, 624, 4), GetParam().lpt);
    EXPECT_EQ(FieldAt(record, 628, 32), GetParam().lptMode);
    EXPECT_EQ(FieldAt(record, 668, 4), GetParam().yclk);
    EXPECT_EQ(FieldAt(record, 672, 32), GetParam().yclkMode);
}

// Answer 16 is a mask whose set bits are listed as On: 8 is TxC1, 4 TxC0, 2 RxC1 and 1 RxC0. So 9
// = 8 + 1 gives "TxC1-On/RxC0-On". The slash belongs to the names after TxC1, which is why 7,
// without bit 8, starts with one. 15 means "No", and 0 means "Yes" with an empty list. Answer 11
// counts just when answer 12 is 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, MemoryControllerFlags,
    testing::Values(
        MemoryControllerCase{"NoAnswers", {}, "No", "N/A", "N/A", "N/A"},
        MemoryControllerCase{"YClkMaskZero", {{16, 0}}, "No", "N/A", "Yes", ""},
        MemoryControllerCase{"YClkMaskFifteen", {{16, 15}}, "No", "N/A", "No", "N/A"},
        MemoryControllerCase{"YClkMaskNine", {{16, 9}}, "No", "N/A", "Yes", "TxC1-On/RxC0-On"},
        MemoryControllerCase{
            "YClkMaskFourteen", {{16, 14}}, "No", "N/A", "Yes", "TxC1-On/TxC0-On/RxC1-On"},
        MemoryControllerCase{
            "YClkMaskSeven", {{16, 7}}, "No", "N/A", "Yes", "/TxC0-On/RxC1-On/RxC0-On"},
        MemoryControllerCase{
            "LptOfAllChannels", {{12, 1}, {11, 2}}, "Yes", "Channel 0/1/2/3", "N/A", "N/A"},
        MemoryControllerCase{
            "LptOfAnUnknownChannel", {{12, 1}, {11, 3}}, "Yes", "N/A", "N/A", "N/A"},
        MemoryControllerCase{"LptOffAsksNoChannel", {{12, 0}, {11, 2}}, "No", "N/A", "N/A", "N/A"}),
    [](const testing::TestParamInfo<MemoryControllerCase>& test) {
        // The name becomes part of the test's name, so it has to be unique and free of blanks and
        // punctuation.
        return std::string(test.param.name);
    });

struct SerialCase {
    const char* name;
    std::vector<std::string> fields;
    const char* serialId;
    const char* lotCode;
};

void PrintTo(const SerialCase& test, std::ostream* out)
{
    *out << test.name;
}

class SerialIds : public testing::TestWithParam<SerialCase> {};

// The serial id is the fields joined by dashes. The lot code is the third field by itself, so two
// fields still give a serial id but leave the lot code "undefined".
TEST_P(SerialIds, JoinTheFieldsAndTakeTheLotCodeFromTheThird)
{
    CaptureScript().serialFields = GetParam().fields;
    StartCaptureDevice();
    Capture();
    const std::vector<std::uint8_t> record = DeviceRecordOf("info.zlog");
    EXPECT_EQ(FieldAt(record, 8, 80), GetParam().serialId);
    EXPECT_EQ(FieldAt(record, 148, 32), GetParam().lotCode);
}

// In the last case the joined id has 50 + 1 + 50 = 101 characters, more than the 80-byte field
// holds, so its tail is dropped; the lot code behind it must stay intact.
INSTANTIATE_TEST_SUITE_P(
    Fields, SerialIds,
    testing::Values(
        SerialCase{"ThreeFields", {"A", "B", "C"}, "A-B-C", "C"},
        SerialCase{"TwoFieldsHaveNoLotCode", {"A", "B"}, "A-B", "undefined"},
        SerialCase{"NoFields", {}, "", "undefined"},
        SerialCase{
            "ALongSerialIdIsCut",
            {std::string(50, '1'), std::string(50, '2')},
            "11111111111111111111111111111111111111111111111111-2222222222222222222222222222",
            "undefined"}),
    [](const testing::TestParamInfo<SerialCase>& test) { return std::string(test.param.name); });

// The level lines of the dump of a capture whose power-state description is the text.
std::vector<std::string> LevelLinesFor(const std::string& description)
{
    CaptureScript().modeDescription = description;
    StartCaptureDevice();
    Capture();
    EXPECT_TRUE(CaptureControl().RegCaptureDumpLogFile("info.zlog", "info.txt"));
    const std::vector<std::string> lines = LinesOf("info.txt");
    // Nine lines come before the levels, then three levels of five lines each: state, engine
    // clock, memory clock, VDDC and VDDCI. 9 + 15 = 24, so the dump must have at least 24 lines.
    return std::vector<std::string>(lines.begin() + 9, lines.begin() + 24);
}

// "STATE = x" is no number and counts as state 0, so the 99 after it lands in level 0. State 7
// lies outside the three levels, and its ENG = 1 shows up nowhere. "high" leaves the VDDC of level
// 1 at 0 while the values around it are taken.
TEST(CapturePowerStates, AValueThatIsNoNumberIsZeroAndTheOthersAreTaken)
{
    // Colons separate like blanks, so each value stands two tokens after its keyword behind "=".
    EXPECT_THAT(
        LevelLinesFor(
            "STATE = 1, ENG = 50000, MEM = 120000, VDDC = high, VDDCI = 1.5:STATE = 7, ENG = 1,"
            "STATE = x\tMEM = 99"),
        ElementsAre("Wattmode DPM state = 0", "Engine Clock = 0", "Memory Clock = 99",
                    "        VDDC = 0", "       VDDCI = 0", "Wattmode DPM state = 1",
                    "Engine Clock = 50000", "Memory Clock = 120000", "        VDDC = 0",
                    "       VDDCI = 1.5", "Wattmode DPM state = 2", "Engine Clock = 0",
                    "Memory Clock = 0", "        VDDC = 0", "       VDDCI = 0"));
    EXPECT_THAT(LogLines("(Error) RegCaptureWriteDeviceInfo() : lexical_cast error on VDDC = "),
                SizeIs(1));
    // The unreadable state is reported under its own name, apart from the unreadable voltage.
    EXPECT_THAT(
        LogLines("(Error) RegCaptureWriteDeviceInfo() : lexical_cast error on DPM state = "),
        SizeIs(1));
}

// The last STATE has no token two places on, so there is nothing to convert: the clock read before
// it stays and no conversion error is logged.
TEST(CapturePowerStates, ADescriptionEndingWithAKeywordChangesNothing)
{
    EXPECT_THAT(LevelLinesFor("STATE = 2, ENG = 80000, STATE"),
                testing::Contains("Engine Clock = 80000"));
    EXPECT_THAT(LogLines("(Error)"),
                testing::Not(testing::Contains(testing::HasSubstr("lexical_cast"))));
}

}  // namespace
}  // namespace pravik::test
