// The power-state table object: what it imports from the device's video BIOS image, what it
// refuses, and the states it parses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/device/wattmode_table.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"
#include "tests/support/wattmode_table_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

TEST(WattmodeTable, TheDeviceCopiesTheImagesTableAndParsesItsStates)
{
    const std::vector<std::uint8_t> built = sim::WattmodeTableBytes(StandardLayout(5));
    CWattmodeTable* table = StartWithWattmodeTable(built);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->IsTableValid());
    EXPECT_EQ(TableBytes(*table), built);
    EXPECT_NE(table->GetTableData(), VANTABIOS_GetWattmodeInfo(DeviceAt().GetVBIOSImage()));
    EXPECT_EQ(table->GetNumWMModes(), 3u);
    EXPECT_EQ(table->GetBootWMMode(), 0u);
    // The boot state's last level, clock record 2.
    EXPECT_EQ(table->GetClockInfoEngineClock(), 90000u);
    EXPECT_EQ(table->GetClockInfoMemoryClock(), 45050u);
    EXPECT_EQ(table->GetClockInfoVDDC(), 875u);
    EXPECT_EQ(table->GetClockInfoVDDCI(), 820u);
    // The device's VDDC list holds the non-boot levels' VDDCs.
    EXPECT_THAT(DeviceAt().GetVDDCList(), ElementsAre(900, 1100));
    EXPECT_THAT(LogLines("CWattmodeTableis supporting"),
                ElementsAre("(Debug) CWattmodeTableis supporting the specified format : "));
    EXPECT_THAT(LogLines("CWattmodeTableentry.ClockInfoEntryOffset"), SizeIs(9));
    EXPECT_THAT(LogLines("(Debug) CWattmodeTablem_numWMModes = "),
                ElementsAre("(Debug) CWattmodeTablem_numWMModes = 3"));
    EXPECT_THAT(LogLines("ImportWattmodeTable() - done"), SizeIs(1));
}

TEST(WattmodeTable, EveryLevelIsAnEntryWithItsRecordsOffset)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    const std::uint16_t clocks = WordAt(bytes, 11);
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        for (std::uint32_t level = 0; level < 3; ++level) {
            EXPECT_EQ(table.FindStateById(mode, level),
                      table.GetTableData() + clocks + 16 * (3 * mode + level));
        }
        EXPECT_EQ(table.FindStateById(mode, 3), nullptr);
    }
    EXPECT_EQ(table.FindStateById(3, 0), nullptr);
    // Modes and levels are not cut to 16 bits.
    EXPECT_EQ(table.FindStateById(0x10000, 0), nullptr);
    EXPECT_EQ(table.FindStateById(0, 0x10000), nullptr);
    EXPECT_EQ(table.FindNonClockInfo(2), table.GetTableData() + WordAt(bytes, 13) + 2 * 24);
    EXPECT_EQ(table.FindNonClockInfo(3), nullptr);
}

TEST(WattmodeTable, OnlyFormatFourOnWithContentOneIsImported)
{
    struct Case {
        std::uint8_t format;
        std::uint8_t content;
        bool imported;
        const char* line;
    };
    InstallTestMachine(nlohmann::json::object());
    for (const Case& c :
         {Case{3, 1, false, "CWattmodeTable::IsFormatSupported() - Table Format Rev is not supported."},
          Case{4, 2, false, "CWattmodeTable::IsFormatSupported() - Table Content Rev is not supported."},
          Case{4, 1, true, "CWattmodeTableTable Format Rev = 4"},
          Case{5, 1, true, "CWattmodeTableTable Format Rev = 5"}}) {
        sim::WattmodeTableLayout layout = StandardLayout(5);
        layout.formatRevision = c.format;
        layout.contentRevision = c.content;
        CWattmodeTable table(nullptr);
        const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(layout);
        EXPECT_EQ(table.ImportWattmodeTable(bytes.data()), c.imported) << int{c.format};
        EXPECT_EQ(table.IsTableValid(), c.imported);
        EXPECT_EQ(table.GetTableSize(), c.imported ? bytes.size() : 0u);
        EXPECT_THAT(LogLines(c.line), SizeIs(1)) << c.line;
    }
}

TEST(WattmodeTable, InitializeNeedsAnImage)
{
    InstallTestMachine(nlohmann::json::object());
    CWattmodeTable table(nullptr);
    EXPECT_FALSE(table.Initialize());
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::Initialize()"),
                ElementsAre("(Error) CWattmodeTable::Initialize() - ROM pointer invalid."));
}

TEST(WattmodeTable, ADeviceWhoseImageHasNoTableKeepsNone)
{
    FamilyScript().withWattmodeTable = true;
    EXPECT_EQ(StartWithImage(FamilyImageBuilder()).GetWattmodeTable(), nullptr);
    EXPECT_THAT(LogLines("(Error) CWattmodeTable::Initialize()"),
                ElementsAre("(Error) CWattmodeTable::Initialize() - cannot obtain valid pointer "
                            "to the Wattmode table binary."));
}

