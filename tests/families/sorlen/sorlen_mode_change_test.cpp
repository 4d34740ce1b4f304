// The Sorlen power-state control's mode change on a simulated Jostra board with a power-state
// table in its video BIOS, through the power-state exports over the power-state manager on its
// dummy back end: the manager calls in their order, the mode in the scratch register, the
// PCIe lane step, the SMC message, the decoder clocks, and the manager's start, persistence
// and shut-down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/base/settings.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/families/sorlen/sorlen_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/files.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/mode_change_support.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;

constexpr std::uint32_t kSMCMessage = 131;
constexpr std::uint32_t kPortLanes = 8;
// The decoder state's classification: its internal bit 12 makes it a video-decoder state.
constexpr std::uint16_t kDecoderClass = 0x2000;

// Entry 0 the boot state (16 lanes), entry 1 a performance state (16 lanes, more than the
// port has), entry 2 a decoder state (8 lanes) with its decoder clocks.
nlohmann::json ImageWithTable(bool decoderClocks = true)
{
    return WithManagerTables(SorlenBoard::Image(kJostraId), 10000,
                             {{.classification = sim::kWattmodeBootState, .caps = 15u << 3},
                              {.classification = sim::kWattmodePerformanceClass, .caps = 15u << 3},
                              {.classification = kDecoderClass,
                               .caps = 7u << 3,
                               .vclk = decoderClocks ? 53000u : 0u,
                               .dclk = 40000}},
                             24);
}

// The RLC runs, no mode recorded yet (the initialisation mark set); the port above the GPU
// has eight lanes; the decoder PLL's delays latch the counter every 100 us. The aperture test,
// which writes patterns to the scratch register, is skipped.
SorlenBoard ModeBoard()
{
    SorlenBoard board(kJostraId);
    board.image = ImageWithTable();
    board.registers = {{"4032", "0x1"}, {std::to_string(kSorlenScratch), "0x40000000"}};
    board.block = {{"counter_mhz", 10000}};
    board.portCapabilities = {sim::PciExpressCapability(kPcieCapability, (kPortLanes << 4) | 1, 0)};
    board.configureFlags = kConfigSkipRegisterApertureCheck;
    return board;
}

DeviceHandle StartWithDummyBackEnd(const SorlenBoard& board = ModeBoard())
{
    const DeviceHandle handle = board.Start();
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
    return handle;
}

CSorlenWattmodeControl& SorlenWattmode()
{
    return dynamic_cast<CSorlenWattmodeControl&>(*SorlenBoard::Device().GetWattmodeControl());
}

std::uint32_t Scratch()
{
    return SorlenBoard::Registers().PeekIndex(kSorlenScratch);
}

TEST(SorlenModeChange, FromTheBootModeDynamicStatesStartFirstAndTheLanesAreLimitedToThePort)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10001), PRAVIK_RESULT_OK) << "low 16 bits: 1";
    EXPECT_THAT(
        ModeChangeLines(),
        ElementsAre(
            "No of WM entries = 3", "Entry = 0, classification = 0x1, id = 0x0, bios index = 0",
            "Entry = 1, classification = 0x0, id = 0x0, bios index = 1",
            "Entry = 2, classification = 0x1000, id = 0x0, bios index = 2",
            "CSorlenWattmodeControl::SetWMMode() WM mode = 1 is valid !!",
            "DPM OFF in mmGENERAL_PWRMGT1", "ZYM_EnableDynamicStateManagement : result = 1",
            "CURRENT WM MODE = 0", "ZYM_SetPowerState : from = 0, to = 1",
            "ZYM_SetPowerState : result = 1",
            "CSorlenWattmodeControl::SetWMMode - max PCIE link width = 8",
            "ZYM_GetBusParameters() result = 1", "ZYM_GetBusParameters() current bus lanes = 16",
            "ZYM_GetBusParameters() current bus speed = 2500",
            "ZYM_GetBusParameters() maximum bus lanes = 16",
            "ZYM_GetPCIeLaneWidth() current lanes = 16", "ZYM_GetPCIeLaneWidth() target lanes = 8",
            "ZYM_SetPCIeLaneWidth() result = 1", "ZYM_GetPCIeLaneWidth() new bus lanes = 8"));
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::InitializeHardwareManager() - WM_Initialize() = 1")
                  .size(),
              1u);
    // The boot mode recorded first, then the new mode; the other bits kept.
    EXPECT_EQ(RegisterWrites(kSorlenScratch), (std::vector<std::uint32_t>{0xC0000000, 0xC0000001}));
    EXPECT_EQ(RegisterWrites(kSMCMessage), (std::vector<std::uint32_t>{0x13}));
    std::uint32_t mode = 0;
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
}

