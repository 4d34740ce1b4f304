// The power-state manager's Hirvale back end on a simulated Varrow board, through the
// library's entry points: start-up for family 120, setup, dynamic state management with the
// firmware image uploaded at 0x20000 and the SMC started, a change of power state, the disable
// and the tear-down.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kHirvalePowerBoardGeneralPm = 0xC0200000;
constexpr std::uint32_t kSclkPm = 0xC0200008;
constexpr std::uint32_t kFirstVotingClient = 0xC02001A8;
// The firmware's DPM enables, which the enable messages set.
constexpr std::uint32_t kDpmEnables = 0x3F818;

class HirvaleBoard : public HirvaleBoardBackEnd, public testing::Test {
protected:
    // The image's dwords as the SMC reads them, from its first byte on.
    static std::vector<std::uint32_t> ImageWords()
    {
        const ZylHirvaleSmcFirmwareSection& section = ZylHirvale_GetSmcFirmware()->sections[0];
        std::vector<std::uint32_t> words;
        for (std::uint32_t i = 0; i + 4 <= section.byteCount; i += 4) {
            const std::uint8_t* b = section.bytes + i;
            words.push_back(std::uint32_t{b[0]} << 24 | b[1] << 16 | b[2] << 8 | b[3]);
        }
        return words;
    }
    // The image at 0x20000 (its header naming the entry point 0x20100) but for the words written
    // after the upload: the started flag the firmware sets, the arbiter's current set, the
    // voltage-change timeout and the tables the enable list fills (DPM table from byte 108, the
    // arbiter, MC register and PM fuse tables); the jump at 0; the SMC started at the entry point.
    void ExpectTheImageUploaded()
    {
        std::vector<std::uint32_t> image = ImageWords();
        ASSERT_EQ(image.size(), HirvaleSmc_FirmwareLength / 4);
        const auto word = [&image](std::uint32_t address) -> std::uint32_t& {
            return image[(address - HirvaleSmc_FirmwareStart) / 4];
        };
        word(HirvaleSmc_StartedFlag) |= 1u;
        word(HirvaleImage_ArbTable) = (word(HirvaleImage_ArbTable) & 0x00FFFFFFu) | 0x0B000000u;
        word(std::uint32_t{HirvaleImage_SoftRegisters} + HirvaleSoft_VoltageChangeTimeout) = 0x1000;
        for (const auto& [start, size] :
             {std::pair<std::uint32_t, std::uint32_t>{HirvaleImage_DpmTable + 108, 1912},
              {HirvaleImage_ArbTable, 576},
              {HirvaleImage_McRegisterTable, 452},
              {HirvaleImage_PmFuseTable, 76},
              {kDpmEnables, 4}}) {
            for (std::uint32_t address = start; address < start + size; address += 4) {
                word(address) = Ram(address);
            }
        }
        EXPECT_EQ(RamWords(HirvaleSmc_FirmwareStart, image.size()), image);
        EXPECT_EQ(Ram(HirvaleSmc_FirmwareStart + HirvaleSmc_FirmwareLength), 0u);
        EXPECT_EQ(Ram(HirvaleSmc_HeaderEntryPoint), HirvaleSmc_EntryPoint);
        EXPECT_EQ(Ram(0), 0xE0008040u);
        // Started at the entry point, the firmware runs on into its main loop.
        EXPECT_GT(SmcWord(HirvaleSmc_ProgramCounter), HirvaleSmc_EntryPoint);
        EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 1u);
    }
    // The enable from the first state: the image uploaded and the SMC started, then the
    // regulator-hot GPIO, no display, ULV, voltage, engine, memory and PCIe DPM, CAC, BAPM and
    // the TDC limit.
    void ExpectTheEnable()
    {
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
        ExpectTheImageUploaded();
        EXPECT_THAT(Messages(), ElementsAre(HirvaleSmc_EnableRegulatorHotGpio, HirvaleSmc_NoDisplay,
                                            HirvaleSmc_EnableUlv, HirvaleSmc_VoltageControlEnable,
                                            HirvaleSmc_DpmEnable, HirvaleSmc_MclkDpmEnable,
                                            HirvaleSmc_PcieDpmEnable, 0x53u, 0x87u, 0x169u));
    }
    // A change between table states keeps engine and memory DPM running and sends the levels'
    // masks.
    void ExpectTheChange(std::size_t from, std::size_t to)
    {
        const std::size_t before = Messages().size();
        ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(from), State(to)), 1u);
        EXPECT_THAT(MessagesAfter(before),
                    ElementsAre(HirvaleSmc_SclkEnableMask, HirvaleSmc_MclkEnableMask,
                                HirvaleSmc_PcieEnableMask));
    }
    // The messages after the first count.
    static std::vector<std::uint32_t> MessagesAfter(std::size_t count)
    {
        const std::vector<std::uint32_t> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(count), all.end()};
    }
    static std::vector<std::uint32_t> RamWords(std::uint32_t address, std::size_t count)
    {
        std::vector<std::uint32_t> words;
        for (std::size_t i = 0; i < count; ++i) {
            words.push_back(Ram(address + 4 * static_cast<std::uint32_t>(i)));
        }
        return words;
    }
};

