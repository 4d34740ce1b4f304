// Reports of small captures: the cells of each feature type, the levels a sample may carry,
// and the setup lines of what the device did not tell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/regdb/reg_capture_control.h"
#include "tests/regdb/capture/capture_steps.h"
#include "tests/regdb/capture_device.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr std::uint32_t kCaptureReportCgCtrl = 0x2000;

// Captures CG_CTRL and the DPM level, once per value given, at the level given with it.
void CaptureCgCtrl(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& samples)
{
    CRegCaptureControl& control = CaptureControl();
    control.SetOutputFileName("report.zlog");
    ASSERT_TRUE(control.RegCaptureReset());
    for (const auto& [value, level] : samples) {
        GpuOn().Poke(kCaptureReportCgCtrl, value);
        CaptureScript().dpmReads = {level};
        ASSERT_TRUE(control.RegCaptureTakeSample());
    }
    ASSERT_TRUE(control.CloseLog());
}

std::vector<std::string> ReportLines(bool generated = true)
{
    std::string error;
    EXPECT_EQ(CaptureControl().RegCaptureGenerateReport("report.zlog", error), generated) << error;
    EXPECT_TRUE(CaptureControl().RegCaptureSaveReport("report.csv", error));
    return LinesOf("report.csv");
}

class CaptureReport : public testing::Test {
protected:
    void SetUp() override
    {
        StartCaptureDevice();
        std::string error;
        ASSERT_TRUE(LoadInputText("GPUF0REG:CG_CTRL\nGPUINFO : DPM_STATE\n", error)) << error;
    }

    static void Golden(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(LoadGoldenText(text, error)) << error;
    }
};

TEST_F(CaptureReport, ValueCellsNameTheFieldValueOrGiveItInHexadecimal)
{
    Golden(
        "Level : VALUE\nGPUF0REG:CG_CTRL.LEVEL\n\nMode : VALUE\nGPUF0REG:CG_CTRL.MODE\n\n'Mode on' "
        ": ENABLED\n"
        "GPUF0REG:CG_CTRL.MODE == 1\n\nAverage : AVERAGE\nGPUF0REG:CG_CTRL.ENABLE\n");
    CaptureCgCtrl(
        {{0x12345678, 0}, {0x00000101, 1}, {0x00000100, 1}, {0x00000101, 1}, {0x00000201, 1}});
    const std::vector<std::string> lines = ReportLines();
    EXPECT_THAT(lines, Contains("Level,0x00000007,0x00000000,UNKNOWN"));
    EXPECT_THAT(lines, Contains("Mode,0x00000056,ON (*1),UNKNOWN"));
    EXPECT_THAT(lines, Contains("Mode on,NO,SOMETIMES,UNKNOWN"));
    EXPECT_THAT(lines, Contains("Average,0,0,UNKNOWN"));
    EXPECT_THAT(lines, Contains("No of samples,1,4,0"));
    EXPECT_EQ(lines.back(), "Processed sample count,5");
}

TEST_F(CaptureReport, ALogWithoutSamplesReportsNothingKnown)
{
    Golden(
        "'Mode on' : ENABLED\nGPUF0REG:CG_CTRL.MODE == 1\n\nMode : VALUE\nGPUF0REG:CG_CTRL.MODE\n");
    CaptureCgCtrl({});
    const std::vector<std::string> lines = ReportLines();
    EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
                ElementsAre("No of samples,0,0,0", "Mode on,UNKNOWN,UNKNOWN,UNKNOWN",
                            "Mode,UNKNOWN,UNKNOWN,UNKNOWN", "", "Processed sample count,0"));
}

TEST_F(CaptureReport, ALevelBeyondTheDevicesLevelsStopsTheReport)
{
    Golden("Mode : VALUE\nGPUF0REG:CG_CTRL.MODE\n");
    CaptureCgCtrl({{0x100, 2}, {0x100, 3}});
    std::string error;
    EXPECT_FALSE(CaptureControl().RegCaptureGenerateReport("report.zlog", error));
    EXPECT_EQ(error,
              "Failure occurred while processing captured data samples, DPM state could not be "
              "identified at sample "
              "no = 1");
}

TEST(CaptureReportLevels, ADeviceOfFourLevelsReportsItsFourthLevel)
{
    CaptureScript().dpmLevels = 4;
    StartCaptureDevice();
    std::string error;
    ASSERT_TRUE(LoadInputText("GPUF0REG:CG_CTRL\nGPUINFO : DPM_STATE\n", error));
    ASSERT_TRUE(LoadGoldenText("Mode : VALUE\nGPUF0REG:CG_CTRL.MODE\n", error));
    CaptureCgCtrl({{0x100, 3}});
    const std::vector<std::string> lines = ReportLines();
    EXPECT_THAT(lines, Contains(",DPM0,DPM1,DPM2,DPM3"));
    EXPECT_THAT(lines, Contains("DPM engine clocks,0,0,0,0"));
    EXPECT_THAT(lines, Contains("Mode,UNKNOWN,UNKNOWN,UNKNOWN,ON"));
}

TEST_F(CaptureReport, ASecondReportCountsItsLevelsAgainAndTheFullCountOn)
{
    Golden("Mode : VALUE\nGPUF0REG:CG_CTRL.MODE\n");
    CaptureCgCtrl({{0x100, 0}, {0x100, 0}});
    ReportLines();
    EXPECT_THAT(ReportLines(), Contains("No of samples,2,0,0"));
    EXPECT_THAT(FeatureSection(),
                Contains(testing::StartsWith("Name = Mode, Type = 2, Full Count = 4,")));
}

TEST_F(CaptureReport, NeedsBothFilesAndAWritableReport)
{
    CaptureCgCtrl({{0x100, 0}});
    std::string error;
    EXPECT_FALSE(CaptureControl().RegCaptureGenerateReport("report.zlog", error));
    EXPECT_EQ(error, "Feature definition file has not been loaded successfully.");
    Golden("Mode : VALUE\nGPUF0REG:CG_CTRL.MODE\n");
    ASSERT_TRUE(CaptureControl().RegCaptureGenerateReport("report.zlog", error));
    std::filesystem::create_directory("taken.csv");
    EXPECT_FALSE(CaptureControl().RegCaptureSaveReport("taken.csv", error));
    EXPECT_THAT(
        LogLines("(Error) CRegCaptureControl::RegCaptureSaveReport() - cannot write the report : "),
        testing::SizeIs(1));
}

TEST(CaptureReportSetup, WhatTheDeviceDidNotTellIsUndefinedOrNotAvailable)
{
    CaptureScript().isr = {0, 77};
    StartCaptureDevice({{"system", {{"os", "Sim \"quoted\" OS"}}}});
    std::string error;
    ASSERT_TRUE(LoadInputText("GPUINFO : DPM_STATE\n", error));
    ASSERT_TRUE(LoadGoldenText("State : AVERAGE\nGPUINFO : DPM_STATE\n", error));
    CaptureCgCtrl({});
    const std::vector<std::string> lines = ReportLines();
    EXPECT_THAT(lines, Contains("ISR #,undefined"));
    EXPECT_THAT(lines, Contains("System Memory,N/A"));
    EXPECT_THAT(lines, Contains("OS,\"Sim \"\"quoted\"\" OS\""));
    EXPECT_THAT(lines, Contains("CPU,Not Available"));
}

}  // namespace
}  // namespace pravik::test
