// The Calvik device on simulated APU boards: the ids it serves, the SMU behind the SMC_IND1 pair
// and its BIOS service, the retired RCU pair, the clock test counter with ECLK and the status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSmcIndex = 0x82;

sim::CalvikDeviceBlocks& DeviceBlocks()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>();
}

class CVChip : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(CVChip, InitializeBuildsTheCalvikDevice)
{
    ASSERT_NE(CalvikApuBoard(GetParam()).Start(), 0u);
    EXPECT_EQ(CalvikBoard::Device().GetDeviceID(), GetParam());
    ASSERT_EQ(LogLines("CCalvikGraphicsDevice::Initialize() complete").size(), 1u);
    EXPECT_FALSE(LogLines("CCalvikGraphicsDevice() : ").empty());
}

INSTANTIATE_TEST_SUITE_P(Ids, CVChip,
                         ::testing::Values(0x9900, 0x9901, 0x9903, 0x991F, 0x9990, 0x99AF));

TEST(CVDevice, TheGapInTheIdsIsNotServed)
{
    EXPECT_EQ(CalvikApuBoard(0x9902).Start(), 0u);
}

// The device-model SMU access is the SMC_IND1 pair: the address into 0x82, the data at 0x83.
TEST(CVDevice, SmuRegistersGoThroughTheSmcIndexPair)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F000, 0xCAFE);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x1F000, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCAFEu);
    ASSERT_EQ(PRAVIK_SMUINDWrite32(handle, 0x1F004, 0x1234), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmuWord(0x1F004), 0x1234u);
    EXPECT_EQ(RegisterWrites(kSmcIndex).back(), 0x1F004u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDevice::SMUINDConfigRegRead32_SMC_IND1 - offset = "
                       "0x0001f000")
                  .size(),
              1u);
}

// The family's SMU access takes the same pair with lines of its own: the read logs its offset,
// the write its offset only; the device model's lines are the SMC_IND1 ones.
TEST(CVDevice, FamilySmuAccessLogsItsOwnLines)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F000, 0xCAFE);
    ASSERT_NE(board.Start(), 0u);
    CCalvikGraphicsDevice& device = CalvikBoard::Device();
    EXPECT_EQ(device.FamilySMUINDConfigRegRead32(0x1F000), 0xCAFEu);
    device.FamilySMUINDConfigRegWrite32(0x1F004, 0x1234);
    EXPECT_EQ(SmuWord(0x1F004), 0x1234u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDevice::SMUINDConfigRegRead32 - offset = 0x0001f000").size(),
              1u);
    const std::vector<std::string> writes =
        LogLines("CCalvikGraphicsDevice::SMUINDConfigRegWrite32 - offset = 0x");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(writes[0].find("0x0001f004"), std::string::npos);
    EXPECT_EQ(writes[0].find("1234"), std::string::npos) << "the value is not logged";
    EXPECT_TRUE(LogLines("SMUINDConfigRegRead32_SMC_IND1").empty());
    EXPECT_EQ(device.SMUINDConfigRegRead32(0x1F000), 0xCAFEu);
    EXPECT_EQ(LogLines("SMUINDConfigRegRead32_SMC_IND1 - offset = 0x0001f000").size(), 1u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDevice::SMUINDConfigRegRead32 - offset").size(), 1u);
}

// The SMU's GNB window: 0xE0001A00 + 4i is register i for i from 0x180 on.
TEST(CVDevice, SmuAliasWindowReachesTheGnbRegisters)
{
    CalvikBoard board = CalvikApuBoard();
    board.registers = {{std::to_string(0x1B0), "0x5A5A"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0xE0001A00 + 0x1B0 * 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x5A5Au);
    ASSERT_EQ(PRAVIK_SMUINDRead32(handle, 0x80080000 + 0x1B0 * 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x5A5Au);
}

// Bit 0 inverted, the index in bits 16:1, bits 31:17 kept.
TEST(CVDevice, ServiceRequestTogglesBitZeroWithTheIndex)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0xE0003000, 0x00030001);
    ASSERT_NE(board.Start(), 0u);
    EXPECT_TRUE(CalvikBoard::Device().SMU_BIOS_ServiceRequest(0x2A));
    EXPECT_EQ(SmuWord(0xE0003000), 0x00020054u);
    EXPECT_EQ(DeviceBlocks().Services(), std::vector<std::uint32_t>{0x2A});
    EXPECT_EQ(
        LogLines("CCalvikGraphicsDevice::SMU_BIOS_ServiceRequest() - service index = 42").size(),
        1u);
}

