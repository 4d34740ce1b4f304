// The Glent LCLK DPM control through the DPM and clock exports on simulated Glent and Hobrin
// APUs: the packed fields of the table image as they reach the RCU registers and SMU cells,
// the order the tables are read and written in, LCLK DPM switched through RCU 0x434 and SMU
// service 8, the LCLK change while DPM runs, and the settings file.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/frame/dpm_component.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/frame/pravik_dpm.h"
#include "pravik/platform/sim/glent/glent_lclk_blocks.h"
#include "tests/families/glent/glent_board.h"
#include "tests/support/hex_key.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kPattern = 0xA5A5A5A5;
constexpr std::uint32_t kCellPattern = 0xA5A5;
constexpr std::uint32_t kLclk = kLCLKComponent;
constexpr std::uint32_t kEnabled = 2;

// The export table ids.
enum class Table { kState, kPcie, kMonitor };

ExportResult SetField(DeviceHandle handle, Table table, std::uint32_t index, std::uint32_t field,
                      std::uint32_t value)
{
    switch (table) {
    case Table::kState:
        return PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, index, field, value);
    case Table::kPcie:
        return PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, index, field, value);
    default:
        return PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, index, field, value);
    }
}

ExportResult GetField(DeviceHandle handle, Table table, std::uint32_t index, std::uint32_t field,
                      std::uint32_t* value)
{
    switch (table) {
    case Table::kState:
        return PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, index, field, value);
    case Table::kPcie:
        return PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(handle, index, field, value);
    default:
        return PRAVIK_CLOCK_GetLCLKDPMAMSetting(handle, index, field, value);
    }
}

// Every table register holds the pattern: RCU 0x438-0x4E0 and SMU cells 0x33-0x5E.
GlentBoard PatternBoard(std::uint16_t deviceId,
                        nlohmann::json hostBridge = nlohmann::json::object())
{
    for (std::uint32_t cell = 0x33; cell <= 0x5E; ++cell) {
        hostBridge["smu_cells"][HexKey(cell)] = kCellPattern;
    }
    GlentBoard board = GlentApuBoard(deviceId, hostBridge);
    for (std::uint32_t reg = 0x438; reg <= 0x4E0; reg += 4) {
        board.block["rcu"][HexKey(reg)] = kPattern;
    }
    return board;
}

std::uint32_t Rcu(std::uint32_t reg)
{
    return GlentBoard::Registers().Blocks<sim::GlentDeviceBlocks>().Rcu().Read(reg);
}

void SetRcu(std::uint32_t reg, std::uint32_t value)
{
    GlentBoard::Registers().Blocks<sim::GlentDeviceBlocks>().Rcu().Write(reg, value);
}

// The SMU configuration register: two 16-bit cells.
std::uint32_t Smu(std::uint32_t reg)
{
    return HostBridge().SmuCell(reg) | HostBridge().SmuCell(reg + 1) << 16;
}

// The pattern again in every table register of the started board.
void FillPattern()
{
    for (std::uint32_t cell = 0x33; cell <= 0x5E; ++cell) {
        HostBridge().SetSmuCell(cell, kCellPattern);
    }
    for (std::uint32_t reg = 0x438; reg <= 0x4E0; reg += 4) {
        SetRcu(reg, kPattern);
    }
}

class GLLclkDpm : public ::testing::TestWithParam<std::uint16_t> {
protected:
    DeviceHandle Start(const GlentBoard& board)
    {
        const DeviceHandle handle = board.Start();
        EXPECT_NE(handle, 0u);
        return handle;
    }
    DeviceHandle StartPattern() { return Start(PatternBoard(GetParam())); }
};

struct PackCase {
    const char* name;
    Table table;
    std::uint32_t index;
    std::uint32_t field;
    std::uint32_t value;
    bool smu;
    std::uint32_t reg;
    std::uint32_t mask;
    std::uint32_t bits;  // the field's bits in the register
};

