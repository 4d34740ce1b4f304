// The Ravo device on simulated Halvo, Dulmo, Fasko and Lorvik boards: start-up and the
// controls it builds, the reference clock and its fallback, the register-aperture test, clock
// measurement, display stop and restart and the lazily built power-state table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/current_control.h"
#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/controls/rom_control.h"
#include "pravik/families/ravo/ravo_i2c_control.h"
#include "pravik/families/ravo/ravo_wattmode_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(RavoDevice, HalvoComesUpWithTheRavoControlsAndTheChipValue)
{
    RavoBoard board(kHalvoId);
    board.registers = {{"77", "0x89ABCDEF"}, {"78", "0xFFF01234"}, {"8014", "0x7"}, {"491", "0x1"}};
    ASSERT_NE(board.Start(), 0u);
    CRavoGraphicsDevice& device = RavoBoard::Device();
    EXPECT_NE(dynamic_cast<CRavoI2CControl*>(device.GetI2CControl()), nullptr);
    EXPECT_NE(dynamic_cast<CRavoWattmodeControl*>(device.GetWattmodeControl()), nullptr);
    EXPECT_NE(device.GetRomControl(), nullptr);
    EXPECT_NE(device.GetVIPControl(), nullptr);
    EXPECT_NE(device.GetDCCounterControl(), nullptr);
    EXPECT_NE(device.GetDisplayControl(), nullptr);
    EXPECT_EQ(device.GetChipValue64(), 0x1234'89ABCDEFull);
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_FALSE(device.IsIntegratedGPU());
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: Reference Clock = 2700").size(), 1u);
    EXPECT_EQ(LogLines("ASICSerialID = 0x0000123489abcdef").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: Ravo Device Detected.").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: non-Quabb or duomar configuration ").size(), 1u);
    // Register 8014 loses bit 2, register 491 gains bit 4.
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(8014) & 0x7u, 0x3u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(491), 0x11u);
}

TEST(RavoDevice, AnImageWithoutAReferenceClockFallsBackTo27MHz)
{
    RavoBoard board(kDulmoId);
    board.image = RavoBoard::Image(kDulmoId, 0);
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(RavoBoard::Device().GetReferenceClock(), 2700u);
    EXPECT_EQ(LogLines("cannot obtain reference clock frequency. Assuming XTAL = 27Mhz and this "
                       "may be incorrect.")
                  .size(),
              1u);
    EXPECT_FALSE(RavoBoard::Device().IsLaterRavoChip()) << "the later Dulmo ids begin at 0x9590";
}

