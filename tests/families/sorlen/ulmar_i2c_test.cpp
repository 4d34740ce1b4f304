/*
 * Runs the Ulmar I2C control on simulated boards: which lines it accepts, how a write is logged,
 * how it gives the pin-select register back, and which lines the video BIOS table offers. The
 * device builds the control during start-up and drops lines whose pull-ups are not detected, so
 * chips and pull-ups are described to the board before Start. A line has to be selected before a
 * transfer; a refused selection leaves none, and the next bus call reports kI2CResultNoLine.
 * Results are judged from return values, register writes and log lines.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/families/shared/i2c/pullup_tested_i2c_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/sorlen/sorlen_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kPinSelect = 8039;
// Export line numbers of the control's lines 2 and 8.
constexpr std::uint32_t kLine2 = 1;
constexpr std::uint32_t kLine8 = 4;
constexpr std::uint32_t kModeWhole = 0;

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

CI2CControl& UlmarI2c()
{
    return *SorlenBoard::Device().GetI2CControl();
}

TEST(UlmarI2C, DeviceBuildsTheEngineOnItsLinesWithPullups)
{
    const DeviceHandle handle = StartWith(nlohmann::json::object(), {{"missing_pullups", {2}}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(dynamic_cast<CUlmarI2CControl*>(&UlmarI2c()), nullptr);
    EXPECT_EQ(UlmarI2c().GetI2CLines(), (std::vector<std::uint32_t>{1, 3, 4, 8}));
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
    // The 2 is the byte count. The call names no line and relies on the one selected before, and
    // the refused selection left none.
    EXPECT_FALSE(UlmarI2c().SetData(2, bytes, kI2CWholeTransaction, &status));
    EXPECT_EQ(status, kI2CResultNoLine);
}

// SetData logs the bytes after the transmit's own line, and the running total of the writes.
TEST(UlmarI2C, WriteLogsItsBytesAndTheRunningTotal)
{
    const DeviceHandle handle = StartWith(ChipOnLine("8", "0xE0"));
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_I2C_SetLine(handle, kLine8), PRAVIK_RESULT_OK);
    // The board-chip probes of the device's initialisation went before.
    const char* const totals = "(1,0) Total No of I2C writes (bytes) = ";
    const std::size_t totalLines = LogLines(totals).size();
    std::uint8_t bytes[] = {0xE0, 0x10, 0x5A};
    // Preset to 99 so that the 0 expected below must have been stored by the call.
    std::uint32_t status = 99;
    ASSERT_EQ(DCI2C_SetData(handle, 3, bytes, kModeWhole, &status), PRAVIK_RESULT_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(LogLines(" 0x5a").size(), 2u) << "the transmit's data line and SetData's own line";
    EXPECT_EQ(LogLines(totals).size(), totalLines + 1);
}

// The pin-select register holds its construction value again after the control is gone.
TEST(UlmarI2C, DestructionRestoresThePinSelect)
{
    ASSERT_NE(SorlenBoard().Start(), 0u);
    // The value has to be in place before the control is built, since that is when it is
    // remembered. The inner scope ends the control's life before the last checks.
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

// gtest finds this overload by argument-dependent lookup; without it a failing case would be shown
// as raw bytes.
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
    std::vector<std::uint32_t> lines(UlmarI2c().GetNumOEMI2CLines());
    for (std::uint32_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(UlmarI2c().GetOEMI2CLine(i, &lines[i]));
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
