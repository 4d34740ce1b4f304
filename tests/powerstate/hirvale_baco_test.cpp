// BACO of the Hirvale back end on a simulated device with the shared BACO model (status bits) on
// 0x14E5 and the test Hirvale SMC: the BACO keys into the flags and clocks, entry and exit by the
// seven command tables (the control register's writes, the SMC registers the tables select, the
// scratch registers cleared after an exit), the fake transitions that touch nothing, the second
// entry and exit, an engine PLL change that never completes, the BACO state and the strap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/base/tool_log.h"
#include "pravik/platform/sim/blocks/status_baco.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/hirvale/hirvale_baco.h"
#include "tests/powerstate/hirvale_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kHirvaleBacoControl = 0x14E5;
constexpr std::uint32_t kSpllStatus = 0xC050015C;
constexpr std::uint32_t kFirstScratch = 0x5C9;
constexpr std::uint32_t kScratchCount = 16;

class HirvaleBaco : public HirvaleSmcManager {
protected:
    void SetUp() override
    {
        StartHirvale(BaseImage());
        baco = &GpuOn().AddOverlay<pravik::sim::StatusBaco>(
            GpuOn(), pravik::sim::ActiveMachine()->Clock(), Byte(kHirvaleBacoControl),
            std::vector<pravik::sim::Baco::Range>{{Byte(0), Byte(15) + 3},
                                                  {Byte(0x14D7), Byte(0x14D7) + 3}},
            pravik::sim::HandshakeDelay{0, 0});
        SetSmc(kSpllStatus, 1u << 1);
        data.BACOS.bestMatch = ZylHirvale_NoBacoClocks;
        ZYM_SetCap(Manager(), ZYM_CAP(2, 3));
        ZylHirvale_ReadBacoSettings(Manager());
    }
    void SetKeys(const std::vector<std::pair<const char*, std::uint32_t>>& keys)
    {
        for (const auto& [key, value] : keys) {
            GetRegistryStore(0)->WriteValue(key, value);
        }
        ZylHirvale_ReadBacoSettings(Manager());
    }
    void FillScratch()
    {
        for (std::uint32_t i = 0; i < kScratchCount; ++i) {
            SetReg(kFirstScratch + i, 0x100 + i);
        }
        SetReg(0x3054, 0x77);
    }
    std::vector<std::uint32_t> Scratch()
    {
        std::vector<std::uint32_t> values;
        for (std::uint32_t i = 0; i < kScratchCount; ++i) {
            values.push_back(Reg(kFirstScratch + i));
        }
        values.push_back(Reg(0x3054));
        return values;
    }

    pravik::sim::StatusBaco* baco = nullptr;
};

struct KeyCase {
    const char* name;
    std::vector<std::pair<const char*, std::uint32_t>> keys;
    std::uint32_t pcieCapabilities;
    std::uint32_t flags;
    std::uint32_t bestMatch;
};

class HirvaleBacoKeys : public HirvaleBaco, public testing::WithParamInterface<KeyCase> {};

