// The Gorvale back end's states, levels and SMC access on the manager of a simulated device:
// the Gorvale record and slots stand in the back end's place and an SMC with 0x20000 bytes of
// RAM sits behind 0x80/0x81 (messages in 0x8B, answers in 0x8C). Table entries with leakage ids
// (command 67 answers 900 and 1000 mV for 0xFF01 and 0xFF02), the level limit, the dependency
// patch, the boot-state patch, the level slots, TDP validation, the byte copy and the firmware
// upload, the SMC control words and the activity thresholds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/common/zym_modules.h"
#include "pravik/powerstate/gorvale/gorvale_cac.h"
#include "pravik/powerstate/gorvale/gorvale_hwmgr.h"
#include "pravik/powerstate/gorvale/gorvale_smc.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/powerstate/gen1_pcie_control.h"
#include "tests/powerstate/gorvale_power_fixture.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// WM_Initialize leaves the same value in smcRamLimit. The GorvaleBackEnd tests skip that call, so
// the fixture stores it and the copy tests pass it themselves.
constexpr std::uint32_t kGorvalePowerstateRamLimit = 0x20000;

// The SMC, held in reset: its RAM behind 0x80/0x81 (the address moving on by a dword after
// each data access), messages in 0x8B answered in 0x8C.
sim::Mailbox& AddGorvaleSmc()
{
    sim::Mailbox& smc = GpuOn().AddBlock<sim::Mailbox>(
        GpuOn(), sim::Mailbox::Layout{.message = 0x8B * 4,
                                      .arguments = {},
                                      .response = 0x8C * 4,
                                      .memoryPair = sim::IndexDataPair::Layout{
                                          .index = 0x80 * 4, .data = 0x81 * 4, .increment = 4}});
    // The simulated RAM starts as zeros, and a zero reset word means a running SMC, as RunSmc
    // shows. Without this bit the enable would find the SMC running and stop before uploading its
    // firmware.
    smc.Memory().Write(GorvaleSmc_ResetControl, GorvaleSmc_ResetBit);
    return smc;
}

// The image of the Gorvale table with firmware information and the leakage answers.
class GorvaleDevice : public DummyManager {
protected:
    static sim::VbiosImageBuilder GorvaleImage()
    {
        sim::VbiosImageBuilder image = BaseImage(sim::WattmodeTableBytes(GorvaleTable()));
        image.SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable, GorvaleFirmwareInfo());
        image.SetCommandTableSource(67, kGorvaleLeakageSource);
        image.SetCommandTableSource(60, kGorvaleDividerSource);
        image.SetCommandTableSource(70, kGorvaleMemorySource);
        image.SetCommandTableSource(63, kGorvaleDramTimingSource);
        image.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                           GorvaleVoltageObjects());
        image.SetDataTable(28, GorvaleVramInfo());
        return image;
    }
};

// Calls the back end's functions directly, without WM_Initialize. A dummy manager is started and
// its private data, level limit and slots are replaced by Gorvale's, so values that the
// initialise, the firmware header or a key would provide stay zero in data until a test sets them.
class GorvaleBackEnd : public GorvaleDevice {
protected:
    void SetUp() override
    {
        StartInitialised(kQuistId, GorvaleImage());
        smc = &AddGorvaleSmc();
        // The copy has to be taken before the first change below. It brings back slots, limits and
        // pointers in TearDown, but not the contents of tables those pointers lead to, such as
        // patched dependency tables.
        saved = *Manager();
        data.smcRamLimit = kGorvalePowerstateRamLimit;
        Manager()->pBackEndPrivateData = &data;
        Manager()->platformDescriptor.hardwareActivityPerformanceLevels = 5;
        ZylGorvale_FillStateSlots(Manager());
        ZylGorvale_InitLeakageVoltages(Manager());
    }
    // The manager is restored first, so that the base class shuts down the back end it started and
    // does not follow a pointer into this fixture's data.
    void TearDown() override
    {
        *Manager() = saved;
        DummyManager::TearDown();
    }

    // Table entry index as a whole state.
    std::vector<std::uint8_t> Entry(std::uint32_t index, WM_Result* result)
    {
        // A whole state is the common ZYM_PowerState followed directly by the back end's part, in
        // one zeroed buffer. It is returned even when the entry fails, so a test can look at the
        // levels read before the failure.
        std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
        *result = ZYM_GetWattmodeTableEntry(Manager(), index,
                                            reinterpret_cast<ZYM_PowerState*>(state.data()));
        return state;
    }
    static ZylGorvalePowerState& Part(std::vector<std::uint8_t>& state)
    {
        return *reinterpret_cast<ZylGorvalePowerState*>(state.data() + sizeof(ZYM_PowerState));
    }
    std::vector<std::uint32_t> Voltages(const ZYM_ClockVoltageDependencyTable* table)
    {
        std::vector<std::uint32_t> voltages;
        for (std::uint32_t i = 0; i < table->count; ++i) {
            voltages.push_back(ZYM_DependencyEntries(table)[i].voltage);
        }
        return voltages;
    }
    std::uint32_t Ram(std::uint32_t address) { return smc->Memory().Read(address); }
    void RunSmc(bool running)
    {
        smc->Memory().Write(GorvaleSmc_ResetControl, running ? 0 : 1);
        smc->Memory().Write(GorvaleSmc_ClockControl, 0);
    }

    ZylGorvalePrivateData data{};
    ZYM_HwMgr saved{};
    sim::Mailbox* smc = nullptr;
};

std::vector<std::uint32_t> LevelClocks(const ZylGorvalePowerState& state)
{
    std::vector<std::uint32_t> clocks;
    for (std::uint32_t i = 0; i < state.performanceLevelCount; ++i) {
        clocks.push_back(state.performanceLevels[i].engineClock);
    }
    return clocks;
}

// Entry 1 uses clock entries 1 to 3: 0xFF01 becomes 900, 0xFF02 becomes 1000 and 1150 is taken as
// it stands. Reading an entry also updates table-wide values; the maxima 90000 and 120000 come
// from its third level.
TEST_F(GorvaleBackEnd, EntriesResolveLeakageIdsAndRecordTheTableWideValues)
{
    EXPECT_EQ(ZylGorvale_GetPowerStateSize(Manager()), 112u);
    EXPECT_EQ(ZylGorvale_GetNumberOfWattmodeTableEntries(Manager()), 5u);
    WM_Result result = 0;
    std::vector<std::uint8_t> performance = Entry(1, &result);
    ASSERT_EQ(result, 1u);
    const ZylGorvalePowerState& levels = Part(performance);
    EXPECT_EQ(levels.magic, ZylGorvale_Magic);
    EXPECT_THAT(LevelClocks(levels), ElementsAre(50000, 70000, 90000));
    EXPECT_EQ(levels.performanceLevels[0].vddc, 900u);
    EXPECT_EQ(levels.performanceLevels[1].vddc, 1000u);
    EXPECT_EQ(levels.performanceLevels[2].memoryClock, 120000u);
    EXPECT_EQ(levels.dcCompatible, 1u);
    EXPECT_EQ(Manager()->dynamicStateInformation.maxClockVoltageOnAC.engineClock, 90000u);
    EXPECT_EQ(data.maxMemoryClock, 120000u);

    // The ACPI entry is read for its side effects and its state is dropped. The range 850 to 1150
    // spans both entries read; an unresolved 0xFF01, which is 65281, would have shown as the
    // maximum.
    Entry(2, &result);
    ASSERT_EQ(result, 1u);
    EXPECT_EQ(data.acpiVddc, 850u);
    EXPECT_EQ(data.acpiVddci, 950u);
    EXPECT_EQ(data.minVddc, 850u);
    EXPECT_EQ(data.maxVddc, 1150u);
}

