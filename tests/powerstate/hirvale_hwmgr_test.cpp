// The Hirvale back end installed for family 120 and started on a simulated Varrow device
// through WM_Initialize: the private record and capabilities the keys set, the enable list on
// a running SMC, and the messages of the disable list.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/powerstate/common/smu_mailbox.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smc.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/powerstate/gen1_pcie_control.h"
#include "tests/powerstate/hirvale_power_table.h"
#include "tests/powerstate/hirvale_smc_fixture.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::ElementsAreArray;

using Keys = std::vector<std::pair<const char*, std::uint32_t>>;

// Start brings up the device and the manager and then attaches the simulated SMC, so the helpers
// that use smc work only after it. Restart runs the back end again with other keys on the same
// device. RunSmc makes the SMC count as running, Dispatch runs a whole runtime table, and Messages
// reports what the SMC received since logStart.
class HirvaleManager : public DummyManager {
protected:
    // The link factory, modules and keys must all be in place before WM_Initialize, which builds
    // the back end from them. A failed ASSERT here leaves only this helper, not the calling test.
    void Start(const Keys& keys = {})
    {
        FamilyScript().makePCIEControl = [](CGraphicsDevice* d) {
            return std::make_unique<CGen1PcieLink>(d);
        };
        modules.hirvale = ZylHirvale_Initialize;
        StartManager(kVarrowAsicId, BaseImage(sim::WattmodeTableBytes(HirvaleBoardTable())));
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
        WriteKeys(keys);
        ZYM_SetModules(&modules);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        ASSERT_NE(Manager(), nullptr);
        smc = &AddHirvaleSmc();
    }
    // The back end started again with the keys, the keys of the run before back at their
    // defaults.
    void Restart(const Keys& keys)
    {
        // The old instance goes first, since keys are read when the back end starts. The last
        // case's keys are restored before the new ones are written, so a key named in both ends up
        // with the new value.
        ASSERT_EQ(WM_UnInitialize(instance), 1u);
        WriteKeys(restore);
        restore.clear();
        WriteKeys(keys);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        // Messages from the shutdown and the new start are left out of what the test compares.
        logStart = smc->Log().size();
    }
    static void WriteKeys(const Keys& keys)
    {
        for (const auto& [key, value] : keys) {
            GetRegistryStore(0)->WriteValue(key, value);
        }
    }
    void TearDown() override
    {
        // The registered pointer refers to a member of this fixture, so it must be withdrawn
        // before the fixture is destroyed.
        ZYM_SetModules(nullptr);
        DummyManager::TearDown();
    }

    // Fetched through the manager on every call, because Restart starts the back end anew; a
    // reference should not be kept across it.
    ZylHirvalePrivateData& Private() { return *ZylHirvale_PrivateDataOf(Manager()); }
    std::uint32_t Smc(std::uint32_t address) { return smc->Memory().Read(address); }
    // The disable list sends its messages only to a running SMC, while the enable list stops at
    // one, so a test chooses its path by calling this or not.
    void RunSmc()
    {
        smc->Memory().Write(HirvaleSmc_ClockControl, 0);
        smc->Memory().Write(HirvaleSmc_ProgramCounter, HirvaleSmc_EntryPoint);
    }
    WM_Result Dispatch(std::uint32_t table)
    {
        return ZYM_DispatchTable(Manager(), ZYM_RuntimeTableAt(Manager(), table), nullptr, nullptr);
    }
    std::vector<std::uint32_t> Messages() const
    {
        std::vector<std::uint32_t> messages;
        for (std::size_t i = logStart; i < smc->Log().size(); ++i) {
            messages.push_back(smc->Log()[i].message);
        }
        return messages;
    }

    // A copy of the built-in table, so replacing its Hirvale entry does not affect the original.
    ZYM_Modules modules = ZYM_BuiltInModules;
    sim::Mailbox* smc = nullptr;
    // The keys that undo the current case. A test fills this after its checks, and the next
    // Restart writes and clears it.
    Keys restore;
    std::size_t logStart = 0;
};

