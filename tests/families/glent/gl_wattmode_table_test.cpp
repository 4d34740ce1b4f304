// The Glent power-state table of simulated Glent and Hobrin APUs' video BIOS images: the
// formats it takes, the modes and levels of the variable layout at the entry sizes the header
// gives, the engine clock and VDDC index of a level, the table-wide edits and their ULV guard,
// the VDDC list, the boot-state patch and the mode texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint8_t kClockInfoSize = 8;
constexpr std::uint32_t kFirmwareEngineClock = 35000;

// An 8-byte clock-info record of the APU layout: the 24-bit engine clock, the VDDC index, the
// TDP limit.
std::vector<std::uint8_t> ApuClockInfo(std::uint32_t engineClock, std::uint8_t vddcIndex)
{
    std::vector<std::uint8_t> record = sim::WattmodeClock24(engineClock);
    record.push_back(vddcIndex);
    record.insert(record.end(), {0x10, 0x00, 0, 0});
    return record;
}

// Mode 0: battery, records 0 and 1; mode 1: performance HD video with its clocks, records 1, 2
// and 4 (VDDC index 5); mode 2: boot, record 0; mode 3: ULV, record ulvRecord; mode 4: a state
// without levels (3 bytes); mode 5: records 2.
sim::WattmodeTable ApuTable(std::uint8_t ulvRecord = 3)
{
    sim::WattmodeTable table;
    table.clockInfoSize = kClockInfoSize;
    table.clockInfos = {ApuClockInfo(20000, 0), ApuClockInfo(40000, 1), ApuClockInfo(60000, 2),
                        ApuClockInfo(30000, 3), ApuClockInfo(50000, 5)};
    table.nonClockSize = 24;
    table.nonClockInfos = {{1, 0, 80, 0},
                           {0x4005, 5, 95, 0x7D, 0, 0, 54000, 40000},
                           {0x000D, 0, 90, 0x2},
                           {0, 0, 70, 0, 0, 0x0002}};
    table.states = {{0, {0, 1}}, {1, {1, 2, 4}}, {2, {0}}, {3, {ulvRecord}}, {0, {0}}, {1, {2}}};
    return table;
}

// The table's bytes with mode 4 made a state without levels (its byte of index stays).
std::vector<std::uint8_t> ApuTableBytes(const sim::WattmodeTable& layout = ApuTable())
{
    std::vector<std::uint8_t> bytes = sim::WattmodeTableBytes(layout);
    std::size_t position = bytes[9] | bytes[10] << 8;
    ++position;
    for (int mode = 0; mode < 4; ++mode) {
        position += 2 + bytes[position];
    }
    bytes[position] = 0;
    return bytes;
}

std::string Query(CWattmodeTable& table, std::uint32_t mode, std::uint32_t kind,
                  std::uint32_t size = 4096)
{
    std::vector<char> buffer(size + 1, 'X');
    EXPECT_TRUE(table.QueryWMMode(buffer.data(), size, mode, kind));
    EXPECT_EQ(buffer[size], 'X');
    return std::string(buffer.data(), size == 0 ? 0 : std::strlen(buffer.data()));
}

class GLWattmodeTable : public ::testing::TestWithParam<std::uint16_t> {
protected:
    GlentBoard Board(const std::vector<std::uint8_t>& table)
    {
        GlentBoard board = GlentApuBoard(GetParam());
        (*board.image)["firmwareInfo"]["defaultEngineClock"] = kFirmwareEngineClock;
        (*board.image)["dataTables"] = {{"15", table}};
        return board;
    }
    CWattmodeTable* Started(const std::vector<std::uint8_t>& table = ApuTableBytes())
    {
        EXPECT_NE(Board(table).Start(), 0u);
        return GlentBoard::Device().GetWattmodeTable();
    }
};

TEST_P(GLWattmodeTable, TakesFormatSevenWithContentOne)
{
    sim::WattmodeTable layout = ApuTable();
    layout.formatRevision = 7;
    CWattmodeTable* table = Started(ApuTableBytes(layout));
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetClassName(), "CGlentWattmodeTable");
    EXPECT_EQ(table->GetNumWMModes(), 6u);
}

struct Refusal {
    const char* name;
    std::vector<std::uint8_t> table;
    const char* line;
};

// The table of the variable layout with other revision bytes.
std::vector<std::uint8_t> OfRevision(std::uint8_t format, std::uint8_t content)
{
    std::vector<std::uint8_t> bytes = ApuTableBytes();
    bytes[2] = format;
    bytes[3] = content;
    return bytes;
}