// A table that the device imported, then the bytes offered to it.
class WattmodeImport : public testing::Test {
protected:
    void SetUp() override { table = &StartWithLayout(StandardLayout(5)); }

    // Offers the bytes; the copy, its entries and the parsed members stay as they were.
    void ExpectRefused(const std::vector<std::uint8_t>& bytes, const std::string& problem)
    {
        const std::vector<std::uint8_t> before = TableBytes(*table);
        EXPECT_FALSE(table->ImportWattmodeTable(bytes.data()));
        EXPECT_FALSE(table->IsTableValid());
        EXPECT_EQ(TableBytes(*table), before);
        EXPECT_EQ(table->GetNumWMModes(), 3u);
        EXPECT_EQ(table->GetEngineClock(2, 2), 270000u);
        EXPECT_EQ(table->GetVDDCI(2, 2), 880u);
        if (!problem.empty()) {
            const std::vector<std::string> refusals =
                LogLines("(Error) CWattmodeTable::ImportWattmodeTable() - table refused: ");
            ASSERT_THAT(refusals, testing::Not(IsEmpty()));
            EXPECT_THAT(refusals.back(), HasSubstr(problem));
        }
    }

    CWattmodeTable* table = nullptr;
};

TEST_F(WattmodeImport, AStructureSizeOfZeroIsRefusedAfterTheRevisionCheck)
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(StandardLayout(4));
    StoreWordAt(bytes, 0, 0);
    ExpectRefused(bytes, "");
    EXPECT_THAT(LogLines("Unable to calculate WM table size."),
                ElementsAre("(Debug) CWattmodeTable::IsFormatSupported() - Unable to calculate WM "
                            "table size."));
}

// A record, an index or a sub-table past the structure size is refused at import, before the
// copy changes, so that no operation reads or writes past the copy.
TEST_F(WattmodeImport, AnythingTheHeaderNamesPastTheTablesEndIsRefused)
{
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        const char* name;
        std::function<void(sim::WattmodeTableLayout&)> layout;
        std::function<void(Bytes&)> edit;
        const char* problem;
    };
    const auto size = [](const Bytes& b) { return static_cast<std::uint16_t>(b.size()); };
    const auto same = [](sim::WattmodeTableLayout&) {};
    const std::vector<Case> cases = {
        {"header size below 37", same, [](Bytes& b) { StoreWordAt(b, 19, 36); },
         "its header size 36 is not from 37"},
        {"header size past the table", same,
         [&](Bytes& b) { StoreWordAt(b, 19, size(b) + 1); }, "is not from 37 to its"},
        {"a table too short for its header size field", same,
         [](Bytes& b) { StoreWordAt(b, 0, 20); }, "the header size field lies outside"},
        {"state array past the end", same, [&](Bytes& b) { StoreWordAt(b, 9, size(b)); },
         "the entry of state 0 lies outside the table"},
        {"non-clock index past the end", same, [](Bytes& b) { b[WordAt(b, 9) + 4] = 9; },
         "the non-clock record 9 of state 1 lies outside"},
        {"clock index past the end", same, [](Bytes& b) { b[WordAt(b, 9) + 11] = 200; },
         "the clock record 200 of state 2 lies outside"},
        {"the last clock record's 16 bytes past the end", same,
         [&](Bytes& b) { StoreWordAt(b, 11, size(b) - 8 * 16 - 15); },
         "the clock record 8 of state 2 lies outside"},
        {"dependency entries past the end", same, [](Bytes& b) { b[WordAt(b, 58)] = 0xFF; },
         "the VDDC-on-memory-clock table lies outside"},
        {"dependency table offset past the end", same,
         [&](Bytes& b) { StoreWordAt(b, 54, size(b)); },
         "the VDDC-on-engine-clock table lies outside"},
        {"phase-shedding entries past the end",
         [](auto& l) { l.phaseShedding = std::vector<sim::WattmodePhaseLimit>{{900, 1, 2}}; },
         [](Bytes& b) { b[WordAt(b, 62)] = 200; }, "the phase-shedding table lies outside"},
        {"MVDD dependency entries past the end",
         [](auto& l) { l.mvddOnMemoryClock = std::vector<sim::WattmodeClockVoltage>{{1, 2}}; },
         [](Bytes& b) { b[WordAt(b, 64)] = 200; }, "the MVDD-on-memory-clock table lies outside"},
        {"fan table past the end", [](auto& l) { l.fanTable = std::array<std::uint8_t, 14>{}; },
         [&](Bytes& b) { StoreWordAt(b, 42, size(b) - 13); }, "the fan table lies outside"},
        {"extended header longer than the table",
         [](auto& l) { l.extendedHeader = std::vector<std::uint8_t>(10, 0); },
         [](Bytes& b) { StoreWordAt(b, WordAt(b, 44), 0x4000); },
         "the extended header lies outside"},
        {"custom thermal policies past the end",
         [](auto& l) { l.customThermalPolicies = {{1, 2, 3}}; }, [](Bytes& b) { b[37] = 0xFF; },
         "the custom thermal policy array lies outside"},
        {"CAC leakage entries past the end",
         [](auto& l) { l.cacLeakage = std::vector<sim::WattmodeLeakage>{{900, 5}}; },
         [](Bytes& b) { b[WordAt(b, 78)] = 3; }, "the CAC leakage table lies outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::WattmodeTableLayout layout = StandardLayout(5);
        c.layout(layout);
        Bytes bytes = sim::WattmodeTableBytes(layout);
        c.edit(bytes);
        bytes.resize(bytes.size() + 0x4000, 0);  // readable past the structure size
        ExpectRefused(bytes, c.problem);
    }
}

