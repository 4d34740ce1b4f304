// The Yarrel compute-unit count and leakage id through the identification exports over the
// sim: the CU masks 0x226F/0x2270 of two shader engines of two arrays each behind 0xC200, and
// the leakage id in efuse bits 301 to 310.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/hwid_control.h"
#include "pravik/families/yarrel/yarrel_hwid_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/cu_count_failure.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The cases load CU masks or fuse words into a simulated board, start it, and compare what the
// exports answer with values worked out by hand. Inactive and fused masks each take units away on
// their own, and the bus trace shows in which order the arrays were selected. The leakage cases
// place an id between two set neighbour bits, so a field read one bit too wide gives a wrong id.
// Sentinel values in the outputs show whether a call wrote them.
struct CUCase {
    std::array<const char*, 4> inactive;  // of copy 2 x engine + array
    std::array<const char*, 4> fused;
    const char* selector;  // 0xC200 before the count
    std::uint32_t units;
};

class YarrelCUs : public testing::TestWithParam<CUCase> {};

// The middle case loses 16 units to the inactive mask of copy 2 and 12 to the fused mask of copy
// 3: 64 - 16 - 12 = 36.
TEST_P(YarrelCUs, ActiveUnitsOfBothEnginesAndTheSelectorRestored)
{
    const CUCase& c = GetParam();
    YarrelBoard board = YarrelApuBoard();
    for (std::size_t copy = 0; copy < 4; ++copy) {
        board.block["inactive_cus"][std::to_string(copy)] = c.inactive[copy];
        board.block["fused_cus"][std::to_string(copy)] = c.fused[copy];
    }
    board.registers = {{"0xC200", c.selector}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::string expected = std::to_string(c.units) + " Active CUs";
    char text[32] = {};
    ASSERT_EQ(PRAVIK_GetCUConfig(handle, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_EQ(text, expected);
    // Taken after the first count, so that the writes compared below belong to the processor count
    // alone.
    const std::size_t before = TraceLines().size();
    std::uint32_t processors = 0;
    ASSERT_TRUE(YarrelBoard::Device().GetHWIDControl()->GetStreamProcessorCount(&processors));
    EXPECT_EQ(processors, c.units * 64u);
    const std::uint32_t saved = std::stoul(c.selector, nullptr, 16);
    // Bits 28:24 of the old selector survive the count: 0xE1FFFFFF gives 0x41000000. Bit 8 then
    // picks the array and bit 16 the engine.
    const std::uint32_t kept = (saved & 0x1F000000) | 0x40000000;
    EXPECT_EQ(
        RegisterWrites(0xC200, before),
        (std::vector<std::uint32_t>{kept, kept | 0x100, kept | 0x10000, kept | 0x10100, saved}))
        << "engines 0 and 1, arrays 0 and 1 of each, then the selector as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, YarrelCUs,
    testing::Values(
        CUCase{{"0", "0", "0", "0"}, {"0", "0", "0", "0"}, "0x00FFFFFF", 64},  // every unit
        CUCase{{"0", "0", "0xFFFF0000", "0"}, {"0", "0", "0", "0xFFF00000"}, "0xE1FFFFFF", 36},
        CUCase{{"0x0000FFFF", "0xFFFF0000", "0xFFFF0000", "0xFFFF0000"},
               {"0xFFFE0000", "0", "0", "0"},
               "0x1F000000",
               1}));  // bits 15:0 hold no units

// Efuse bits 301 to 310 are bits 22:13 of fuse word 9; bits 300 and 311 set beside them.
struct LeakageCase {
    std::uint32_t id;
    float current;
};

class YarrelLeakage : public testing::TestWithParam<LeakageCase> {};

TEST_P(YarrelLeakage, IdFromTheFusesAndItsLeakage)
{
    YarrelBoard board = YarrelApuBoard();
    // An id must stay within 10 bits, or it runs into bit 23. Id 341 gives 0x2AA000, and 0xAAB000
    // with both neighbours.
    board.block["fuses"] = {{"9", 0x801000u | GetParam().id << 13}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t id = 7;
    float current = 0.0f;
    ASSERT_EQ(PRAVIK_GetLeakageID(handle, &id, &current), PRAVIK_RESULT_OK);
    EXPECT_EQ(id, GetParam().id);
    EXPECT_EQ(current, GetParam().current) << "0.05 x 1000 ^ (id / 1023)";
}

// The comparison is exact, so the last digit matters. Id 341 is a third of 1023, which makes the
// factor 10 and the result 0.5.
INSTANTIATE_TEST_SUITE_P(Ids, YarrelLeakage,
                         testing::Values(LeakageCase{0, 0.05f}, LeakageCase{1023, 50.0f},
                                         LeakageCase{341, 0.5f}, LeakageCase{682, 5.0f},
                                         // 0x1.9c600ap-5 with a double-precision 0.05
                                         LeakageCase{1, 0x1.9c600cp-5f}));

TEST(YarrelHwid, NoHardwareIdWordAndATightBuffer)
{
    const DeviceHandle handle = YarrelApuBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t word = 7;
    EXPECT_FALSE(YarrelBoard::Device().GetHWIDControl()->GetHWConfigRegister(&word));
    // The text has 13 characters and its terminator makes 14, so this buffer is one byte short.
    char tight[13] = {'x'};
    EXPECT_NE(PRAVIK_GetCUConfig(handle, tight, sizeof tight), PRAVIK_RESULT_OK)
        << "\"64 Active CUs\" needs 14 bytes";
    // The refused call must not leave a cut-off text behind.
    EXPECT_EQ(tight[0], 'x');
}

TEST(YarrelHwid, AFailedCountNamesTheYarrelClass)
{
    ASSERT_NE(YarrelApuBoard().Start(), 0u);
    ExpectCUCountFailuresNamed<CYarrelHWIDControl>(&YarrelBoard::Device(), "CYarrelHWIDControl");
}

}  // namespace
}  // namespace pravik::test
