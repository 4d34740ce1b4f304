// The Tezlin video decoder's power gating, bit 2 of SMU 0xC020029C, through the QVX status
// export over the sim.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik_video.h"
#include "tests/families/tezlin/tezlin_board.h"

namespace pravik::test {
namespace {

struct GatingCase {
    const char* gating;
    std::uint32_t state;  // 2 powered off, 0 idle
};

class TezlinQVXGating : public testing::TestWithParam<GatingCase> {};

TEST_P(TezlinQVXGating, DecoderGatedByBit2Only)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["smu"] = {{"0xC020029C", GetParam().gating}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Bits, TezlinQVXGating,
                         testing::Values(GatingCase{"0x4", 2}, GatingCase{"0x6", 2},
                                         GatingCase{"0x2", 0}, GatingCase{"0x0", 0}));

}  // namespace
}  // namespace pravik::test
