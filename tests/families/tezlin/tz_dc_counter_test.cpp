// The Tezlin display-controller counters through the PRAVIK_DC_ exports over the sim: the two
// controllers found running, the six common counters in hardware and software counting.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik_dc_counter.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Starts a simulated board with chosen register values, calls the exports on its handle and
// compares the results with those values and with the register writes in the trace. One test
// varies which controllers are enabled; the other two take the common counters through reading,
// refresh and reset. The trace grows during a test, so a check on writes holds only at its place
// among the calls. Outputs preset to kUntouched show whether an export wrote them.
constexpr std::uint32_t kUntouched = 0xCAFE;

// A failed read is recorded without ending the test; the caller then gets kUntouched if the export
// wrote nothing, so its own comparison fails too.
std::uint32_t Common(DeviceHandle handle, std::uint32_t counter)
{
    std::uint32_t value = kUntouched;
    EXPECT_EQ(PRAVIK_DC_ReadCommonCounter(handle, counter, &value), PRAVIK_RESULT_OK);
    return value;
}

struct ControllerCase {
    const char* first;
    const char* second;
    std::uint32_t controllers;
};

class TezlinDCControllers : public testing::TestWithParam<ControllerCase> {};

// Only the second controller running makes it controller 0: its DIG FIFO status is 0x1F0A.
TEST_P(TezlinDCControllers, RunningControllersOnly)
{
    const ControllerCase& c = GetParam();
    const DeviceHandle handle =
        StartTezlinWithRegisters({{"0x1B9C", c.first}, {"0x1E9C", c.second}, {"0x1F0A", "0x1"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t controllers = kUntouched;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, c.controllers);
    std::uint32_t value = kUntouched;
    // The index of the last controller: 1 of two, 0 of one. With none the unsigned subtraction
    // wraps to 0xFFFFFFFF, which the export must refuse.
    const ExportResult read = PRAVIK_DC_ReadCounter(handle, c.controllers - 1, 0, &value);
    if (c.controllers == 0) {
        EXPECT_NE(read, PRAVIK_RESULT_OK) << "no controller to read";
        return;
    }
    ASSERT_EQ(read, PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u) << "the last controller is the second one";
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, c.controllers, 0, &value), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(Enables, TezlinDCControllers,
                         testing::Values(ControllerCase{"0x1", "0x1", 2},
                                         ControllerCase{"0x0", "0x1", 1},
                                         ControllerCase{"0x0", "0x0", 0}));

TEST(TezlinDCCounters, SixCommonCountersInHardwareMode)
{
    // 0x313 and 0x317 hold two counters each, the upper half first: 0x00300010 gives 0x30 and then
    // 0x10. Counters 4 and 5 are flags here, read as 1 from bit 28 of 0x2F7 and from the 0x2 in
    // 0x16F0.
    const DeviceHandle handle = StartTezlinWithRegisters({{"0x313", "0x00300010"},
                                                          {"0x317", "0x00500020"},
                                                          {"0x2F7", "0x10000000"},
                                                          {"0x16F0", "0x2"}});
    ASSERT_NE(handle, 0u);
    std::uint32_t common = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfCommonCounters(handle, &common), PRAVIK_RESULT_OK);
    EXPECT_EQ(common, 6u);
    const std::uint32_t expected[] = {0x30, 0x10, 0x50, 0x20, 1, 1};
    for (std::uint32_t counter = 0; counter < 6; ++counter) {
        EXPECT_EQ(Common(handle, counter), expected[counter]) << counter;
    }
    // The parentheses build six elements of value 7, one for each counter read so far; braces
    // would build the pair 6 and 7.
    EXPECT_EQ(RegisterWrites(0x312), std::vector<std::uint32_t>(6, 7)) << "before every read";
    EXPECT_EQ(RegisterWrites(0x316), (std::vector<std::uint32_t>{0x17, 0x17}));
    std::uint32_t value = kUntouched;
    EXPECT_NE(PRAVIK_DC_ReadCommonCounter(handle, 6, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, kUntouched);
    char name[64] = {};
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterName(handle, 5, name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "FBC Decompress Error Status");

    ASSERT_EQ(PRAVIK_DC_RefreshCommonCounters(handle), PRAVIK_RESULT_OK);
    // The whole trace is searched, so this also shows that the reads above left 0x2F7 alone. It
    // has to come before the reset, which writes there.
    EXPECT_TRUE(RegisterWrites(0x2F7).empty()) << "no refresh in hardware mode";
    ASSERT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
    // The reset pulses bit 16 and then clears bit 28, the flag behind counter 4. In 0x16F0 it
    // pulses bit 16 too, but the 0x2 stays in both writes.
    EXPECT_EQ(RegisterWrites(0x2F7),
              (std::vector<std::uint32_t>{0x10000000, 0x10010000, 0x10000000, 0x00000000}));
    EXPECT_EQ(RegisterWrites(0x314), (std::vector<std::uint32_t>{0, 0x40000000}));
    EXPECT_EQ(RegisterWrites(0x16F0), (std::vector<std::uint32_t>{0x10002, 0x2}));
}

TEST(TezlinDCCounters, SoftwareCountingCountsAndClearsTheStickyBits)
{
    const DeviceHandle handle =
        StartTezlinWithRegisters({{"0x2F7", "0x10000000"}, {"0x16F0", "0x1"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_DC_SetSWCounterStatus(handle, 1), PRAVIK_RESULT_OK);
    char name[64] = {};
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterName(handle, 4, name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "DMIF Underflow Counter");
    ASSERT_EQ(PRAVIK_DC_RefreshCommonCounters(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Common(handle, 4), 1u);
    EXPECT_EQ(Common(handle, 5), 1u);
    EXPECT_EQ(RegisterWrites(0x2F7), (std::vector<std::uint32_t>{0x10000000, 0}));
    EXPECT_EQ(RegisterWrites(0x16F0), (std::vector<std::uint32_t>{0x10001, 0x1}));

    // Marks the trace here so that the writes of the refresh are left out of the two checks after
    // the reset.
    const std::size_t before = TraceLines().size();
    ASSERT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Common(handle, 4), 0u);
    EXPECT_EQ(Common(handle, 5), 0u);
    EXPECT_TRUE(RegisterWrites(0x2F7, before).empty()) << "a software reset writes nothing";
    EXPECT_TRUE(RegisterWrites(0x16F0, before).empty());
}

}  // namespace
}  // namespace pravik::test