// The table with the byte at the offset from the state array changed.
std::vector<std::uint8_t> WithStateByte(std::size_t offset, std::uint8_t value)
{
    std::vector<std::uint8_t> bytes = ApuTableBytes();
    bytes[(bytes[9] | bytes[10] << 8) + offset] = value;
    return bytes;
}

// The non-clock array's entry-size byte changed.
std::vector<std::uint8_t> WithNonClockSize(std::uint8_t size)
{
    std::vector<std::uint8_t> bytes = ApuTableBytes();
    bytes[(bytes[13] | bytes[14] << 8) + 1] = size;
    return bytes;
}

std::vector<Refusal> Refusals()
{
    return {
        {"Format5", OfRevision(5, 1),
         "CGlentWattmodeTable::IsFormatSupported() - Table Format Rev is not supported."},
        {"Content2", OfRevision(6, 2),
         "CGlentWattmodeTable::IsFormatSupported() - Table Content Rev is not supported."},
        // Mode 1's third level (after the count and mode 0's 4 bytes).
        {"ClockIndex", WithStateByte(1 + 4 + 2 + 2, 200),
         "table refused: the clock-info record of level 2 of state 1 lies outside"},
        {"NonClockIndex", WithStateByte(1 + 1, 100),
         "table refused: the non-clock record of state 0 lies outside"},
        {"States", WithStateByte(0, 40), "lies outside"},
        {"NonClockSize8", WithNonClockSize(8),
         "table refused: its non-clock records of 8 bytes are shorter than 12"},
    };
}

class GLWattmodeRefusal : public ::testing::TestWithParam<std::tuple<std::uint16_t, Refusal>> {};

// A refused table leaves the device without one and its VDDC list empty.
TEST_P(GLWattmodeRefusal, LeavesNoTable)
{
    const auto& [deviceId, refusal] = GetParam();
    GlentBoard board = GlentApuBoard(deviceId);
    (*board.image)["dataTables"] = {{"15", refusal.table}};
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(GlentBoard::Device().GetWattmodeTable(), nullptr);
    EXPECT_TRUE(GlentBoard::Device().GetVDDCList().empty());
    EXPECT_EQ(LogLines(refusal.line).size(), 1u) << refusal.line;
    EXPECT_EQ(LogLines("CGlentGraphicsDevice::GetWattmodeTable() - failure during "
                       "initialization of CWattmodeTable instance")
                  .size(),
              1u);
}

INSTANTIATE_TEST_SUITE_P(Tables, GLWattmodeRefusal,
                         ::testing::Combine(::testing::Values(kGlentId, kHobrinId),
                                            ::testing::ValuesIn(Refusals())),
                         [](const auto& test) {
                             return std::string(BoardName(std::get<0>(test.param))) +
                                    std::get<1>(test.param).name;
                         });

// Records lie at the clock-info array's entry size; a state without levels takes 3 bytes.
TEST_P(GLWattmodeTable, LevelsReadTheirRecords)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetBootWMMode(), 2u);
    struct Level {
        std::uint32_t mode;
        std::uint32_t level;
        std::uint32_t engineClock;
        std::uint32_t vddc;
    };
    const Level levels[] = {{0, 0, 20000, 0}, {0, 1, 40000, 1}, {1, 2, 50000, 0},
                            {3, 0, 30000, 3}, {5, 0, 60000, 2}, {4, 0, 0, 0}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.mode * 10 + l.level);
        EXPECT_EQ(table->GetEngineClock(l.mode, l.level), l.engineClock);
        EXPECT_EQ(table->GetVDDC(l.mode, l.level), l.vddc);
        EXPECT_EQ(table->GetMemoryClock(l.mode, l.level), 0u);
    }
    std::uint16_t count = 0;
    ASSERT_TRUE(table->GetNumDPMStates(1, &count));
    EXPECT_EQ(count, 3u);
    ASSERT_TRUE(table->GetNumDPMStates(4, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(table->GetNumDPMStates(6, &count));
    EXPECT_EQ(table->GetClockInfoEngineClock(), 20000u);
    EXPECT_EQ(table->GetClockInfoVDDC(), 0u);
    EXPECT_EQ(table->GetVDDNB(0, 1), 0.0);
    EXPECT_EQ(table->FindNonClockInfo(6), nullptr);
    EXPECT_EQ(LogLines("CGlentWattmodeTable::FindNonClockInfo() - mode = 6 out of range").size(),
              1u);
}

// Non-clock records of 12 bytes lie 12 bytes apart and carry no video clocks.
TEST_P(GLWattmodeTable, ShortNonClockRecordsLieTheirSizeApart)
{
    sim::WattmodeTable layout = ApuTable();
    layout.nonClockSize = 12;
    CWattmodeTable* table = Started(ApuTableBytes(layout));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNonClockInfoVer(), 1u);
    EXPECT_EQ(table->GetBootWMMode(), 2u);
    EXPECT_EQ(Query(*table, 1, 1),
              "Mode = 1 : PERFORMANCE_MODE, HD_STATE : INTERNAL_DISPLAY_ONLY, "
              "PCIE_LINK_WIDTH = x16\n"
              "    STATE = 0 : ENG = 400 MHz, VDDNB VID = 1\n"
              "    STATE = 1 : ENG = 600 MHz, VDDNB VID = 2\n"
              "    STATE = 2 : ENG = 500 MHz, VDDNB VID = 5\n");
    // Mode 3 is still the ULV state: the table-wide edit leaves it.
    ASSERT_TRUE(table->SetEngineClockAll(45000));
    EXPECT_EQ(table->GetEngineClock(3, 0), 30000u);
}

