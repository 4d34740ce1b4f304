#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "pravik/platform/sim/calvik/calvik_device_blocks.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/thermal/plimb_abm.h"
#include "tests/powerstate/calvik_power_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kLevelBlocks = 0x1F000;
constexpr std::uint32_t kCalvikDpmControl = 0x1F100;
constexpr std::uint32_t kIntervalDivisor = 0x1F468;
constexpr std::uint32_t kDpmInterval = 0x1F464;
constexpr std::uint32_t kVotingRights = 0x1A4;
constexpr std::uint32_t kDpmEvents = 0x19E;
constexpr std::uint32_t kStaticScreen = 0x1BA;
constexpr std::uint32_t kSetupControl = 6215;
constexpr std::uint32_t kForceLevel = 260;
constexpr std::uint32_t kUnforce = 65;
constexpr std::uint32_t kCalvikDpm = 258;
constexpr std::uint32_t kForceState = 274;
constexpr std::uint32_t kNbDpm = 293;
constexpr std::uint16_t kSingleLevelClass = 0x0002;
constexpr std::uint16_t kQvxClass = 0x0200;

std::uint32_t Block(std::uint32_t level, std::uint32_t word)
{
    return SmuWord(kLevelBlocks + 32 * level + word);
}

bool Enabled(std::uint32_t level)
{
    return (Block(level, 0) & 0xFFu) == 1;
}

// The back end started, set up and running DPM, the table's states read; states are set from
// the boot state (0) on.
class CalvikDpm : public CalvikBoardBackEnd, public testing::Test {
protected:
    void SetUp() override
    {
        CalvikBoard board = CalvikPowerBoard();
        SetSmu(board, kIntervalDivisor, 4);
        Start(board);
        ReadStates();
        // NORDO level 1: no voltage floor.
        ASSERT_EQ(ZYM_SetMinimumPowerLevel(hwMgr, 1), 1u);
        ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    }
    // The table's state of the index, adjusted, set after the one of the other index.
    WM_Result Change(std::size_t from, std::size_t to)
    {
        EXPECT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(to), State(from)), 1u);
        return ZYM_SetPowerState(hwMgr, State(from), State(to));
    }
};

TEST_F(CalvikDpm, SetupProgramsStaticScreenAndReadsTheFuses)
{
    EXPECT_EQ(Register(kSetupControl) & 4u, 4u);
    EXPECT_NE(Register(kStaticScreen), 0u);
    EXPECT_EQ(LogLines("KIVO_RegisterInterrupt - requested for source = 1610612737").size(), 1u);
    EXPECT_EQ(LogLines("KIVO_RegisterInterrupt - requested for source = 64").size(), 1u);
    ASSERT_EQ(hwMgr->functions.enableVerificationBeforePerformanceRequest(hwMgr), 1u);
    EXPECT_EQ(Register(kSetupControl) & 4u, 0u);
}

TEST_F(CalvikDpm, EnablingProgramsTheBootLevelAndStartsDpm)
{
    EXPECT_TRUE(Enabled(0));
    for (std::uint32_t level = 1; level < 8; ++level) {
        EXPECT_FALSE(Enabled(level)) << level;
    }
    // VID 0x30 of the boot level's voltage index 1, post divider 12.
    EXPECT_EQ(Block(0, 0) >> 16 & 0xFFu, 0x30u);
    EXPECT_EQ(Block(0, 0) >> 8 & 0xFFu, 12u);
    EXPECT_EQ(Register(kVotingRights), 0xC00033u);
    EXPECT_EQ(Register(kDpmEvents) & 0x30u, 0u);
    EXPECT_EQ(SmuWord(kCalvikDpmControl) & 0xFF0000FFu, 0x1000001u);
    EXPECT_NE(SmuWord(kDpmInterval) & 0xFFu, 0u);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{kCalvikDpm}));
    EXPECT_EQ(Smu().Arguments(kCalvikDpm), (std::vector<std::uint32_t>{1}));
    // Running DPM stops a second enable at its check.
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(CalvikDpm, DisablingStopsDpmOnce)
{
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Register(kVotingRights), 0u);
    EXPECT_EQ(Register(kDpmEvents) & 0x30u, 0x30u);
    EXPECT_EQ(SmuWord(kCalvikDpmControl) & 0xFF0000FFu, 0u);
    EXPECT_EQ(Smu().Arguments(kCalvikDpm), (std::vector<std::uint32_t>{1, 0}));
    ASSERT_EQ(ZYM_DisableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_EQ(Smu().Arguments(kCalvikDpm).size(), 2u);
}

