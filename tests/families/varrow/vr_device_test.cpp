// The Varrow device on simulated boards: initialisation and its log prefix, the aperture test,
// the post through the video BIOS, the reference clock's three sources, the ROM by the window or
// the SMC's ROM_INDEX/ROM_DATA pair, the GPU clock counter's delay and the status queries.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kI2CEngineControl = 0x1834;
constexpr std::uint32_t kSpllControl = 0xC0500140;
constexpr std::uint32_t kRomControl = 0xC0600000;

class VRChip : public ::testing::TestWithParam<std::uint16_t> {};

// Every line of Initialize carries its prefix; the complete line comes after the prefix is
// given back.
TEST_P(VRChip, InitializeBuildsTheVarrowDeviceWithTheImagesReferenceClock)
{
    ASSERT_NE(VarrowChipBoard(GetParam()).Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_EQ(device.GetDeviceID(), GetParam());
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_EQ(RegisterWrites(kI2CEngineControl).front() & 0x8u, 0x8u);
    const std::vector<std::string> lines = LogLines("CVarrowGraphicsDevice() : ");
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> complete =
        LogLines("CVarrowGraphicsDevice::Initialize() complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].find("CVarrowGraphicsDevice() : "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ids, VRChip, ::testing::Values(0x6640, 0x665F));

TEST(VRDevice, SecondInitializeReturnsAtOnceWithoutAnAccess)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    const std::size_t lines = LogLines().size();
    const std::size_t trace = TraceLines().size();
    EXPECT_TRUE(VarrowBoard::Device().Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_EQ(TraceLines().size(), trace);
}

// A chip not posted (SPLL bypass bit set) runs the image's ASIC-init table, which clears it.
TEST(VRDevice, ChipNotPostedIsPostedThroughTheVideoBios)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["not_posted"] = true;
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("Device not initialized.. calling VANTABIOS command tables").size(), 1u);
    EXPECT_EQ(LogLines("ROMBaseAddress = 0x").size(), 1u);
    EXPECT_EQ(PeekSmc(kSpllControl) & 0x8u, 0u);
}

TEST(VRDevice, PostedChipIsNotPostedAgain)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    EXPECT_TRUE(LogLines("ROMBaseAddress = 0x").empty());
}

// The scratch register gets its value back also after a failed pattern, so that a retest does
// not take the pattern for the register's value.
TEST(VRDevice, FailedScratchPatternRefusesTheDeviceAndRestoresTheRegister)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["scratch_misreads"] = {{"0xAA55AA55", "0xAA55AA54"}};
    board.registers = {{std::to_string(kVrScratch), "0x40000002"}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_FALSE(LogLines("CVarrowGraphicsDevice::TestRegAperture() - scratch reg test failed, "
                          "exp = 0xaa55aa55, got = 0xaa55aa54")
                     .empty());
    EXPECT_EQ(RegisterWrites(kVrScratch).back(), 0x40000002u);
}

TEST(VRDevice, SkippedApertureCheckAcceptsAnyMirror)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["config_mirror"] = "0x12345678";
    board.configureFlags = 0x8;
    EXPECT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("CVarrowGraphicsDevice::TestRegAperture() - m_bSkipRegisterApertureCheck "
                       "set, skipping register aperture check.")
                  .size(),
              1u);
}

class VRUlps : public ::testing::TestWithParam<std::uint32_t> {};

// Alone on the machine, a refused device leaves no device at all.
TEST_P(VRUlps, DeviceIsRefusedUnlessTheCallerAllowsIt)
{
    VarrowBoard board = VarrowChipBoard();
    board.configureFlags = GetParam();
    board.machineSections["display_driver"] = {
        {"adapters", {{{"index", 0}, {"bus", 1}, {"device", 0}, {"function", 0}, {"ulps", true}}}}};
    EXPECT_EQ(board.Start() != 0u, GetParam() != 0u);
    EXPECT_EQ(LogLines("No valid devices found!").empty(), GetParam() != 0u);
}

INSTANTIATE_TEST_SUITE_P(Flags, VRUlps, ::testing::Values(0u, 0x10u));

struct ReferenceClockCase {
    const char* name;
    bool image;
    std::uint16_t imageClock;
    bool crystalCounted;
    std::uint32_t clock;
    const char* line;
};

class VRReferenceClock : public ::testing::TestWithParam<ReferenceClockCase> {};