TEST_F(HirvaleBoard, RunsFromInitialiseToTearDown)
{
    Start();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(SmcWord(kHirvalePowerBoardGeneralPm), 0x2u);  // static power management, from setup
    ASSERT_NO_FATAL_FAILURE(ExpectTheEnable());
    // Global power management, voltage control (SVI2) and static power management on, DPM's
    // clock divider, the voting clients' defaults.
    EXPECT_EQ(SmcWord(kHirvalePowerBoardGeneralPm) & 0x403u, 0x403u);
    EXPECT_EQ(SmcWord(kSclkPm) >> 21 & 1u, 1u);
    EXPECT_EQ(SmcWord(kFirstVotingClient), 0x3FFFC000u);
    EXPECT_EQ(SmcWord(kFirstVotingClient + 7 * 4), 0x3FFFC000u);
    ASSERT_NO_FATAL_FAILURE(ExpectTheChange(0, 1));

    const std::size_t changed = Messages().size();
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(1)), 1u);
    EXPECT_THAT(MessagesAfter(changed),
                ElementsAre(0x16Au, 0x88u, 0x54u, HirvaleSmc_PcieDpmDisable, HirvaleSmc_DpmDisable,
                            HirvaleSmc_MclkDpmDisable, HirvaleSmc_VoltageControlDisable,
                            HirvaleSmc_DisableUlv, HirvaleSmc_ResetToDefaults));
    EXPECT_EQ(SmcWord(HirvaleSmc_ResetControl) & 1u, 1u);
    EXPECT_EQ(SmcWord(HirvaleSmc_ClockControl) & 1u, 1u);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(SmcWord(kHirvalePowerBoardGeneralPm) & 1u, 0u);
    EXPECT_EQ(SmcWord(kFirstVotingClient), 0u);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_THAT(LogLines("has failed"), IsEmpty());
}

}  // namespace

namespace {

using Keys = std::vector<std::pair<const char*, std::uint32_t>>;

// The board without the data table of its image, or with it replaced.
VarrowBoard WithDataTable(const char* index,
                          const std::optional<std::vector<std::uint8_t>>& bytes = std::nullopt)
{
    VarrowBoard board = pravik::test::HirvalePowerBoard();
    if (bytes.has_value()) {
        board.image->at("dataTables")[index] = *bytes;
    } else {
        board.image->at("dataTables").erase(index);
    }
    return board;
}

// The machine file's video BIOS gives the back end its pins, SVI2 control, leakage voltages
// and Loadtrim record (the package limit and the base leakages of the PM fuse table), and the
// enable runs through.
TEST_F(HirvaleBoard, TheShippedMachineReachesTheBackEnd)
{
    InstallShippedMachine("varrow");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    StartOnDevice();
    EXPECT_EQ(Private().vrHotGpioPin, kHirvaleVrHotPin);
    EXPECT_EQ(Private().acDcGpioPin, kHirvaleAcDcPin);
    EXPECT_EQ(Private().vddcControl, 2u);
    EXPECT_EQ(Private().leakageVoltageTable.count, 8u);
    EXPECT_THAT(Private().leakageVoltageTable.vddc, testing::ElementsAreArray(kHirvaleLeakageVddc));
    EXPECT_THAT(Private().leakageVoltageTable.vddci,
                testing::ElementsAreArray(kHirvaleLeakageVddci));
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 1u);
    EXPECT_EQ(Messages().front(), HirvaleSmc_EnableRegulatorHotGpio);
    // SMC words are big-endian: bytes 28 and 29, then 72 to 75.
    EXPECT_EQ(Ram(HirvaleImage_PmFuseTable + 28) >> 16, 0x5A00u);
    EXPECT_EQ(Ram(HirvaleImage_PmFuseTable + 72), 0x15001900u);
}