// The scenario: a five-level state set after the boot state programs each level's block and
// sends its messages in order; a three-level state after it disables levels 3 and 4.
TEST_F(CalvikDpm, AStateChangeProgramsTheLevelBlocks)
{
    ASSERT_EQ(Change(0, 2), 1u);
    EXPECT_EQ(Messages(),
              (std::vector<std::uint32_t>{kCalvikDpm, kForceLevel, kForceLevel, kUnforce, kNbDpm}));
    EXPECT_EQ(Smu().Arguments(kForceLevel), (std::vector<std::uint32_t>{0, 0}));
    const std::uint32_t vids[] = {0x40, 0x30, 0x20, 0x10, 0x10};
    for (std::uint32_t level = 0; level < 5; ++level) {
        EXPECT_TRUE(Enabled(level)) << level;
        EXPECT_EQ(Block(level, 0) >> 16 & 0xFFu, vids[level]) << level;
        // The activity target and the half-clock post divider.
        EXPECT_EQ(Block(level, 0x10) & 0xFFu, 30u) << level;
        EXPECT_EQ(Block(level, 0x14) >> 16 & 0xFFu, 12u) << level;
        // nbSlowAllowed
        EXPECT_EQ(Block(level, 0x0C) & 0xFFu, 1u) << level;
    }
    // Display watermarks on the levels after 0 from 30000 up.
    EXPECT_EQ(Block(0, 4) >> 16 & 0xFFu, 0u);
    EXPECT_EQ(Block(1, 4) >> 16 & 0xFFu, 1u);
    ASSERT_EQ(Private().lastState.levelCount, 5u);
    Calvik(1).levels[2] = Calvik(1).levels[1];
    Calvik(1).levels[2].engineClock = 60000;
    Calvik(1).levelCount = 3;
    ASSERT_EQ(Change(2, 1), 1u);
    EXPECT_TRUE(Enabled(2));
    EXPECT_FALSE(Enabled(3));
    EXPECT_FALSE(Enabled(4));
    // NB DPM is enabled once.
    const std::vector<std::uint32_t> sent = Messages();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kNbDpm), 1);
}

TEST_F(CalvikDpm, EqualTopClocksCollapseToOneLevel)
{
    for (std::uint32_t level = 0; level < 3; ++level) {
        Calvik(2).levels[level].engineClock = 30000;
    }
    Calvik(2).levelCount = 3;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
    EXPECT_EQ(Calvik(2).levelCount, 1u);
    // 30000 is not a mapping clock: the voltage index is that of 40000.
    EXPECT_EQ(Calvik(2).levels[0].vddcIndex, 1u);
}

// The NORDO table maps levels 1 to 4 to floors 0 to 3; a level without an entry takes the
// last entry's floor.
TEST_F(CalvikDpm, TheNordoLevelSetsTheVoltageFloor)
{
    const std::pair<std::uint32_t, std::uint8_t> cases[] = {{4, 3}, {3, 2}, {1, 0}, {0, 3}};
    for (const auto& [nordo, floor] : cases) {
        ReadStates();
        ASSERT_EQ(ZYM_SetMinimumPowerLevel(hwMgr, nordo), 1u);
        ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
        ASSERT_EQ(Calvik(2).levelCount, 5u);
        for (std::uint32_t level = 0; level < 5; ++level) {
            EXPECT_EQ(Calvik(2).levels[level].vddcIndex,
                      std::max<std::uint8_t>(floor, level < 4 ? level : 3))
                << nordo << " " << level;
        }
    }
}

