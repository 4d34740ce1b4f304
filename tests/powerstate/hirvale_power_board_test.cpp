// The power-state manager's Hirvale back end on a simulated Varrow board, through the
// library's entry points: start-up for family 120, setup, dynamic state management with the
// firmware image uploaded and the SMC started, a change of power state, the disable and the
// tear-down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/powerstate/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale_smc.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

class HirvalePowerBoard : public HirvaleBoardBackEnd, public testing::Test {};

TEST_F(HirvalePowerBoard, RunsFromInitialiseToTearDown)
{
    Start();
    ASSERT_EQ(states.size(), 3u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 1u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(1)), 1u);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_THAT(LogLines("has failed"), IsEmpty());
}

}  // namespace
