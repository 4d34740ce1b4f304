// A power level on the shipped Tezlin machine file: the level's engine clock is programmed
// through the clock control's own path, not through the power-state table.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_wattmode_levels.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(ShippedTezlinPowerLevel, TheMiddleLevelSetsItsEngineClock)
{
    std::ifstream in(MachineFile("tezlin"));
    const DeviceHandle handle = StartMachine(nlohmann::json::parse(in));
    ASSERT_NE(handle, 0u);
    std::uint32_t before = 0;
    double divider = 0.0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, 0, &before, &divider), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_SetPowerLevel(handle, 50), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CTezlinPowerManagementControl::GetPowerLevelEntry() - level = 50, VDDNB = "
                       "1550, SCLK = 55000")
                  .size(),
              1u);
    std::uint32_t after = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, 0, &after, &divider), PRAVIK_RESULT_OK);
    EXPECT_NE(after, before) << "the SCLK divider is programmed";
    std::uint32_t level = 0;
    ASSERT_EQ(PRAVIK_WM_GetPowerLevel(handle, &level, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 50u);
    EXPECT_TRUE(LogLines("Failed to apply new clock and voltage settings.").empty());
}

}  // namespace
}  // namespace pravik::test