// Each field lands in its bits of its register; the rest of the register keeps what it held.
TEST_P(GLLclkDpm, FieldsLandInTheirBitsOfTheirRegisters)
{
    const PackCase cases[] = {
        {"DID of state 0, truncated", Table::kState, 0, 1, 0x1FF, false, 0x488, 0xFF000000,
         0xFF000000},
        {"DID of state 7", Table::kState, 7, 1, 0x26, false, 0x48C, 0xFF, 0x26},
        {"VID of state 5", Table::kState, 5, 3, 0x12, false, 0x498, 0x00FF0000, 0x00120000},
        {"VID of PCIe state 9", Table::kPcie, 9, 3, 0x34, false, 0x49C, 0x00FF0000, 0x00340000},
        {"raising threshold of state 2", Table::kState, 2, 5, 0x12345, false, 0x468, 0xFFFF,
         0x2345},
        {"lowering threshold of state 7", Table::kState, 7, 6, 0x4321, false, 0x47C, 0xFFFF0000,
         0x43210000},
        {"scaling period of state 3", Table::kState, 3, 7, 0x1111, false, 0x43C, 0xFFFF, 0x1111},
        {"scaling period of PCIe state 8", Table::kPcie, 8, 7, 0x2222, false, 0x448, 0xFFFF0000,
         0x22220000},
        {"CAC credits of state 0", Table::kState, 0, 8, 0x3333, false, 0x4AC, 0xFFFF0000,
         0x33330000},
        {"PCIe DID of state 5", Table::kPcie, 5, 1, 0x44, false, 0x4DC, 0x00FF0000, 0x00440000},
        {"tolerance of state 0", Table::kPcie, 0, 9, 0x55, false, 0x4CC, 0xFF00, 0x5500},
        {"tolerance of state 2", Table::kPcie, 2, 9, 0x56, false, 0x4D0, 0xFF000000, 0x56000000},
        {"tolerance of state 9", Table::kPcie, 9, 9, 0x57, false, 0x4D4, 0xFF, 0x57},
        {"down hysteresis of state 3", Table::kPcie, 3, 10, 0x66, false, 0x4C4, 0xFF, 0x66},
        {"down hysteresis of state 8", Table::kPcie, 8, 10, 0x67, false, 0x4CC, 0xFF000000,
         0x67000000},
        {"up hysteresis of state 4", Table::kPcie, 4, 11, 0x77, false, 0x450, 0xFF000000,
         0x77000000},
        {"VID bits 3:2 of state 1", Table::kPcie, 1, 12, 0x3, false, 0x494, 0x000C0000, 0x000C0000},
        {"lane counter 3", Table::kPcie, 3, 13, 0x8888, true, 0x57, 0xFFFF0000, 0x88880000},
        {"uptrend of entry 0", Table::kMonitor, 0, 14, 0x9999, true, 0x35, 0xFFFF, 0x9999},
        {"downtrend of entry 3, truncated", Table::kMonitor, 3, 15, 0x12345, true, 0x3B, 0xFFFF0000,
         0x23450000},
        {"time unit, truncated", Table::kMonitor, 0, 17, 0x1F, true, 0x33, 0x000F0000, 0x000F0000},
        {"time period", Table::kMonitor, 0, 16, 0x1234, true, 0x33, 0xFFFF, 0x1234},
    };
    const DeviceHandle handle = StartPattern();
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        FillPattern();
        ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
        ASSERT_EQ(SetField(handle, c.table, c.index, c.field, c.value), PRAVIK_RESULT_OK);
        std::uint32_t back = 0;
        ASSERT_EQ(GetField(handle, c.table, c.index, c.field, &back), PRAVIK_RESULT_OK);
        EXPECT_EQ(back, (c.bits & c.mask) >> std::countr_zero(c.mask));
        ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
        const std::uint32_t expected = (kPattern & ~c.mask) | c.bits;
        EXPECT_EQ(c.smu ? Smu(c.reg) : Rcu(c.reg), expected);
    }
}

struct RangeCase {
    Table table;
    std::uint32_t index;
    std::uint32_t field;
    const char* line;  // null: refused without a line
};

