// The Calvik video decoder and encoder status through the QVX and QVN status exports on a
// simulated Calvik: the power bits 15:8 of SMU 0x1F150 (decoder) and 0x1F14C (encoder), then the
// decoder's status bit 1 (MM 0x3DAF) or the encoder's bits 7:1 (MM 0x8001).
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_video.h"
#include "tests/families/calvik/calvik_board.h"

namespace pravik::test {
namespace {

struct VideoCase {
    std::uint32_t power;   // SMU power word
    std::uint32_t status;  // MM status dword
    std::uint32_t state;   // 2 powered off, 1 active, 0 idle
};

DeviceHandle StartWith(std::uint32_t powerAddress, std::uint32_t power, const char* statusIndex,
                       std::uint32_t status)
{
    CalvikBoard board = CalvikApuBoard();
    SetSmu(board, powerAddress, power);
    board.registers = {{statusIndex, status}};
    return board.Start();
}

class CalvikDecoderStatus : public testing::TestWithParam<VideoCase> {};

TEST_P(CalvikDecoderStatus, PowerFromTheSmuThenTheDecoderStatus)
{
    const DeviceHandle handle = StartWith(0x1F150, GetParam().power, "0x3DAF", GetParam().status);
    ASSERT_NE(handle, 0u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Words, CalvikDecoderStatus,
                         testing::Values(VideoCase{0xFF, 0x2, 2}, VideoCase{0x0, 0x2, 2},
                                         VideoCase{0x100, 0x2, 1}, VideoCase{0x100, 0x0, 0},
                                         VideoCase{0xFF00, 0x1, 0}));

class CalvikEncoderStatus : public testing::TestWithParam<VideoCase> {};

TEST_P(CalvikEncoderStatus, PowerFromTheSmuThenTheEncoderStatus)
{
    const DeviceHandle handle = StartWith(0x1F14C, GetParam().power, "0x8001", GetParam().status);
    ASSERT_NE(handle, 0u);
    std::uint32_t supported = 0;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 0, &supported), PRAVIK_RESULT_OK);
    EXPECT_EQ(supported, 1u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Words, CalvikEncoderStatus,
                         testing::Values(VideoCase{0xFF, 0x2, 2}, VideoCase{0x100, 0x1, 0},
                                         VideoCase{0x100, 0x2, 1}, VideoCase{0x8000, 0x80, 1},
                                         VideoCase{0x8000, 0x100, 0}));

}  // namespace
}  // namespace pravik::test
