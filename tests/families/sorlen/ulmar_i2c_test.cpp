#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/shared/i2c/ulmar_i2c_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/register_pointer_chip.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kGenericTransaction = 8037;
constexpr std::uint32_t kGenericData = 8038;
constexpr std::uint32_t kGenericSpeed = 8035;
constexpr std::uint32_t kPinSelect = 8039;
constexpr std::uint32_t kDCTransaction = 8025;
constexpr std::uint32_t kDCData = 8029;
// Export line numbers of the control's lines 1, 2, 4 (DC) and 8.
constexpr std::uint32_t kLine1 = 0;
constexpr std::uint32_t kLine2 = 1;
constexpr std::uint32_t kLine4 = 3;
constexpr std::uint32_t kLine8 = 4;
constexpr std::uint32_t kModeWhole = 0;
constexpr std::uint32_t kModeOpen = 1;

// A register-pointer chip at the address on the line whose register r holds r ^ 0xA5.
nlohmann::json ChipOnLine(const std::string& line, const std::string& address)
{
    nlohmann::json registers = nlohmann::json::object();
    for (unsigned r = 0; r < 0x40; ++r) {
        registers[std::to_string(r)] = r ^ 0xA5u;
    }
    return {{line,
             {{"chips",
               {{{"chip", "register_pointer"}, {"address", address}, {"registers", registers}}}}}}};
}

DeviceHandle StartWith(const nlohmann::json& i2c,
                       const nlohmann::json& block = nlohmann::json::object(),
                       std::uint16_t deviceId = kJostraId)
{
    SorlenBoard board(deviceId);
    board.i2c = i2c;
    board.block = block;
    return board.Start();
}

sim::RegisterPointerChip& ChipAt(std::uint32_t line, std::uint8_t address)
{
    return dynamic_cast<sim::RegisterPointerChip&>(
        *SorlenBoard::Registers().I2C().ChipAt(line, address));
}

CI2CControl& Control()
{
    return *SorlenBoard::Device().GetI2CControl();
}

std::vector<std::uint32_t> WritesSince(std::uint32_t index, std::size_t before)
{
    const std::vector<std::uint32_t> all = RegisterWrites(index);
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

TEST(UlmarI2C, DeviceBuildsTheEngineOnItsLinesWithPullups)
{
    const DeviceHandle handle = StartWith(nlohmann::json::object(), {{"missing_pullups", {2}}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(dynamic_cast<CUlmarI2CControl*>(&Control()), nullptr);
    EXPECT_EQ(Control().GetI2CLines(), (std::vector<std::uint32_t>{1, 3, 4, 8}));
    EXPECT_EQ(LogLines("(1,0) I2C line checked = 2, line pullups not detected").size(), 1u);
    EXPECT_EQ(LogLines("(1,0) I2C line supported = 8").size(), 1u);
    EXPECT_EQ(LogLines("(1,0)CUlmarI2CControl::CUlmarI2CControl(), pI2Clines size = 5").size(), 1u);
    EXPECT_EQ(LogLines("CUlmarI2CControl::TestDDCLine() DC_GPIO_DDC_Y = 0x0").size(), 1u);
    EXPECT_EQ(LogLines("XTAL speed = 1e+08").size(), 1u);
    // The test drives the pads low, reads the levels and gives the pads back what they held.
    const std::vector<std::uint32_t> pads = RegisterWrites(8084);
    ASSERT_GE(pads.size(), 2u);
    EXPECT_EQ(pads[0], 0x0u);
    EXPECT_EQ(pads[1], 0x0u);
    EXPECT_EQ(SorlenBoard::Device().GetI2CFlashControl() != nullptr, true);
    EXPECT_EQ(LogLines("m_pGenericI2CFlashControl = 0x").size(), 1u);

    // A line without pull-ups cannot be selected, and the next transfer finds no line.
    EXPECT_NE(PRAVIK_I2C_SetLine(handle, kLine2), PRAVIK_RESULT_OK);
    std::uint8_t bytes[] = {0xA0, 0x00};
    I2CResult status = 0;
    EXPECT_FALSE(Control().SetData(2, bytes, kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNoLine);
}

TEST(UlmarI2C, WriteAndReadReachTheChipThroughTheGenericEngine)
{
    const DeviceHandle handle = StartWith(ChipOnLine("8", "0xE0"));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLine8), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPinSelect).back(), 0x2829u);

    // The board-chip probes of the device's initialisation went before.
    const std::size_t data = RegisterWrites(kGenericData).size();
    const char* const totals = "(1,0) Total No of I2C writes (bytes) = ";
    const std::size_t totalLines = LogLines(totals).size();
    const std::size_t transactions = RegisterWrites(kGenericTransaction).size();
    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(ChipAt(8, 0xE0).Register(0x10), 0x5A);
    EXPECT_EQ(WritesSince(kGenericData, data),
              (std::vector<std::uint32_t>{0x8000E000, 0x80011000, 0x5A00}));
    EXPECT_EQ(WritesSince(kGenericTransaction, transactions),
              std::vector<std::uint32_t>{0x00023100});
    EXPECT_EQ(LogLines(" 0x5a").size(), 2u) << "the transmit's data line and SetData's own line";
    EXPECT_EQ(LogLines(totals).size(), totalLines + 1);

    std::uint8_t pointer[] = {0xE0, 0x00};
    ASSERT_EQ(DCI2C_SetData(handle, 2, pointer, kModeOpen, &status), PRAVIK_RESULT_OK);
    const std::size_t before = RegisterWrites(kGenericTransaction).size();
    std::array<std::uint8_t, 20> buffer{};
    buffer.fill(0xEE);
    ASSERT_EQ(DCI2C_GetData(handle, 0xE1, 16, buffer.data(), kModeWhole, &status),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    // 15 bytes with START and more-to-read, then 1 byte with STOP.
    EXPECT_EQ(WritesSince(kGenericTransaction, before),
              (std::vector<std::uint32_t>{0x000F1301, 0x00002101}));
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(buffer[i], i == 0x10 ? 0x5A : (i ^ 0xA5u)) << "byte " << i;
    }
    EXPECT_EQ(buffer[16], 0xEE);
}

// Transactions of 16 buffer entries, the address taking one entry of the first.
TEST(UlmarI2C, GenericWritesAreChunked)
{
    const DeviceHandle handle = StartWith(ChipOnLine("1", "0xE0"));
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLine1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPinSelect).back(), 0x0001u);
    struct Case {
        std::uint32_t dataBytes;
        std::vector<std::uint32_t> transactions;
    };
    const Case cases[] = {
        {0, {}},
        {15, {0x000F3100}},
        {16, {0x000F1100, 0x00002100}},
        {40, {0x000F1100, 0x000F0100, 0x00082100}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("data bytes " + std::to_string(test.dataBytes));
        std::array<std::uint8_t, 41> bytes{};
        bytes[0] = 0xE0;
        bytes[1] = 0x00;
        for (std::size_t i = 2; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i);
        }
        const std::size_t before = RegisterWrites(kGenericTransaction).size();
        std::uint32_t status = 99;
        ASSERT_EQ(DCI2C_SetData(handle, test.dataBytes + 1, bytes.data(), kModeWhole, &status),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(status, 0u);
        EXPECT_EQ(WritesSince(kGenericTransaction, before), test.transactions);
    }
    EXPECT_EQ(ChipAt(1, 0xE0).Register(38), 40);
}

