// The power-state table's extensions landing in the manager at start-up with the dummy back
// end: capability flags, thermal controller and fan curve, the extended header's blocks, the
// dependency tables, battery limits, TDP and leakage data, phase shedding, custom thermal
// policies and the firmware-info limits; each start-up ends with every pool block returned.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The words of a counted table: its count, then its entries as u32 words.
template <typename Table>
std::vector<std::uint32_t> Words(const Table* table, std::size_t wordsPerEntry)
{
    if (table == nullptr) {
        return {};
    }
    const auto* words = reinterpret_cast<const std::uint32_t*>(table);
    return std::vector<std::uint32_t>(words, words + 1 + words[0] * wordsPerEntry);
}

// The two-state table with every extension.
sim::WattmodeTable FullTable()
{
    sim::WattmodeTable table = TwoStateTable(4);
    table.headerSize = 88;
    table.platformCaps = 0x1 | 0x400 | 0x2000 | 0x100000;
    table.thermalController = {.type = 0,
                               .i2cLine = 0,
                               .i2cAddress = 0x4C,
                               .fanParameters = 0x80 | 2,
                               .fanMinRpm = 5,
                               .fanMaxRpm = 40};
    table.customThermalPolicies = {{1, 2, 3}, {4, 5, 6}};
    table.fanTable = sim::WattmodeFanTable{.revision = 2,
                                           .hysteresis = 3,
                                           .tMin = 4500,
                                           .tMed = 6500,
                                           .tHigh = 8500,
                                           .pwmMin = 30,
                                           .pwmMed = 60,
                                           .pwmHigh = 100,
                                           .tMax = 10500};
    table.extendedHeader =
        sim::WattmodeExtendedHeader{
            .highestEngineClock = 110000,
            .highestMemoryClock = 125000,
            .qvn = sim::WattmodeVideoEngineBlock{.clocks = {{30000, 31000}, {40000, 41000}},
                                                 .limits = {{900, 1}, {800, 0}}},
            .qvx = sim::WattmodeVideoEngineBlock{.clocks = {{50000, 51000}}, .limits = {{950, 0}}},
            .samu = std::vector<sim::WattmodeClockVoltage>{{20000, 850}},
            .platformPowerManagement =
                sim::WattmodePlatformPowerManagement{
                    .first = 7, .second = 0x1234, .values = {1, 2, 3, 4, 5, 6, 7, 8}},
            .acp = std::vector<sim::WattmodeClockVoltage>{{15000, 820}, {25000, 870}},
            .loadtrim = std::array<std::uint16_t, 7>{11, 12, 13, 14, 15, 16, 17}};
    table.vddcOnSclk = {{{30000, 900}, {80000, 1100}}};
    table.vddciOnMclk = {{{40000, 950}}};
    table.vddcOnMclk = {{{66600, 1000}, {90000, 1050}}};
    table.batteryLimits = {
        {{.engineClock = 50000, .memoryClock = 60000, .vddc = 1000, .vddci = 900}}};
    table.phaseShedding = {{{.voltage = 1000, .engineClock = 70000, .memoryClock = 80000}}};
    table.tdpLimit = 75;
    table.nearTdpLimit = 65;
    table.sqRampingThreshold = 40000;
    table.cacLeakageTable = {{{.vddc = 1000, .leakage = 0x12345}, {.vddc = 1100, .leakage = 7}}};
    table.cacLeakage = 123;
    table.tdpAdjustmentLimit = 20;
    table.loadLineSlope = 8;
    return table;
}

class TableExtensions : public DummyManager {
protected:
    void StartWith(const sim::WattmodeTable& table)
    {
        StartInitialised(kGlentAsicId, BaseImage(sim::WattmodeTableBytes(table)));
    }
    const ZYM_DynamicStateInformation& Information() { return Manager()->dynamicStateInformation; }
    const ZYM_PlatformDescriptor& Platform() { return Manager()->platformDescriptor; }
};

