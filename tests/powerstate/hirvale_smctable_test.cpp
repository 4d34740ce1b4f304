// The Hirvale SMC DPM table on a manager over a simulated Varrow device: the single-DPM tables
// from the dependency tables, the voltage tables, the level records from commands 60 and 70,
// and the 1912 bytes the enable list uploads at +108.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/spread_spectrum_table.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"
#include "pravik/powerstate/hirvale/hirvale_smctable.h"
#include "tests/powerstate/hirvale_dpm_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik;
using namespace pravik::test;
using testing::Each;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::SizeIs;

// The values of the levels in use, in table order. Entries past count are left out, so a size
// check on the result is a check of count.
std::vector<std::uint32_t> Values(const ZylHirvaleSingleDpmTable& table)
{
    std::vector<std::uint32_t> values;
    for (std::uint32_t i = 0; i < table.count; ++i) {
        values.push_back(table.dpmLevels[i].value);
    }
    return values;
}

// A whole power state of the levels {engine clock, memory clock, gen, lanes}.
std::vector<std::uint8_t> State(const std::vector<ZylHirvalePerformanceLevel>& levels)
{
    // Zero-filled and sized for both parts, with the back end's part directly behind the common
    // one, which is how the back end finds it from a ZYM_PowerState.
    std::vector<std::uint8_t> bytes(sizeof(ZYM_PowerState) + sizeof(ZylHirvalePowerState));
    auto* part = static_cast<ZylHirvalePowerState*>(
        static_cast<void*>(bytes.data() + sizeof(ZYM_PowerState)));
    part->magic = ZylHirvale_Magic;
    part->performanceLevelCount = static_cast<std::uint16_t>(levels.size());
    // The caller must give no more levels than the state has room for; the tests here use at most
    // two.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        part->performanceLevels[i] = levels[i];
    }
    return bytes;
}

const ZYM_BackEndState* PartOf(std::vector<std::uint8_t>& state)
{
    // The pointer leads into the vector, so the vector has to outlive it; the tests keep the state
    // in a local variable for this reason.
    return ZYM_BackEndPartOf(static_cast<ZYM_PowerState*>(static_cast<void*>(state.data())));
}

// Starts the device and gives it the default tables, which the tests then replace one by one.
// Tests that loop over cases call GiveTables again at the start of a case, so that a change made
// for one case does not reach the next.
class HirvaleDpm : public HirvaleDpmManager {
protected:
    void SetUp() override
    {
        StartHirvale();
        GiveTables();
    }
};

TEST_F(HirvaleDpm, DefaultTablesTakeDistinctClocksAndEveryVoltageUpToTheArraySizes)
{
    // A clock is compared with the one before it, not with the whole table: of 30000, 30000,
    // 60000, 60000, 30000 the repeats go and the last 30000 stays as a third level. The VDDC table
    // keeps the five voltages regardless of the clocks.
    Info().VddcDependencyOnSCLK =
        Dependency({{30000, 900}, {30000, 950}, {60000, 1000}, {60000, 1050}, {30000, 1100}});
    // As many entries as the SCLK table has, since entry i gives level i of VDDC its param1, the
    // second number of the pair.
    Info().CACLeakageTable = Counted<ZYM_CACLeakageTable>(
        std::vector<ZYM_CACLeakageEntry>{{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}});
    ASSERT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 1u);
    // Refers to the table inside data, so after the second setup further down it shows the new
    // contents.
    const ZylHirvaleDpmTable& table = data->dpm.dpmTable;
    EXPECT_THAT(Values(table.SclkTable), ElementsAre(30000u, 60000u, 30000u));
    EXPECT_THAT(Values(table.VddcTable), ElementsAre(900u, 950u, 1000u, 1050u, 1100u));
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(table.VddcTable.dpmLevels[i].param1, 11 + i);
        EXPECT_EQ(table.VddcTable.dpmLevels[i].enabled, 1u);
    }
    EXPECT_THAT(Values(table.MclkTable), ElementsAre(15000u, 45000u));

    // Ten distinct engine and memory clocks fill the 8 graphics and 6 memory levels.
    std::vector<ZYM_ClockVoltageEntry> ten;
    std::vector<ZYM_CACLeakageEntry> leakages;
    for (std::uint32_t i = 0; i < 10; ++i) {
        // Clocks 10000 to 19000 and voltages 800 to 890, without repeats, so that the array sizes
        // and not the duplicate check limit the levels.
        ten.push_back({10000 + 1000 * i, 800 + 10 * i});
        leakages.push_back({static_cast<std::uint16_t>(i), i});
    }
    Info().VddcDependencyOnSCLK = Dependency(ten);
    Info().VddcDependencyOnMCLK = Dependency(ten);
    Info().CACLeakageTable = Counted<ZYM_CACLeakageTable>(leakages);
    ASSERT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 1u);
    // Surplus entries are dropped and the setup still succeeds. VDDC is filled from the same SCLK
    // table and stops at 8 as well.
    EXPECT_THAT(Values(table.SclkTable), SizeIs(8));
    EXPECT_THAT(Values(table.MclkTable), SizeIs(6));
    EXPECT_THAT(Values(table.VddcTable), SizeIs(8));
}