TEST_F(HirvaleManager, InitialiseFillsTheRecordFromItsDefaults)
{
    Start();
    const ZylHirvalePrivateData& data = Private();
    EXPECT_EQ(data.sramEnd, 0x40000u);
    EXPECT_EQ(data.savedLevelCount, 1u);
    EXPECT_EQ(data.ulvEnabled, 1u);
    EXPECT_EQ(data.ulvParameter, 0x40035u);
    EXPECT_EQ(data.staticScreenThreshold, 200u);
    EXPECT_THAT(data.votingRightsClients,
                ElementsAre(0x3FFFC000u, 0x400u, 0xC00080u, 0xC00200u, 0xC01680u, 0xC00033u,
                            0xC00033u, 0x3FFFC000u));
    EXPECT_EQ(data.thermalCriticalLimit, 104000u);
    EXPECT_EQ(data.mcFlags, 0u);
    for (const std::uint32_t cap :
         {ZYM_CAP(3, 24), ZYM_CAP(2, 6), ZYM_CAP(2, 7), ZYM_CAP(3, 14), ZYM_CAP(3, 25),
          ZYM_CAP(3, 6), ZYM_CAP(0, 17), ZYM_CAP(3, 1), ZYM_CAP(3, 17), ZYM_CAP(1, 20),
          ZYM_CAP(2, 21), ZYM_CAP(1, 25)}) {
        EXPECT_TRUE(ZYM_IsCapSet(Manager(), cap)) << cap;
    }
    // These capabilities are off unless something asks for them; the next test turns 3:0, 1:24,
    // 0:8 and 2:1 on through their keys.
    for (const std::uint32_t cap :
         {ZYM_CAP(3, 0), ZYM_CAP(1, 17), ZYM_CAP(1, 24), ZYM_CAP(0, 8), ZYM_CAP(2, 1)}) {
        EXPECT_FALSE(ZYM_IsCapSet(Manager(), cap)) << cap;
    }
    EXPECT_EQ(data.mclkStrobeModeThreshold, 40000u);
    EXPECT_EQ(data.mclkEdcReadEnableThreshold, 40000u);
    EXPECT_EQ(data.mclkEdcWriteEnableThreshold, 40000u);
    EXPECT_EQ(data.savedPcieSpeedRequest, 0xFFFFu);
    EXPECT_EQ(Manager()->platformDescriptor.hardwarePerformanceLevels, 2u);
    EXPECT_EQ(Manager()->platformDescriptor.platformSetting1, 0x20000400u);
    EXPECT_EQ(Manager()->functions.getPowerStateSize(Manager()), 64u);
}

TEST_F(HirvaleManager, KeysChangeWhatInitialiseSets)
{
    struct Case {
        Keys keys;
        std::uint32_t cap;
        bool set;
        Keys restore;
    };
    // The order matters for capability 3:0. The second case restores nothing, so
    // WM_EnableSclkDeepSleepAboveLow is still 1 in the third, which shows that
    // WM_SclkDeepSleepDisable overrides it. Only then are both keys put back.
    const std::vector<Case> cases = {
        {{{"WM_SclkDeepSleepDisable", 1}}, ZYM_CAP(2, 6), false, {{"WM_SclkDeepSleepDisable", 0}}},
        {{{"WM_EnableSclkDeepSleepAboveLow", 1}}, ZYM_CAP(3, 0), true, Keys{}},
        {{{"WM_SclkDeepSleepDisable", 1}},
         ZYM_CAP(3, 0),
         false,
         {{"WM_SclkDeepSleepDisable", 0}, {"WM_EnableSclkDeepSleepAboveLow", 0}}},
        {{{"WM_DisableDynamicStatePatching", 1}},
         ZYM_CAP(2, 7),
         false,
         {{"WM_DisableDynamicStatePatching", 0}}},
        {{{"WM_SclkThrottleLowNotification", 0}},
         ZYM_CAP(3, 17),
         false,
         {{"WM_SclkThrottleLowNotification", 1}}},
        {{{"WM_DisableUPRStateInDC", 0}}, ZYM_CAP(3, 7), true, {{"WM_DisableUPRStateInDC", 1}}},
        {{{"WM_DisableULPS", 1}}, ZYM_CAP(1, 20), false, {{"WM_DisableULPS", 0}}},
        {{{"WM_ForceHighDPMLevel", 1}}, ZYM_CAP(1, 6), true, {{"WM_ForceHighDPMLevel", 0}}},
        {{{"WM_DisableDynamicACTiming", 1}},
         ZYM_CAP(1, 25),
         false,
         {{"WM_DisableDynamicACTiming", 0}}},
        {{{"WM_DisableMemoryTransition", 1}},
         ZYM_CAP(0, 8),
         true,
         {{"WM_DisableMemoryTransition", 0}}},
        {{{"WM_DisableDCODT", 1}}, ZYM_CAP(1, 24), true, {{"WM_DisableDCODT", 0}}},
        {{{"WM_MCLSDisable", 1}}, ZYM_CAP(2, 1), true, {{"WM_MCLSDisable", 0}}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front().first);
        Restart(c.keys);
        EXPECT_EQ(ZYM_IsCapSet(Manager(), c.cap) != 0, c.set);
        // Assigned after Restart has used up the previous case's list, so these values are written
        // when the next case starts.
        restore = c.restore;
    }
}