// The host's minimum engine clock lifts the battery state's levels (20000, 40000) to the first
// mapping clock at least as large, at that clock's voltage index; equal levels then collapse.
// Past the table the lookup reports and gives clock 0, whose voltage index is the first one.
TEST_F(CalvikDpm, TheHostMinimumLiftsLevelsToAMappingClock)
{
    struct Case {
        std::uint32_t minimum;
        std::uint32_t levelCount;
        std::uint32_t clock;
        std::uint8_t vddcIndex;
        bool outOfRange;
    };
    const Case cases[] = {{0, 2, 20000, 0, false},
                          {30000, 1, 40000, 1, false},
                          {50000, 1, 60000, 2, false},
                          {95000, 1, 0, 0, true}};
    for (const Case& c : cases) {
        ReadStates();
        KIVO_SetDisplayConfigOverride(1, c.minimum, 0);
        const std::size_t before = LogLines("engine clock out of range!").size();
        ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(1), State(0)), 1u);
        KIVO_ClearDisplayConfigOverride();
        EXPECT_EQ(Calvik(1).levelCount, c.levelCount) << c.minimum;
        EXPECT_EQ(Calvik(1).levels[0].engineClock, c.clock) << c.minimum;
        EXPECT_EQ(Calvik(1).levels[0].vddcIndex, c.vddcIndex) << c.minimum;
        EXPECT_EQ(LogLines("engine clock out of range!").size() > before, c.outOfRange)
            << c.minimum;
    }
}

TEST_F(CalvikDpm, UnforcingAThreeLevelForceSendsAMessagePerLevel)
{
    Calvik(2).levelCount = 3;
    ASSERT_EQ(Change(0, 2), 1u);
    ASSERT_EQ(Private().lastState.levelCount, 3u);
    ASSERT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    EXPECT_EQ(Smu().Arguments(kForceState), (std::vector<std::uint32_t>{2}));
    // Forcing again does nothing.
    ASSERT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    ASSERT_EQ(hwMgr->functions.unforceDPMLevels(hwMgr), 1u);
    EXPECT_EQ(Smu().Arguments(kForceState), (std::vector<std::uint32_t>{2, 0, 0, 0}));
    ASSERT_EQ(hwMgr->functions.unforceDPMLevels(hwMgr), 1u);
    EXPECT_EQ(Smu().Arguments(kForceState).size(), 4u);
    EXPECT_EQ(hwMgr->functions.forceDPMHighest(hwMgr), 2u);
    EXPECT_EQ(LogLines("Doesn't support force highest!").size(), 1u);
}

TEST_F(CalvikDpm, AOneLevelStateIsNeverForced)
{
    ASSERT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 1u);
    EXPECT_TRUE(Smu().Arguments(kForceState).empty());
}

TEST_F(CalvikDpm, ALevelIndexAboveFourIsRefused)
{
    EXPECT_EQ(ZylCalvik_ProgramPowerLevel(hwMgr, &Private().bootLevel, 5), 2u);
    EXPECT_EQ(LogLines("invalid dpm level index").size(), 1u);
    EXPECT_EQ(Block(5, 0), 0u);
}

TEST_F(CalvikDpm, ASingleLevelStateRunsTheCurrentLowLevel)
{
    ASSERT_EQ(Change(0, 2), 1u);
    State(3)->classification = kSingleLevelClass;
    Calvik(3).levels[0].engineClock = 90000;
    Calvik(3).levels[0].vddcIndex = 3;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(3), State(2)), 1u);
    EXPECT_EQ(Calvik(3).levels[0].engineClock, 20000u);
    EXPECT_EQ(Calvik(3).levels[0].vddcIndex, 0u);
    // 20000 is not below the QVN slow-clock threshold of 20000.
    EXPECT_EQ(Calvik(3).levels[0].qvnSlowSclk, 0u);
    EXPECT_EQ(Calvik(3).levels[0].nbSlowAllowed, 1u);
}

