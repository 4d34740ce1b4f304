// The Tamsel power-state control built by the device: mode changes through the exports on a
// simulated Orlin board whose video BIOS has a power-state table (boot, performance and video
// decoder entries), run by the power-state manager on its dummy back end and on the Orlin back
// end; the RLC microcode load; the SMC and MC microcode overrides through the exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/tamsel/tamsel_wattmode_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/powerstate/common/smc_firmware.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"
#include "tests/families/tamsel/orlin_power_board_fixture.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/mc_io_debug.h"
#include "tests/support/power_state_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using Lines = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kStored = 0x80000000;
constexpr std::uint32_t kEntries = 3;
constexpr std::uint32_t kQvxEntry = 2;
constexpr std::uint32_t kRlcWords = 768;
constexpr std::uint32_t kDeleteDevicesOnDeinitialize = 0x20;

DeviceHandle StartWattmodeBoard(const TamselBoard& board)
{
    return StartWithDummyBackEnd(board);
}

Words SmcMessages()
{
    return MessageIds(TamselBoard::Registers().Smc());
}

// The log lines that contain one of the texts, each named by its text, in log order.
Lines Sequence(const Lines& texts)
{
    Lines found;
    for (const std::string& line : LogLines()) {
        for (const std::string& text : texts) {
            if (line.find(text) != std::string::npos) {
                found.push_back(text);
            }
        }
    }
    return found;
}

const Lines kManagerCalls = {"ZYM_EnableDynamicStateManagement : result = 1",
                             "CURRENT WM MODE = ",
                             "ZYM_SetPowerState : from = ",
                             "ZYM_SetPowerState : result = 1",
                             "Disable DPM : ZYM_DisableDynamicStateManagement = 1",
                             "max PCIE link width = 8",
                             "ZYM_GetPCIeLaneWidth() target lanes = "};

CTamselWattmodeControl& TamselWattmode()
{
    return dynamic_cast<CTamselWattmodeControl&>(*TamselBoard::Device().GetWattmodeControl());
}

TEST(TamselWattmode, TheDeviceBuildsTheControlAndStartsWithoutErrors)
{
    ASSERT_NE(StartWattmodeBoard(PowerStateBoard()), 0u);
    EXPECT_NO_THROW(TamselWattmode());
    EXPECT_EQ(LogLines("Using CSorlenWattmodeControl.").size(), 1u);
    EXPECT_EQ(LogLines("CTamselWattmodeControl::CTamselWattmodeControl()").size(), 1u);
    for (const std::string& line : LogLines("(Error)")) {
        EXPECT_EQ(line.find("Wattmode"), std::string::npos) << line;
    }
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), 0u)
        << "no mode is recorded at the start";
}

// From the boot entry: dynamic state management first, the change, the bus report (lanes of
// the entry cut to the port's), then SMC message 0x13 for leaving the boot mode. Only the low
// 16 bits of the mode count; the scratch register's other bits stay.
TEST(TamselWattmode, AModeFromTheBootModeRunsTheManagerAndIsStored)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard({{"6219", "0x00120000"}}));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0x10001), PRAVIK_RESULT_OK);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), 0x00120000u | kStored | 1);
    EXPECT_EQ(Sequence(kManagerCalls),
              (Lines{"ZYM_EnableDynamicStateManagement : result = 1", "CURRENT WM MODE = ",
                     "ZYM_SetPowerState : from = ", "ZYM_SetPowerState : result = 1",
                     "max PCIE link width = 8", "ZYM_GetPCIeLaneWidth() target lanes = "}));
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 0, to = 1").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_GetPCIeLaneWidth() target lanes = 8").size(), 1u);
    EXPECT_EQ(LogLines("No of WM entries = 3").size(), 1u);
    EXPECT_EQ(LogLines("Entry = 2, classification = 0x200, id = 0x").size(), 1u);
    EXPECT_EQ(SmcMessages(), Words{0x13});
    std::uint32_t mode = 0;
    ASSERT_EQ(PRAVIK_WM_GetWattmodeMode(handle, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);

    // From a mode other than the boot mode the manager changes state at once.
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("ZYM_EnableDynamicStateManagement").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 1, to = 2").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), 0x00120000u | kStored | 2);
}