TEST_F(TableExtensions, EveryExtensionLandsInTheManager)
{
    StartWith(FullTable());
    // Capability flags 0x1, 0x400, 0x2000, 0x100000; the others clear.
    for (const std::uint32_t cap :
         {ZYM_CAP(0, 18), ZYM_CAP(1, 3), ZYM_CAP(1, 27), ZYM_CAP(3, 27)}) {
        EXPECT_TRUE(ZYM_IsCapSet(Manager(), cap)) << cap;
    }
    for (const std::uint32_t cap :
         {ZYM_CAP(0, 1), ZYM_CAP(0, 10), ZYM_CAP(1, 28), ZYM_CAP(3, 26)}) {
        EXPECT_FALSE(ZYM_IsCapSet(Manager(), cap)) << cap;
    }

    const ZYM_ThermalController& thermal = Manager()->thermalController;
    EXPECT_EQ(thermal.i2cAddress, 0x4C);
    EXPECT_EQ(thermal.noFan, 1u);
    EXPECT_EQ(thermal.tachPulsesPerRevolution, 2);
    EXPECT_EQ(thermal.fanMinRPM, 500u);
    EXPECT_EQ(thermal.fanMaxRPM, 4000u);
    EXPECT_EQ(thermal.tHyst, 3);
    EXPECT_EQ(thermal.tMin, 4500);
    EXPECT_EQ(thermal.tMed, 6500);
    EXPECT_EQ(thermal.tHigh, 8500);
    EXPECT_EQ(thermal.pwmHigh, 100);
    EXPECT_EQ(thermal.tMax, 10500);
    EXPECT_EQ(thermal.fanControlCycleDelay, 100000u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));

    // QVN entries give {ecclk, evclk, voltage} of the clock info the limit names.
    EXPECT_THAT(Words(Information().qvnClockVoltageTable, 3),
                ElementsAre(2u, 41000u, 40000u, 900u, 31000u, 30000u, 800u));
    EXPECT_THAT(Words(Information().qvxClockVoltageTable, 3),
                ElementsAre(1u, 50000u, 51000u, 950u));
    EXPECT_THAT(Words(Information().samuClockVoltageTable, 2), ElementsAre(1u, 20000u, 850u));
    EXPECT_THAT(Words(Information().acpClockVoltageTable, 2),
                ElementsAre(2u, 15000u, 820u, 25000u, 870u));
    ASSERT_NE(Information().loadtrimDefaults, nullptr);
    EXPECT_THAT(std::vector<std::uint16_t>(Information().loadtrimDefaults,
                                           Information().loadtrimDefaults + 9),
                ElementsAre(11, 12, 13, 14, 15, 16, 17, 0, 0));
    ASSERT_NE(Information().ppmTable, nullptr);
    EXPECT_EQ(Information().ppmTable->first, 7);
    EXPECT_EQ(Information().ppmTable->second, 0x1234);
    EXPECT_EQ(Information().ppmTable->values[7], 8u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(3, 8)));

    EXPECT_THAT(Words(Information().VddcDependencyOnSCLK, 2),
                ElementsAre(2u, 30000u, 900u, 80000u, 1100u));
    EXPECT_THAT(Words(Information().VddciDependencyOnMCLK, 2), ElementsAre(1u, 40000u, 950u));
    EXPECT_THAT(Words(Information().VddcDependencyOnMCLK, 2),
                ElementsAre(2u, 66600u, 1000u, 90000u, 1050u));
    EXPECT_THAT(Words(Information().ValidSclkValues, 1), ElementsAre(2u, 30000u, 80000u));
    EXPECT_THAT(Words(Information().ValidMclkValues, 1), ElementsAre(2u, 66600u, 90000u));
    const ZYM_ClockVoltageLimits& dc = Information().maxClockVoltageOnDC;
    EXPECT_EQ(dc.engineClock, 50000u);
    EXPECT_EQ(dc.memoryClock, 60000u);
    EXPECT_EQ(dc.vddc, 1000u);
    EXPECT_EQ(dc.vddci, 900u);
    EXPECT_THAT(Words(Information().vddcPhaseShedLimitsTable, 3),
                ElementsAre(1u, 1000u, 70000u, 80000u));

    EXPECT_EQ(Platform().TDPLimit, 75u);
    EXPECT_EQ(Platform().nearTDPLimit, 65u);
    EXPECT_EQ(Platform().nearTDPLimitAdjusted, 65u);
    EXPECT_EQ(Platform().TDPUPRLimit, 20u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 16)));
    EXPECT_EQ(Platform().SQRampingThreshold, 40000u);
    EXPECT_EQ(Platform().CACLeakage, 123u);
    EXPECT_EQ(Platform().loadLineSlope, 8u);
    const ZYM_CACLeakageTable* cac = Information().CACLeakageTable;
    ASSERT_NE(cac, nullptr);
    ASSERT_EQ(cac->count, 2u);
    EXPECT_EQ(ZYM_CACLeakageEntries(cac)[0].leakage, 0x12345u);
    EXPECT_EQ(ZYM_CACLeakageEntries(cac)[1].vddc, 1100);

    std::uint32_t count = 0;
    EXPECT_EQ(WM_Tables_GetNumberOfCustomThermalPolicyEntry(Manager(), &count), WM_Result_OK);
    EXPECT_EQ(count, 2u);
    std::uint32_t policy[3] = {};
    EXPECT_EQ(WM_Tables_GetCustomThermalPolicyEntry(Manager(), 1, policy), WM_Result_OK);
    EXPECT_THAT(policy, ElementsAre(4u, 5u, 6u));
    EXPECT_EQ(WM_Tables_GetCustomThermalPolicyEntry(Manager(), 2, policy), WM_Result_Failed);
    EXPECT_THAT(LogLines("Invalid Thermal Policy Entry!"), SizeIs(1));

    // A format 1 firmware information of 92 bytes: the Uprate clocks are 0, the highest VDDC
    // is the word at 52 and, with no voltage objects, the range falls back to the boot VDDC.
    EXPECT_EQ(Platform().uprateLimitEngineClock, 0u);
    EXPECT_EQ(Platform().voltageRange.minimum, 1100u);
    EXPECT_EQ(Platform().voltageRange.maximum, 1100u);
    EXPECT_EQ(Platform().voltageRange.step, 0u);
    StopAndExpectEveryBlockReturned();
}

