// The Farvale device on simulated boards of each chip group: initialisation, the aperture test,
// the video BIOS and its reference clock, the clock counters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_system.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The initialisation test looks at the first write logged for this register; writes after it are
// left open.
constexpr std::uint32_t kI2CEngineControl = 0x1834;

// The parameter is the PCI device ID that the board presents and the device must report back.
class FVChip : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(FVChip, InitializeBuildsTheFarvaleDeviceWithTheImagesReferenceClock)
{
    FarvaleBoard board = FarvaleChipBoard(GetParam());
    // A fatal check, because the lines below reach into the started device; a refused start
    // returns handle 0.
    ASSERT_NE(board.Start(), 0u);

    CFVGraphicsDevice& device = FarvaleBoard::Device();
    EXPECT_EQ(device.GetDeviceID(), GetParam());
    // The clock is kept in units of 10 kHz, so 10000 is 100 MHz.
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(device.GetROMBaseAddress(), kBoardRomBase);
    EXPECT_EQ(RegisterWrites(kI2CEngineControl).front(), 0x8u);
    const std::vector<std::string> clockLines = LogLines("Reference Clock = 10000");
    ASSERT_EQ(clockLines.size(), 1u);
    // Finding the constructor's prefix shows that the single clock line is logged while the device
    // is being constructed.
    EXPECT_NE(clockLines[0].find("CFVGraphicsDevice() : "), std::string::npos);
}

// Five named IDs and three raw ones; each gets its own board and runs through the complete start.
INSTANTIATE_TEST_SUITE_P(Groups, FVChip,
                         ::testing::Values(kMorvaneId, kQuistId, kFelvoId, kNambreId, kSaquelId,
                                           0x671F, 0x677F, 0x685F));

// One refused start. The block and the two flags set up the board, and each entry of lines must be
// logged exactly once.
struct EarlyFailure {
    const char* name;
    nlohmann::json block;
    bool ulps;
    bool image;
    std::vector<const char*> lines;
};

class FVEarlyFailure : public ::testing::TestWithParam<EarlyFailure> {};