TEST(RavoDevice, TheDualGpuFaskoGetsTheI2CCurrentControlTheOthersTheConverterOnLine4)
{
    ASSERT_NE(RavoBoard(kFaskoId).Start(), 0u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: Quabb detected in non-Duomar configuration ").size(),
              1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice:: using CADS1112CurrentControl ").size(), 1u);
    EXPECT_EQ(RavoBoard::Device().GetCurrentControl(), nullptr) << "no ADS1112 answers on line 4";
}

TEST(RavoDevice, ADeviceWhoseConfigurationMirrorDiffersIsNotUsed)
{
    RavoBoard board;
    board.block = {{"config_mirror", "0x12345678"}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_FALSE(
        LogLines("CRavoGraphicsDevice::TestRegAperture() - config space mirror test failed")
            .empty());
    EXPECT_EQ(LogLines("register aperture not available (MM/IO mapped), device not available")
                  .size(),
              1u);
}

TEST(RavoDevice, TheSkipFlagPassesTheApertureTestWithoutTouchingTheScratchRegister)
{
    RavoBoard board;
    board.block = {{"config_mirror", "0x12345678"}};
    board.configureFlags = 0x8;
    ASSERT_NE(board.Start(), 0u);
    EXPECT_TRUE(RegisterWrites(CRavoGraphicsDevice::kScratchRegister).empty());
    EXPECT_EQ(LogLines("m_bSkipRegisterApertureCheck set, skipping register aperture check.")
                  .size(),
              1u);
}

TEST(RavoDevice, ALorvikPartSkipsTheApertureTestAndMeasuresAgainstItsOwnReference)
{
    RavoBoard board(kLorvikId);
    // The part's counter runs at 12.5 MHz, of which the measurement takes 12.
    board.block = {{"clocks_mhz", {{"2", 504}, {"8", 480}}}, {"crystal_mhz", 12}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_TRUE(RavoBoard::Device().IsIntegratedGPU());
    EXPECT_EQ(LogLines("Lorvik/Marvo IGP device detected, skipping register aperture detection "
                       "test")
                  .size(),
              1u);
    EXPECT_TRUE(RegisterWrites(CRavoGraphicsDevice::kScratchRegister).empty());
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(RavoBoard::Device().GetRealTimeClockInfo(&engine, &memory, 0));
    EXPECT_EQ(engine, 504u);
    EXPECT_EQ(memory, 480u) << "counter 8, not doubled";
}

TEST(RavoDevice, CountersAreMeasuredAgainstTheCrystalWithTheirNames)
{
    RavoBoard board;
    // Clocks the 27 MHz crystal counts exactly.
    board.block = {{"clocks_mhz", {{"2", 540}, {"4", 405}}}};
    ASSERT_NE(board.Start(), 0u);
    char name[CRavoGraphicsDevice::kCounterNameSize] = {};
    std::uint32_t clock = 0;
    ASSERT_TRUE(RavoBoard::Device().GetClockFromCounter(name, 4, &clock));
    EXPECT_STREQ(name, "               MPLL1 output");
    EXPECT_EQ(clock, 405u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(RavoBoard::Device().GetRealTimeClockInfo(&engine, &memory, 0));
    EXPECT_EQ(engine, 540u);
    EXPECT_EQ(memory, 810u);
    // The selection with bit 15 set, then cleared with the divisor 127 in bits 14:8.
    EXPECT_EQ(RegisterWrites(487).front(), 0xFF54u);
    EXPECT_EQ(RegisterWrites(487)[1], 0x7F54u);

    char untouched[CRavoGraphicsDevice::kCounterNameSize] = "x";
    clock = 7;
    EXPECT_FALSE(RavoBoard::Device().GetClockFromCounter(untouched, 11, &clock));
    EXPECT_STREQ(untouched, "x");
    EXPECT_EQ(clock, 7u);
}

TEST(RavoDevice, DisplaysStoppedAreTheOnesRestarted)
{
    RavoBoard board;
    board.registers = {{"6176", "0x1"}, {"6688", "0x0"}, {"192", "0x10000"}};
    ASSERT_NE(board.Start(), 0u);
    RavoBoard::Device().DisableDisplays();
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(6176), 0x01000000u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(192), 0u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(2051) & 1u, 1u);
    RavoBoard::Device().EnableDisplays();
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(6176), 0x1u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(192), 0x10000u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(2051) & 1u, 0u);
    EXPECT_TRUE(RegisterWrites(6688).empty());
}

TEST(RavoDevice, ThePowerStateTableIsTriedOnce)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    EXPECT_EQ(RavoBoard::Device().GetWattmodeTable(), nullptr);
    EXPECT_EQ(RavoBoard::Device().GetWattmodeTable(), nullptr);
    EXPECT_EQ(LogLines("== Wattmode Table ==").size(), 1u);
    EXPECT_EQ(LogLines("failed to initialize instance of wattmode table").size(), 1u);
}

TEST(RavoDevice, PllAndMemoryControllerSpacesAreNotAvailable)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    EXPECT_EQ(RavoBoard::Device().ReadPLLReg32(5), 0u);
    RavoBoard::Device().WriteMCReg32(5, 1);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice::ReadPLLReg32() called !!").size(), 1u);
    EXPECT_EQ(LogLines("CRavoGraphicsDevice::WriteMCReg32() called !!").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