// From mode 1 no dynamic-state start; the decoder state's clocks go to the decoder PLL, and
// its eight lanes are those the link has already.
TEST(SorlenModeChange, FromAnotherModeTheChangeIsDirectAndADecoderStateSetsTheDecoderClocks)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_TRUE(SorlenBoard::Device().GetQVXPLLControl()->SetMaxVCO(150000));
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("DPM OFF in mmGENERAL_PWRMGT").size(), 1u) << "only for the first change";
    EXPECT_EQ(LogLines("CURRENT WM MODE = 1").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 1, to = 2").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_GetPCIeLaneWidth() target lanes = 8").size(), 2u);
    EXPECT_EQ(LogLines("ZYM_SetPCIeLaneWidth() result").size(), 1u) << "no second lane change";
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::SetWMMode - QVX state detected.. attempting to "
                       "set QVX clocks")
                  .size(),
              1u);
    // VCLK 53000 and DCLK 40000 from a VCO of 150000, as the PLL's own search gives them.
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(456), 0xF0000u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(455), 0x04231110u);
    EXPECT_EQ(Scratch(), 0xC0000002u);
    EXPECT_EQ(RegisterWrites(kSMCMessage), (std::vector<std::uint32_t>{0x13, 0x13}));
}

// The boot state's classification is exactly 1: dynamic state management is disabled with
// entry 0 after the change.
TEST(SorlenModeChange, BackToTheBootStateDisablesDynamicStates)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = ModeChangeLines();
    const std::vector<std::string> last(lines.end() - 10, lines.end() - 7);
    EXPECT_THAT(last, ElementsAre("ZYM_SetPowerState : result = 1",
                                  "Disable DPM : ZYM_DisableDynamicStateManagement ",
                                  "Disable DPM : ZYM_DisableDynamicStateManagement = 1"));
    EXPECT_EQ(Scratch(), 0xC0000000u);
}

TEST(SorlenModeChange, AModeOutsideTheTableChangesNothingAndBlocksThePoolsSave)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_TRUE(LogLines("is valid !!").empty());
    EXPECT_TRUE(RegisterWrites(kSMCMessage).empty());
    EXPECT_EQ(Scratch(), 0xC0000000u) << "only the boot mode recorded";
    EXPECT_FALSE(CStaticMemoryPoolManager::Instance(1, 0)->Save());
}

// A mode byte left by another table names no entry: the change starts from the boot mode.
TEST(SorlenModeChange, ARecordedModeThatNamesNoEntryCountsAsTheBootMode)
{
    SorlenBoard board = ModeBoard();
    board.registers[std::to_string(kSorlenScratch)] = "0x80000009";
    const DeviceHandle handle = StartWithDummyBackEnd(board);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("(Error) CSorlenWattmodeControl::SetWMMode() - the current mode names none "
                       "of the 3 table entries, the boot mode 0 is taken.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 0, to = 1").size(), 1u);
    EXPECT_EQ(Scratch(), 0x80000001u);
}

// A failed decoder-clock step fails the change after the state, the lanes and the message.
TEST(SorlenModeChange, ADecoderPllThatDoesNotLockFailsTheDecoderState)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    SorlenBoard::Registers().UpllControlAck().SetFault(sim::Handshake::Fault::kNever);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        LogLines("(Error) CSorlenWattmodeControl::SetWMMode - Failed to set QVC clocks!!").size(),
        1u);
    EXPECT_EQ(Scratch(), 0xC0000002u);
    EXPECT_EQ(RegisterWrites(kSMCMessage), (std::vector<std::uint32_t>{0x13}));
}

// A decoder state without both decoder clocks leaves the PLL alone.
TEST(SorlenModeChange, ADecoderStateWithoutItsClocksSetsNone)
{
    SorlenBoard board = ModeBoard();
    board.image = ImageWithTable(false);
    const DeviceHandle handle = StartWithDummyBackEnd(board);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("QVX state detected").size(), 1u);
    EXPECT_TRUE(RegisterWrites(456).empty());
}

struct PortCase {
    const char* name;
    bool behindPort;
    bool portCapability;
    const char* line;
};

void PrintTo(const PortCase& test, std::ostream* out)
{
    *out << test.name;
}

class SorlenModeChangePort : public testing::TestWithParam<PortCase> {};