TEST_F(HirvaleDpm, DefaultTablesRefuseMissingTablesAndAShortLeakageTable)
{
    // The single thing that is broken in each case; the rest of the tables stays as GiveTables
    // makes it.
    enum Change { kNoSclk, kEmptyMclk, kShortLeakage, kNoPcieRange };
    struct Case {
        Change change;
        const char* message;
    };
    const Case cases[] = {
        {kNoSclk, "VDDC dependency on SCLK table is missing. This table is mandatory"},
        {kEmptyMclk,
         "VDDC dependency on MCLK table has to have is missing. This table is mandatory"},
        {kShortLeakage,
         "The CAC leakage table has fewer entries than the SCLK/VDDC dependency table."},
        {kNoPcieRange, "No pcie performance levels!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        GiveTables();
        switch (c.change) {
        case kNoSclk:
            Info().VddcDependencyOnSCLK = nullptr;
            break;
        case kEmptyMclk:
            // A table with no entries is refused like a missing one.
            Info().VddcDependencyOnMCLK = Dependency({});
            break;
        case kShortLeakage:
            // One entry where the SCLK table has more, so a VDDC level would be left without its
            // leakage value.
            Info().CACLeakageTable =
                Counted<ZYM_CACLeakageTable>(std::vector<ZYM_CACLeakageEntry>{{950, 900}});
            break;
        case kNoPcieRange:
            // With neither range marked usable there is nothing to build the link levels from, and
            // the failure of that step fails the whole setup.
            data->usePciePerformanceLevels = 0;
            data->usePciePowerSavingLevels = 0;
            break;
        }
        // Counted before the call, so the check below sees one new line from this call.
        const std::size_t before = LogLines(c.message).size();
        EXPECT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 2u);
        EXPECT_THAT(LogLines(c.message), SizeIs(before + 1));
    }
    // Without a leakage table the levels carry none.
    GiveTables();
    // A missing leakage table is accepted, unlike a short one; param1 then stays 0.
    Info().CACLeakageTable = nullptr;
    EXPECT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 1u);
    EXPECT_EQ(data->dpm.dpmTable.VddcTable.dpmLevels[1].param1, 0u);
}

