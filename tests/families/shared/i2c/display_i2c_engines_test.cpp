// The display I2C engines (GENERIC on most lines, DC on line 4) through the I2C exports on the
// boards of every family that builds them, rows of board and engine layout: what a transfer
// programs and what reaches a register-pointer chip on the line, the splitting into buffer
// loads, the DC engine, the clock's prescale, the refusals and the pin selection given back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/families/ravo/ravo_board.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/families/varrow/varrow_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kModeWhole = 0;
constexpr std::uint32_t kModeOpen = 1;
constexpr std::uint32_t kDCLine = 4;
constexpr std::uint8_t kChip = 0xE0;

// Dword indices of the engines' registers.
struct EngineRegisters {
    std::uint32_t genericSpeed;
    std::uint32_t genericTransaction;
    std::uint32_t genericData;
    std::uint32_t pinSelect;
    std::uint32_t dcConfig;
    std::uint32_t dcTransaction;
    std::uint32_t dcData;
    std::uint32_t clockMultiplier;
    // The configuration bits a DC transfer sets.
    std::uint32_t dcConfigBits;
};

constexpr EngineRegisters kEarlierEngines = {.genericSpeed = 8035,
                                             .genericTransaction = 8037,
                                             .genericData = 8038,
                                             .pinSelect = 8039,
                                             .dcConfig = 8014,
                                             .dcTransaction = 8025,
                                             .dcData = 8029,
                                             .clockMultiplier = 311,
                                             .dcConfigBits = 0x22222};
constexpr EngineRegisters kLaterEngines = {.genericSpeed = 6199,
                                           .genericTransaction = 6201,
                                           .genericData = 6202,
                                           .pinSelect = 6203,
                                           .dcConfig = 6171,
                                           .dcTransaction = 6191,
                                           .dcData = 6195,
                                           .clockMultiplier = 315,
                                           .dcConfigBits = 0x12222222};

struct EngineRow {
    const char* name;
    // The board with the registers (dword index: value) and display I2C lines given.
    std::function<GpuBoard(const nlohmann::json& registers, const nlohmann::json& i2c)> board;
    const char* className;
    EngineRegisters registers;
    // A GENERIC line of the device's list and its pad pair.
    std::uint32_t line;
    std::uint32_t pads;
    // The 50 kHz prescale from the board's reference clock, and the clock read back at 100 kHz
    // with the reference multiplier set.
    std::uint32_t prescale;
    std::uint32_t doubled;
    // The later engines: the address alone is a transaction of its own; line 4 is only on the
    // debug list.
    bool laterEngine;
};

void PrintTo(const EngineRow& row, std::ostream* out)
{
    *out << row.name;
}

template <class Board>
GpuBoard WithParts(Board board, const nlohmann::json& registers, const nlohmann::json& i2c)
{
    board.registers = registers;
    board.i2c = i2c;
    return board;
}

template <class Board>
auto Plain(std::uint16_t deviceId)
{
    return [deviceId](const nlohmann::json& registers, const nlohmann::json& i2c) {
        return WithParts(Board(deviceId), registers, i2c);
    };
}

GpuBoard Gorvale(const nlohmann::json& registers, const nlohmann::json& i2c)
{
    return WithParts(BorrakBoard(), registers, i2c);
}

GpuBoard Varrow(const nlohmann::json& registers, const nlohmann::json& i2c)
{
    return WithParts(VarrowChipBoard(), registers, i2c);
}

// A register-pointer chip at 0xE0 on each line whose register r holds r ^ 0xA5.
nlohmann::json ChipsOnLines(std::initializer_list<std::uint32_t> lines)
{
    nlohmann::json registers = nlohmann::json::object();
    for (unsigned r = 0; r < 0x40; ++r) {
        registers[std::to_string(r)] = r ^ 0xA5u;
    }
    nlohmann::json i2c = nlohmann::json::object();
    for (const std::uint32_t line : lines) {
        i2c[std::to_string(line)] = {
            {"chips",
             {{{"chip", "register_pointer"}, {"address", "0xE0"}, {"registers", registers}}}}};
    }
    return i2c;
}

CI2CControl& Control()
{
    return *CTool::Instance().GetDevice(0)->GetI2CControl();
}

sim::GpuRegisterModel& Model()
{
    return *sim::FindModel<sim::GpuRegisterModel>(*sim::ActiveMachine(), kBoardRegisterBar);
}

