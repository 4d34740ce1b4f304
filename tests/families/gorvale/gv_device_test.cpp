// The Gorvale device on simulated boards of each chip: initialisation, the aperture test, the
// video BIOS by the ROM window or the ROM_INDEX/ROM_DATA pair, its reference clock and the
// leakage fuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_thermal.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kScratch = 0x184B;
constexpr std::uint32_t kI2CEngineControl = 0x1834;
constexpr std::uint32_t kLeakageRegister = 0x5D;

class GVChip : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(GVChip, InitializeBuildsTheGorvaleDeviceWithTheImagesReferenceClock)
{
    ASSERT_NE(GorvaleChipBoard(GetParam()).Start(), 0u);

    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetDeviceID(), GetParam());
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_EQ(device.GetROMBaseAddress(), kBoardRomBase);
    EXPECT_EQ(RegisterWrites(kI2CEngineControl).front(), 0x8u);
    EXPECT_EQ(LogLines("Reference Clock = 2700").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Chips, GVChip,
                         ::testing::Values(kBorrakId, kLumetId, kOstrelId, kQuarnId, kZibenId,
                                           0x6780, 0x683F, 0x663F, 0x667F));

TEST(GVDevice, SecondInitializeReturnsAtOnceWithoutALine)
{
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    const std::size_t lines = LogLines().size();
    const std::size_t trace = TraceLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_EQ(TraceLines().size(), trace);
}

struct LeakageCase {
    std::uint16_t chip;
    std::uint32_t id;
    double current;
};

class GVLeakage : public ::testing::TestWithParam<LeakageCase> {};

// The ends of the fuse's range give B and A of the chip's group, the middle B x (A/B)^(512/1023).
TEST_P(GVLeakage, IdGivesTheCurrentOfTheChipGroupsRange)
{
    const LeakageCase& test = GetParam();
    GorvaleBoard board = GorvaleChipBoard(test.chip);
    // Bits outside 13:4 do not count.
    board.registers = {{std::to_string(kLeakageRegister), (test.id << 4) | 0xFFFFC00Fu}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t id = 0;
    float current = 0.0f;
    ASSERT_EQ(PRAVIK_VCTF_GetLeakageID(handle, &id), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_VCTF_GetLeakageCurrentValue(handle, &current), PRAVIK_RESULT_OK);
    EXPECT_EQ(id, test.id);
    EXPECT_NEAR(current, test.current, test.current * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, GVLeakage,
    ::testing::Values(LeakageCase{kOstrelId, 0, 0.001}, LeakageCase{kOstrelId, 1023, 100.0},
                      LeakageCase{kQuarnId, 0, 0.001}, LeakageCase{kQuarnId, 1023, 100.0},
                      LeakageCase{kZibenId, 0, 0.01}, LeakageCase{kZibenId, 1023, 50.0},
                      LeakageCase{kBorrakId, 0, 0.05}, LeakageCase{kBorrakId, 1023, 50.0},
                      LeakageCase{kLumetId, 0, 0.05}, LeakageCase{kLumetId, 1023, 50.0},
                      LeakageCase{kOstrelId, 512, 0.3180122084},
                      LeakageCase{kZibenId, 512, 0.7100564967},
                      LeakageCase{kBorrakId, 512, 1.5864861315}));

const nlohmann::json kScratchMisread = {{"scratch_misreads", {{"0xAA55AA55", "0xAA55AA54"}}}};

TEST(GVDevice, ScratchPatternThatFailsRefusesTheDevice)
{
    GorvaleBoard board = BorrakBoard();
    board.block = kScratchMisread;
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_FALSE(LogLines("CGVGraphicsDevice::TestRegAperture() - scratch reg test failed, exp = "
                          "0xaa55aa55, got = 0xaa55aa54")
                     .empty());
}

// Ziben's mirror test alone passes: the scratch register is not touched.
TEST(GVDevice, ZibenPassesTheApertureTestWithoutTheScratchPatterns)
{
    GorvaleBoard board = ZibenBoard();
    board.block = kScratchMisread;
    EXPECT_NE(board.Start(), 0u);
    EXPECT_TRUE(RegisterWrites(kScratch).empty());
}

TEST(GVDevice, ScratchRegisterKeepsItsValueAfterThePatterns)
{
    GorvaleBoard board = LumetBoard();
    board.registers = {{std::to_string(kScratch), "0x40000002"}};
    ASSERT_NE(board.Start(), 0u);
    const std::vector<std::uint32_t> writes = RegisterWrites(kScratch);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), 0x40000002u);
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kScratch), 0x40000002u);
}

