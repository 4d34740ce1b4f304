// The Gorvale clock observation control on simulated Gorvale boards: the 41 scopable signals
// routed to the two clock test pins, and the clock generator's counter measuring the countable
// ones, through the clock exports down to the registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/clock_observation_control.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/platform/sim/gorvale/gorvale_control_blocks.h"
#include "tests/families/gorvale/gv_control_boards.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Starts simulated Gorvale boards, drives the clock exports and the control behind them, and
// compares the results with the register writes and log lines those calls left. The pin tests look
// at the group and select registers, the counter tests at the counter register and the clock
// worked out from it. A board must be started before an export or the control is used. Signals and
// counters are numbered separately, so an id from one table does not fit the other.
constexpr std::uint32_t kClkTestA = 3;
constexpr std::uint32_t kClkTestB = 4;
// These are dword indices. The boards' register seeds give the same ones in decimal: 0x183 is
// "387", 0x207 is "519" and 0x19A is "410".
constexpr std::uint32_t kGroupControl = 0x183;
constexpr std::uint32_t kSelectControl = 0x207;
constexpr std::uint32_t kCounter = 0x19A;
// The counter's control bits below the count.
constexpr std::uint32_t kControlBits = 0x1FFFF;

// Signal ids of the table.
constexpr std::uint32_t kSpllPreRef = 0;
constexpr std::uint32_t kBusClock = 5;
constexpr std::uint32_t kMclkA = 9;
constexpr std::uint32_t kMclkE = 10;
constexpr std::uint32_t kMclkF = 15;

// Needs a started board, since the device is asked for its control and the pointer is dereferenced
// at once.
CClockObservationControl& Observation()
{
    return *GorvaleBoard::Device().GetClockObservationControl();
}

class GVClockChips : public testing::TestWithParam<std::uint16_t> {};

INSTANTIATE_TEST_SUITE_P(BorrakOstrelZiben, GVClockChips, testing::ValuesIn(kCheckedGorvaleChips));

TEST_P(GVClockChips, RoutesASignalToATestPinByGroupAndSelect)
{
    // The seeds are non-zero so that lost bits show: the ones above the group register's low byte
    // must survive, and 0x55 sits in pin B's select bits, which a request for pin A must not
    // touch.
    const DeviceHandle handle =
        StartGorvale(GetParam(), {{"387", "0xFFFFFF00"}, {"519", "0x00005500"}});
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kMclkA), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kGroupControl).back(), 0xFFFFFF87u) << "group 7 on A: bit 7, not 6";
    EXPECT_EQ(RegisterWrites(kSelectControl).back(), 0x00005504u) << "channel bit 27 clear";
    EXPECT_EQ(LogLines("CGVClockObservationControl::SetCGClockOutputPinControl --  control = 3 "
                       "val = 9")
                  .size(),
              1u);

    // B's select 0 replaces the seeded 0x55 and bit 27 is set, while A's select 4 stays in the low
    // byte: 0x00005504 becomes 0x08000004.
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestB, kBusClock),
              PRAVIK_RESULT_OK)
        << "a signal without a channel goes with any select mode";
    EXPECT_EQ(RegisterWrites(kGroupControl).back(), 0xFFFFFF87u) << "B leaves bits 6 and 7";
    EXPECT_EQ(RegisterWrites(kSelectControl).back(), 0x08000004u) << "select 0 in bits 15:8";

    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kSpllPreRef),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kGroupControl).back(), 0xFFFFFF40u) << "group 0 on A: bit 6, not 7";
    EXPECT_EQ(RegisterWrites(kSelectControl).back(), 0x08000000u) << "no channel sets bit 27";
}

TEST(GVClockObservation, ThePinsKeepOneChannelSelectMode)
{
    const DeviceHandle handle = StartGorvale(kBorrakId);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kMclkA), PRAVIK_RESULT_OK);
    const std::size_t writes = RegisterWrites(kSelectControl).size();
    // Both pins depend on the one channel bit of the select register, and MCLK channels A and E
    // need different modes, so accepting this would change what pin A shows.
    EXPECT_NE(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestB, kMclkE), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CGVClockObservationControl::SetCGClockOutputPinControl() - select mode of "
                       "CLKTESTA and CLKTESTB must be the same.")
                  .size(),
              1u);
    EXPECT_EQ(RegisterWrites(kSelectControl).size(), writes) << "a refused request writes nothing";

    // The order matters: A first moves to channel F, which shares E's mode, and only then is the
    // request that was refused above accepted for B.
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kMclkF), PRAVIK_RESULT_OK)
        << "pin A alone may change its mode while B has none";
    EXPECT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestB, kMclkE), PRAVIK_RESULT_OK);

    EXPECT_NE(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 2, kMclkA), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("SetCGClockOutputPinControl() - control ID = 2 not supported.").size(), 1u);
    EXPECT_NE(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, 41), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("SetCGClockOutputPinControl() - counter ID = 41 not supported.").size(), 1u);
    // The two accepted requests since the count was taken add one write each; the bad control id
    // and the bad signal id add none.
    EXPECT_EQ(RegisterWrites(kSelectControl).size(), writes + 2);
}