// The machine file's 0x6640 board through the exports' start-up and the power-state manager:
// the enable uploads the image and starts the SMC, the shipped power states switch, and the
// disable and the tear-down pass without a failed check.
TEST_F(HirvaleBoard, TheShippedMachineRunsFromInitialiseToTearDown)
{
    InstallShippedMachine("varrow");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    StartOnDevice();
    ASSERT_EQ(states.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(ExpectTheEnable());
    ASSERT_NO_FATAL_FAILURE(ExpectTheChange(0, 2));
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(2)), 1u);
    EXPECT_EQ(Hirvale_IsSmcRunning(hwMgr), 0u);
    EXPECT_EQ(Messages().back(), HirvaleSmc_ResetToDefaults);
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    EXPECT_THAT(LogLines("has failed"), IsEmpty());
}

// On a board whose firmware already runs, the enable stops at its first task: nothing is
// uploaded, sent or switched on.
TEST_F(HirvaleBoard, TheEnableOnARunningSmcChangesNothing)
{
    Start(pravik::test::HirvalePowerBoard(nlohmann::json::object({{"smc_running", true}})));
    const std::uint32_t generalPm = SmcWord(kHirvalePowerBoardGeneralPm);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_THAT(Messages(), IsEmpty());
    EXPECT_EQ(Ram(HirvaleSmc_HeaderEntryPoint), 0u);
    EXPECT_EQ(SmcWord(kHirvalePowerBoardGeneralPm), generalPm);
    EXPECT_EQ(SmcWord(kFirstVotingClient), 0u);
}

// Boards that differ from the fixture's, one a test process.
template <class Case>
class HirvaleBoardWith : public HirvaleBoardBackEnd, public testing::TestWithParam<Case> {
};

// A case's name for the test's.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

struct DependencyCase {
    const char* name;
    std::optional<std::vector<sim::WattmodeClockVoltage>> sim::WattmodeTable::*table;
    bool present;  // an empty table reads as none
    const char* message;
};

using HirvaleDependencyTables = HirvaleBoardWith<DependencyCase>;

