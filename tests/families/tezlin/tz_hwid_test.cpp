// The Tezlin compute-unit count through the identification exports over the sim: the inactive
// masks 0x226F/0x2270 of the two shader arrays behind 0xC200.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/hwid_control.h"
#include "pravik/families/tezlin/tezlin_hwid_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/cu_count_failure.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

struct CUCase {
    const char* fused0;
    const char* fused1;
    const char* inactive0;
    const char* inactive1;
    std::uint32_t units;
};

class TezlinCUs : public testing::TestWithParam<CUCase> {};

TEST_P(TezlinCUs, ActiveComputeUnitsOfBothArrays)
{
    const CUCase& c = GetParam();
    TezlinBoard board = TezlinApuBoard();
    board.block["fused_cus"] = {{"0", c.fused0}, {"1", c.fused1}};
    board.block["inactive_cus"] = {{"0", c.inactive0}, {"1", c.inactive1}};
    board.registers = {{"0xC200", "0xE1FFFFFF"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::string expected = std::to_string(c.units) + " Active CUs";
    char text[32] = {};
    ASSERT_EQ(PRAVIK_GetCUConfig(handle, text, sizeof text), PRAVIK_RESULT_OK) << expected;
    EXPECT_EQ(text, expected);
    std::uint32_t processors = 0;
    ASSERT_TRUE(TezlinBoard::Device().GetHWIDControl()->GetStreamProcessorCount(&processors));
    EXPECT_EQ(processors, c.units * 64u);
    EXPECT_EQ(RegisterWrites(0xC200),
              (std::vector<std::uint32_t>{0x41000000, 0x41000100, 0xE1FFFFFF, 0x41000000,
                                          0x41000100, 0xE1FFFFFF}))
        << "each count: engine 0, arrays 0 and 1, then the selector as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, TezlinCUs,
    testing::Values(CUCase{"0", "0", "0", "0", 32},                   // every unit active
                    CUCase{"0xFFF00000", "0xFFF00000", "0", "0", 8},  // four units an array
                    CUCase{"0x0000FFFF", "0", "0xFFFF0000", "0xFFFE0000", 1}));  // 15:0 no units

TEST(TezlinHwid, TightBufferAndNoLeakageId)
{
    TezlinBoard board = TezlinApuBoard();
    board.block["inactive_cus"] = {{"0", "0xFFFF0000"}, {"1", "0xFFFC0000"}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char tight[12] = {'x'};
    EXPECT_NE(PRAVIK_GetCUConfig(handle, tight, sizeof tight), PRAVIK_RESULT_OK)
        << "\"2 Active CUs\" needs 13 bytes";
    EXPECT_EQ(tight[0], 'x');
    char fits[13] = {};
    ASSERT_EQ(PRAVIK_GetCUConfig(handle, fits, sizeof fits), PRAVIK_RESULT_OK);
    EXPECT_STREQ(fits, "2 Active CUs");
    std::uint32_t id = 7;
    float current = 0.0f;
    EXPECT_NE(PRAVIK_GetLeakageID(handle, &id, &current), PRAVIK_RESULT_OK);
}

TEST(TezlinHwid, AFailedCountNamesTheTezlinClass)
{
    ASSERT_NE(TezlinApuBoard().Start(), 0u);
    ExpectCUCountFailuresNamed<CTezlinHWIDControl>(&TezlinBoard::Device(), "CTezlinHWIDControl");
}

}  // namespace
}  // namespace pravik::test