TEST(GVClockObservation, NamesTheFortyOneSignals)
{
    const DeviceHandle handle = StartGorvale(kOstrelId);
    ASSERT_NE(handle, 0u);
    struct Case {
        std::uint32_t signal;
        const char* name;  // null: refused
    };
    // Ids 0 and 40 are the ends of the table and 41 is the first one refused. Trailing blanks are
    // part of a name, because the whole string is compared.
    const Case cases[] = {
        {0, "spll_pre_ref"},
        {6, "SPLL output (clock root)   "},
        {10, "Core MCLK, channel E       "},
        {24, "DISPCLK                    "},
        {25, "smc_idle"},
        {40, "constant_1"},
        {41, nullptr},
    };
    for (const Case& c : cases) {
        // Filled anew on each turn, so a name left from the case before cannot pass for an answer.
        char text[PRAVIK_CLOCK_TEXT_SIZE] = "untouched";
        const ExportResult result =
            PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 1, c.signal, text);
        if (c.name == nullptr) {
            EXPECT_NE(result, PRAVIK_RESULT_OK) << c.signal;
            continue;
        }
        ASSERT_EQ(result, PRAVIK_RESULT_OK) << c.signal;
        EXPECT_STREQ(text, c.name);
    }
    EXPECT_EQ(LogLines("CGVClockObservationControl::GetCGOutputClockDescription() - Scopable "
                       "signal ID = 41 not supported.")
                  .size(),
              1u);
}

// The simulated clocks are keyed by select, plus 16 for the second channel, so "20" is select 4
// there. In 10 kHz units 100 is 1 MHz. Both counts come to 1.27 per unit (127 / 100 and 2667 /
// 2100), which the control has to divide out again.
TEST_P(GVClockChips, TheCounterMeasuresInTenKilohertzUnits)
{
    // Counts of 127 for counter 2 (select 2), 2667 for counter 5 (select 4, second channel).
    const DeviceHandle handle = StartGorvale(GetParam(), {{"410", "0x000000F0"}},
                                             {{"observed_clocks", {{"2", 100}, {"20", 2100}}}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Observation().GetClockCounterCount(), 20u);
    struct Case {
        std::uint32_t counter;
        const char* name;
        std::uint32_t clock;
        std::uint32_t control;  // bits 16:0 of the write that starts the count
    };
    // The select is in the low byte and the channel in bit 16, so counter 5 gives 0x1FF04. Counter
    // 4 comes after it with the same select, which shows that bit 16 is cleared again; its channel
    // has no simulated clock and measures 0 without failing.
    const Case cases[] = {
        {2, "Leaf SCLK (from CG)        ", 100, 0xFF02},
        {5, "Core MCLK, channel E       ", 2100, 0x1FF04},
        {4, "Core MCLK, channel A       ", 0, 0xFF04},
    };
    for (const Case& c : cases) {
        char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
        // Starts non-zero, so the 0 expected for channel A must really have been written.
        std::uint32_t clock = 7;
        ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, c.counter, &clock), PRAVIK_RESULT_OK)
            << c.counter;
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(clock, c.clock) << c.counter;
        // The last two writes belong to this measurement: the control word with bit 15 set, then
        // the same word without it, 0xFF02 and 0x7F02 for counter 2.
        const std::vector<std::uint32_t> writes = RegisterWrites(kCounter);
        ASSERT_GE(writes.size(), 2u);
        EXPECT_EQ(writes[writes.size() - 2] & kControlBits, c.control) << c.counter;
        EXPECT_EQ(writes.back() & kControlBits, c.control & ~0x8000u)
            << "the count runs with bit 15 clear";
    }
}

TEST(GVClockObservation, TheRealTimeClocksAreCountersTwoAndFour)
{
    // Key 4, without the added 16, is channel A. Its 12500 must come back doubled as the memory
    // clock, while the engine's 25000 is passed on as measured.
    const DeviceHandle handle =
        StartGorvale(kBorrakId, {}, {{"observed_clocks", {{"2", 25000}, {"4", 12500}}}});
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 25000u);
    EXPECT_EQ(memory, 25000u) << "twice channel A's clock";
}

TEST(GVClockObservation, CounterNamesAndRefusedIds)
{
    ASSERT_NE(StartGorvale(kZibenId), 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
    // Counter ids run from 0 to 19. DISPCLK is the last of them here, but signal 24 in the table
    // of scopable signals.
    ASSERT_TRUE(Observation().GetClockCounterName(19, name));
    EXPECT_STREQ(name, "DISPCLK                    ");
    EXPECT_FALSE(Observation().GetClockCounterName(20, name));
    std::uint32_t clock = 7;
    EXPECT_FALSE(Observation().GetClockMeasured(20, &clock));
    // A refused measurement leaves the caller's value as it was.
    EXPECT_EQ(clock, 7u);
    EXPECT_EQ(LogLines("GetClockCounterName() - counter ID = 20 not supported.").size(), 1u);
    EXPECT_EQ(LogLines("GetClockMeasured() - counter ID = 20 not supported.").size(), 1u);
    EXPECT_TRUE(Observation().QueryCapability());
}

}  // namespace
}  // namespace pravik::test