// The eight-state fields refuse states 8 and 9 with the operation's line, the ten-state ones
// take them; the monitor and lane-counter fields refuse silently.
TEST_P(GLLclkDpm, IndicesOutOfRangeAreRefused)
{
    const DeviceHandle handle = StartPattern();
    const RangeCase refused[] = {
        {Table::kState, 8, 1,
         "CGlentGNBDPMControl::GetFstateLCLKDID() - unexpected exception : "
         "invalid state"},
        {Table::kState, 9, 5,
         "CGlentGNBDPMControl::GetFstateActivityThresholdRaising() - "
         "unexpected exception : invalid state"},
        {Table::kState, 8, 8,
         "CGlentGNBDPMControl::GetFstateCACCredits() - unexpected "
         "exception : invalid state"},
        {Table::kPcie, 10, 10,
         "CGlentGNBDPMControl::GetPcieFstateDownHysteresis() - unexpected "
         "exception : invalid state"},
        {Table::kPcie, 10, 13, nullptr},
        {Table::kMonitor, 15, 15, nullptr},
    };
    for (const RangeCase& c : refused) {
        SCOPED_TRACE(c.field);
        const std::size_t before = LogLines("invalid state").size();
        std::uint32_t value = 0x5A;
        EXPECT_EQ(GetField(handle, c.table, c.index, c.field, &value), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(value, 0x5Au);
        EXPECT_EQ(LogLines("invalid state").size(), before + (c.line != nullptr ? 1 : 0));
        if (c.line != nullptr) {
            EXPECT_EQ(LogLines(c.line).size(), 1u);
        }
    }
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMPCIEStateInfo(handle, 9, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 9, 3, &value), PRAVIK_RESULT_OK);
    // Valid flags past state 7 read as 0 and set nothing, with success.
    value = 0x5A;
    EXPECT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 8, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 8, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
}

// The SMU configuration cells written since the trace line (write requests through 0x4D).
std::vector<std::uint32_t> SmuCellWritesFrom(std::size_t mark)
{
    constexpr std::uint32_t kWriteRequest = 1u << 25;
    std::vector<std::uint32_t> cells;
    const std::vector<std::string> lines = TraceLines();
    for (std::size_t i = mark; i < lines.size(); ++i) {
        const std::size_t at = lines[i].find("nbmisc WRITE index=0x4D value=");
        if (at == std::string::npos) {
            continue;
        }
        const std::uint32_t value =
            std::stoul(lines[i].substr(lines[i].find("value=") + 6), nullptr, 16);
        if ((value & kWriteRequest) != 0) {
            cells.push_back((value >> 16) & 0xFF);
        }
    }
    return cells;
}

std::vector<std::uint32_t> RegisterRun(std::uint32_t first, std::uint32_t count,
                                       std::uint32_t stride)
{
    std::vector<std::uint32_t> run;
    for (std::uint32_t i = 0; i < count; ++i) {
        run.push_back(first + i * stride);
    }
    return run;
}

std::vector<std::uint32_t> Joined(const std::vector<std::vector<std::uint32_t>>& runs)
{
    std::vector<std::uint32_t> joined;
    for (const auto& run : runs) {
        joined.insert(joined.end(), run.begin(), run.end());
    }
    return joined;
}

// The tables are read in the image's order and written in the hardware's.
TEST_P(GLLclkDpm, TablesMoveInTheirOrder)
{
    const DeviceHandle handle = StartPattern();
    std::size_t mark = TraceLines().size();
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    const std::vector<std::uint32_t> readOrder =
        Joined({{0x434, 0x490, 0x488, 0x48C, 0x494, 0x498, 0x49C},
                RegisterRun(0x460, 8, 4),
                RegisterRun(0x438, 5, 4),
                RegisterRun(0x4AC, 4, 4),
                RegisterRun(0x4D8, 3, 4),
                RegisterRun(0x4CC, 3, 4),
                RegisterRun(0x44C, 3, 4),
                {0x4C4, 0x4C8}});
    EXPECT_EQ(RegisterWrites(0x40, mark), readOrder);
    mark = TraceLines().size();
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    const std::vector<std::uint32_t> writeOrder = Joined({{0x490},
                                                          RegisterRun(0x460, 8, 4),
                                                          RegisterRun(0x494, 3, 4),
                                                          RegisterRun(0x4CC, 3, 4),
                                                          RegisterRun(0x44C, 3, 4),
                                                          {0x4C4, 0x4C8, 0x488, 0x48C},
                                                          RegisterRun(0x4D8, 3, 4),
                                                          RegisterRun(0x4AC, 4, 4),
                                                          RegisterRun(0x438, 5, 4)});
    EXPECT_EQ(RegisterWrites(0x40, mark), writeOrder);
    // The SMU cells, two to a register: the monitor (0x35-0x51), the timer (0x33), then the
    // lane counters.
    std::vector<std::uint32_t> expectedCells;
    for (const std::uint32_t reg :
         Joined({RegisterRun(0x35, 15, 2), {0x33}, RegisterRun(0x55, 5, 2)})) {
        expectedCells.push_back(reg);
        expectedCells.push_back(reg + 1);
    }
    EXPECT_EQ(SmuCellWritesFrom(mark), expectedCells);
}

