// The Varrow clock observation control on a simulated Varrow board: the 35 scopable signals
// routed to the two clock test pins through the SMC's routing registers, and the frequency
// counter measuring the 23 measurable ones, through the clock exports down to the registers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "pravik/frame/pravik_clock.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kClkTestA = 3;
constexpr std::uint32_t kClkTestB = 4;
constexpr std::uint32_t kModeControl = 0xC050014C;
constexpr std::uint32_t kSelectControl = 0xC05001B0;
constexpr std::uint32_t kClockCounterControl = 0xC05001C0;

// Signal ids of the table.
constexpr std::uint32_t kSpllPreRef = 0;
constexpr std::uint32_t kBusClock = 4;
constexpr std::uint32_t kMclkA = 19;
constexpr std::uint32_t kMclkE = 20;
constexpr std::uint32_t kMclkB = 21;

DeviceHandle StartWithObservedClocks()
{
    VarrowBoard board = VarrowChipBoard();
    // Leaf SCLK 200 MHz, core MCLK channel A 125 MHz and channel E 100 MHz: the 15-bit count
    // reaches 258 MHz.
    board.block["observed_clocks"] = {{"1", 2700}, {"3", 20000}, {"15", 12500}, {"47", 10000}};
    board.block["smc_registers"] = {{"0xC050014C", "0xFFFFFF00"}, {"0xC05001B0", "0x00005500"}};
    return board.Start();
}

TEST(VRClockObservation, RoutesASignalToATestPinByModeAndSelect)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kMclkA), PRAVIK_RESULT_OK);
    EXPECT_EQ(PeekSmc(kModeControl), 0xFFFFFF07u) << "mode 7 on A: bit 8, not 7";
    EXPECT_EQ(PeekSmc(kSelectControl), 0x0000550Fu) << "channel bit 27 clear";
    EXPECT_EQ(LogLines("CVarrowClockObservationControl::SetCGClockOutputPinControl --  control = "
                       "3 val = 13")
                  .size(),
              1u);

    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestB, kBusClock),
              PRAVIK_RESULT_OK)
        << "a signal without a channel goes with any select mode";
    EXPECT_EQ(PeekSmc(kModeControl), 0xFFFFFF07u) << "B leaves bits 7 and 8";
    EXPECT_EQ(PeekSmc(kSelectControl), 0x0800000Fu) << "select 0 in bits 15:8, bit 27 set";

    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kSpllPreRef),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(PeekSmc(kModeControl), 0xFFFFFE80u) << "mode 0 on A: bit 7, not 8";
}

// Once a pin carries channel A, the other pin refuses channel E but takes channel B.
TEST(VRClockObservation, ThePinsKeepOneChannelSelectMode)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestA, kMclkA), PRAVIK_RESULT_OK);
    const std::uint32_t select = PeekSmc(kSelectControl);
    EXPECT_NE(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestB, kMclkE), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowClockObservationControl::SetCGClockOutputPinControl() - select "
                       "mode of CLKTESTA and CLKTESTB must be the same.")
                  .size(),
              1u);
    EXPECT_EQ(PeekSmc(kSelectControl), select);
    EXPECT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, kClkTestB, kMclkB), PRAVIK_RESULT_OK);
}

struct RefusedRoute {
    std::uint32_t control;
    std::uint32_t signal;
    const char* line;
};

class VRRefusedRoute : public ::testing::TestWithParam<RefusedRoute> {};

TEST_P(VRRefusedRoute, TouchesNoRegister)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    const std::size_t trace = TraceLines().size();
    EXPECT_NE(
        PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, GetParam().control, GetParam().signal),
        PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(GetParam().line).size(), 1u);
    EXPECT_TRUE(RegisterWrites(0x82, trace).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VRRefusedRoute,
    ::testing::Values(
        RefusedRoute{0, kBusClock,
                     "CVarrowClockObservationControl::SetCGClockOutputPinControl() - control ID "
                     "= 0 not supported."},
        RefusedRoute{2, kBusClock,
                     "CVarrowClockObservationControl::SetCGClockOutputPinControl() - control ID "
                     "= 2 not supported."},
        RefusedRoute{kClkTestA, 35,
                     "CVarrowClockObservationControl::SetCGClockOutputPinControl() - counter ID "
                     "= 35 not supported."}));

TEST(VRClockObservation, DescribesTheSignalsByName)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    std::array<char, PRAVIK_CLOCK_TEXT_SIZE> text{};
    ASSERT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 0, 34, text.data()),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(text.data(), "CONSTANT_1");
    EXPECT_NE(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 0, 35, text.data()),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowClockObservationControl::GetCGOutputClockDescription() - Scopable "
                       "signal ID = 35 not supported.")
                  .size(),
              1u);
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 2), PRAVIK_RESULT_OK);
}

struct CounterCase {
    std::uint32_t counter;
    const char* name;
    std::uint32_t clock;
    std::uint32_t control;  // the counter control once started (bit 17 cleared)
};

class VRCounter : public ::testing::TestWithParam<CounterCase> {};

// The name is padded to 27 characters; the count f x 127 / 100 gives f back.
TEST_P(VRCounter, MeasuresTheCountersClockWithItsName)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    std::array<char, PRAVIK_CLOCK_TEXT_SIZE> name{};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name.data(), GetParam().counter, &clock),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(name.data()), GetParam().name);
    EXPECT_EQ(clock, GetParam().clock);
    EXPECT_EQ(PeekSmc(kClockCounterControl), GetParam().control);
}

INSTANTIATE_TEST_SUITE_P(
    Counters, VRCounter,
    ::testing::Values(CounterCase{1, "Crystal clock (XTALIN)     ", 2700, 0x1FC01},
                      CounterCase{3, "Leaf SCLK (from CG)        ", 20000, 0x1FC03},
                      CounterCase{15, "Core MCLK, channel A       ", 12500, 0x1FC0F},
                      CounterCase{16, "Core MCLK, channel E       ", 10000, 0x5FC0F},
                      CounterCase{22, "Core MCLK, channel H       ", 0, 0x5FC12}));

TEST(VRClockObservation, CounterPastTheLastIsOutOfRange)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    std::array<char, PRAVIK_CLOCK_TEXT_SIZE> name{'x'};
    std::uint32_t clock = 7;
    EXPECT_NE(PRAVIK_CLOCK_GetClockCounter(handle, name.data(), 23, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowGraphicsDevice::GetClockFromCounter() - measured clock ID = 23 out "
                       "of range.")
                  .size(),
              1u);
    EXPECT_EQ(name[0], 'x');
    EXPECT_EQ(clock, 7u);
}

// Engine clock as measured, memory clock twice channel A's.
TEST(VRClockObservation, RealTimeClocksAreLeafSclkAndTwiceMclk)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 20000u);
    EXPECT_EQ(memory, 25000u);
}

// A counter that never stops is given up after its bounded poll; the clocks are not reported.
TEST(VRClockObservation, CounterThatNeverSettlesFailsTheMeasurements)
{
    const DeviceHandle handle = StartWithObservedClocks();
    ASSERT_NE(handle, 0u);
    VarrowSmc().Counter().SetNeverSettles(true);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    EXPECT_NE(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CVarrowClockObservationControl::GetClockMeasured() - timeout while "
                       "waiting for counter to stop.")
                  .size(),
              1u);
}

}  // namespace
}  // namespace pravik::test