// An image clock of 0 counts as none: the crystal counter is measured, else 1 is taken.
TEST_P(VRReferenceClock, ComesFromTheFirstSourceThatGivesOne)
{
    const ReferenceClockCase& test = GetParam();
    VarrowBoard board = VarrowChipBoard();
    if (!test.image) {
        board.image.reset();
    } else {
        board.image = VarrowImage(kVarrowId, test.imageClock);
    }
    if (!test.crystalCounted) {
        board.block.erase("observed_clocks");
    }
    board.configureFlags = 0x8;
    ASSERT_NE(board.Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), test.clock);
    EXPECT_EQ(device.GetReferenceClock(), test.clock);
    EXPECT_EQ(LogLines(test.line).size(), 1u);
    EXPECT_EQ(LogLines("Reference Clock = " + std::to_string(test.clock)).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, VRReferenceClock,
    ::testing::Values(
        ReferenceClockCase{"Image", true, 2500, true, 2500, "Reference Clock from VBIOS = 2500"},
        ReferenceClockCase{"ImageZero", true, 0, true, 2700,
                           "Reference Clock from clock counters = 2700"},
        ReferenceClockCase{"NoImage", false, 0, true, 2700,
                           "Reference Clock from clock counters = 2700"},
        ReferenceClockCase{"Nothing", false, 0, false, 1,
                           "CVarrowGraphicsDevice::GetReferenceClock() - Cannot determine "
                           "referenc clock. Clocks reported will be incorrect."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

class VRFirmwareRevision : public ::testing::TestWithParam<std::pair<unsigned, unsigned>> {};

// The reference clock is read alike from every firmware information revision the family's
// images carry.
TEST_P(VRFirmwareRevision, GivesTheReferenceClock)
{
    VarrowBoard board = VarrowChipBoard();
    board.image = VarrowImage(kVarrowId, 2500);
    (*board.image)["firmwareInfo"]["formatRevision"] = GetParam().first;
    (*board.image)["firmwareInfo"]["contentRevision"] = GetParam().second;
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(VarrowBoard::Device().GetReferenceClock(), 2500u);
}

INSTANTIATE_TEST_SUITE_P(Revisions, VRFirmwareRevision,
                         ::testing::Values(std::pair{1u, 3u}, std::pair{1u, 4u}, std::pair{2u, 1u},
                                           std::pair{2u, 2u}));

// The ROM window 512 KB from the register BAR reads nothing: the image comes through the SMC's
// ROM_INDEX/ROM_DATA, and the PCI command, ROM BAR and SMC 0xC0600000 get their values back.
TEST(VRDevice, ImageOutsideTheRomWindowIsReadThroughRomIndex)
{
    VarrowBoard board = VarrowChipBoard();
    board.imageBase = 0xFA000000;
    board.block["rom_address"] = "0xFA000000";
    board.block["smc_registers"] = {{"0xC0600000", "0x100"}};
    ASSERT_NE(board.Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_EQ(LogLines("Read ROM via ROM_INDEX/ROM_DATA, status = 1").size(), 1u);
    EXPECT_EQ(PeekSmc(kRomControl), 0x100u);
    EXPECT_EQ(device.ReadPCIReg32(0x30) & 1u, 0u);
}

// A register BAR placed above 4 GB gives the ROM window no address: the image comes through the
// ROM_INDEX/ROM_DATA pair and the ROM BAR is never written.
TEST(VRDevice, RegisterBarAbove4GBReadsTheImageThroughRomIndexOnly)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    const std::uint32_t bar = device.ReadPCIReg32(0x18);
    ASSERT_TRUE(device.WritePCIReg32(0x18, bar | 0x4));
    ASSERT_TRUE(device.WritePCIReg32(0x1C, 0x1));
    ASSERT_EQ(device.ReadPCIReg32(0x1C), 0x1u) << "the sim keeps no upper BAR half";
    const std::size_t configWrites = TraceLines("PCI_WRITE bus=0x1").size();
    EXPECT_TRUE(device.ReadVBIOSFromROM(0));
    EXPECT_EQ(LogLines("Read ROM via ROM_INDEX/ROM_DATA, status = 1").size(), 1u);
    EXPECT_TRUE(LogLines("Reading ROM = 0x").empty());
    EXPECT_EQ(TraceLines("PCI_WRITE bus=0x1").size(), configWrites) << "no configuration write";
    EXPECT_EQ(PeekSmc(kRomControl), 0u);
}

TEST(VRDevice, ImageInTheRomWindowIsNeverReadThroughRomIndex)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), 2700u);
    EXPECT_EQ(device.GetROMBaseAddress(), kBoardRomBase);
    EXPECT_TRUE(LogLines("Read ROM via ROM_INDEX/ROM_DATA").empty());
}