TEST(CVDevice, UnansweredServiceFails)
{
    CalvikBoard board = CalvikApuBoard();
    board.block["smu_service_answers"] = false;
    ASSERT_NE(board.Start(), 0u);
    EXPECT_FALSE(CalvikBoard::Device().SMU_BIOS_ServiceRequest(9));
    EXPECT_EQ(DeviceBlocks().Services(), std::vector<std::uint32_t>{9});
}

// The Glent RCU pair does not exist: the exports fail without touching 0x40/0x41.
TEST(CVDevice, RcuAccessesFailAsSoftwareErrors)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    EXPECT_NE(PRAVIK_RCUINDRead32(handle, 0x434, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_RCUINDWrite32(handle, 0x434, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(RegisterWrites(0x40).empty());
    EXPECT_EQ(LogLines("CCalvikGraphicsDevice::ReadRCUIND32 - This call should not be used on "
                       "Calvik. Indicates software bug.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("CCalvikGraphicsDevice::WriteRCUIND32 - This call should not be used on "
                       "Calvik. Indicates software bug.")
                  .size(),
              1u);
}

// The write names the read in its line and itself in the exception.
TEST(CVDevice, RcuRegisterWriteThrowsNamingItself)
{
    ASSERT_NE(CalvikApuBoard().Start(), 0u);
    try {
        CalvikBoard::Device().RCUINDRegWrite32(0x434, 1);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid call CCalvikGraphicsDevice::RCUINDRegWrite32() on Calvik.");
    }
    EXPECT_EQ(
        LogLines("CCalvikGraphicsDevice::RCUINDRegRead32 - This call should not be used").size(),
        1u);
}

// The host bridge's NBMISC pair as on the Glent APU, the lines naming the Calvik device.
TEST(CVDevice, NbmiscGoesThroughTheHostBridge)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_NBMISCWrite32(handle, 0x10, 0xABCD), PRAVIK_RESULT_OK);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_NBMISCRead32(handle, 0x10, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xABCDu);
    EXPECT_EQ(LogLines("CCalvikGraphicsDevice::ReadNBMISC() - index = 0x00000010, data = "
                       "0x0000abcd")
                  .size(),
              1u);
}

TEST(CVDevice, StatusValueIsTheLowByteOfTheSmuWord)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, 0x1F15C, 0x12345);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_DEVICE_GetStatus(handle, 3, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 6900u);
}

// 200 MHz against the 100 MHz reference counts 254 in the window of 127.
TEST(CVDevice, CounterMeasuresEclkAsIdSixAndRefusesSeven)
{
    CalvikBoard board = CalvikApuBoard();
    board.block["clocks_mhz"] = {{"6", 200}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char name[32] = {};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 6, &clock), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "             ECLK");
    EXPECT_EQ(clock, 200u);
    EXPECT_NE(PRAVIK_CLOCK_GetClockCounter(handle, name, 7, &clock), PRAVIK_RESULT_OK);
    EXPECT_FALSE(LogLines("CCalvikGraphicsDevice::GetClockMeasured() - pll_test_cntl = ").empty());
}

// A clock that reads 0 is no failure, but its line goes to Error too.
TEST(CVDevice, RealTimeClocksReadingZeroAreLoggedAsErrors)
{
    CalvikBoard board = CalvikApuBoard();
    board.block["clocks_mhz"] = {{"4", 300}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 7;
    std::uint32_t link = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &link, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 0u);
    EXPECT_EQ(link, 300u);
    EXPECT_EQ(
        LogLines("CCalvikGraphicsDevice::GetRealTimeClockInfo() - EngCLK = 0LCLK = 300").size(),
        2u);
}

}  // namespace
}  // namespace pravik::test