// A QVX state whose clocks match no setting is reported and takes setting 3's codes; the rules
// go on and answer 1.
TEST_F(CalvikDpm, QvxClocksWithoutASettingTakeTheLastOne)
{
    Private().qvxDpm = 1;
    State(3)->classification = kQvxClass;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(3), State(0)), 1u);
    EXPECT_EQ(LogLines("V/D clock Setting not found!").size(), 1u);
    EXPECT_EQ(Calvik(3).qvxVclkDid, Private().qvxClockSettings[3].vclkDid);
    EXPECT_EQ(Calvik(3).qvxVclkDidLow, Private().qvxClockSettings[1].vclkDid);
    Calvik(3).qvxVclk = 90000;
    Calvik(3).qvxDclk = 15000;
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(3), State(0)), 1u);
    EXPECT_EQ(Calvik(3).qvxVclkDid, 16u);
    EXPECT_EQ(Calvik(3).qvxDclkDid, 80u);
    EXPECT_EQ(LogLines("V/D clock Setting not found!").size(), 1u);
}

TEST_F(CalvikDpm, BapmOffWithAVideoStateSendsOn)
{
    const std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> cases[] = {
        {0, 0, 289}, {0, 1, 288}, {1, 0, 288}, {1, 1, 288}};
    for (const auto& [enable, video, message] : cases) {
        Private().videoState = video;
        ASSERT_EQ(ZylCalvik_EnableBAPM(hwMgr, enable), 1u);
        EXPECT_EQ(Messages().back(), message) << enable << " " << video;
    }
    Private().keys.enableBAPM = 0;
    const std::size_t sent = Messages().size();
    ASSERT_EQ(ZylCalvik_EnableBAPM(hwMgr, 1), 1u);
    EXPECT_EQ(Messages().size(), sent);
}

// QVX clocks change only with capability 1:14, for a state with clocks other than the current
// ones.
TEST_F(CalvikDpm, QvxClocksFollowTheStatesClocks)
{
    const struct {
        std::size_t from;
        std::size_t to;
        std::size_t updates;
    } cases[] = {{0, 3, 1}, {3, 3, 0}, {3, 2, 0}, {2, 3, 1}};
    ASSERT_EQ(Change(0, 3), 1u);
    EXPECT_TRUE(LogLines("KIVO_SetupQvxClocks").empty()) << "without the capability";
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 14));
    for (const auto& c : cases) {
        const std::size_t before = LogLines("KIVO_SetupQvxClocks").size();
        ASSERT_EQ(Change(c.from, c.to), 1u);
        EXPECT_EQ(LogLines("KIVO_SetupQvxClocks").size() - before, c.updates)
            << c.from << " to " << c.to;
    }
}

// With QVX DPM the SMU takes the divider codes and message 292; the clocks are set up and the
// interval programmed when the QVX clocks start, the interval cleared when they stop.
TEST_F(CalvikDpm, QvxDpmHandsTheDividerCodesToTheSmu)
{
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 14));
    Private().qvxDpm = 1;
    Calvik(3).qvxVclkDid = 0x10;
    Calvik(3).qvxDclkDidLow = 0x50;
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(3)), 1u);
    EXPECT_EQ(SmuWord(0x1F1A0), 0x50000010u);
    EXPECT_NE(SmuWord(0x1F1A4), 0u);
    EXPECT_EQ(LogLines("KIVO_SetupQvxClocks").size(), 1u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(3), State(2)), 1u);
    EXPECT_EQ(SmuWord(0x1F1A4), 0u);
    const std::vector<std::uint32_t> sent = Messages();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 292u), 2);
}

TEST_F(CalvikDpm, TheRecoveryClockOfNoneStopsThePllAtTheFullRatio)
{
    CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Write(0xE0001004, 127u << 2);
    ASSERT_EQ(ZYM_SetupAsic(hwMgr), 1u);
    ASSERT_EQ(Private().fuseDid, 127u);
    ASSERT_EQ(hwMgr->functions.setRecoveryClocks(hwMgr), 1u);
    EXPECT_EQ(Register(0x180) & 0x7Fu, 0x7Fu);
    EXPECT_EQ(Register(0x231) >> 16 & 0x1FFu, 256u);
}

