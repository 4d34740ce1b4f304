// The Yarrel thermal control through the thermal exports on a simulated Yarrel APU: the eight
// TCEN sensors of the host bridge's TCC window with bit 0 of TCON_CONFIG0 set once, no sensor 35,
// sensor 8 at 0.0, the bounded wait for the valid bit, a failed window access reaching the
// export, the information items, the die outline, and neither fan nor BAPM parameters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>

#include "pravik/families/yarrel/yarrel_thermal_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/yarrel/yarrel_voltage_blocks.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/apu_thermal_items.h"
#include "tests/support/sim_machine.h"
#include "tests/support/tcc_window_words.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

// The exports' id of sensor 8.
constexpr std::uint32_t kExportRemote = 8;

sim::TccWindow& Tcc()
{
    return YarrelBoard::Registers().Blocks<sim::YarrelVoltageBlocks>().Tcc();
}

CYarrelThermalControl& ThermalControl()
{
    return dynamic_cast<CYarrelThermalControl&>(*YarrelBoard::Device().GetThermalControl());
}

// A reading on either board.
class YRThermalReading : public testing::TestWithParam<std::tuple<YarrelMemory, TcenReading>> {
protected:
    const TcenReading& Reading() const { return std::get<1>(GetParam()); }
};

// The first reading sets bit 0 of TCON_CONFIG0 and leaves bit 1 as it was read; later ones leave
// the register alone.
TEST_P(YRThermalReading, ConvertsByTheScaleBitAndSetsBitZeroOnce)
{
    YarrelBoard board = YarrelApuBoard(std::get<0>(GetParam()));
    SetTcenWords(board, Reading());
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NEAR(Temperature(handle, kFirstExportSensor + 2), Reading().degrees, 1e-9);
    EXPECT_EQ(Tcc().Word(kTconConfig0), Reading().config | 1);
    Tcc().SetWord(kTconConfig0, 0);
    EXPECT_NEAR(Temperature(handle, kFirstExportSensor + 7), Reading().degrees, 1e-9);
    EXPECT_EQ(Tcc().Word(kTconConfig0), 0u) << "written once";
    EXPECT_THAT(LogLines("CYarrelThermalControl::CheckTMONPowerDownDisable() - current "
                         "TCON_CONFIG0 = 0x"),
                SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, YRThermalReading,
    testing::Combine(kYarrelBoards,
                     testing::Values(TcenReading{kValid, kFine, -49.0},
                                     TcenReading{kValid + 600, kFine, 26.0, 0x2},
                                     TcenReading{kValid + 600, 0, 600 * 0.08545 - 25.0, 0x3},
                                     TcenReading{600, kFine, 0.0, 0})));

class YRThermalBoards : public YarrelBoards {};

TEST_P(YRThermalBoards, NoMaximumSensorAndSensorEightReadsZeroWithoutTheHardware)
{
    YarrelBoard board = Board();
    SetTcc(board, 3, kValid | 700);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    double degrees = 5.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, kExportMaximum, &degrees),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, kExportRemote, &degrees),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(degrees, 5.0);
    for (const std::uint32_t query : {0u, 1u}) {
        std::uint32_t answer = 2;
        ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, kExportMaximum, query, &answer),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(answer, 0u);
        ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, kFirstExportSensor + 3, query, &answer),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(answer, 1u);
    }
    EXPECT_EQ(ThrownText([] { ThermalControl().GetThermalSensorReading(35); }),
              "CYarrelThermalControl::GetThermalSensorReading() - thermal sensor id not "
              "recognized");
    const std::size_t lines = TraceLines().size();
    EXPECT_EQ(ThermalControl().GetThermalSensorReading(8), 0.0);
    EXPECT_EQ(ThermalControl().GetRemoteTemperature(), 0.0);
    EXPECT_EQ(TraceLines().size(), lines);
    EXPECT_EQ(PRAVIK_VCTF_GetRemoteTemperature(handle, &degrees), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("CYarrelThermalControl::GetThermalSensorReading, id = 8"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(Boards, YRThermalBoards, kYarrelBoards, YarrelBoardName);

// The TCC word never turns valid: 1000 reads of the data register, one Warning, 0.
TEST(YRThermal, ReadTccGivesUpAfterAThousandReads)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["tcc"]["valid"] = "never";
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::uint32_t before = Tcc().DataReads();
    EXPECT_EQ(ThermalControl().ReadTCC(0x383), 0u);
    EXPECT_EQ(Tcc().DataReads() - before, 1000u);
    EXPECT_THAT(LogLines("(Warning) CYarrelThermalControl::ReadTCC - timeout polling "
                         "TccDataValid bit"),
                SizeIs(1));
    EXPECT_THAT(LogLines("CYarrelThermalControl::ReadTCC, offset = 0x00000383"), SizeIs(1));
    double degrees = 5.0;
    ASSERT_EQ(PRAVIK_VCTF_GetTemperature(handle, kFirstExportSensor, &degrees), PRAVIK_RESULT_OK);
    EXPECT_EQ(degrees, 0.0);
    EXPECT_THAT(LogLines("CYarrelThermalControl:GetThermalSensorReading() - TCEN reading : "
                         "Temperature Valid = 0"),
                SizeIs(1));
}

// A failed configuration write of the window is an exception that reaches the export, and the
// power-down handling is tried again on the next reading.
TEST(YRThermal, AFailedWindowAccessReachesTheExport)
{
    YarrelBoard board = YarrelApuBoard();
    SetTcc(board, 0, kValid | 600);
    SetTcc(board, kTcenRange, kFine);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ExpectAFailedWindowWriteReachesTheExport(handle, Tcc(), "CYarrelThermalControl", 1);
}

TEST(YRThermal, InformationItemsDieOutlineAndNeitherFanNorBapm)
{
    YarrelBoard board = YarrelApuBoard();
    SetThermalItemWords(board);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ExpectThermalItems(handle);
    ExpectDieOutline(handle);
    double x = 0.0;
    double y = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, kFirstExportSensor + 7, &x, &y),
              PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(x, 5195.595);
    EXPECT_DOUBLE_EQ(y, -784.4);

    std::uint32_t rpm = 7;
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(ThrownText([] { ThermalControl().GetRPMs(); }),
              "CYarrelThermalControl::GetRPMs() not available");
    EXPECT_EQ(ThrownText([] { ThermalControl().SetManualRPMControl(true); }),
              "CYarrelThermalControl::SetManualRPMControl() not available");
    double value = 3.0;
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 0, 1, &value),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, 3.0);
    EXPECT_THROW(ThermalControl().ConvertSMUReg(0x100, 2), std::runtime_error);
}

}  // namespace
}  // namespace pravik::test