TEST(VRDevice, DelayOnAStoppedGpuCounterEndsWithItsErrorLine)
{
    VarrowBoard board = VarrowChipBoard();
    board.block["gpu_counter_stopped"] = true;
    ASSERT_NE(board.Start(), 0u);
    VarrowBoard::Device().MicroSecondDelay(10);
    EXPECT_EQ(LogLines("CVarrowGraphicsDevice::MicroSecondDelay - RLC_GPU_CLOCK_COUNT not "
                       "incrementing.")
                  .size(),
              1u);
}

// 27 ticks a microsecond: a delay of 1000 us reads the counter until 27000 ticks have passed.
TEST(VRDevice, DelayRunsOnTheGpuCounter)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    const std::size_t from = TraceLines().size();
    device.MicroSecondDelay(0);
    const std::size_t afterNone = RegisterWrites(0x30E6, from).size();
    device.MicroSecondDelay(1000);
    EXPECT_EQ(afterNone, 1u);
    EXPECT_GT(RegisterWrites(0x30E6, from).size(), 2u);
    EXPECT_TRUE(LogLines("RLC_GPU_CLOCK_COUNT not incrementing").empty());
}

struct RevisionCase {
    std::uint32_t field;
    std::uint32_t revision;
};

class VRRevision : public ::testing::TestWithParam<RevisionCase> {};

TEST_P(VRRevision, ComesFromBits31To28)
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {{"0x1559", (GetParam().field << 28) | 0x0FFFFFFFu}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(VarrowBoard::Device().GetASICRevisionId(), GetParam().revision);
}

INSTANTIATE_TEST_SUITE_P(Fields, VRRevision,
                         ::testing::Values(RevisionCase{0, 4}, RevisionCase{1, 5},
                                           RevisionCase{2, 0xFFFFFFFF},
                                           RevisionCase{15, 0xFFFFFFFF}));

TEST(VRDevice, StatusQueriesReadTheirRegisters)
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {{"0x5288", "0xFFFFFFFF"}, {"0x2004", "0x80000000"}};
    ASSERT_NE(board.Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    std::uint8_t acp = 0;
    EXPECT_TRUE(device.GetACPStatus(&acp));
    EXPECT_EQ(acp, 1u);
    // The memory controller's busy bits read busy for the board's two reads, then settle.
    EXPECT_FALSE(device.CheckMCIdle());
    EXPECT_FALSE(device.CheckMCIdle());
    EXPECT_TRUE(device.CheckMCIdle());
    EXPECT_FALSE(device.IsGUIIdle());
    // With the SMC stopped there is no status value: the output reads 0.
    double value = -1.0;
    EXPECT_FALSE(device.GetDeviceStatusValue(&value));
    EXPECT_EQ(value, 0.0);
}

// Register 0x3102 of counter 13: count x 819200 / reference clock.
TEST(VRDevice, MeasuredClockScalesTheCounterByTheReferenceClock)
{
    VarrowBoard board = VarrowChipBoard();
    board.registers = {{"0x3102", "27"}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(VarrowBoard::Device().GetMeasuredClock(), 27u * 819200u / 2700u);
    EXPECT_EQ(RegisterWrites(0x3101), (std::vector<std::uint32_t>{13}));
}

TEST(VRDevice, SpacesTheChipDoesNotHaveLogAndReadZero)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    EXPECT_EQ(device.ReadRCUIND32(1), 0u);
    EXPECT_EQ(device.ReadNBMISC32(1), 0u);
    EXPECT_EQ(device.ReadTCC32(1), 0u);
    device.WriteRCUIND32(1, 1);
    device.WriteNBMISC32(1, 1);
    device.WriteTCC32(1, 1);
    for (const char* operation : {"ReadRCUIND32", "ReadNBMISC32", "ReadTCC32", "WriteRCUIND32",
                                  "WriteNBMISC32", "WriteTCC32"}) {
        EXPECT_EQ(LogLines(std::string("CVarrowGraphicsDevice::") + operation +
                           " - not supported on Varrow.")
                      .size(),
                  1u)
            << operation;
    }
}

TEST(VRDevice, PcieAndSmcPairsReachTheirSpaces)
{
    ASSERT_NE(VarrowChipBoard().Start(), 0u);
    CVarrowGraphicsDevice& device = VarrowBoard::Device();
    device.SMUINDConfigRegWrite32(0xC0200088, 0x1234);
    EXPECT_EQ(PeekSmc(0xC0200088), 0x1234u);
    EXPECT_EQ(device.SMUINDConfigRegRead32(0xC0200088), 0x1234u);
    device.WritePCIEReg32(0x10010050, 0x5);
    EXPECT_EQ(RegisterWrites(0xE).back(), 0x10010050u);
    EXPECT_EQ(RegisterWrites(0xF).back(), 0x5u);
}

}  // namespace
}  // namespace pravik::test
