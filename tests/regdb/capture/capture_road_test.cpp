// A capture on a simulated Morvane device through its register-capture control: the input and
// golden files, the log with its device record, the samples, the dump and the report, each
// compared with a file written by hand; and a log taken elsewhere, read back in a fresh process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/regdb/reg_capture_control.h"
#include "tests/regdb/capture/log_layout.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr std::uint32_t kCaptureRoadCgCtrl = 0x2000;

std::vector<std::uint8_t> FileBytesOf(const std::string& path)
{
    const std::string text = ReadFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void CopyInput(const std::string& name)
{
    std::filesystem::copy_file(ExpectedPath("capture/" + name), name);
}

// The road test's device: every control answers, the power-state description names three
// levels, the capture spaces hold their values.
void ScriptRoadDevice()
{
    CaptureDeviceScript& script = CaptureScript();
    script.simdCount = 20;
    script.leakageId = 1.25f;
    script.temperatures = {{29, 55.7}, {30, 41.9}, {31, -0.5}, {32, 38.0}, {33, 39.2}};
    script.pcieStatus = {{5, 16}, {6, 3}};
    script.serialFields = {"1", "07", "04211", "0012", "37", "2012", "31"};
    script.mcAnswers = {{6, 1}, {12, 1}, {11, 1}, {13, 0}, {15, 1}, {17, 0}, {16, 9}, {18, 1}};
    script.mcMicrocode = "MC 1.24.0";
    script.smcVersion = {{1, 0x2A}};
    script.statusFlags = {true, false, true, false};
    script.modeDescription =
        "STATE = 0, ENG = 30000, MEM = 15000, VDDC = 0.9, VDDCI = 1.0\n"
        "STATE = 1, ENG = 50000, MEM = 120000, VDDC = 1.125, VDDCI = 1.5\n"
        "STATE = 2, ENG = 80000, MEM = 120000, VDDC = 1.2, VDDCI = 1.5\n";
    script.strings.partNumber = "11C29801-100";
    script.strings.asicType = "MORVANE XT";
    script.strings.biosVersion = "015.023.000.002";
    // Each sample reads the level before, as its item and after: one sample at 0, three at 2.
    script.dpmReads = {0, 0, 0, 2};
}

void FillCaptureSpaces()
{
    CaptureSpace(3).Write(0x10, 0x0000000C);
    CaptureSpace(4).Write(0x20, 0x00000005);
    CaptureSpace(5).Write(0x100, 0xDEADBEEF);
    CaptureSpace(7).Write(0x14, 0x00010002);
    CaptureSpace(8).Write(0x18, 0x00030004);
    CaptureSpace(9).Write(0x30, 0x00000002);
    CaptureSpace(10).Write(0x8, 0x12345678);
}

class CaptureRoad : public testing::Test {
protected:
    void SetUp() override
    {
        ScriptRoadDevice();
        StartCaptureDevice();
        FillCaptureSpaces();
        CopyInput("capture.zri");
        CopyInput("capture.zrg");
    }

    static void LoadFiles()
    {
        std::string error = "untouched";
        CaptureStdout();  // the chip reader reports on standard output
        EXPECT_TRUE(CaptureControl().RegCaptureOpenInputFile("capture.zri", false, error));
        GetCapturedStdout();
        EXPECT_EQ(error, "");
        EXPECT_TRUE(CaptureControl().RegCaptureOpenGoldenFile("capture.zrg", error));
    }

    static void Sample(std::uint32_t cgCtrl, std::uint32_t engineClock, double tss0, double tss1)
    {
        GpuOn().Poke(kCaptureRoadCgCtrl, cgCtrl);
        CaptureScript().engineClock = engineClock;
        CaptureScript().temperatures[30] = tss0;
        CaptureScript().temperatures[31] = tss1;
        EXPECT_TRUE(CaptureControl().RegCaptureTakeSample());
    }
};

TEST_F(CaptureRoad, LogDumpAndReportMatchTheirExpectedFiles)
{
    CRegCaptureControl& control = CaptureControl();
    EXPECT_TRUE(control.SetOutputFileName("capture.zlog"));
    LoadFiles();
    EXPECT_TRUE(control.RegCaptureConfigAppVersion("PravikCapture 2.7.13-beta"));
    EXPECT_TRUE(control.SetGPUMemoryInfo(1, 5, 2048));
    ASSERT_TRUE(control.RegCaptureReset());
    Sample(0x00000101, 30000, 41.9, -0.5);
    Sample(0x00000221, 80000, 41.9, 36.6);
    Sample(0x00000220, 90000, 45.0, 36.6);
    Sample(0x00000101, 80000, 41.9, 36.6);
    EXPECT_TRUE(control.FlushLog());
    EXPECT_TRUE(control.CloseLog());
    EXPECT_EQ(FileBytesOf("capture.zlog"),
              ReadLogLayout(ExpectedPath("capture/capture_road.zlog.txt")).bytes);

    std::string error;
    ASSERT_TRUE(control.RegCaptureGenerateReport("capture.zlog", error)) << error;
    EXPECT_TRUE(control.RegCaptureSaveReport("capture.csv", error));
    EXPECT_EQ(ReadFile("capture.csv"), ExpectedFile("capture/capture_road_report.csv"));
    EXPECT_TRUE(control.RegCaptureDumpLogFile("capture.zlog", "capture.txt"));
    EXPECT_EQ(ReadFile("capture.txt"), ExpectedFile("capture/capture_road_dump.txt"));
    EXPECT_THAT(LogLines("(Error) CRegCaptureControl::RegCaptureGenerateReport - Error count = "),
                testing::ElementsAre(testing::EndsWith("Error count = 0")));
}

TEST_F(CaptureRoad, ALogTakenElsewhereIsReadBackWithWhatItCarries)
{
    const std::vector<std::uint8_t> log =
        ReadLogLayout(ExpectedPath("capture/capture_road.zlog.txt")).bytes;
    WriteFile("elsewhere.zlog", std::string(log.begin(), log.end()));
    CRegCaptureControl& control = CaptureControl();
    EXPECT_TRUE(control.RegCaptureDumpLogFile("elsewhere.zlog", "elsewhere.txt"));
    EXPECT_EQ(ReadFile("elsewhere.txt"), ExpectedFile("capture/capture_elsewhere_dump.txt"));

    LoadFiles();
    std::string error;
    ASSERT_TRUE(control.RegCaptureGenerateReport("elsewhere.zlog", error)) << error;
    EXPECT_TRUE(control.RegCaptureSaveReport("elsewhere.csv", error));
    EXPECT_EQ(ReadFile("elsewhere.csv"), ExpectedFile("capture/capture_elsewhere_report.csv"));
}

}  // namespace
}  // namespace pravik::test