TEST_F(HirvaleDpm, PcieLevelsSpanTheRangesAndOneRangeStandsForBoth)
{
    // Which of the two ranges is marked usable, and the gens and lanes expected for the six link
    // levels.
    struct Case {
        std::uint32_t performance;
        std::uint32_t battery;
        std::vector<std::uint32_t> gens;
        std::vector<std::uint32_t> lanes;
    };
    // Four levels at the lowest gen come first: least lanes of battery and performance, then most
    // lanes of both. The last two take the highest gen and most lanes of battery, then of
    // performance. With the battery range missing, the performance range fills both places, so 4,
    // 8, 8, 16, 8, 16 turns into 8, 8, 16, 16, 16, 16.
    const Case cases[] = {
        {1, 1, {0, 0, 0, 0, 1, 2}, {4, 8, 8, 16, 8, 16}},
        {1, 0, {0, 0, 0, 0, 2, 2}, {8, 8, 16, 16, 16, 16}},
        {0, 1, {0, 0, 0, 0, 1, 1}, {4, 4, 8, 8, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.performance << c.battery);
        GiveTables();
        data->usePciePerformanceLevels = c.performance;
        data->usePciePowerSavingLevels = c.battery;
        ASSERT_EQ(ZylHirvale_SetupDefaultPcieTables(Manager()), 1u);
        const ZylHirvaleSingleDpmTable& pcie = data->dpm.dpmTable.PcieSpeedTable;
        std::vector<std::uint32_t> lanes;
        for (std::uint32_t i = 0; i < pcie.count; ++i) {
            lanes.push_back(pcie.dpmLevels[i].param1);
            EXPECT_EQ(pcie.dpmLevels[i].enabled, 1u);
        }
        EXPECT_THAT(Values(pcie), ElementsAreArray(c.gens));
        EXPECT_THAT(lanes, ElementsAreArray(c.lanes));
        // The entry after the six levels stays off, so a count that was too large would not find a
        // usable level there.
        EXPECT_EQ(pcie.dpmLevels[6].enabled, 0u);
    }
}

TEST_F(HirvaleDpm, Svi2VoltageTablesComeFromTheDependencyTablesAndKeepTheirLastEntries)
{
    std::vector<ZYM_ClockVoltageEntry> ten;
    for (std::uint32_t i = 0; i < 10; ++i) {
        // Bit 16 is set above each voltage. It has to disappear in the tables, so 0x10000 + 820
        // becomes 820.
        ten.push_back({10000 * (i + 1), 0x10000 | (800 + 10 * i)});
    }
    Info().VddcDependencyOnMCLK = Dependency(ten);
    Info().VddciDependencyOnMCLK = Dependency(ten);
    // Control 2 selects SVI2, where the voltages come from the dependency tables.
    data->vddcControl = 2;
    data->vddciControl = 2;
    ASSERT_EQ(TF_ZylHirvale_ConstructVoltageTables(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    std::vector<std::uint32_t> vddc;
    for (std::uint32_t i = 0; i < data->dpm.vddcVoltageTable.count; ++i) {
        vddc.push_back(data->dpm.vddcVoltageTable.entries[i].voltage);
    }
    // The low 16 bits of the last 8 voltages.
    EXPECT_THAT(vddc, ElementsAre(820u, 830u, 840u, 850u, 860u, 870u, 880u, 890u));
    // Room for four VDDCI values: of 800 to 890 the lowest six go, and the first one left is 860.
    // Cutting at the low end keeps the highest voltages available.
    EXPECT_EQ(data->dpm.vddciVoltageTable.count, 4u);
    EXPECT_EQ(data->dpm.vddciVoltageTable.entries[0].voltage, 860u);
    // MVDD was not set to SVI2 here, so its table stays empty and the task succeeds.
    EXPECT_EQ(data->dpm.mvddVoltageTable.count, 0u);
    EXPECT_THAT(LogLines("Too many voltage values for VDDC. Trimming to fit state table."),
                SizeIs(1));

    // With MVDD on SVI2 its table becomes mandatory. The helper that finds no table logs the first
    // message, and the task adds the second and fails.
    data->mvddControl = 2;
    Info().MvddDependencyOnMCLK = nullptr;
    EXPECT_EQ(TF_ZylHirvale_ConstructVoltageTables(Manager(), nullptr, nullptr, nullptr, 1), 2u);
    EXPECT_THAT(LogLines("Voltage Dependency Table empty."), SizeIs(1));
    EXPECT_THAT(LogLines("Failed to retrieve SVI2 MVDD table from dependancy table."), SizeIs(1));
}

TEST_F(HirvaleDpm, StandardVoltagesComeFromTheLeakageEntryOfTheVoltage)
{
    // Dependency voltages are compared with the level's voltage x 4.
    Info().VddcDependencyOnSCLK = Dependency({{30000, 4000}, {40000, 3600}, {50000, 4400}});
    // The first number of an entry becomes the high value and the low 16 bits of the second the
    // low value, so 0x10900 shows up as 0x0900.
    Info().CACLeakageTable = Counted<ZYM_CACLeakageTable>(
        std::vector<ZYM_CACLeakageEntry>{{1000, 0x10900}, {1100, 0x10A00}});
    struct Case {
        std::uint32_t voltage;
        std::uint16_t high;
        std::uint16_t low;
    };
    // An exact match anywhere in the table is preferred to the first voltage at or below: 1100
    // gives 4400, which entry 2 equals, although entry 0 with 4000 would already be low enough.
    const Case cases[] = {
        {1000, 1000, 0x0900},  // exactly entry 0
        {950, 1100, 0x0A00},   // none equal: the first at most 3800, entry 1
        {1100, 1100, 0x0A00},  // entry 2 is past the leakage table: its last entry
        {800, 3200, 3200},     // none at most 3200: the voltage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voltage);
        std::uint16_t high = 0;
        std::uint16_t low = 0;
        EXPECT_EQ(ZylHirvale_GetStdVoltageValue(Manager(), c.voltage, &high, &low), 1u);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
    }
    std::uint16_t high = 0;
    std::uint16_t low = 0;
    Info().CACLeakageTable = nullptr;
    // No leakage table is not an error; the voltage x 4 is used in place of a leakage value.
    EXPECT_EQ(ZylHirvale_GetStdVoltageValue(Manager(), 1000, &high, &low), 1u);
    EXPECT_EQ(high, 4000u);
    Info().VddcDependencyOnSCLK = nullptr;
    // Without the SCLK table the call fails, yet low still holds the voltage x 4 afterwards.
    EXPECT_EQ(ZylHirvale_GetStdVoltageValue(Manager(), 1000, &high, &low), 2u);
    EXPECT_EQ(low, 4000u);
}

TEST_F(HirvaleDpm, SmcVoltageLevelsCarryTheStandardVoltagesAndTheGpioPatterns)
{
    // VDDC by GPIO and VDDCI by SVI2, so that one call shows a level with a pattern and one
    // without.
    data->vddcControl = 1;
    data->vddciControl = 2;
    // Filled in by hand, in place of the construct task that would otherwise have to run before.
    data->dpm.vddcVoltageTable.count = 2;
    data->dpm.vddcVoltageTable.entries[0] = {900, 0x1A5};
    data->dpm.vddcVoltageTable.entries[1] = {1000, 0x2B6};
    data->dpm.vddciVoltageTable.count = 1;
    data->dpm.vddciVoltageTable.entries[0] = {850, 0x3C7};
    ASSERT_EQ(ZylHirvale_PopulateSMCVoltageTables(Manager()), 1u);
    // The image is in the byte order of the SMC, big-endian, hence the Be16 and Be32 reads. The
    // three counts come first, for VDDC, VDDCI and MVDD.
    const std::uint8_t* image = DpmImage();
    EXPECT_THAT(
        std::vector<std::uint32_t>({Be32(image + 128), Be32(image + 132), Be32(image + 136)}),
        ElementsAre(2u, 1u, 0u));
    // Voltage x 4, the leakage entry of the first dependency voltage at most 3600 or 4000
    // (entry 0: 950, 900), the low byte of the GPIO pattern.
    EXPECT_THAT(std::vector<std::uint32_t>({Be16(image + 140), Be16(image + 142), Be16(image + 144),
                                            image[146], Be16(image + 148), image[154]}),
                ElementsAre(3600u, 950u, 900u, 0xA5u, 4000u, 0xB6u));
    // Voltage records are 8 bytes long and VDDC has room for eight from byte 140, so VDDCI starts
    // at 140 + 64 = 204. The value is 850 x 4.
    EXPECT_EQ(Be16(image + 204), 3400u);
    EXPECT_EQ(image[210], 0u);  // SVI2: no pattern

    // The standard voltage of a VDDC level cannot be looked up without this table; the level step
    // and the table step each log a line.
    Info().VddcDependencyOnSCLK = nullptr;
    EXPECT_EQ(ZylHirvale_PopulateSMCVoltageTables(Manager()), 2u);
    EXPECT_THAT(LogLines("do not populate SMC VDDC voltage table"), SizeIs(1));
    EXPECT_THAT(LogLines("can not populate VDDC voltage table to SMC"), SizeIs(1));
}

TEST(HirvaleSleepDivider, TheLargestDividerKeepsTheClockAtTheMinimum)
{
    struct Case {
        std::uint32_t clock;
        std::uint32_t minimum;
        std::uint32_t id;
        bool tooLow;
    };
    // The clock shifted right by the id has to stay at or above the minimum, which is never taken
    // below 800. 25600 >> 5 is 800, so id 5; 25599 >> 5 is 799, so id 4. The id stops at 5: 64000
    // >> 6 would still be 1000. A clock under the minimum undivided gives id 0 and sets tooLow.
    const Case cases[] = {
        {30000, 0, 5, false},   {3000, 0, 1, false},   {25600, 0, 5, false},
        {25599, 0, 4, false},   {800, 0, 0, false},    {799, 0, 0, true},
        {4000, 2000, 1, false}, {1999, 2000, 0, true}, {64000, 1000, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clock << " " << c.minimum);
        int tooLow = 0;
        EXPECT_EQ(WM_SleepDividerIdFromClock(c.clock, c.minimum, &tooLow), c.id);
        EXPECT_EQ(tooLow != 0, c.tooLow);
    }
}

TEST_F(HirvaleDpm, AGraphicsLevelTakesTheDividersVoltageAndPhases)
{
    // All ones shows which bits a level replaces in control 3. The two other words are plain
    // markers that have to come through unchanged.
    data->dpm.clockRegisters[HirvaleClock_SpllControl3] = 0xFFFFFFFFu;
    data->dpm.clockRegisters[HirvaleClock_SpllControl4] = 0x44u;
    data->dpm.clockRegisters[HirvaleClock_SpllSpread] = 0x55u;
    data->vddcPhaseShedding = 1;
    // A clock up to the limit of entry i needs i + 1 phases: 20000 is within the first limit and
    // gives 1, 45000 is within 50000 and gives 2, and 70000 is above both and gives 3.
    Info().vddcPhaseShedLimitsTable = Counted<ZYM_PhaseSheddingLimitsTable>(
        std::vector<ZYM_PhaseSheddingLimitsEntry>{{900, 20000, 0}, {1000, 50000, 0}});
    ZYM_SetCap(Manager(), ZYM_CAP(2, 6));
    struct Case {
        std::uint32_t clock;
        std::uint32_t vddc;
        std::uint32_t phases;
        std::uint8_t sleepId;
    };
    // The clocks fall below, between and above the entries of the SCLK table; above the last one,
    // 70000 keeps the last voltage, 1000. The sleep ids follow the divider rule: 20000 >> 4 is
    // 1250 and >> 5 just 625, so id 4.
    const Case cases[] = {
        {20000, 900, 1, 4}, {45000, 1000, 2, 5}, {70000, 1000, 3, 5}, {700, 900, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        std::uint8_t level[HirvaleDpm_GraphicsLevelSize] = {};
        ASSERT_EQ(ZylHirvale_PopulateSingleGraphicLevel(Manager(), c.clock, level), 1u);
        EXPECT_EQ(Be32(level + 4), c.vddc * 4);
        EXPECT_EQ(Be32(level + 8), c.phases);
        EXPECT_EQ(Be32(level + 12), c.clock);
        EXPECT_EQ(Be16(level + 18), 50u);
        // The feedback value 0x14ABC replaces the low 26 bits, and the upper six keep the ones of
        // the saved register.
        EXPECT_EQ(Be32(level + 20), 0xFC014ABCu | 0x10000000u);
        EXPECT_EQ(Be32(level + 24), 0x44u);
        EXPECT_EQ(Be32(level + 28), 0x55u);  // no spread-spectrum capability
        EXPECT_THAT(std::vector<std::uint8_t>(level + 44, level + 53),
                    ElementsAre(3, 0, 1, 1, 0, 0, 0, 0, c.sleepId));
    }
    // Logged once, for 700, which is below the minimum of 800 even undivided. The level is still
    // filled and the call succeeds.
    EXPECT_THAT(LogLines("Engine clock can't satisfy stutter requirement!"), SizeIs(1));
}

TEST_F(HirvaleDpm, SpreadSpectrumNeedsANonZeroRate)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 27));
    ZYM_SetCap(Manager(), ZYM_CAP(0, 26));
    data->memoryIsGddr5 = 1;
    // Saved registers of all ones, so a spread word that was left alone reads 0xFFFFFFFF and a
    // changed one shows exactly its new fields.
    for (std::uint32_t& word : data->dpm.clockRegisters) {
        word = 0xFFFFFFFFu;
    }
    // With rate 0 the entry is found but not used; the rate is a divisor in the formulas below.
    for (const std::uint16_t rate : {std::uint16_t{0}, std::uint16_t{30}}) {
        SCOPED_TRACE(rate);
        // Rates of format 3 tables are in hundredths.
        const auto entry = [rate](std::uint8_t kind) {
            // The highest clock of 200000 lies above both clocks in play, 50000 x 2 for the engine
            // and 45000 x 4 for the memory, so the entry covers both.
            return sim::SpreadSpectrumEntry{.highestClock = 200000,
                                            .percentage = 50,
                                            .rate = static_cast<std::uint16_t>(100 * rate),
                                            .clockKind = kind};
        };
        Device().InstallImage(
            Image()
                .SetDataTable(26, sim::InternalSpreadSpectrumTable(3, 1, {entry(1), entry(2)}))
                .Build());
        // Engine: VCO 50000 x 2, reference divider 1.
        std::uint8_t graphics[HirvaleDpm_GraphicsLevelSize] = {};
        ASSERT_EQ(ZylHirvale_PopulateSingleGraphicLevel(Manager(), 50000, graphics), 1u);
        const std::uint32_t reference = WM_VantaCtrl_GetReferenceClock(Manager());
        // The test works out the expected value from the device's reference clock and avoids the
        // division for rate 0. A reference of 2700, for example, would give 2700 x 5 / (30 x 2) =
        // 225.
        const std::uint32_t clkS = rate == 0 ? 0 : reference * 5 / (rate * 2);
        // Bits 4 to 15 take clkS, bit 0 is set and bit 1 cleared; the remaining bits come from the
        // saved register.
        EXPECT_EQ(Be32(graphics + 28),
                  rate == 0 ? 0xFFFFFFFFu : (0xFFFF000Du | (clkS & 0xFFFu) << 4 | 1u));
        // Bits 0 to 25 take the spread amount, which scales with the percentage, 50, and with the
        // feedback value 0x14ABC of this level.
        EXPECT_EQ(Be32(graphics + 32),
                  rate == 0 ? 0xFFFFFFFFu
                            : 0xFC000000u | (4u * 50 * 0x14ABC / (clkS * 10000) & 0x3FFFFFFu));
        // Memory: the GDDR5 data rate 4 x 45000 over the memory reference clock.
        std::uint8_t memory[HirvaleDpm_MemoryLevelSize] = {};
        ASSERT_EQ(ZylHirvale_PopulateSingleMemoryLevel(Manager(), 45000, memory), 1u);
        const std::uint32_t memoryReference = WM_VantaCtrl_GetMemoryReferenceClock(Manager());
        // The quotient is an integer and is cut before it is squared, so the expected value has to
        // be computed in the same order as the level's.
        const std::uint64_t tmp = 180000 / memoryReference;
        // The factor in front is cut to an integer too: 50 x 30 x 131 / 100 is 1965, which is then
        // multiplied by the squared quotient and divided by the data rate.
        EXPECT_EQ(Be32(memory + 64),
                  rate == 0 ? 0xFFFFFFFFu
                            : 0xFC000000u | static_cast<std::uint32_t>((50u * rate * 131 / 100) *
                                                                       tmp * tmp / 180000));
        // The low 12 bits take five times the reference clock over the rate; the upper 20 stay as
        // saved.
        EXPECT_EQ(Be32(memory + 68),
                  rate == 0 ? 0xFFFFFFFFu : 0xFFFFF000u | (memoryReference * 5 / rate & 0xFFFu));
    }
}

// A memory reference clock of 0 (a format-2 firmware table's) leaves the memory spread words
// as saved, the spread-spectrum table notwithstanding.
TEST_F(HirvaleDpm, MemorySpreadSpectrumNeedsAReferenceClock)
{
    ZYM_SetCap(Manager(), ZYM_CAP(0, 26));
    data->memoryIsGddr5 = 1;
    for (std::uint32_t& word : data->dpm.clockRegisters) {
        word = 0xFFFFFFFFu;
    }
    // The spread entry itself is usable, with rate 3000 for 30 and a clock limit above 180000, so
    // the zero reference clock is what keeps it from being applied.
    Device().InstallImage(
        Image()
            .SetDataTable(
                26, sim::InternalSpreadSpectrumTable(
                        3, 1,
                        {{.highestClock = 200000, .percentage = 50, .rate = 3000, .clockKind = 2}}))
            .SetDataTable(4, sim::FirmwareInfoTable({.formatRevision = 2, .contentRevision = 2},
                                                    {.size = 92, .memoryReferenceClock = 0}))
            .Build());
    // Makes sure the image really gives 0; with another value the checks below would be about
    // something else.
    ASSERT_EQ(WM_VantaCtrl_GetMemoryReferenceClock(Manager()), 0u);
    std::uint8_t memory[HirvaleDpm_MemoryLevelSize] = {};
    // The level still succeeds. The data rate is divided by the reference clock, so the formulas
    // cannot be used with 0.
    ASSERT_EQ(ZylHirvale_PopulateSingleMemoryLevel(Manager(), 45000, memory), 1u);
    EXPECT_EQ(Be32(memory + 64), 0xFFFFFFFFu);
    EXPECT_EQ(Be32(memory + 68), 0xFFFFFFFFu);
}

TEST_F(HirvaleDpm, StrobeRatioAndDllFollowTheMemoryTypeAndThresholds)
{
    // The registers behind the DLL decision in strobe mode. The field at bit 16 of 0xA99 is the
    // ratio, 5, from which the DLL is on, with 0xA95 saying on and 0xA96 off.
    SetReg(0xA99, 5u << 16);
    SetReg(0xA95, 2);
    SetReg(0xA96, 0);
    struct Case {
        std::uint32_t gddr5;
        std::uint32_t strobeThreshold;
        std::uint32_t clock;
        std::uint8_t strobe;
        std::uint8_t ratio;
        bool dllOn;
    };
    // Strobe mode holds for GDDR5 up to the threshold, and a threshold of 0 turns it off. Its
    // ratio is (clock - 10000) / 2500, so 22500 gives 5 and 22499 gives 4, either side of the DLL
    // change. Without strobe it is (clock - 60000) / 5000: 70000 gives 2. For other memory it is
    // (clock - 10000) / 5000 + 1: 79999 gives 14. The ratio is 0 below these ranges and at most
    // 15.
    const Case cases[] = {
        {1, 50000, 47500, 1, 15, true}, {1, 50000, 47499, 1, 14, true},
        {1, 50000, 12499, 1, 0, false}, {1, 50000, 22500, 1, 5, true},
        {1, 50000, 22499, 1, 4, false}, {1, 0, 64999, 0, 0, false},
        {1, 0, 70000, 0, 2, false},     {1, 0, 135001, 0, 15, false},
        {0, 0, 9999, 0, 0, true},       {0, 0, 10000, 0, 1, true},
        {0, 0, 79999, 0, 14, true},     {0, 0, 80000, 0, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gddr5 << " " << c.clock);
        data->memoryIsGddr5 = c.gddr5;
        data->mclkStrobeModeThreshold = c.strobeThreshold;
        std::uint8_t level[HirvaleDpm_MemoryLevelSize] = {};
        ASSERT_EQ(ZylHirvale_PopulateSingleMemoryLevel(Manager(), c.clock, level), 1u);
        EXPECT_EQ(level[24], c.strobe);
        EXPECT_EQ(level[25], c.ratio);
        // Bits 8 and 9 switch together, so the expected field is 3 or 0.
        EXPECT_EQ((Be32(level + 56) >> 8) & 3u, c.dllOn ? 3u : 0u);
    }
}

TEST_F(HirvaleDpm, AMemoryLevelTakesTheParametersOverTheSavedRegisters)
{
    for (std::uint32_t& word : data->dpm.clockRegisters) {
        word = 0xFFFFFFFFu;
    }
    // Its one entry is for 20000, below the level's 45000, so the lookup runs past the end and
    // takes the last voltage, 850 x 4 = 3400.
    Info().VddciDependencyOnMCLK = Dependency({{20000, 850}});
    // The level's clock is above this threshold, which turns on byte 20, and that for GDDR5 alone.
    // A threshold of 0 means off, not that any clock passes, so byte 21 stays 0.
    data->mclkEdcReadEnableThreshold = 40000;
    data->mclkEdcWriteEnableThreshold = 0;
    for (const std::uint32_t gddr5 : {1u, 0u}) {
        SCOPED_TRACE(gddr5);
        data->memoryIsGddr5 = gddr5;
        std::uint8_t level[HirvaleDpm_MemoryLevelSize] = {};
        ASSERT_EQ(ZylHirvale_PopulateSingleMemoryLevel(Manager(), 45000, level), 1u);
        EXPECT_EQ(Be32(level + 0), 4000u);  // VDDC of the 45000 entry
        EXPECT_EQ(Be32(level + 8), 3400u);  // the last VDDCI entry
        EXPECT_EQ(Be32(level + 12), 0u);    // no MVDD table
        EXPECT_EQ(Be32(level + 16), 45000u);
        EXPECT_THAT(std::vector<std::uint8_t>(level + 20, level + 24), ElementsAre(gddr5, 0, 0, 0));
        EXPECT_EQ(Be16(level + 32), 10u);
        // The saved register is all ones, so the 0x5C in the middle is the bandwidth and the rest
        // is untouched.
        EXPECT_EQ(Be32(level + 36), 0xF5CFFFFFu);  // bandwidth in 20-27
        EXPECT_EQ(Be32(level + 40), 0xFABC123Eu);  // feedback, VCO mode
        EXPECT_EQ(Be32(level + 48), 0xFFFFFFFBu);  // post divider
        // The post divider goes into a second clock word as well for GDDR5; for other memory that
        // word stays as saved.
        EXPECT_EQ(Be32(level + 52), gddr5 ? 0xFFFFFFFBu : 0xFFFFFFFFu);
        EXPECT_EQ(Be32(level + 56) & 0x31Fu, 0x0Au);
    }
}

TEST_F(HirvaleDpm, LevelSetsAreUploadedWithCountsMasksAndTheTopWatermark)
{
    // The level sets are built from these tables, so the setup has to come first.
    ASSERT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 1u);
    // Turned off after the setup. The level is still uploaded and counted, as the checks below
    // show with count 2 and clock 30000 in slot 0, but its bit is missing from the mask: 0x2
    // instead of 0x3.
    data->dpm.dpmTable.SclkTable.dpmLevels[0].enabled = 0;
    ASSERT_EQ(ZylHirvale_PopulateAllGraphicLevels(Manager()), 1u);
    ASSERT_EQ(ZylHirvale_PopulateAllMemoryLevels(Manager()), 1u);
    ZylHirvale_PopulateSMCLinkLevel(Manager());
    EXPECT_EQ(data->sclkDpmEnableMask, 0x2u);
    EXPECT_EQ(data->mclkDpmEnableMask, 0x3u);
    EXPECT_EQ(data->pcieDpmEnableMask, 0x3Fu);
    EXPECT_THAT(std::vector<std::uint8_t>(DpmImage() + 268, DpmImage() + 271),
                ElementsAre(2, 2, 6));
    // Read back from the SMC's RAM, as the level sets go up on their own: eight graphics slots of
    // 56 bytes here, six memory slots of 72 below.
    const std::vector<std::uint8_t> graphics = RamBytes(kHirvaleDpmTable + 296, 448);
    EXPECT_EQ(Be32(&graphics[12]), 30000u);
    EXPECT_EQ(Be32(&graphics[56 + 12]), 60000u);
    // Byte 45 of a graphics level is the watermark, and byte 34 that of a memory level. It is 1 in
    // the last level in use and 0 in the one before.
    EXPECT_EQ(graphics[45], 0u);
    EXPECT_EQ(graphics[56 + 45], 1u);
    // The six unused slots are uploaded as zeros, so nothing of an earlier, longer set would
    // remain in them.
    EXPECT_THAT(std::vector<std::uint8_t>(graphics.begin() + 112, graphics.end()), Each(0));
    const std::vector<std::uint8_t> memory = RamBytes(kHirvaleDpmTable + 816, 432);
    EXPECT_EQ(Be32(&memory[72 + 16]), 45000u);
    EXPECT_EQ(memory[34], 0u);
    EXPECT_EQ(memory[72 + 34], 1u);
    // Link levels: gen, encoded lanes, enabled, thresholds by gen.
    const std::uint8_t* link = DpmImage() + 1248;
    EXPECT_THAT(std::vector<std::uint8_t>(link, link + 3), ElementsAre(0, 3, 1));
    EXPECT_EQ(Be32(link + 8), 30u);
    EXPECT_EQ(Be32(link + 5 * 16 + 8), 100u);

    // A zero clock in a level that is in use stops the memory set with an error.
    data->dpm.dpmTable.MclkTable.dpmLevels[1].value = 0;
    EXPECT_EQ(ZylHirvale_PopulateAllMemoryLevels(Manager()), 2u);
    EXPECT_THAT(LogLines("can not populate memory level as memory clock is zero"), SizeIs(1));
}

