// The power-state manager's Gorvale back end on simulated Borrak and Ziben boards, through the
// library's entry points: start-up for family 110, setup, dynamic state management with the
// firmware image and the 3012-byte state table in SMC RAM, a change of power state, the
// disable and the tear-down; and a board whose SMC never leaves reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/tool.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmthermalctrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/gorvale/gorvale_cac.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_mc.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/powerstate/fan_curve.h"
#include "tests/powerstate/gorvale_power_board.h"
#include "tests/powerstate/gorvale_power_fixture.h"
#include "tests/support/power_state_board.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kGorvalePowerBoardMemoryType = 0xA80;
constexpr std::uint32_t kGorvalePowerBoardStateTable = 0x1000;  // the placeholder images' header
constexpr std::uint32_t kGorvalePowerBoardInitialState = 184;
constexpr std::uint32_t kGorvalePowerBoardAcpiState = 336;
constexpr std::uint32_t kGorvalePowerBoardUlvState = 488;
constexpr std::uint32_t kGorvalePowerBoardDriverState = 640;
constexpr std::uint32_t kGorvalePowerBoardLevelSize = 148;
constexpr std::uint32_t kGorvalePowerBoardEngineClock =
    4 + 16 + 24;  // in a state: its header, then the level's
constexpr std::uint32_t kGorvalePowerBoardMemoryClock = 4 + 44 + 36;
constexpr std::uint32_t kGorvalePowerBoardVddc = 4 + 84;

// The chips of the boards: the Borrak board's revision 1 has ULV off, Ziben's 70 on.
struct Chip {
    std::uint16_t deviceId;
    const char* name;
    std::uint32_t imageBytes;
    bool ulv;
};

// The back end started on a board, the first three table entries read.
class GorvaleBoardBackEnd {
protected:
    void Start(const GorvaleBoard& board)
    {
        ASSERT_NE(board.Start(), 0u);
        instance = BoardPowerInstance(GorvaleBoard::Device());
        ASSERT_NE(instance, nullptr);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        hwMgr = instance->hwMgr;
        ASSERT_NE(hwMgr, nullptr);
        for (std::uint32_t i = 0; i < 3; ++i) {
            states.emplace_back(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
            ASSERT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, i, State(i)), 1u) << i;
        }
    }
    ~GorvaleBoardBackEnd() { KIVO_SetHost(nullptr); }

    ZYM_PowerState* State(std::size_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(states[index].data());
    }
    static sim::GorvaleSmcBlocks& Smc()
    {
        return GorvaleBoard::Registers().Blocks<sim::GorvaleSmcBlocks>();
    }
    // A word of SMC RAM as the SMC reads it (big-endian bytes, first byte highest).
    static std::uint32_t Ram(std::uint32_t address) { return Smc().Memory().Read(address); }
    static std::uint32_t Table(std::uint32_t offset)
    {
        return Ram(kGorvalePowerBoardStateTable + offset);
    }
    static std::vector<std::uint32_t> Messages() { return MessageIds(Smc().Smc()); }

    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
    std::vector<std::vector<std::uint8_t>> states;
};

class GorvalePowerBoardTest : public GorvaleBoardBackEnd, public testing::TestWithParam<Chip> {
protected:
    void Start(const char* smcParam = "smc_in_reset",
               const sim::WattmodeTable& table = GorvaleTable())
    {
        GorvaleBoardBackEnd::Start(GorvalePowerBoard(GetParam().deviceId, smcParam, table));
    }
};

