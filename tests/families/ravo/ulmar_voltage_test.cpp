// The Ulmar voltage control on simulated Fasko boards: the regulator on the VID pins and the
// ADS1112 converter on the DC engine's line 4, through the voltage exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/ravo/ulmar_voltage_control.h"
#include "pravik/frame/pravik_voltage.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint16_t kFaskoAltId = 0x950F;
constexpr std::uint32_t kVDDC = 0;
constexpr std::uint32_t kMVDDC = 2;
constexpr std::uint32_t kHardware = 1;

// A Fasko board whose VID pins read back; with a converter, VDDC 1.1 V on input 3 and MVDDC
// 1.5 V on input 1.
RavoBoard QuabbBoard(bool converter, std::uint16_t deviceId = kFaskoId)
{
    RavoBoard board(deviceId);
    board.block = {{"vid_loopback", true}};
    board.registers = {{"390", "0xC0"}, {"457", "0x0"}};
    if (converter) {
        board.i2c = {{"4",
                      {{"chips",
                        {{{"chip", "ads1112"}, {"address", "0x90"}, {"volts", {0.0, 1.5, 0.0, 1.1}}}}}}}};
    }
    return board;
}

CUlmarVoltageControl& UlmarVoltage()
{
    return dynamic_cast<CUlmarVoltageControl&>(*RavoBoard::Device().GetVoltageControl());
}

double Voltage(DeviceHandle handle, std::uint32_t rail)
{
    double volts = -1.0;
    std::uint32_t used = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, rail, kHardware, &used), PRAVIK_RESULT_OK);
    return volts;
}

TEST(UlmarVoltage, TheConverterMeasuresAndTheRegulatorSets)
{
    const DeviceHandle handle = QuabbBoard(true).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(UlmarVoltage().HasRegulator());
    ASSERT_TRUE(UlmarVoltage().HasConverter());
    EXPECT_EQ(LogLines("CUlmarVoltageControl::CUlmarVoltageControl(), Quabb detected").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: using UlmarVoltageControl ").size(), 1u);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 2), PRAVIK_RESULT_OK);

    const std::size_t regulatorReads = LogLines("CDevRegAcccess::RegRead32").size();
    EXPECT_NEAR(Voltage(handle, kVDDC), 1.1, 0.001);
    EXPECT_NEAR(Voltage(handle, kMVDDC), 1.5, 0.001);
    EXPECT_EQ(LogLines("CDevRegAcccess::RegRead32").size(), regulatorReads)
        << "the regulator is not asked";

    std::uint32_t used = 0;
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.156, kVDDC, kHardware, &used), PRAVIK_RESULT_OK);
    // VID 5: GPIO_21 (390 bit 17) and GPIO_15 (457 bit 15).
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(457), 1u << 15);
    EXPECT_FALSE(LogLines("CDevRegAcccess::RegWrite32 : offset = 0x1c9, data = 0x8000").empty());
}

TEST(UlmarVoltage, WithoutAConverterTheRegulatorIsRead)
{
    const DeviceHandle handle = QuabbBoard(false).Start();
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(UlmarVoltage().HasRegulator());
    EXPECT_FALSE(UlmarVoltage().HasConverter());
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 2), 3u);
    std::uint32_t used = 0;
    ASSERT_EQ(PRAVIK_VCTF_SetVoltage(handle, 0.994, kVDDC, kHardware, &used), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(Voltage(handle, kVDDC), 0.994);
    // The memory voltage falls back to the video BIOS, which has no voltage objects here.
    EXPECT_DOUBLE_EQ(UlmarVoltage().GetMVDDC(), 0.0);
}

TEST(UlmarVoltage, TheDualGpuFaskoHasNeither)
{
    const DeviceHandle handle = QuabbBoard(true, kFaskoAltId).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_FALSE(UlmarVoltage().HasRegulator());
    EXPECT_FALSE(UlmarVoltage().HasConverter());
    EXPECT_TRUE(LogLines("Quabb detected").empty());
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 0), 3u);
}

}  // namespace
}  // namespace pravik::test
