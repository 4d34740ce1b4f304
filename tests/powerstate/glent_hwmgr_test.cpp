#include <gtest/gtest.h>

#include "tests/powerstate/glent_power_board.h"

namespace pravik::test {
namespace {

class GlentBackEnd : public GlentBoardBackEnd, public testing::Test {};

TEST_F(GlentBackEnd, StartsOnTheBoardThroughWMInitialize)
{
    Start();
    EXPECT_EQ(hwMgr->chipFamily, 95u);
    EXPECT_EQ(hwMgr->unInitialize, ZylGlent_UnInitialize);
    EXPECT_NE(hwMgr->pABM, nullptr);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

}  // namespace
}  // namespace pravik::test