TEST_P(GLLclkDpm, NothingIsWrittenBeforeTheTablesWereRead)
{
    const DeviceHandle handle = StartPattern();
    const std::size_t mark = TraceLines().size();
    EXPECT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(0x40, mark).empty());
    EXPECT_TRUE(SmuCellWritesFrom(mark).empty());
    // Enabling writes the tables first, so it fails too.
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(HostBridge().Services().empty());
    EXPECT_EQ(Rcu(0x434) & 1u, 0u);
}

// Switching LCLK DPM: off clears bit 0, asks for service 8 and reads the tables back; on
// writes them, sets bit 0 and asks for service 8. Asking for the state it is in does nothing.
TEST_P(GLLclkDpm, DpmSwitchesThroughTheControlRegisterAndServiceEight)
{
    GlentBoard board = PatternBoard(GetParam());
    board.block["rcu"]["0x434"] = "0x11";
    board.block["rcu"]["0x490"] = "0x1F";
    const DeviceHandle handle = Start(board);
    std::uint32_t status = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, kEnabled);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(HostBridge().Services().empty());

    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Rcu(0x434), 0x10u);
    EXPECT_EQ(GlentBoard::Registers().Blocks<sim::GlentLclkBlocks>().Applied(),
              std::vector<bool>{false});
    ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 0, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, 0), PRAVIK_RESULT_FAILED);

    // The tables were read back while off: a change reaches the hardware when DPM goes on.
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMStateInfo(handle, 1, 1, 0x30), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(Rcu(0x434), 0x11u);
    EXPECT_EQ(Rcu(0x488), (kPattern & 0xFF00FFFF) | 0x300000);
    EXPECT_EQ(HostBridge().Services(), (std::vector<std::uint32_t>{8, 8}));
    EXPECT_EQ(GlentBoard::Registers().Blocks<sim::GlentLclkBlocks>().Applied(),
              (std::vector<bool>{false, true}));
    // The current F-state and the PCIe F-state.
    SetRcu(0x304, 0x00070000);
    ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 1, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 4u);
    ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 2, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 7u);
}

// The mode: bit 1 of RCU 0x434 set is ORB/IOC activity (export 0), clear PCIe/BIF activity.
TEST_P(GLLclkDpm, ModeFollowsBitOneOfTheControlRegister)
{
    const DeviceHandle handle = StartPattern();
    std::uint32_t mode = 9;
    ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 3, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 1u);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 3, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Rcu(0x434), 0x2u);
    ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 3, &mode), PRAVIK_RESULT_OK);
    EXPECT_EQ(mode, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Rcu(0x434), 0x0u);
}

// A state's LCLK is the main PLL over its DID's divisor (DID 0 decodes to none); its voltage is
// the GNB level its VID names, in 100 uV.
TEST_P(GLLclkDpm, StateClockAndVoltageComeFromTheirCodes)
{
    GlentBoard board =
        PatternBoard(GetParam(), {{"d18f3", {{"0xD4", "0x50"}, {"0x15C", "0x1C44232C"}}}});
    board.block["rcu"]["0x488"] = "0x20000000";
    board.block["rcu"]["0x494"] = "0x03000000";
    const DeviceHandle handle = Start(board);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 0, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 320000u / 8);
    EXPECT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 1, 2, &value), PRAVIK_RESULT_FAILED);
    // VID 0x1C of level 3: 1.55 V less 28 steps of 12.5 mV.
    ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 0, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 12000u);
    // Byte 0 of state 1 names level 0, VID 0x2C.
    ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 1, 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 10000u);
}