TEST_F(HirvaleDpm, UlvOffsetIsTheDistanceBelowTheFirstEngineVoltage)
{
    // The table's back-bias time, 20, is the ULV voltage.
    struct Case {
        std::uint32_t control;
        std::uint32_t firstVoltage;
        std::uint32_t offset;
        std::uint8_t vid;
    };
    // With control 1 the offset is the first engine voltage less the ULV voltage, 900 - 20 = 880.
    // With control 2 the same distance is a count of 6.25 steps, 880 x 100 / 625 = 140.8, cut to
    // 140. A first voltage below the ULV voltage, 15 under 20, gives 0 in both forms instead of a
    // negative distance.
    const Case cases[] = {{1, 900, 880, 0}, {2, 900, 0, 140}, {1, 15, 0, 0}, {2, 15, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " " << c.firstVoltage);
        // Set anew per case; the check after the call shows that ULV stays on even when the offset
        // comes out as 0.
        data->ulvEnabled = 1;
        data->vddcControl = c.control;
        Info().VddcDependencyOnSCLK = Dependency({{30000, c.firstVoltage}});
        ASSERT_EQ(ZylHirvale_PopulateUlvLevel(Manager()), 1u);
        EXPECT_EQ(data->ulvEnabled, 1u);
        EXPECT_EQ(Be16(DpmImage() + 1748 + 8), c.offset);
        EXPECT_EQ(DpmImage()[1748 + 10], c.vid);
    }
}

