// The Gorvale back end's Loadtrim arithmetic on a manager over the simulated device: the leakage
// formulas against the closed forms, the leakage look-up table's layout and limits, the SMC DTE
// table with its bounds, the standard voltage range of the CAC leakage table, the adjusted TDP
// limits and the power efficiency ratio.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/gorvale/gorvale_cacleakage.h"
#include "tests/powerstate/jostra_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::IsEmpty;
using testing::SizeIs;

// The Borrak record's coefficients c2 to c6 and its fixed kt.
const ZylGorvaleLoadtrimData kBorrak = {
    0x16993,   6,  0,  4, 95, 0, {0, 0, 4521550, 309631529, -1270850, 4513710, 40},
    595000000, 12, {}, 1};

// The coefficients are scaled by 1e8, so this is 0.0452 * exp(3.096 * volts). It comes to almost
// exactly 1 at 1.0 V, which makes it a factor relative to the leakage at that voltage.
double VoltageTerm(double volts)
{
    return 4521550 / 1e8 * std::exp(309631529 / 1e8 * volts);
}

// Takes millivolts and thousandths of a degree. The temperature factor is a ratio against the
// reference of 40 degrees, so it is 1 at 40000. For 1000 mV, 40000 and a current of 2000 this
// leaves 1 * 20 * 1 * 1 * 1000, about 20000.
double ClosedFormVandT(std::uint32_t vddc, std::int32_t temperature, std::uint32_t current)
{
    const double volts = vddc / 1000.0;
    // kt falls as the voltage rises: about 0.0324 at 1.0 V and 0.0305 at 1.15 V.
    const double kt = -1270850 / 1e8 * volts + 4513710 / 1e8;
    return VoltageTerm(volts) * current / 100.0 *
           (std::exp(kt * temperature / 1000.0) / std::exp(kt * 40)) * volts * 1000.0;
}

// The fixed kt of 5.95 stands where the other form has its temperature ratio, so no temperature is
// taken. 1000 mV and a current of 2000 give 5.95 * 20 * 1000, about 119000.
double ClosedFormV(std::uint32_t vddc, std::uint32_t current)
{
    const double volts = vddc / 1000.0;
    return 595000000 / 1e8 * current / 100.0 * VoltageTerm(volts) * volts * 1000.0;
}

// The tables are big-endian; joining single bytes gives the same value whatever the host's byte
// order.
std::uint32_t Big16(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0] << 8 | bytes[1]);
}

std::uint32_t Big32(const std::uint8_t* bytes)
{
    return Big16(bytes) << 16 | Big16(bytes + 2);
}

class GorvaleLoadtrim : public JostraServices {
protected:
    void SetUp() override { StartJostra(BaseImage()); }

    // Cells are two bytes each and lie row by row, so a row must be passed before the column
    // moves.
    std::uint32_t Cell(const std::vector<std::uint8_t>& table, std::uint32_t row,
                       std::uint32_t column)
    {
        return Big16(&table[2 * (row * ZylGorvale_LeakageColumns + column)]);
    }
};

TEST_F(GorvaleLoadtrim, TheLeakageFormulasFollowTheirClosedForms)
{
    struct Case {
        std::uint32_t vddc;
        std::int32_t temperature;
        std::uint32_t current;
    };
    // The first case sits at the reference temperature, where the temperature ratio drops out. The
    // last is below zero and needs signed arithmetic throughout.
    for (const Case& c : {Case{1000, 40000, 2000}, Case{1150, 80000, 2000}, Case{850, 60000, 500},
                          Case{900, -10000, 1000}}) {
        std::uint32_t leakage = 0;
        ASSERT_EQ(ZylGorvale_CalculateLeakageForVandT(Manager(), kBorrak.coefficients, c.vddc,
                                                      c.temperature, c.current, &leakage),
                  1u);
        // The functions return whole numbers, hence the tolerance of 1 against the real-valued
        // form.
        EXPECT_NEAR(leakage, ClosedFormVandT(c.vddc, c.temperature, c.current), 1.0)
            << c.vddc << " mV " << c.temperature;
        ASSERT_EQ(ZylGorvale_CalculateLeakageForV(Manager(), kBorrak.coefficients, kBorrak.fixedKt,
                                                  c.vddc, c.current, &leakage),
                  1u);
        EXPECT_NEAR(leakage, ClosedFormV(c.vddc, c.current), 1.0) << c.vddc << " mV";
    }
    EXPECT_THAT(LogLines("Floating point state"), IsEmpty());
}