// An LCLK change while DPM runs: DPM off (bit 0 clear, service 8, tables read), the DID written
// with its wait, every LCLK F-state given the DID and the highest GNB voltage level, DPM on.
TEST_P(GLLclkDpm, LinkClockChangeUnderDpmRewritesTheStates)
{
    // D18F3x15C: VIDs 0x2C, 0x23, 0x44 and 0x1C; the lowest VID, level 3, is the highest voltage.
    GlentBoard board =
        PatternBoard(GetParam(), {{"d18f3", {{"0xD4", "0x50"}, {"0x15C", "0x1C44232C"}}}});
    board.block["rcu"]["0x434"] = 1;
    const DeviceHandle handle = Start(board);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, 2, 40000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(0x182).size(), 1u);
    EXPECT_EQ(RegisterWrites(0x182).front() & 0x7F, 0x20u);
    EXPECT_EQ(Rcu(0x488), 0x20202020u);
    EXPECT_EQ(Rcu(0x48C), 0x20202020u);
    EXPECT_EQ(Rcu(0x494), 0x03030303u);
    EXPECT_EQ(Rcu(0x498), 0x03030303u);
    EXPECT_EQ(Rcu(0x49C), kPattern);
    EXPECT_EQ(Rcu(0x434) & 1u, 1u);
    EXPECT_EQ(HostBridge().Services(), (std::vector<std::uint32_t>{8, 8}));
    EXPECT_EQ(GlentBoard::Registers().Blocks<sim::GlentLclkBlocks>().Applied(),
              (std::vector<bool>{false, true}));
}

std::vector<std::string> FileLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The file: the header, 11 group comments and 150 records, every line ending in CR LF.
TEST_P(GLLclkDpm, SavedFileHasItsLinesInTheirOrder)
{
    GlentBoard board = PatternBoard(GetParam());
    board.block["rcu"]["0x488"] = "0x1A2B3C4D";
    const DeviceHandle handle = Start(board);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = FileLines(ReadFile("lclk.txt"));
    ASSERT_EQ(lines.size(), 165u);
    EXPECT_EQ(lines[0], ";========================================================");
    EXPECT_EQ(lines[1], "; GLENT GNB LCLK DPM CONFIG FILE (generated by pravik)");
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], "SIG=GNBLCLKDPM00");
    EXPECT_EQ(lines[4], "; AM_UP/DNTREND_COEFF,<entry id 0-14>,<coefficient value in decimal>");
    EXPECT_EQ(lines[5], "AM_UPTREND_COEFF,0,42405");
    EXPECT_EQ(lines[20], "AM_DNTREND_COEFF,0,42405");
    // The keys in order, each with its count of records.
    const std::pair<const char*, std::size_t> keys[] = {
        {"AM_UPTREND_COEFF,", 15},
        {"AM_DNTREND_COEFF,", 15},
        {"LCLK_ACTIVITY_THRESHOLD_RAISING,", 8},
        {"LCLK_ACTIVITY_THRESHOLD_LOWERING,", 8},
        {"PCIE_LNCNT_THRESHOLD,", 10},
        {"LCLK_DPM_VOLTAGE_LEVEL,", 10},
        {"LCLK_DPM_VOLTAGE_LEVEL_TE,", 10},
        {"LCLK_DPM_VOLTAGE_TOLERANCE,", 10},
        {"LCLK_DPM_STATE_SWITCH_UP_HYSTERESIS,", 10},
        {"LCLK_DPM_STATE_SWITCH_DN_HYSTERESIS,", 10},
        {"LCLK_DID,", 8},
        {"LCLK_DID_PCIE,", 10},
        {"LCLK_CAC_CREDITS_ORB,", 8},
        {"LCLK_SCALING_PERIOD,", 10},
        {"LCLK_STATE_VALID,", 8},
    };
    std::vector<std::string> records;
    std::size_t comments = 0;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        if (lines[i].rfind(';', 0) == 0) {
            ++comments;
        } else {
            records.push_back(lines[i]);
        }
    }
    EXPECT_EQ(comments, 11u);
    std::size_t at = 0;
    for (const auto& [key, count] : keys) {
        for (std::size_t index = 0; index < count; ++index, ++at) {
            ASSERT_LT(at, records.size());
            EXPECT_EQ(records[at].rfind(key + std::to_string(index) + ",", 0), 0u) << records[at];
        }
    }
    EXPECT_EQ(at, records.size());
    const std::vector<std::string> dids(records.begin() + 106, records.begin() + 110);
    EXPECT_EQ(dids, (std::vector<std::string>{"LCLK_DID,0,26", "LCLK_DID,1,43", "LCLK_DID,2,60",
                                              "LCLK_DID,3,77"}));
}