// The boot state takes the firmware-info clocks and 1050 mV, and the BACO copy its level 0.
TEST_F(GorvaleBackEnd, TheBootStateIsPatchedFromTheFirmwareInformation)
{
    WM_Result result = 0;
    std::vector<std::uint8_t> boot = Entry(0, &result);
    ASSERT_EQ(result, 1u);
    EXPECT_EQ(Part(boot).performanceLevels[0].vddc, 1050u);
    // The saved boot state has one level, yet slot 4 holds the boot voltage as well. Code that
    // reads it must go by performanceLevelCount and not by which slots are filled.
    EXPECT_EQ(data.bootState.performanceLevels[4].vddc, 1050u);
    EXPECT_EQ(data.bootState.performanceLevelCount, 1u);
    EXPECT_EQ(Part(boot).performanceLevels[0].engineClock, 60000u);
    EXPECT_EQ(data.BACOS.bestMatch, 1050u);
    EXPECT_EQ(data.BACOS.bootLevel.memoryClock, 90000u);
}

TEST_F(GorvaleBackEnd, ASixthLevelOrAnUnknownLeakageIdFailsTheEntry)
{
    WM_Result result = 0;
    // The state names clock entries 0, 1, 2, 3, 3, 3. The first five are stored and the sixth is
    // refused at hardwareActivityPerformanceLevels, so a failed entry still holds five filled
    // levels and the caller has to check the result.
    std::vector<std::uint8_t> six = Entry(3, &result);
    EXPECT_EQ(result, 2u);
    EXPECT_THAT(LogLines("Performance levels exceeds Driver limit!"), SizeIs(1));
    EXPECT_EQ(Part(six).performanceLevelCount, 5u);
    EXPECT_THAT(LevelClocks(Part(six)), ElementsAre(30000, 50000, 70000, 90000, 90000));

    // Level 0 resolves and is counted. The second level's id 0xFF03 has no recorded voltage, so
    // the entry fails and the count stays 1.
    std::vector<std::uint8_t> unknown = Entry(4, &result);
    EXPECT_EQ(result, 2u);
    EXPECT_THAT(LogLines("Cannot find leakage voltage!"), SizeIs(1));
    EXPECT_EQ(Part(unknown).performanceLevelCount, 1u);
}

TEST_F(GorvaleBackEnd, LeakageLookupsAnswerByTheIdRange)
{
    struct Case {
        std::uint32_t id;
        WM_Result result;
        std::uint16_t voltage;
    };
    // Result 7 marks an id outside 0xFF01 to 0xFF05, and 2 an id inside that range without a
    // recorded voltage. Both leave the output alone, which the preset voltage of 7 makes visible.
    for (const Case& c : {Case{0xFF01, 1, 900}, Case{0xFF02, 1, 1000}, Case{0xFF03, 2, 7},
                          Case{0xFF05, 2, 7}, Case{0xFF06, 7, 7}, Case{0xFF00, 7, 7}}) {
        std::uint16_t voltage = 7;
        EXPECT_EQ(ZylGorvale_GetLeakageVoltageFromLeakageIndex(Manager(), c.id, &voltage), c.result)
            << std::hex << c.id;
        EXPECT_EQ(voltage, c.voltage) << std::hex << c.id;
    }
    EXPECT_EQ(ZylGorvale_GetLeakageVoltageFromLeakageIndex(Manager(), 0xFF01, nullptr), 7u);
    EXPECT_THAT(LogLines("leakageVoltage is NULL!"), SizeIs(1));
    EXPECT_EQ(data.leakageVoltage.count, 2u);
}

// Ids are replaced, and a lower clock's voltage is brought down to that of the next higher clock,
// not the other way round. SCLK 1100, 1000, 1150 becomes 1000, 1000, 1150; MCLK 0xFF02, 0xFF01
// means 1000, 900 and becomes 900, 900.
TEST_F(GorvaleBackEnd, DependencyTablesTakeLeakageVoltagesAndNeverFallWithTheClock)
{
    ZYM_DynamicStateInformation& info = Manager()->dynamicStateInformation;
    ASSERT_NE(info.VddcDependencyOnSCLK, nullptr);
    ASSERT_NE(info.VddcDependencyOnMCLK, nullptr);
    EXPECT_EQ(ZylGorvale_PatchDependencyTablesBasedOnLeakage(Manager()), 1u);
    EXPECT_THAT(Voltages(info.VddcDependencyOnSCLK), ElementsAre(1000, 1000, 1150));
    EXPECT_THAT(Voltages(info.VddcDependencyOnMCLK), ElementsAre(900, 900));

    // The patch works in place, so the second call sees 1000, 0xFF04, 1150. 0xFF04 lies in the id
    // range but has no voltage, and the whole patch reports failure.
    ZYM_DependencyEntries(info.VddcDependencyOnSCLK)[1].voltage = 0xFF04;
    EXPECT_EQ(ZylGorvale_PatchDependencyTablesBasedOnLeakage(Manager()), 2u);
    EXPECT_THAT(LogLines("Cannot find leakage voltage!"), SizeIs(1));
}

TEST_F(GorvaleBackEnd, AStateOfAnotherMagicIsReportedAndPassedOn)
{
    ZylGorvalePowerState state{};
    state.magic = 0x1234;
    auto* backEnd = reinterpret_cast<ZYM_BackEndState*>(&state);
    // The cast logs a wrong magic but still returns the pointer, so it reports and does not guard.
    // The comparison casts both of its states, which makes three log lines in all.
    EXPECT_EQ(cast_ZylGorvalePowerState(backEnd), &state);
    EXPECT_EQ(ZylGorvale_ComparePowerStates(Manager(), backEnd, backEnd), 1u);
    EXPECT_THAT(LogLines("Invalid Powerstate Type!"), SizeIs(3));
}

ZylGorvalePowerState ThreeLevels()
{
    ZylGorvalePowerState state{};
    state.magic = ZylGorvale_Magic;
    state.performanceLevelCount = 3;
    // The memory clock comes first and the engine clock second, while ZYM_PerformanceLevel begins
    // with the engine clock. Level 1 thus means memory 50000, engine 60000, 1000 mV, PCIe
    // generation 1.
    state.performanceLevels[0] = {10000, 20000, 800, 900, 0, 0};
    state.performanceLevels[1] = {50000, 60000, 1000, 900, 1, 0};
    state.performanceLevels[2] = {80000, 90000, 1100, 950, 2, 0};
    return state;
}

// Level 2 takes the request as it is; level 1 takes the smaller of its own value and the request,
// field by field. Its engine clock goes from 60000 to 55000 and its memory clock from 50000 to
// 40000, while 1000 mV is already below 1050.
TEST_F(GorvaleBackEnd, SettingALevelAboveZeroSetsTheTopAndOnlyLowersTheLevelsBetween)
{
    ZylGorvalePowerState state = ThreeLevels();
    auto* backEnd = reinterpret_cast<ZYM_BackEndState*>(&state);
    const ZYM_PerformanceLevel request{55000, 40000, 1050, 850, {0, 0}};
    ASSERT_EQ(ZylGorvale_SetPerformanceLevel(Manager(), backEnd, 0, 2, &request), 1u);
    EXPECT_EQ(state.performanceLevels[2].engineClock, 55000u);
    EXPECT_EQ(state.performanceLevels[2].vddc, 1050u);
    EXPECT_EQ(state.performanceLevels[1].engineClock, 55000u);  // lowered
    EXPECT_EQ(state.performanceLevels[1].memoryClock, 40000u);
    EXPECT_EQ(state.performanceLevels[1].vddc, 1000u);  // kept, not above
    EXPECT_EQ(state.performanceLevels[0].engineClock, 20000u);

    EXPECT_EQ(ZylGorvale_SetPerformanceLevel(Manager(), backEnd, 1, 0, &request), 7u);
    ZYM_PerformanceLevel level{};
    ASSERT_EQ(ZylGorvale_GetPerformanceLevel(Manager(), backEnd, 0, 1, &level), 1u);
    EXPECT_EQ(level.engineClock, 55000u);
    // Reading with 1 as the third argument scales the engine clock by this percentage: 20000 x 80
    // / 100 = 16000. data starts zeroed, so the threshold has to be set first.
    data.fastWatermarkThreshold = 80;
    ASSERT_EQ(ZylGorvale_GetPerformanceLevel(Manager(), backEnd, 1, 0, &level), 1u);
    EXPECT_EQ(level.engineClock, 16000u);
    EXPECT_EQ(ZylGorvale_GetPerformanceLevel(Manager(), backEnd, 2, 0, &level), 7u);
}