// The boot mode from the boot mode: enable, change to itself, disable with entry 0, and the
// SMIO index back to 0 (index 2: register 416 into 414, bits 8:6 of 418 into its bits 2:0).
TEST(TamselWattmode, TheBootModeFromItselfLeavesDynamicStateManagementAndRestoresTheSmio)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard(
        {{"6219", kStored}, {"399", 0x81}, {"414", 0x1111}, {"416", 0x2222}, {"418", 0x143}}));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sequence(kManagerCalls),
              (Lines{"ZYM_EnableDynamicStateManagement : result = 1", "CURRENT WM MODE = ",
                     "ZYM_SetPowerState : from = ", "ZYM_SetPowerState : result = 1",
                     "Disable DPM : ZYM_DisableDynamicStateManagement = 1",
                     "max PCIE link width = 8", "ZYM_GetPCIeLaneWidth() target lanes = "}));
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 0, to = 0").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), kStored);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(414), 0x2222u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(418), 0x145u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(399), 0x01u);
    EXPECT_EQ(SmcMessages(), Words{});
}

// The video decoder entry gets its clocks set; from it, the UPLL is put to sleep first.
TEST(TamselWattmode, TheVideoDecoderEntryTakesItsClocks)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard());
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kQvxEntry), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("QVX state detected.. attempting to set QVX clocks").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), kStored | kQvxEntry);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("QVX state detected as current state.. putting UPLL into sleep").size(), 1u);
}

CStaticMemoryPoolManager& Pool()
{
    return *CStaticMemoryPoolManager::Instance(1, 0);
}

// A mode past the table changes nothing and keeps the manager's pool from being saved.
TEST(TamselWattmode, AModePastTheTableIsRefusedAndThePoolNotSaved)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard());
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_TRUE(Pool().Save());
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, kEntries), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), kStored | 1);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from").size(), 1u);
    EXPECT_FALSE(Pool().Save());
}

// A stored mode that is none of the table's entries names no state to change from.
TEST(TamselWattmode, AStaleStoredModeIsRefused)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard({{"6219", kStored | 7}}));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::SetWMMode - current WM mode = 7 is not "
                       "one of the 3 WM entries.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("ZYM_SetPowerState"), Lines{});
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), kStored | 7);
}

// A mode an earlier process stored: its pool cannot be restored here, so the manager starts
// afresh and changes from that mode.
TEST(TamselWattmode, AModeOfAnEarlierProcessStartsTheManagerAfresh)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard({{"6219", kStored | 1}}));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("(Error) CSorlenWattmodeControl::InitializeHardwareManager() - presistent "
                       "storage restore failed!!, reverting to reinitialize.")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("InitializeHardwareManager() - WM_Initialize() = 1").size(), 1u);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : from = 1, to = 2").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), kStored | 2);
}

// The bus report is only a report: without the port above the GPU the mode is still set,
// stored and followed by the SMC message.
TEST(TamselWattmode, AMissingPortEndsOnlyTheBusReport)
{
    TamselBoard board = PowerStateBoard();
    board.behindPort = false;
    const DeviceHandle handle = StartWattmodeBoard(board);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("(Error) CTamselWattmodeControl::SetWMMode - cannot find the downstream "
                       "port of bridge in internal device list")
                  .size(),
              1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), kStored | 1);
    EXPECT_EQ(SmcMessages(), Words{0x13});
}

// The device destroyed by the deinitialisation: a process that changed the mode leaves the
// manager's pool for the next one; one that did not leaves mode and pool alone.
TEST(TamselWattmode, TheTearDownSavesThePoolOnlyAfterAModeChange)
{
    TamselBoard board = PowerStateBoard();
    board.configureFlags = kDeleteDevicesOnDeinitialize;
    const DeviceHandle handle = StartWattmodeBoard(board);
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("CSorlenWattmodeControl::~CSorlenWattmodeControl() current_mode = 1").size(),
              1u);
    EXPECT_TRUE(std::filesystem::exists("PERS0100.MEM"));
}