// A saved file loaded back gives the images again, the VID bytes' bits 3:2 included.
TEST_P(GLLclkDpm, LoadGivesBackWhatWasSaved)
{
    GlentBoard board = PatternBoard(GetParam());
    board.block["rcu"]["0x494"] = "0x0C0D0E0F";
    const DeviceHandle handle = Start(board);
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    for (std::uint32_t state = 0; state < 10; ++state) {
        ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, state, 3, 0), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMPCIEStateInfo(handle, state, 10, 0), PRAVIK_RESULT_OK);
    }
    ASSERT_EQ(PRAVIK_CLOCK_SetLCLKDPMAMSetting(handle, 14, 15, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "lclk.txt"), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "again.txt"), PRAVIK_RESULT_OK);
    EXPECT_EQ(ReadFile("again.txt"), ReadFile("lclk.txt"));
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Rcu(0x494), 0x0C0D0E0Fu);
    EXPECT_EQ(Rcu(0x4CC), kPattern);
    EXPECT_TRUE(LogLines("LoadConfiguration").empty());
}

struct LoadCase {
    const char* name;
    const char* text;
    ExportResult result;
    std::uint32_t did3;  // LCLK F-state 3's DID afterwards (0xA5: unchanged)
    std::vector<const char*> lines;
};

// The reader's rules and messages. Records take effect as they are read: a wrong signature
// fails the load and a line that is too long ends it, the records above either kept.
TEST_P(GLLclkDpm, LoadReadsRecordsAndRefusesBadFiles)
{
    const std::string longLine = "LCLK_DID,3,26" + std::string(287, ' ');
    const LoadCase cases[] = {
        {"empty", "", PRAVIK_RESULT_OK, 0xA5, {}},
        {"comments only", ";LCLK_DID,3,26\r\n; x\r\n", PRAVIK_RESULT_OK, 0xA5, {}},
        {"commas", "LCLK_DID,3,26\r\n", PRAVIK_RESULT_OK, 26, {}},
        {"equals and blanks, LF only",
         "SIG=GNBLCLKDPM00\nLCLK_DID==3 ,= 26\n",
         PRAVIK_RESULT_OK,
         26,
         {}},
        {"last line without a break", "LCLK_DID 3 27", PRAVIK_RESULT_OK, 27, {}},
        {"digits then other characters", "LCLK_DID,3x,28z\r\n", PRAVIK_RESULT_OK, 28, {}},
        {"two fields",
         "LCLK_DID,3\r\nLCLK_DID\r\n",
         PRAVIK_RESULT_OK,
         0xA5,
         {"CGlentGNBDPMControl::LoadConfiguration() - unexpected line : LCLK_DID,3"}},
        {"four fields",
         "LCLK_DID,3,26,1\r\n",
         PRAVIK_RESULT_OK,
         0xA5,
         {"CGlentGNBDPMControl::LoadConfiguration() - unexpected line : LCLK_DID,3,26,1"}},
        {"no number",
         "LCLK_DID,x,26\r\n",
         PRAVIK_RESULT_OK,
         0xA5,
         {"CGlentGNBDPMControl::LoadConfiguration() - unexpected line : LCLK_DID,x,26"}},
        {"number past 32 bits",
         "LCLK_DID,3,4294967296\r\n",
         PRAVIK_RESULT_OK,
         0xA5,
         {"CGlentGNBDPMControl::LoadConfiguration() - unexpected line : LCLK_DID,3,4294967296"}},
        {"comment after a blank",
         " ;LCLK_DID,3,26\r\n",
         PRAVIK_RESULT_OK,
         0xA5,
         {"CGlentGNBDPMControl::LoadConfiguration() - field name may not be recognized : "
          ";LCLK_DID"}},
        {"lower-case key",
         "lclk_did,3,26\r\n",
         PRAVIK_RESULT_OK,
         0xA5,
         {"CGlentGNBDPMControl::LoadConfiguration() - field name may not be recognized : "
          "lclk_did"}},
        {"index out of range",
         "LCLK_DID,8,26\r\nLCLK_DID,3,29\r\n",
         PRAVIK_RESULT_OK,
         29,
         {"CGlentGNBDPMControl::SetFstateLCLKDID() - unexpected exception : invalid state",
          "CGlentGNBDPMControl::LoadConfiguration() - field name may not be recognized : "
          "LCLK_DID"}},
        {"wrong signature",
         "LCLK_DID,3,26\r\nSIG=GNBLCLKDPM01\r\nLCLK_DID,3,29\r\n",
         PRAVIK_RESULT_FAILED,
         26,
         {"CGlentGNBDPMControl::LoadConfiguration() - config file signature incorrect, got = "
          "GNBLCLKDPM01"}},
        {"long line",
         nullptr,
         PRAVIK_RESULT_OK,
         26,
         {"CGlentGNBDPMControl::LoadConfiguration() - line 2 longer than 254 characters, the "
          "reading ends"}},
    };
    const DeviceHandle handle = StartPattern();
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "pattern.txt"), PRAVIK_RESULT_OK);
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "pattern.txt"),
                  PRAVIK_RESULT_OK);
        WriteFile("case.txt", c.text != nullptr
                                  ? std::string(c.text)
                                  : "LCLK_DID,3,26\r\n" + longLine + "\r\nLCLK_DID,3,29\r\n");
        const std::size_t logged = LogLines().size();
        EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "case.txt"), c.result);
        const std::vector<std::string> all = LogLines();
        std::vector<std::string> added;
        for (std::size_t i = logged; i < all.size(); ++i) {
            if (all[i].find("GNBDPMControl::") != std::string::npos) {
                added.push_back(all[i].substr(all[i].find("CGlentGNBDPMControl::")));
            }
        }
        EXPECT_EQ(added, std::vector<std::string>(c.lines.begin(), c.lines.end()));
        std::uint32_t did = 0;
        ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 3, 1, &did), PRAVIK_RESULT_OK);
        EXPECT_EQ(did, c.did3);
    }
}