TEST_F(TableExtensions, SmallerHeadersAndShorterParts)
{
    // A header of 66 bytes: dependency tables and phase shedding, no TDP data; an extended
    // header of size 12 names only the QVN block; a fan table of revision 1 has tMax 10900.
    sim::WattmodeTable table = FullTable();
    table.headerSize = 66;
    table.cacLeakageTable.reset();
    table.extendedHeader->qvn =
        sim::WattmodeVideoEngineBlock{.clocks = {{30000, 31000}}, .limits = {{900, 0}}};
    table.extendedHeader->qvx.reset();
    table.extendedHeader->samu.reset();
    table.extendedHeader->platformPowerManagement.reset();
    table.extendedHeader->acp.reset();
    table.extendedHeader->loadtrim.reset();
    table.fanTable->revision = 1;
    GetRegistryStore(0)->WriteValue("WM_FanControlCycleDelay", 5000);
    StartWith(table);
    EXPECT_EQ(Manager()->thermalController.tMax, 10900);
    EXPECT_EQ(Manager()->thermalController.fanControlCycleDelay, 5000u);
    EXPECT_THAT(Words(Information().qvnClockVoltageTable, 3),
                ElementsAre(1u, 31000u, 30000u, 900u));
    EXPECT_EQ(Information().qvxClockVoltageTable, nullptr);
    EXPECT_EQ(Information().loadtrimDefaults, nullptr);
    EXPECT_THAT(Words(Information().VddcDependencyOnMCLK, 2), SizeIs(5));
    EXPECT_THAT(Words(Information().vddcPhaseShedLimitsTable, 3), SizeIs(4));
    EXPECT_EQ(Platform().TDPLimit, 0u);
    EXPECT_EQ(Information().ppmTable, nullptr);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(2, 16)));
    StopAndExpectEveryBlockReturned();
}

TEST_F(TableExtensions, AHeaderOf46BytesWithoutAFanTableLeavesTheFanCurveOut)
{
    sim::WattmodeTable table = TwoStateTable(4);
    table.headerSize = 46;
    StartWith(table);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(1, 30)));
    EXPECT_EQ(Manager()->thermalController.tMax, 0);
    EXPECT_EQ(Information().VddcDependencyOnSCLK, nullptr);
    StopAndExpectEveryBlockReturned();
}

TEST_F(TableExtensions, TheSquareRampingKeyReplacesTheTablesThreshold)
{
    GetRegistryStore(0)->WriteValue("WM_SQRampingThreshold", 33000);
    GetRegistryStore(0)->WriteValue("WM_DisablePPM", 1);
    StartWith(FullTable());
    EXPECT_EQ(Platform().SQRampingThreshold, 33000u);
    EXPECT_EQ(Information().ppmTable, nullptr);
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(3, 8)));
    StopAndExpectEveryBlockReturned();
}