class GVBrokenMirror : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(GVBrokenMirror, RefusesTheDevice)
{
    GorvaleBoard board = GorvaleChipBoard(GetParam());
    board.block = {{"config_mirror", "0x12345678"}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_FALSE(
        LogLines("CGVGraphicsDevice::TestRegAperture() - config space mirror test failed").empty());
    EXPECT_FALSE(
        LogLines("register aperture not available (MM/IO mapped), device not available").empty());
}

INSTANTIATE_TEST_SUITE_P(Chips, GVBrokenMirror, ::testing::Values(kBorrakId, kZibenId));

class GVUlps : public ::testing::TestWithParam<std::uint32_t> {};

// A device in ULPS is refused after its Debug line unless the caller allowed it (flag 0x10); the
// line carries the initialisation's prefix.
TEST_P(GVUlps, DeviceIsRefusedUnlessTheCallerAllowsIt)
{
    GorvaleBoard board = BorrakBoard();
    board.configureFlags = GetParam();
    board.machineSections["display_driver"] = {
        {"adapters", {{{"index", 0}, {"bus", 1}, {"device", 0}, {"function", 0}, {"ulps", true}}}}};
    EXPECT_EQ(board.Start() != 0u, GetParam() != 0u);
    const std::vector<std::string> lines =
        LogLines("CGVGraphicsDevice - ULPS is enabled on this device");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("CGVGraphicsDevice() : "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Flags, GVUlps, ::testing::Values(0u, 0x10u));

TEST(GVDevice, SkippedApertureCheckAcceptsAnyMirror)
{
    GorvaleBoard board = BorrakBoard();
    board.block = {{"config_mirror", "0x12345678"}};
    board.configureFlags = 0x8;
    EXPECT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("CGVGraphicsDevice::TestRegAperture() - m_bSkipRegisterApertureCheck set, "
                       "skipping register aperture check.")
                  .size(),
              1u);
}

// The ROM window 512 KB from the register BAR reads nothing: the image comes through
// ROM_INDEX/ROM_DATA, and the PCI command, ROM BAR and 0x580 get their values back.
TEST(GVDevice, ImageOutsideTheRomWindowIsReadThroughRomIndex)
{
    GorvaleBoard board = BorrakBoard();
    board.imageBase = 0xFA000000;
    board.block = {{"rom_address", "0xFA000000"}};
    board.registers = {{"0x580", "0x100"}};
    ASSERT_NE(board.Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_EQ(LogLines("Read ROM via ROM_INDEX/ROM_DATA, status = 1").size(), 1u);
    EXPECT_EQ(RegisterWrites(0x2A), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(0x580), 0x100u);
    EXPECT_EQ(RegisterWrites(0x580), (std::vector<std::uint32_t>{0x102, 0x100}));
    EXPECT_EQ(device.ReadPCIReg32(0x30) & 1u, 0u);
}

TEST(GVDevice, ImageWithoutReferenceClockAssumes100MHz)
{
    GorvaleBoard board = ZibenBoard();
    board.image = GorvaleBoard::Image(kZibenId, 0);
    board.registers = {{"0x30D5", "5"}};
    ASSERT_NE(board.Start(), 0u);
    CGVGraphicsDevice& device = GorvaleBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(LogLines("cannot obtain reference clock frequency. Assuming XTAL = 100Mhz and this "
                       "may be incorrect.")
                  .size(),
              1u);
    EXPECT_EQ(device.GetMeasuredClock(), 5u * 819200u / 10000u);
    EXPECT_EQ(RegisterWrites(0x30D4), (std::vector<std::uint32_t>{13}));
}

}  // namespace
}  // namespace pravik::test