TEST_P(GorvalePowerBoardTest, RunsFromInitialiseToTearDown)
{
    Start();
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);

    // The chip's image at 0x10000, its last dword and nothing after it.
    const ZylGorvaleSmcFirmware* firmware = ZylGorvale_GetSmcFirmware(hwMgr->hwRevision);
    ASSERT_EQ(firmware->section.byteCount, GetParam().imageBytes);
    const std::uint32_t last = firmware->section.byteCount - 4;
    const std::uint8_t* tail = firmware->section.bytes + last;
    EXPECT_EQ(Ram(0x10000), 0x04520000u);
    EXPECT_EQ(Ram(0x10000 + last),
              std::uint32_t{tail[0]} << 24 | tail[1] << 16 | tail[2] << 8 | tail[3]);
    EXPECT_EQ(Ram(0x10000 + last + 4), 0u);
    EXPECT_EQ(Ram(0), 0x0E004040u);
    EXPECT_EQ(Gorvale_IsSmcRunning(hwMgr), 1u);

    // The state table: GDDR5 in the system flags, the VDDC mask; the initial state with the
    // boot clocks at 1050 mV (the first step not below: 1100 mV, index 3), DC allowed; the ACPI
    // state at the ACPI entry's 850 mV with no engine clock; the driver state a copy of the
    // initial; the ULV state too (the table has no ULV state).
    EXPECT_EQ(Table(0) >> 16 & 0xFFu, 4u);
    EXPECT_EQ(Table(132), 0x0700u);
    EXPECT_EQ(Table(4 + 3 * 4), 0x400u);
    EXPECT_EQ(Table(kGorvalePowerBoardInitialState), 0x01010000u);
    EXPECT_EQ(Table(kGorvalePowerBoardInitialState + kGorvalePowerBoardEngineClock), 60000u);
    EXPECT_EQ(Table(kGorvalePowerBoardInitialState + kGorvalePowerBoardVddc),
              1100u << 16 | 3u << 8);
    EXPECT_EQ(Table(kGorvalePowerBoardAcpiState), 0x00010000u);
    EXPECT_EQ(Table(kGorvalePowerBoardAcpiState + kGorvalePowerBoardEngineClock), 0u);
    EXPECT_EQ(Table(kGorvalePowerBoardAcpiState + kGorvalePowerBoardVddc), 850u << 16);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + kGorvalePowerBoardEngineClock), 60000u);
    EXPECT_EQ(Table(kGorvalePowerBoardUlvState + kGorvalePowerBoardEngineClock), 60000u);
    EXPECT_THAT(Messages(), ElementsAre(GorvaleSmc_NoDisplay));

    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState), 0x01030000u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + 2 * kGorvalePowerBoardLevelSize +
                    kGorvalePowerBoardEngineClock),
              90000u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + kGorvalePowerBoardVddc), 900u << 16 | 1u << 8);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + 2 * kGorvalePowerBoardLevelSize +
                    kGorvalePowerBoardMemoryClock),
              120000u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + 3 * kGorvalePowerBoardLevelSize +
                    kGorvalePowerBoardEngineClock),
              0u);
    // Loadtrim: SQ ramping from 60000 up; MaxPS ((70000 - 50000) << 8) / 70000 for level 1 and
    // ((90000 - 99 % of 70000) << 8) / 90000 for level 2.
    constexpr std::uint32_t kSq = 4 + offsetof(GorvaleSmcPerformanceLevel, sqPowerThrottle);
    constexpr std::uint32_t kMaxPs = 4 + offsetof(GorvaleSmcPerformanceLevel, maxPS);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + kSq), 0x3FFF3FFFu);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + kGorvalePowerBoardLevelSize + kSq),
              0x3FFF0012u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + 2 * kGorvalePowerBoardLevelSize + kSq + 4),
              0x781E0015u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + kGorvalePowerBoardLevelSize + kMaxPs) >> 24,
              73u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState + 2 * kGorvalePowerBoardLevelSize + kMaxPs) >> 24,
              58u);
    // With ULV on, the change disables it first.
    std::vector<std::uint32_t> change = {GorvaleSmc_NoDisplay,      GorvaleSmc_DisableUlv,
                                         GorvaleSmc_RestrictLevels, GorvaleSmc_SetEnabledLevels,
                                         GorvaleSmc_Halt,           GorvaleSmc_ResumeRequest,
                                         GorvaleSmc_Resume,         GorvaleSmc_SwitchToSwState};
    if (!GetParam().ulv) {
        change.erase(change.begin() + 1);
    }
    EXPECT_EQ(Messages(), WithLoadtrimEnabled(change, true));

    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(1)), 1u);
    EXPECT_EQ(Gorvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    // The CAC leakage table gives every level its standard VDDC.
    EXPECT_THAT(LogLines("has failed"), IsEmpty());
}

