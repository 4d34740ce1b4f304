// The Ravo device's small controls on a simulated Halvo board: the VIP host port through the
// VIP exports, the display status through the display export, and the display-controller
// underflow counters and latency pair through the device's counter control.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/device/controls/dc_counter_control.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

std::string ThrownText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::range_error& error) {
        return error.what();
    }
    return "nothing thrown";
}

TEST(RavoVip, RegistersAreReadAndWrittenPerChannel)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_VIP_RegWrite(handle, 1, 0x234, 0xCAFE), PRAVIK_RESULT_OK);
    EXPECT_EQ(RavoBoard::Registers().Vip().DeviceRegister(1, 0x234), 0xCAFEu);
    RavoBoard::Registers().Vip().SetDeviceRegister(2, 0x10, 0x1234);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_VIP_RegRead(handle, 2, 0x10, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x1234u);
    EXPECT_EQ(RegisterWrites(800).back(), (2u << 14) | 0x2000u | 0x10u);
}

TEST(RavoVip, AChannelWithoutADeviceOrAHungPortFails)
{
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    RavoBoard::Registers().Vip().SetDevicePresent(3, false);
    std::uint32_t value = 7;
    EXPECT_EQ(PRAVIK_VIP_RegRead(handle, 3, 0x10, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CVIPControlRavo::RegRead() - Read error occurred").size(), 1u);
    EXPECT_EQ(PRAVIK_VIP_RegWrite(handle, 3, 0x10, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CVIPControlRavo::RegWrite() - Write error occurred").size(), 1u);

    RavoBoard::Registers().Vip().SetHung(true);
    EXPECT_EQ(PRAVIK_VIP_RegRead(handle, 0, 0x10, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CVIPControlRavo::RegRead() - Read Timeout occurred").size(), 1u);
    EXPECT_EQ(PRAVIK_VIP_RegWrite(handle, 0, 0x10, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CVIPControlRavo::RegWrite() - Timeout occurred").size(), 1u);
}

TEST(RavoVip, InitNeedsTheMemoryClock)
{
    // A Halvo board whose video BIOS has no clock tables and whose DPM is off.
    const DeviceHandle handle = RavoBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_VIP_Init(handle), PRAVIK_RESULT_FAILED);
    EXPECT_FALSE(LogLines("CVIPControlRavo::Init() - ").empty());
    EXPECT_TRUE(RegisterWrites(784).empty());
}

TEST(RavoDisplay, StatusItemsZeroAndOneAreTheStatusRegisters)
{
    RavoBoard board;
    board.registers = {{"7501", "0x11"}, {"7502", "0x22"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x22u);
    EXPECT_EQ(PRAVIK_DISPLAY_GetDebugStatus(handle, 2, &value), PRAVIK_RESULT_FAILED);
}

CDCCounterControl& Counters()
{
    return *RavoBoard::Device().GetDCCounterControl();
}

TEST(RavoDCCounters, SoftwareCountsAccumulateWhatEachRefreshFindsAndClearIt)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    EXPECT_EQ(Counters().GetCounterName(0), "Mode Data Underflow Status");
    ASSERT_TRUE(Counters().SetSWCounterStatus(true));
    EXPECT_EQ(Counters().GetCounterName(0), "Mode Data Underflow Counter");
    for (int i = 0; i < 2; ++i) {
        RavoBoard::Registers().DisplayStatus().Raise(Byte(6985), 0x1);
        RavoBoard::Registers().DisplayStatus().Raise(Byte(7028), 0x1);
        ASSERT_TRUE(Counters().RefreshCounters(1));
    }
    EXPECT_EQ(Counters().ReadCounter(1, 0), 2u);
    EXPECT_EQ(Counters().ReadCounter(1, 1), 0u);
    EXPECT_EQ(Counters().ReadCounter(1, 2), 2u);
    EXPECT_EQ(Counters().ReadCounter(0, 0), 0u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(6985) & 0x3u, 0u) << "plain bits only";
    ASSERT_TRUE(Counters().ResetCounter(1));
    EXPECT_EQ(Counters().ReadCounter(1, 0), 0u);
}

TEST(RavoDCCounters, HardwareModeReadsTheStickyBitsAndResetClearsThem)
{
    ASSERT_NE(RavoBoard().Start(), 0u);
    RavoBoard::Registers().DisplayStatus().Raise(Byte(6473), 0x2);
    EXPECT_EQ(Counters().ReadCounter(0, 1), 1u);
    EXPECT_EQ(Counters().ReadCounter(0, 0), 0u);
    ASSERT_TRUE(Counters().ResetCounter(0));
    EXPECT_EQ(Counters().ReadCounter(0, 1), 0u);
}

TEST(RavoDCCounters, TheLatencyPairAndTheRangeChecks)
{
    RavoBoard board;
    board.registers = {{"8189", "0x01230045"}};
    ASSERT_NE(board.Start(), 0u);
    ASSERT_TRUE(Counters().EnableCommonCounter(true));
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(6957) & 0x100u, 0x100u);
    EXPECT_EQ(RavoBoard::Registers().PeekIndex(8188), 0x8Fu);
    EXPECT_TRUE(Counters().GetCommonCounterStatus());
    EXPECT_EQ(Counters().ReadCommonCounter(0), 0x123u);
    EXPECT_EQ(Counters().ReadCommonCounter(1), 0x45u);
    EXPECT_EQ(Counters().GetCommonCounterName(1), "DC-MC Latency Count Min");
    const std::vector<std::pair<std::function<void()>, std::string>> calls = {
        {[] { Counters().ReadCommonCounter(2); },
         "CRavoDCCounterControl::ReadCommonCounter() - counter_id out of range"},
        {[] { Counters().RefreshCounters(2); },
         "CRavoDCCounterControl::RefreshCounter() - controller_id out of range"},
        {[] { Counters().ReadCounter(0, 3); },
         "CRavoDCCounterControl::ReadCounter() - counter_id out of range"},
        {[] { Counters().GetCounterStatus(2); },
         "CRavoDCCounterControl::GetStatus() - controller_id out of range"},
        {[] { Counters().GetCounterName(3); },
         "CRavoDCCounterControl::GetCounterName() - counter_id out of range"},
    };
    for (const auto& [call, text] : calls) {
        EXPECT_EQ(ThrownText(call), text);
    }
}

}  // namespace
}  // namespace pravik::test