TEST_F(HirvaleManager, KeysReachTheRecord)
{
    Start({{"WM_DisableULV", 1},
           {"WM_PcieDpmDisabled", 1},
           {"WM_HIRVALEStaticScreenThreshold", 77},
           {"WM_HIRVALEVotingRightsClients3", 9},
           {"WM_DisableMCDownLoadFeature", 1},
           {"WM_DisableMCCfgProgramming", 1},
           {"WM_MCLKEDCEnableThreshold", 30000},
           {"WM_MCLKStrobeModeThreshold", 50000},
           {"WM_SMCGPIODebug", 1},
           {"WM_EngineClockMarginSigned", 0xFFFFFFF6}});
    EXPECT_EQ(Private().ulvEnabled, 0u);
    EXPECT_EQ(Private().pcieDpmDisabled, 1u);
    EXPECT_EQ(Private().staticScreenThreshold, 77u);
    // The digit in the key's name is the index into the array; the other entries keep their
    // defaults.
    EXPECT_EQ(Private().votingRightsClients[3], 9u);
    EXPECT_EQ(Private().mcFlags, 1u);
    // The EDC write threshold defaults to the read one.
    EXPECT_EQ(Private().mclkEdcReadEnableThreshold, 30000u);
    EXPECT_EQ(Private().mclkEdcWriteEnableThreshold, 30000u);
    EXPECT_EQ(Private().mclkStrobeModeThreshold, 50000u);
    EXPECT_EQ(Private().mclkStutterModeThreshold, 0u);
    EXPECT_EQ(Private().smcGpioDebug, 1u);
    // Registry values are unsigned, so a negative margin is stored in two's complement: 0xFFFFFFF6
    // is 2^32 - 10 and reads back as -10.
    EXPECT_EQ(Private().engineClockMarginSigned, -10);
}