// Without the VDDC-on-memory-clock table start-up goes on, with the warning.
TEST_F(TableExtensions, ATableWithoutVddcOnMemoryClockStillStarts)
{
    sim::WattmodeTable table = FullTable();
    table.vddcOnMclk.reset();
    StartWith(table);
    EXPECT_THAT(LogLines("Could not retrieve VDDC Dependency On MCLK table!"), SizeIs(1));
    EXPECT_EQ(Information().ValidMclkValues, nullptr);
    EXPECT_THAT(Words(Information().ValidSclkValues, 1), SizeIs(3));
    StopAndExpectEveryBlockReturned();
}

// Empty tables are reported and left absent; start-up goes on.
TEST_F(TableExtensions, EmptyTablesAreReportedAndLeftOut)
{
    sim::WattmodeTable table = FullTable();
    table.vddciOnMclk = std::vector<sim::WattmodeClockVoltage>{};
    table.phaseShedding = std::vector<sim::WattmodePhaseSheddingLimit>{};
    table.cacLeakageTable = std::vector<sim::WattmodeCACLeakage>{};
    table.extendedHeader->samu = std::vector<sim::WattmodeClockVoltage>{};
    StartWith(table);
    EXPECT_EQ(Information().VddciDependencyOnMCLK, nullptr);
    EXPECT_EQ(Information().vddcPhaseShedLimitsTable, nullptr);
    EXPECT_EQ(Information().CACLeakageTable, nullptr);
    EXPECT_EQ(Information().samuClockVoltageTable, nullptr);
    EXPECT_THAT(
        LogLines("'(0 != pClkVoltWMTable->ucNumEntries)' has failed: Invalid Wattmode Table!"),
        SizeIs(1));
    EXPECT_THAT(LogLines("'(0 != pTable->numEntries)' has failed: Invalid Wattmode Table!"),
                SizeIs(1));
    EXPECT_THAT(LogLines("Invalid Wattmode Phase Shedding Table!"), SizeIs(1));
    EXPECT_THAT(LogLines("Invalid CAC Leakage Wattmode Table!"), SizeIs(1));
    StopAndExpectEveryBlockReturned();
}

// Parts that do not lie in the table, or a limit naming a clock info the block does not have,
// end start-up with "Invalid Wattmode Table!" and give back what start-up took.
struct OutsideCase {
    const char* name;
    std::size_t field;  // a header offset field set past the table
    const char* condition;
};
void PrintTo(const OutsideCase& c, std::ostream* os)
{
    *os << c.name;
}

class TableExtensionsOutside : public TableExtensions,
                               public testing::WithParamInterface<OutsideCase> {};

TEST_P(TableExtensionsOutside, FailStartUp)
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(FullTable());
    if (GetParam().field != 0) {
        bytes.at(GetParam().field) = 0xF0;
        bytes.at(GetParam().field + 1) = 0xFF;
    } else {
        // The QVN block's first limit names clock info 1 of two: make it 2.
        sim::WattmodeTable table = FullTable();
        table.extendedHeader->qvn->limits[0].clockIndex = 2;
        bytes = sim::WattmodeTableBytes(table);
    }
    StartManager(kGlentAsicId, BaseImage(bytes));
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_THAT(LogLines("Invalid Wattmode Table!"),
                testing::Contains(HasSubstr(std::string("'") + GetParam().condition + "'")));
    ExpectEveryBlockReturned();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, TableExtensionsOutside,
    testing::Values(OutsideCase{"FanTable", 42, "(fanTableEnd <= tablesEnd)"},
                    OutsideCase{"ExtendedHeader", 44, "(extendedHeaderEnd <= tablesEnd)"},
                    OutsideCase{"VddcOnSclk", 54, "(blockEnd <= tablesEnd)"},
                    OutsideCase{"BatteryLimits", 60, "(blockEnd <= tablesEnd)"},
                    OutsideCase{"PhaseShedding", 62, "(blockEnd <= tablesEnd)"},
                    OutsideCase{"CACLeakageTable", 78, "(blockEnd <= tablesEnd)"},
                    OutsideCase{"QvnLimitIndex", 0,
                                "(clockInfoIndex < pClockInfoArray->numEntries)"}),
    [](const testing::TestParamInfo<OutsideCase>& param) { return param.param.name; });