// Each refusal leaves no device and its lines; a device in ULPS is parked once.
TEST_P(FVEarlyFailure, RefusesTheDeviceWithItsLines)
{
    const EarlyFailure& test = GetParam();
    FarvaleBoard board = QuistBoard();
    // Assignment replaces the whole block of the Quist board and merges nothing, so a case must
    // list everything it wants simulated.
    board.block = test.block;
    if (!test.image) {
        board.image.reset();
    }
    // The adapter entry is written in every case and just its ulps flag varies, so the other
    // refusals also run with a driver entry present.
    board.machineSections["display_driver"] = {
        {"adapters",
         {{{"index", 0}, {"bus", 1}, {"device", 0}, {"function", 0}, {"ulps", test.ulps}}}}};
    EXPECT_EQ(board.Start(), 0u);
    for (const char* line : test.lines) {
        EXPECT_EQ(LogLines(line).size(), 1u) << line;
    }
    std::uint32_t indices[4] = {};
    // The count goes in as the capacity of the array, 4, and comes back as the number of entries
    // written, 1 for the parked device.
    std::uint32_t count = 4;
    // The list call returns OK exactly when the case enables ULPS. In the other cases it must
    // return something else, and the count is then not looked at.
    EXPECT_EQ(PRAVIK_GetULPSEnabledList(indices, &count) == PRAVIK_RESULT_OK, test.ulps);
    if (test.ulps) {
        EXPECT_EQ(count, 1u);
    }
    // Starting from 99 proves that the call itself writes the zero; a refused start is still a
    // successful query that finds no device.
    std::uint32_t devices = 99;
    EXPECT_EQ(PRAVIK_GetDeviceCount(&devices), PRAVIK_RESULT_OK);
    EXPECT_EQ(devices, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FVEarlyFailure,
    ::testing::Values(
        EarlyFailure{"BrokenMirror",
                     {{"config_mirror", "0x12345678"}},
                     false,
                     true,
                     {"register aperture not available (MM/IO mapped), device not available"}},
        EarlyFailure{
            "Ulps", {}, true, true, {"CFVGraphicsDevice - ULPS is enabled on this device"}},
        EarlyFailure{
            "NoImage", {}, false, false, {"Cannot obtain VBIOS ROM image. Device not available."}}),
    [](const ::testing::TestParamInfo<EarlyFailure>& param) {
        // GoogleTest builds the test name from this string, so case names must be unique and free
        // of spaces or punctuation.
        return std::string(param.param.name);
    });

// The parameter is the hex byte string that the ROM window holds from offset 0.
class FVBadImage : public ::testing::TestWithParam<const char*> {};

// What the ROM window holds in place of a valid image: a header whose image ends at once, and
// bytes without the signature.
TEST_P(FVBadImage, FailsInitializeWithItsErrorLine)
{
    FarvaleBoard board = QuistBoard();
    board.image.reset();
    // With the board's own image reset, this register-file region of 0x10000 bytes is what the
    // device reads as its expansion ROM.
    board.machineSections["memory"] = {{{"name", "expansion rom"},
                                        {"base", "0xFE080000"},
                                        {"size", "0x10000"},
                                        {"model", "register_file"},
                                        {"params", {{"bytes", {{"0", GetParam()}}}}}}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_EQ(LogLines("Cannot obtain VBIOS ROM image. Device not available.").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Roms, FVBadImage, ::testing::Values("55 AA 01", "00 00 80 E9 12 34"));

TEST(FVDevice, UlpsDeviceIsKeptWhenTheCallerAllowsIt)
{
    FarvaleBoard board = QuistBoard();
    // The driver entry is the same as in the refused ULPS case; flag 0x10 alone turns the refusal
    // into a live handle, while the ULPS line is still logged once.
    board.configureFlags = 0x10;
    board.machineSections["display_driver"] = {
        {"adapters", {{{"index", 0}, {"bus", 1}, {"device", 0}, {"function", 0}, {"ulps", true}}}}};
    EXPECT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("CFVGraphicsDevice - ULPS is enabled on this device").size(), 1u);
}

// The scratch register keeps the pattern that failed; the test runs on the memory window and on
// the I/O pair.
TEST(FVDevice, FailedScratchPatternIsReportedAndLeftInPlace)
{
    FarvaleBoard board = QuistBoard();
    board.registers = {{"6219", "0x40000002"}};
    // A write of 0xAA55AA55 reads back as 0xAA55AA54, wrong in bit 0 alone, so the aperture test
    // must compare all the bits.
    board.block = {{"scratch_misreads", {{"0xAA55AA55", "0xAA55AA54"}}}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_EQ(LogLines("CFVGraphicsDevice::TestRegAperture() - scratch reg test failed, exp = "
                       "0xaa55aa55, got = 0xaa55aa54")
                  .size(),
              2u);
    // The peek sees the stored value and not the simulated misread, so it shows the pattern as
    // written. A test that restored the register after a failure would break this line.
    EXPECT_EQ(FarvaleBoard::Registers().PeekIndex(kFarvaleScratch), 0xAA55AA55u);
}

TEST(FVDevice, BrokenMirrorIsReportedOnEachPath)
{
    FarvaleBoard board = QuistBoard();
    board.block = {{"config_mirror", "0x12345678"}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_EQ(
        LogLines("CFVGraphicsDevice::TestRegAperture() - config space mirror test failed").size(),
        2u);
    // No scratch write at all means that the mirror is checked first and that its failure ends the
    // test on that path before any register is changed.
    EXPECT_TRUE(RegisterWrites(kFarvaleScratch).empty());
}

TEST(FVDevice, SkippedApertureCheckAcceptsAnyMirror)
{
    FarvaleBoard board = QuistBoard();
    board.block = {{"config_mirror", "0x12345678"}};
    // This is the mirror value that is refused above; flag 0x8 skips the check, so the device
    // starts and one line tells of the skip.
    board.configureFlags = 0x8;
    EXPECT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("CFVGraphicsDevice::TestRegAperture() - m_bSkipRegisterApertureCheck set, "
                       "skipping register aperture check.")
                  .size(),
              1u);
}

// Without a reference clock in the image the device assumes 100 MHz, which the measured clock
// then divides by.
TEST(FVDevice, ImageWithoutReferenceClockAssumes100MHz)
{
    FarvaleBoard board = QuistBoard();
    // The second argument is the reference clock put into the image, and 0 makes the device fall
    // back to its assumption.
    board.image = FarvaleBoard::Image(kQuistId, 0);
    // The count from which the measured clock is worked out below.
    board.registers = {{"0xFD5", "5"}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("cannot obtain reference clock frequency. Assuming XTAL = 100Mhz and this "
                       "may be incorrect.")
                  .size(),
              1u);
    CFVGraphicsDevice& device = FarvaleBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    // Integer arithmetic: 5 * 819200 = 4096000, and divided by 10000 this gives 409, with the
    // fraction dropped.
    EXPECT_EQ(device.GetMeasuredClock(), 5u * 819200u / 10000u);
    // The whole list of writes is compared, so the measurement must program this register exactly
    // once, with 13.
    EXPECT_EQ(RegisterWrites(0xFD4), (std::vector<std::uint32_t>{13}));
}

// One counter and the reading it should give. The name is compared exactly, including the leading
// spaces that some names carry.
struct CounterCase {
    std::uint32_t id;
    const char* name;
    std::uint32_t megahertz;
};

// Counter 0 calibrates the others against the 100 MHz PCIe reference.
TEST(FVDevice, ClockCountersReadInMegahertzAgainstThePcieReference)
{
    FarvaleBoard board = QuistBoard();
    board.block = {{"clocks_mhz", {{"0", 100}, {"2", 850}, {"4", 1200}, {"12", 300}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    // Counter 0 comes first on purpose: reading it sets the scale that the readings after it use.
    const CounterCase cases[] = {{0, "PCIE reference clock (BCLK)", 100},
                                 {2, "        Leaf SCLK (from CG)", 850},
                                 {4, "       Core MCLK, channel A", 1200},
                                 {12, "       Core MCLK, channel D", 300}};
    for (const CounterCase& test : cases) {
        // The names expected here are 27 characters long, so with the terminator they need 28 of
        // the 32 bytes.
        char name[32] = {};
        std::uint32_t clock = 0;
        ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, test.id, &clock), PRAVIK_RESULT_OK);
        EXPECT_STREQ(name, test.name);
        // The reading is scaled from counts to whole megahertz, so it may be off by one.
        EXPECT_NEAR(clock, test.megahertz, 1) << test.id;
    }
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_NEAR(engine, 850u, 1);
    // The memory clock is reported as twice counter 4, 2 * 1200 = 2400, which also doubles the
    // tolerance; the engine clock is counter 2 as it stands.
    EXPECT_NEAR(memory, 2400u, 2);
}

TEST(FVDevice, CounterPastTheLastIsRefusedAndWritesNothing)
{
    // The board object is a temporary that is gone after this line, yet the handle stays usable:
    // the simulated machine does not depend on it.
    const DeviceHandle handle = QuistBoard().Start();
    ASSERT_NE(handle, 0u);
    char name[32];
    // Filling the name and presetting the clock makes any write by the refused call visible.
    std::memset(name, 'x', sizeof name);
    std::uint32_t clock = 77;
    // Counter 12 is the last one, so 13 is the first ID to be refused.
    EXPECT_NE(PRAVIK_CLOCK_GetClockCounter(handle, name, 13, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 77u);
    EXPECT_EQ(name[0], 'x');
    // The refusal comes before this register is touched, so a bad ID starts no count.
    EXPECT_TRUE(RegisterWrites(439).empty());
}

// A reference counter that counts nothing (a chip in BACO) leaves the calibration alone.
TEST(FVDevice, ReferenceCounterReadingZeroKeepsTheScale)
{
    FarvaleBoard board = QuistBoard();
    // The reference runs at twice its nominal 100 MHz, so the first reading of counter 0 sets a
    // scale of 100 / 200 = 0.5.
    board.block = {{"clocks_mhz", {{"0", 200}, {"2", 600}}}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    char name[32] = {};
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 0, &clock), PRAVIK_RESULT_OK);
    // From here the reference counts nothing. Dividing by that count or storing a scale of zero
    // would spoil every later reading.
    FarvaleBoard::Registers().ClockCounters().SetClock(0, 0);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 0, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, name, 2, &clock), PRAVIK_RESULT_OK);
    // The scale of 0.5 is still in force: 600 * 0.5 = 300. A scale reset to 1 would read 600 here.
    EXPECT_NEAR(clock, 300u, 1);
}

}  // namespace
}  // namespace pravik::test
