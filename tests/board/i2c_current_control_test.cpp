// The I2C current control over simulated telemetry regulators: the device ids it takes at
// 0xE0 and 0xE2, the phase and telemetry formulas, the I/O rail's guard, the board's scale and
// corrections, failed reads and a zero divisor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "pravik/base/settings.h"
#include "pravik/board/i2c_current_control.h"
#include "pravik/device/controls/voltage_control.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

nlohmann::json Regulator(std::uint8_t address, nlohmann::json options)
{
    return Chip("telemetry_regulator", address, std::move(options));
}

// A regulator whose registers hold the bytes as given.
nlohmann::json RawRegulator(std::uint8_t address, const nlohmann::json& registers)
{
    return Chip("register_pointer", address, {{"registers", registers}});
}

struct IdCase {
    std::uint8_t id;
    bool type7, type8, type9;
};

class RegulatorDeviceId : public testing::TestWithParam<IdCase> {};

TEST_P(RegulatorDeviceId, OnlySevenEightAndTenAreTaken)
{
    const IdCase& c = GetParam();
    BoardSetup board;
    board.lines[4] = {Regulator(0xE0, {{"device_id", c.id}})};
    CI2CCurrentControl control(&StartBoard(board));
    EXPECT_EQ(control.IsSupported(), c.type7 || c.type8 || c.type9);
    EXPECT_EQ(control.HasCurrentDeviceType7(), c.type7);
    EXPECT_EQ(control.HasCurrentDeviceType8(), c.type8);
    EXPECT_EQ(control.HasCurrentDeviceType9(), c.type9);
    EXPECT_FALSE(control.HasCurrentDeviceType10());
    EXPECT_FALSE(control.HasSpareCurrentDevice());
}

INSTANTIATE_TEST_SUITE_P(Ids, RegulatorDeviceId,
                         testing::Values(IdCase{7, true, false, false},
                                         IdCase{8, false, true, false},
                                         IdCase{10, false, false, true},
                                         IdCase{9, false, false, false},
                                         IdCase{11, false, false, false}));

TEST(I2CCurrentControl, TheSecondPassWinsTheLineAndAReadThatFailsIsNoCurrent)
{
    BoardSetup board;
    board.lines[2] = {Regulator(0xE0, {{"amps", 20.0}})};
    board.lines[5] = {Regulator(0xE2, {{"device_id", 10}, {"amps", 20.0}})};
    CI2CCurrentControl control(&StartBoard(board));
    EXPECT_TRUE(control.HasCurrentDeviceType8());
    EXPECT_TRUE(control.HasCurrentDeviceType9());
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    EXPECT_THAT(I2CSince(mark), testing::Each(testing::StartsWith("line=5 ")));
    EXPECT_THAT(
        LogLines("CI2CCurrentControl"),
        ElementsAre(
            "(Error) CI2CCurrentControl::GetCurrent() - src_id = 0, the regulator's telemetry "
            "could not be read."));
}

TEST(I2CCurrentControl, TheTelemetryFormulaReadsTheSenseSelectAndGainSeparately)
{
    // Sense index 5 (0x05 bit 0, 0x04 bits 7:6 = 01): T = 38; gain 2; 100 codes.
    BoardSetup board;
    board.lines[3] = {
        Regulator(0xE0, {{"amps", 100 * 38 * 2 / 124.0},
                         {"registers", {{"0x04", "0x40"}, {"0x05", "0x01"}, {"0x0E", "0x02"}}}})};
    CI2CCurrentControl control(&StartBoard(board));
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetCurrent(0), 100 / 124.0 * 38 * 2 * 1.32);
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=3 S E0+ 1E+ P", "line=3 P", "line=3 S E1+ r:64 P", "line=3 P",
                            "line=3 S E0+ 04+ P", "line=3 P", "line=3 S E1+ r:40 P", "line=3 P",
                            "line=3 S E0+ 05+ P", "line=3 P", "line=3 S E1+ r:01 P", "line=3 P",
                            "line=3 S E0+ 0E+ P", "line=3 P", "line=3 S E1+ r:02 P", "line=3 P"));
}

TEST(I2CCurrentControl, TheSecondChannelIsOneCombinedReadAndBitSevenIsDropped)
{
    BoardSetup board;
    board.lines[3] = {RawRegulator(
        0xE0, {{"0x1A", "0x08"}, {"0x1E", "0xFF"}, {"0x1F", "0x85"}, {"0x0E", "0x01"}})};
    CI2CCurrentControl control(&StartBoard(board));
    EXPECT_DOUBLE_EQ(control.GetCurrent(0), 127 / 124.0 * 24 * 1.32);
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetCurrent(1), 5 / 124.0 * 24 * 1.32);
    EXPECT_EQ(I2CSince(mark).front(), "line=3 S E0+ 1F+ Sr E1+ r:85 P");
    EXPECT_EQ(control.GetCurrent(7), 0.0);
}

TEST(I2CCurrentControl, TheIORailNeedsTheVoltageControlsVDDCIFlag)
{
    BoardSetup board;
    board.lines[3] = {Regulator(0xE0, {{"amps", 24 / 1.32}})};
    board.lines[6] = {Regulator(0xE2, {{"amps", 48 / 1.32}})};
    CGraphicsDevice& device = StartBoard(board);
    CI2CCurrentControl control(&device);
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetCurrent(2), 0.0);
    EXPECT_EQ(control.GetCurrent(3), 0.0);
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    EXPECT_THAT(LogLines("CI2CCurrentControl"),
                ElementsAre("(Error) CI2CCurrentControl::GetCurrent() - src_id = 2, VDDCI control "
                            "is not supported.",
                            "(Error) CI2CCurrentControl::GetCurrent() - src_id = 3, VDDCI control "
                            "is not supported."));
    ASSERT_NE(device.GetVoltageControl(), nullptr);
    device.GetVoltageControl()->VDDCISupported = true;
    EXPECT_GT(control.GetCurrent(2), 0.0);
}

