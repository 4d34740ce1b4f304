/*
 * Starts a simulated Tamsel board with chosen registers, image and block settings, then checks the
 * device object built on it through its return values, its log lines and the order of its register
 * writes. Start() runs the whole initialisation and returns 0 when the device is refused, so the
 * tests check it before they use TamselBoard::Device(). Registers are seeded before the start, and
 * later read or changed behind the device's back through TamselBoard::Registers(). Since start-up
 * writes registers and logs too, several tests take a count first and compare only the difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/shared/engines/qvx_status_control.h"
#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/families/sorlen/fennic_clock_observation_control.h"
#include "pravik/families/sorlen/sorlen_pcie_control.h"
#include "pravik/families/tamsel/tamsel_dc_counter_control.h"
#include "pravik/families/tamsel/tamsel_display_control.h"
#include "pravik/families/tamsel/tamsel_efuse_control.h"
#include "pravik/families/tamsel/tamsel_hwid_control.h"
#include "pravik/families/tamsel/tamsel_qvx_pll_control.h"
#include "pravik/families/tamsel/tamsel_reset_control.h"
#include "pravik/families/tamsel/tamsel_sid_control.h"
#include "pravik/families/tamsel/tamsel_thermal_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Several tests seed this register with 0x4 and look for that value afterwards, as initialisation
// changes it for a while and has to put it back.
constexpr std::uint32_t kInitializationRegister = 420;

TEST(TamselDevice, InitializeReadsTheImageThroughTheRomBarAndBuildsTheControls)
{
    TamselBoard board;
    // Register 93 holds the leakage id in bits 15:8, so 0x2A00 gives 0x2A, and the leakage value
    // is the same number as a float, 42.0.
    board.registers = {{"420", "0x4"}, {"93", "0x2A00"}, {"1408", "0x10"}};
    ASSERT_NE(board.Start(), 0u);

    CTamselGraphicsDevice& device = TamselBoard::Device();
    // Reference clocks are in units of 10 kHz, so 10000 is 100 MHz.
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(device.GetLeakageID(), 0x2Au);
    EXPECT_FLOAT_EQ(device.GetLeakageCurrentValue(), 42.0f);
    EXPECT_NE(device.GetI2CControl(), nullptr);
    EXPECT_NE(device.GetI2CFlashControl(), nullptr);
    // Bit 2 of 420 is held clear while the device initialises.
    EXPECT_EQ(RegisterWrites(kInitializationRegister), (std::vector<std::uint32_t>{0x0, 0x4}));

    EXPECT_EQ(device.GetROMBaseAddress(), kBoardRomBase);
    EXPECT_EQ(LogLines("Reading ROM = 0xfe080000").size(), 1u);
    EXPECT_EQ(LogLines("ROM = 0x55, 0xaa").size(), 1u);
    // Bit 1 of register 1408 is set only while the image is read: 0x10 becomes 0x12 and then goes
    // back.
    EXPECT_EQ(RegisterWrites(1408), (std::vector<std::uint32_t>{0x12, 0x10}));
    // Offset 0x30 of the PCI configuration space is the expansion ROM base address. It has to be
    // back at 0 once the image is read, although the device still remembers the address it used.
    EXPECT_EQ(device.ReadPCIReg32(0x30), 0u);

    const std::vector<std::string> clockLines = LogLines("Reference Clock = 10000");
    ASSERT_EQ(clockLines.size(), 1u);
    EXPECT_NE(clockLines[0].find("CTamselGraphicsDevice() : "), std::string::npos);
    EXPECT_EQ(
        LogLines("CTamselGraphicsDevice:: instantiating CGenericI2CFlashControl member").size(),
        1u);
    EXPECT_EQ(LogLines("m_pGenericI2CFlashControl = 0x").size(), 1u);

    // A second call succeeds without doing the work again, which shows in the reference clock line
    // still being there once.
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines("Reference Clock = ").size(), 1u);
}

// The controls in the order the device builds them, by their lines in the log.
TEST(TamselDevice, InitializeBuildsTheFamilysControlsInTheirOrder)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    CTamselGraphicsDevice& device = TamselBoard::Device();
    // The getters return base class pointers. The casts make sure that the family's own class is
    // behind each of them, or the Sorlen, Fennic or Ulmar one that it shares.
    EXPECT_NE(dynamic_cast<CTamselSMCControl*>(device.GetSMCControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselThermalControl*>(device.GetThermalControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselDisplayControl*>(device.GetDisplayControl()), nullptr);
    EXPECT_NE(dynamic_cast<CSorlenPCIEControl*>(device.GetPCIEControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselQVXPLLControl*>(device.GetQVXPLLControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselResetControl*>(device.GetResetControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselDCCounterControl*>(device.GetDCCounterControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselSIDControl*>(device.GetSIDControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselEfuseControl*>(device.GetEfuseControl()), nullptr);
    EXPECT_NE(dynamic_cast<CTamselHWIDControl*>(device.GetHWIDControl()), nullptr);
    EXPECT_NE(dynamic_cast<CFennicClockObservationControl*>(device.GetClockObservationControl()),
              nullptr);
    EXPECT_NE(dynamic_cast<CUlmarQVXControl*>(device.GetQVXControl()), nullptr);
    EXPECT_EQ(device.GetBacoControl(), nullptr) << "an Orlin has none";

    const std::vector<std::string> banners = {
        "instantiating CBacoControl member",
        "== Preparing Clock Observation Control ==",
        "== Preparing Voltage Control ==",
        "instantiating CSMCControl member",
        "== Thermal Control ==",
        "== Current Control ==",
        "== PCIE Control ==",
        "== Display Control ==",
        "== UPLL Control ==",
        "CTamselQVXPLLControl() complete",
        "instantiating CDCCounterControl member",
        "instantiating CSIDControl member",
        "instantiating CEfuseControl member",
        "instantiating CGenericI2CFlashControl member",
    };
    const std::vector<std::string> log = LogLines();
    auto line = log.begin();
    for (const std::string& banner : banners) {
        // Each search begins at the line where the one before ended, so a banner that comes too
        // early is not found. After one miss the position is the end of the log, and the banners
        // that follow are reported as well. The first failure is therefore the one to look at.
        line = std::find_if(line, log.end(), [&banner](const std::string& text) {
            return text.find(banner) != std::string::npos;
        });
        EXPECT_NE(line, log.end()) << banner << " missing or out of order";
    }
}

TEST(TamselDevice, ImageWithoutReferenceClockAssumes100MHz)
{
    TamselBoard board;
    // The image is valid but gives a reference clock of 0, so the device falls back to 100 MHz and
    // logs that it did.
    board.image = TamselBoard::Image(kOrlinId, 0);
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(TamselBoard::Device().GetReferenceClock(), 10000u);
    EXPECT_EQ(
        LogLines("cannot obtain reference clock frequency. Assuming XTAL = 100Mhz and this may be "
                 "incorrect.")
            .size(),
        1u);
}

TEST(TamselDevice, DeviceWithoutVideoBiosIsRefusedAndRegister420Restored)
{
    TamselBoard board;
    // Without an image the start fails early, yet the bit cleared in register 420 must come back
    // on this path too.
    board.image.reset();
    board.registers = {{"420", "0x4"}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_EQ(LogLines("Cannot obtain VBIOS ROM image. Device not available.").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kInitializationRegister), 0x4u);
}

// One start of a board and what should come of it, used for both the accepted and the refused
// apertures.
struct ApertureCase {
    const char* name;
    nlohmann::json block;
    // Flags handed over at configuration. Bit 0x8 makes the device skip the aperture check.
    std::uint32_t configureFlags;
    bool usable;
    // Text that must be in the log. For the working board this is the success line and not a
    // warning.
    const char* warning;
};

// GoogleTest finds this function by the argument's type and prints the case by its name. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ApertureCase& test, std::ostream* out)
{
    *out << test.name;
}

class TamselAperture : public ::testing::TestWithParam<ApertureCase> {};

TEST_P(TamselAperture, TestsTheMirrorAndTheScratchRegister)
{
    const ApertureCase& test = GetParam();
    TamselBoard board;
    board.block = test.block;
    board.configureFlags = test.configureFlags;
    board.registers = {{"420", "0x4"}};
    EXPECT_EQ(board.Start() != 0, test.usable);
    EXPECT_FALSE(LogLines(test.warning).empty());
    // On a usable board register 420 must be restored. A refused one must log its reason exactly
    // once, in addition to the text of the step that failed.
    if (test.usable) {
        EXPECT_EQ(TamselBoard::Registers().PeekIndex(kInitializationRegister), 0x4u);
    } else {
        EXPECT_EQ(
            LogLines("register aperture not available (MM/IO mapped), device not available").size(),
            1u);
    }
}

// In the scratch case only 0x55AA55AA reads back wrong, by its lowest bit, so a check that stopped
// at an earlier pattern would accept the board. The last two cases have the same wrong mirror
// value and differ in flag 0x8, which alone turns the refusal into a successful start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TamselAperture,
    ::testing::Values(
        ApertureCase{"Working", {}, 0, true, "Detected valid register aperture"},
        ApertureCase{
            "ScratchFailsOnTheLastPattern",
            {{"scratch_misreads", {{"0x55AA55AA", "0x55AA55AB"}}}},
            0,
            false,
            "CTamselGraphicsDevice::TestRegAperture() - scratch reg test failed, exp = 0x55aa55aa, "
            "got = 0x55aa55ab"},
        ApertureCase{"MirrorDiffers",
                     {{"config_mirror", "0x12345678"}},
                     0,
                     false,
                     "CTamselGraphicsDevice::TestRegAperture() - config space mirror test failed"},
        ApertureCase{"CheckSkipped",
                     {{"config_mirror", "0x12345678"}},
                     0x8,
                     true,
                     "CTamselGraphicsDevice::TestRegAperture() - m_bSkipRegisterApertureCheck set, "
                     "skipping register aperture check."}),
    [](const ::testing::TestParamInfo<ApertureCase>& param) {
        // The name becomes part of the test's name, so it has to be unique and made of letters,
        // digits and underscores.
        return std::string(param.param.name);
    });

TEST(TamselDevice, FailedScratchTestLeavesThePatternInTheRegister)
{
    TamselBoard board;
    board.registers = {{"6219", "0x1234"}};
    board.block = {{"scratch_misreads", {{"0x55AA55AA", "0x0"}}}};
    EXPECT_EQ(board.Start(), 0u);
    // The refused start does not write the old content back: the register keeps the pattern whose
    // comparison failed.
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), 0x55AA55AAu);
}

TEST(TamselDevice, MicroSecondDelayWaitsOnTheGPUClockCounter)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
    // A write to register 4048 latches the clock counter, so counting these writes counts how
    // often the counter was read. Start-up waits as well, hence the starting number.
    const std::size_t latches = RegisterWrites(4048).size();
    // Even a wait of 0 reads the counter once before it finds that there is nothing to wait for.
    TamselBoard::Device().MicroSecondDelay(0);
    EXPECT_EQ(RegisterWrites(4048).size(), latches + 1);

    // The simulated clock moves on by the wait at once: the counter is read before it and once
    // after it, which finds the time passed.
    const std::uint64_t before = clock.Now();
    TamselBoard::Device().MicroSecondDelay(250);
    // The virtual clock has ten ticks to a microsecond, so 2500 ticks are the 250 asked for. The
    // upper limit leaves 10 microseconds for the register accesses.
    const std::uint64_t waited = (clock.Now() - before) / 10;  // microseconds
    EXPECT_GE(waited, 250u);
    EXPECT_LE(waited, 260u);
    // One latch comes from the wait of 0, and two from the wait of 250, before and after it.
    EXPECT_EQ(RegisterWrites(4048).size(), latches + 3);
}

// Through the export: no wait latches the counter once, and so does the rest of 0 after whole
// milliseconds slept; a short wait latches until the counter passes its end.
struct DelayCase {
    // The wait passed to the export. Whole milliseconds of it are slept, and only the rest is
    // waited for on the counter.
    std::uint32_t microseconds;
    // True where nothing is left to wait for on the counter, so that a single latch is enough.
    bool onceLatched;
};

class TamselDelayExport : public ::testing::TestWithParam<DelayCase> {};

TEST_P(TamselDelayExport, LatchesTheGPUClockCounter)
{
    const DeviceHandle handle = TamselBoard().Start();
    ASSERT_NE(handle, 0u);
    sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
    const std::size_t latches = RegisterWrites(4048).size();
    const std::uint64_t before = clock.Now();
    ASSERT_EQ(PRAVIK_MicroSecondDelay(handle, GetParam().microseconds), PRAVIK_RESULT_OK);
    // Only the latches of this one call, without those from start-up.
    const std::size_t latched = RegisterWrites(4048).size() - latches;
    if (GetParam().onceLatched) {
        EXPECT_EQ(latched, 1u);
    } else {
        EXPECT_GT(latched, 1u);
    }
    // However the wait is split between sleeping and polling, the total must not fall short of
    // what was asked.
    EXPECT_GE((clock.Now() - before) / 10, GetParam().microseconds);
}

// 2000 is two whole milliseconds with a rest of 0, so it latches once, as 0 does. 1020 sleeps one
// millisecond and polls for the other 20 microseconds, so it latches repeatedly, as 20 does.
INSTANTIATE_TEST_SUITE_P(Waits, TamselDelayExport,
                         ::testing::Values(DelayCase{0, true}, DelayCase{2000, true},
                                           DelayCase{20, false}, DelayCase{1020, false}));

TEST(TamselDevice, MicroSecondDelayGivesUpOnAStoppedCounter)
{
    TamselBoard board;
    // A counter that stands still would never reach the end of a wait, so the device has to notice
    // this and return.
    board.block = {{"counter_stopped", true}};
    ASSERT_NE(board.Start(), 0u);
    // The board's chips are probed with waits at start-up too: the first of them logs the
    // stopped counter, and the waits after it return without a line of their own.
    const char* stopped =
        "CTamselGraphicsDevice::MicroSecondDelay() - GPU clock counter does not advance";
    EXPECT_EQ(LogLines(stopped).size(), 1u);
    TamselBoard::Device().MicroSecondDelay(10);
    // The line is logged once per device and not once per wait, so these two calls leave the count
    // at 1.
    TamselBoard::Device().MicroSecondDelay(10);
    EXPECT_EQ(LogLines(stopped).size(), 1u);
}

// The counter block counts 1.27 per MHz; clock 0 (the 100 MHz PCIe reference) calibrates
// every later measurement.
TEST(TamselDevice, ClockMeasurementIsCalibratedByClockZero)
{
    TamselBoard board;
    // Clock 0 stands for 100 MHz but counts as 50 here, so measuring it gives a calibration factor
    // of 2 for what follows.
    board.block = {{"clocks_mhz", {{"0", 50}, {"2", 850}, {"4", 1200}}}};
    ASSERT_NE(board.Start(), 0u);
    CTamselGraphicsDevice& device = TamselBoard::Device();
    std::array<char, CTamselGraphicsDevice::kClockNameSize> name{};
    std::uint32_t value = 0;

    // Clock 2 is measured before clock 0, while there is no calibration yet, and so returns the
    // plain 850.
    ASSERT_TRUE(device.GetClockFromCounter(name.data(), 2, &value));
    EXPECT_STREQ(name.data(), "        Leaf SCLK (from CG)");
    EXPECT_EQ(value, 850u);
    // The low byte selects the clock, here 2. Bit 15 is set in the first write and cleared in the
    // second.
    EXPECT_EQ(RegisterWrites(439), (std::vector<std::uint32_t>{0xFF02, 0x7F02}));

    ASSERT_TRUE(device.GetClockFromCounter(name.data(), 0, &value));
    EXPECT_STREQ(name.data(), "PCIE reference clock (BCLK)");
    // The reference is corrected by its own factor, 50 x 2, and so reads 100.
    EXPECT_EQ(value, 100u);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(device.GetRealTimeClockInfo(&engine, &memory, 0));
    // With the factor of 2 the engine clock is 850 x 2 = 1700. The memory clock is 1200 x 2 = 2400
    // and doubled once more, which makes 4800.
    EXPECT_EQ(engine, 1700u);
    EXPECT_EQ(memory, 4800u);

    // A reference that counts nothing keeps the calibration.
    TamselBoard::Registers().ClockCounters().SetClock(0, 0);
    ASSERT_TRUE(device.GetClockFromCounter(name.data(), 0, &value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(device.GetClockFromCounter(name.data(), 2, &value));
    EXPECT_EQ(value, 1700u);

    std::array<char, CTamselGraphicsDevice::kClockNameSize> untouched{};
    value = 7;
    // Index 13 is refused, and neither the name nor the value is written.
    EXPECT_FALSE(device.GetClockFromCounter(untouched.data(), 13, &value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(untouched[0], '\0');
}

TEST(TamselDevice, EnableDisplaysRestartsOnlyWhatDisableDisplaysStopped)
{
    TamselBoard board;
    // Bit 0 of 7068 and of 17564 marks two controllers as running. Registers 192 and 2091 carry
    // extra bits that have to be taken away and later given back.
    board.registers = {{"7068", "0x1"}, {"17564", "0x1"}, {"192", "0x30005"}, {"2091", "0x7"}};
    ASSERT_NE(board.Start(), 0u);
    CTamselGraphicsDevice& device = TamselBoard::Device();
    sim::TamselRegisterBlock& registers = TamselBoard::Registers();

    device.DisableDisplays();
    // Bit 0 is off and bit 24 stays set for as long as the displays are stopped. Register 192
    // loses bits 16 and 17, and register 2091 loses bits 1 and 2.
    EXPECT_EQ(registers.PeekIndex(7068), 0x01000000u);
    EXPECT_EQ(registers.PeekIndex(17564), 0x01000000u);
    EXPECT_EQ(registers.PeekIndex(192), 0x5u);
    EXPECT_EQ(registers.PeekIndex(2091), 0x1u);

    registers.PokeIndex(17564, 0x1);  // restarted by someone else meanwhile
    const std::size_t writes3 = RegisterWrites(17564).size();
    device.EnableDisplays();
    // Stopping sets bit 24 first and then clears bit 0. Starting goes the other way round,
    // dropping bit 24 before it sets bit 0 again.
    EXPECT_EQ(RegisterWrites(7068), (std::vector<std::uint32_t>{0x01000001, 0x01000000, 0x0, 0x1}));
    // This controller was already running again, so it gets no further write and the other party's
    // setting stands.
    EXPECT_EQ(RegisterWrites(17564).size(), writes3);
    // Bit 0 was not set here before the stop, so neither call may write to it.
    EXPECT_TRUE(RegisterWrites(7836).empty());
    EXPECT_EQ(registers.PeekIndex(192), 0x30005u);
    EXPECT_EQ(registers.PeekIndex(2091), 0x7u);
}

TEST(TamselDevice, RegisterOperationsOfTheFamily)
{
    TamselBoard board;
    board.registers = {{"399", "0xC0"}, {"8196", "0x80000000"}, {"916", "0x100"}};
    ASSERT_NE(board.Start(), 0u);
    CTamselGraphicsDevice& device = TamselBoard::Device();
    sim::TamselRegisterBlock& registers = TamselBoard::Registers();

    // The top four bits hold the revision counted from 0 and the device reports it from 1, so
    // 0x20000000 gives 3. A value of 3 there is unknown and gives 0xFFFFFFFF.
    const std::pair<std::uint32_t, std::uint32_t> revisions[] = {
        {0x00000000, 1}, {0x10000000, 2}, {0x20000000, 3}, {0x30000000, 0xFFFFFFFF}};
    for (const auto& [value, revision] : revisions) {
        registers.PokeIndex(76, value);
        EXPECT_EQ(device.GetASICRevisionId(), revision);
    }
    // Offset 415 passes through unchanged, while 414 (0x19e) is moved to 417 (0x1a1) and logged in
    // hexadecimal.
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(415), 415u);
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(414), 417u);
    EXPECT_EQ(
        LogLines("GetAdjustedVIDRegOffset : org offset = 0x0000019e, adjusted offset = 0x000001a1")
            .size(),
        1u);

    EXPECT_FALSE(device.IsGUIIdle());
    // The memory controller counts as idle with 0x100 in register 916 and as busy with 0x200.
    EXPECT_TRUE(device.CheckMCIdle());
    registers.PokeIndex(916, 0x200);
    EXPECT_FALSE(device.CheckMCIdle());

    // These registers are reached through an index and data pair: the number 0x55 goes to register
    // 12 first, and the value follows through the data register.
    device.WritePCIEReg32(0x55, 7);
    EXPECT_EQ(RegisterWrites(12).back(), 0x55u);
    EXPECT_EQ(device.ReadPCIEReg32(0x55), 7u);
    EXPECT_TRUE(device.IsRealTimeClockSupported());
    EXPECT_TRUE(device.IsLaterRavoChip());

    // Returns an empty text if nothing is thrown, which can't match one of the messages expected
    // below.
    const auto thrownText = [](auto&& call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    // PLL and MC accesses are refused by an exception rather than a return value. The messages
    // speak of Sorlen although this is a Tamsel device, and are compared word for word.
    EXPECT_EQ(thrownText([&] { device.ReadPLLReg32(1); }),
              "ReadPLLReg32() not supported on Sorlen device");
    EXPECT_EQ(thrownText([&] { device.WritePLLReg32(1, 2); }),
              "WritePLLReg32() not supported on Sorlen device");
    EXPECT_EQ(thrownText([&] { device.ReadMCReg32(1); }),
              "ReadMCReg32() not supported on Sorlen device");
    EXPECT_EQ(thrownText([&] { device.WriteMCReg32(1, 2); }),
              "WriteMCReg32() not supported on Sorlen device");
}

TEST(TamselDevice, UnpostedChipIsPostedThroughTheVideoBios)
{
    TamselBoard board;
    // With 0x8 in register 384 the device takes the chip for not initialised and runs the command
    // tables of the video BIOS during the start.
    board.registers = {{"384", "0x8"}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("Device not initialized.. calling VANTABIOS command tables").size(), 1u);
    EXPECT_EQ(LogLines("ROMBaseAddress = 0xfe080000").size(), 1u);
}

// The usable lines by chip, as export line numbers (0-8 for lines 1, 2, 3, 4, 8, 5, 6, 7, 9).
class TamselLines
    : public ::testing::TestWithParam<std::pair<std::uint16_t, std::vector<std::uint8_t>>> {};

TEST_P(TamselLines, UsableLinesDependOnTheChip)
{
    const auto& [deviceId, usable] = GetParam();
    const DeviceHandle handle = TamselBoard(deviceId).Start();
    ASSERT_NE(handle, 0u);
    // Goes through all nine export numbers, so a line that should be refused is checked as
    // strictly as one that should work.
    for (std::uint8_t line = 0; line <= 8; ++line) {
        const bool expected = std::find(usable.begin(), usable.end(), line) != usable.end();
        EXPECT_EQ(DCI2C_SetLine(handle, line), expected ? PRAVIK_RESULT_OK : PRAVIK_RESULT_FAILED)
            << "line " << unsigned{line};
    }
    EXPECT_EQ(PRAVIK_I2C_SetLine_Debug(handle, 8), PRAVIK_RESULT_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Chips, TamselLines,
    ::testing::Values(std::make_pair(kOrlinId, std::vector<std::uint8_t>{4, 8, 6, 5}),
                      std::make_pair(std::uint16_t{0x68A0}, std::vector<std::uint8_t>{4, 8, 6, 5}),
                      std::make_pair(kKettarId, std::vector<std::uint8_t>{4, 8, 6}),
                      std::make_pair(kVimbleId, std::vector<std::uint8_t>{})));

}  // namespace
}  // namespace pravik::test
