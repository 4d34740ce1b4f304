// The Yarrel graphics engine's soft reset and status items, and the video engines' power gating
// (bits 2 and 1 of SMU 0xC020029C), through the exports over the sim.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_video.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/reset_status_items.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGraphicsEngine = 1;

class YarrelReset : public YarrelBoards {};

TEST_P(YarrelReset, PulsesAndStatusItems)
{
    YarrelBoard board = Board();
    board.registers = {{"0x2418", "0x5678"}, {"0x2004", "0x0000000F"}, {"0x200F", "0x80000000"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const ResetPulse pulses[] = {
        {0xFFFFFFFF, 0xF0001},  // every branch but RLC
        {0x4, 0x4},             // RLC alone
        {0x30002, 0x30000},     // bits outside the six dropped
    };
    ExpectResetPulses(handle, pulses, 0x5678);
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_RESET_GetStatusCount(handle, kGraphicsEngine, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 95u);
    const ResetStatusItem items[] = {
        {0, "ME0PIPE0_CMDFIFO_AVAIL", 15},
        {94, "CB_BUSY (SE3)", 1},
    };
    ExpectResetStatusItems(handle, items);
}

INSTANTIATE_TEST_SUITE_P(Boards, YarrelReset, kYarrelBoards, YarrelBoardName);

struct GatingCase {
    const char* gating;
    std::uint32_t decoder;  // 2 powered off, 0 idle
    std::uint32_t encoder;  // 2 powered off, 0 idle (no encoder status)
};

class YarrelVideoGating : public testing::TestWithParam<GatingCase> {};

TEST_P(YarrelVideoGating, DecoderByBit2EncoderByBit1)
{
    YarrelBoard board = YarrelApuBoard();
    board.block["smu"] = {{"0xC020029C", GetParam().gating}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().decoder);
    state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().encoder);
}

INSTANTIATE_TEST_SUITE_P(Bits, YarrelVideoGating,
                         testing::Values(GatingCase{"0x4", 2, 0}, GatingCase{"0x2", 0, 2},
                                         GatingCase{"0x6", 2, 2}, GatingCase{"0x1", 0, 0}));

}  // namespace
}  // namespace pravik::test