// flag and index start at 9 so that both can be seen to be written. Index 2 reads level 2; 7 is
// past the five possible levels, so the call fails.
TEST_F(GorvaleBackEnd, TheCurrentLevelComesFromBits4To7Of0x1E6)
{
    ZylGorvalePowerState state = ThreeLevels();
    state.performanceLevelCount = 5;
    auto* backEnd = reinterpret_cast<ZYM_BackEndState*>(&state);
    ZYM_PerformanceLevel level{};
    std::uint32_t flag = 9;
    std::uint32_t index = 9;
    GpuOn().Poke(0x1E6 * 4, 2u << 4);
    ASSERT_EQ(ZylGorvale_GetCurrentPerformanceSettings(Manager(), backEnd, &level, &flag, &index),
              1u);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(level.engineClock, 90000u);
    GpuOn().Poke(0x1E6 * 4, 7u << 4);
    EXPECT_EQ(ZylGorvale_GetCurrentPerformanceSettings(Manager(), backEnd, &level, &flag, &index),
              2u);
    EXPECT_THAT(LogLines("Hardware has reported an impossible performance level."), SizeIs(1));
}

TEST_F(GorvaleBackEnd, StatesAreEqualWithEqualLevelsAndVideoClocks)
{
    ZylGorvalePowerState a = ThreeLevels();
    ZylGorvalePowerState b = ThreeLevels();
    auto* first = reinterpret_cast<ZYM_BackEndState*>(&a);
    auto* second = reinterpret_cast<ZYM_BackEndState*>(&b);
    std::uint32_t equal = 0;
    ZylGorvale_ArePowerStatesEqual(Manager(), first, second, &equal);
    EXPECT_EQ(equal, 1u);
    b.QvnClocks.ECCLK = 1;
    ZylGorvale_ArePowerStatesEqual(Manager(), first, second, &equal);
    EXPECT_EQ(equal, 0u);
    b = ThreeLevels();
    b.performanceLevels[1].pcieGen = 2;
    ZylGorvale_ArePowerStatesEqual(Manager(), first, second, &equal);
    EXPECT_EQ(equal, 0u);
}

// The limits are inclusive: with 100 as the base, 60 and 110 pass while 59 and 111 give result 24.
// Too large a percentage gives 2, so a caller can tell the two refusals apart.
TEST_F(GorvaleBackEnd, NearTdpRequestsMustLieWithinMinus40AndPlus10Percent)
{
    ZYM_PlatformDescriptor& platform = Manager()->platformDescriptor;
    platform.nearTDPLimit = 100;
    platform.nearTDPLimitAdjusted = 100;
    platform.TDPUPRLimit = 20;
    struct Case {
        std::uint32_t percentage;
        std::uint32_t absolute;
        WM_Result result;
    };
    // The percentage is held against TDPUPRLimit with the absolute value at 100, where 20 passes
    // and 21 fails. At 70 it is not, so even 99 passes.
    for (const Case& c : {Case{0, 60, 1}, Case{0, 110, 1}, Case{0, 59, 24}, Case{0, 111, 24},
                          Case{20, 100, 1}, Case{21, 100, 2}, Case{99, 70, 1}}) {
        EXPECT_EQ(ZylGorvale_ValidatePowerLevelRequest(Manager(), c.percentage, c.absolute),
                  c.result)
            << c.percentage << " " << c.absolute;
    }
    EXPECT_THAT(LogLines("Requested nearTDP limit exceeds allowable limit"), SizeIs(2));
    EXPECT_THAT(LogLines("TDP adjustment exceeds TDP UPR limit"), SizeIs(1));
}

// The first byte goes into a dword's top byte. Six bytes make one full dword and a tail of two,
// which replaces the upper half of the dword at 0x104 with 0x5566 and keeps its 0xCCDD.
TEST_F(GorvaleBackEnd, CopiesPackBigEndianAndMergeATailIntoTheNextDword)
{
    smc->Memory().Write(0x104, 0xAABBCCDD);
    const std::array<std::uint8_t, 6> bytes = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    ASSERT_EQ(Gorvale_CopyBytesToSmc(Manager(), 0x100, bytes.data(), 6, kGorvalePowerstateRamLimit),
              1u);
    EXPECT_EQ(Ram(0x100), 0x11223344u);
    EXPECT_EQ(Ram(0x104), 0x5566CCDDu);

    // The end must lie below the limit.
    EXPECT_EQ(Gorvale_CopyBytesToSmc(Manager(), kGorvalePowerstateRamLimit - 4, bytes.data(), 4,
                                     kGorvalePowerstateRamLimit),
              2u);
    EXPECT_THAT(LogLines("SMC address is beyond the SMC RAM area."), SizeIs(1));
    EXPECT_EQ(Gorvale_CopyBytesToSmc(Manager(), 0x102, bytes.data(), 4, kGorvalePowerstateRamLimit),
              2u);
    EXPECT_THAT(LogLines("SMC address must be 4 byte aligned."), SizeIs(1));
    EXPECT_EQ(Ram(kGorvalePowerstateRamLimit - 4), 0u);

    std::uint32_t value = 0;
    // Single dwords follow a looser bound than the copy: the last dword of the RAM can be written
    // and read, though a 4-byte copy to the same address was refused. The read at the limit less 2
    // is both unaligned and too close to the end.
    ASSERT_EQ(Gorvale_WriteSmcDword(Manager(), kGorvalePowerstateRamLimit - 4, 0xCAFEF00D,
                                    kGorvalePowerstateRamLimit),
              1u);
    ASSERT_EQ(Gorvale_ReadSmcDword(Manager(), kGorvalePowerstateRamLimit - 4, &value,
                                   kGorvalePowerstateRamLimit),
              1u);
    EXPECT_EQ(value, 0xCAFEF00Du);
    EXPECT_EQ(Gorvale_ReadSmcDword(Manager(), kGorvalePowerstateRamLimit - 2, &value,
                                   kGorvalePowerstateRamLimit),
              2u);
}

// An upload needs one section, an aligned start and a size that is divisible by 4 and within the
// limit. The limit is compared with the byte count and not with the end address: 8 bytes at 0x200
// pass with a limit of 8. Unlike the copy, the upload merges no tail, and a late failure leaves
// the dwords already written.
TEST_F(GorvaleBackEnd, FirmwareOfOneWholeSectionUpToTheLimitIsUploaded)
{
    const std::array<std::uint8_t, 8> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        std::uint32_t sections;
        std::uint32_t start;
        std::uint32_t count;
        std::uint32_t limit;
        WM_Result result;
        const char* message;
    };
    for (const Case& c : {Case{1, 0x200, 8, 8, 1, nullptr},
                          Case{2, 0x200, 8, 8, 2, "GV SMC firmware can only have one section!"},
                          Case{1, 0x202, 8, 8, 2, "SMC address must be 4 byte aligned."},
                          Case{1, 0x200, 8, 7, 2, "SMC address is beyond the SMC RAM area."},
                          Case{1, 0x300, 6, 8, 2, "SMC size must be dividable by 4."}}) {
        const ZylGorvaleSmcFirmware firmware{c.sections, {c.start, c.count, bytes.data()}};
        EXPECT_EQ(Gorvale_UploadSMCFirmware(Manager(), &firmware, c.limit), c.result) << c.start;
        if (c.message != nullptr) {
            EXPECT_THAT(LogLines(c.message), SizeIs(1)) << c.message;
        }
    }
    EXPECT_EQ(Ram(0x200), 0x01020304u);
    EXPECT_EQ(Ram(0x204), 0x05060708u);
    EXPECT_EQ(Ram(0x300), 0x01020304u);  // the whole dword before the remainder is refused
}