TEST_F(GorvaleLoadtrim, TheLeakageTableAscendsInVoltageAndInTemperature)
{
    std::vector<std::uint8_t> table(ZylGorvale_LeakageTableSize, 0xAA);
    // A top voltage of 1150 and steps of 10 put column 0 at 1150 - 31 * 10 = 840 mV. The 0xAA fill
    // makes a cell that was not written stand out.
    ASSERT_EQ(ZylGorvale_BuildLeakageTable(Manager(), &kBorrak, 1000, 1150, 10, 1, table.data()),
              1u);
    // Column 31 is the top voltage, row r is 60 + 4r degrees; a quarter of the leakage.
    EXPECT_EQ(Cell(table, 0, 31),
              static_cast<std::uint32_t>(ClosedFormVandT(1150, 60000, 1000)) >> 2);
    EXPECT_EQ(Cell(table, 15, 0),
              static_cast<std::uint32_t>(ClosedFormVandT(840, 120000, 1000)) >> 2);
    // Strict growth can be asked for because the cells stay below the 16-bit limit: the largest,
    // at 1150 mV and 120 degrees, is about 210300 / 4 = 52600.
    for (std::uint32_t row = 0; row < ZylGorvale_LeakageRows; ++row) {
        for (std::uint32_t column = 1; column < ZylGorvale_LeakageColumns; ++column) {
            EXPECT_GT(Cell(table, row, column), Cell(table, row, column - 1));
        }
        if (row > 0) {
            EXPECT_GT(Cell(table, row, 31), Cell(table, row - 1, 31));
        }
    }

    // With the flag at 0 the fixed kt form fills the table, so the rows no longer differ.
    ASSERT_EQ(ZylGorvale_BuildLeakageTable(Manager(), &kBorrak, 1000, 1150, 10, 0, table.data()),
              1u);
    EXPECT_EQ(Cell(table, 0, 31), static_cast<std::uint32_t>(ClosedFormV(1150, 1000)) >> 2);
    for (std::uint32_t row = 1; row < ZylGorvale_LeakageRows; ++row) {
        for (std::uint32_t column = 0; column < ZylGorvale_LeakageColumns; ++column) {
            EXPECT_EQ(Cell(table, row, column), Cell(table, 0, column));
        }
    }

    // A large leakage current saturates the cells.
    ASSERT_EQ(ZylGorvale_BuildLeakageTable(Manager(), &kBorrak, 100000, 1150, 10, 0, table.data()),
              1u);
    // The unclamped cell would be about 10.9 million / 4, far beyond 16 bits. It has to stop at
    // the maximum, not keep its low half.
    EXPECT_EQ(Cell(table, 7, 31), 0xFFFFu);
}