TEST(TamselWattmode, ATearDownWithoutAModeChangeLeavesModeAndPoolAlone)
{
    TamselBoard board = PowerStateBoard();
    board.configureFlags = kDeleteDevicesOnDeinitialize;
    ASSERT_NE(StartWattmodeBoard(board), 0u);
    ASSERT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);
    EXPECT_EQ(LogLines("~CSorlenWattmodeControl"), Lines{});
    EXPECT_EQ(LogLines("CStaticMemoryPoolManager"), Lines{});
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(kTamselScratch), 0u);
}

TEST(TamselWattmode, TheOrlinBackEndChangesTheMode)
{
    const DeviceHandle handle = StartOrlinBoard();
    ASSERT_NE(handle, 0u);
    sim::TamselRegisterBlock& gpu = TamselBoard::Registers();
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(gpu.PeekIndex(kTamselScratch), kStored | 1);
    EXPECT_EQ(Sequence(kManagerCalls),
              (Lines{"ZYM_EnableDynamicStateManagement : result = 1", "CURRENT WM MODE = ",
                     "ZYM_SetPowerState : from = ", "ZYM_SetPowerState : result = 1",
                     "max PCIE link width = 8", "ZYM_GetPCIeLaneWidth() target lanes = "}));
    // Enable, then the change (force low, halt, upload, resume, switch), then leaving the boot
    // mode.
    EXPECT_EQ(SmcMessages(), (Words{93, 65, 21, 16, 17, 32, 0x13}));
    for (const std::string& line : LogLines("has failed")) {
        EXPECT_NE(line.find("interrupt."), std::string::npos) << line;
    }
}

// A change the manager reports failed is not stored, though leaving dynamic state management
// afterwards succeeds (the boot mode from itself, the SMC refusing the switch message).
TEST(TamselWattmode, AFailedChangeIsNotStoredThoughTheDisableSucceeds)
{
    const DeviceHandle handle = StartOrlinBoard({{"6219", kStored}});
    ASSERT_NE(handle, 0u);
    TamselBoard::Registers().Smc().SetScript(32, {sim::Mailbox::Answer::kNotOk, std::nullopt, {}});
    EXPECT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("ZYM_SetPowerState : result = 1"), Lines{});
    EXPECT_EQ(LogLines("Disable DPM : ZYM_DisableDynamicStateManagement = 1").size(), 1u);
    EXPECT_EQ(
        LogLines("CTamselWattmodeControl::SetWMMode - error during setting new WM mode!!").size(),
        1u);
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", byte);
        text += pair;
    }
    return text;
}

// Where the display driver runs the power states the mode goes to it and the manager is never
// started.
TEST(TamselWattmode, TheDriverTakesTheModeWhereItRunsThePowerStates)
{
    nlohmann::json machine = PowerStateBoard().Machine();
    machine["display_driver"] = {
        {"adapters",
         {{{"index", 3},
           {"bus", 1},
           {"power_states", {{"levels", 3}, {"table", HexBytes(OrlinTableBytes())}}}}}}};
    InstallTestMachine(machine);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK);
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_WM_SetWattmodeMode(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim::ActiveMachine()->DisplayDriver().adapters[0].modes, Words{2});
    EXPECT_EQ(sim::ActiveMachine()->DisplayDriver().adapters[0].restarts, 1u);
    EXPECT_EQ(LogLines("WM_Initialize"), Lines{});
    EXPECT_EQ(LogLines("No of WM entries"), Lines{});
}

TEST(TamselWattmode, TheRlcMicrocodeIsLoadedAndReadBack)
{
    ASSERT_NE(StartWattmodeBoard(PowerStateBoard({{"12361", "0x180002"}, {"448", "0x55"}})), 0u);
    ASSERT_TRUE(TamselWattmode().LoadRLCMicroCode(false));
    for (std::uint32_t i : {0u, 1u, kRlcWords - 1}) {
        EXPECT_EQ(TamselBoard::Registers().RlcRam().Read(i),
                  CSorlenWattmodeControl::RLCImageWord(i));
    }
    EXPECT_EQ(RegisterWrites(4044).size(), kRlcWords);
    EXPECT_EQ(RegisterWrites(12361), (Words{0x0, 0x180000}));
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(4032), 1u);
    EXPECT_EQ(LogLines("CG_RLC_GFX_STATUS = 0x55").size(), 1u);

    // Running, the RLC only gets its clock bits unless forced.
    TamselBoard::Registers().PokeIndex(12361, 0x2);
    ASSERT_TRUE(TamselWattmode().LoadRLCMicroCode(false));
    EXPECT_EQ(RegisterWrites(4044).size(), kRlcWords);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(12361), 0x180002u);
    ASSERT_TRUE(TamselWattmode().LoadRLCMicroCode(true));
    EXPECT_EQ(RegisterWrites(4044).size(), 2 * kRlcWords);
}

