// The Calvik video decoder and encoder status through the QVX and QVN status exports on a
// simulated Calvik: the power bits 15:8 of SMU 0x1F150 (decoder) and 0x1F14C (encoder), which the
// sim's SMU keeps, then the decoder's status bit 1 (MM 0x3DAF) or the encoder's bits 7:1
// (MM 0x8001).
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_video.h"
#include "tests/families/calvik/calvik_board.h"

namespace pravik::test {
namespace {

struct VideoCase {
    bool powered;          // the SMU's power status bits 15:8 set
    std::uint32_t status;  // MM status dword
    std::uint32_t state;   // 2 powered off, 1 active, 0 idle
};

DeviceHandle StartWith(const char* poweredKnob, bool powered, const char* statusIndex,
                       std::uint32_t status)
{
    CalvikBoard board = CalvikApuBoard();
    board.block[poweredKnob] = powered;
    board.registers = {{statusIndex, status}};
    return board.Start();
}

class CalvikDecoderStatus : public testing::TestWithParam<VideoCase> {};

TEST_P(CalvikDecoderStatus, PowerFromTheSmuThenTheDecoderStatus)
{
    const DeviceHandle handle =
        StartWith("qvx_powered", GetParam().powered, "0x3DAF", GetParam().status);
    ASSERT_NE(handle, 0u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVX_GetQVXStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Words, CalvikDecoderStatus,
                         testing::Values(VideoCase{false, 0x2, 2}, VideoCase{true, 0x2, 1},
                                         VideoCase{true, 0x0, 0}, VideoCase{true, 0x1, 0}));

class CalvikEncoderStatus : public testing::TestWithParam<VideoCase> {};

TEST_P(CalvikEncoderStatus, PowerFromTheSmuThenTheEncoderStatus)
{
    const DeviceHandle handle =
        StartWith("qvn_powered", GetParam().powered, "0x8001", GetParam().status);
    ASSERT_NE(handle, 0u);
    std::uint32_t supported = 0;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 0, &supported), PRAVIK_RESULT_OK);
    EXPECT_EQ(supported, 1u);
    std::uint32_t state = 0xCAFE;
    ASSERT_EQ(PRAVIK_QVN_GetQVNStatus(handle, 1, &state), PRAVIK_RESULT_OK);
    EXPECT_EQ(state, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Words, CalvikEncoderStatus,
                         testing::Values(VideoCase{false, 0x2, 2}, VideoCase{true, 0x1, 0},
                                         VideoCase{true, 0x2, 1}, VideoCase{true, 0x80, 1},
                                         VideoCase{true, 0x100, 0}));

}  // namespace
}  // namespace pravik::test