// An absent chip NAKs the address; the write goes on to its end.
TEST(UlmarI2C, AbsentChipReportsNak)
{
    const DeviceHandle handle = StartWith(nlohmann::json::object());
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLine8), PRAVIK_RESULT_OK);
    const char* const nak = "CUlmarI2CControl::WriteI2CData() - I2C error occurred : I2C_NAK ";
    const std::size_t naks = LogLines(nak).size();
    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    I2CResult status = 0;
    EXPECT_FALSE(Control().SetData(3, bytes, kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNak);
    EXPECT_EQ(LogLines(nak).size(), naks + 1);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(Control().GetData(0xE1, 4, buffer.data(), kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNak);
}

TEST(UlmarI2C, DCEngineCarriesLine4)
{
    const DeviceHandle handle = StartWith(ChipOnLine("4", "0x90"));
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLine4), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPinSelect).back(), 0x4142u);
    std::uint8_t bytes[] = {0x90, 0x05, 0x77};
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(ChipAt(4, 0x90).Register(5), 0x77);
    EXPECT_EQ(RegisterWrites(kDCTransaction).back(), 0x00023000u);
    EXPECT_EQ((RegisterWrites(8012).back() >> 8) & 0x7, 4u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(8014) & 0x22222, 0x22222u);

    std::uint8_t pointer[] = {0x90, 0x04};
    ASSERT_EQ(DCI2C_SetData(handle, 2, pointer, kModeOpen, &status), PRAVIK_RESULT_OK);
    std::array<std::uint8_t, 3> buffer{};
    ASSERT_EQ(DCI2C_GetData(handle, 0x91, 2, buffer.data(), kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(buffer[0], 0x04 ^ 0xA5);
    EXPECT_EQ(buffer[1], 0x77);
    EXPECT_EQ(RegisterWrites(kDCData).back(), 0x80010001u);
}

TEST(UlmarI2C, ClockFromThePrescale)
{
    const DeviceHandle handle = StartWith(nlohmann::json::object());
    ASSERT_NE(handle, 0u);
    // 50 kHz from 100 MHz: prescale 500.
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kGenericSpeed) >> 16, 500u);
    EXPECT_EQ(Control().GetI2CClock(), 50u);
    EXPECT_EQ(LogLines("CUlmarI2CControl::GENERIC_I2C_SetClock - Prescale = 0x1f4").size(), 2u);
    EXPECT_EQ(Control().SetI2CClock(100), 100u);
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kGenericSpeed) >> 16, 250u);
    const std::size_t writes = RegisterWrites(kGenericSpeed).size();
    EXPECT_EQ(Control().SetI2CClock(0), 100u);
    EXPECT_EQ(RegisterWrites(kGenericSpeed).size(), writes);
    EXPECT_EQ(LogLines("CUlmarI2CControl::SetI2CClock - clock of 0 kHz refused").size(), 1u);
    // The reference multiplier doubles the clock; a prescale of 0 reads as 1.
    SorlenBoard::Registers().PokeIndex(311, 1u << 16);
    EXPECT_EQ(Control().GetI2CClock(), 200u);
    SorlenBoard::Registers().PokeIndex(kGenericSpeed, 0);
    SorlenBoard::Registers().PokeIndex(311, 0);
    EXPECT_EQ(Control().GetI2CClock(), 25000u);
}

