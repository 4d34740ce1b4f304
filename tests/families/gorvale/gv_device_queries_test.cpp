// The Gorvale device's register-level queries on a simulated board: the revision by chip, the
// VID register offset, the status value and flags, and the SMC's indirect space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

struct RevisionCase {
    std::uint16_t chip;
    std::uint32_t field;  // bits 31:28 of 0x4C
    std::uint32_t revision;
};

// The export gives 8 for a revision the chip does not have (all ones).
constexpr std::uint32_t kNoRevision = 8;

class GVRevision : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(GVRevision, ComesFromTheChipsTable)
{
    GorvaleBoard board = GorvaleChipBoard(GetParam().chip);
    board.registers = {{"0x4C", (GetParam().field << 28) | 0x0ABCDEFu}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t revision = 0;
    ASSERT_EQ(PRAVIK_GetASICRevisionId(handle, &revision), PRAVIK_RESULT_OK);
    EXPECT_EQ(revision, GetParam().revision);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, GVRevision,
    ::testing::Values(RevisionCase{kBorrakId, 0, 4}, RevisionCase{kBorrakId, 1, 6},
                      RevisionCase{kBorrakId, 2, 7}, RevisionCase{kBorrakId, 3, kNoRevision},
                      RevisionCase{kLumetId, 1, 5}, RevisionCase{kLumetId, 2, kNoRevision},
                      RevisionCase{kZibenId, 0, 4}, RevisionCase{kQuarnId, 15, kNoRevision}));

TEST(GVDeviceQueries, VidRegister490MovesByBit6Of480)
{
    GorvaleBoard board = OstrelBoard();
    board.registers = {{"480", "0x40"}};
    ASSERT_NE(board.Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(490), 491u);
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(414), 414u);
    EXPECT_EQ(LogLines("CGVGraphicsDevice::GetAdjustedVIDRegOffset : org offset = 0x000001ea, "
                       "adjusted offset = 0x000001eb")
                  .size(),
              1u);
}

// A count without its valid bit, or over a divisor of 0, keeps the value read last (0.0 before
// the first).
TEST(GVDeviceQueries, StatusValueKeepsTheLastValidReading)
{
    GorvaleBoard board = BorrakBoard();
    board.registers = {{"0x1E5", "0x00000064"}, {"0x1FF", "0x0000C8"}};
    ASSERT_NE(board.Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    sim::GorvaleRegisterBlock& registers = GorvaleBoard::Registers();
    double value = -1.0;
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    EXPECT_EQ(value, 0.0);
    registers.PokeIndex(0x1E5, 0x10064);
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    EXPECT_DOUBLE_EQ(value, 100.0 * 100 / (200 * 0.5));
    registers.PokeIndex(0x1FF, 0xFFFF0000);
    registers.PokeIndex(0x1E5, 0x10010);
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    EXPECT_DOUBLE_EQ(value, 100.0);
}

struct FlagCase {
    const char* name;
    std::uint32_t reg;
    std::uint32_t value;
    bool sqThrottler;
    bool powerGating;
    bool tmonCalibrated;
};

class GVStatusFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(GVStatusFlags, ReadTheirRegisters)
{
    const FlagCase& test = GetParam();
    GorvaleBoard board = LumetBoard();
    board.registers = {{"0x2396", "0x3FFF3FFF"}, {std::to_string(test.reg), test.value}};
    ASSERT_NE(board.Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.QueryStatusFlag1(), test.sqThrottler);
    EXPECT_EQ(device.QueryStatusFlag2(), test.powerGating);
    EXPECT_EQ(device.QueryStatusFlag3(), test.tmonCalibrated);
}

INSTANTIATE_TEST_SUITE_P(
    Registers, GVStatusFlags,
    ::testing::Values(FlagCase{"AllOff", 0x2396, 0xFFFFFFFFu, false, false, false},
                      FlagCase{"ThrottlerLowHalf", 0x2396, 0x3FFF3FFEu, true, false, false},
                      FlagCase{"PowerGating", 0x310D, 1u, false, true, false},
                      FlagCase{"TmonCalibrated", 0x54, 7u, false, false, true}),
    [](const ::testing::TestParamInfo<FlagCase>& param) { return std::string(param.param.name); });

TEST(GVDeviceQueries, StatusFlagIsTheSmcMessageQ)
{
    GorvaleBoard board = ZibenBoard();
    board.registers = {{"0x8B", "0x51"}};
    ASSERT_NE(board.Start(), 0u);
    bool flag = false;
    ASSERT_TRUE(GorvaleBoard::Device().GetDeviceStatusFlag(&flag));
    EXPECT_TRUE(flag);
    GorvaleBoard::Registers().PokeIndex(0x8B, 0x151);
    ASSERT_TRUE(GorvaleBoard::Device().GetDeviceStatusFlag(&flag));
    EXPECT_FALSE(flag);
}

TEST(GVDeviceQueries, ClockGeneratorRegistersGoThroughTheSmcIndirectPair)
{
    ASSERT_NE(QuarnBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    device.WriteCGIndReg(0x10, 0x1234);
    EXPECT_EQ(RegisterWrites(0x82), (std::vector<std::uint32_t>{0xC0030010}));
    EXPECT_EQ(RegisterWrites(0x83), (std::vector<std::uint32_t>{0x1234}));
    device.ReadCGIndReg(0x20);
    EXPECT_EQ(RegisterWrites(0x82).back(), 0xC0030020u);
}

}  // namespace
}  // namespace pravik::test
