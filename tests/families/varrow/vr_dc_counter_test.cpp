// The Varrow display-controller counters on a simulated Varrow board, through the PRAVIK_DC_
// exports: the controllers found running, the DIG FIFO and blender status bits in hardware and
// software counting, the two latency counters and the three common status bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/platform/sim/varrow/varrow_display_blocks.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kValueUntouched = 0xCAFE;

// Display controllers 2 and 5 running; the latency pairs hold their counts.
DeviceHandle StartWithTwoControllers()
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {{"0x419C", "0x1"}, {"0x4A9C", "0x1"}};
    const DeviceHandle handle = board.Start();
    if (handle != 0) {
        VarrowBoard::Registers().DisplayLatency().Write(7, 0x00300010);
        VarrowBoard::Registers().Blocks<sim::VarrowDisplayBlocks>().WriteLatency().Write(
            0x17, 0x00500020);
    }
    return handle;
}

sim::StickyStatus& VarrowStatus()
{
    return VarrowBoard::Registers().Blocks<sim::VarrowDisplayBlocks>().Status();
}

std::uint32_t DisplayCounter(DeviceHandle handle, std::uint32_t controller, std::uint32_t counter)
{
    std::uint32_t value = kValueUntouched;
    EXPECT_EQ(PRAVIK_DC_ReadCounter(handle, controller, counter, &value), PRAVIK_RESULT_OK);
    return value;
}

std::uint32_t Common(DeviceHandle handle, std::uint32_t counter)
{
    std::uint32_t value = kValueUntouched;
    EXPECT_EQ(PRAVIK_DC_ReadCommonCounter(handle, counter, &value), PRAVIK_RESULT_OK);
    return value;
}

std::string CommonName(DeviceHandle handle, std::uint32_t counter)
{
    char text[64] = {};
    EXPECT_EQ(PRAVIK_DC_GetCommonCounterName(handle, counter, text, sizeof text), PRAVIK_RESULT_OK);
    return text;
}

// Controller 1 is hardware controller 5: its DIG FIFO status is 0x4B0A.
TEST(VRDCCounters, ControllerIdsCountTheRunningControllersOnly)
{
    const DeviceHandle handle = StartWithTwoControllers();
    ASSERT_NE(handle, 0u);
    std::uint32_t controllers = 0;
    std::uint32_t counters = 0;
    std::uint32_t common = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetNoOfCounters(handle, &counters), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetNoOfCommonCounters(handle, &common), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 2u);
    EXPECT_EQ(counters, 2u);
    EXPECT_EQ(common, 7u);
    VarrowBoard::Registers().DisplayStatus().Raise(0x4B0A * 4, 0x1);
    VarrowStatus().Raise(0x4171 * 4, 0x1);
    EXPECT_EQ(DisplayCounter(handle, 1, 0), 1u);
    EXPECT_EQ(DisplayCounter(handle, 0, 0), 0u);
    EXPECT_EQ(DisplayCounter(handle, 0, 1), 1u);
    std::uint32_t value = kValueUntouched;
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, 0, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, 2, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_NE(PRAVIK_DC_ReadCommonCounter(handle, 7, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, kValueUntouched);
}

// The DMIF latency through index 7 of 0x312/0x313, the MCIF latency through index 0x17 of
// 0x316/0x317: maximum in bits 31:16, minimum in bits 15:0.
TEST(VRDCCounters, LatencyCountersReadTheirIndexPairs)
{
    const DeviceHandle handle = StartWithTwoControllers();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(Common(handle, 0), 0x30u);
    EXPECT_EQ(Common(handle, 1), 0x10u);
    EXPECT_EQ(Common(handle, 2), 0x50u);
    EXPECT_EQ(Common(handle, 3), 0x20u);
    EXPECT_EQ(RegisterWrites(0x316, from), (std::vector<std::uint32_t>{0x17, 0x17}));
    EXPECT_EQ(CommonName(handle, 2), "MCIF-MC Write Latency Count Max");
}

// In software counting each refresh adds the bits that are set and clears them; the names
// change to their counter form.
TEST(VRDCCounters, SoftwareCountingAddsAndClearsTheStatusBits)
{
    const DeviceHandle handle = StartWithTwoControllers();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(CommonName(handle, 4), "DMIF Underflow Status");
    ASSERT_EQ(PRAVIK_DC_SetSWCounterStatus(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(CommonName(handle, 4), "DMIF Underflow Counter");
    EXPECT_EQ(CommonName(handle, 6), "XDMA Cache Buffer Underflow Counter");
    for (int event = 0; event < 2; ++event) {
        VarrowStatus().Raise(0x4A71 * 4, 0x1);
        VarrowStatus().Raise(0x3E3 * 4, 1u << 12);
        VarrowBoard::Registers().DisplayStatus().Raise(0x2F7 * 4, 1u << 28);
        ASSERT_EQ(PRAVIK_DC_RefreshCounters(handle, 1), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_DC_RefreshCommonCounters(handle), PRAVIK_RESULT_OK);
    }
    EXPECT_EQ(DisplayCounter(handle, 1, 1), 2u);
    EXPECT_EQ(DisplayCounter(handle, 1, 0), 0u);
    EXPECT_EQ(Common(handle, 4), 2u);
    EXPECT_EQ(Common(handle, 5), 0u);
    EXPECT_EQ(Common(handle, 6), 2u);
    EXPECT_EQ(VarrowBoard::Device().MMRegRead32(0x4A71) & 0x1u, 0u) << "cleared by the refresh";
    EXPECT_EQ(VarrowBoard::Device().MMRegRead32(0x3E3) & (1u << 12), 0u);
    ASSERT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Common(handle, 6), 0u);
    ASSERT_EQ(PRAVIK_DC_SetSWCounterStatus(handle, 2), PRAVIK_RESULT_OK);
    VarrowStatus().Raise(0x3E3 * 4, 1u << 12);
    EXPECT_EQ(Common(handle, 6), 1u) << "hardware mode reads the bit";
}

// Hardware controller 5 into bits 22:20 of 0x2F7 between a disable and an enable of the latency
// counting; both latency counters count urgent requests only, and report so only when both do.
TEST(VRDCCounters, SourceAndUrgentOnlyReachBothLatencyCounters)
{
    const DeviceHandle handle = StartWithTwoControllers();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_DC_SetCommonCounterSource(handle, 1), PRAVIK_RESULT_OK);
    const std::vector<std::uint32_t> writes = RegisterWrites(0x2F7, from);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0] & (1u << 16), 0u);
    EXPECT_EQ(writes[1], 0x00500000u);
    EXPECT_EQ(writes[2], 0x00510000u);
    EXPECT_NE(VarrowBoard::Device().MMRegRead32(0x314) & (1u << 30), 0u);

    std::uint32_t state = kValueUntouched;
    ASSERT_EQ(PRAVIK_DC_SetCommonCounterUrgentOnly(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterUrgentOnly(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 1u);
    EXPECT_NE(VarrowBoard::Device().MMRegRead32(0x2F7) & (1u << 17), 0u);
    VarrowBoard::Device().MMRegWrite32(0x314,
                                       VarrowBoard::Device().MMRegRead32(0x314) & ~(1u << 31));
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterUrgentOnly(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, 2u);
}

}  // namespace
}  // namespace pravik::test