TEST_F(HirvaleDpm, TrimmingEnablesTheLevelsWithinTheStateAndOneOfEachLink)
{
    // Run once for the four cases. Trimming sets the enabled flags anew from the given state, so a
    // level turned off for one state comes back for the next, as engine level 0 does from the
    // second case to the third.
    ASSERT_EQ(ZylHirvale_SetupDefaultDPMTables(Manager()), 1u);
    struct Case {
        std::vector<ZylHirvalePerformanceLevel> levels;
        std::uint32_t sclk;
        std::uint32_t mclk;
        std::uint32_t pcie;
    };
    // The fields are memory clock, engine clock, gen, lanes, and a level stays on when it lies
    // between the state's lowest and highest. Link levels 1 and 2 are both gen 0 with 8 lanes, and
    // the later one of such a pair goes off: 0x3F becomes 0x3B. A state with one level uses it as
    // both ends, so gen 1 with 8 lanes leaves link level 4 alone, 0x10.
    const Case cases[] = {
        {{{15000, 30000, 0, 4}, {45000, 60000, 2, 16}}, 0x3, 0x3, 0x3B},
        {{{15000, 60000, 0, 8}, {15000, 60000, 0, 16}}, 0x2, 0x1, 0x0A},
        {{{45000, 30000, 1, 8}}, 0x1, 0x2, 0x10},
        {{{45000, 30000, 0, 8}}, 0x1, 0x2, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels.size());
        std::vector<std::uint8_t> state = State(c.levels);
        ASSERT_EQ(ZylHirvale_TrimDPMStates(Manager(), PartOf(state)), 1u);
        std::uint32_t sclk = 0;
        std::uint32_t mclk = 0;
        for (std::uint32_t i = 0; i < 2; ++i) {
            sclk |= data->dpm.dpmTable.SclkTable.dpmLevels[i].enabled << i;
            mclk |= data->dpm.dpmTable.MclkTable.dpmLevels[i].enabled << i;
        }
        EXPECT_EQ(sclk, c.sclk);
        EXPECT_EQ(mclk, c.mclk);
        EXPECT_EQ(data->pcieDpmEnableMask, c.pcie);
    }
    // With no level there is no range to trim to, so this is an error rather than a state with
    // everything off.
    std::vector<std::uint8_t> empty = State({});
    EXPECT_EQ(ZylHirvale_TrimDPMStates(Manager(), PartOf(empty)), 2u);
    EXPECT_THAT(LogLines("power state did not have any performance level"), SizeIs(1));
}

