// The Yarrel display-controller counters through the PRAVIK_DC_ exports over the sim: the two
// controllers and six common counters of the Tezlin APU and the seventh, the SISCL overflow
// bit 0 of 0x4C2D, in hardware and software counting.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "pravik/frame/pravik_dc_counter.h"
#include "pravik/platform/sim/yarrel/yarrel_device_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Starts a board with the SISCL overflow raised, then reads, refreshes and resets the common
// counters through the exports. The expected register traffic is written as a compact list that
// TracedAccesses extracts from the trace, so order and values are checked together. In hardware
// counting a read shows the current register state and a reset pulses the registers; in software
// counting a refresh adds what it finds to a count and clears the hardware, and a reset only
// zeroes the counts.
constexpr std::uint32_t kValueUntouched = 0xCAFE;
// Counter ids start at 0, so the seventh counter is 6 and id 7 is the first one out of range.
constexpr std::uint32_t kSiscl = 6;

std::uint32_t Common(DeviceHandle handle, std::uint32_t counter)
{
    std::uint32_t value = kValueUntouched;
    // EXPECT is used because the ASSERT macros work only in functions that return void. If the
    // call fails without writing, the caller gets 0xCAFE and its own comparison fails as well.
    EXPECT_EQ(PRAVIK_DC_ReadCommonCounter(handle, counter, &value), PRAVIK_RESULT_OK) << counter;
    return value;
}

std::string CommonName(DeviceHandle handle, std::uint32_t counter)
{
    char name[64] = {};
    EXPECT_EQ(PRAVIK_DC_GetCommonCounterName(handle, counter, name, sizeof name), PRAVIK_RESULT_OK);
    return name;
}

// The reads ("R 4C2D") and writes ("W 4C2D=3") of these registers from the trace line on.
std::vector<std::string> TracedAccesses(std::size_t from,
                                        std::initializer_list<std::uint32_t> registers)
{
    const std::vector<std::string> lines = TraceLines();
    std::vector<std::string> accesses;
    // The outer loop runs over the trace, so accesses to different registers come out in the order
    // in which they happened, not grouped by register.
    for (std::size_t i = from; i < lines.size(); ++i) {
        for (const std::uint32_t index : registers) {
            char offset[32];
            // The trace holds byte offsets, so 0x4C2D is searched as 0x130B4. The " value=" that
            // follows ends the offset, which prevents a partial match, and marks where the value
            // starts.
            std::snprintf(offset, sizeof offset, " offset=0x%X value=", index * 4);
            const std::size_t at = lines[i].find(offset);
            if (at == std::string::npos) {
                continue;
            }
            char access[40];
            const auto value =
                std::stoul(lines[i].substr(at + std::string(offset).size()), nullptr, 16);
            // A matching line that is not a READ counts as a write. A read is listed without its
            // value, so that the expected lists need not repeat the seeds.
            if (lines[i].find(" READ ") != std::string::npos) {
                std::snprintf(access, sizeof access, "R %X", index);
            } else {
                std::snprintf(access, sizeof access, "W %X=%lX", index, value);
            }
            accesses.push_back(access);
        }
    }
    return accesses;
}

// The board started with these registers' values, the SISCL overflow raised.
DeviceHandle StartWithOverflow(const nlohmann::json& registers,
                               YarrelBoard board = YarrelApuBoard())
{
    board.registers = registers;
    const DeviceHandle handle = board.Start();
    // A failed start returns 0 for the caller's ASSERT to report. The overflow is raised only on a
    // board that is running.
    if (handle != 0) {
        YarrelBoard::Registers().Blocks<sim::YarrelDeviceBlocks>().OverflowStatus().Raise(
            sim::YarrelDeviceBlocks::kOverflowStatus * 4, 1);
    }
    return handle;
}

class YarrelDCCounters : public YarrelBoards {};