// The records the edits write never overlap the header, the state array or a sub-table, so an
// edit cannot change what the import checked.
TEST_F(WattmodeImport, RecordsTheEditsWriteLieApartFromTheTablesShape)
{
    using Bytes = std::vector<std::uint8_t>;
    const auto noChange = [](sim::WattmodeTableLayout&) {};
    const struct {
        const char* name;
        void (*layout)(sim::WattmodeTableLayout&);
        void (*edit)(Bytes&);
        const char* problem;
    } cases[] = {
        {"clock records over the state array", noChange,
         [](Bytes& b) { StoreWordAt(b, 11, static_cast<std::uint16_t>(WordAt(b, 9) + 8)); },
         "the clock record 0 of state 0 overlaps the state array"},
        {"clock records over the header", noChange, [](Bytes& b) { StoreWordAt(b, 11, 0); },
         "the clock record 0 of state 0 overlaps the header"},
        {"a long non-clock record over a sub-table", noChange,
         [](Bytes& b) { StoreWordAt(b, 13, static_cast<std::uint16_t>(WordAt(b, 58) - 20 - 48)); },
         "the non-clock record 2 of state 2 overlaps a sub-table"},
        // A size word of 0 still takes its two bytes: an edit there would give the header a size.
        {"a long non-clock record over an empty extended header's size word",
         [](auto& l) { l.extendedHeader = std::vector<std::uint8_t>(10, 0); },
         [](Bytes& b) {
             const std::uint16_t extended = WordAt(b, 44);
             StoreWordAt(b, extended, 0);
             StoreWordAt(b, 13, static_cast<std::uint16_t>(extended - 20 - 48));
         },
         "the non-clock record 2 of state 2 overlaps a sub-table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::WattmodeTableLayout layout = StandardLayout(5);
        c.layout(layout);
        Bytes bytes = sim::WattmodeTableBytes(layout);
        c.edit(bytes);
        ExpectRefused(bytes, c.problem);
    }
}

// The sub-tables a header too small to name them are not read, whatever its bytes hold.
TEST_F(WattmodeImport, FieldsPastTheHeaderSizeAreNotOffsets)
{
    for (const std::uint16_t header : {37, 39, 45, 65, 87}) {
        sim::WattmodeTableLayout layout = StandardLayout(5);
        layout.headerSize = header;
        layout.vddcOnMemoryClock.reset();
        layout.tdpLimit = 0;
        const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(layout);
        EXPECT_TRUE(table->ImportWattmodeTable(bytes.data())) << header;
    }
}

TEST(WattmodeTable, TheBootModeIsTheLastBootStateAndSurvivesATableWithout)
{
    sim::WattmodeTableLayout layout = StandardLayout(5);
    layout.nonClockInfos[2].classification |= sim::kWattmodeBootState;
    CWattmodeTable& table = StartWithLayout(layout);
    EXPECT_EQ(table.GetBootWMMode(), 2u);
    EXPECT_EQ(table.GetClockInfoEngineClock(), 270000u);  // the later state's last level

    sim::WattmodeTableLayout withoutBoot = StandardLayout(5);
    withoutBoot.nonClockInfos[0].classification = sim::kWattmodeBatteryClass;
    withoutBoot.clockInfos[8].engineClock = 123456;
    const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(withoutBoot);
    ASSERT_TRUE(table.ImportWattmodeTable(bytes.data()));
    EXPECT_EQ(table.GetBootWMMode(), 2u);
    EXPECT_EQ(table.GetClockInfoEngineClock(), 123456u);
}

// A boot record offset kept from a larger table is not read past the smaller one.
TEST(WattmodeTable, ABootRecordOffsetPastTheCopyReadsAsZero)
{
    sim::WattmodeTableLayout large = StandardLayout(5);
    large.nonClockInfos[0].classification = sim::kWattmodeBatteryClass;
    large.nonClockInfos[2].classification |= sim::kWattmodeBootState;
    CWattmodeTable& table = StartWithLayout(large);
    sim::WattmodeTableLayout small;
    small.headerSize = 37;
    small.nonClockSize = 12;
    small.states = {{0, {0}}};
    small.clockInfos = {{1000, 2000, 900, 0, 0, 0}};
    small.nonClockInfos = {{sim::kWattmodePerformanceClass}};
    const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(small);
    ASSERT_TRUE(table.ImportWattmodeTable(bytes.data()));
    EXPECT_EQ(table.GetClockInfoEngineClock(), 0u);
    EXPECT_EQ(table.GetClockInfoVDDC(), 0u);
}

TEST(WattmodeTable, ExportNeedsRoomForTheWholeTable)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    std::vector<std::uint8_t> buffer(bytes.size(), 0xEE);
    std::uint32_t size = static_cast<std::uint32_t>(bytes.size() - 1);
    EXPECT_FALSE(table.ExportWattmodeTable(buffer.data(), &size));
    EXPECT_EQ(size, bytes.size() - 1);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(bytes.size(), 0xEE));
    EXPECT_THAT(LogLines("::ExportWattmodeTable"),
                ElementsAre("(Debug) CWattmodeTable::ExportWattmodeTable - buffer size too small = " +
                            std::to_string(bytes.size() - 1)));
    size = static_cast<std::uint32_t>(bytes.size());
    EXPECT_TRUE(table.ExportWattmodeTable(buffer.data(), &size));
    EXPECT_EQ(buffer, bytes);

    CWattmodeTable empty(nullptr);
    size = 10;
    EXPECT_TRUE(empty.ExportWattmodeTable(buffer.data(), &size));
    EXPECT_EQ(size, 0u);
}

