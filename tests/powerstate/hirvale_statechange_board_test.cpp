// The Hirvale back end's change of power state on a simulated Varrow board, through
// ZYM_SetPowerState: the DPM levels rebuilt only for clocks the tables lack or a new host
// minimum engine clock, the link-speed requests to the host around the change, and the boot
// state patched from the firmware information.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/host/device_host.h"
#include "tests/powerstate/hirvale_power_board.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::SizeIs;

constexpr std::uint32_t kHirvaleStatechangeBoardDpm = HirvaleImage_DpmTable;
constexpr std::uint32_t kHirvaleStatechangeBoardGraphicsLevels = kHirvaleStatechangeBoardDpm + 296;
constexpr std::uint32_t kGraphicsLevelSize = 56;
constexpr std::uint32_t kLevelClock = 12;
constexpr std::uint32_t kMemoryLevels = kHirvaleStatechangeBoardDpm + 816;
constexpr std::uint32_t kMemoryLevelSize = 72;
constexpr std::uint32_t kMemoryLevelClock = 16;
constexpr std::uint32_t kPciePortIndex = 0xE;
constexpr std::uint32_t kPcieSpeedControl = 0x100100A4;

// The host's answers to link-speed requests: the requests it saw, the ones it grants.
std::vector<std::uint32_t> g_requests;
std::set<std::uint32_t> g_granted;

int Supported(KIVO_Context*)
{
    return 1;
}

WM_Result Request(KIVO_Context*, std::uint32_t request)
{
    g_requests.push_back(request);
    return g_granted.count(request) != 0 ? WM_Result_OK : WM_Result_Failed;
}

const std::vector<std::uint32_t> kHirvaleStatechangeBoardMasks = {
    HirvaleSmc_SclkEnableMask, HirvaleSmc_MclkEnableMask, HirvaleSmc_PcieEnableMask};
const std::vector<std::uint32_t> kRebuild = {HirvaleSmc_DpmDisable,     HirvaleSmc_MclkDpmDisable,
                                             HirvaleSmc_DpmEnable,      HirvaleSmc_MclkDpmEnable,
                                             HirvaleSmc_SclkEnableMask, HirvaleSmc_MclkEnableMask,
                                             HirvaleSmc_PcieEnableMask};

// The board's manager with the host granting link-speed requests, DPM running from the boot
// state.
class HirvaleStateChange : public HirvaleBoardBackEnd, public testing::Test {
protected:
    void SetUp() override
    {
        m_hostFunctions = powerstate::DeviceHostFunctions();
        m_hostFunctions.isPCIEPerformanceRequestSupported = Supported;
        m_hostFunctions.pciePerformanceRequest = Request;
        m_host = &m_hostFunctions;
        g_requests.clear();
        g_granted = {2, 3, 4};
        Start();
        ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    }
    void TearDown() override { KIVO_ClearDisplayConfigOverride(); }
    // A copy of a table state whose top level takes the clocks and gen given.
    std::vector<std::uint8_t> Copy(std::size_t index, std::uint32_t engine, std::uint32_t memory,
                                   std::uint16_t gen)
    {
        std::vector<std::uint8_t> copy = states[index];
        ZylHirvalePowerState* part = PartOf(copy);
        ZylHirvalePerformanceLevel& top = part->performanceLevels[part->performanceLevelCount - 1];
        top.engineClock = engine;
        top.memoryClock = memory;
        top.pcieGen = gen;
        return copy;
    }
    static ZYM_PowerState* WholeOf(std::vector<std::uint8_t>& bytes)
    {
        return static_cast<ZYM_PowerState*>(static_cast<void*>(bytes.data()));
    }
    static ZylHirvalePowerState* PartOf(std::vector<std::uint8_t>& bytes)
    {
        return cast_ZylHirvalePowerState(ZYM_BackEndPartOf(WholeOf(bytes)));
    }
    // The messages a change sent.
    std::vector<std::uint32_t> Change(ZYM_PowerState* from, ZYM_PowerState* to)
    {
        const std::size_t before = Messages().size();
        EXPECT_EQ(ZYM_SetPowerState(hwMgr, from, to), 1u);
        const std::vector<std::uint32_t> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }
    // The link retrained to Gen2.
    void RunLinkAtGen2()
    {
        ZYM_WriteIndirectRegister(hwMgr, kPciePortIndex, kPcieSpeedControl, (1u << 0) | (1u << 9));
        ASSERT_EQ(ZylHirvale_LinkPcieGen(hwMgr), 1u);
    }

    KIVO_HostFunctions m_hostFunctions{};
};

