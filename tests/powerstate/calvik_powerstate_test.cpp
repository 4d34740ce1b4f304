/*
 * Checks the Calvik back end against worked numbers: its start-up from the system info, the keys
 * it reads, its clock and voltage conversions, and the calls it offers through hwMgr->functions.
 * Tests on the default board find it started and its states read; the others first change the
 * system info, the table, a register or the keys, because the start-up works from them. The calls
 * answer 1 on success and 2 on refusal and hand their results back through pointers, so the tests
 * look at both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "tests/powerstate/calvik_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kSviMode = 0x1F428;
// A register index, not a byte address: the tests multiply it by 4, which gives 0x684. The current
// level's index sits in the register from bit 4 up.
constexpr std::uint32_t kLevelState = 0x1A1;

// A board per test: each starts the one it needs.
class CalvikRecords : public CalvikBoardBackEnd, public testing::Test {
protected:
    void StartOn(const CalvikBoard& board)
    {
        // ReadStates works through the back end that Start brings up, so it comes second. Tests
        // that pass keys, expect the start-up to fail or read an entry by hand call Initialise
        // themselves.
        Start(board);
        ReadStates();
    }
};

// The default board started, its states read.
class CalvikStates : public CalvikRecords {
protected:
    // googletest builds a new fixture and runs this before each test body, so a test may alter its
    // states without disturbing the next one.
    void SetUp() override { StartOn(CalvikPowerBoard()); }
};

TEST_F(CalvikStates, StartUpReadsTheSystemInfoAndBuildsTheBootState)
{
    const ZylCalvikPrivateData& data = Private();
    EXPECT_EQ(data.sysinfo.bootUpEngineClock, 20000u);
    EXPECT_EQ(data.sysinfo.dentistVcoFreq, 360000u);
    EXPECT_EQ(data.keys.thermalLimit, 90u);
    // Without the NB p-state flag every NB p-state takes entry 0's values.
    EXPECT_EQ(data.nbPStateSupported, 0u);
    EXPECT_EQ(data.sysinfo.nbPStateMemoryClock[3], 53300u);
    EXPECT_EQ(data.sysinfo.sclkVoltageMappingTable.numMaxDPMEntries, 5u);
    // One entry fewer than the clock mapping, since 80000 and 90000 share voltage index 3.
    EXPECT_EQ(data.sysinfo.vidMappingTable.count, 4u);
    EXPECT_EQ(ZylCalvik_GetVoltageFromVid(hwMgr, 0), 1149u);
    EXPECT_EQ(data.bootLevel.engineClock, 20000u);
    // This is the system info's bootNbVoltageIndex; the clock mapping would give index 0 for
    // 20000.
    EXPECT_EQ(data.bootLevel.vddcIndex, 1u);
    EXPECT_EQ(data.bootLevel.nbSlowAllowed, 1u);
    EXPECT_EQ(data.lastState.levelCount, 1u);
    EXPECT_EQ(hwMgr->dynamicStateInformation.maxClockVoltageOnAC.engineClock, 90000u);
    // An index, not a voltage.
    EXPECT_EQ(hwMgr->dynamicStateInformation.maxClockVoltageOnAC.vddc, 3u);
    // The QVX settings' clocks from their divider codes at the VCO.
    EXPECT_EQ(data.qvxClockSettings[0].vclk, 90000u);
    EXPECT_EQ(data.qvxClockSettings[0].dclk, 15000u);
    EXPECT_EQ(data.qvxClockSettings[1].vclk, 2813u);
    EXPECT_EQ(data.qvxClockSettings[1].dclk, 10000u);
    EXPECT_EQ(ZYM_GetPowerStateSize(hwMgr), 132u);
}

TEST_F(CalvikStates, KeysTakeTheirDefaults)
{
    const ZylCalvikPrivateData& data = Private();
    EXPECT_EQ(data.activityTarget[4], 30u);
    EXPECT_EQ(data.keys.dpmInterval, 400u);
    EXPECT_EQ(data.keys.votingRightsClients, 0xC00033u);
    // The percentage is held as a part of 256: the default 25 gives 64, and a key of 50 gives 128.
    EXPECT_EQ(data.keys.cgcgRampPercent, 25u * 256 / 100);
    EXPECT_EQ(data.keys.qvxDpmInterval, 3000u);
    EXPECT_EQ(data.keys.dceSlowSclkThreshold, 30000u);
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 6)));
    EXPECT_FALSE(ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 17)));
    EXPECT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 12)));
    EXPECT_EQ(hwMgr->platformDescriptor.hardwarePerformanceLevels, 5u);
}

TEST_F(CalvikRecords, ActivityTargetsFallBackToTheCommonKey)
{
    ASSERT_NE(CalvikPowerBoard().Start(), 0u);
    ASSERT_EQ(Initialise({{"WM_ActivityTarget", 50}, {"WM_ActivityTarget2", 70}}), 1u);
    // Level 0 has no key of its own here and takes the common 50, while level 2 takes its own 70.
    // With neither key the target is 30, as the defaults test shows.
    EXPECT_EQ(Private().activityTarget[0], 50u);
    EXPECT_EQ(Private().activityTarget[2], 70u);
}

// Calvik's own keys and the ramp percent go in among the shared keys, each in its place.
TEST_F(CalvikRecords, OwnKeysAreReadInTheirPlacesAmongTheSharedOnes)
{
    ASSERT_NE(CalvikPowerBoard().Start(), 0u);
    ASSERT_EQ(Initialise({{"WM_GlentGfxIdleThreshold", 7},
                          {"WM_QVXDPM", 1},
                          {"WM_DriverEnableNBDPM", 0},
                          {"WM_GlentCGCGRampPercent", 50}}),
              1u);
    EXPECT_EQ(Private().gfxIdleThreshold, 7u);
    EXPECT_EQ(Private().qvxDpm, 1u);
    EXPECT_EQ(Private().driverEnableNBDPM, 0u);
    EXPECT_EQ(Private().keys.cgcgRampPercent, 128u);
    // The order is part of the check: these keys must be read one straight after the other, so a
    // key added, dropped or moved within the run fails the test. Keys read before or after the run
    // don't matter.
    const std::vector<std::string> expected = {"WM_DPMInterval",
                                               "WM_VoltageDropThreshold",
                                               "WM_GlentVotgingRightsClients",
                                               "WM_DisableDriverThermalPolicy",
                                               "WM_GlentStaticScreenThreshold",
                                               "WM_GlentGfxIdleThreshold",
                                               "WM_GlentGfxPowerGatingThreshold",
                                               "WM_GlentCGCGRampDelay",
                                               "WM_GlentThermalAutoThrottlingThreshold",
                                               "WM_MGCGCGTTLocal0",
                                               "WM_MGCGCGTTLocal1",
                                               "WM_TDRClockFrequency",
                                               "WM_Glent_DDIPowerGatingDisable",
                                               "WM_Glent_DisableGfxPowerGatingInQVX",
                                               "WM_QVNSlowSclkThreshold",
                                               "WM_DCESlowSclkThreshold",
                                               "WM_GlentCGCGRampPercent",
                                               "WM_EnableBAPM",
                                               "WM_ClockSlowDownFrequency",
                                               "WM_SkipClockSlowDown",
                                               "WM_EnableNBPSPolicy",
                                               "WM_VoltageDropInDCEPowerGating",
                                               "WM_QVXDPM",
                                               "WM_QVXDPMInterval",
                                               "WM_OverrideDynamicMGPG",
                                               "WM_DisableNBPS3InBattery",
                                               "WM_DriverEnableNBDPM"};
    std::vector<std::string> read;
    for (const std::string& line : LogLines("reading key = WM_")) {
        // Cuts off the log text in front of the key's name, so that whole names are compared.
        read.push_back(line.substr(line.find("WM_")));
    }
    const auto first = std::find(read.begin(), read.end(), expected.front());
    // Keeps the range below inside the vector. If the first key was never read, first equals
    // read.end(), the right side is 0 and the test stops here.
    ASSERT_LE(expected.size(), static_cast<std::size_t>(read.end() - first));
    EXPECT_EQ(std::vector<std::string>(first, first + expected.size()), expected);
}

TEST(CalvikClocks, DividerCodesGiveClocksAtTheVco)
{
    // The divider grows in steps that widen with the code: a quarter of the code up to 63 (16
    // gives 4), then halves from 16 (80 gives 24, 95 gives 31.5), then whole steps from 32 (126
    // gives 62), and 128 for code 127. Fractions of a clock round up: 360000 / 15.75 = 22857.1
    // gives 22858. Codes 5 and 128 lie outside these ranges and both give 10000. The cases sit on
    // the edges of the ranges.
    const std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> cases[] = {
        {360000, 16, 90000},  {360000, 80, 15000}, {360000, 127, 2813}, {360000, 5, 10000},
        {360000, 128, 10000}, {360000, 8, 180000}, {360000, 63, 22858}, {360000, 64, 22500},
        {360000, 95, 11429},  {360000, 96, 11250}, {360000, 126, 5807}, {0, 16, 0}};
    for (const auto& [vco, code, clock] : cases) {
        EXPECT_EQ(ZylCalvik_ClockOfDividerCode(vco, code), clock) << code;
    }
}

TEST(CalvikVoltage, VidsGiveMillivoltsInBothModes)
{
    // Each VID step takes 6.25 mV off 1549 with SVI2 and 12.5 mV without: 0x40 gives 1549 - 400 =
    // 1149 or 1549 - 800 = 749. VIDs 248 and 124 are the first that would fall below zero, and the
    // unsigned result must stay at 0 there instead of wrapping.
    const std::tuple<std::uint32_t, int, std::uint32_t> cases[] = {
        {0x40, 1, 1149}, {0x40, 0, 749}, {0, 1, 1549}, {0, 0, 1549},
        {247, 1, 5},     {248, 1, 0},    {123, 0, 12}, {124, 0, 0}};
    for (const auto& [vid, svi2, millivolts] : cases) {
        EXPECT_EQ(ZylCalvik_MillivoltsOfVid(vid, svi2), millivolts) << vid << " " << svi2;
    }
}

TEST_F(CalvikRecords, TheSviModeBitChoosesTheVoltageStep)
{
    // Voltage index 0 maps to VID 0x40; the default board runs SVI2 (1149 mV).
    CalvikBoard board = CalvikPowerBoard();
    // Goes in before the start, so that the back end finds the mode already set when it comes up.
    SetSmu(board, kSviMode, 0);
    StartOn(board);
    EXPECT_EQ(ZylCalvik_GetVoltageFromVid(hwMgr, 0), 749u);
    // An index without an entry takes the last entry's VID.
    EXPECT_EQ(ZylCalvik_ConvertVoltageIndexToVid(hwMgr, 9), 0x10u);
}

TEST_F(CalvikRecords, VidGapsAreClosedFromLaterEntries)
{
    sim::CalvikSystemInfo info = CalvikBoardSystemInfo();
    // Index 1 has no record, index 2 no VID: entries 2 and 3 move down.
    info.common.engineClocks = {{{20000, 0, 0x40}, {60000, 2, 0}, {80000, 3, 0x10}}};
    StartOn(CalvikPowerBoard(CalvikBoardTable(), info));
    const auto& vids = Private().sysinfo.vidMappingTable;
    ASSERT_EQ(vids.count, 2u);
    // The entry's position no longer equals its voltage index once gaps are closed, so a lookup
    // has to compare voltageIndex.
    EXPECT_EQ(vids.entries[1].voltageIndex, 3u);
    EXPECT_EQ(vids.entries[1].vid, 0x10u);
    // The mapping keeps the rising clocks only.
    EXPECT_EQ(Private().sysinfo.sclkVoltageMappingTable.numMaxDPMEntries, 3u);
}

TEST_F(CalvikStates, TableEntriesGiveTheirLevelsAndQvxClocks)
{
    ASSERT_EQ(states.size(), 4u);
    const ZylCalvikPowerState& performance = Calvik(2);
    EXPECT_EQ(performance.magic, ZylCalvik_Magic);
    ASSERT_EQ(performance.levelCount, 5u);
    EXPECT_EQ(performance.levels[4].engineClock, 90000u);
    EXPECT_EQ(performance.levels[4].vddcIndex, 3u);
    // Deep sleep (capability 2:6) sets both divider ids to 5.
    EXPECT_EQ(performance.levels[0].dsDividerId, 5u);
    EXPECT_EQ(performance.levels[0].ssDividerId, 5u);
    // The video state's extraClock1 and extraClock2 arrive as VCLK and DCLK.
    EXPECT_EQ(Calvik(3).qvxVclk, 54000u);
    EXPECT_EQ(Calvik(3).qvxDclk, 40000u);
}

TEST_F(CalvikRecords, AnEntryWithMoreThanFiveLevelsIsRefused)
{
    sim::WattmodeTable table = CalvikBoardTable();
    // Clock index 4 is used twice, so every index is valid and only the count of six can cause the
    // refusal.
    table.states[2].clockIndices = {0, 1, 2, 3, 4, 4};
    ASSERT_NE(CalvikPowerBoard(table).Start(), 0u);
    ASSERT_EQ(Initialise(), 1u);
    // Room for the common state and the back end's part behind it. It starts zeroed, so the level
    // count checked below must come from the read.
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + ZylCalvik_PowerStateSize, 0);
    auto* state = static_cast<ZYM_PowerState*>(static_cast<void*>(bytes.data()));
    EXPECT_EQ(ZYM_GetWattmodeTableEntry(hwMgr, 2, state), 2u);
    EXPECT_FALSE(LogLines("Too many performance levels!").empty());
    // The first five levels are kept and the sixth is never counted.
    EXPECT_EQ(ZylCalvik_StateOf(state)->levelCount, 5u);
}

TEST_F(CalvikStates, StatesDifferingOnlyInUpHysteresisAreEqual)
{
    std::uint32_t equal = 0;
    // Even a state compared with itself must come out equal with this set. The 40 also carries
    // over into the copy made below, where it is then changed.
    Calvik(1).levels[1].upHysteresis = 40;
    ASSERT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                   ZYM_BackEndPartOf(State(1)), &equal),
              1u);
    EXPECT_EQ(equal, 1u);
    // The copy becomes index 4. Growing the vector may move its elements, so each state is looked
    // up again by index afterwards and no reference is kept.
    states.push_back(states[1]);
    Calvik(4).levels[1].upHysteresis = 0;
    ASSERT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                   ZYM_BackEndPartOf(State(4)), &equal),
              1u);
    EXPECT_EQ(equal, 1u);
    // A field that does count, which shows that the comparison looks at the levels at all.
    Calvik(4).levels[1].displayWatermark = 1;
    ASSERT_EQ(hwMgr->functions.arePowerStatesEqual(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                   ZYM_BackEndPartOf(State(4)), &equal),
              1u);
    EXPECT_EQ(equal, 0u);
}

TEST_F(CalvikStates, AStateOfAnotherBackEndIsReportedAndTaken)
{
    // The lookup in this line still sees the right magic and logs nothing, so the one logged line
    // comes from the next call.
    Calvik(0).magic = 0x1234;
    std::ignore = ZylCalvik_StateOf(State(0));
    EXPECT_EQ(LogLines("Invalid Powerstate Type!").size(), 1u);
}

TEST_F(CalvikStates, PerformanceLevelsAreClampedAndPowerContainmentSkipsSlowLevels)
{
    ZYM_PerformanceLevel level{};
    // Index 9 is past the five levels and is clamped to the last one, index 4.
    ASSERT_EQ(
        hwMgr->functions.getPerformanceLevel(hwMgr, ZYM_BackEndPartOf(State(2)),
                                             ZYM_PerformanceLevelDesignation_Activity, 9, &level),
        1u);
    EXPECT_EQ(level.engineClock, 90000u);
    EXPECT_EQ(level.memoryClock, 53300u);
    // Level 4 has voltage index 3, so VID 0x10: 1549 - 16 * 6.25 = 1449 mV.
    EXPECT_EQ(level.vddc, ZylCalvik_MillivoltsOfVid(0x10, 1));
    // The first level from 1 up above 30000.
    ASSERT_EQ(hwMgr->functions.getPerformanceLevel(hwMgr, ZYM_BackEndPartOf(State(2)),
                                                   ZYM_PerformanceLevelDesignation_PowerContainment,
                                                   0, &level),
              1u);
    // Level 0 at 20000 is passed over, and level 1 is already above the threshold.
    EXPECT_EQ(level.engineClock, 40000u);
}

TEST_F(CalvikStates, CurrentSettingsNeedALevelOfTheState)
{
    ZYM_PerformanceLevel level{};
    // Starts at 1, so the 0 expected later shows that the call wrote it.
    std::uint32_t flag = 1;
    std::uint32_t index = 0;
    CalvikBoard::Registers().WriteRegister(kLevelState * 4, 2u << 4, "direct");
    ASSERT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(2)),
                                                             &level, &flag, &index),
              1u);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(level.engineClock, 60000u);
    // Index 7 of a three-level state has no level: 2, the record untouched.
    CalvikBoard::Registers().WriteRegister(kLevelState * 4, 7u << 4, "direct");
    // Clears the 60000 of the first call; otherwise an untouched record could not be told from a
    // filled one.
    level = {};
    EXPECT_EQ(hwMgr->functions.getCurrentPerformanceSettings(hwMgr, ZYM_BackEndPartOf(State(1)),
                                                             &level, &flag, &index),
              2u);
    EXPECT_EQ(level.engineClock, 0u);
}

TEST_F(CalvikStates, TheBootStatePatchTakesTheBootLevel)
{
    // The state goes in with five levels and a flag set, so the patch has to cut the levels to one
    // and clear the flag.
    Calvik(2).stateFlags = 1;
    ASSERT_EQ(hwMgr->functions.patchBootState(hwMgr, ZYM_BackEndPartOf(State(2))), 1u);
    EXPECT_EQ(Calvik(2).levelCount, 1u);
    EXPECT_EQ(Calvik(2).stateFlags, 0u);
    EXPECT_EQ(Calvik(2).levels[0].vddcIndex, 1u);
    EXPECT_EQ(Calvik(2).levels[0].engineClock, 20000u);
}

// A bad system info answers 2 from the start-up (WM_Initialize then answers 0), and nothing
// reaches the SMU.
TEST_F(CalvikRecords, ABadSystemInfoStopsTheStartUpBeforeAnyProgramming)
{
    sim::CalvikSystemInfo info = CalvikBoardSystemInfo();
    // A single byte too few is enough for the table to be refused. The board itself still starts;
    // only Initialise fails.
    info.common.size = sim::kCalvikSystemInfoSize - 1;
    ASSERT_NE(CalvikPowerBoard(CalvikBoardTable(), info).Start(), 0u);
    EXPECT_EQ(Initialise(), 0u);
    EXPECT_FALSE(LogLines("Invalid Integrated System Info Table!").empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(SmuWord(0x1F000), 0u);
}

TEST_F(CalvikRecords, AMissingSystemInfoStopsTheStartUp)
{
    CalvikBoard board = CalvikPowerBoard();
    // Takes the table out of the image before the board starts. A table that is absent is logged
    // differently from one that is present with a wrong size.
    board.image->operator[]("dataTables").erase("30");
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(Initialise(), 0u);
    EXPECT_FALSE(LogLines("Could not retrieve the Integrated System Info Table!").empty());
}

TEST_F(CalvikStates, SleepClocksAndActivityComeFromTheLastStateAndTheSmu)
{
    std::uint32_t record[4] = {};
    std::uint32_t percent = 0;
    // The last state is still the boot state with its single level, so both ends of the range are
    // 20000.
    ASSERT_EQ(hwMgr->functions.getSleepClockRange(hwMgr, record), 1u);
    EXPECT_EQ(record[2], 20000u);
    EXPECT_EQ(record[3], 20000u);
    CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Write(0x1F15C, 0x12A);
    ASSERT_EQ(hwMgr->functions.getCurrentActivityPercent(hwMgr, &percent), 1u);
    // Bit 8 of the 0x12A written above is not part of the percentage; the low byte 0x2A, 42
    // percent, is what remains.
    EXPECT_EQ(percent, 0x2Au);
}

// A clock-info entry {engine clock low u16, high u8, voltage index}: the record's third word is
// its 24-bit engine clock, the fourth the memory clock of NB p-state 3 with the flag, else 0.
TEST_F(CalvikRecords, ClockInfoEntriesGiveTheEngineClockAndAnNbPStateMemoryClock)
{
    sim::CalvikSystemInfo info = CalvikBoardSystemInfo();
    // Without this flag every NB p-state would take entry 0's 53300, and the cases below could not
    // tell p-state 3 from p-state 0.
    info.nbPStateFlag = 1;
    StartOn(CalvikPowerBoard(CalvikBoardTable(), info));
    // The clock is stored low byte first: 0x0186A0 is 100000.
    const std::uint8_t entry[] = {0xA0, 0x86, 0x01, 2};
    const WM_TableView view{entry, sizeof entry};
    // The values 1 and 7 give the same clock, so the flag must not be compared with exactly 1.
    for (const auto& [flag, memoryClock] :
         {std::pair{0u, 53300u}, std::pair{1u, 26600u}, std::pair{7u, 26600u}}) {
        std::uint32_t record[4] = {};
        ASSERT_EQ(hwMgr->functions.getClockInfoFromTable(hwMgr, record, &view, flag), 1u);
        EXPECT_EQ(record[2], 100000u);
        EXPECT_EQ(record[3], memoryClock) << flag;
    }
    // A short entry reads as clock 0, not past its end.
    std::uint32_t record[4] = {};
    // The view covers two bytes of the same four-byte array, so code that ignored its length would
    // still find 100000 here.
    const WM_TableView shortView{entry, 2};
    ASSERT_EQ(hwMgr->functions.getClockInfoFromTable(hwMgr, record, &shortView, 0), 1u);
    EXPECT_EQ(record[2], 0u);
}

}  // namespace
}  // namespace pravik::test