TEST_F(HirvaleDpm, TheSmcTableIsUploadedFromByte108)
{
    RunSmc();
    // The dword just before the uploaded part. It has to be intact afterwards, which shows that
    // the upload starts at 108 and not at the table's beginning.
    smc->Memory().Write(kHirvaleDpmTable + 104, 0x11223344u);
    data->vddcControl = 2;
    // These two clocks are graphics level 1 and memory level 0, while the first level of the state
    // below has 30000 and 45000, levels 0 and 1. The boot level bytes checked later, 0 and 1,
    // therefore come from the state and not from here.
    data->dpm.bootEngineClock = 60000;
    data->dpm.bootMemoryClock = 15000;
    data->dpm.bootVddc = 1000;
    data->memoryIsGddr5 = 1;
    data->loadtrim.deviceDefaults.bapmTemperatureGradient = 262144;
    data->loadtrim.deviceDefaults.thermalResistance[0] = 123;
    // Has to run before the table is built, because the VDDC level records are filled from the
    // voltage table it makes.
    ASSERT_EQ(TF_ZylHirvale_ConstructVoltageTables(Manager(), nullptr, nullptr, nullptr, 1), 1u);
    std::vector<std::uint8_t> boot = State({{45000, 30000, 0, 8}, {45000, 60000, 2, 16}});
    ASSERT_EQ(TF_ZylHirvale_InitSMCTable(Manager(), boot.data(), nullptr, nullptr, 1), 1u);
    EXPECT_EQ(Ram(kHirvaleDpmTable + 104), 0x11223344u);
    // Covers the 108 bytes in front and the 1912 uploaded ones, so the offsets below are those of
    // the whole table.
    const std::vector<std::uint8_t> table = RamBytes(kHirvaleDpmTable, 2020);
    EXPECT_EQ(Be32(&table[108]), 4u);  // GDDR5
    EXPECT_EQ(Be32(&table[128]), 2u);  // VDDC levels: the SVI2 table of the MCLK voltages
    EXPECT_EQ(Be16(&table[140]), 3600u);
    EXPECT_THAT(std::vector<std::uint8_t>(table.begin() + 268, table.begin() + 275),
                ElementsAre(2, 2, 6, 1, 1, 0, 1));
    // QVX: VCLK, DCLK, voltage x 4, one phase, the divider ids.
    EXPECT_EQ(Be32(&table[1428]), 40000u);
    EXPECT_EQ(Be16(&table[1436]), 3600u);
    EXPECT_THAT(std::vector<std::uint8_t>(table.begin() + 1438, table.begin() + 1441),
                ElementsAre(1, 3, 3));
    EXPECT_EQ(Be32(&table[1556]), 45000u);  // QVN takes the EVCLK
    EXPECT_EQ(Be32(&table[1684]), 20000u);
    EXPECT_EQ(Be32(&table[1764]), 0x4000u);
    // Boot levels: the graphics boot level of the state's level 0 clock, the memory one too.
    EXPECT_EQ(table[1904], 0u);
    EXPECT_EQ(table[1914], 1u);
    // Temperatures in steps of 1/256 degree: a limit of 100000 gives 100 x 256 = 25600, and the
    // next one, 99500, gives 99.5 x 256 = 25472.
    EXPECT_EQ(Be16(&table[1910]), 25600u);
    EXPECT_EQ(Be16(&table[1912]), 25472u);
    EXPECT_EQ(Be16(&table[1918]), 4000u);
    EXPECT_EQ(table[1928], 1u);
    EXPECT_EQ(table[1931], 17u);
    EXPECT_EQ(Be16(&table[1944]), 123u);
    EXPECT_EQ(table[2006], 100u);
    EXPECT_EQ(Be16(&table[2008]), 4000u);
    EXPECT_EQ(Be32(&table[2016]), 262144u);
    // The arbiter table of the 2 x 2 level pairs went up before.
    EXPECT_EQ(Ram(kHirvaleArbTable + 72 + 12) & 0xFFFFFFu, 60000u);
}