// Either VDDC dependency table missing or empty: initialise fails with its message.
TEST_P(HirvaleDependencyTables, InitialiseNeedsBoth)
{
    sim::WattmodeTable table = HirvaleBoardTable();
    table.*GetParam().table =
        GetParam().present ? std::optional(std::vector<sim::WattmodeClockVoltage>{}) : std::nullopt;
    ASSERT_NE(HirvalePowerBoard(nlohmann::json::object(), table).Start(), 0u);
    EXPECT_NE(Initialise(), 1u);
    EXPECT_THAT(LogLines(GetParam().message), testing::SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Missing, HirvaleDependencyTables,
    testing::Values(DependencyCase{"NoSclk", &sim::WattmodeTable::vddcOnSclk, false,
                                   "VDDC dependency on SCLK table is missing."},
                    DependencyCase{"EmptySclk", &sim::WattmodeTable::vddcOnSclk, true,
                                   "VDDC dependency on SCLK table is missing."},
                    DependencyCase{"NoMclk", &sim::WattmodeTable::vddcOnMclk, false,
                                   "VDDC dependency on MCLK table is missing."},
                    DependencyCase{"EmptyMclk", &sim::WattmodeTable::vddcOnMclk, true,
                                   "VDDC dependency on MCLK table is missing."}),
    CaseName());

// Setup keeps the SPLL words of the SMC space and the memory-clock registers, and reads the MC
// firmware version at index 0x9F of the pair 0xA91/0xA92; GDDR5 from 0xA80.
TEST_F(HirvaleBoard, SetupKeepsTheClockRegistersAndTheMcFirmwareVersion)
{
    const std::uint32_t spll[] = {0xC0500140, 0xC0500144, 0xC0500148,
                                  0xC050014C, 0xC0500164, 0xC0500168};
    const std::uint32_t memory[] = {0xAE9, 0xAE8, 0xAF0, 0xAF1, 0xAED, 0xAEE, 0xAEF, 0xAF3, 0xAF4};
    VarrowBoard board = pravik::test::HirvalePowerBoard();
    std::vector<std::uint32_t> expected;
    for (const std::uint32_t address : spll) {
        board.block["smc_registers"][std::to_string(address)] = address & 0xFFFF;
        expected.push_back(address & 0xFFFF);
    }
    for (const std::uint32_t index : memory) {
        board.registers[std::to_string(index)] = index << 8;
        expected.push_back(index << 8);
    }
    board.block["mc"] = {{"training_words", {{"0x9F", 0x00010203}}}};
    Start(board);
    EXPECT_THAT(Private().dpm.clockRegisters, testing::ElementsAreArray(expected));
    EXPECT_EQ(Private().mcFirmwareVersion, 0x00010203u);
    EXPECT_EQ(Private().memoryIsGddr5, 1u);
}

// The table's voltage range and its highest clocks and voltages on AC.
TEST_F(HirvaleBoard, InitialiseKeepsTheTablesLimits)
{
    Start();
    EXPECT_EQ(Private().acpiVddcFromTable, 900u);
    EXPECT_EQ(Private().maxVddcFromTable, 1100u);
    const ZYM_ClockVoltageLimits& ac = hwMgr->dynamicStateInformation.maxClockVoltageOnAC;
    EXPECT_EQ(ac.engineClock, 80000u);
    EXPECT_EQ(ac.memoryClock, 60000u);
    EXPECT_EQ(ac.vddc, 1100u);
    EXPECT_EQ(ac.vddci, 900u);
}

struct GpioCase {
    const char* name;
    Keys keys;
    bool table;
    std::uint8_t vrHot;
    std::uint8_t acDc;
};

using HirvaleGpioPins = HirvaleBoardWith<GpioCase>;

// A pin the table lists is taken unless its key disables it; otherwise byte 5 and the
// capability cleared, and no regulator-hot message at the enable.
TEST_P(HirvaleGpioPins, FollowTheTableAndTheKeys)
{
    const GpioCase& c = GetParam();
    ASSERT_NE((c.table ? pravik::test::HirvalePowerBoard() : WithDataTable("12")).Start(), 0u);
    ASSERT_EQ(Initialise(c.keys), 1u);
    EXPECT_EQ(Private().vrHotGpioPin, c.vrHot);
    EXPECT_EQ(Private().acDcGpioPin, c.acDc);
    EXPECT_EQ(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 2)) != 0, c.vrHot != ZylHirvale_NoGpioPin);
    EXPECT_EQ(ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24)) != 0, c.acDc != ZylHirvale_NoGpioPin);
}

INSTANTIATE_TEST_SUITE_P(
    Pins, HirvaleGpioPins,
    testing::Values(GpioCase{"Listed", {}, true, kHirvaleVrHotPin, kHirvaleAcDcPin},
                    GpioCase{"RegulatorHotDisabled",
                             {{"WM_VRHotGpioDisabled", 1}},
                             true,
                             ZylHirvale_NoGpioPin,
                             kHirvaleAcDcPin},
                    GpioCase{"AcDcDisabled",
                             {{"WM_ACDCGpioDisabled", 1}},
                             true,
                             kHirvaleVrHotPin,
                             ZylHirvale_NoGpioPin},
                    GpioCase{"NoPinTable", {}, false, ZylHirvale_NoGpioPin, ZylHirvale_NoGpioPin}),
    CaseName());

struct VoltageCase {
    const char* name;
    std::optional<std::vector<std::uint8_t>> objects;
    std::uint32_t control;
};