TEST_P(GLWattmodeTable, LevelEditsStoreTheirBits)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->SetEngineClock(0, 1, (1u << 24) + 5));
    EXPECT_EQ(table->GetEngineClock(0, 1), 5u);
    ASSERT_TRUE(table->SetVDDC(0, 1, 0x107));
    EXPECT_EQ(table->GetVDDC(0, 1), 0u);
    EXPECT_EQ(table->FindStateById(0, 1)[3], 7);
    EXPECT_FALSE(table->SetEngineClock(0, 2, 1));
    EXPECT_FALSE(table->SetMemoryClock(0, 0, 1));
    EXPECT_FALSE(table->SetVDDCI(0, 0, 1));
    EXPECT_EQ(LogLines("CGlentWattmodeTable::SetEngineClock() mode = 0, state = 2").size(), 1u);
}

// The table-wide edits leave the boot and ULV levels, and change nothing while a ULV record is
// also another level's.
TEST_P(GLWattmodeTable, TableWideEditsKeepBootAndUlvLevels)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->SetEngineClockAll(45000));
    ASSERT_TRUE(table->SetVDDCAll(2));
    EXPECT_EQ(table->GetEngineClock(1, 0), 45000u);
    EXPECT_EQ(table->GetVDDC(1, 2), 2u);
    EXPECT_EQ(table->GetEngineClock(3, 0), 30000u);
    EXPECT_EQ(table->GetVDDC(3, 0), 3u);
    // Record 0 is mode 0's and the boot mode's: the boot level is left, mode 0's is not.
    EXPECT_EQ(table->GetEngineClock(2, 0), 45000u);
}

TEST_P(GLWattmodeTable, TableWideEditsRefuseASharedUlvRecord)
{
    CWattmodeTable* shared = Started(ApuTableBytes(ApuTable(2)));
    ASSERT_NE(shared, nullptr);
    const std::vector<std::uint8_t> before(shared->GetTableData(),
                                           shared->GetTableData() + shared->GetTableSize());
    EXPECT_FALSE(shared->SetEngineClockAll(45000));
    EXPECT_FALSE(shared->SetVDDCAll(1));
    EXPECT_EQ(std::vector<std::uint8_t>(shared->GetTableData(),
                                        shared->GetTableData() + shared->GetTableSize()),
              before);
    EXPECT_EQ(LogLines("CGlentWattmodeTable::SetEngineClockAll() Cannot modify clock info entry. "
                       "Cross referenced entry : 2")
                  .size(),
              2u);
    EXPECT_FALSE(shared->SetMemoryClockAll(1));
    EXPECT_FALSE(shared->SetFlagInAllClockInfo(1, true));
    EXPECT_EQ(LogLines("CGlentWattmodeTable::SetFlagInAllClockInfo() not supported.").size(), 1u);
}

// The non-boot levels' VDDC indices, each once; the device's list holds them after the build.
TEST_P(GLWattmodeTable, VddcListHoldsEachIndexOnce)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    const std::vector<std::uint32_t> expected = {0, 1, 2, 5, 3};
    EXPECT_EQ(GlentBoard::Device().GetVDDCList(), expected);
    std::vector<std::uint32_t> list = expected;
    EXPECT_EQ(table->GetVDDCList(list), 5u);
    EXPECT_EQ(list, expected);
}