TEST_F(HirvaleDpm, AMissingMultimediaTableFailsTheTableWithItsMessage)
{
    // Removes one table from the dynamic state information; the lambdas capture nothing, so they
    // convert to this plain function pointer.
    struct Case {
        void (*clear)(ZYM_DynamicStateInformation&);
        const char* message;
    };
    const Case cases[] = {
        {[](ZYM_DynamicStateInformation& info) { info.qvxClockVoltageTable = nullptr; },
         "Failed to initialize QVX Level!"},
        {[](ZYM_DynamicStateInformation& info) { info.qvnClockVoltageTable = nullptr; },
         "Failed to initialize QVN Level!"},
        {[](ZYM_DynamicStateInformation& info) { info.samuClockVoltageTable = nullptr; },
         "Failed to initialize SAMU Level!"},
    };
    std::vector<std::uint8_t> boot = State({{15000, 30000, 0, 8}, {45000, 60000, 2, 16}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Restores the table the case before removed. Without this the build would stop at the
        // first missing one again and repeat its message.
        GiveTables();
        c.clear(Info());
        EXPECT_EQ(TF_ZylHirvale_InitSMCTable(Manager(), boot.data(), nullptr, nullptr, 1), 2u);
        EXPECT_THAT(LogLines(c.message), SizeIs(1));
        // A complete build puts 0x4000 in this word, as the upload test checks, so 0 here means
        // the final upload was not reached.
        EXPECT_EQ(Ram(kHirvaleDpmTable + 1764), 0u);  // nothing of the table went up
    }
    GiveTables();
    // A table with no entries fails like a missing one. The message is counted twice because the
    // first case of the loop has already logged it.
    Info().qvxClockVoltageTable =
        Counted<ZYM_CountedTable>(std::vector<ZYM_QVXClockVoltageEntry>{});
    EXPECT_EQ(TF_ZylHirvale_InitSMCTable(Manager(), boot.data(), nullptr, nullptr, 1), 2u);
    EXPECT_THAT(LogLines("Failed to initialize QVX Level!"), SizeIs(2));
}

}  // namespace