TEST(TamselWattmode, AnRlcWordReadBackWrongStopsTheLoad)
{
    TamselBoard board = PowerStateBoard();
    board.block["rlc_misreads"] = {{"767", "0x0"}};
    ASSERT_NE(StartWattmodeBoard(board), 0u);
    EXPECT_FALSE(TamselWattmode().LoadRLCMicroCode(true));
    EXPECT_EQ(LogLines("RLC load error!").size(), 1u);
    EXPECT_EQ(TamselBoard::Registers().PeekIndex(4032), 0u) << "the RLC stays stopped";
}

// The overrides reach the device's control through the exports.
TEST(TamselWattmode, TheSmcMicrocodeOverrideRepointsTheManagersFirmware)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard());
    ASSERT_NE(handle, 0u);
    // Four bytes at 0x0100, the end record.
    WriteFile("smc.s19", "S1070100DEADBEEFBF\nS9030000FC\n");
    ASSERT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.s19", 0), PRAVIK_RESULT_OK);
    const ZYM_SmcFirmwareSection& code = ZYM_GetSmcFirmware(ZYM_OrlinImage60)->sections[0];
    ASSERT_EQ(code.length, 4u);
    EXPECT_EQ(code.startAddress, 0x100u);
    EXPECT_EQ(std::vector<std::uint8_t>(code.bytes, code.bytes + 4),
              (std::vector<std::uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(PRAVIK_WM_OverrideSMCUcode(handle, "smc.s19", 1), PRAVIK_RESULT_FAILED);
}

// The file's DPM threshold against the table's highest memory clock (the boot entry's, 70000 from
// the firmware information) picks the patch value: below it the first, at or above it the
// second; the kept bits stay.
struct ThresholdCase {
    std::uint32_t threshold;
    std::uint32_t patched;
};

void PrintTo(const ThresholdCase& test, std::ostream* out)
{
    *out << "threshold " << test.threshold;
}

class TamselMcUcodeThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(TamselMcUcodeThreshold, TheOverrideLoadsAndPatchesByTheHighestMemoryClock)
{
    const DeviceHandle handle = StartWattmodeBoard(PowerStateBoard({{"2688", 0x50000000}}));
    ASSERT_NE(handle, 0u);
    for (std::uint32_t mcd = 0; mcd < 4; ++mcd) {
        TamselBoard::Registers().PokeTrainingWord(mcd, 0x55, 0x123456FF);
    }
    const std::size_t pairsBefore = RegisterWrites(kIoDebugData).size();
    WriteFile("mcucode.h",
              "#define MC_ME_VERSION 0x00010002\n"
              "#define DPM_THRESHOLD " +
                  std::to_string(GetParam().threshold) +
                  "\n#define MC_REG_IODEBUG_SIZE 1\n#define MC_ME_UCODE_SIZE 2\n"
                  "static const unsigned aMC_REG_IODEBUG[] = {0x9F, 0x1,};\n"
                  "static const unsigned aMC_ME_UCODE[] = {0xAA, 0xBB};\n"
                  "#define MC_CONFIG_SIZE 1\n"
                  "aMC_CONFIG_ARRAY = {0x55, 0xFFFFFF00, 0x2, 0x1,};\n");
    ASSERT_EQ(PRAVIK_WM_OverrideMCUcode(handle, "mcucode.h"), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(2611), (Words{0xAA, 0xBB}));
    const Words data = RegisterWrites(kIoDebugData);
    EXPECT_EQ(Words(data.begin() + pairsBefore, data.end()), (Words{GetParam().patched, 0x1}));
}

INSTANTIATE_TEST_SUITE_P(Thresholds, TamselMcUcodeThreshold,
                         testing::Values(ThresholdCase{70000, 0x12345601},
                                         ThresholdCase{70001, 0x12345602}));

}  // namespace
}  // namespace pravik::test