TEST_F(GorvaleLoadtrim, TheDteTableIsBoundedToItsStagesAndEntries)
{
    ZylGorvaleDteData dte{};
    // Each array counts up from its own base, so a value read back names its source: 14 is tau[4],
    // 24 is R[4] and 215 is tdepR[15].
    for (std::uint32_t i = 0; i < ZylGorvale_DteStages; ++i) {
        dte.tau[i] = 10 + i;
        dte.R[i] = 20 + i;
    }
    for (std::uint32_t i = 0; i < ZylGorvale_DteTemperatureEntries; ++i) {
        dte.tLimits[i] = static_cast<std::uint8_t>(60 + i);
        dte.tdepTau[i] = 100 + i;
        dte.tdepR[i] = 200 + i;
    }
    dte.T0 = 25000;
    dte.MaxT = 105;
    dte.windowSize = 3;
    dte.temperatureSelect = 1;
    dte.dteMode = 2;
    dte.threshold = 0x12345678;
    std::array<std::uint8_t, ZylGorvale_SmcDteTableSize> table{};

    dte.K = 7;
    // Seven stages are cut to five and the call still succeeds. tau takes bytes 0 to 19, R bytes
    // 20 to 39, and the stage count follows at 40.
    ASSERT_EQ(ZylGorvale_BuildDteTable(&dte, table.data()), 1u);
    EXPECT_THAT(LogLines("DTE Table size too big, truncating."), SizeIs(1));
    EXPECT_EQ(Big32(&table[40]), 5u);
    EXPECT_EQ(Big32(&table[16]), 14u);
    EXPECT_EQ(Big32(&table[36]), 24u);
    EXPECT_EQ(Big32(&table[44]), 25000u);
    EXPECT_EQ(Big32(&table[48]), 105u);
    EXPECT_EQ(table[52], 3u);  // window size, entry count, select, mode
    EXPECT_EQ(table[53], 0u);
    EXPECT_EQ(table[54], 1u);
    EXPECT_EQ(table[55], 2u);
    // temperatureDependentCount is still 0 here, so the first tLimits byte stays empty although
    // dte holds 60 for it.
    EXPECT_EQ(table[56], 0u);
    EXPECT_EQ(Big32(&table[200]), 0x12345678u);

    // With temperature entries the last stage is left out.
    dte.K = 3;
    dte.temperatureDependentCount = 20;
    // 20 entries are cut to 16, which puts tLimits[15] = 75 in byte 71, with tdepTau from 72 and
    // tdepR from 136. The stored stage count stays 3 although only two stages carry values.
    ASSERT_EQ(ZylGorvale_BuildDteTable(&dte, table.data()), 1u);
    EXPECT_THAT(LogLines("DTE temperature dependent table size too big, truncating."), SizeIs(1));
    EXPECT_EQ(Big32(&table[40]), 3u);
    EXPECT_EQ(Big32(&table[4]), 11u);
    // The first build used this same buffer with five stages, so a zero here shows that old
    // contents do not survive a rebuild.
    EXPECT_EQ(Big32(&table[8]), 0u);
    EXPECT_EQ(Big32(&table[24]), 21u);
    EXPECT_EQ(Big32(&table[28]), 0u);
    EXPECT_EQ(table[53], 16u);
    EXPECT_EQ(table[71], 75u);
    EXPECT_EQ(Big32(&table[72 + 60]), 115u);
    EXPECT_EQ(Big32(&table[136 + 60]), 215u);

    // Too many stages are only cut, but none at all is an error.
    dte.K = 0;
    EXPECT_EQ(ZylGorvale_BuildDteTable(&dte, table.data()), 2u);
    EXPECT_THAT(LogLines("Invalid DTE table size"), SizeIs(1));
}

// Storage for a table of three entries. They must lie directly behind head, since the manager is
// given only the head's address.
struct LeakageTable {
    ZYM_CACLeakageTable head;
    ZYM_CACLeakageEntry entries[3];
};

TEST_F(GorvaleLoadtrim, TheStandardVoltageRangeComesFromTheCacLeakageTable)
{
    std::uint32_t max = 0;
    std::uint32_t min = 0;
    Manager()->dynamicStateInformation.CACLeakageTable = nullptr;
    EXPECT_EQ(ZylGorvale_GetCacStdVoltageMaxMin(Manager(), 12, &max, &min), 2u);
    EXPECT_THAT(LogLines("Invalid CAC table"), SizeIs(1));

    LeakageTable table{{3}, {{950, 1}, {1100, 2}, {900, 3}}};
    Manager()->dynamicStateInformation.CACLeakageTable = &table.head;
    // The maximum is the largest voltage as it stands; the minimum is the smallest one lowered by
    // the percentage, 900 * (100 - 12) / 100 = 792. The entries are out of order, so neither can
    // be taken from an end of the table.
    ASSERT_EQ(ZylGorvale_GetCacStdVoltageMaxMin(Manager(), 12, &max, &min), 1u);
    EXPECT_EQ(max, 1100u);
    EXPECT_EQ(min, 792u);
    EXPECT_EQ(ZylGorvale_GetCacStdVoltageMaxMin(Manager(), 101, &max, &min), 2u);
    EXPECT_THAT(LogLines("Invalid Lkge_lut_v0_Percent."), SizeIs(1));
    // 100 passes the percentage check but lowers the minimum to 0, which counts as not found. The
    // empty table below ends the same way, hence two log lines.
    EXPECT_EQ(ZylGorvale_GetCacStdVoltageMaxMin(Manager(), 100, &max, &min), 2u);
    table.head.count = 0;
    EXPECT_EQ(ZylGorvale_GetCacStdVoltageMaxMin(Manager(), 12, &max, &min), 2u);
    EXPECT_THAT(LogLines("Failed to find Max/Min Voltages"), SizeIs(2));
    // The table is a local, so the manager must not keep its address after the test body ends.
    Manager()->dynamicStateInformation.CACLeakageTable = nullptr;
}