TEST_F(HirvaleStateChange, ClocksInTheTablesKeepDpmRunningAndSendOnlyTheMasks)
{
    const ZylHirvaleDpmTable before = Private().dpm.dpmTable;
    EXPECT_EQ(Change(State(0), State(1)), kHirvaleStatechangeBoardMasks);
    EXPECT_EQ(Private().needUpdateDpmTables, 0u);
    EXPECT_EQ(Private().dpm.dpmTable.SclkTable.dpmLevels[1].value,
              before.SclkTable.dpmLevels[1].value);
    EXPECT_EQ(Private().savedLevelCount, 2u);
}

// The display configuration counts as changed until a change ran for the host's controller.
TEST_F(HirvaleStateChange, AChangeKeepsTheDisplayControllerItRanFor)
{
    hwMgr->pKIVO->crtcIndex = 2;
    hwMgr->pKIVO->scanlineDivisor = 5;
    EXPECT_EQ(hwMgr->functions.isDisplayConfigurationChanged(hwMgr), 1u);
    Change(State(0), State(1));
    EXPECT_EQ(Private().savedCrtcIndex, 2u);
    EXPECT_EQ(Private().savedScanlineDivisor, 5u);
    EXPECT_EQ(hwMgr->functions.isDisplayConfigurationChanged(hwMgr), 0u);
}

TEST_F(HirvaleStateChange, ANewHostMinimumEngineClockRebuildsTheLevelsAsTheyAre)
{
    KIVO_SetDisplayConfigOverride(0, 20000, 0);
    EXPECT_EQ(Change(State(0), State(1)), kRebuild);
    EXPECT_EQ(Private().uprateUpdate, 0u);
    EXPECT_EQ(Private().dpm.savedMinEngineClock, 20000u);
    EXPECT_EQ(Ram(kHirvaleStatechangeBoardGraphicsLevels + kGraphicsLevelSize + kLevelClock),
              80000u);
    // The next change with the same minimum leaves DPM alone.
    EXPECT_EQ(Change(State(1), State(0)), kHirvaleStatechangeBoardMasks);
}

TEST_F(HirvaleStateChange, ClocksOutsideTheTablesBecomeTheirTopLevelsAndAreUploaded)
{
    struct Case {
        std::uint32_t engine;
        std::uint32_t memory;
    };
    for (const Case c : {Case{70000, 60000}, Case{80000, 50000}}) {
        SCOPED_TRACE(c.engine);
        std::vector<std::uint8_t> next = Copy(1, c.engine, c.memory, 2);
        EXPECT_EQ(Change(State(1), WholeOf(next)), kRebuild);
        EXPECT_EQ(Private().uprateUpdate, 1u);
        const ZylHirvaleDpmTable& table = Private().dpm.dpmTable;
        EXPECT_EQ(table.SclkTable.dpmLevels[1].value, c.engine);
        EXPECT_EQ(table.MclkTable.dpmLevels[1].value, c.memory);
        EXPECT_EQ(Ram(kHirvaleStatechangeBoardGraphicsLevels + kGraphicsLevelSize + kLevelClock),
                  c.engine);
        EXPECT_EQ(Ram(kMemoryLevels + kMemoryLevelSize + kMemoryLevelClock), c.memory);
    }
}

TEST_F(HirvaleStateChange, AStateWithoutATopMemoryClockFailsItsLevelsRebuild)
{
    std::vector<std::uint8_t> next = Copy(1, 80000, 0, 2);
    EXPECT_EQ(ZYM_SetPowerState(hwMgr, State(1), WholeOf(next)), 2u);
    EXPECT_THAT(LogLines("can not populate memory level as memory clock is zero"), SizeIs(1));
}

struct LinkCase {
    const char* name;
    std::uint16_t fromGen;
    std::uint16_t toGen;
    std::set<std::uint32_t> granted;
    bool linkAtGen2;
    std::vector<std::uint32_t> requests;
    std::uint16_t saved;  // the gen the next change starts from
    std::size_t failures;
};

// From and to copies of the performance state whose top levels run the gens given.
TEST_F(HirvaleStateChange, TheLinkSpeedIsAskedForBeforeARiseAndAfterAFall)
{
    const LinkCase cases[] = {
        {"Gen3 granted", 0, 2, {4}, false, {4}, 0xFFFF, 0},
        {"Gen3 refused, Gen2 granted", 0, 2, {3}, false, {4, 3}, 1, 0},
        {"both refused: the link's gen", 0, 2, {}, false, {4, 3}, 0, 0},
        {"Gen2 granted", 0, 1, {3}, false, {3}, 0xFFFF, 0},
        {"same gen", 2, 2, {}, false, {}, 0xFFFF, 0},
        {"Gen2 after the change", 2, 1, {}, false, {3}, 0xFFFF, 1},
        {"Gen1 on a Gen1 link is not asked", 2, 0, {}, false, {}, 0xFFFF, 0},
        {"Gen1 on a Gen2 link", 1, 0, {2}, true, {2}, 0xFFFF, 0},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.linkAtGen2) {
            ASSERT_NO_FATAL_FAILURE(RunLinkAtGen2());
        }
        std::vector<std::uint8_t> from = Copy(1, 80000, 60000, c.fromGen);
        std::vector<std::uint8_t> to = Copy(1, 80000, 60000, c.toGen);
        Private().savedPcieSpeedRequest = 0xFFFF;
        g_granted = c.granted;
        g_requests.clear();
        const std::size_t failed = LogLines("PSPP request to switch").size();
        Change(WholeOf(from), WholeOf(to));
        EXPECT_EQ(g_requests, c.requests);
        EXPECT_EQ(Private().savedPcieSpeedRequest, c.saved);
        EXPECT_EQ(LogLines("PSPP request to switch").size(), failed + c.failures);
    }
    EXPECT_THAT(LogLines("PSPP request to switch to Gen2 from Gen3 Failed!"), SizeIs(1));
}

