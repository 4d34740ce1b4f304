// The power-state table's mode names and texts over the device's table object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pravik/device/wattmode_table.h"
#include "tests/support/sim_machine.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string Query(CWattmodeTable& table, std::uint32_t mode, std::uint32_t detail)
{
    std::vector<char> buffer(8192, '\x7F');
    if (!table.QueryWMMode(buffer.data(), static_cast<std::uint32_t>(buffer.size()), mode,
                           detail)) {
        return "(refused)";
    }
    return buffer.data();
}

TEST(WattmodeTexts, TheFullTextOfAVideoStateIsTheGoldenFile)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    EXPECT_EQ(Query(table, 2, 2), ReadTextFile(DataFile("query_rev5_mode2.txt")));
    // Any detail other than 0, 1 and 3 is the full text.
    EXPECT_EQ(Query(table, 2, 7), Query(table, 2, 2));
}

TEST(WattmodeTexts, TheSummaryStateAndFirstLevelTexts)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    EXPECT_EQ(Query(table, 0, 0),
              "Mode = 0 : BATTERY_MODE, BOOT_STATE : INTERNAL_DISPLAY_ONLY, PCIE_LINK_WIDTH = x1");
    EXPECT_EQ(Query(table, 2, 1),
              "Mode = 2 : BALANCED_MODE, HD_STATE : SUPPORTS_VIDEO_PLAYBACK, "
              "LIMITED_REFRESH_CODE = 3\n"
              "  STATE = 0 : ENG = 2100 MHz, MEM = 1050 MHz, VDDC = 1.1000 V, VDDCI = 0.8600 V\n"
              "  STATE = 1 : ENG = 2400 MHz, MEM = 1200 MHz, VDDC = 0.9000 V, VDDCI = 0.8700 V\n"
              "  STATE = 2 : ENG = 2700 MHz, MEM = 1350 MHz, VDDC = 1.1000 V, VDDCI = 0.8800 V\n"
              "    DCLK = 400 Mhz, VCLK = 540 Mhz\n");
    EXPECT_EQ(Query(table, 1, 3),
              "  ENG = 1200 MHz, MEM = 600  MHz, VDDC = 0.9000 V, VDDCI = 0.8300 V\n");

    StandaloneTable old = TableOverImage(StandardLayout(4), PlainFirmware());
    EXPECT_EQ(Query(*old.table, 1, 1),
              "Mode = 1 : PERFORMANCE_MODE, 3DPERFORMANCE_STATE : SUPPORTS_VIDEO_PLAYBACK, "
              "DISABLE_3D_LOAD_BALANCING\n"
              "    STATE = 0 : ENG = 1200 MHz, MEM = 600 MHz, VDDC = 0.9 Volts\n"
              "    STATE = 1 : ENG = 1500 MHz, MEM = 750 MHz, VDDC = 1.1 Volts\n"
              "    STATE = 2 : ENG = 1800 MHz, MEM = 900 MHz, VDDC = 0.9 Volts\n");
    EXPECT_EQ(Query(*old.table, 2, 3), "    ENG = 2100 MHz, MEM = 1050 MHz, VDDC = 1.1 Volts\n");
}

TEST(WattmodeTexts, AnUnresolvedLeakageIdIsNamedAndShownAsItsNumber)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.clockInfos[3].vddc = 0xFF02;
    CWattmodeTable& table = StartWithLayout(layout);
    const std::string full = Query(table, 1, 2);
    EXPECT_NE(full.find("                       VDDC = Leakage Based MAX VDDC\n"),
              std::string::npos);
    EXPECT_NE(Query(table, 1, 1)
                  .find("STATE = 0 : ENG = 1200 MHz, MEM = 600  MHz, "
                        "VDDC = 65.2820 V"),
              std::string::npos);
}

TEST(WattmodeTexts, TheTextIsCutToTheBufferAndRefusedWithoutOne)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), '\x7F');
    ASSERT_TRUE(table.QueryWMMode(buffer, sizeof buffer, 0, 0));
    EXPECT_EQ(std::string(buffer), "Mode = 0 : BATT");
    // A buffer of no bytes has no room for the terminating zero.
    char untouched = '\x7F';
    EXPECT_FALSE(table.QueryWMMode(&untouched, 0, 0, 0));
    EXPECT_EQ(untouched, '\x7F');

    EXPECT_EQ(Query(table, 3, 2), "(refused)");
    EXPECT_THAT(LogLines("(Warning) CWattmodeTable::QueryWMMode() - cannot find matching mode"),
                ElementsAre("(Warning) CWattmodeTable::QueryWMMode() - cannot find matching mode "
                            "= 3"));
    CWattmodeTable empty(nullptr);
    EXPECT_EQ(Query(empty, 0, 2), "(refused)");
}

TEST(WattmodeTexts, TheWholeTableIsTheGoldenFile)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(4));
    std::ostringstream text;
    LogTable(text, table);
    EXPECT_EQ(text.str(), ReadTextFile(DataFile("logtable_rev4.txt")));

    CWattmodeTable empty(nullptr);
    std::ostringstream none;
    LogTable(none, empty);
    EXPECT_EQ(none.str(), "ERROR in wattmode table!!\n");
}

