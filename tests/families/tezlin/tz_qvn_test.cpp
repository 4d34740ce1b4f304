// The Tezlin video encoder's power gating, bit 1 of SMU 0xC020029C, and the Calvik encoder
// status behind it, through the QVN status export over the sim.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/frame/pravik_video.h"
#include "tests/families/tezlin/tezlin_board.h"

namespace pravik::test {
namespace {

// The state the export gives for the gating word and the encoder status MM 0x8001: 2 powered off,
// 1 active, 0 idle; 0xCAFE when the board or the export fails.
std::uint32_t EncoderState(const char* gating, std::uint32_t status)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["smu"] = {{"0xC020029C", gating}};
    board.registers = {{"0x8001", status}};
    std::uint32_t state = 0xCAFE;
    const DeviceHandle handle = board.Start();
    if (handle != 0u && PRAVIK_QVN_GetQVNStatus(handle, 1, &state) != PRAVIK_RESULT_OK) {
        state = 0xCAFE;
    }
    return state;
}

struct EncoderCase {
    const char* gating;
    std::uint32_t status;
    std::uint32_t state;
};

class TezlinQVNGating : public testing::TestWithParam<EncoderCase> {};

TEST_P(TezlinQVNGating, EncoderGatedByBit1OnlyThenTheCalvikStatus)
{
    EXPECT_EQ(EncoderState(GetParam().gating, GetParam().status), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Bits, TezlinQVNGating,
                         testing::Values(EncoderCase{"0x2", 0x2, 2}, EncoderCase{"0x6", 0x0, 2},
                                         EncoderCase{"0x4", 0x2, 1}, EncoderCase{"0x0", 0x80, 1},
                                         EncoderCase{"0x0", 0x1, 0}));

}  // namespace
}  // namespace pravik::test
