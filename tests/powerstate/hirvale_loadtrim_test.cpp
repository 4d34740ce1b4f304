// Hirvale Loadtrim on a manager over a simulated Varrow device: the device defaults and keys,
// the 76-byte PM fuse table, the BAPM values of the DPM table, the BAPM, TDC-limit and CAC
// messages, and the DiDt ramping configuration through the pair 0x3280/0x3281.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/powerstate/common/wmdidt.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_loadtrim.h"
#include "tests/powerstate/hirvale_dpm_fixture.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kFuseTable = 0x3FDA0;

std::vector<std::uint32_t> Caps()
{
    return {ZYM_CAP(2, 12), ZYM_CAP(2, 14), ZYM_CAP(2, 13),
            ZYM_CAP(3, 11), ZYM_CAP(3, 12), ZYM_CAP(3, 13)};
}

class HirvaleLoadtrim : public HirvaleDpmManager {
protected:
    static sim::Mailbox::Script Refused()
    {
        sim::Mailbox::Script script;
        script.answer = sim::Mailbox::Answer::kNotOk;
        return script;
    }
    void SetUp() override
    {
        StartHirvale();
        GiveTables();
        RunSmc();
        Info().loadtrimDefaults = m_loadtrim;
        smc->Memory().Write(0x2004C, kFuseTable);
        smc->Memory().Write(0x2006C, 0x11223344u);
    }
    static void WriteKeys(const std::vector<std::pair<const char*, std::uint32_t>>& keys)
    {
        for (const auto& [key, value] : keys) {
            GetRegistryStore(0)->WriteValue(key, value);
        }
    }
    std::vector<bool> CapsSet()
    {
        std::vector<bool> set;
        for (const std::uint32_t cap : Caps()) {
            set.push_back(ZYM_IsCapSet(Manager(), cap) != 0);
        }
        return set;
    }
    std::vector<std::uint32_t> MessagesFrom(std::size_t from)
    {
        const std::vector<std::uint32_t> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
    WM_Result Fuses()
    {
        return TF_ZylHirvale_PopulatePmFuses(Manager(), nullptr, nullptr, nullptr, 1);
    }

    std::uint16_t m_loadtrim[ZYM_LoadtrimDefaultsCount] = {0, 0, 0x1234, 0, 0, 25599, 21000, 0, 0};
};

TEST(HirvaleLoadtrimDefaults, EachDeviceHasItsRecordAndOthersTakeThe6650One)
{
    struct Case {
        std::uint32_t device;
        std::uint8_t ambient;
        std::uint32_t gradient;
        std::uint16_t firstResistance;
        std::uint16_t lastCapacitance;
        bool unknown;
    };
    const Case cases[] = {
        {0x6640, 55, 262144, 123, 715, false}, {0x6641, 55, 262144, 123, 715, false},
        {0x6649, 45, 327680, 126, 758, false}, {0x6650, 45, 819200, 123, 715, false},
        {0x6651, 45, 622592, 112, 747, false}, {0x6642, 45, 819200, 123, 715, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        int unknown = 0;
        const ZylHirvaleLoadtrimDefaults* record =
            ZylHirvale_LoadtrimDefaultsOf(c.device, &unknown);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(unknown != 0, c.unknown);
        EXPECT_EQ(record->dteAmbientTempBase, c.ambient);
        EXPECT_EQ(record->bapmTemperatureGradient, c.gradient);
        EXPECT_EQ(record->thermalResistance[0], c.firstResistance);
        EXPECT_EQ(record->thermalCapacitance[ZylHirvale_BapmValues - 1], c.lastCapacitance);
        EXPECT_EQ(record->bapmValue, 0u);
        EXPECT_THAT(std::vector<std::uint8_t>({record->sviLoadLineEnable, record->sviLoadLineVddc,
                                               record->tdcVddcThrottleReleaseLimitPercent,
                                               record->tdcMawt, record->tdcWaterfallControl}),
                    ElementsAre(1, 15, 253, 25, 5));
    }
}

TEST_F(HirvaleLoadtrim, KeysSetTheContainmentCapabilitiesAndSettings)
{
    struct Case {
        std::vector<std::pair<const char*, std::uint32_t>> keys;
        std::vector<bool> caps;
        std::uint32_t watermark;
        std::uint32_t bapm;
    };
    const Case cases[] = {
        {{}, {true, true, false, false, false, false}, 100, 1},
        {{{"WM_DisableDIDT", 0}, {"WM_DisableTDRamping", 1}, {"WM_EnableBAPM", 0}},
         {true, true, true, true, false, true},
         100,
         0},
        {{{"WM_DisableCAC", 1}, {"WM_FastWaterMarkTreshold", 70}},
         {true, false, true, true, false, true},
         70,
         0},
        {{{"WM_DisablePowerContainment", 1}}, {false, false, false, false, false, false}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        WriteKeys(c.keys);
        for (const std::uint32_t cap : Caps()) {
            ZYM_SetCap(Manager(), cap);
        }
        data->fastWatermarkThreshold = 0;
        data->loadtrim.enableBAPM = 0;
        ZylHirvale_InitializeLoadtrimDefaults(Manager());
        EXPECT_EQ(CapsSet(), c.caps);
        EXPECT_EQ(data->fastWatermarkThreshold, c.watermark);
        EXPECT_EQ(data->loadtrim.enableBAPM, c.bapm);
        EXPECT_EQ(data->loadtrim.deviceDefaults.dteAmbientTempBase, 55u);  // the 0x6640 record
    }
    EXPECT_THAT(LogLines("Unknown H.V. Device ID."), IsEmpty());
}

TEST_F(HirvaleLoadtrim, TheFuseTableGoesToTheAddressOfTheFirmwareHeader)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    int unknown = 0;
    data->loadtrim.deviceDefaults = *ZylHirvale_LoadtrimDefaultsOf(0x6640, &unknown);
    // VID (1550 - v) x 4 / 25: 950 -> 96, 1050 -> 80, 900 -> 104, 1000 -> 88.
    data->dpm.vddcVoltageTable.count = 2;
    data->dpm.vddcVoltageTable.entries[0].voltage = 900;
    data->dpm.vddcVoltageTable.entries[1].voltage = 1600;  // above 1550: a negative VID byte
    ASSERT_EQ(Fuses(), 1u);
    const std::vector<std::uint8_t> fuses = RamBytes(kFuseTable, 76);
    EXPECT_THAT(std::vector<std::uint8_t>(fuses.begin(), fuses.begin() + 24),
                ElementsAre(96, 80, 0, 0, 0, 0, 0, 0, 104, 88, 0, 0, 0, 0, 0, 0, 104, 0xF8, 0, 0, 0,
                            0, 0, 0));
    EXPECT_THAT(std::vector<std::uint8_t>(fuses.begin() + 24, fuses.begin() + 36),
                ElementsAre(1, 15, 3, 0, 0x34, 0, 253, 25, 5, 0x22, 0x33, 0x44));
    EXPECT_THAT(std::vector<std::uint8_t>(fuses.begin() + 36, fuses.begin() + 68), Each(0));
    EXPECT_EQ(fuses[68], 104u);
    EXPECT_EQ(fuses[69], 80u);
    EXPECT_THAT(std::vector<std::uint8_t>(fuses.begin() + 72, fuses.end()),
                ElementsAre(210, 0, 255, 0));

    // Without power containment nothing is written.
    smc->Memory().Write(kFuseTable, 0);
    ZYM_ClearCap(Manager(), ZYM_CAP(2, 12));
    ASSERT_EQ(Fuses(), 1u);
    EXPECT_EQ(Ram(kFuseTable), 0u);
}

TEST_F(HirvaleLoadtrim, AFuseTableThatCannotBeBuiltFailsWithItsMessageAndIsNotWritten)
{
    enum Change { kAll1550, kNineEntries, kNoLeakage, kTooManyVoltages, kNoLoadtrim };
    struct Case {
        Change change;
        const char* message;
    };
    const Case cases[] = {
        {kAll1550, "BapmVddcVidSidd table does not exist!"},
        {kNineEntries, "There should never be more than 8 entries for BapmVddcVid!!!"},
        {kNoLeakage, "Attempt to populate BapmVddCVidSidd Failed!"},
        {kTooManyVoltages, "There should never be more than 8 entries for VddcVid!!!"},
        {kNoLoadtrim, "Attempt to populate TDCLimit Failed!"},
    };
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GiveTables();
        Info().loadtrimDefaults = m_loadtrim;
        data->dpm.vddcVoltageTable.count = 0;
        switch (c.change) {
        case kAll1550:
            Info().CACLeakageTable = Counted<ZYM_CACLeakageTable>(
                std::vector<ZYM_CACLeakageEntry>{{1550, 1550}, {1550, 1550}});
            break;
        case kNineEntries:
            Info().VddcDependencyOnSCLK =
                Dependency(std::vector<ZYM_ClockVoltageEntry>(9, {30000, 900}));
            break;
        case kNoLeakage:
            Info().CACLeakageTable = nullptr;
            break;
        case kTooManyVoltages:
            data->dpm.vddcVoltageTable.count = 9;
            break;
        case kNoLoadtrim:
            Info().loadtrimDefaults = nullptr;
            break;
        }
        const std::size_t before = LogLines(c.message).size();
        EXPECT_EQ(Fuses(), 2u);
        EXPECT_THAT(LogLines(c.message), SizeIs(before + 1));
        EXPECT_EQ(Ram(kFuseTable + 24), 0u);
    }
}

TEST_F(HirvaleLoadtrim, BapmValuesFillTheirPlacesInTheDpmTable)
{
    int unknown = 0;
    data->loadtrim.deviceDefaults = *ZylHirvale_LoadtrimDefaultsOf(0x6649, &unknown);
    data->loadtrim.dteTjOffset = 3;
    data->thermalHighLimit = 95500;
    ASSERT_EQ(ZylHirvale_PopulateBapmParametersInDpmTable(Manager()), 1u);
    const std::uint8_t* image = DpmImage();
    EXPECT_THAT(std::vector<std::uint8_t>(image + 1932, image + 1940), Each(0));
    EXPECT_THAT(std::vector<std::uint8_t>(image + 2004, image + 2008), ElementsAre(45, 3, 95, 8));
    EXPECT_EQ(Be32(image + 2016), 327680u);
    EXPECT_EQ(Be16(image + 1944), 126u);
    EXPECT_EQ(Be16(image + 1944 + 28), 91u);
    EXPECT_EQ(Be16(image + 1974), 379u);
    EXPECT_EQ(Be16(image + 1974 + 28), 758u);
}

TEST_F(HirvaleLoadtrim, ContainmentMessagesFollowTheSettingsAndRefusals)
{
    ZYM_SetCap(Manager(), ZYM_CAP(2, 12));
    ZYM_SetCap(Manager(), ZYM_CAP(2, 14));
    struct Case {
        std::uint32_t bapm;
        std::uint32_t tdc;
        std::vector<std::uint32_t> refused;
        WM_Result result;
        std::uint32_t enabled;
        std::vector<std::uint32_t> messages;
    };
    const Case cases[] = {
        {1, 1, {}, 1, 3, {0x87, 0x169}},
        {1, 1, {0x87}, 2, 2, {0x87, 0x169}},
        {1, 1, {0x169}, 2, 1, {0x87, 0x169}},
        {0, 1, {}, 1, 2, {0x169}},
        {0, 0, {}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bapm << c.tdc << c.refused.size());
        for (const std::uint32_t message : {0x87u, 0x169u}) {
            smc->SetScript(message, {});
        }
        for (const std::uint32_t message : c.refused) {
            smc->SetScript(message, Refused());
        }
        data->loadtrim.enableBAPM = c.bapm;
        data->loadtrim.enableTDCLimit = c.tdc;
        const std::size_t from = Messages().size();
        EXPECT_EQ(TF_ZylHirvale_EnablePowerContainment(Manager(), nullptr, nullptr, nullptr, 1),
                  c.result);
        EXPECT_EQ(data->loadtrim.bapmTdcEnabled, c.enabled);
        EXPECT_THAT(MessagesFrom(from), ElementsAreArray(c.messages));
    }
    // Disable undoes what is on, TDC first; a refusal only warns.
    data->loadtrim.bapmTdcEnabled = 3;
    smc->SetScript(0x16A, Refused());
    std::size_t from = Messages().size();
    EXPECT_EQ(TF_ZylHirvale_DisablePowerContainment(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(MessagesFrom(from), ElementsAre(0x16A, 0x88));
    EXPECT_EQ(data->loadtrim.bapmTdcEnabled, 0u);
    EXPECT_THAT(LogLines("Failed to disable TDCLimit in SMC."), SizeIs(1));

    // CAC: the enable remembers the answer, the disable sends only after an accepted enable.
    EXPECT_EQ(TF_ZylHirvale_EnableSmcCac(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(data->loadtrim.cacEnabled, 1u);
    smc->SetScript(0x53, Refused());
    EXPECT_EQ(TF_ZylHirvale_EnableSmcCac(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_EQ(data->loadtrim.cacEnabled, 0u);
    from = Messages().size();
    EXPECT_EQ(TF_ZylHirvale_DisableSmcCac(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Messages().size(), from);
    data->loadtrim.cacEnabled = 1;
    EXPECT_EQ(TF_ZylHirvale_DisableSmcCac(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    EXPECT_THAT(MessagesFrom(from), ElementsAre(0x54));
}

class HirvaleDidt : public HirvaleLoadtrim {
protected:
    void SetUp() override
    {
        HirvaleLoadtrim::SetUp();
        GpuOn()
            .AddBlock<sim::IndexDataPair>(sim::IndexDataPair::Layout{0x3280 * 4, 0x3281 * 4})
            .AddSpace(0, didt);
    }
    WM_Result Enable() { return TF_ZylHirvale_EnableDiDt(Manager(), nullptr, nullptr, nullptr, 1); }
    WM_Result Disable()
    {
        return TF_ZylHirvale_DisableDiDt(Manager(), nullptr, nullptr, nullptr, 1);
    }

    sim::IndexedStore didt{0xFFFFFFFFu};
};

TEST_F(HirvaleDidt, EnableConfiguresEveryBlockAndSwitchesOnTheRampingOnes)
{
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(Enable(), 1u);
    EXPECT_THAT(RegisterWrites(0x3280, from), IsEmpty());  // no ramping block
    ZYM_SetCap(Manager(), ZYM_CAP(2, 13));
    ZYM_SetCap(Manager(), ZYM_CAP(3, 12));
    ASSERT_EQ(Enable(), 1u);
    for (const std::uint32_t base : {0x00u, 0x20u, 0x40u, 0x60u}) {
        SCOPED_TRACE(base);
        EXPECT_EQ(didt.Read(base + 0x10), 0u);
        EXPECT_EQ(didt.Read(base + 0x11), 0u);
        EXPECT_EQ(didt.Read(base + 0x12), 0u);
        // Bits 0-13 = 4, 16-25 = 0x80, 27-30 = 3; bits 14-15, 26 and 31 kept.
        EXPECT_EQ(didt.Read(base + 0x02),
                  0x80000000u | 0x04000000u | 0xC000u | 3u << 27 | 0x80u << 16 | 4u);
        EXPECT_EQ(didt.Read(base + 0x01), 0x3FFF3FFFu);
        EXPECT_EQ(didt.Read(base + 0x00) & 1u, base == 0x00 || base == 0x40 ? 1u : 0u);
    }
    ASSERT_EQ(Disable(), 1u);
    EXPECT_EQ(didt.Read(0x00), 0xFFFFFFFEu);
    EXPECT_EQ(didt.Read(0x40), 0xFFFFFFFEu);
}

TEST_F(HirvaleDidt, ConfigurationRecordsReachTheirSpacesAndTheCacheJoinsTheNextWrite)
{
    const WM_DidtPorts ports = {0x80, 0x3280, 0x3281, "test"};
    SetReg(0x600, 0xFFFF0000u);
    smc->Memory().Write(0xC0200100, 0x00000FFFu);
    const WM_PTConfigRegister table[] = {
        {0x600, 0xFF, 0, 0x12, WM_ConfigRegister_Mmio},
        {0, 0xF000, 12, 0x5, WM_ConfigRegister_Cache},
        {0xC0200100, 0xFF0000, 16, 0x34, WM_ConfigRegister_Smc},
        {0x05, 0xF, 0, 0x7, WM_ConfigRegister_Didt},
        {WM_ConfigRegister_End, 0, 0, 0, 0},
    };
    ASSERT_EQ(WM_ProgramPTConfigRegisters(Manager(), &ports, table), 1u);
    EXPECT_EQ(Reg(0x600), 0xFFFF0012u);
    EXPECT_EQ(smc->Memory().Read(0xC0200100), 0x00345FFFu);
    EXPECT_EQ(didt.Read(0x05), 0xFFFFFFF7u);  // the cache went with the write before
    EXPECT_EQ(WM_ProgramPTConfigRegisters(Manager(), &ports, nullptr), 2u);
    EXPECT_THAT(LogLines("Invalid config register table."), SizeIs(1));
    EXPECT_EQ(WM_ProgramPTConfigRegisters(Manager(), &ports, &table[4]), 1u);
}

}  // namespace