TEST_F(GorvaleLoadtrim, AdjustedTdpLimits)
{
    ZYM_PlatformDescriptor& platform = Manager()->platformDescriptor;
    platform.TDPLimit = 100;
    platform.nearTDPLimitAdjusted = 90;
    platform.TDPUPRLimit = 20;
    struct Case {
        std::uint32_t adjustment;
        std::uint32_t positive;
        std::uint32_t tdp;
        std::uint32_t near;
    };
    // The near limit moves by the same amount as the TDP limit: 100 to 120 takes 90 to 110, and
    // 100 to 80 takes it to 70. With TDPLimit at 100, a percentage and an absolute amount give the
    // same numbers.
    for (const Case& c :
         {Case{0, 1, 100, 90}, Case{20, 1, 120, 110}, Case{20, 0, 80, 70}, Case{10, 0, 90, 80}}) {
        std::uint32_t tdp = 0;
        std::uint32_t near = 0;
        ASSERT_EQ(
            ZylGorvale_CalculateAdjustedTDPLimits(Manager(), c.adjustment, c.positive, &tdp, &near),
            1u);
        EXPECT_EQ(tdp, c.tdp) << c.adjustment << " " << c.positive;
        EXPECT_EQ(near, c.near) << c.adjustment << " " << c.positive;
    }
    EXPECT_THAT(LogLines("out of range"), IsEmpty());

    std::uint32_t tdp = 0;
    std::uint32_t near = 0;
    EXPECT_EQ(ZylGorvale_CalculateAdjustedTDPLimits(Manager(), 21, 1, &tdp, &near), 2u);
    EXPECT_THAT(LogLines("TDP adjustment exceeds TDP UPR limit"), SizeIs(1));
    // Lowered by more than the near-TDP limit allows: the near limit falls to 0.
    platform.TDPUPRLimit = 100;
    platform.nearTDPLimitAdjusted = 5;
    // 5 - 20 would wrap around in unsigned arithmetic. The result is reported and set to 0, yet
    // the call still succeeds.
    ASSERT_EQ(ZylGorvale_CalculateAdjustedTDPLimits(Manager(), 20, 0, &tdp, &near), 1u);
    EXPECT_EQ(near, 0u);
    EXPECT_THAT(LogLines("NearTDPLimit is out of range."), SizeIs(1));
    ASSERT_EQ(ZylGorvale_CalculateAdjustedTDPLimits(Manager(), 100, 0, &tdp, &near), 1u);
    // The leading "failed: " keeps the NearTDPLimit message, which contains the rest of this text,
    // out of the count.
    EXPECT_THAT(LogLines("failed: TDPLimit is out of range."), SizeIs(1));
}

// The ratio is 1024 * (current / previous)^2, raised by margin thousandths and rounded down: 1024
// * 1.010 gives 1034, and 1024 * (1100 / 900)^2 = 1529.7 gives 1529. A zero voltage gives 0, and
// so does a result beyond 16 bits, such as 1024 * 100 * 1.010 = 103424.
TEST_F(GorvaleLoadtrim, PowerEfficiencyRatio)
{
    struct Case {
        std::uint32_t margin;
        std::uint32_t previous;
        std::uint32_t current;
        std::uint16_t ratio;
    };
    for (const Case& c : {Case{10, 1000, 1000, 1034}, Case{0, 900, 1100, 1529},
                          Case{10, 0, 1000, 0}, Case{10, 1000, 0, 0}, Case{10, 100, 1000, 0}}) {
        EXPECT_EQ(ZylGorvale_CalculatePowerEfficiencyRatio(c.margin, c.previous, c.current),
                  c.ratio)
            << c.previous << " " << c.current;
    }
    EXPECT_THAT(LogLines("Invalid vddc for PowerEfficiencyRatio"), SizeIs(2));
    EXPECT_THAT(LogLines("PowerEfficiencyRatio overflow"), SizeIs(1));
}

}  // namespace