const double kReading = 100 / 124.0 * 24;

struct BoardCase {
    std::string boardCode;
    std::string asicType;
    std::uint32_t source;
    double factor;  // of the reading with the scale 1.32
};

class BoardCorrection : public testing::TestWithParam<BoardCase> {};

// The regulators read 100 codes of T = 24, gain 1.
TEST_P(BoardCorrection, ScalesTheReadingByTheAsicAndCorrectsItByTheBoard)
{
    BoardSetup board;
    board.boardCode = GetParam().boardCode;
    const nlohmann::json reading = {{"amps", 100 * 24 / 124.0}, {"amps_2", 100 * 24 / 124.0}};
    board.lines[3] = {Regulator(0xE0, reading), Regulator(0xE2, reading)};
    CGraphicsDevice& device = StartBoard(board, GetParam().asicType);
    device.GetVoltageControl()->VDDCISupported = true;
    CI2CCurrentControl control(&device);
    EXPECT_NEAR(control.GetCurrent(GetParam().source), GetParam().factor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardCorrection,
                         testing::Values(BoardCase{"C999", "SIMGPU", 0, kReading * 1.32},
                                         BoardCase{"C999", "ORLIN", 0, kReading * 1.32},
                                         BoardCase{"C999", "ORLIN", 2, kReading * 1.27},
                                         BoardCase{"C999", "HURNLEY", 3, kReading * 1.27},
                                         BoardCase{"C999", "ORLINX", 2, kReading * 1.32},
                                         BoardCase{"C401", "SIMGPU", 0, kReading * 1.32},
                                         BoardCase{"C402", "SIMGPU", 2, kReading * 1.32}));

class CorrectedBoard : public testing::TestWithParam<const char*> {};

TEST_P(CorrectedBoard, IsCorrectedUnlessItIsTheExemptOne)
{
    BoardSetup board;
    board.lines[3] = {Regulator(0xE0, {{"amps", 100 * 24 / 124.0}}),
                      Regulator(0xE2, {{"amps", 100 * 24 / 124.0}})};
    pravik::SetBoardIdOverride(GetParam());
    CGraphicsDevice& device = StartBoard(board);
    device.GetVoltageControl()->VDDCISupported = true;
    CI2CCurrentControl control(&device);
    const bool corrected = std::string(GetParam()) != CI2CCurrentControl::kExemptBoardName;
    EXPECT_NEAR(control.GetCurrent(0), corrected ? kReading * 1.32 * 0.791 : kReading * 1.32, 1e-9);
    EXPECT_NEAR(control.GetCurrent(2),
                corrected ? kReading * 1.32 * 0.9535 - 0.5073 : kReading * 1.32, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Names, CorrectedBoard, testing::Values("C40102", "C40101"));

TEST(I2CCurrentControl, ThePhaseFormulaReadsTheCoreRegulatorForEverySource)
{
    // a = 0x10 >> 1, b = 0xFE >> 1 limited to 44, c = 0x60 >> 5.
    BoardSetup board;
    board.lines[3] = {RawRegulator(
        0xE0, {{"0x1A", "0x07"}, {"0x15", "0x10"}, {"0x12", "0xFE"}, {"0x18", "0x60"}})};
    CGraphicsDevice& device = StartBoard(board);
    device.GetVoltageControl()->VDDCISupported = true;
    CI2CCurrentControl control(&device);
    for (std::uint32_t source : {0u, 1u, 2u, 3u, 9u}) {
        EXPECT_DOUBLE_EQ(control.GetCurrent(source), 44 / 8.0 * 3 * 21.917) << source;
    }
}

TEST(I2CCurrentControl, APhaseDivisorOfZeroIsNoCurrent)
{
    BoardSetup board;
    board.lines[3] = {RawRegulator(
        0xE0, {{"0x1A", "0x07"}, {"0x15", "0x01"}, {"0x12", "0x20"}, {"0x18", "0x60"}})};
    CI2CCurrentControl control(&StartBoard(board));
    EXPECT_EQ(control.GetCurrent(0), 0.0);
    EXPECT_THAT(
        LogLines("CI2CCurrentControl"),
        ElementsAre(
            "(Error) CI2CCurrentControl::GetCurrent() - the regulator's phase divisor reads 0."));
}

TEST(I2CCurrentControl, TheFirmwareVersionIsUnsupportedWithinTheCallersSize)
{
    BoardSetup board;
    board.lines[3] = {Regulator(0xE0, nlohmann::json::object())};
    CI2CCurrentControl control(&StartBoard(board));
    std::array<char, 14> text{};
    control.GetFirmwareVersion(text.data(), static_cast<std::uint32_t>(text.size()));
    EXPECT_STREQ(text.data(), "Unsupported !");
    std::array<char, 6> small{'x', 'x', 'x', 'x', 'x', 'x'};
    control.GetFirmwareVersion(small.data(), 5);
    EXPECT_STREQ(small.data(), "Unsu");
    EXPECT_EQ(small[5], 'x');
}

}  // namespace
}  // namespace pravik::test
