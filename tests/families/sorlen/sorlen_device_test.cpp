/*
 * Starts simulated Sorlen boards and judges the device by what it leaves behind: its log lines,
 * its register writes and the register contents afterwards. The first tests follow the start-up,
 * both the full banner sequence and the conditions that refuse a device before its controls exist;
 * the later ones call single operations on a running device. Presets go into the board before
 * Start, because the machine is built from it there, whereas faults and pokes for one operation
 * come after it. The ROM read failure test is the one that also covers a Tamsel board, so it works
 * through the common device type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/families/shared/smc/cac_dpm_smc_control.h"
#include "pravik/families/sorlen/sorlen_sid_control.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_bus.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/sim_tools_driver.h"
#include "pravik/platform/sim/tools_faults.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// Whether the lines holding the texts appear in the log in this order.
void ExpectInOrder(const std::vector<std::string>& texts)
{
    // One copy of the log serves the whole check. The search resumes at the line just found, so
    // two neighbouring texts may match the same line. Once a text is missing the iterator stays at
    // the end and the later texts fail too, so the first failure reported is the one to look at.
    const std::vector<std::string> log = LogLines();
    auto line = log.begin();
    for (const std::string& text : texts) {
        line = std::find_if(line, log.end(), [&text](const std::string& logged) {
            return logged.find(text) != std::string::npos;
        });
        EXPECT_NE(line, log.end()) << text << " missing or out of order";
    }
}

TEST(SorlenDevice, PravikInitializeBuildsTheDeviceWithItsBannerSequence)
{
    SorlenBoard board;
    // The leakage ID is the second byte of dword 93 (0x1500 gives 0x15). The other two presets are
    // values that the start-up changes for a while and has to put back.
    board.registers = {{"93", "0x1500"}, {"1408", "0x10"}, {"7943", "0x80000003"}};
    ASSERT_NE(board.Start(), 0u);

    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    EXPECT_EQ(device.GetReferenceClock(), 10000u);
    EXPECT_EQ(device.GetLeakageID(), 0x15u);
    EXPECT_EQ(device.GetStatusScratchRegister(), kSorlenScratch);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kSorlenScratch), 0x80000003u)
        << "the pattern test restores";
    EXPECT_EQ(device.GetROMBaseAddress(), kBoardRomBase);
    // The ROM is opened by adding bit 1 to the held 0x10 and closed by writing the old value back.
    // Two writes in all means that the start-up opens it once.
    EXPECT_EQ(RegisterWrites(1408), (std::vector<std::uint32_t>{0x12, 0x10}));
    EXPECT_NE(dynamic_cast<CTamselSMCControl*>(device.GetSMCControl()), nullptr);
    EXPECT_NE(dynamic_cast<CSorlenSIDControl*>(device.GetSIDControl()), nullptr);

    ExpectInOrder({"Reference Clock = 10000",
                   "== Preparing Clock Control ==",
                   "Driver support not detected, this = 0x",
                   "Using CSorlenClockControl.",
                   "Using CSorlenWattmodeControl.",
                   "== Preparing Clock Observation Control ==",
                   "== Preparing Voltage Control ==",
                   "VoltageControl not available ",
                   "VID Voltage Control not supported ",
                   "== Thermal Control ==",
                   "== Current Control ==",
                   "== MC control ==",
                   "== ROM Control ==",
                   "== PCIE Control ==",
                   "== Display Control ==",
                   "== UPLL Control ==",
                   "== Reset Control ==",
                   "CSorlenGraphicsDevice:: instantiating CDCCounterControl member",
                   "CSorlenGraphicsDevice:: instantiating CSIDControl member",
                   "CSorlenGraphicsDevice:: instantiating CEDCControl member",
                   "pEDCControl = ",
                   "CSorlenGraphicsDevice:: instantiating CGenericI2CFlashControl member",
                   "CSorlenGraphicsDevice:: instantiating CSMCControl member",
                   "m_pSMCControl = 0x",
                   "CSorlenGraphicsDevice::Initialize() complete"});
    const std::vector<std::string> clockLines = LogLines("Reference Clock = 10000");
    ASSERT_EQ(clockLines.size(), 1u);
    // Lines logged during construction carry the class prefix; the final line, checked next, must
    // not.
    EXPECT_NE(clockLines[0].find("CSorlenGraphicsDevice() : "), std::string::npos);
    const std::vector<std::string> complete =
        LogLines("CSorlenGraphicsDevice::Initialize() complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0].find("CSorlenGraphicsDevice() : "), std::string::npos)
        << "the settings are popped before the last line";

    // Counts are taken first because the log and the trace keep growing. The second call reports
    // success from the finished state, without logging or repeating any step.
    const std::size_t lines = LogLines().size();
    const std::size_t trace = TraceLines().size();
    EXPECT_TRUE(device.Initialize());
    EXPECT_EQ(LogLines().size(), lines);
    EXPECT_EQ(TraceLines().size(), trace) << "a second Initialize touches no register";
}

// One way to refuse a device early. The block settings, the ULPS flag and the presence of an image
// are the inputs; the error text has to appear in exactly one log line.
struct EarlyFailure {
    const char* name;
    nlohmann::json block;
    bool ulps;
    bool image;
    const char* error;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// which would otherwise appear as a dump of its bytes.
void PrintTo(const EarlyFailure& test, std::ostream* out)
{
    *out << test.name;
}

class SorlenEarlyFailure : public ::testing::TestWithParam<EarlyFailure> {};

// Each early failure leaves no device, no control and the logger settings as they were.
TEST_P(SorlenEarlyFailure, RefusesTheDeviceWithItsLine)
{
    const EarlyFailure& test = GetParam();
    SorlenBoard board;
    board.block = test.block;
    if (!test.image) {
        board.image.reset();
    }
    nlohmann::json machine = board.Machine();
    // The driver's adapter is present in all three cases, so the ULPS flag is the only thing in it
    // that varies. This entry is also why the machine is installed by hand instead of through
    // Start().
    machine["display_driver"] = {
        {"adapters",
         {{{"index", 0}, {"bus", 1}, {"device", 0}, {"function", 0}, {"ulps", test.ulps}}}}};
    InstallTestMachine(machine);
    char errorText[256] = {};
    // The result is not checked here; the device lookup below decides whether the board was
    // refused.
    PRAVIK_Initialize(errorText);
    DeviceHandle handle = 0;
    EXPECT_NE(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(test.error).size(), 1u);
    EXPECT_TRUE(LogLines("CSorlenGraphicsDevice::Initialize() complete").empty());
    // The first control banner is missing, so the refusal came before any control was prepared.
    EXPECT_TRUE(LogLines("== Preparing Clock Control ==").empty());
}

// The ULPS line carries the Tamsel class name although the board is a Sorlen one. The lambda turns
// the name into the test's suffix, so names have to be unique and limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SorlenEarlyFailure,
    ::testing::Values(
        EarlyFailure{"ApertureMirror",
                     {{"config_mirror", "0x12345678"}},
                     false,
                     true,
                     "register aperture not available (MM/IO mapped), device not available"},
        EarlyFailure{
            "Ulps", {}, true, true, "CTamselGraphicsDevice - ULPS is enabled on this device"},
        EarlyFailure{
            "NoImage", {}, false, false, "Cannot obtain VBIOS ROM image. Device not available."}),
    [](const ::testing::TestParamInfo<EarlyFailure>& param) {
        return std::string(param.param.name);
    });

// The scratch register holds the power-state mode and the initialisation mark: a failed
// pattern puts the saved value back too.
TEST(SorlenDevice, FailedScratchTestRestoresTheRegister)
{
    SorlenBoard board;
    board.registers = {{"7943", "0x40000002"}};
    // The pattern 0xAA55AA55 reads back as 0, which fails the comparison and refuses the device.
    // The preset 0x40000002 differs from both, so finding it again proves a restore.
    board.block = {{"scratch_misreads", {{"0xAA55AA55", "0x0"}}}};
    EXPECT_EQ(board.Start(), 0u);
    EXPECT_EQ(LogLines("CSorlenGraphicsDevice::TestRegAperture() - scratch reg test failed, exp = "
                       "0xaa55aa55, got = 0x00000000")
                  .size(),
              1u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kSorlenScratch), 0x40000002u);
}

TEST(SorlenDevice, SkippedApertureCheckAcceptsAnyMirror)
{
    SorlenBoard board;
    // The same mirror value refuses the device in the ApertureMirror case; here flag 0x8 skips the
    // comparison and the start succeeds.
    board.block = {{"config_mirror", "0x12345678"}};
    board.configureFlags = 0x8;
    EXPECT_NE(board.Start(), 0u);
    EXPECT_EQ(LogLines("CSorlenGraphicsDevice::TestRegAperture() - m_bSkipRegisterApertureCheck "
                       "set, skipping register aperture check.")
                  .size(),
              1u);
}

TEST(SorlenDevice, ImageWithoutReferenceClockAssumes100MHz)
{
    SorlenBoard board;
    // A reference clock of 0 in the image counts as absent. The fallback, 10000 in units of 10
    // kHz, equals the layout's usual value, so only the warning line tells the two apart.
    board.image = SorlenBoard::Image(kJostraId, 0);
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(SorlenBoard::Device().GetReferenceClock(), 10000u);
    EXPECT_EQ(LogLines("cannot obtain reference clock frequency. Assuming XTAL = 100Mhz and this "
                       "may be incorrect.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("Reference Clock = 10000").size(), 1u);
}

// A part and the lines expected for it. The vectors are compared whole, so their order counts as
// well as their contents.
struct LineCase {
    std::uint16_t deviceId;
    std::vector<std::uint32_t> lines;
};

class SorlenLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(SorlenLines, CandidateLinesDependOnThePart)
{
    ASSERT_NE(SorlenBoard(GetParam().deviceId).Start(), 0u);
    EXPECT_EQ(SorlenBoard::Device().GetCandidateI2CLines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SorlenLines,
                         ::testing::Values(LineCase{kJostraId, {1, 2, 3, 4, 8}},
                                           LineCase{kKelmoId, {1, 2, 3, 4, 6, 8}},
                                           LineCase{kHemroId, {1, 2, 3, 4, 6, 8}},
                                           LineCase{kIlvarId, {1, 2, 3, 4, 6, 8}},
                                           LineCase{kGorloId, {1, 2, 3, 4, 6, 8}}));

TEST(SorlenDevice, HemroOpensTheRomThroughItsOwnBits)
{
    SorlenBoard board(kHemroId);
    board.registers = {{"1408", "0x0B000002"}};
    ASSERT_NE(board.Start(), 0u);
    // Hemro does not add bit 1 to the held value as Jostra does: bits 1, 24, 25 and 27 are cleared
    // and bit 26 is set for the read, then the whole preset is written back.
    EXPECT_EQ(RegisterWrites(1408), (std::vector<std::uint32_t>{0x04000000, 0x0B000002}));
}

// The board is held as the common GpuBoard, so Sorlen and Tamsel boards can run through one test
// body; the error text names the class expected to log it.
struct RomReadFailure {
    const char* name;
    GpuBoard board;
    const char* error;
};

void PrintTo(const RomReadFailure& test, std::ostream* out)
{
    *out << test.name;
}

class SorlenRomReadFailure : public ::testing::TestWithParam<RomReadFailure> {};

// The expansion-ROM read the Sorlen and Tamsel devices share: a physical-memory read that fails
// gives false after the device's Error line, with dword 1408, the ROM BAR and the command
// register back at what they held.
TEST_P(SorlenRomReadFailure, GivesFalseAndPutsTheRegistersBack)
{
    // A copy, because GoogleTest hands out the parameter as const and the registers still have to
    // be preset.
    GpuBoard board = GetParam().board;
    board.registers = {{"1408", "0x10"}};
    ASSERT_NE(board.Start(), 0u);
    // Fetched through the tool as the base type, since the device may belong to either family.
    CGraphicsDevice& device = *CTool::Instance().GetDevice(0);
    sim::PciFunction& function = *sim::ActiveMachine()->Pci().Find({0, 1, 0, 0});
    // 0x30 is the expansion ROM base address and 0x04 the command register of the PCI
    // configuration header. Both are sampled after the start, so they hold what the ROM read
    // itself finds and must leave behind.
    const std::uint32_t romBar = function.Read(0x30, 4);
    const std::uint32_t command = function.Read(0x04, 2);
    // Armed only now, so the start-up's own accesses are over and the fault falls on the ROM read
    // below.
    sim::ActiveMachine()->ToolsDriver().Faults().Add(
        {sim::ToolsFault::Kind::DriverStatus, platform::tools::kReadMemory, 0, 0, 1});

    EXPECT_FALSE(device.ReadVBIOSFromROM(0xF));
    EXPECT_EQ(LogLines(GetParam().error).size(), 1u);
    // The last write is what counts: whatever was set to open the ROM, the failing path still has
    // to end with the preset value.
    EXPECT_EQ(RegisterWrites(1408).back(), 0x10u);
    EXPECT_EQ(function.Read(0x30, 4), romBar);
    EXPECT_EQ(function.Read(0x04, 2), command);
}

// Jostra and Hemro open the ROM through different bits but share the error line; Tamsel logs its
// own under another function name.
INSTANTIATE_TEST_SUITE_P(
    Devices, SorlenRomReadFailure,
    ::testing::Values(
        RomReadFailure{"Jostra", SorlenBoard(kJostraId),
                       "CSorlenGraphicsDevice::ReadROM - Error during read from physical memory!"},
        RomReadFailure{"Hemro", SorlenBoard(kHemroId),
                       "CSorlenGraphicsDevice::ReadROM - Error during read from physical memory!"},
        RomReadFailure{
            "Tamsel", TamselBoard(),
            "CTamselGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!"}),
    [](const ::testing::TestParamInfo<RomReadFailure>& param) {
        return std::string(param.param.name);
    });

TEST(SorlenDevice, ClockCountersByName)
{
    SorlenBoard board;
    // Counters are keyed by their number, which is also the number passed to GetClockFromCounter.
    board.block = {{"clocks_mhz", {{"2", 850}, {"4", 1200}, {"12", 300}}}};
    ASSERT_NE(board.Start(), 0u);
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    std::array<char, CSorlenGraphicsDevice::kClockNameSize> name{};
    std::uint32_t value = 0;
    ASSERT_TRUE(device.GetClockFromCounter(name.data(), 12, &value));
    // The padding in front belongs to the name, so a caller comparing or trimming it has to expect
    // it.
    EXPECT_STREQ(name.data(), "       Core MCLK, channel D");
    EXPECT_EQ(value, 300u);
    // The counter number sits in the low byte (12 is 0x0C); the second write repeats the first
    // with bit 15 cleared, in that order. Checked before the next call, which may select other
    // counters and lengthen the history.
    EXPECT_EQ(RegisterWrites(439), (std::vector<std::uint32_t>{0xFF0C, 0x7F0C}));
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_TRUE(device.GetRealTimeClockInfo(&engine, &memory, 0));
    EXPECT_EQ(engine, 850u);
    // The memory clock is reported as twice its counter: 2 x 1200. The engine clock is passed on
    // as counted.
    EXPECT_EQ(memory, 2400u);

    std::array<char, CSorlenGraphicsDevice::kClockNameSize> untouched{};
    value = 7;
    // A number one past channel D's is refused, and neither the name nor the value is written.
    EXPECT_FALSE(device.GetClockFromCounter(untouched.data(), 13, &value));
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(untouched[0], '\0');
}

TEST(SorlenDevice, MicroSecondDelayRunsOnTheTimestampAndEndsWhenItStops)
{
    ASSERT_NE(SorlenBoard().Start(), 0u);
    sim::VirtualClock& clock = sim::ActiveMachine()->Clock();
    // The start-up has already latched the timestamp through dword 4048, so the test measures the
    // growth of the history, not its length.
    const std::size_t latches = RegisterWrites(4048).size();
    // Even a delay of 0 latches the timestamp once, and does not poll any further.
    SorlenBoard::Device().MicroSecondDelay(0);
    EXPECT_EQ(RegisterWrites(4048).size(), latches + 1);
    const std::uint64_t before = clock.Now();
    SorlenBoard::Device().MicroSecondDelay(300);
    // The virtual clock counts in steps of 100 ns, hence the division by 10. The wait must not be
    // short, and the upper bound leaves 10 us for the polling to overrun.
    const std::uint64_t waited = (clock.Now() - before) / 10;  // microseconds
    EXPECT_GE(waited, 300u);
    EXPECT_LE(waited, 310u);
}

TEST(SorlenDevice, MicroSecondDelayGivesUpOnAStoppedTimestamp)
{
    SorlenBoard board;
    board.block = {{"counter_stopped", true}};
    ASSERT_NE(board.Start(), 0u);
    // The start-up's first wait logs the stopped timestamp; the waits after it return without a
    // line of their own.
    const char* const stopped =
        "CSorlenGraphicsDevice::MicroSecondDelay() - GPU timestamp does not advance";
    EXPECT_EQ(LogLines(stopped).size(), 1u);
    // Returning at all is half of the check: a loop that waited for the timestamp alone would
    // never end here. The count of one afterwards shows that repeated waits do not flood the log.
    SorlenBoard::Device().MicroSecondDelay(10);
    SorlenBoard::Device().MicroSecondDelay(10);
    EXPECT_EQ(LogLines(stopped).size(), 1u);
}

TEST(SorlenDevice, DisplaysAreStoppedAndRestartedAsTheyWere)
{
    SorlenBoard board;
    // The display at 6176 is on and the one at 6688 is off, so the test can tell the two apart
    // when they are stopped and restarted.
    board.registers = {{"6176", "0x1"}, {"6688", "0x0"}, {"192", "0x20005"}};
    ASSERT_NE(board.Start(), 0u);
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    // With nothing stopped beforehand, enabling only clears 2416 and leaves the display's own
    // register alone.
    device.EnableDisplays();
    EXPECT_EQ(RegisterWrites(2416), (std::vector<std::uint32_t>{0x0}));
    EXPECT_TRUE(RegisterWrites(6176).empty());

    device.DisableDisplays();
    sim::SorlenRegisterBlock& registers = SorlenBoard::Registers();
    // Bit 24 is set first, with the display still on, and only then is bit 0 cleared. The display
    // that was already off gets no write at all.
    EXPECT_EQ(RegisterWrites(6176), (std::vector<std::uint32_t>{0x01000001, 0x01000000}));
    EXPECT_TRUE(RegisterWrites(6688).empty());
    // Bit 17 of 0x20005 is taken away while the displays are stopped; the remaining bits stay.
    EXPECT_EQ(registers.PeekIndex(192), 0x5u);
    EXPECT_EQ(registers.PeekIndex(2416), 0x1u);

    // The restart relies on what DisableDisplays saved: bit 17 returns, the running display gets
    // its old value without bit 24, and the one that was off stays off. Switching on both would
    // change the user's state.
    device.EnableDisplays();
    EXPECT_EQ(registers.PeekIndex(2416), 0x0u);
    EXPECT_EQ(registers.PeekIndex(192), 0x20005u);
    EXPECT_EQ(registers.PeekIndex(6176), 0x1u);
    EXPECT_TRUE(RegisterWrites(6688).empty());
}

TEST(SorlenDevice, RegisterOperationsOfTheFamily)
{
    SorlenBoard board;
    board.registers = {{"399", "0xC0"}, {"8196", "0x80000000"}, {"916", "0x200"}};
    ASSERT_NE(board.Start(), 0u);
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    // Offset 414 moves to 417 (0x19e to 0x1a1) under the preset registers, while its neighbour 415
    // comes back unchanged.
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(414), 417u);
    EXPECT_EQ(device.GetAdjustedVIDRegOffset(415), 415u);
    EXPECT_EQ(LogLines("CSorlenGraphicsDevice::GetAdjustedVIDRegOffset : org offset = 0x0000019e, "
                       "adjusted offset = 0x000001a1")
                  .size(),
              1u);
    EXPECT_FALSE(device.IsGUIIdle());
    EXPECT_FALSE(device.CheckMCIdle());
    // Bit 31 of 8196 and bit 9 of 916 are cleared together. 0x1FF keeps the nine bits below set,
    // so those must not count as busy.
    SorlenBoard::Registers().PokeIndex(8196, 0);
    SorlenBoard::Registers().PokeIndex(916, 0x1FF);
    EXPECT_TRUE(device.IsGUIIdle());
    EXPECT_TRUE(device.CheckMCIdle());
    EXPECT_TRUE(device.IsLaterRavoChip());

    device.WritePCIEReg32(0xA4, 0x1234);
    // The block is inspected directly first, so a write and a read that went wrong in the same way
    // could not cancel out.
    EXPECT_EQ(SorlenBoard::Registers().PcieRegisters().Read(0xA4), 0x1234u);
    EXPECT_EQ(device.ReadPCIEReg32(0xA4), 0x1234u);

    EXPECT_THROW(device.ReadPLLReg32(1), std::runtime_error);
    // EXPECT_THROW checks only the type; the message needs a catch of its own, and ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        device.WriteMCReg32(1, 2);
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "WriteMCReg32() not supported on Sorlen device");
    }
}

// The status value keeps its last value while the numerator is not valid, and while the
// denominator reads 0.
TEST(SorlenDevice, DeviceStatusValue)
{
    ASSERT_NE(SorlenBoard().Start(), 0u);
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    sim::SorlenRegisterBlock& registers = SorlenBoard::Registers();
    double value = -1.0;
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    // No valid numerator has been seen yet, so the last value is the initial 0, which replaces the
    // -1 put there by the test.
    EXPECT_EQ(value, 0.0);
    // Bit 16 marks the numerator as valid. 30 over 120 reads as 50, which is 200 x 30 / 120.
    registers.PokeIndex(410, 0x10000 | 30);
    registers.PokeIndex(436, 120);
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    EXPECT_DOUBLE_EQ(value, 50.0);
    // The numerator changes to 90 but bit 16 is gone, so the 50 stays. The call still returns
    // true, and a caller cannot tell a kept value from a new one.
    registers.PokeIndex(410, 90);
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    EXPECT_DOUBLE_EQ(value, 50.0);
    // Valid again, but with a denominator of 0: the division is skipped and the last value is kept
    // once more.
    registers.PokeIndex(410, 0x10000 | 90);
    registers.PokeIndex(436, 0);
    ASSERT_TRUE(device.GetDeviceStatusValue(&value));
    EXPECT_DOUBLE_EQ(value, 50.0);
}

TEST(SorlenDevice, PowerStateTableIsBuiltOnce)
{
    ASSERT_NE(SorlenBoard().Start(), 0u);
    CSorlenGraphicsDevice& device = SorlenBoard::Device();
    // This board's image has no power-state table, so the search ends in null with one log line.
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    EXPECT_EQ(
        LogLines("CSorlenGraphicsDevice::GetWattmodeTable() - cannot locate wattmode table").size(),
        1u);
    EXPECT_EQ(device.GetWattmodeTable(), nullptr);
    // One banner after two calls: the failed search is remembered too, and null does not trigger
    // another attempt.
    EXPECT_EQ(LogLines("== Wattmode Table ==").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