TEST(UlmarI2C, WriteWithoutBytesIsRefusedBeforeTheEngine)
{
    const DeviceHandle handle = StartWith(ChipOnLine("8", "0xE0"));
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLine8), PRAVIK_RESULT_OK);
    const std::size_t transactions = RegisterWrites(kGenericTransaction).size();
    std::uint8_t bytes[] = {0xE0};
    I2CResult status = 0;
    EXPECT_FALSE(Control().SetData(0, bytes, kI2CWholeTransaction, &status));
    EXPECT_NE(status, 0u);
    EXPECT_EQ(RegisterWrites(kGenericTransaction).size(), transactions);
    EXPECT_EQ(LogLines("CUlmarI2CControl::WriteI2CData() - byte count 0 refused").size(), 1u);
}

// The pin-select register holds its construction value again after the control is gone.
TEST(UlmarI2C, DestructionRestoresThePinSelect)
{
    ASSERT_NE(SorlenBoard().Start(), 0u);
    SorlenBoard::Registers().PokeIndex(kPinSelect, 0x1234);
    {
        CUlmarI2CControl control(&SorlenBoard::Device(), {1, 8});
        ASSERT_TRUE(control.SetDDCLine(8));
        EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kPinSelect), 0x2829u);
        EXPECT_FALSE(control.SetDDCLine(9));
        I2CResult status = 0;
        EXPECT_FALSE(control.FreeBus(&status));
        EXPECT_EQ(status, kI2CResultNoLine);
    }
    EXPECT_EQ(SorlenBoard::Registers().PeekIndex(kPinSelect), 0x1234u);
    EXPECT_EQ(LogLines("restoring m_orgGENERIC_I2C_PIN_SELECT = 0x1234").size(), 1u);
}

struct OEMCase {
    const char* name;
    std::uint16_t deviceId;
    std::vector<std::uint8_t> table;
    std::vector<std::uint32_t> lines;
};

void PrintTo(const OEMCase& test, std::ostream* out)
{
    *out << test.name;
}

class UlmarOEMLines : public ::testing::TestWithParam<OEMCase> {};

TEST_P(UlmarOEMLines, ComeFromTheVideoBiosTable)
{
    const OEMCase& test = GetParam();
    SorlenBoard board(test.deviceId);
    board.image = WithOEMTable(SorlenBoard::Image(test.deviceId), test.table);
    ASSERT_NE(board.Start(), 0u);
    std::vector<std::uint32_t> lines(Control().GetNumOEMI2CLines());
    for (std::uint32_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(Control().GetOEMI2CLine(i, &lines[i]));
    }
    EXPECT_EQ(lines, test.lines);
}

// Entries: bit 7 hardware capable, bits 6:4 engine, bits 3:0 line mux.
INSTANTIATE_TEST_SUITE_P(
    Tables, UlmarOEMLines,
    ::testing::Values(
        OEMCase{"EngineOneEntriesOnly", kJostraId, {8, 0, 0, 0, 0x94, 0x92, 0xA1, 0x12}, {8, 3}},
        OEMCase{"IlvarPinsMuxSix", kIlvarId, {7, 0, 0, 0, 0x96, 0x94, 0x90}, {8, 5, 1}},
        OEMCase{"SizeWithoutEntries", kJostraId, {4, 0, 0, 0}, {}},
        OEMCase{"SizePastTheImage", kJostraId, {0xFF, 0xFF, 0, 0, 0x94}, {}}),
    [](const ::testing::TestParamInfo<OEMCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pravik::test
