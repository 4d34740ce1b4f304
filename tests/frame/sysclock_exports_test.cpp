// The system clock-generator exports over the clock chips on the simulated southbridge's SMBus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/smbus/cy28rs680_clock_chip.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smbus_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedSysclockValue = 0xCAFE;
constexpr double kUntouchedClock = -7.0;

void StartWithChip(const char* chip)
{
    Southbridge southbridge;
    southbridge.chips0 = {{{"chip", chip}, {"address", 0xD2}}};
    InstallSouthbridge(southbridge);
}

sim::Cy28rs680ClockChip& Cy28rs680()
{
    return *HostAt(kSmbusBase0).ChipAt<sim::Cy28rs680ClockChip>(0xD2);
}

TEST(SystemClockExports, TheCY28RS680ServesItsThreeSources)
{
    StartWithChip("cy28rs680");
    std::uint32_t support = kUntouchedSysclockValue;
    ASSERT_EQ(PRAVIK_SYSCLOCK_QuerySupport(2, &support), PRAVIK_RESULT_OK);
    EXPECT_EQ(support, 3u);
    double clock = kUntouchedClock;
    ASSERT_EQ(PRAVIK_SYSCLOCK_GetClock(0, &clock), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(clock, 200.0);
    ASSERT_EQ(PRAVIK_SYSCLOCK_SetClock(2, 110.9), PRAVIK_RESULT_OK);
    EXPECT_EQ(Cy28rs680().Register(8), 491 - 256) << "110 MHz, the code at or below it";
    EXPECT_THAT(LogLines("PRAVIK_SYSCLOCK_SetClock"),
                ElementsAre("(Debug) PRAVIK_SYSCLOCK_SetClock() - target clock = 110.9"));

    EXPECT_EQ(PRAVIK_SYSCLOCK_SetClock(2, 133.9), PRAVIK_RESULT_FAILED) << "past the SRC codes";
    EXPECT_EQ(Cy28rs680().Register(8), 491 - 256);
    support = kUntouchedSysclockValue;
    EXPECT_EQ(PRAVIK_SYSCLOCK_QuerySupport(3, &support), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_SYSCLOCK_GetClock(7, &clock), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(support, kUntouchedSysclockValue);
    EXPECT_THAT(LogLines("not recognized"),
                ElementsAre("(Debug) PRAVIK_SYSCLOCK_QuerySupport() - source_id = 3 not recognized : map::at",
                            "(Debug) PRAVIK_SYSCLOCK_GetClock() - source_id = 7 not recognized : map::at"));
    EXPECT_THAT(LogLines("InitializeClockChip"), IsEmpty());
}

TEST(SystemClockExports, OutputsWithoutASourceAreNamedOnce)
{
    StartWithChip("ics9lprs47x");
    std::uint32_t support = kUntouchedSysclockValue;
    EXPECT_EQ(PRAVIK_SYSCLOCK_QuerySupport(4, &support), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SYSCLOCK_QuerySupport(6, &support), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SYSCLOCK_QuerySupport(0, &support), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_THAT(LogLines("InitializeClockChip"),
                ElementsAre("(Error) InitializeClockChip() - unrecognized clock entry name found = 'HT Reference'",
                            "(Error) InitializeClockChip() - unrecognized clock entry name found = 'SRC PCIE "
                            "Reference'"));
}

TEST(SystemClockExports, WithoutAGeneratorEveryCallLooksAgainAndFails)
{
    InstallSouthbridge(Southbridge{});
    std::uint32_t support = kUntouchedSysclockValue;
    double clock = kUntouchedClock;
    EXPECT_EQ(PRAVIK_SYSCLOCK_SetClock(0, 100.0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SYSCLOCK_GetClock(0, &clock), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SYSCLOCK_QuerySupport(0, &support), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(support, kUntouchedSysclockValue);
    EXPECT_EQ(clock, kUntouchedClock);
    EXPECT_EQ(LogLines("InitializeClockChip() - clock chip support not available").size(), 3u);
    EXPECT_EQ(LogLines("Failed to initialize system clock chip.").size(), 1u);

    EXPECT_EQ(PRAVIK_SYSCLOCK_SetClock(0, -1.0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("megahertz"),
                ElementsAre("(Error) PRAVIK_ERROR : PRAVIK_SYSCLOCK_SetClock() - megahertz -1 is no frequency "
                            "from 0 to 4294967295 MHz"));
}

}  // namespace
}  // namespace pravik::test
