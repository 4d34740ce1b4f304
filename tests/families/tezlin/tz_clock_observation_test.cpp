// The Tezlin clock observation control through the clock-counter exports on a simulated Tezlin
// APU: the twelve padded names, LCLK and SCLK on the dedicated counter, the others on the general
// counters, and the ids it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/tezlin/tezlin_clock_observation_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGeneralControl = 0xC0500400;

// LCLK at 200 MHz and SCLK at 250 MHz on the dedicated counter; counts of the general counters,
// one past what 32 bits hold once multiplied by 100.
DeviceHandle StartObservationBoard(std::uint32_t control = 0, std::uint32_t runningReads = 3)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["dedicated_clocks"] = {{"4", 20000}, {"5", 25000}};
    board.block["dedicated_running_reads"] = runningReads;
    board.block["general_counts"] = {{"2", 123456}, {"9", 50000000}, {"10", 1}};
    board.block["smu"] = {{"0xC0500400", control}};
    return board.Start();
}

std::string Padded(const char* name)
{
    std::string padded(name);
    padded.resize(27, ' ');
    return padded;
}

struct CounterCase {
    std::uint32_t id;
    const char* name;
    std::uint32_t clock;
};

class TZClockCounter : public testing::TestWithParam<CounterCase> {};

// The name filled up to 27 characters and the clock: the dedicated count x 100 / 127, the general
// count itself (also past 42,949,673).
TEST_P(TZClockCounter, GivesThePaddedNameAndTheMeasuredClock)
{
    const DeviceHandle handle = StartObservationBoard();
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
    std::uint32_t clock = 7;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, GetParam().id, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(std::string(name), Padded(GetParam().name));
    EXPECT_EQ(clock, GetParam().clock);
    EXPECT_EQ(TezlinSmuWord(kGeneralControl) & 1u, 0u) << "the general counters are stopped";
}

INSTANTIATE_TEST_SUITE_P(Clocks, TZClockCounter,
                         testing::Values(CounterCase{0, "LCLK", 20000},
                                         CounterCase{11, "SCLK", 25000},
                                         CounterCase{2, "VCO8", 123456},
                                         CounterCase{9, "VCLK", 50000000},
                                         CounterCase{10, "DCLK", 1}, CounterCase{8, "ECLK", 0}));

// The count still runs for a while after the start; only two equal reads end the wait.
TEST(TZClockObservation, TheDedicatedCountIsTakenOnceItStops)
{
    const DeviceHandle handle = StartObservationBoard(0, 20);
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0;
    std::uint32_t link = 0;
    EXPECT_EQ(PRAVIK_CLOCK_RealTimeClockInfo(handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &link, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 25000u);
    EXPECT_EQ(link, 20000u);
    // Select 4 (LCLK) last, bits 15:8 armed and bit 15 cleared to start.
    EXPECT_EQ(TezlinSmuWord(0xC020003C) & 0xFFFF, 0x7F04u);
}

// A period of 100 already set is kept; only bit 0 changes.
TEST(TZClockObservation, AGeneralMeasurementOnlyTogglesTheEnable)
{
    const DeviceHandle handle = StartObservationBoard(0x100C8);
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 2, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 123456u);
    EXPECT_EQ(TezlinSmuWord(kGeneralControl), 0x100C8u);
}

// DIV1PLLCLK is listed but not measured: the counters start and stop, and the export fails.
TEST(TZClockObservation, DivOnePllIsNotMeasured)
{
    const DeviceHandle handle = StartObservationBoard(0x5);
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = "x";
    std::uint32_t clock = 7;
    EXPECT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 1, &clock), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(clock, 7u);
    EXPECT_STREQ(name, "x");
    EXPECT_EQ(LogLines("CTezlinClockObservationControl::GetClockMeasured() - counter ID = 1 not "
                       "supported.")
                  .size(),
              1u);
    EXPECT_EQ(TezlinSmuWord(kGeneralControl), 0xC8u) << "the period set to 100, counting stopped";
}

// Ids past the twelve: the device says so at Debug, the control at Error.
TEST(TZClockObservation, IdsPastTheTableAreRefused)
{
    const DeviceHandle handle = StartObservationBoard();
    ASSERT_NE(handle, 0u);
    char name[PRAVIK_CLOCK_TEXT_SIZE] = {};
    std::uint32_t clock = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 12, &clock), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Debug) CTezlinGraphicsDevice::GetClockFromCounter() - measured clock ID = "
                       "12 out of range.")
                  .size(),
              1u);
    CClockObservationControl* control = TezlinBoard::Device().GetClockObservationControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetClockCounterCount(), 12u);
    EXPECT_FALSE(control->GetClockCounterName(12, name));
    EXPECT_FALSE(control->GetClockMeasured(0x1000C, &clock));
    EXPECT_EQ(LogLines("(Error) CTezlinClockObservationControl::GetClockCounterName() - counter ID "
                       "= 12 not supported.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Error) CTezlinClockObservationControl::GetClockMeasured() - counter ID = "
                       "12 not supported.")
                  .size(),
              1u);
    EXPECT_EQ(control, TezlinBoard::Device().GetClockObservationControl());
    EXPECT_EQ(LogLines("== Clock Observation Control ==").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