TEST(WattmodeTable, TheNonClockVersionFollowsTheRecordSize)
{
    InstallTestMachine(nlohmann::json::object());
    for (const auto& [size, version] : {std::pair{12, 1u}, {24, 2u}, {16, 0u}}) {
        sim::WattmodeTableLayout layout = StandardLayout(5);
        layout.nonClockSize = static_cast<std::uint8_t>(size);
        CWattmodeTable table(nullptr);
        const std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(layout);
        ASSERT_TRUE(table.ImportWattmodeTable(bytes.data()));
        EXPECT_EQ(table.GetNonClockInfoVer(), version) << size;
    }
    EXPECT_THAT(LogLines("GetNonClockInfoVer"),
                ElementsAre("(Error) CWattmodeTable::GetNonClockInfoVer() - unrecognized "
                            "NonClockInfo size = 16"));
}

TEST(WattmodeTable, ACloneOwnsItsCopy)
{
    CWattmodeTable& table = StartWithLayout(StandardLayout(5));
    const std::vector<std::uint8_t> bytes = TableBytes(table);
    std::unique_ptr<CWattmodeTable> clone = table.Clone();
    ASSERT_NE(clone, nullptr);
    DeviceAt().DeleteControls();
    EXPECT_EQ(TableBytes(*clone), bytes);
    EXPECT_EQ(clone->GetEngineClock(1, 1), 150000u);
    EXPECT_TRUE(clone->SetEngineClock(1, 1, 7));
    EXPECT_EQ(clone->GetEngineClock(1, 1), 7u);
}

// The state array of format 6: a count, then entries of a level count, a non-clock index and
// the clock indices (at least one byte).
TEST(WattmodeTable, StateEntriesOfTheVariableLayoutStayInsideTheirTable)
{
    InstallTestMachine(nlohmann::json::object());
    std::vector<std::uint8_t> table(40, 0);
    StoreWordAt(table, 0, 40);
    const std::vector<std::uint8_t> states = {3, 0, 5, 9, 2, 6, 1, 2, 1, 7, 4};
    std::copy(states.begin(), states.end(), table.begin() + 29);
    StoreWordAt(table, 9, 29);
    CWattmodeTable walker(nullptr);
    EXPECT_EQ(walker.FindStateEntry(0, table.data()), table.data() + 30);
    EXPECT_EQ(walker.FindStateEntry(1, table.data()), table.data() + 33);
    EXPECT_EQ(walker.FindStateEntry(2, table.data()), table.data() + 37);
    EXPECT_EQ(walker.FindStateEntry(3, table.data()), nullptr);
    // The third entry would end past a table of 39 bytes.
    StoreWordAt(table, 0, 39);
    EXPECT_EQ(walker.FindStateEntry(2, table.data()), nullptr);
    EXPECT_EQ(walker.FindStateEntry(0, nullptr), nullptr);
}

}  // namespace
}  // namespace pravik::test