// Neither the file nor its link is followed; a missing file is an Error line.
TEST_P(GLLclkDpm, FilesAreOpenedWithoutFollowingLinks)
{
    const DeviceHandle handle = StartPattern();
    ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
    WriteFile("real.txt", "LCLK_DID,3,26\r\n");
    std::filesystem::create_symlink("real.txt", "link.txt");
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "link.txt"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(
        LogLines("CGlentGNBDPMControl::LoadConfiguration() - fail to load file : link.txt").size(),
        1u);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMLoadSettingsFromFile(handle, "missing.txt"),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_LCLKDPMSaveSettingsToFile(handle, "link.txt"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("CGlentGNBDPMControl::SaveConfiguration() - fail to create file : link.txt")
                  .size(),
              1u);
    EXPECT_EQ(ReadFile("real.txt"), "LCLK_DID,3,26\r\n");
    std::uint32_t did = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 3, 1, &did), PRAVIK_RESULT_OK);
    EXPECT_EQ(did, 0xA5u);
}

// Both APUs of the shipped machine: their tables as the machine file gives them, the mode of
// RCU 0x434 bit 1, and LCLK DPM switched on with the highest valid F-state current.
TEST(GLLclkDpmMachine, TheShippedBoardsRunLclkDpm)
{
    InstallShippedMachine("glent");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    const std::uint32_t highestValid[] = {7, 5};
    for (std::uint32_t index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        DeviceHandle handle = 0;
        ASSERT_EQ(PRAVIK_GetDevice(index, &handle), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_CLOCK_UpdateLCLKDPMTable(handle, 0), PRAVIK_RESULT_OK);
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 0, 1, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, 0x40u);
        ASSERT_EQ(PRAVIK_CLOCK_GetLCLKDPMStateInfo(handle, 3, 3, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, 3u);
        ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 3, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, 0u);
        ASSERT_EQ(PRAVIK_CLOCK_SetDPMControl(handle, kLclk, 0, kEnabled), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_CLOCK_GetDPMStatus(handle, kLclk, 1, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, highestValid[index]);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, GLLclkDpm, ::testing::Values(kGlentId, kHobrinId),
                         [](const auto& board) { return std::string(BoardName(board.param)); });

}  // namespace
}  // namespace pravik::test