// The state is in force, but without the port's width the change ends at once: no lane
// change, no SMC message.
TEST_P(SorlenModeChangePort, WithoutThePortsWidthTheChangeFailsAtOnce)
{
    SorlenBoard board = ModeBoard();
    board.behindPort = GetParam().behindPort;
    if (!GetParam().portCapability) {
        board.portCapabilities.clear();
    }
    const DeviceHandle handle = StartWithDummyBackEnd(board);
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines(GetParam().line).size(), 1u);
    EXPECT_EQ(Scratch(), 0xC0000001u);
    EXPECT_TRUE(LogLines("ZYM_GetBusParameters").empty());
    EXPECT_TRUE(RegisterWrites(kSMCMessage).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SorlenModeChangePort,
    testing::Values(PortCase{"NoPort", false, true,
                             "(Error) CSorlenWattmodeControl::SetWMMode - cannot find the "
                             "downstream port of bridge in internal device list"},
                    PortCase{"NoCapability", true, false,
                             "(Debug) CSorlenWattmodeControl::SetWMMode - Error occured while "
                             "getting max PCIE link width = "}),
    [](const testing::TestParamInfo<PortCase>& param) { return std::string(param.param.name); });

TEST(SorlenModeChange, WithoutABackEndForTheFamilyTheManagerDoesNotComeUp)
{
    const DeviceHandle handle = ModeBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::InitializeHardwareManager() - WM_Initialize() = 1")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("No of WM entries").empty());
    EXPECT_EQ(Scratch(), 0xC0000000u);
}

std::size_t Releases()
{
    return LogLines("KIVO_ReleaseMemory ptr").size();
}

// The manager goes down only in the boot mode; with the mode flags cleared it stays up.
TEST(SorlenModeChange, TheManagerIsShutDownOnlyInTheBootMode)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    CSorlenWattmodeControl& control = SorlenWattmode();
    EXPECT_FALSE(control.DeinitializeHardwareManager());
    EXPECT_EQ(LogLines("deinitialization of hardware manager was not necessary").size(), 1u);

    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_FALSE(control.DeinitializeHardwareManager());
    EXPECT_EQ(LogLines("(Error) CSorlenWattmodeControl::DeinitializeHardwareManager() : current "
                       "mode is not zero and deinitialization of hardware manager requested.")
                  .size(),
              1u);

    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeModeFlags(handle, 1), PRAVIK_RESULT_OK);
    const std::size_t releases = Releases();
    EXPECT_TRUE(control.DeinitializeHardwareManager());
    EXPECT_EQ(Releases(), releases) << "left up without the mode flags";
    control.SetWattmodeModeFlags(1);
    EXPECT_TRUE(control.DeinitializeHardwareManager());
    EXPECT_GT(Releases(), releases);
    EXPECT_FALSE(control.DeinitializeHardwareManager()) << "down now";
    EXPECT_EQ(LogLines("deinitialization of hardware manager was not necessary").size(), 2u);
    // A later change starts the manager afresh.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("InitializeHardwareManager() - WM_Initialize() = 1").size(), 2u);
}

// A control destroyed in a mode other than the boot mode saves the manager's pool; the next
// control takes the manager back from it instead of starting it again.
TEST(SorlenModeChange, AManagerLeftInAnotherModeIsTakenBackFromThePool)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    {
        CSorlenWattmodeControl first(&SorlenBoard::Device());
        ASSERT_TRUE(first.SetWMMode(2));
    }
    ASSERT_TRUE(platform::IsRegularFile("PERS0100.MEM"));

    CSorlenWattmodeControl next(&SorlenBoard::Device());
    ASSERT_TRUE(next.SetWMMode(1));
    EXPECT_EQ(LogLines("WM_Initialize() = ").size(), 2u) << "not started a third time";
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 2, to = 1").size(), 1u);
}

TEST(SorlenModeChange, AFailedRestoreStartsTheManagerAfresh)
{
    const DeviceHandle handle = StartWithDummyBackEnd();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_TRUE(CStaticMemoryPoolManager::Instance(1, 0)->DeleteSaveFile());

    CSorlenWattmodeControl next(&SorlenBoard::Device());
    ASSERT_TRUE(next.SetWMMode(2));
    EXPECT_EQ(LogLines("(Error) CSorlenWattmodeControl::InitializeHardwareManager() - presistent "
                       "storage restore failed!!, reverting to reinitialize.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("WM_Initialize() = 1").size(), 2u);
    EXPECT_EQ(Scratch(), 0xC0000002u);
}

TEST(SorlenModeChange, AFailedRlcLoadIsReportedAndTheManagerStillStarts)
{
    SorlenBoard board = ModeBoard();
    board.registers["4032"] = "0x0";
    board.block["rlc_misreads"] = {{"1", "0x0"}};
    const DeviceHandle handle = StartWithDummyBackEnd(board);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("(Error) CSorlenWattmodeControl::InitializeHardwareManager() - RLC "
                       "microcode load failed, the RLC stays stopped.")
                  .size(),
              1u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(4032), 0u);
}

}  // namespace
}  // namespace pravik::test