TEST_P(GLWattmodeTable, BootPatchTakesTheFirmwareEngineClock)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->PatchBootState());
    EXPECT_EQ(table->GetEngineClock(2, 0), kFirmwareEngineClock);
    EXPECT_EQ(table->GetEngineClock(1, 0), 40000u);
    EXPECT_EQ(LogLines("CGlentWattmodeTable::PatchBootState() - Patching boot state").size(), 1u);
}

TEST_P(GLWattmodeTable, BootPatchNeedsAFirmwareRevisionWithTheClock)
{
    GlentBoard board = Board(ApuTableBytes());
    (*board.image)["firmwareInfo"]["formatRevision"] = 1u;
    (*board.image)["firmwareInfo"]["contentRevision"] = 3u;
    ASSERT_NE(board.Start(), 0u);
    CWattmodeTable* table = GlentBoard::Device().GetWattmodeTable();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->PatchBootState());
    EXPECT_EQ(table->GetEngineClock(2, 0), 20000u);
    EXPECT_EQ(LogLines("CGlentWattmodeTable::PatchBootState() - Invalid TableFormatRevision or "
                       "TableContentRevision")
                  .size(),
              1u);
}

TEST_P(GLWattmodeTable, ModeTextsOfEachKind)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Query(*table, 2, 0),
              "Mode = 2 : PERFORMANCE_MODE, BOOT_STATE : SUPPORTS_VIDEO_PLAYBACK");
    EXPECT_EQ(Query(*table, 1, 1),
              "Mode = 1 : PERFORMANCE_MODE, HD_STATE : INTERNAL_DISPLAY_ONLY, "
              "PCIE_LINK_WIDTH = x16\n"
              "    STATE = 0 : ENG = 400 MHz, VDDNB VID = 1\n"
              "    STATE = 1 : ENG = 600 MHz, VDDNB VID = 2\n"
              "    STATE = 2 : ENG = 500 MHz, VDDNB VID = 5\n"
              "    DCLK = 400 Mhz, VCLK = 540 Mhz\n");
    EXPECT_EQ(Query(*table, 0, 2),
              "Mode = 0\n"
              "             Classification = 0x0001 {BATTERY_MODE}\n"
              "            Max Temperature = 80\n"
              "            Min Temperature = 0\n"
              "          Caps and Settings = 0x00000000 {}\n"
              "          clock state entry = 0\n"
              "           Clock Info Index = 0\n"
              "       Non Clock Info Index = 0\n"
              "               Engine Clock = 20000\n"
              "                  VDDNB VID = 0\n"
              "          clock state entry = 1\n"
              "           Clock Info Index = 1\n"
              "       Non Clock Info Index = 0\n"
              "               Engine Clock = 40000\n"
              "                  VDDNB VID = 1\n");
    EXPECT_EQ(Query(*table, 0, 3), Query(*table, 0, 2));
}

// The text is cut to the buffer's size less one and terminated; a size of 0 writes nothing; a
// mode past the states is refused.
TEST_P(GLWattmodeTable, ModeTextHonoursTheBuffer)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Query(*table, 2, 0, 9), "Mode = 2");
    EXPECT_EQ(Query(*table, 2, 0, 0), "");
    char buffer[8] = "kept";
    EXPECT_FALSE(table->QueryWMMode(buffer, sizeof buffer, 6, 0));
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(
        LogLines("CGlentWattmodeTable::QueryWMMode() - requested mode invalid, mode = 6").size(),
        1u);
}

TEST_P(GLWattmodeTable, DeviceWithoutATableAnswersNullOnce)
{
    GlentBoard board = GlentApuBoard(GetParam());
    ASSERT_NE(board.Start(), 0u);
    EXPECT_EQ(GlentBoard::Device().GetWattmodeTable(), nullptr);
    EXPECT_EQ(GlentBoard::Device().GetWattmodeTable(), nullptr);
    EXPECT_EQ(
        LogLines("CGlentGraphicsDevice::GetWattmodeTable() - cannot locate wattmode table").size(),
        1u);
    EXPECT_EQ(LogLines("== Wattmode Table ==").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Boards, GLWattmodeTable, ::testing::Values(kGlentId, kHobrinId),
                         [](const auto& board) { return std::string(BoardName(board.param)); });

}  // namespace
}  // namespace pravik::test
