// The Tezlin thermal control through the thermal exports on a simulated Tezlin APU: the eight
// TCEN sensors of the host bridge's TCC window and their maximum, the TMON power-down disable
// written once, the BAPM parameters of the SMU and the HTC fields, the information items, the
// die outline and the sensor positions, and the missing fan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "pravik/device/controls/thermal_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "pravik/platform/sim/tezlin/tezlin_thermal_blocks.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/apu_thermal_items.h"
#include "tests/support/sim_machine.h"
#include "tests/support/tcc_window_words.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

sim::TezlinThermalBlocks& Thermal()
{
    return TezlinBoard::Registers().Blocks<sim::TezlinThermalBlocks>();
}

CThermalControl& TezlinThermal()
{
    return *TezlinBoard::Device().GetThermalControl();
}

void SetSmu(TezlinBoard& board, std::uint32_t address, std::uint32_t value)
{
    board.block["smu"][HexKey(address)] = value;
}

class TZThermalReading : public testing::TestWithParam<TcenReading> {};

// Each sensor reads its TCC word by the scale bit of 0x382; the first reading sets bit 1 of
// TCON_CONFIG0 and later ones leave it alone.
TEST_P(TZThermalReading, ConvertsByTheScaleBitAndDisablesPowerDownOnce)
{
    TezlinBoard board = TezlinApuBoard();
    SetTcenWords(board, GetParam());
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NEAR(Temperature(handle, kFirstExportSensor + 3), GetParam().degrees, 1e-9);
    EXPECT_EQ(Thermal().Tcc().Word(kTconConfig0), 0x12u);
    Thermal().Tcc().SetWord(kTconConfig0, 0);
    EXPECT_NEAR(Temperature(handle, kFirstExportSensor + 7), GetParam().degrees, 1e-9);
    EXPECT_NEAR(Temperature(handle, kExportMaximum), GetParam().degrees, 1e-9);
    EXPECT_EQ(Thermal().Tcc().Word(kTconConfig0), 0u) << "written once";
}

INSTANTIATE_TEST_SUITE_P(Codes, TZThermalReading,
                         testing::Values(TcenReading{kValid, kFine, -49.0},
                                         TcenReading{kValid + 600, kFine, 26.0},
                                         TcenReading{kValid + 600, 0, 600 * 0.08545 - 25.0},
                                         TcenReading{600, kFine, 0.0}));

TEST(TZThermal, MaximumIsTheHottestSensorAndInvalidReadingsCountAsZero)
{
    TezlinBoard board = TezlinApuBoard();
    SetTcc(board, 2, kValid | 700);
    SetTcc(board, 5, kValid | 720);
    SetTcc(board, kTcenRange, kFine);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, kExportMaximum), 720 * 0.125 - 49.0);
    EXPECT_THAT(LogLines("CTezlinThermalControl:GetThermalSensorReading() - TCEN reading : "
                         "Temperature Valid = 0"),
                SizeIs(6));
    double degrees = 0.0;
    EXPECT_EQ(PRAVIK_VCTF_GetTemperature(handle, 47, &degrees), PRAVIK_RESULT_NOT_SUPPORTED)
        << "id 36";
    // The validity query answers the valid bit of the word that was read.
    for (const auto& [sensor, valid] : {std::pair{5u, 1u}, std::pair{7u, 0u}}) {
        std::uint32_t answer = 2;
        ASSERT_EQ(PRAVIK_VCTF_QueryTempSensor(handle, kFirstExportSensor + sensor, 1, &answer),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(answer, valid) << "sensor " << sensor;
    }
    try {
        TezlinThermal().GetThermalSensorReading(36);
        ADD_FAILURE() << "id 36 read";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "CTezlinThermalControl::GetThermalSensorReading() - thermal "
                     "sensor id not recognized");
    }
}

// The TCC word never turns valid: a Warning after 1000 reads, and the reading is invalid.
TEST(TZThermal, TccTimeoutGivesAnInvalidReading)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["tcc"]["valid"] = "never";
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_DOUBLE_EQ(Temperature(handle, kFirstExportSensor), 0.0);
    EXPECT_THAT(LogLines("timeout polling TccDataValid bit"), SizeIs(2)) << "TCON_CONFIG0, sensor";
}