// A display change programs the bandwidth from the active displays and the SMU's shift, and
// tells the SMU of a voltage drop only when the key asks for it.
TEST_F(CalvikDpm, ADisplayChangeProgramsTheBandwidth)
{
    CalvikBoard::Registers().Blocks<sim::CalvikDeviceBlocks>().Smu().Write(0x1F920, 32);
    hwMgr->pKIVO->displayWeight = 1000;
    ASSERT_EQ(ZYM_DisplayConfigurationChanged(hwMgr), 1u);
    std::uint32_t displays = 0;
    ASSERT_EQ(KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays), 1u);
    EXPECT_EQ(SmuWord(0x1F908), displays * 100u * 14213u);
    const std::vector<std::uint32_t> before = Messages();
    Private().keys.voltageDropInDCEPowerGating = 1;
    ASSERT_EQ(ZYM_DisplayConfigurationChanged(hwMgr), 1u);
    EXPECT_EQ(Messages().size(), before.size() + 1);
    EXPECT_EQ(Messages().back(), 286u);
}

// The display table built with backlight management (1:17, which the defaults clear before the
// tables are built) first has the running backlight module follow the host's pipe; built
// without it, the module is not asked.
TEST_F(CalvikDpm, TheDisplayTableUpdatesTheBacklightPipeUnderItsCapability)
{
    static_cast<PlimbABMData*>(hwMgr->pABM)->state = PlimbABM_Running;
    for (const bool managed : {false, true}) {
        ZYM_PutCap(hwMgr, ZYM_CAP(1, 17), managed ? 1 : 0);
        ZYM_RuntimeTable table{};
        ASSERT_EQ(ZYM_ConstructTable(hwMgr, &ZylCalvik_DisplayConfigurationChangedMaster, &table),
                  1u);
        const std::size_t before = LogLines("KIVO_GetABMPipe").size();
        ASSERT_EQ(ZYM_DispatchTable(hwMgr, &table, nullptr, nullptr), 1u);
        EXPECT_EQ(LogLines("KIVO_GetABMPipe").size() > before, managed) << managed;
        ASSERT_EQ(ZYM_DestroyTable(hwMgr, &table), 1u);
    }
}

class CalvikMailbox : public CalvikBoardBackEnd, public testing::Test {};

// Without DPM the reset and dynamic-state tables are empty, a state change only remembers the
// state and enables NB DPM, and the force and adjust slots are the dummy's.
TEST_F(CalvikMailbox, WithoutDpmOnlyTheStateIsRemembered)
{
    ASSERT_NE(CalvikPowerBoard().Start(), 0u);
    ASSERT_EQ(Initialise({{"WM_DisableDPM", 1}}), 1u);
    ASSERT_TRUE(ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 4)));
    ReadStates();
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(2)), 1u);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{kNbDpm}));
    EXPECT_EQ(Private().lastState.levelCount, 5u);
    EXPECT_EQ(SmuWord(kLevelBlocks), 0u);
    EXPECT_EQ(hwMgr->functions.forceDPMLowest(hwMgr), 3u);
    EXPECT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 3u);
}