// The image is picked by revision band, with 0 and 19 sharing one and 70 and 255 another. The byte
// counts are divisible by 4, as the upload demands, and the largest, 61776, ends at 0x1F150, below
// the RAM limit of 0x20000. A replacement image has to keep both.
TEST_F(GorvaleBackEnd, EachChipHasItsImageAtTheFirmwareStart)
{
    struct Case {
        std::uint32_t revision;
        std::uint32_t bytes;
    };
    for (const Case& c : {Case{0, 61776}, Case{19, 61776}, Case{20, 59116}, Case{40, 59612},
                          Case{60, 58540}, Case{69, 58540}, Case{70, 58228}, Case{255, 58228}}) {
        const ZylGorvaleSmcFirmware* firmware = ZylGorvale_GetSmcFirmware(c.revision);
        EXPECT_EQ(firmware->numberOfSections, 1u);
        EXPECT_EQ(firmware->section.startAddress, 0x10000u);
        EXPECT_EQ(firmware->section.byteCount, c.bytes) << c.revision;
        EXPECT_THAT(
            std::vector<std::uint8_t>(firmware->section.bytes, firmware->section.bytes + 12),
            ElementsAre(0x04, 0x52, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01, 0));
    }
}

// The steps depend on their order: the upload leaves the reset and clock bits set, the header is
// then read from the image in SMC RAM, and the start comes last. Soft register and state table
// writes are based on the addresses the header yields.
TEST_F(GorvaleBackEnd, TheUploadedHeaderGivesTheTableAddresses)
{
    Manager()->hwRevision = 70;
    // An image past the RAM limit fails the upload task.
    data.smcRamLimit = 0x1000;
    EXPECT_EQ(TF_ZylGorvale_UploadFirmware(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_THAT(LogLines("SMC address is beyond the SMC RAM area."), SizeIs(1));
    data.smcRamLimit = kGorvalePowerstateRamLimit;
    ASSERT_EQ(TF_ZylGorvale_UploadFirmware(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(GorvaleSmc_ResetControl) & 1u, 1u);
    EXPECT_EQ(Ram(GorvaleSmc_ClockControl) & 1u, 1u);
    ASSERT_EQ(TF_ZylGorvale_ProcessFirmwareHeader(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(data.smcFirmwareVersion, 0x04520000u);
    EXPECT_EQ(data.softRegistersStart, ZylGorvale_FirmwareHeader.softRegisters);
    EXPECT_EQ(data.stateTableStart, ZylGorvale_FirmwareHeader.stateTable);
    EXPECT_EQ(data.arbTableStart, ZylGorvale_FirmwareHeader.arbTable);
    EXPECT_EQ(data.loadtrim.spllTableStart, ZylGorvale_FirmwareHeader.spllTable);
    EXPECT_EQ(data.papmParametersStart, ZylGorvale_FirmwareHeader.papmParameters);

    ASSERT_EQ(TF_ZylGorvale_StartSmc(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(0), 0x0E004040u);
    EXPECT_EQ(Gorvale_IsSmcRunning(Manager()), 1u);
    ASSERT_EQ(TF_ZylGorvale_StopSmc(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Gorvale_IsSmcRunning(Manager()), 0u);
}

// Sending to a stopped SMC returns 0xFF without reaching the mailbox, so the log holds just the
// two later messages. Gorvale_SendMessageResult turns the SMC's answer into a result: 1 for the
// default answer, 2 for the scripted kNotOk.
TEST_F(GorvaleBackEnd, OnlyARunningSmcGetsMessages)
{
    RunSmc(false);
    EXPECT_EQ(Gorvale_SendMessageToSmc(Manager(), GorvaleSmc_Halt), 0xFFu);
    EXPECT_THAT(smc->Log(), IsEmpty());
    RunSmc(true);
    EXPECT_EQ(Gorvale_SendMessageResult(Manager(), GorvaleSmc_Halt), 1u);
    smc->SetScript(GorvaleSmc_Resume, {sim::Mailbox::Answer::kNotOk, std::nullopt, {}});
    EXPECT_EQ(Gorvale_SendMessageResult(Manager(), GorvaleSmc_Resume), 2u);
    ASSERT_THAT(smc->Log(), SizeIs(2));
    EXPECT_EQ(smc->Log()[0].message, GorvaleSmc_Halt);
    EXPECT_EQ(Gorvale_WaitForSmcInactive(Manager()), 1u);
}

TEST_F(GorvaleBackEnd, SoftAndCgRegistersAreSmcWords)
{
    // No firmware is loaded here, so the base that its header would give is chosen by hand. The
    // register constant is a byte offset from it, 248 for the activity count.
    data.softRegistersStart = 0x400;
    ASSERT_EQ(ZylGorvale_WriteSoftRegister(Manager(), GorvaleSoftRegister_ActivityCount, 77), 1u);
    EXPECT_EQ(Ram(0x400 + 248), 77u);
    GpuOn().Poke(0x1FF * 4, 700);
    std::uint32_t percent = 0;
    // The percentage combines the count of 77 written above with the 700 in register 0x1FF; 77 x
    // 200 / 700 is the expected 22.
    ASSERT_EQ(ZylGorvale_GetCurrentActivityPercent(Manager(), &percent), 1u);
    EXPECT_EQ(percent, 22u);

    // A CG register lies in SMC address space at 0xC0030000 plus its offset. 0x10000 is out of
    // range: the read returns all ones, and read and write log one line each.
    ZylGorvale_WriteCGIndReg(Manager(), 0x8C, 0x1234);
    EXPECT_EQ(Ram(0xC003008C), 0x1234u);
    EXPECT_EQ(ZylGorvale_ReadCGIndReg(Manager(), 0x8C), 0x1234u);
    EXPECT_EQ(ZylGorvale_ReadCGIndReg(Manager(), 0x10000), 0xFFFFFFFFu);
    ZylGorvale_WriteCGIndReg(Manager(), 0x10000, 1);
    EXPECT_THAT(LogLines("Invalid CG_IND register offset"), SizeIs(2));
}

// SMC structures hold their values big endian, and this turns a 32-bit field back: 0x11223344
// becomes 0x44332211. Byte-sized fields need no conversion.
std::uint32_t HostOrder(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// aT packs two thresholds, the lower one in its upper half and the upper one in its lower half.
// The lowest level has 0 as its lower threshold and the highest 0xFFFF as its upper one; a single
// level has both, 0x0000FFFF.
TEST_F(GorvaleBackEnd, ActivityThresholdsSpanTheLevels)
{
    data.bspP = 2000;
    data.pbspP = 4000;
    data.activityHysteresis = 5;
    ZylGorvalePowerState state = ThreeLevels();
    state.performanceLevelCount = 1;
    GorvaleSmcSoftwareState smcState{};
    ASSERT_EQ(ZylGorvale_PopulateSMCThresholds(Manager(), &state, &smcState), 1u);
    EXPECT_EQ(HostOrder(smcState.levels[0].aT), 0x0000FFFFu);

    state.performanceLevelCount = 3;
    ASSERT_EQ(ZylGorvale_PopulateSMCThresholds(Manager(), &state, &smcState), 1u);
    EXPECT_EQ(HostOrder(smcState.levels[0].aT) >> 16, 0u);
    EXPECT_EQ(HostOrder(smcState.levels[2].aT) & 0xFFFFu, 0xFFFFu);
    EXPECT_NE(HostOrder(smcState.levels[1].aT) & 0xFFFFu, 0xFFFFu);

    // Equal clocks have no ratio: the fixed fallback 50 x (20 -/+ 5) of the first pair.
    state.performanceLevelCount = 2;
    state.performanceLevels[1].engineClock = 0;
    ASSERT_EQ(ZylGorvale_PopulateSMCThresholds(Manager(), &state, &smcState), 1u);
    // With hysteresis 5 the fallback is 50 x 25 = 1250 upwards and 50 x 15 = 750 downwards. Level
    // 0 gets 2000 x 1250 / 20000 = 125 through bspP, and the top level 4000 x 750 / 20000 = 150 in
    // its upper half through pbspP.
    EXPECT_EQ(HostOrder(smcState.levels[0].aT), 2000u * 1250 / 20000);
    EXPECT_EQ(HostOrder(smcState.levels[1].aT), (4000u * 750 / 20000) << 16 | 0xFFFF);
    EXPECT_THAT(LogLines("Could not calculate correct activity threshold values!"), SizeIs(1));
}

TEST_F(GorvaleBackEnd, StatesOfOneToFiveLevelsConvertIntoSmcLevels)
{
    // The voltage table has to exist before a conversion, because each level's vddc is stored as
    // an index into it. Its steps are 850, 900, 1000, 1100 and 1150.
    ASSERT_EQ(TF_ZylGorvale_ConstructVoltageTables(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(data.vddcVoltageTable.count, 5u);
    data.dsp = 0x11;
    data.psp = 0x22;
    ZylGorvalePowerState state = ThreeLevels();
    GorvaleSmcSoftwareState smcState{};
    ASSERT_EQ(ZylGorvale_ConvertPowerStateToSMC(Manager(), &state, &smcState), 1u);
    EXPECT_EQ(smcState.levelCount, 3u);
    EXPECT_EQ(HostOrder(smcState.levels[1].sclk.sclk_value), 60000u);
    EXPECT_EQ(smcState.levels[1].vddc.index, 2u);  // 1000 mV
    EXPECT_EQ(smcState.levels[2].vddc.index, 3u);  // the first step not below 1100 mV
    EXPECT_EQ(smcState.levels[2].pcieGen, 2u);
    EXPECT_EQ(smcState.levels[0].arbiterSet, 3u);
    EXPECT_THAT(std::vector<std::uint32_t>(
                    {HostOrder(smcState.levels[0].bSP), HostOrder(smcState.levels[2].bSP)}),
                ElementsAre(0x11, 0x22));
    EXPECT_THAT(std::vector<std::uint8_t>(
                    {smcState.levels[0].displayWatermark, smcState.levels[2].displayWatermark}),
                ElementsAre(0, 1));

    // Until now the levels kept their own generations although forcedPcieGen was 0 in the zeroed
    // data, because the capability was not set. Now 0, 1, 2 become 1, 1, 1.
    data.forcedPcieGen = 1;
    ZYM_SetCap(Manager(), ZYM_CAP(2, 10));
    GorvaleSmcSoftwareState forced{};
    ASSERT_EQ(ZylGorvale_ConvertPowerStateToSMC(Manager(), &state, &forced), 1u);
    EXPECT_THAT(std::vector<std::uint8_t>(
                    {forced.levels[0].pcieGen, forced.levels[1].pcieGen, forced.levels[2].pcieGen}),
                ElementsAre(1, 1, 1));

    // A count of 6 is more than the five levels a state can hold; it is refused before the SMC
    // state is given a level count.
    state.performanceLevelCount = 6;
    GorvaleSmcSoftwareState six{};
    EXPECT_EQ(ZylGorvale_ConvertPowerStateToSMC(Manager(), &state, &six), 2u);
    EXPECT_THAT(LogLines("Index of powerState->performanceLevels[] array out of boundary"),
                SizeIs(1));
    EXPECT_EQ(six.levelCount, 0u);

    state.performanceLevelCount = 1;
    // 1200 is above the highest step, 1150. Voltages are rounded up to a step, so no index fits
    // and the conversion fails.
    state.performanceLevels[0].vddc = 1200;
    EXPECT_EQ(ZylGorvale_ConvertPowerStateToSMC(Manager(), &state, &six), 2u);
    EXPECT_THAT(LogLines("Voltage is outside the supported range."), SizeIs(1));
}

// Phase limits {voltage, engine clock, memory clock} as the table reader builds them.
struct PhaseLimits {
    // The braces make a vector of one element, the entry count; the triples follow it, so a single
    // limit of 900, 30000, 40000 is stored as 1, 900, 30000, 40000.
    explicit PhaseLimits(const std::vector<std::array<std::uint32_t, 3>>& entries)
        : words{static_cast<std::uint32_t>(entries.size())}
    {
        for (const auto& entry : entries) {
            words.insert(words.end(), entry.begin(), entry.end());
        }
    }
    ZYM_PhaseSheddingLimitsTable* Table()
    {
        return reinterpret_cast<ZYM_PhaseSheddingLimitsTable*>(words.data());
    }
    std::vector<std::uint32_t> words;
};

// Mask 3 has two bits, which calls for 2 x 2 = 4 phases and 3 limits. A failure answers 2 and also
// switches phase shedding off, so the feature is dropped rather than run on mismatched tables.
TEST_F(GorvaleBackEnd, PhaseSheddingNeedsTwoToTheMaskBitsPhasesAndOneLimitLess)
{
    struct Case {
        std::uint32_t phases;
        std::uint32_t mask;
        std::uint32_t limits;  // 99: no limits table
        const char* message;
    };
    data.softRegistersStart = 0x400;
    for (const Case& c :
         {Case{4, 3, 99, "Invalid Phase Shedding tables."},
          Case{0, 3, 3, "Invalid Phase Shedding tables."},
          Case{4, 0, 3, "Invalid Phase Shedding smio mask."},
          Case{3, 3, 3, "Mismatched number of levels in VBIOS Phase Shedding Table."},
          Case{4, 3, 2, "Mismatched number of levels in Phase Shedding Limits Table."},
          Case{4, 3, 3, nullptr}}) {
        PhaseLimits limits(std::vector<std::array<std::uint32_t, 3>>(c.limits, {1000, 0, 0}));
        Manager()->dynamicStateInformation.vddcPhaseShedLimitsTable =
            c.limits == 99 ? nullptr : limits.Table();
        // A failed case clears this flag, and an old state table would hide a mask that was not
        // written, so both are set afresh for each case.
        data.phaseSheddingEnabled = 1;
        data.smcStateTable = {};
        data.vddcPhaseShedTable = {
            .count = c.phases, .mask = c.mask, .phaseDelay = 7, .entries = {}};
        for (std::uint32_t i = 0; i < c.phases; ++i) {
            data.vddcPhaseShedTable.entries[i].smio = i << 4;
        }
        const WM_Result result = ZylGorvale_PopulateSmcVoltageTables(Manager());
        EXPECT_EQ(result, c.message == nullptr ? 1u : 2u) << c.phases << " " << c.mask;
        EXPECT_EQ(data.phaseSheddingEnabled, c.message == nullptr ? 1u : 0u);
        if (c.message != nullptr) {
            EXPECT_THAT(LogLines(c.message), Not(IsEmpty())) << c.message;
            EXPECT_EQ(data.smcStateTable.phaseMaskTable[0], 0u);
        }
    }
    // These checks read what the last case left behind, so the valid case has to stay at the end
    // of the list.
    EXPECT_EQ(HostOrder(data.smcStateTable.phaseMaskTable[0]), 3u);
    EXPECT_EQ(HostOrder(data.smcStateTable.lowSMIO[3]), 0x30u);
    EXPECT_EQ(Ram(0x400 + 136), 7u);
}

// A limit fits when voltage, engine clock and memory clock are all at or below it, and the index
// of the first fit is the phase. Memory clock 40001 misses entries 0 and 1, both at 40000, and
// takes 2. 1101 mV fits none, which gives 3, the number of limits.
TEST_F(GorvaleBackEnd, TheLevelTakesThePhaseOfTheFirstLimitAboveAllItsValues)
{
    PhaseLimits limits({{900, 30000, 40000}, {1000, 60000, 40000}, {1100, 90000, 90000}});
    Manager()->dynamicStateInformation.vddcPhaseShedLimitsTable = limits.Table();
    struct Case {
        std::uint32_t vddc;
        std::uint32_t engineClock;
        std::uint32_t memoryClock;
        std::uint8_t phase;
    };
    for (const Case& c :
         {Case{900, 30000, 40000, 0}, Case{901, 0, 0, 1}, Case{900, 60000, 40000, 1},
          Case{900, 0, 40001, 2}, Case{1101, 0, 0, 3}}) {
        EXPECT_EQ(ZylGorvale_PhaseSheddingIndex(Manager(), c.vddc, c.engineClock, c.memoryClock),
                  c.phase)
            << c.vddc << " " << c.engineClock << " " << c.memoryClock;
    }
}

// Entry 0 serves memory clocks up to and including the split frequency, the last entry those above
// it: 30000 gives 1350 at index 0, 30001 gives 1500 at index 2. Without control the preset 7 has
// to survive.
TEST_F(GorvaleBackEnd, MvddIsTheHighestAboveTheSplitFrequencyAndOnlyWithMvddControl)
{
    data.mvddVoltageTable.count = 3;
    data.mvddVoltageTable.entries[0].voltage = 1350;
    data.mvddVoltageTable.entries[2].voltage = 1500;
    data.mvddSplitFrequency = 30000;
    struct Case {
        std::uint32_t control;
        std::uint32_t memoryClock;
        std::uint16_t voltage;
        std::uint8_t index;
    };
    for (const Case& c : {Case{0, 90000, 7, 7}, Case{1, 30000, 1350, 0}, Case{1, 30001, 1500, 2}}) {
        data.mvddControl = c.control;
        GorvaleSmcVoltage mvdd{7 << 8, 7, 0};
        ZylGorvale_PopulateMvddValue(Manager(), c.memoryClock, &mvdd);
        // The cast to 16 bits drops what the shift pushes out at the top: 1350 is 0x0546 and is
        // stored as 0x4605.
        EXPECT_EQ(mvdd.value, static_cast<std::uint16_t>(c.voltage >> 8 | c.voltage << 8))
            << c.control << " " << c.memoryClock;
        EXPECT_EQ(mvdd.index, c.index) << c.control << " " << c.memoryClock;
    }
}

TEST_F(GorvaleBackEnd, AStateServesUlvOnlyAtItsMemoryClockAValidNordoLevelAndNoVideoClocks)
{
    data.ulvLevel = {15000, 20000, 900, 900, 0, 0};
    ZylGorvalePowerState state = ThreeLevels();
    state.performanceLevels[0].memoryClock = 15000;
    struct Case {
        std::uint32_t memoryClock;
        std::uint32_t nordoLevel;
        std::uint32_t vclk;
        std::uint32_t compatible;
        const char* report;  // the other reasons are debug prints
    };
    // The first case meets all three conditions and each other one breaks one: a memory clock
    // other than the ULV level's 15000, NORDO level 0 or 5, or a video clock of 100.
    for (const Case& c : {Case{15000, 4, 0, 1, nullptr}, Case{20000, 4, 0, 0, nullptr},
                          Case{15000, 0, 0, 0, "NORDOPowerLevel = WM_NORDO_POWERLEVEL_INVALID"},
                          Case{15000, 5, 0, 0, "NORDOPowerLevel = WM_NORDO_POWERLEVEL_INVALID"},
                          Case{15000, 1, 100, 0, nullptr}}) {
        state.performanceLevels[0].memoryClock = c.memoryClock;
        state.QvxClocks.VCLK = c.vclk;
        Manager()->NORDOPowerLevel = c.nordoLevel;
        EXPECT_EQ(ZylGorvale_IsStateULVCompatible(Manager(), &state), c.compatible)
            << c.memoryClock << " " << c.nordoLevel << " " << c.vclk;
        if (c.report != nullptr) {
            EXPECT_THAT(LogLines(c.report), Not(IsEmpty())) << c.report;
        }
    }
}

// The ULV state is a single level built from data.ulvLevel, whose first two members are memory
// clock 15000 and engine clock 20000. Its 900 mV becomes index 1 of the voltage table, so that
// table has to be built first.
TEST_F(GorvaleBackEnd, TheUlvStateIsOneLevelOfItsOwnArbiterAndRegisterSets)
{
    ASSERT_EQ(TF_ZylGorvale_ConstructVoltageTables(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    data.ulvLevel = {15000, 20000, 900, 900, 0, 0};
    data.onePcieLaneInUlv = 1;
    GorvaleSmcSingleState ulv{};
    ASSERT_EQ(ZylGorvale_PopulateULVState(Manager(), &ulv), 1u);
    EXPECT_EQ(ulv.flags, GorvaleSmc_StateDcAllowed | GorvaleSmc_StateOnePcieLaneInUlv);
    EXPECT_EQ(ulv.levelCount, 1u);
    EXPECT_EQ(ulv.level.arbiterSet, 2u);
    EXPECT_EQ(ulv.level.mcRegisterSet, 1u);
    EXPECT_EQ(HostOrder(ulv.level.sclk.sclk_value), 20000u);
    EXPECT_EQ(ulv.level.stdVddc.value, ulv.level.vddc.value);
    EXPECT_EQ(ulv.level.stdVddc.index, 1u);

    // Without a ULV voltage the state change uploads nothing.
    data.ulvEnabled = 1;
    // With a zero ULV voltage the task still answers 1, so the state change can go on, but the RAM
    // stays as it was.
    data.ulvLevel.vddc = 0;
    data.stateTableStart = 0x1000;
    EXPECT_EQ(TF_ZylGorvale_UploadULVState(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(0x1000 + 488), 0u);
    data.ulvLevel.vddc = 900;
    EXPECT_EQ(TF_ZylGorvale_UploadULVState(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    // The top bytes are the flags and the level count: 0x09 combines DC allowed, 1, with one PCIe
    // lane, 8, and 01 is the single level.
    EXPECT_EQ(Ram(0x1000 + 488), 0x09010000u);
}

// The CAC table of 905 and 955 mV; the table's SCLK dependency voltages are 1100, 1000, 1150.
TEST_F(GorvaleBackEnd, TheStandardVddcComesFromTheCacEntryOfTheVddcIndexOrItsSclkEntry)
{
    // Follows the layout of the real table: the count, then the entries directly behind it,
    // reached through a pointer to head. With two entries it is shorter than the SCLK table, which
    // makes the overrun case possible.
    struct {
        ZYM_CACLeakageTable head{2};
        ZYM_CACLeakageEntry entries[2] = {{905, 10}, {955, 20}};
    } cac;
    struct Case {
        bool bySclk;
        std::uint16_t vddc;
        std::uint8_t index;
        std::uint16_t std;
        const char* message;
    };
    // Without the capability the vddc index picks the CAC entry: 1 gives 955, 2 is past the end
    // and vddc itself is used. With it, an equal SCLK voltage is looked for first, so 1000 is
    // found at position 1 although 1100 stands before it. 1120 takes the first not below, 1150 at
    // position 2, and falls back to the last CAC entry, 955. 1200 finds none.
    for (const Case& c :
         {Case{false, 900, 1, 955, nullptr},
          Case{false, 900, 2, 900, "Unable to get std_vddc from CAC Leakage Table, using vddc."},
          Case{true, 1000, 0, 955, nullptr},
          Case{true, 1120, 0, 955, "exceeds the CAC Leakage Table index"},
          Case{true, 1200, 0, 1200, "Unable to get std_vddc from SCLK/VDDC Dependency Table"}}) {
        Manager()->dynamicStateInformation.CACLeakageTable = &cac.head;
        if (c.bySclk) {
            ZYM_SetCap(Manager(), ZYM_CAP(3, 10));
        } else {
            ZYM_ClearCap(Manager(), ZYM_CAP(3, 10));
        }
        GorvaleSmcPerformanceLevel level{};
        level.vddc = {static_cast<std::uint16_t>(c.vddc >> 8 | c.vddc << 8), c.index, 4};
        ASSERT_EQ(ZylGorvale_GetStdVoltageValue(Manager(), &level), 1u) << c.vddc;
        EXPECT_EQ(level.stdVddc.value, static_cast<std::uint16_t>(c.std >> 8 | c.std << 8))
            << c.bySclk << " " << c.vddc;
        EXPECT_EQ(level.stdVddc.index, c.index);
        EXPECT_EQ(level.stdVddc.phaseIndex, 0u);
        if (c.message != nullptr) {
            EXPECT_THAT(LogLines(c.message), SizeIs(1)) << c.message;
        }
    }
    Manager()->dynamicStateInformation.VddcDependencyOnSCLK = nullptr;
    GorvaleSmcPerformanceLevel level{};
    EXPECT_EQ(ZylGorvale_GetStdVoltageValue(Manager(), &level), 2u);
    EXPECT_THAT(LogLines("The SCLK/VDDC Dependency Table does not exist."), SizeIs(1));
}

// The state table's first bytes: the SMC's thermal protection by controller type and the
// system flags by capability, memory type and board (0x6818/0x6819 have no regulator-hot bit).
TEST_F(GorvaleBackEnd, TheTableHeaderNamesTheThermalProtectionAndTheSystemFlags)
{
    ASSERT_EQ(TF_ZylGorvale_ConstructVoltageTables(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    data.stateTableStart = 0x1000;
    ZylGorvalePowerState boot = ThreeLevels();
    boot.performanceLevelCount = 1;
    std::vector<std::uint8_t> state(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0);
    std::memcpy(state.data() + sizeof(ZYM_PowerState), &boot, sizeof(boot));
    struct Case {
        std::uint8_t thermalType;
        std::vector<std::uint32_t> caps;
        std::uint32_t chipId;
        std::uint32_t gddr5;
        std::uint8_t protect;
        std::uint8_t flags;
    };
    // Type 0 gives 0xFF for protection, 16 and 141 give 0, and 9 gives 1. The flags add up:
    // capability (0, 24) gives 1, (2, 2) gives 2, GDDR5 gives 4 and (3, 26) gives 0x10, so the
    // fourth case makes 0x12. On 0x6819, (0, 28) adds nothing and 2 remains.
    for (const Case& c : {Case{0, {}, 0x6780, 0, 0xFF, 0}, Case{16, {}, 0x6780, 1, 0, 4},
                          Case{141, {ZYM_CAP(0, 24)}, 0x6780, 0, 0, 1},
                          Case{9, {ZYM_CAP(3, 26), ZYM_CAP(2, 2)}, 0x6780, 0, 1, 0x12},
                          Case{9, {ZYM_CAP(0, 28), ZYM_CAP(2, 2)}, 0x6819, 0, 1, 2}}) {
        Manager()->thermalController.type = c.thermalType;
        Manager()->chipId = c.chipId;
        // The manager lives through the whole loop, so the flags of an earlier case would carry
        // over if its capabilities were not cleared.
        for (const std::uint32_t cap :
             {ZYM_CAP(0, 24), ZYM_CAP(0, 28), ZYM_CAP(3, 26), ZYM_CAP(2, 2)}) {
            ZYM_ClearCap(Manager(), cap);
        }
        for (const std::uint32_t cap : c.caps) {
            ZYM_SetCap(Manager(), cap);
        }
        data.isGddr5 = c.gddr5;
        ASSERT_EQ(TF_ZylGorvale_InitSMCTable(Manager(), state.data(), nullptr, nullptr, 1), 1u);
        EXPECT_EQ(Ram(0x1000) >> 24, c.protect) << int{c.thermalType};
        EXPECT_EQ(Ram(0x1000) >> 16 & 0xFFu, c.flags) << int{c.thermalType};
    }
}

// The Gorvale back end installed for family 110 and started on a Borrak board through
// WM_Initialize; the test revision stands in the manager's before the back end starts.
std::uint32_t g_revision = 5;

// The revision is set ahead of the real initialise because that call already decides by it, for
// example whether ULV is enabled. g_revision outlives a test, so one that depends on it sets it
// before Start.
WM_Result RevisedGorvale(ZYM_HwMgr* hwMgr)
{
    hwMgr->hwRevision = g_revision;
    return ZylGorvale_Initialize(hwMgr);
}

// Runs the back end through WM_Initialize, which creates and fills its private data, and then
// through the common ZYM calls. Each test calls Start itself, because the keys and the revision
// have to be known by then.
class GorvaleManager : public GorvaleDevice {
protected:
    void Start(const std::vector<std::pair<const char*, std::uint32_t>>& keys = {})
    {
        // The initialise asks for the PCIe capabilities and fails without a control, so the
        // factory is installed before the device starts.
        FamilyScript().makePCIEControl = [](CGraphicsDevice* d) {
            return std::make_unique<CGen1PcieLink>(d);
        };
        modules.gorvale = RevisedGorvale;
        StartManager(kBorrakAsicId, GorvaleImage());
        // Keys go in between the start of the device and WM_Initialize, which reads them. With
        // this one at 0 the Gorvale record is used in place of the dummy back end.
        GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
        for (const auto& [key, value] : keys) {
            GetRegistryStore(0)->WriteValue(key, value);
        }
        ZYM_SetModules(&modules);
        ASSERT_EQ(WM_Initialize(instance, 0), 1u);
        ASSERT_NE(Manager(), nullptr);
        smc = &AddGorvaleSmc();
        // Entries 0, 1 and 2 are the boot, performance and ACPI states. Reading entries 3 and 4
        // fails, as the GorvaleBackEnd tests show, so they are left out.
        for (std::uint32_t i = 0; i < 3; ++i) {
            WM_Result result = 0;
            states.push_back(
                std::vector<std::uint8_t>(sizeof(ZYM_PowerState) + ZylGorvale_PowerStateSize, 0));
            result = ZYM_GetWattmodeTableEntry(Manager(), i, State(i));
            ASSERT_EQ(result, 1u) << i;
        }
    }
    void TearDown() override
    {
        // The registered pointer leads to a member of this fixture and has to be withdrawn before
        // the fixture is destroyed.
        ZYM_SetModules(nullptr);
        DummyManager::TearDown();
    }
    ZylGorvalePrivateData& Private() { return *ZylGorvale_PrivateDataOf(Manager()); }
    ZYM_PowerState* State(std::size_t index)
    {
        return reinterpret_cast<ZYM_PowerState*>(states[index].data());
    }
    std::vector<std::uint32_t> Messages() const
    {
        std::vector<std::uint32_t> messages;
        for (const sim::Mailbox::Message& message : smc->Log()) {
            messages.push_back(message.message);
        }
        return messages;
    }
    std::uint32_t Register(std::uint32_t index) { return GpuOn().Peek(index * 4); }

    ZYM_Modules modules = ZYM_BuiltInModules;
    sim::Mailbox* smc = nullptr;
    std::vector<std::vector<std::uint8_t>> states;
};

TEST_F(GorvaleManager, InitialiseReadsTheKeysAndWritesThePlatformLimits)
{
    Start({{"WM_GORVALEActivityHysteresis", 7}});
    const ZYM_PlatformDescriptor& platform = Manager()->platformDescriptor;
    EXPECT_EQ(platform.hardwareActivityPerformanceLevels, 5u);
    EXPECT_EQ(platform.hardwarePerformanceLevels, 2u);
    EXPECT_EQ(platform.platformSetting1, 0x20000400u);
    EXPECT_EQ(Private().smcRamLimit, 0x20000u);
    EXPECT_EQ(Private().lastLevelCount, 1u);
    EXPECT_EQ(Private().forcedPcieGen, 0xFFFFu);
    EXPECT_EQ(Private().cgUlvControl, 0x1F007550u);
    EXPECT_EQ(Private().highSamplingInterval, 400000u);
    EXPECT_EQ(Private().activityHysteresis, 7u);
    EXPECT_EQ(Private().upTrendCoef[0], 36u);
    EXPECT_EQ(Private().downTrendCoef[14], 34u);
    EXPECT_EQ(Private().stutterModeThreshold, 40000u);
    EXPECT_EQ(Private().leakageVoltage.count, 2u);
    const ZYM_ClockVoltageDependencyTable* sclk =
        Manager()->dynamicStateInformation.VddcDependencyOnSCLK;
    ASSERT_NE(sclk, nullptr);
    // The table gave 1100 for this entry; 1000 shows that the initialise itself ran the dependency
    // patch.
    EXPECT_EQ(ZYM_DependencyEntries(sclk)[0].voltage, 1000u);
    EXPECT_EQ(ZylGorvale_ConstStateOf(State(1))->performanceLevels[1].vddc, 1000u);
    StopAndExpectEveryBlockReturned();
}

// The initialise answers what the PCIe capability query answers.
TEST_F(GorvaleManager, WithoutAPcieControlTheInitialiseFails)
{
    modules.gorvale = RevisedGorvale;
    StartManager(kBorrakAsicId, GorvaleImage());
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
    ZYM_SetModules(&modules);
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
}

struct UlvCase {
    std::uint32_t revision;
    std::uint32_t ulvEnabled;
    std::uint32_t delay;
};

class GorvaleUlvKeys : public GorvaleManager, public testing::WithParamInterface<UlvCase> {};

TEST_P(GorvaleUlvKeys, RevisionOneLeavesUlvOffWithoutReadingItsKeys)
{
    g_revision = GetParam().revision;
    // A 0 here does not disable ULV, so ulvEnabled 0 for revision 1 comes from the revision alone.
    // The delay is 1687 once the keys are read and stays 0 when they are not.
    Start({{"WM_DisableULV", 0}});
    EXPECT_EQ(Private().ulvEnabled, GetParam().ulvEnabled);
    EXPECT_EQ(Private().ulvVoltageChangeDelay, GetParam().delay);
}

INSTANTIATE_TEST_SUITE_P(Revisions, GorvaleUlvKeys,
                         testing::Values(UlvCase{1, 0, 0}, UlvCase{5, 1, 1687}));

// The enable uploads the image, reads its header and starts the SMC, and does so when it finds the
// SMC stopped. The disable sends its messages before the stop, since a stopped SMC takes none.
TEST_F(GorvaleManager, EnableUploadsTheFirmwareAndStartsTheSmcOnce)
{
    g_revision = 5;
    Start();
    ASSERT_EQ(ZYM_SetupAsic(Manager()), 1u);
    EXPECT_NE(Register(0x1E0) & 2u, 0u);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    const ZylGorvaleSmcFirmware* firmware = ZylGorvale_GetSmcFirmware(5);
    EXPECT_EQ(smc->Memory().Read(0x10000), 0x04520000u);
    const std::uint32_t last = firmware->section.byteCount - 4;
    const std::uint8_t* tail = firmware->section.bytes + last;
    // The first byte is widened to unsigned before the shift: as a promoted int, a value of 0x80
    // or more would move into the sign bit.
    EXPECT_EQ(smc->Memory().Read(0x10000 + last),
              std::uint32_t{tail[0]} << 24 | tail[1] << 16 | tail[2] << 8 | tail[3]);
    EXPECT_EQ(smc->Memory().Read(0), 0x0E004040u);
    EXPECT_EQ(Private().stateTableStart, ZylGorvale_FirmwareHeader.stateTable);
    EXPECT_EQ(Gorvale_IsSmcRunning(Manager()), 1u);
    EXPECT_THAT(Messages(), ElementsAre(GorvaleSmc_NoDisplay));
    EXPECT_EQ(Register(0x1EF), 0x00C00033u);
    EXPECT_EQ(Register(0x1FF), Private().dsp);
    EXPECT_EQ(Register(0x20A) & 0x0F00000Fu, 0x0D00000Fu);
    EXPECT_EQ(Register(0x1E0) & 1u, 1u);

    // A second enable stops at the running SMC.
    smc->Memory().Write(0, 0);
    // A start would write 0x0E004040 to address 0 again; the 0 placed there has to survive, while
    // the call still answers 1.
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    EXPECT_EQ(smc->Memory().Read(0), 0u);

    ASSERT_EQ(ZYM_DisableDynamicStateManagement(Manager(), State(0)), 1u);
    EXPECT_EQ(Register(0x1EF), 0u);
    EXPECT_EQ(Register(0x1E0) & 1u, 0u);
    EXPECT_EQ(Gorvale_IsSmcRunning(Manager()), 0u);
    // The reset to defaults ends DPM in the SMC before it stops.
    EXPECT_THAT(Messages(),
                ElementsAre(GorvaleSmc_NoDisplay, GorvaleSmc_DisableUlv, GorvaleSmc_Disable));
}

// The enable has to come first, as the change talks to a running SMC and uses addresses from the
// firmware header. The message list is exact in content and order; its last three are those
// WithLoadtrimEnabled adds for a board without DTE.
TEST_F(GorvaleManager, AStateChangeRestrictsHaltsResumesAndSwitches)
{
    g_revision = 5;
    Start();
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    ASSERT_EQ(ZYM_SetPowerState(Manager(), State(0), State(1)), 1u);
    EXPECT_EQ(Private().lastLevelCount, 3u);
    EXPECT_EQ(Register(0x221), 1u);
    // The driver state: DC allowed, three levels, the top engine clock at word 40 of level 2.
    const std::uint32_t driverState = ZylGorvale_FirmwareHeader.stateTable + 640;
    EXPECT_EQ(smc->Memory().Read(driverState), 0x01030000u);
    // Behind the 4-byte header each level takes 148 bytes, so level 2 begins at 4 + 2 x 148 = 300
    // and its engine clock lies at 340. The ULV state at 488, one header and one level, ends at
    // 488 + 4 + 148 = 640, where the driver state starts.
    EXPECT_EQ(smc->Memory().Read(driverState + 4 + 2 * 148 + 40), 90000u);
    EXPECT_THAT(
        Messages(),
        ElementsAre(GorvaleSmc_NoDisplay, GorvaleSmc_DisableUlv, GorvaleSmc_RestrictLevels,
                    GorvaleSmc_SetEnabledLevels, GorvaleSmc_Halt, GorvaleSmc_ResumeRequest,
                    GorvaleSmc_Resume, GorvaleSmc_SwitchToSwState, GorvaleSmc_EnableLongTermAverage,
                    GorvaleSmc_EnableCac, GorvaleSmc_EnablePowerContainment));
}

// The enable's soft registers at the firmware header's address: the response times from the
// 27 MHz XCLK, and the six CAC information words only when a key sets one of them.
class GorvaleCacInfo : public GorvaleManager, public testing::WithParamInterface<std::uint32_t> {};

// The marker 0xDEAD tells written from untouched: with the key at 5, the word at 188 becomes 0
// although its own key is not set, since the information words are written together. With 0 none
// is written and the marker stays.
TEST_P(GorvaleCacInfo, ResponseTimesAndCacInformationGoToTheSoftRegisters)
{
    g_revision = 5;
    Start({{"WM_CacInfo2", GetParam()}});
    const std::uint32_t soft = ZylGorvale_FirmwareHeader.softRegisters;
    smc->Memory().Write(soft + 188, 0xDEAD);
    ASSERT_EQ(ZYM_EnableDynamicStateManagement(Manager(), State(0)), 1u);
    EXPECT_EQ(smc->Memory().Read(soft + 188), GetParam() != 0 ? 0u : 0xDEADu);
    EXPECT_EQ(smc->Memory().Read(soft + 192), GetParam());
    // 27 MHz is 2700 in units of 10 kHz; the two response times scale it by 1000 and 150.
    EXPECT_EQ(smc->Memory().Read(soft + 0), 2700u * 1000);
    EXPECT_EQ(smc->Memory().Read(soft + 40), 2700u * 150);
    EXPECT_EQ(smc->Memory().Read(soft + 96), 1u);
    EXPECT_EQ(smc->Memory().Read(soft + 152), 0xAAu);
}

INSTANTIATE_TEST_SUITE_P(Keys, GorvaleCacInfo, testing::Values(0u, 5u));

}  // namespace