TEST(WattmodeTexts, ATableWithoutStatesLogsItsHeaderBodyAndThermalBlocks)
{
    sim::WattmodeTableLayout layout = StandardLayout(4);
    layout.states.clear();
    layout.clockInfos.clear();
    layout.nonClockInfos.clear();
    layout.stateEntrySize = 4;
    CWattmodeTable& table = StartWithLayout(layout);
    std::ostringstream text;
    LogTable(text, table);
    const std::string golden = ReadTextFile(DataFile("logtable_rev4.txt"));
    const std::string thermal = "                      Flags = 0x03\n";
    EXPECT_EQ(
        text.str().substr(text.str().find("[THERMAL CONTROLLER]")),
        golden.substr(golden.find("[THERMAL CONTROLLER]"),
                      golden.find(thermal) + thermal.size() - golden.find("[THERMAL CONTROLLER]")) +
            "\n");
    EXPECT_NE(text.str().find("           Number of States = 0\n"), std::string::npos);
}

// Two performance states (the second for internal displays only), two balanced ones, a boot
// state in the middle and a QVX state.
sim::WattmodeTableLayout NamedLayout()
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.states = {{0, {0}}, {1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}, {5, {5}}};
    layout.clockInfos.resize(6);
    layout.nonClockInfos = {
        {sim::kWattmodePerformanceClass, 0, 0, 0, 0, 0, 0, 0},
        {sim::kWattmodeBalancedClass, 0, 0, 0, 0, 0, 0, 0},
        {sim::kWattmodeBatteryClass | sim::kWattmodeBootState, 0, 0, 0, 0, 0, 0, 0},
        {sim::kWattmodePerformanceClass | 0x0100, 0, 0, 1, 0, 0, 0, 0},
        {sim::kWattmodeBalancedClass | sim::kWattmodeBootState, 0, 0, 0, 0, 0, 0, 0},
        {0x0400, 0, 0, 0, 0, 0, 0, 0},
    };
    return layout;
}

TEST(WattmodeTexts, AKeywordNamesTheFirstModeThatMeetsIt)
{
    CWattmodeTable& table = StartWithLayout(NamedLayout());
    const struct {
        const char* name;
        std::uint32_t mode;
    } cases[] = {{"boot", 2}, {"PERF", 0}, {"perfint", 3}, {"PerfDual", 0},
                 {"BAT", 2},  {"bal", 1},  {"QVX", 5},     {"3d", 3}};
    for (const auto& c : cases) {
        std::uint32_t mode = 99;
        EXPECT_TRUE(table.GetWMModeFromName(c.name, &mode)) << c.name;
        EXPECT_EQ(mode, c.mode) << c.name;
    }
    EXPECT_EQ(table.GetBootWMMode(), 4u);

    std::uint32_t mode = 99;
    EXPECT_FALSE(table.GetWMModeFromName("PERFORMANCE", &mode));
    EXPECT_EQ(mode, 99u);
    EXPECT_THAT(LogLines("cannot find matching wattmode mode"),
                ElementsAre("(Warning) CWattmodeTable::GetWMModeFromName() - cannot find matching "
                            "wattmode mode : PERFORMANCE"));
}

TEST(WattmodeTexts, BootThermalAcpiAndUlvStatesAreNotOperational)
{
    sim::WattmodeTableLayout layout = NamedLayout();
    layout.nonClockInfos[0].classification |= sim::kWattmodeThermalState;
    layout.nonClockInfos[1].classification |= sim::kWattmodeACPIState;
    layout.nonClockInfos[1].classification2 = sim::kWattmodeULVState;
    layout.nonClockInfos[3].classification2 = sim::kWattmodeULVState;
    CWattmodeTable& table = StartWithLayout(layout);
    const bool operational[] = {false, false, false, false, false, true};
    for (std::uint32_t mode = 0; mode < 6; ++mode) {
        EXPECT_EQ(table.IsOperationalWMMode(mode), operational[mode]) << mode;
    }
    EXPECT_FALSE(table.IsOperationalWMMode(6));
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::IsOperationalWMMode()"),
                ElementsAre("(Error) CWattmodeTable::IsOperationalWMMode() - Thermal state : 0",
                            "(Error) CWattmodeTable::IsOperationalWMMode() - ACPI state : 1",
                            "(Error) CWattmodeTable::IsOperationalWMMode() - Boot mode : 2",
                            "(Error) CWattmodeTable::IsOperationalWMMode() - ULV state : 3",
                            "(Error) CWattmodeTable::IsOperationalWMMode() - Boot mode : 4",
                            "(Error) CWattmodeTable::IsOperationalWMMode() - requested mode "
                            "invalid, mode = 6"));
    CWattmodeTable empty(nullptr);
    EXPECT_FALSE(empty.IsOperationalWMMode(0));
    EXPECT_THAT(LogLines("QueryWMMode"), IsEmpty());
}

}  // namespace
}  // namespace pravik::test