// The table with a ULV state (entry 5) at the performance state's memory clock: with ULV on the
// enable uploads it (its own MC register and arbiter sets, the ULV registers 0x21E/0x21F), and a
// change to the performance state enters it at the end; with ULV off the ULV state is the
// initial state's copy and no ULV message is sent.
TEST_P(GorvalePowerBoardTest, AUlvStateIsUploadedAndEnteredAfterACompatibleChange)
{
    sim::WattmodeTable table = GorvaleTable();
    table.clockInfos.push_back(sim::WattmodeTamselClockInfo(30000, 60000, 900, 950));
    table.nonClockInfos.push_back({.classification2 = 1u << 1});
    table.states.push_back({.nonClockIndex = 3, .clockIndices = {6}});
    Start("smc_in_reset", table);
    std::vector<std::uint8_t> ulv(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
    ASSERT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, 5, reinterpret_cast<ZYM_PowerState*>(ulv.data())),
              1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Table(kGorvalePowerBoardUlvState + kGorvalePowerBoardEngineClock),
              GetParam().ulv ? 30000u : 60000u);
    EXPECT_EQ(Table(kGorvalePowerBoardUlvState + 4) >> 24, GetParam().ulv ? 1u : 0u);
    EXPECT_EQ(Table(kGorvalePowerBoardUlvState + 4 + 100) & 0xFFu, GetParam().ulv ? 2u : 0u);
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(0x21E), GetParam().ulv ? 0x1F007550u : 0u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_EQ(LastMessages(Messages(), 5),
              WithLoadtrimEnabled(
                  {GetParam().ulv ? GorvaleSmc_EnableUlv : GorvaleSmc_SwitchToSwState}, true));
}

// The SMC stays in reset: the enable starts it in vain, no message is sent, and the state change
// fails with its first message (its uploads still run: the list keeps the first failure).
TEST_P(GorvalePowerBoardTest, AnSmcKeptInResetFailsTheStateChange)
{
    Start("smc_stays_halted");
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Gorvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 2u);
    EXPECT_EQ(Table(kGorvalePowerBoardDriverState), 0x01030000u);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

// The 1 GB 16-bit GDDR5 board of device 0x6819 (width by bit 1 of the memory controller's
// IO-debug word 0x0B, banks, columns and rows by 0x9D8, GDDR5 in 0xA80) gets no stutter mode.
struct StutterCase {
    const char* name;
    std::uint16_t deviceId;
    std::uint32_t ioDebugWidth;
    std::uint32_t threshold;
};

class GorvaleStutterBoard : public GorvaleBoardBackEnd,
                            public testing::TestWithParam<StutterCase> {};