TEST_F(HirvaleStateChange, ASavedGenIsWhereTheNextChangeStarts)
{
    // From a state's Gen1 the rise to Gen3 asks for Gen3, then Gen2; from a saved Gen2 a
    // refused Gen3 is the end, and from a saved Gen3 nothing is asked.
    const struct {
        std::uint16_t saved;
        std::vector<std::uint32_t> requests;
        std::uint16_t savedAfter;
    } cases[] = {{0xFFFF, {4, 3}, 1}, {1, {4}, 1}, {2, {}, 0xFFFF}};
    std::vector<std::uint8_t> from = Copy(1, 80000, 60000, 0);
    std::vector<std::uint8_t> to = Copy(1, 80000, 60000, 2);
    g_granted = {3};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        Private().savedPcieSpeedRequest = c.saved;
        g_requests.clear();
        EXPECT_EQ(Change(WholeOf(from), WholeOf(to)), kHirvaleStatechangeBoardMasks);
        EXPECT_EQ(g_requests, c.requests);
        EXPECT_EQ(Private().savedPcieSpeedRequest, c.savedAfter);
    }
}

struct BootCase {
    std::uint32_t engine;
    std::uint32_t memory;
    std::uint32_t graphicsBootLevel;
    std::uint32_t memoryBootLevel;
    std::size_t engineWarnings;
    std::size_t memoryWarnings;
};

// The boot state on boards whose firmware information gives other default clocks.
class HirvaleBootState : public HirvaleBoardBackEnd, public testing::TestWithParam<BootCase> {
protected:
    void SetUp() override
    {
        VarrowBoard board = HirvalePowerBoard();
        (*board.image)["dataTables"][std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable)] =
            sim::FirmwareInfoTable(
                {.defaultEngineClock = GetParam().engine, .defaultMemoryClock = GetParam().memory},
                {.size = 96, .bootVddc = 950, .bootVddci = 875});
        Start(board);
    }
};

TEST_P(HirvaleBootState, TheDefaultClocksPatchTheBootLevelAndFindTheirBootLevels)
{
    const BootCase& c = GetParam();
    const ZylHirvalePowerState* boot = cast_ZylHirvalePowerState(ZYM_BackEndPartOf(State(0)));
    EXPECT_EQ(boot->performanceLevels[0].engineClock, c.engine);
    EXPECT_EQ(boot->performanceLevels[0].memoryClock, c.memory);
    EXPECT_EQ(Private().dpm.bootEngineClock, c.engine);
    EXPECT_EQ(Private().dpm.bootMemoryClock, c.memory);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(hwMgr, State(0)), 1u);
    EXPECT_THAT(LogLines("VBIOS did not find boot engine clock"), SizeIs(c.engineWarnings));
    EXPECT_THAT(LogLines("VBIOS did not find boot memory clock"), SizeIs(c.memoryWarnings));
    EXPECT_EQ(Ram(kHirvaleStatechangeBoardDpm + 1904) >> 24, c.graphicsBootLevel);
    EXPECT_EQ(Ram(kHirvaleStatechangeBoardDpm + 1912) >> 8 & 0xFFu, c.memoryBootLevel);
    // Boot VDDC and VDDCI x 4; the board's firmware information gives no MVDD.
    EXPECT_EQ(Ram(kHirvaleStatechangeBoardDpm + 2008), (950u * 4) << 16 | 875u * 4);
    EXPECT_EQ(Ram(kHirvaleStatechangeBoardDpm + 2012) >> 16, 0u);
}

// The table's clocks are 300 and 800 MHz engine, 150 and 600 MHz memory; a default clock between
// them is warned about and the boot state starts from the level above it.
INSTANTIATE_TEST_SUITE_P(Defaults, HirvaleBootState,
                         testing::Values(BootCase{80000, 60000, 1, 1, 0, 0},
                                         BootCase{30000, 15000, 0, 0, 0, 0},
                                         BootCase{50000, 60000, 1, 1, 1, 0},
                                         BootCase{30000, 40000, 0, 1, 0, 1}));

}  // namespace
