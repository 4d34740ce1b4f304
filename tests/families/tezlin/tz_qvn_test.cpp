// The Tezlin video encoder's power gating, bit 1 of SMU 0xC020029C, and the Calvik encoder
// status behind it, through the QVN status export over the sim.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik_video.h"
#include "tests/families/tezlin/tezlin_board.h"

namespace pravik::test {
namespace {

struct EncoderCase {
    const char* gating;
    std::uint32_t status;  // MM 0x8001
    std::uint32_t state;   // 2 powered off, 1 active, 0 idle
};

class TezlinQVNGating : public testing::TestWithParam<EncoderCase> {};

TEST_P(TezlinQVNGating, EncoderGatedByBit1Only)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["smu"] = {{"0xC020029C", GetParam().gating}};
    board.registers = {{"0x8001", GetParam().status}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t supported = 0;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 0, &supported), PRAVIK_RESULT_OK);
    EXPECT_EQ(supported, 1u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Bits, TezlinQVNGating,
                         testing::Values(EncoderCase{"0x2", 0x2, 2}, EncoderCase{"0x6", 0x0, 2},
                                         EncoderCase{"0x4", 0x2, 1}, EncoderCase{"0x0", 0x80, 1},
                                         EncoderCase{"0x0", 0x1, 0}));

}  // namespace
}  // namespace pravik::test
