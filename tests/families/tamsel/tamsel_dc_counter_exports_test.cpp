// The display-controller counter exports over the Tamsel counters of a simulated Tamsel GPU.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An unlikely count that is put into outputs beforehand, so that a refused call which still wrote
// something would be noticed.
constexpr std::uint32_t kUntouchedCount = 0xCAFE;
// The exports report a switch as 1 or 2 and not as 1 or 0, so a caller that only tests for
// non-zero would take off for on.
constexpr std::uint32_t kOn = 1;
constexpr std::uint32_t kOff = 2;

// Display controllers 0 and 2 running.
DeviceHandle StartWithTwoControllers()
{
    TamselBoard board;
    // Bit 0 in each of these registers marks a controller as running. The exports then number the
    // running ones 0 and 1, whatever their hardware numbers are.
    board.registers = {{"7068", "0x1"}, {"16796", "0x1"}};
    return board.Start();
}

TEST(DCCounterExports, CountsNamesStatesAndReadingsThroughTheFamilyControl)
{
    const DeviceHandle handle = StartWithTwoControllers();
    std::uint32_t controllers = 0;
    std::uint32_t counters = 0;
    std::uint32_t common = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetNoOfCounters(handle, &counters), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetNoOfCommonCounters(handle, &common), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 2u);
    EXPECT_EQ(counters, 4u);
    EXPECT_EQ(common, 4u);

    char text[12];
    // The buffer is filled without a terminator, so both a missing one and a write past the given
    // size would show.
    std::memset(text, 'x', sizeof text);
    // Of the 12 bytes only 8 are offered: seven characters and the terminator, with text[8] left
    // alone.
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterName(handle, 0, text, 8), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "DC-MC L");
    EXPECT_EQ(text[8], 'x') << "nothing past the size";
    ASSERT_EQ(PRAVIK_DC_GetCounterName(handle, 0, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "Data Underf");

    std::uint32_t state = kUntouchedCount;
    EXPECT_EQ(PRAVIK_DC_EnableCounter(handle, 1, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetCounterStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kOn);
    // The call succeeds but switches the counter off, since a value other than 1 counts as
    // disable.
    EXPECT_EQ(PRAVIK_DC_EnableCounter(handle, 1, 2), PRAVIK_RESULT_OK) << "only 1 enables";
    ASSERT_EQ(PRAVIK_DC_GetCounterStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kOff);
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterSourceSelSupport(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kOn);
    EXPECT_EQ(PRAVIK_DC_SetCommonCounterUrgentOnly(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetCommonCounterUrgentOnly(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kOn);
    EXPECT_EQ(PRAVIK_DC_SetSWCounterStatus(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_GetSWCounterStatus(handle, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, kOn);

    // One register holds the latency pair: common counter 0 is the upper half (18) and common
    // counter 1 the lower half (52).
    TamselBoard::Registers().DisplayLatency().Write(7, (18u << 16) | 52);
    std::uint32_t value = kUntouchedCount;
    EXPECT_EQ(PRAVIK_DC_RefreshCommonCounters(handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DC_ReadCommonCounter(handle, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 52u);
    EXPECT_EQ(PRAVIK_DC_RefreshCounters(handle, 0), PRAVIK_RESULT_OK);
    // No status bit was raised on this controller, so the refresh in software mode has nothing to
    // count.
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(PRAVIK_DC_ResetCounter(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_DC_ResetCommonCounter(handle), PRAVIK_RESULT_OK);
}

TEST(DCCounterExports, RefusedIndexesFailSilentlyOrWithTheirTextAndWriteNothing)
{
    const DeviceHandle handle = StartWithTwoControllers();
    // Start-up may have logged errors of its own, so only lines beyond this number belong to the
    // calls below.
    const std::size_t lines = LogLines("(Error)").size();
    std::uint32_t value = kUntouchedCount;
    // Display controller 2 is running, but its id is 1. Ids are positions, and with two
    // controllers 2 is the first one out of range.
    EXPECT_EQ(PRAVIK_DC_ReadCounter(handle, 2, 0, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_DC_GetCounterStatus(handle, 2, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_DC_RefreshCounters(handle, 2), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_DC_EnableCounter(handle, 5, 1), PRAVIK_RESULT_FAILED);
    char text[8] = "keep";
    // There are four counters, so 4 is the first bad index, and the buffer has to keep its old
    // text.
    EXPECT_EQ(PRAVIK_DC_GetCounterName(handle, 4, text, sizeof text), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(LogLines("(Error)").size(), lines) << "these exports fail silently";

    EXPECT_EQ(PRAVIK_DC_ReadCommonCounter(handle, 4, &value), PRAVIK_RESULT_FAILED);
    // The same variable went into the refused reads further up, so this check covers their outputs
    // as well.
    EXPECT_EQ(value, kUntouchedCount);
    std::vector<std::string> added = LogLines("(Error)");
    // The log grows at its end, so dropping the earlier lines from the front leaves just what the
    // last call added.
    added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(lines));
    EXPECT_THAT(added,
                ElementsAre("(Error) CTamselDCCounterControl::ReadCommonCounter() - counter_id out of range"));
}

}  // namespace
}  // namespace pravik::test
