// The Glent internal thermal controller with the Glent back end on the simulated Glent board.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/glent/glent_thermal.h"
#include "tests/powerstate/glent_power_board.h"

namespace pravik::test {
namespace {

// The Glent back end on the Glent board: its table names controller 14, so start-up installs
// this controller, which works on the APU's own registers.
class GlentBoardThermal : public GlentBoardBackEnd, public testing::Test {};

TEST_F(GlentBoardThermal, TheBackEndTakesTheGlentController)
{
    sim::WattmodeTable table = GlentBoardTable();
    table.thermalController = {.type = WM_ThermalController_Glent};
    Start(GlentPowerBoard(table));
    ASSERT_EQ(hwMgr->functions.getTemperature, Glent_Thermal_GetTemperature);
    WM_TemperatureRange range{-5000, 100000};
    ASSERT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->setTemperatureRangeTable, &range, nullptr), 1u);
    EXPECT_EQ(Register(0x1CD) >> 8 & 0xFFFF, 49u << 8 | 149);
    SetRegister(0x19E, 0x75);
    std::uint32_t temperature = 0;
    ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
    EXPECT_EQ(temperature, 68000u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

}  // namespace
}  // namespace pravik::test