sim::RegisterPointerChip& ChipAt(std::uint32_t line)
{
    return dynamic_cast<sim::RegisterPointerChip&>(*Model().I2C().ChipAt(line, kChip));
}

std::size_t Mark()
{
    return TraceLines().size();
}

std::string LowerHex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

class DisplayI2CEngines : public testing::TestWithParam<EngineRow> {
protected:
    void Start(const nlohmann::json& registers = nlohmann::json::object())
    {
        handle = GetParam().board(registers, ChipsOnLines({GetParam().line, kDCLine})).Start();
        ASSERT_NE(handle, 0u);
    }
    const EngineRegisters& Regs() const { return GetParam().registers; }
    std::string Line() const { return "line=" + std::to_string(GetParam().line) + " "; }
    static std::uint32_t Peek(std::uint32_t index) { return Model().PeekIndex(index); }
    static void Poke(std::uint32_t index, std::uint32_t value) { Model().PokeIndex(index, value); }
    // The register pointer set to the register with an open write.
    void Point(std::uint8_t reg) const
    {
        std::uint8_t pointer[] = {kChip, reg};
        std::uint32_t status = 99;
        ASSERT_EQ(DCI2C_SetData(handle, 2, pointer, kModeOpen, &status), PRAVIK_RESULT_OK);
        ASSERT_EQ(status, 0u);
    }

    DeviceHandle handle = 0;
};

TEST_P(DisplayI2CEngines, WriteAndReadReachTheChipThroughTheGenericEngine)
{
    const EngineRow& row = GetParam();
    Start();
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    EXPECT_EQ(Peek(Regs().pinSelect), row.pads);

    std::size_t mark = Mark();
    std::uint8_t bytes[] = {kChip, 0x10, 0x5A};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(ChipAt(row.line).Register(0x10), 0x5A);
    EXPECT_EQ(RegisterWrites(Regs().genericData, mark),
              (std::vector<std::uint32_t>{0x8000E000, 0x80011000, 0x5A00}));
    EXPECT_EQ(RegisterWrites(Regs().genericTransaction, mark),
              std::vector<std::uint32_t>{0x00023100});
    EXPECT_EQ(TraceLines(Line() + "S E0+ 10+ 5A+ P").size(), 1u);
    EXPECT_EQ(
        TraceLines("tamsel_i2c GENERIC " + Line() + "transaction=0x23100 -> status=0x10").size(),
        1u);

    Point(0x0E);
    mark = Mark();
    std::array<std::uint8_t, 4> buffer{};
    buffer.fill(0xEE);
    ASSERT_EQ(DCI2C_GetData(handle, 0xE1, 3, buffer.data(), kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x0E ^ 0xA5, 0x0F ^ 0xA5, 0x5A, 0xEE}));
    EXPECT_EQ(RegisterWrites(Regs().genericTransaction, mark),
              std::vector<std::uint32_t>{0x00033101});
    EXPECT_EQ(TraceLines(Line() + "S E0+ 0E+ Sr E1+ r:AB r:AA r:5A P").size(), 1u);
}