// Finding the SMC already running ends the list early but still answers 1, so callers cannot tell
// from the result that nothing was enabled.
TEST_F(HirvaleManager, EnableOnARunningSmcStopsAtItsFirstTaskAndChangesNothing)
{
    Start();
    RunSmc();
    const std::uint32_t before = Smc(0xC0200000);
    EXPECT_EQ(Dispatch(ZYM_Table_EnableDynamicStateManagement), 1u);
    EXPECT_EQ(Smc(0xC0200000), before);
    EXPECT_EQ(Smc(0xC02001A8), 0u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(HirvaleManager, DisableStopsDpmUlvAndTheSmcInOrder)
{
    struct Case {
        Keys keys;
        std::vector<std::uint32_t> messages;
        Keys restore;
    };
    // Each key pair removes its own messages and leaves the order of the rest alone. Disabling
    // PCIe DPM and ULV drops 0x13D and 0x63; disabling the two clock DPMs drops 0x14F and 0x151.
    // 0x135 and 0x84 are sent in all three cases.
    const std::vector<Case> cases = {
        {Keys{}, {0x13D, 0x14F, 0x151, 0x135, 0x63, 0x84}, Keys{}},
        {{{"WM_PcieDpmDisabled", 1}, {"WM_DisableULV", 1}},
         {0x14F, 0x151, 0x135, 0x84},
         {{"WM_PcieDpmDisabled", 0}, {"WM_DisableULV", 0}}},
        {{{"WM_SclkDpmDisabled", 1}, {"WM_MclkDpmDisabled", 1}},
         {0x13D, 0x135, 0x63, 0x84},
         {{"WM_SclkDpmDisabled", 0}, {"WM_MclkDpmDisabled", 0}}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages.size());
        Restart(c.keys);
        RunSmc();
        // Bit 0 here and bit 21 below are set first, as starting DPM would leave them, so that the
        // checks can see them cleared.
        smc->Memory().Write(0xC0200000, 0x1);
        smc->Memory().Write(0xC0200008, 0x200000);
        smc->Memory().Write(0x80000424, 0x0A00);  // the arbiter on its default set
        EXPECT_EQ(Dispatch(ZYM_Table_DisableDynamicStateManagement), 1u);
        EXPECT_THAT(Messages(), ElementsAreArray(c.messages));
        EXPECT_EQ(Smc(0xC0200000) & 1u, 0u);
        // 0x200000 becomes 0x30: bit 21 is cleared, and bits 4 and 5 are set.
        EXPECT_EQ(Smc(0xC0200008), 0x30u);
        EXPECT_EQ(Private().needUpdateDpmTables, 1u);
        EXPECT_EQ(Smc(HirvaleSmc_ResetControl) & 1u, 1u);
        restore = c.restore;
    }
}

TEST_F(HirvaleManager, DpmStartSendsItsMessagesAndStopsAtTheFirstRefusal)
{
    struct Case {
        std::uint32_t refused;  // 0: none
        std::vector<std::uint32_t> messages;
        WM_Result result;
        std::uint32_t padControl;
    };
    // The pad control shows how far the task got. It is still 0 when 0x14E is refused but written
    // when 0x136 is, so the write falls between those two messages. A refusal gives result 2, and
    // nothing is sent after it.
    const std::vector<Case> cases = {
        {0, {0x109, 0x14E, 0x150, 0x136}, 1, 0x500005},
        {0x109, {0x109}, 2, 0},
        {0x14E, {0x109, 0x14E}, 2, 0},
        {0x136, {0x109, 0x14E, 0x150, 0x136}, 2, 0x500005},
    };
    Start();
    // The task is called directly and not through its list, so the test supplies the soft
    // registers' address that the task writes to; offset 44 from it is checked below.
    Private().softRegistersStart = 0x3FD28;
    RunSmc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        logStart = smc->Log().size();
        // An earlier case may have written the pad control, so it is cleared to show what this run
        // does.
        smc->Memory().Write(0xC0400D80, 0);
        if (c.refused != 0) {
            sim::Mailbox::Script refusal;
            refusal.answer = sim::Mailbox::Answer::kNotOk;
            smc->SetScript(c.refused, refusal);
        }
        EXPECT_EQ(TF_ZylHirvale_StartDPM(Manager(), nullptr, nullptr, nullptr, 1), c.result);
        EXPECT_THAT(Messages(), ElementsAreArray(c.messages));
        EXPECT_EQ(Smc(0xC0400D80), c.padControl);
        EXPECT_EQ(Smc(0xC0200000) & 1u, 1u);
        EXPECT_EQ(Smc(0xC0200008) >> 21 & 1u, 1u);
        EXPECT_EQ(Smc(0x3FD28 + 44), 0x1000u);
        if (c.refused != 0) {
            // A script stays in force until it is replaced, so an empty one lets the next case get
            // past this message.
            smc->SetScript(c.refused, {});
        }
    }
}

// Start leaves the SMC stopped and RunSmc is not called, so the disable list answers 1 without
// sending anything.
TEST_F(HirvaleManager, DisableOnAStoppedSmcDoesNothing)
{
    Start();
    EXPECT_EQ(Dispatch(ZYM_Table_DisableDynamicStateManagement), 1u);
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