// Firmware-info limits of a format 2 table: the Uprate clocks from the extended header, the
// range from the voltage objects of the second layout, a step of 5 when it is a range.
TEST_F(TableExtensions, FormatTwoFirmwareInformationTakesItsLimitsFromTheVoltageObjects)
{
    sim::VbiosFirmwareInfo info;
    info.formatRevision = 2;
    const sim::VoltageObjectV2 vddc{
        .type = sim::kVbiosVDDC, .control = {}, .entries = {{1, 850}, {2, 1150}}};
    StartInitialised(
        kGlentAsicId,
        BaseImage(sim::WattmodeTableBytes(FullTable()))
            .SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                          sim::FirmwareInfoTable(info, {.size = 92, .bootVddc = 1100}))
            .SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                          sim::VoltageObjectInfoTable(2, 1, {sim::VoltageObjectBytes(vddc)})));
    EXPECT_EQ(Platform().uprateLimitEngineClock, 110000u);
    EXPECT_EQ(Platform().uprateLimitMemoryClock, 125000u);
    EXPECT_EQ(Platform().voltageRange.minimum, 850u);
    EXPECT_EQ(Platform().voltageRange.maximum, 1150u);
    EXPECT_EQ(Platform().voltageRange.step, 5u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(0, 2)));
    StopAndExpectEveryBlockReturned();
}

// A format 1 table: Uprate clocks from bytes 36 and 40, the highest VDDC from the low 11 bits
// of the word at 52, the lowest and the step from the first-layout voltage object.
TEST_F(TableExtensions, FormatOneFirmwareInformationTakesItsOwnClocks)
{
    const sim::VoltageObjectV1 vddc{.type = sim::kVbiosVDDC,
                                    .control = {},
                                    .baseLevel = 800,
                                    .step = 25,
                                    .vids = {0, 1, 2, 3, 4}};
    StartInitialised(
        kGlentAsicId,
        BaseImage(sim::WattmodeTableBytes(FullTable()))
            .SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                          sim::FirmwareInfoTable({}, {.size = 89,
                                                      .uprateEngineClock = 95000,
                                                      .uprateMemoryClock = 100000,
                                                      .bootVddc = 1100,
                                                      .maxVddcWord = 0xF800 | 1175}))
            .SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                          sim::VoltageObjectInfoTable(1, 1, {sim::VoltageObjectBytes(vddc)})));
    EXPECT_EQ(Platform().uprateLimitEngineClock, 95000u);
    EXPECT_EQ(Platform().uprateLimitMemoryClock, 100000u);
    EXPECT_EQ(Platform().voltageRange.minimum, 800u);
    EXPECT_EQ(Platform().voltageRange.maximum, 1175u);
    EXPECT_EQ(Platform().voltageRange.step, 25u);
    StopAndExpectEveryBlockReturned();
}

// The single Fasko id with no Uprate clocks in a format 1 table gets 87800 and 95500.
TEST_F(TableExtensions, TheFaskoIdWithoutUprateClocksGetsItsOwn)
{
    StartInitialised(kFaskoId,
                     BaseImage(sim::WattmodeTableBytes(FullTable()))
                         .SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                                       sim::FirmwareInfoTable({}, {.size = 89, .bootVddc = 1100})));
    EXPECT_EQ(Platform().uprateLimitEngineClock, 87800u);
    EXPECT_EQ(Platform().uprateLimitMemoryClock, 95500u);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(0, 2)));
    StopAndExpectEveryBlockReturned();
}

// Firmware information of another format, or too short for its format, ends start-up with 2.
TEST_F(TableExtensions, FirmwareInformationOfAnotherFormatFailsStartUp)
{
    sim::VbiosFirmwareInfo info;
    info.formatRevision = 3;
    StartManager(kGlentAsicId,
                 BaseImage().SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                                          sim::FirmwareInfoTable(info, {.size = 92})));
    EXPECT_EQ(WM_Initialize(instance, 0), 0u);
    EXPECT_EQ(instance->hwMgr, nullptr);
    ExpectEveryBlockReturned();
}

}  // namespace