// Transactions of at most 16 buffer entries, the address taking one entry of the first; a
// read's earlier transactions ask for more.
TEST_P(DisplayI2CEngines, TransfersAreSplitIntoBufferLoads)
{
    const EngineRow& row = GetParam();
    Start();
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    struct Case {
        std::uint32_t bytes;
        std::vector<std::uint32_t> writes;
        std::vector<std::uint32_t> reads;
    };
    const std::vector<std::uint32_t> addressOnly =
        row.laterEngine ? std::vector<std::uint32_t>{0x00003100} : std::vector<std::uint32_t>{};
    const Case cases[] = {
        {1, {0x00013100}, {0x00013101}},
        {15, {0x000F3100}, {0x000F3101}},
        {16, {0x000F1100, 0x00002100}, {0x000F1301, 0x00002101}},
        {40, {0x000F1100, 0x000F0100, 0x00082100}, {0x000F1301, 0x000F0301, 0x00082101}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("bytes " + std::to_string(test.bytes));
        // The register pointer, then the data bytes from register 0x20 on.
        std::array<std::uint8_t, 42> bytes{};
        bytes[0] = kChip;
        bytes[1] = 0x20;
        for (std::size_t i = 2; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(0x30 + i);
        }
        std::size_t mark = Mark();
        std::uint32_t status = 99;
        ASSERT_EQ(DCI2C_SetData(handle, test.bytes + 1, bytes.data(), kModeWhole, &status),
                  PRAVIK_RESULT_OK);
        std::vector<std::uint32_t> writes = RegisterWrites(Regs().genericTransaction, mark);
        EXPECT_EQ(writes, test.writes);
        for (std::uint32_t i = 1; i < test.bytes; ++i) {
            EXPECT_EQ(ChipAt(row.line).Register(static_cast<std::uint8_t>(0x20 + i - 1)),
                      bytes[i + 1]);
        }

        Point(0x00);
        mark = Mark();
        std::array<std::uint8_t, 48> buffer{};
        buffer.fill(0xEE);
        ASSERT_EQ(DCI2C_GetData(handle, 0xE1, test.bytes, buffer.data(), kModeWhole, &status),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(RegisterWrites(Regs().genericTransaction, mark), test.reads);
        EXPECT_EQ(buffer[0], 0xA5);
        EXPECT_EQ(buffer[test.bytes], 0xEE);
    }

    const std::size_t mark = Mark();
    std::uint8_t address[] = {kChip};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 1, address, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(Regs().genericTransaction, mark), addressOnly);
    EXPECT_EQ(TraceLines(Line() + "S E0+ P").size(), row.laterEngine ? 1u : 0u);
}

TEST_P(DisplayI2CEngines, AbsentChipNaksTheAddress)
{
    const EngineRow& row = GetParam();
    Start();
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    const std::string nak =
        std::string(row.className) + "::WriteI2CData() - I2C error occurred : I2C_NAK ";
    const std::size_t naks = LogLines(nak).size();
    std::uint8_t bytes[] = {0xB0, 0x10, 0x5A};
    I2CResult status = 0;
    EXPECT_FALSE(Control().SetData(3, bytes, kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNak);
    EXPECT_EQ(LogLines(nak).size(), naks + 1);
    EXPECT_EQ(TraceLines(Line() + "S B0- P").size(), 1u);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(Control().GetData(0xB1, 4, buffer.data(), kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNak);
}

// A byte count below 1 (not even the address) never reaches the engine.
TEST_P(DisplayI2CEngines, WriteWithoutBytesIsRefusedBeforeTheEngine)
{
    const EngineRow& row = GetParam();
    Start();
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    const std::size_t mark = Mark();
    std::uint8_t bytes[] = {kChip};
    std::uint32_t status = 99;
    EXPECT_EQ(DCI2C_SetData(handle, 0, bytes, kModeWhole, &status), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(RegisterWrites(Regs().genericTransaction, mark).empty());
    EXPECT_TRUE(RegisterWrites(Regs().genericData, mark).empty());
    EXPECT_EQ(
        LogLines(std::string(row.className) + "::WriteI2CData() - byte count 0 refused").size(),
        1u);
}

TEST_P(DisplayI2CEngines, DCEngineCarriesLineFour)
{
    const EngineRow& row = GetParam();
    Start();
    // The later devices list line 4 for debugging only.
    EXPECT_EQ(Control().SetDDCLine(kDCLine), !row.laterEngine);
    ASSERT_TRUE(row.laterEngine ? Control().SetLine_Debug(kDCLine) : Control().SetDDCLine(kDCLine));
    EXPECT_EQ(Peek(Regs().pinSelect), 0x4142u);

    std::size_t mark = Mark();
    std::uint8_t bytes[] = {kChip, 0x05, 0x77};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(ChipAt(kDCLine).Register(0x05), 0x77);
    EXPECT_EQ(RegisterWrites(Regs().dcTransaction, mark), std::vector<std::uint32_t>{0x00023000});
    EXPECT_EQ(RegisterWrites(Regs().dcData, mark),
              (std::vector<std::uint32_t>{0x8000E000, 0x0500, 0x7700}));
    EXPECT_TRUE(RegisterWrites(Regs().genericTransaction, mark).empty());
    EXPECT_EQ(TraceLines("tamsel_i2c DC line=4 transaction=0x23000 -> ").size(), 1u);
    EXPECT_EQ(Peek(Regs().dcConfig) & Regs().dcConfigBits, Regs().dcConfigBits);

    Point(0x06);
    mark = Mark();
    std::array<std::uint8_t, 3> buffer{};
    ASSERT_EQ(DCI2C_GetData(handle, 0xE1, 3, buffer.data(), kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(Regs().dcTransaction, mark), std::vector<std::uint32_t>{0x00033001});
    EXPECT_EQ(RegisterWrites(Regs().dcData, mark).back(), 0x80010001u);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 3>{0x06 ^ 0xA5, 0x07 ^ 0xA5, 0x08 ^ 0xA5}));
    EXPECT_EQ(TraceLines("line=4 S E0+ 06+ Sr E1+ r:A3 r:A2 r:AD P").size(), 1u);
}

TEST_P(DisplayI2CEngines, ClockReadsBackThroughThePrescale)
{
    const EngineRow& row = GetParam();
    Start();
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    EXPECT_EQ(Peek(Regs().genericSpeed) >> 16, row.prescale);
    EXPECT_EQ(LogLines(std::string(row.className) + "::GENERIC_I2C_SetClock - Prescale = 0x" +
                       LowerHex(row.prescale))
                  .size(),
              2u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_I2C_SetI2CClock(handle, 100, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 100u);
    EXPECT_EQ(Peek(Regs().genericSpeed) >> 16, row.prescale / 2);

    // 0 kHz is refused and writes nothing.
    const std::size_t mark = Mark();
    ASSERT_EQ(PRAVIK_I2C_SetI2CClock(handle, 0, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 100u);
    EXPECT_TRUE(RegisterWrites(Regs().genericSpeed, mark).empty());
    EXPECT_EQ(
        LogLines(std::string(row.className) + "::SetI2CClock - clock of 0 kHz refused").size(), 1u);

    // The reference multiplier doubles the clock read; a prescale of 0 reads as 1.
    Poke(Regs().clockMultiplier, 1u << 16);
    EXPECT_EQ(Control().GetI2CClock(), row.doubled);
    Poke(Regs().genericSpeed, 0);
    Poke(Regs().clockMultiplier, 0);
    EXPECT_EQ(Control().GetI2CClock(), row.prescale * 50);
}

TEST_P(DisplayI2CEngines, ClockMultiplierAtStartDoublesThePrescale)
{
    const EngineRow& row = GetParam();
    Start({{std::to_string(Regs().clockMultiplier), "0x10000"}});
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    EXPECT_EQ(Peek(Regs().genericSpeed) >> 16, row.prescale * 2);
    EXPECT_EQ(GetI2CClock(handle), 50u);
}

TEST_P(DisplayI2CEngines, TheEndOfTheLibraryGivesThePinSelectionBack)
{
    const EngineRow& row = GetParam();
    Start({{std::to_string(Regs().pinSelect), "0x1234"}});
    ASSERT_TRUE(Control().SetDDCLine(row.line));
    EXPECT_EQ(Peek(Regs().pinSelect), row.pads);
    ASSERT_EQ(PRAVIK_Configure(0x20), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);
    EXPECT_EQ(Peek(Regs().pinSelect), 0x1234u);
}

const EngineRow kEngineRows[] = {
    {"Sorlen", Plain<SorlenBoard>(kJostraId), "CUlmarI2CControl", kEarlierEngines, 8, 0x2829, 500,
     200, false},
    {"Ravo", Plain<RavoBoard>(kDulmoId), "CUlmarI2CControl", kEarlierEngines, 1, 0x0001, 135, 201,
     false},
    {"Tamsel", Plain<TamselBoard>(kOrlinId), "CTamselI2CControl", kLaterEngines, 9, 0x4C4D, 500,
     200, true},
    {"Farvale", Plain<FarvaleBoard>(kQuistId), "CTamselI2CControl", kLaterEngines, 6, 0x4A4B, 500,
     200, true},
    {"Gorvale", Gorvale, "CTamselI2CControl", kLaterEngines, 9, 0x4C4D, 135, 201, true},
    {"Varrow", Varrow, "CTamselI2CControl", kLaterEngines, 8, 0x2829, 135, 201, true},
};

INSTANTIATE_TEST_SUITE_P(Families, DisplayI2CEngines, testing::ValuesIn(kEngineRows),
                         [](const testing::TestParamInfo<EngineRow>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pravik::test
