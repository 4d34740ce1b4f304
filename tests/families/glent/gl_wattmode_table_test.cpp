// The Glent power-state table of simulated Glent and Hobrin APUs' video BIOS images: the
// formats it takes, the modes and levels of the variable layout at the entry sizes the header
// gives, the engine clock and VDDC index of a level, the table-wide edits and their ULV guard,
// the VDDC list, the boot-state patch, the mode texts and the text override file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/wattmode_table_builder.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/shipped_machine.h"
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

// A board of the APU whose image holds the table as table 15.
class GLTableStart {
public:
    virtual ~GLTableStart() = default;

protected:
    virtual std::uint16_t DeviceId() const = 0;
    GlentBoard Board(const std::vector<std::uint8_t>& table)
    {
        GlentBoard board = GlentApuBoard(DeviceId());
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

class GLWattmodeTable : public ::testing::TestWithParam<std::uint16_t>, protected GLTableStart {
protected:
    std::uint16_t DeviceId() const override { return GetParam(); }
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

// An edit writes clock-info records, which can hold the bytes that place a state's records: the
// mode text reads no record those bytes put outside the table.
TEST_P(GLWattmodeTable, ModeTextRefusesALevelWhoseRecordLiesOutside)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    std::uint8_t* bytes = table->GetTableData();
    const std::size_t states = bytes[9] | bytes[10] << 8;
    bytes[states + 1 + 2] = 0xFF;  // mode 0, level 0: clock-info record 255
    char buffer[8] = "kept";
    EXPECT_FALSE(table->QueryWMMode(buffer, sizeof buffer, 0, 2));
    EXPECT_STREQ(buffer, "kept");
    EXPECT_EQ(LogLines("CGlentWattmodeTable::QueryWMMode() - mode = 0 : a clock-info record lies "
                       "outside the table")
                  .size(),
              1u);
    EXPECT_TRUE(Query(*table, 1, 0).starts_with("Mode = 1 : "));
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

// The override file of ApuTable(): mode 4 has no levels; records 0 to 4 are in use.
const std::string kApuTableText =
    "[mode 0]\nClock Info Index [0] = 0\nClock Info Index [1] = 1\n\n"
    "[mode 1]\nClock Info Index [0] = 1\nClock Info Index [1] = 2\nClock Info Index [2] = 4\n\n"
    "[mode 2]\nClock Info Index [0] = 0\n\n"
    "[mode 3]\nClock Info Index [0] = 3\n\n"
    "[mode 4]\n\n"
    "[mode 5]\nClock Info Index [0] = 2\n\n"
    "[CLOCK ARRAY 0]\nEngine Clock = 20000\nVDDC Index = 0\nTDP Limit = 16\n\n"
    "[CLOCK ARRAY 1]\nEngine Clock = 40000\nVDDC Index = 1\nTDP Limit = 16\n\n"
    "[CLOCK ARRAY 2]\nEngine Clock = 60000\nVDDC Index = 2\nTDP Limit = 16\n\n"
    "[CLOCK ARRAY 3]\nEngine Clock = 30000\nVDDC Index = 3\nTDP Limit = 16\n\n"
    "[CLOCK ARRAY 4]\nEngine Clock = 50000\nVDDC Index = 5\nTDP Limit = 16\n\n";
const std::string kBlockTwo =
    "[CLOCK ARRAY 2]\nEngine Clock = 60000\nVDDC Index = 2\nTDP Limit = 16\n";

std::string ReadTextFile(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::uint8_t> TableBytes(CWattmodeTable& table)
{
    return {table.GetTableData(), table.GetTableData() + table.GetTableSize()};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The export writes the file; the override reads the unedited file back onto the same records.
TEST_P(GLWattmodeTable, TheDumpExportWritesTheFileThatReadsBackUnchanged)
{
    const DeviceHandle handle = Board(ApuTableBytes()).Start();
    ASSERT_NE(handle, 0u);
    CWattmodeTable* table = GlentBoard::Device().GetWattmodeTable();
    ASSERT_NE(table, nullptr);
    const std::vector<std::uint8_t> before = TableBytes(*table);
    ASSERT_EQ(PRAVIK_WM_DumpWMTableForOverride(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(ReadTextFile("wmtable.txt"), kApuTableText);
    ASSERT_TRUE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(TableBytes(*table), before);
    EXPECT_EQ(LogLines("(Debug) Overriding wattmode table with the following values:").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) state [").size(), 8u) << "one line per level";
    EXPECT_EQ(LogLines("(Debug) state [2] ENG = 600 VDDC Index = 2 TDP Limit = 16").size(), 2u);
}

struct BlockEdit {
    const char* name;
    std::string block;
    const char* line;
    std::uint32_t engineClock;
    std::uint32_t vddcIndex;
};

class GLWattmodeTableEdit : public ::testing::TestWithParam<BlockEdit>, protected GLTableStart {
protected:
    std::uint16_t DeviceId() const override { return kGlentId; }
};

// An edited block changes both levels on record 2 (mode 1 level 1, mode 5 level 0); values are
// cut to their fields' 24, 8 and 16 bits.
TEST_P(GLWattmodeTableEdit, AnEditedBlockChangesEveryLevelOfItsRecord)
{
    const BlockEdit& edit = GetParam();
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    WriteTextFile("edited.txt", Replaced(kApuTableText, kBlockTwo, edit.block));
    ASSERT_TRUE(table->OverrideWMTable("edited.txt"));
    EXPECT_EQ(LogLines(std::string("(Debug) ") + edit.line).size(), 2u);
    for (const auto& [mode, level] : {std::pair{1u, 1u}, {5u, 0u}}) {
        EXPECT_EQ(table->GetEngineClock(mode, level), edit.engineClock);
        EXPECT_EQ(table->GetVDDC(mode, level), edit.vddcIndex);
    }
    EXPECT_EQ(table->GetEngineClock(0, 0), 20000u) << "other records stay";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, GLWattmodeTableEdit,
    ::testing::Values(
        BlockEdit{"EngineClock",
                  "[CLOCK ARRAY 2]\nEngine Clock = 30000\nVDDC Index = 2\nTDP Limit = 16\n",
                  "state [2] ENG = 300 VDDC Index = 2 TDP Limit = 16", 30000, 2},
        BlockEdit{"FieldsCutToTheirWidths",
                  "[CLOCK ARRAY 2]\nEngine Clock = 16822216\nVDDC Index = 257\n"
                  "TDP Limit = 65537\n",
                  "state [2] ENG = 450 VDDC Index = 1 TDP Limit = 1", 45000, 1},
        BlockEdit{"OtherSpacing",
                  "  [CLOCK   ARRAY 2]\r\nEngine\tClock =  70000 \r\nVDDC Index = 3\nTDP Limit = 9",
                  "state [2] ENG = 700 VDDC Index = 3 TDP Limit = 9", 70000, 3}),
    [](const auto& edit) { return std::string(edit.param.name); });

// Levels on records 3 and 1 only: the blocks go to the records their headers name, and a block
// of a record no level uses changes nothing.
TEST_P(GLWattmodeTable, BlocksApplyToTheRecordTheirHeaderNames)
{
    sim::WattmodeTable layout = ApuTable();
    layout.states = {{0, {3}}, {2, {1}}};
    CWattmodeTable* table = Started(sim::WattmodeTableBytes(layout));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->DumpWMTableForOverride(nullptr));
    const std::string dump = ReadTextFile("wmtable.txt");
    EXPECT_EQ(dump,
              "[mode 0]\nClock Info Index [0] = 3\n\n[mode 1]\nClock Info Index [0] = 1\n\n"
              "[CLOCK ARRAY 1]\nEngine Clock = 40000\nVDDC Index = 1\nTDP Limit = 16\n\n"
              "[CLOCK ARRAY 3]\nEngine Clock = 30000\nVDDC Index = 3\nTDP Limit = 16\n\n");
    const std::vector<std::uint8_t> before = TableBytes(*table);
    ASSERT_TRUE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(TableBytes(*table), before) << "unedited, nothing moves to a neighbour";

    WriteTextFile("wmtable.txt",
                  Replaced(dump, "Engine Clock = 30000", "Engine Clock = 35000") +
                      "[CLOCK ARRAY 0]\nEngine Clock = 1\nVDDC Index = 1\nTDP Limit = 1\n");
    ASSERT_TRUE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(table->GetEngineClock(0, 0), 35000u);
    EXPECT_EQ(table->GetEngineClock(1, 0), 40000u);
    EXPECT_EQ(LogLines("(Warning) CGlentWattmodeTable::OverrideWMTable() - no level uses clock "
                       "info index 0, its block is skipped")
                  .size(),
              1u);
}

struct BadFile {
    const char* name;
    std::function<std::string(const std::string& dump)> text;
};

class GLWattmodeTableBadFile : public ::testing::TestWithParam<BadFile>, protected GLTableStart {
protected:
    std::uint16_t DeviceId() const override { return kGlentId; }
};

// Block 0 edited first: a file that does not read to its end applies none of its blocks.
TEST_P(GLWattmodeTableBadFile, ChangesNothing)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    const std::vector<std::uint8_t> before = TableBytes(*table);
    const std::string edited = Replaced(kApuTableText, "Engine Clock = 20000", "Engine Clock = 1");
    WriteTextFile("wmtable.txt", GetParam().text(edited));
    EXPECT_FALSE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(TableBytes(*table), before);
    EXPECT_EQ(LogLines("(Error) CGlentWattmodeTable::OverrideWMTable() - wmtable.txt refused: a "
                       "clock block does not read")
                  .size(),
              1u);
    EXPECT_TRUE(LogLines("(Debug) state [").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, GLWattmodeTableBadFile,
    ::testing::Values(BadFile{"ABlockCutShort",
                              [](const std::string& dump) {
                                  return Replaced(dump, "TDP Limit = 16\n\n", "");
                              }},
                      BadFile{"AHeaderWithoutItsIndex",
                              [](const std::string& dump) { return dump + "[CLOCK ARRAY]\n"; }},
                      BadFile{"AValueThatIsNoNumber",
                              [](const std::string& dump) {
                                  return Replaced(dump, "VDDC Index = 5", "VDDC Index = five");
                              }},
                      BadFile{"ANumberPast32Bits",
                              [](const std::string& dump) {
                                  return Replaced(dump, "Engine Clock = 50000",
                                                  "Engine Clock = 4294967296");
                              }},
                      BadFile{"AWordPast255Characters",
                              [](const std::string& dump) {
                                  return Replaced(dump, "Engine Clock = 50000",
                                                  std::string(300, 'E') + " Clock = 50000");
                              }}),
    [](const auto& file) { return std::string(file.param.name); });

// An empty file reads to its end; a missing file, or a link at the fixed name, does not open.
// The dump replaces a link rather than writing through it.
TEST_P(GLWattmodeTable, OnlyARegularFileIsRead)
{
    CWattmodeTable* table = Started();
    ASSERT_NE(table, nullptr);
    const std::vector<std::uint8_t> before = TableBytes(*table);
    const std::string failedOpen =
        "(Error) CGlentWattmodeTable::OverrideWMTable() - failed to open file : wmtable.txt";
    EXPECT_FALSE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(LogLines(failedOpen).size(), 1u);

    WriteTextFile("wmtable.txt", "");
    EXPECT_TRUE(table->OverrideWMTable(nullptr));
    std::filesystem::remove("wmtable.txt");
    WriteTextFile("target.txt",
                  Replaced(kApuTableText, "Engine Clock = 20000", "Engine Clock = 1"));
    std::filesystem::create_symlink("target.txt", "wmtable.txt");
    EXPECT_FALSE(table->OverrideWMTable(nullptr));
    EXPECT_EQ(LogLines(failedOpen).size(), 2u);
    EXPECT_EQ(TableBytes(*table), before);

    ASSERT_TRUE(table->DumpWMTableForOverride(nullptr));
    EXPECT_FALSE(std::filesystem::is_symlink("wmtable.txt"));
    EXPECT_EQ(ReadTextFile("wmtable.txt"), kApuTableText);
    EXPECT_EQ(ReadTextFile("target.txt"),
              Replaced(kApuTableText, "Engine Clock = 20000", "Engine Clock = 1"));
}

// The Glent APU of the shipped machine reads table 15 of its image in the C000 shadow: boot,
// battery, performance and an HD video state on 8-byte clock-info records.
TEST(GLWattmodeTableMachine, TheShippedGlentLoadsTheTableOfItsImage)
{
    InstallShippedMachine("glent");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    CWattmodeTable* table = GlentBoard::Device().GetWattmodeTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetNumWMModes(), 4u);
    EXPECT_EQ(table->GetBootWMMode(), 0u);
    EXPECT_EQ(table->GetEngineClock(2, 2), 50000u);
    EXPECT_EQ(table->GetVDDC(3, 1), 2u);
    EXPECT_EQ(GlentBoard::Device().GetVDDCList(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Boards, GLWattmodeTable, ::testing::Values(kGlentId, kHobrinId),
                         [](const auto& board) { return std::string(BoardName(board.param)); });

}  // namespace
}  // namespace pravik::test