// With NB p-states a plain state allows the slow NB on every level; a battery state takes the
// deep p-states, holds its top level out of the slow NB and forces NB p-state 1 on level 0.
TEST_F(CalvikMailbox, NbPStatesFollowTheState)
{
    sim::CalvikSystemInfo info = CalvikBoardSystemInfo();
    info.nbPStateFlag = 1;
    ASSERT_NE(CalvikPowerBoard(CalvikBoardTable(), info).Start(), 0u);
    ASSERT_EQ(Initialise(), 1u);
    ASSERT_EQ(Private().nbPStateSupported, 1u);
    ReadStates();
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(2), State(0)), 1u);
    EXPECT_EQ(Calvik(2).nbPStateLow0, 1u);
    EXPECT_EQ(Calvik(2).nbPStateHighX, 1u);
    EXPECT_EQ(Calvik(2).levels[4].nbSlowAllowed, 1u);
    EXPECT_EQ(Calvik(2).stateFlags, 0u);
    ASSERT_EQ(ZYM_ApplyStateAdjustRules(hwMgr, State(1), State(0)), 1u);
    const ZylCalvikPowerState& battery = Calvik(1);
    EXPECT_EQ(battery.stateFlags, 1u);
    EXPECT_EQ(battery.nbPStateLow0, 3u);
    EXPECT_EQ(battery.nbPStateHigh0, 2u);
    EXPECT_EQ(battery.levels[0].upHysteresis, 40u);
    EXPECT_EQ(battery.levels[0].nbSlowAllowed, 1u);
    EXPECT_EQ(battery.levels[0].forceNbPState1, 1u);
    EXPECT_EQ(battery.levels[1].nbSlowAllowed, 0u);
    ASSERT_EQ(ZYM_SetPowerState(hwMgr, State(0), State(1)), 1u);
    EXPECT_EQ(SmuWord(0x1F5F8) & 0xFFu, 0xBBu);
}

// The SMU's answers 0xFE (unknown) and 0xFF (failed) give 2 and their reports, any other 1.
TEST_F(CalvikMailbox, AnswersGiveTheirResults)
{
    CalvikBoard board = CalvikPowerBoard();
    board.block["smu_answers"]["0x1FE"] = 0xFE;
    board.block["smu_answers"]["0x1FD"] = 0xFF;
    board.block["smu_answers"]["0x1FC"] = 0x10;
    Start(board);
    EXPECT_EQ(ZylCalvik_SendMessage(hwMgr, 0x1FE), 2u);
    EXPECT_EQ(LogLines("Unknown message!").size(), 1u);
    EXPECT_EQ(ZylCalvik_SendMessage(hwMgr, 0x1FD), 2u);
    EXPECT_EQ(LogLines("SMC failed to handle the message!").size(), 1u);
    EXPECT_EQ(ZylCalvik_SendMessage(hwMgr, 0x1FC), 1u);
    // Each message clears the last answer: the next one is waited for afresh.
    EXPECT_EQ(ZylCalvik_SendMessage(hwMgr, 288), 1u);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{0x1FE, 0x1FD, 0x1FC, 288}));
}

TEST(CalvikDisplay, RatiosOfDividerCodes)
{
    const std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> cases[] = {
        {127, 127, 256}, {8, 8, 256}, {64, 8, 2048}, {0, 0, 32}, {96, 127, 64}, {127, 5, 2048}};
    for (const auto& [fuse, did, ratio] : cases) {
        EXPECT_EQ(ZylCalvik_DisplayClockRatio(fuse, did), ratio) << fuse << " " << did;
    }
}

TEST(CalvikDisplay, BandwidthShiftIsClampedTo32)
{
    const std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t> cases[] = {
        {1, 1, 32, 14213}, {2, 10, 24, 11103}, {2, 10, 40, 2842600}, {2, 10, 0, 0}, {0, 10, 32, 0}};
    for (const auto& [displays, weight, n, bandwidth] : cases) {
        EXPECT_EQ(ZylCalvik_DisplayBandwidth(displays, weight, n), bandwidth) << n;
    }
}

// The SMU leaves its running level only when forced: a reset from level 3 forces level 0 and
// waits for 0x1A1 to show it.
class CalvikLevelWait : public CalvikBoardBackEnd, public testing::Test {};

TEST_F(CalvikLevelWait, AResetForcesAndWaitsForLevel0)
{
    CalvikBoard board = CalvikPowerBoard();
    board.block["current_level"] = 3;
    Start(board);
    ASSERT_EQ(Register(0x1A1) >> 4 & 0xFu, 3u);
    EXPECT_EQ(ZYM_DispatchTable(hwMgr, &hwMgr->resetAsicTable, nullptr, nullptr), 1u);
    EXPECT_EQ(Register(0x1A1) >> 4 & 0xFu, 0u);
    EXPECT_EQ(Smu().Arguments(260), (std::vector<std::uint32_t>{0, 0}));
}

}  // namespace
}  // namespace pravik::test