TEST_P(HirvaleBacoKeys, GiveTheFlagsAndTheClocks)
{
    data.pcieCapabilities = GetParam().pcieCapabilities;
    SetKeys(GetParam().keys);
    EXPECT_EQ(data.BACOS.flags, GetParam().flags);
    EXPECT_EQ(data.BACOS.bestMatch, GetParam().bestMatch);
    if (GetParam().bestMatch == 0x20000) {
        EXPECT_EQ(data.BACOS.memoryClock, 120000u);
        EXPECT_EQ(data.BACOS.engineClock, 80000u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HirvaleBacoKeys,
    testing::Values(
        KeyCase{"Defaults", {}, 0, 0x01010000, 0xFFFF},
        KeyCase{"GenTwoOfAGenThreeLink", {{"WM_BACOPcieGen", 2}}, 1u << 18, 0x03010000, 0xFFFF},
        KeyCase{"GenAboveTwoCountsAsNone", {{"WM_BACOPcieGen", 3}}, 1u << 18, 0x01010000, 0xFFFF},
        KeyCase{"LanesAndAccessBits",
                {{"WM_BACOPcieLanes", 16},
                 {"WM_BACOUseIOAccess", 1},
                 {"WM_BACOSkipHardware", 2},
                 {"WM_BACOShowDBGInfo", 1}},
                0,
                0x01108003,
                0xFFFF},
        KeyCase{"BothClocks",
                {{"WM_BACOMemoryClock", 120000}, {"WM_BACOEngineClock", 80000}},
                0,
                0x01010000,
                0x20000},
        KeyCase{"EngineClockAlone", {{"WM_BACOEngineClock", 80000}}, 0, 0x01010000, 0xFFFF},
        KeyCase{"MemoryClockAlone", {{"WM_BACOMemoryClock", 120000}}, 0, 0x01010000, 0xFFFF}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HirvaleBaco, TheSlotsNeedTheBacoCapability)
{
    EXPECT_EQ(Manager()->functions.enterBACOState, ZylHirvale_EnterBACOState);
    EXPECT_EQ(Manager()->functions.patchBACOState, ZylHirvale_PatchBACOState);
    EXPECT_EQ(Manager()->functions.setBACOFlag, ZylHirvale_SetBACOFlag);
    Manager()->functions.enterBACOState = nullptr;
    Manager()->functions.isHwBACOPresent = nullptr;
    ZYM_ClearCap(Manager(), ZYM_CAP(2, 3));
    ZylHirvale_ReadBacoSettings(Manager());
    EXPECT_EQ(Manager()->functions.enterBACOState, nullptr);
    EXPECT_EQ(Manager()->functions.isHwBACOPresent, nullptr);
}

TEST_F(HirvaleBaco, EntryAndExitRunTheTablesAndClearTheScratchRegistersAfterwards)
{
    FillScratch();
    ASSERT_EQ(Manager()->functions.isInBACOState(Manager()), 0u);
    const std::size_t start = TraceLines().size();
    ASSERT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    EXPECT_TRUE(baco->Off());
    EXPECT_EQ(Manager()->functions.isInBACOState(Manager()), 1u);
    // Hang protection, enable, bus clock off, isolation cleared twice, power off; the status
    // bits the chip shows while on are written back and dropped.
    EXPECT_THAT(RegisterWrites(kHirvaleBacoControl, start),
                ElementsAre(0x1F20u, 0x1F21u, 0x1F23u, 0x1F23u, 0x1F23u, 0x1F2Bu));
    EXPECT_THAT(
        RegisterWrites(0x80, start),
        ElementsAre(0xC0300024u, 0xC0500140u, 0xC0500144u, 0xC050015Cu, 0xC0500144u, 0xC050015Cu,
                    0xC0500144u, 0xC0500170u, 0xC050019Cu, 0xC0500204u, 0xC0500140u, 0xC0500170u,
                    0xC05001A4u, 0xC050019Cu, 0xC05001ACu, 0xC05001A8u));
    EXPECT_EQ(Smc(0xC0500144), 0u);  // both change requests dropped again
    EXPECT_EQ(Smc(0xC0500140), 0x9u);
    EXPECT_EQ(Smc(0xC05001AC), 0x020202u);
    // Off: the chip's registers as its store holds them.
    EXPECT_EQ(GpuOn().Peek(Byte(0xA53)), 0x7740u);
    EXPECT_EQ(GpuOn().Peek(Byte(kFirstScratch)), 0x100u);

    const std::size_t entered = TraceLines().size();
    ASSERT_EQ(Manager()->functions.exitBACOState(Manager()), 1u);
    EXPECT_FALSE(baco->Off());
    EXPECT_EQ(Manager()->functions.isInBACOState(Manager()), 0u);
    EXPECT_THAT(RegisterWrites(kHirvaleBacoControl, entered),
                ElementsAre(0x7Bu, 0x79u, 0x71u, 0x1E35u, 0x1EB5u, 0x1EA5u, 0x1F85u, 0x1F84u));
    EXPECT_THAT(Scratch(), testing::Each(0u));
    EXPECT_THAT(LogLines("Attempt to"), IsEmpty());
}

TEST_F(HirvaleBaco, TheTraceNamesEachStepOfEveryTable)
{
    SetKeys({{"WM_BACOShowDBGInfo", 1}});
    GetRegistryStore(0)->WriteValue("WM_LogSeverityEnabled", 7);
    WM_InitializeDebugSettings(nullptr);
    ASSERT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    ASSERT_EQ(Manager()->functions.exitBACOState(Manager()), 1u);
    std::vector<std::string> texts;
    std::uint32_t records = 0;
    for (const BACO_CommandTable& table : ZylHirvale_BacoEntryTables) {
        records += table.count;
    }
    EXPECT_EQ(records, 10u + 4 + 19 + 34 + 10);
    EXPECT_EQ(ZylHirvale_BacoExitTable.count, 12u);
    EXPECT_EQ(ZylHirvale_BacoExitScratchTable.count, 17u);
    for (const char* text :
         {"Entering BACO...", "Set GCK_SMC_IND=ixCG_SPLL_FUNC_CNTL",
          "Poll till CG_SPLL_STATUS.SPLL_CHG_STATUS=1", "Wait for BACO_CNTL.BACO_MODE[0x40]=1",
          "Exiting BACO...", "Clr BACO_CNTL.BACO_ISO_DIS[0x04]", "Clr BIOS_SCRATCH_0",
          "Clr BIOS_SCRATCH_15"}) {
        EXPECT_THAT(LogLines(text), testing::Not(IsEmpty())) << text;
    }
}

// The skip-hardware flag: neither transition touches a register, so the scratch registers keep
// what the chip holds.
TEST_F(HirvaleBaco, FakeTransitionsTouchNothingAndKeepTheScratchRegisters)
{
    SetKeys({{"WM_BACOSkipHardware", 1}});
    FillScratch();
    const std::size_t before = TraceLines().size();
    EXPECT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    EXPECT_EQ(Manager()->functions.exitBACOState(Manager()), 1u);
    EXPECT_EQ(TraceLines().size(), before);
    EXPECT_THAT(LogLines("Fake Hardware BACO Entry."), SizeIs(1));
    EXPECT_THAT(LogLines("Fake Hardware BACO Exit."), SizeIs(1));
    EXPECT_EQ(Scratch()[15], 0x10Fu);
    EXPECT_EQ(Scratch()[16], 0x77u);
}

TEST_F(HirvaleBaco, ASecondEntryOrExitIsReportedAndTouchesNothing)
{
    FillScratch();
    EXPECT_EQ(Manager()->functions.exitBACOState(Manager()), 1u);
    EXPECT_THAT(LogLines("Attempt to re-exit BACO."), SizeIs(1));
    EXPECT_EQ(Scratch()[0], 0x100u);
    ASSERT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    const std::size_t entered = TraceLines().size();
    EXPECT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    EXPECT_THAT(LogLines("Attempt to re-enter BACO."), SizeIs(1));
    EXPECT_THAT(RegisterWrites(kHirvaleBacoControl, entered), IsEmpty());
    EXPECT_TRUE(baco->Off());
}

// The wait for the mode bit gives up after its bounded polls; the entry still answers 1, the chip
// stays on.
TEST_F(HirvaleBaco, TheUnlimitedWaitForTheModeBitEnds)
{
    CToolLog::Instance()->SetVerbosity(2);
    baco->SetFault(pravik::sim::Handshake::Fault::kNever);
    EXPECT_EQ(Manager()->functions.enterBACOState(Manager()), 1u);
    EXPECT_FALSE(baco->Off());
    EXPECT_EQ(Manager()->functions.isInBACOState(Manager()), 0u);
}

TEST_F(HirvaleBaco, APatchedStateTakesTheBacoClocksOnceKnown)
{
    SetKeys({{"WM_BACOPcieGen", 1}, {"WM_BACOPcieLanes", 8}});
    std::vector<std::uint32_t> words((sizeof(ZYM_PowerState) + ZylHirvale_PowerStateSize) / 4);
    auto* state = reinterpret_cast<ZYM_PowerState*>(words.data());
    auto* part = reinterpret_cast<ZylHirvalePowerState*>(ZYM_BackEndPartOf(state));
    EXPECT_EQ(Manager()->functions.patchBACOState(Manager(), state), 7u);
    EXPECT_THAT(LogLines("Failed to find a suitable state."), SizeIs(1));
    EXPECT_EQ(part->magic, ZylHirvale_Magic);
    EXPECT_EQ(state->pcieLanes, 8u);

    SetKeys({{"WM_BACOPcieGen", 1},
             {"WM_BACOPcieLanes", 8},
             {"WM_BACOMemoryClock", 120000},
             {"WM_BACOEngineClock", 80000}});
    data.pcieCapabilities = 0;
    ASSERT_EQ(Manager()->functions.patchBACOState(Manager(), state), 1u);
    EXPECT_EQ(part->performanceLevelCount, 1u);
    EXPECT_EQ(part->performanceLevels[0].memoryClock, 120000u);
    EXPECT_EQ(part->performanceLevels[0].engineClock, 80000u);
    EXPECT_EQ(part->performanceLevels[0].pcieLane, 8u);
    EXPECT_EQ(part->performanceLevels[0].pcieGen, data.BACOS.pcieGen);
}

TEST_F(HirvaleBaco, TheStrapAndTheRequestFlag)
{
    EXPECT_EQ(Manager()->functions.isHwBACOPresent(Manager()), 0u);
    EXPECT_THAT(LogLines("Chip is not BACO Capable part."), SizeIs(1));
    GpuOn().Poke(Byte(0x14D7), 1u << 1);
    EXPECT_EQ(Manager()->functions.isHwBACOPresent(Manager()), 1u);

    const std::uint32_t flags = data.BACOS.flags;
    ASSERT_EQ(Manager()->functions.setBACOFlag(Manager(), 5), 1u);
    EXPECT_EQ(data.BACOS.flags, flags | BACO_Flag_Requested);
    ASSERT_EQ(Manager()->functions.setBACOFlag(Manager(), 0), 1u);
    EXPECT_EQ(data.BACOS.flags, flags);
}

}  // namespace