// A failed configuration write of the window is an exception under the Tezlin name that reaches
// the export; the power-down handling is tried again on the next reading.
TEST(TZThermal, AFailedWindowAccessReachesTheExport)
{
    TezlinBoard board = TezlinApuBoard();
    SetTcc(board, 0, kValid | 600);
    SetTcc(board, kTcenRange, kFine);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ExpectAFailedWindowWriteReachesTheExport(handle, Thermal().Tcc(), "CTezlinThermalControl", 2);
}

struct BapmCase {
    std::uint32_t id;
    std::uint32_t entity;
    double value;
};

// The SMU words and HTC fields below; signed words are two's complement with eight fraction
// bits.
TEST(TZThermal, BapmParametersReadTheirWordsAndFields)
{
    TezlinBoard board = TezlinApuBoard();
    SetSmu(board, 0x3FE00, 0xFFFFFF00);
    SetSmu(board, 0x3FE34, 0x180);
    SetSmu(board, 0x3FE58, 0x300);
    SetSmu(board, 0x3FF74, 0x280);
    SetSmu(board, 0x3FF70, 0x1000);
    SetSmu(board, 0x3FF48, 0x100);
    SetSmu(board, 0x3F99C, 1);
    SetSmu(board, 0x3FAA8, 0x00140A28);
    board.block["d18f3"][HexKey(0x64)] = (5u << 28) | (6u << 24) | (40u << 16) | (1u << 5);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const BapmCase cases[] = {{1, 1, -1.0},  {2, 2, 1.5},  {12, 2, 3.0}, {12, 0, 0.0},
                              {33, 0, 2.5},  {26, 2, 1.0}, {16, 1, 1.0}, {18, 0, 72.0},
                              {19, 0, 3.0},  {20, 0, 5.0}, {21, 0, 1.0}, {22, 0, 72.0},
                              {23, 0, 10.0}, {24, 0, 10.0}};
    for (const BapmCase& test : cases) {
        double value = -1000.0;
        const std::uint32_t exportId = test.id <= 4 ? test.id - 1 : test.id;
        EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, exportId, test.entity, &value),
                  PRAVIK_RESULT_OK)
            << test.id;
        EXPECT_DOUBLE_EQ(value, test.value) << test.id << ", te " << test.entity;
    }
    EXPECT_THAT(LogLines("CTezlinThermalControl::GetThermalBAPMParameter() : Entity not "
                         "supported for the hardware."),
                SizeIs(1));
    EXPECT_THAT(LogLines("CTezlinThermalControl::GetThermalBAPMParameter, HtcTemperLimit"),
                SizeIs(1));
    double value = 0.0;
    EXPECT_EQ(PRAVIK_VCTF_GetThermalBAPMParameter(handle, 4, 3, &value),
              PRAVIK_RESULT_NOT_SUPPORTED)
        << "entity 3";
    EXPECT_DOUBLE_EQ(TezlinThermal().GetThermalBAPMParameter(13, 1), 0.0);
    EXPECT_THAT(LogLines("CTezlinThermalControl::GetThermalBAPMParameter() : Parameter id is not "
                         "recognized"),
                SizeIs(1));
    EXPECT_DOUBLE_EQ(TezlinThermal().ConvertSMUReg(0x300, 3), 3.0);
    EXPECT_DOUBLE_EQ(TezlinThermal().ConvertSMUReg(0x300, 4), 0.0);
}

TEST(TZThermal, InformationItemsDieOutlineAndNoFan)
{
    TezlinBoard board = TezlinApuBoard();
    SetThermalItemWords(board);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ExpectThermalItems(handle);
    std::string name = "kept";
    EXPECT_FALSE(TezlinThermal().GetThermalInfo(5, name, name));
    EXPECT_EQ(name, "kept");

    ExpectDieOutline(handle);
    double x = 0.0;
    double y = 0.0;
    ASSERT_EQ(PRAVIK_VCTF_GetSensorLocation(handle, kFirstExportSensor + 5, &x, &y),
              PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(x, -3072.7);
    EXPECT_DOUBLE_EQ(y, -1173.3);
    x = y = 1.0;
    EXPECT_FALSE(TezlinThermal().GetSensorLocation(46, &x, &y));
    EXPECT_EQ(x + y, 0.0);

    std::uint32_t rpm = 7;
    EXPECT_EQ(PRAVIK_VCTF_GetFanRPM(handle, &rpm), PRAVIK_RESULT_FAILED);
    try {
        TezlinThermal().SetFanSpeedSetting(50);
        ADD_FAILURE() << "fan set";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "CTezlinThermalControl::SetFanSpeedSetting() not available");
    }
}

}  // namespace
}  // namespace pravik::test