TEST_P(GorvaleStutterBoard, OnlyTheOneGigabyteSixteenBitBoardOf6819LosesStutterMode)
{
    GorvaleBoard board = GorvalePowerBoard(GetParam().deviceId);
    board.registers[std::to_string(kGorvalePowerBoardMemoryType)] = 0x50001300;
    board.registers[std::to_string(0x9D8)] = 0x22;  // 2 + 4 bits: 1 GB at 16 bits
    board.block["mc"] = nlohmann::json::object(
        {{"training_words", nlohmann::json::object({{"11", GetParam().ioDebugWidth}})}});
    Start(board);
    EXPECT_EQ(ZylGorvale_PrivateDataOf(hwMgr)->stutterModeThreshold, GetParam().threshold);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

INSTANTIATE_TEST_SUITE_P(Boards, GorvaleStutterBoard,
                         testing::Values(StutterCase{"Sixteen6819", 0x6819, 2, 0},
                                         StutterCase{"ThirtyTwo6819", 0x6819, 0, 40000},
                                         StutterCase{"Sixteen6818", 0x6818, 2, 40000}),
                         [](const auto& test) { return test.param.name; });
// The memory side: the MC microcode at set-up; the MC register table from table 28 (0xA28, 0xA81,
// 0xA50, with 0xA83 and 0xAAB from 0xA81; 0xA83 never changes, so four registers are listed), one
// set per level by its memory clock, and an arbiter set per level from command 63's DRAM timings.
// The display change programs the gap for the board's one display.
TEST_P(GorvalePowerBoardTest, SwitchesMemoryClocksWithTheMcAndArbiterTables)
{
    constexpr std::uint32_t kMcTable = 0x2800;
    constexpr std::uint32_t kArbTable = 0x3000;
    const auto set = [](std::uint32_t index) { return Ram(kMcTable + 68 + 64 * index); };
    Start();
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    // The set-up loads the chip's MC microcode and the sequencer reports both halves done.
    EXPECT_THAT(RegisterWrites(0xA33),
                SizeIs(ZylGorvale_GetMcFirmware(hwMgr->hwRevision)->microcodeCount));
    EXPECT_THAT(RegisterWrites(0xA32), ElementsAre(8, 0x10, 8, 4, 1));
    EXPECT_EQ(ZYM_ReadRegister(hwMgr, 0xA3A) >> 30, 3u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Ram(kMcTable) >> 24, 4u);
    EXPECT_EQ(Ram(kMcTable + 4), 0x0A9B0A28u);
    EXPECT_EQ(Ram(kMcTable + 4 + 3 * 4), 0x0AA20AABu);
    // The boot set by the boot memory clock; then the first entry.
    const std::uint32_t boot = ZylGorvale_StateOf(State(0))->performanceLevels[0].memoryClock;
    EXPECT_EQ(set(0), boot <= 40000 ? 0u : boot <= 80000 ? 1u : 2u);
    EXPECT_EQ(set(1), 0x000u);
    EXPECT_EQ(Ram(kArbTable) >> 24, 0x0Bu);

    // Levels at 60000, 90000 and 120000.
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_EQ(set(3), 0x001u);
    EXPECT_EQ(set(4), 0x002u);
    EXPECT_EQ(set(5) & 0xFFu, 0x002u);
    EXPECT_EQ(Ram(kArbTable + 4 + 12 * 3), 0x02000000u | 50000);
    EXPECT_EQ(Ram(kArbTable + 4 + 12 * 3 + 4), 60000u);
    EXPECT_EQ(Ram(kArbTable + 4 + 12 * 5 + 4), 120000u);

    ASSERT_EQ(ZYM_DisplayConfigurationChanged(hwMgr), 1u);
    EXPECT_EQ(GorvaleBoard::Registers().Peek(0x20A * 4) & 0xFu, 0xCu);
    EXPECT_EQ(Messages().back(), 0x5Eu);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

// The table's type-16 controller with a fan curve: the start table loads the fan table into
// SMC RAM with the SMC halted and gives the SMC the fan; temperature and fan percent through the
// slots.
TEST_P(GorvalePowerBoardTest, DrivesTheTemperatureAndTheFanThroughTheSlots)
{
    sim::WattmodeTable table = GorvaleTable();
    AddTestFanCurve(table, WM_ThermalController_Gorvale);
    Start("smc_in_reset", table);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    GorvaleBoard::Registers().Poke(0x1D6 * 4, 0xFF);
    WM_TemperatureRange range{0, 90000};
    ASSERT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->startThermalControllerTable, &range, nullptr), 1u);
    EXPECT_EQ(Ram(0x1C00) & 0xFFFFu, 30u);
    EXPECT_EQ(Ram(0x1C00 + 32) >> 16, 255u);
    const std::vector<std::uint32_t> messages = Messages();
    EXPECT_THAT(
        std::vector<std::uint32_t>(messages.end() - 5, messages.end()),
        ElementsAre(0x16, GorvaleSmc_Halt, GorvaleSmc_ResumeRequest, GorvaleSmc_Resume, 0x5B));

    GorvaleBoard::Registers().Poke(0x1C5 * 4, 0xFE00);
    std::uint32_t temperature = 0;
    ASSERT_EQ(hwMgr->functions.getTemperature(hwMgr, &temperature), 1u);
    EXPECT_EQ(temperature, 127000u);
    ASSERT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 50), 1u);
    EXPECT_EQ(GorvaleBoard::Registers().Peek(0x1D5 * 4) & 0xFFu, 128u);
    EXPECT_EQ(Messages().back(), 0x5Cu);
    EXPECT_EQ(hwMgr->functions.setFanSpeedPercent(hwMgr, 101), 7u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

INSTANTIATE_TEST_SUITE_P(Chips, GorvalePowerBoardTest,
                         testing::Values(Chip{kBorrakId, "Borrak", 61776, false},
                                         Chip{kZibenId, "Ziben", 58228, true}),
                         [](const auto& test) { return test.param.name; });

// The boards of the family's machine file. Their SMC starts in reset: the back end loads and
// starts it. On a Borrak whose SMC runs (the tools' firmware, as a driver leaves it) the enable
// leaves it and its RAM alone, and a state change fails for want of the tables the enable would
// have built. Both tables carry the TDP limits and CAC leakage data, so the enable turns CAC and
// power containment on.
struct MachineBoard {
    const char* name;
    std::uint16_t deviceId;
    std::uint64_t registerBar;
    bool smcRuns;                // the SMC runs at start
    std::uint32_t firmwareWord;  // at 0x10000 after the enable
    WM_Result stateChange;
};

// The machine file, the board's SMC running where the case says so.
nlohmann::json MachineOf(const MachineBoard& board)
{
    std::ifstream file(SourceDir() / "machines" / "gorvale.json");
    nlohmann::json machine = nlohmann::json::parse(file);
    char deviceId[8];
    std::snprintf(deviceId, sizeof deviceId, "0x%04X", board.deviceId);
    for (nlohmann::json& function : machine["pci"]) {
        if (!board.smcRuns || function.value("device_id", "") != deviceId) {
            continue;
        }
        for (nlohmann::json& bar : function["bars"]) {
            if (bar.contains("params")) {
                bar["params"].erase("smc_in_reset");
            }
        }
    }
    return machine;
}

class GorvaleMachineFile : public testing::TestWithParam<MachineBoard> {
protected:
    void TearDown() override { KIVO_SetHost(nullptr); }
};

TEST_P(GorvaleMachineFile, TheBackEndStartsOnlyAnSmcInReset)
{
    ASSERT_NE(StartMachine(MachineOf(GetParam())), 0u);
    CGraphicsDevice* gpu = nullptr;
    for (std::uint32_t i = 0; i < CTool::Instance().GetDeviceCount(); ++i) {
        if (CTool::Instance().GetDevice(i)->GetDeviceID() == GetParam().deviceId) {
            gpu = CTool::Instance().GetDevice(i);
        }
    }
    ASSERT_NE(gpu, nullptr);
    auto* model =
        sim::FindModel<sim::GorvaleRegisterBlock>(*sim::ActiveMachine(), GetParam().registerBar);
    ASSERT_NE(model, nullptr);
    sim::GorvaleSmcBlocks& smc = model->Blocks<sim::GorvaleSmcBlocks>();
    WM_Instance* instance = BoardPowerInstance(*gpu);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    std::vector<std::vector<std::uint8_t>> states;
    for (std::uint32_t i = 0; i < 2; ++i) {
        states.emplace_back(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
        ASSERT_EQ(ZYM_GetWattmodeTableEntry(instance->hwMgr, i,
                                            reinterpret_cast<ZYM_PowerState*>(states[i].data())),
                  1u);
    }
    const auto* boot = reinterpret_cast<const ZYM_PowerState*>(states[0].data());
    const auto* performance = reinterpret_cast<const ZYM_PowerState*>(states[1].data());
    ASSERT_EQ(ZYM_SetupAsic(instance->hwMgr), 1u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(instance->hwMgr, boot), 1u);
    EXPECT_EQ(smc.Memory().Read(0x10000), GetParam().firmwareWord);
    EXPECT_EQ(Gorvale_IsSmcRunning(instance->hwMgr), 1u);
    EXPECT_EQ(ZYM_SetPowerState(instance->hwMgr, boot, performance), GetParam().stateChange);
    EXPECT_EQ(MessageIds(smc.Smc()).back(), std::uint32_t{GorvaleSmc_EnablePowerContainment});
    EXPECT_EQ(ZYM_IsCapSet(instance->hwMgr, ZYM_CAP(2, 14)), 1u);  // CAC
    EXPECT_EQ(ZYM_IsCapSet(instance->hwMgr, ZYM_CAP(2, 12)), 1u);  // power containment
    EXPECT_EQ(ZylGorvale_PrivateDataOf(instance->hwMgr)->loadtrim.powerContainmentEnabledInSmc, 1u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GorvaleMachineFile,
    testing::Values(MachineBoard{"BorrakSmcRunning", 0x6798, 0xFE000000, true,
                                 sim::GorvaleSmcBlocks::kVersion, 2},
                    MachineBoard{"Borrak", 0x6798, 0xFE000000, false, 0x04520000, 1},
                    MachineBoard{"Ziben", 0x6660, 0xFD000000, false, 0x04520000, 1}),
    [](const auto& test) { return test.param.name; });

}  // namespace