TEST_P(YarrelDCCounters, SevenCommonCountersInHardwareMode)
{
    // 0x313 and 0x317 each carry two counters, the upper half first: 0x00300010 gives 0x30 and
    // 0x10 for ids 0 and 1, 0x00500020 gives 0x50 and 0x20 for ids 2 and 3. The bits set in 0x2F7,
    // in 0x16F0 and by the overflow make the last three read 1.
    const DeviceHandle handle = StartWithOverflow({{"0x1B9C", "0x1"},
                                                   {"0x1E9C", "0x1"},
                                                   {"0x313", "0x00300010"},
                                                   {"0x317", "0x00500020"},
                                                   {"0x2F7", "0x10000000"},
                                                   {"0x16F0", "0x2"}},
                                                  Board());
    ASSERT_NE(handle, 0u);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(PRAVIK_DC_GetNoOfCommonCounters(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 7u);
    const std::uint32_t expected[] = {0x30, 0x10, 0x50, 0x20, 1, 1, 1};
    for (std::uint32_t counter = 0; counter < 7; ++counter) {
        EXPECT_EQ(Common(handle, counter), expected[counter]) << counter;
    }
    EXPECT_EQ(CommonName(handle, kSiscl), "SISCL Overflow Status");
    std::uint32_t value = kValueUntouched;
    EXPECT_NE(PRAVIK_DC_ReadCommonCounter(handle, 7, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, kValueUntouched);
    EXPECT_FALSE(
        LogLines("CYarrelDCCounterControl::ReadCommonCounter() - counter_id out of range").empty());

    const std::size_t before = TraceLines().size();
    ASSERT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
    // The four reads come before the first write, so the values written build on what was read. A
    // pulse raises a bit and drops it again: bit 16 turns 0x16F0 from 2 to 0x10002 and back, and
    // bit 1 does the same for 0x4C2D.
    EXPECT_EQ(
        TracedAccesses(before, {0x2F7, 0x314, 0x16F0, 0x4C2D}),
        (std::vector<std::string>{"R 2F7", "R 314", "R 16F0", "R 4C2D", "W 2F7=10000000",
                                  "W 2F7=10010000", "W 314=0", "W 314=40000000", "W 2F7=10000000",
                                  "W 2F7=0", "W 16F0=10002", "W 16F0=2", "W 4C2D=3", "W 4C2D=1"}))
        << "the Tezlin pulses, then bit 1 of 0x4C2D";
    EXPECT_EQ(Common(handle, kSiscl), 0u) << "the pulse cleared the overflow";
}

INSTANTIATE_TEST_SUITE_P(Boards, YarrelDCCounters, kYarrelBoards, YarrelBoardName);

TEST(YarrelDCCounting, SoftwareCountingCountsTheOverflowOnce)
{
    const DeviceHandle handle = StartWithOverflow({{"0x2F7", "0x10000000"}, {"0x16F0", "0x1"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_DC_SetSWCounterStatus(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(CommonName(handle, kSiscl), "SISCL Overflow Counter");
    std::size_t before = TraceLines().size();
    ASSERT_EQ(PRAVIK_DC_RefreshCommonCounters(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(TracedAccesses(before, {0x2F7, 0x16F0, 0x4C2D}),
              (std::vector<std::string>{"R 2F7", "R 16F0", "R 4C2D", "W 2F7=10000000", "W 2F7=0",
                                        "W 16F0=10001", "W 16F0=1", "W 4C2D=3", "W 4C2D=1"}));
    // The first refresh counted the overflow and pulsed it away. Without that pulse this second
    // refresh would find it again, and the count would be 2.
    ASSERT_EQ(PRAVIK_DC_RefreshCommonCounters(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Common(handle, kSiscl), 1u) << "the first refresh cleared the overflow";

    // Marked again, since the refresh above did write 0x4C2D and the check below is about the
    // reset alone.
    before = TraceLines().size();
    ASSERT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
    for (std::uint32_t counter = 4; counter < 7; ++counter) {
        EXPECT_EQ(Common(handle, counter), 0u) << counter;
    }
    EXPECT_TRUE(RegisterWrites(0x4C2D, before).empty()) << "a software reset writes nothing";
}

}  // namespace
}  // namespace pravik::test