using HirvaleVoltageControl = HirvaleBoardWith<VoltageCase>;

// VDDC by GPIO look-up or SVI2 as the voltage objects say; with neither the enable leaves the
// voltage control off.
TEST_P(HirvaleVoltageControl, FollowsTheVoltageObjects)
{
    ASSERT_NE(WithDataTable("32", GetParam().objects).Start(), 0u);
    StartOnDevice();
    EXPECT_EQ(Private().vddcControl, GetParam().control);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(SmcWord(kHirvalePowerBoardGeneralPm) >> 10 & 1u, GetParam().control != 0 ? 1u : 0u);
}

std::vector<std::uint8_t> GpioVddcObjects()
{
    const sim::VoltageLookupObject gpio{.type = sim::kVbiosVDDC,
                                        .mode = 0,
                                        .mask = 0x0700,
                                        .entries = {{0x100, 900}, {0x200, 1100}}};
    return sim::VoltageObjectInfoTable(3, 1, {sim::VoltageObjectBytes(gpio)});
}

INSTANTIATE_TEST_SUITE_P(
    Objects, HirvaleVoltageControl,
    testing::Values(
        VoltageCase{"Svi2", HirvaleImage()["dataTables"]["32"].get<std::vector<std::uint8_t>>(), 2},
        VoltageCase{"Gpio", GpioVddcObjects(), 1}, VoltageCase{"None", std::nullopt, 0}),
    CaseName());

struct PowerBoardQvnCase {
    const char* name;
    std::uint16_t qvnVoltage;
    std::uint32_t answered;
};

using HirvaleQvnVoltage = HirvaleBoardWith<PowerBoardQvnCase>;

// The QVN voltage is held to the highest leakage VDDC of the profiling table.
TEST_P(HirvaleQvnVoltage, StaysWithinTheLeakageVoltages)
{
    sim::WattmodeTable table = HirvaleBoardTable();
    table.extendedHeader->qvn->limits[0].voltage = GetParam().qvnVoltage;
    ASSERT_NE(HirvalePowerBoard(nlohmann::json::object(), table).Start(), 0u);
    ASSERT_EQ(Initialise(), 1u);
    std::uint32_t voltage = 0;
    EXPECT_EQ(ZYM_GetQVNVoltage(hwMgr, 30000, 30000, &voltage), 1u);
    EXPECT_EQ(voltage, GetParam().answered);
}

INSTANTIATE_TEST_SUITE_P(Levels, HirvaleQvnVoltage,
                         testing::Values(PowerBoardQvnCase{"Below", 900, 900},
                                         PowerBoardQvnCase{"Above", 1300, kHirvaleLeakageVddc[7]}),
                         CaseName());

}  // namespace

namespace {

struct MaskCase {
    const char* name;
    std::size_t from;
    std::size_t to;
    std::uint32_t sclkMask;
    std::uint32_t mclkMask;
};

using HirvaleLevelMasks = HirvaleBoardWith<MaskCase>;

// The argument the SMC last received with the message.
std::uint32_t LastArgument(std::uint32_t message)
{
    const auto& log = VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>().Smc().Log();
    for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
        if (entry->message == message && !entry->arguments.empty()) {
            return entry->arguments.front();
        }
    }
    return 0;
}

// A state change enables the engine and memory levels within the new state's lowest and
// highest levels and sends their masks.
TEST_P(HirvaleLevelMasks, FollowTheNewStatesRange)
{
    const MaskCase& c = GetParam();
    Start();
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(c.from), State(c.to)), 1u);
    EXPECT_EQ(LastArgument(HirvaleSmc_SclkEnableMask), c.sclkMask);
    EXPECT_EQ(LastArgument(HirvaleSmc_MclkEnableMask), c.mclkMask);
}

INSTANTIATE_TEST_SUITE_P(States, HirvaleLevelMasks,
                         testing::Values(MaskCase{"BootToPerformance", 0, 1, 0x3, 0x3},
                                         MaskCase{"PerformanceToAcpi", 1, 2, 0x1, 0x1}),
                         CaseName());

}  // namespace
