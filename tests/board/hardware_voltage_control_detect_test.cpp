// The board voltage control choosing its regulators on simulated boards: the video BIOS's I2C
// regulator objects, the board rows of each family by board code, the fallback chains that keep
// the first chip that answers, the GPIO VID regulators of the Ilvar boards, the Sorlen defaults,
// and no regulator reported that did not answer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "pravik/board/hardware_voltage_control.h"
#include "pravik/platform/sim/i2c/chl8214_regulator.h"
#include "pravik/platform/sim/i2c/chl8228_regulator.h"
#include "pravik/platform/sim/i2c/ir3564_regulator.h"
#include "pravik/platform/sim/i2c/vt1165_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Each id picks the family whose board rows and fallback chain Detect follows, so one board code
// can mean different regulators under different ids. C999 serves in these tests as the code of a
// board without a row of its own.
constexpr std::uint16_t kVarrowAsicId = 0x6640;
constexpr std::uint16_t kBorrakAsicId = 0x6780;
constexpr std::uint16_t kOstrelId = 0x6820;
constexpr std::uint16_t kLumetId = 0x6800;
constexpr std::uint16_t kQuarnAsicId = 0x6600;
constexpr std::uint16_t kNambreId = 0x6760;
constexpr std::uint16_t kMorvaneId = 0x6700;
constexpr std::uint16_t kQuistId = 0x6720;
constexpr std::uint16_t kOrlinId = 0x6880;
constexpr std::uint16_t kPashelId = 0x68A0;
constexpr std::uint16_t kKettarId = 0x68C0;
constexpr std::uint16_t kIlvarAsicId = 0x94A0;
constexpr std::uint16_t kCendoId = 0x95C0;
constexpr std::uint16_t kFaskoAltId = 0x950F;
constexpr std::uint16_t kHemroId = 0x9480;

// An I2C regulator object of the voltage object table: type, mode 3, size 7, the regulator id,
// the line code and the address.
std::vector<std::uint8_t> I2CObject(std::uint8_t type, std::uint8_t id, std::uint8_t lineCode,
                                    std::uint8_t address, std::uint8_t mode = 3)
{
    // The size is two bytes, low byte first, and counts the whole object: 7 is the four header
    // bytes and the three that follow. A mode other than 3 makes an object that the I2C setup must
    // pass over.
    return {type, mode, 7, 0, id, lineCode, address};
}

// What Detect left: its answer, the rails with a regulator and the voltage-device types.
struct Outcome {
    bool detected = false;
    std::array<bool, 4> rails{};
    // The numbers of the HasVoltageDeviceType flags that hold; one chip can set two, as the
    // CHL8228 does with 3 and 4.
    std::set<int> types;

    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    out << "detected " << outcome.detected << ", rails";
    for (bool rail : outcome.rails) {
        out << " " << rail;
    }
    out << ", types";
    for (int type : outcome.types) {
        out << " " << type;
    }
    return out;
}

std::set<int> TypesOf(CVoltageControl& control)
{
    // The position in the array is the type number, so a new flag belongs at the end, and the 13
    // here and in the loop below must change together.
    const std::array<bool, 13> flags = {
        control.HasVoltageDeviceType0(),  control.HasVoltageDeviceType1(),
        control.HasVoltageDeviceType2(),  control.HasVoltageDeviceType3(),
        control.HasVoltageDeviceType4(),  control.HasVoltageDeviceType5(),
        control.HasVoltageDeviceType6(),  control.HasVoltageDeviceType7(),
        control.HasVoltageDeviceType8(),  control.HasVoltageDeviceType9(),
        control.HasVoltageDeviceType10(), control.HasVoltageDeviceType11(),
        control.HasVoltageDeviceType12()};
    std::set<int> types;
    for (int type = 0; type < 13; ++type) {
        if (flags[type]) {
            types.insert(type);
        }
    }
    return types;
}

Outcome Expect(bool detected, std::array<bool, 4> rails, std::set<int> types)
{
    return Outcome{detected, rails, std::move(types)};
}

// The rails in the order VDDC, VDDCI, MVDDC, MVDDQ.
constexpr std::array<bool, 4> kVDDC = {true, false, false, false};
constexpr std::array<bool, 4> kNone = {false, false, false, false};

// Keeps the control alive after Detect, so a test can go on to set voltages and look at the
// simulated chips. The control is built on a started board, so StartBoard has to come first.
class BoardDetection : public testing::Test {
protected:
    // Starts the board, runs Detect and gives what it left.
    Outcome Detect(const BoardSetup& board)
    {
        control = std::make_unique<CHardwareVoltageControl>(&StartBoard(board));
        // Taken after the constructor and before Detect, so ProbesOf sees the traffic from
        // detection onwards and nothing older.
        mark = TraceMark();
        Outcome outcome;
        outcome.detected = control->Detect();
        outcome.rails = {control->VDDCSupported, control->VDDCISupported, control->MVDDCSupported,
                         control->MVDDQSupported};
        outcome.types = TypesOf(*control);
        return outcome;
    }
    // The I2C transactions of Detect that started with the address on the line.
    std::vector<std::string> ProbesOf(std::uint32_t line, std::uint8_t address) const
    {
        std::vector<std::string> probes;
        char start[32];
        std::snprintf(start, sizeof start, "line=%u S %02X", line, address);
        for (const std::string& transaction : I2CSince(mark)) {
            if (transaction.rfind(start, 0) == 0) {
                probes.push_back(transaction);
            }
        }
        return probes;
    }

    std::unique_ptr<CHardwareVoltageControl> control;
    // Trace position where the last detection began; a test that builds its own control sets it by
    // hand.
    std::size_t mark = 0;
};

TEST_F(BoardDetection, AVarrowVideoBiosWithTwoIR3564ObjectsPutsBothOutputsOnTheirRails)
{
    BoardSetup board{kVarrowAsicId, "C999", {{8, {Chip("ir3564", 0x60)}}}, {}};
    // Type 1 is VDDC and type 4 VDDCI. Both objects name the one chip at 0x60, which gives its
    // first output to VDDC and its second to VDDCI.
    board.voltageObjects = {I2CObject(1, 14, 0x96, 0x60), I2CObject(4, 14, 0x96, 0x60)};
    EXPECT_EQ(Detect(board), Expect(true, {true, true, false, false}, {11}));
    std::uint8_t id = 0;
    EXPECT_TRUE(control->GetVDDCRegulatorType(&id));
    EXPECT_EQ(id, 14);
    std::size_t writes = TraceMark();
    EXPECT_TRUE(control->SetVDDC(1.0));
    // The four registers 0x43 to 0x46 all take the same code. 1.0 V is 0x58 and the 0.5 V below is
    // 0xA8: 80 codes for 0.5 V make 6.25 mV a code, and a higher code is a lower voltage.
    EXPECT_THAT(I2CWritesSince(writes),
                ElementsAre("line=8 S 60+ 43+ 58+ P", "line=8 S 60+ 44+ 58+ P",
                            "line=8 S 60+ 45+ 58+ P", "line=8 S 60+ 46+ 58+ P"));
    writes = TraceMark();
    EXPECT_TRUE(control->SetVDDCI(0.5));
    EXPECT_THAT(I2CWritesSince(writes), ElementsAre("line=8 S 60+ 47+ A8+ P"));
    EXPECT_THAT(LogLines("ucVoltage"),
                ElementsAre("(Debug) ucVoltageType = 1", "(Debug) ucVoltageMode  = 0x3",
                            "(Debug) ucVoltageType = 4", "(Debug) ucVoltageMode  = 0x3"));
}

TEST_F(BoardDetection, AnIR3564OnVDDCIAloneDrivesItsFirstOutput)
{
    BoardSetup board{kQuarnAsicId, "C999", {{8, {Chip("vt1165", 0xE0), Chip("ir3564", 0x60)}}}, {}};
    // Id 3 is the VT1165 and 14 the IR3564. With VDDC on another chip, VDDCI goes to the first
    // output of the IR3564 and not to the second as on the Varrow board. Type 11 is not reported
    // for an IR3564 on VDDCI.
    board.voltageObjects = {I2CObject(1, 3, 0x96, 0xE0), I2CObject(4, 14, 0x96, 0x60)};
    EXPECT_EQ(Detect(board), Expect(true, {true, true, false, false}, {7}));
    const std::size_t writes = TraceMark();
    EXPECT_TRUE(control->SetVDDCI(1.0));
    EXPECT_THAT(I2CWritesSince(writes), Contains("line=8 S 60+ 43+ 58+ P"));
    EXPECT_DOUBLE_EQ(ChipOn<sim::Ir3564Regulator>(8, 0x60).Volts(1), 1.0);
}

// Entries not of mode 3 are passed over whatever their type; of two VDDC objects the later one
// counts.
TEST_F(BoardDetection, OnlyI2CObjectsCountAndTheLaterOfOneTypeWins)
{
    BoardSetup board{
        kQuarnAsicId, "C999", {{8, {Chip("vt1165", 0xE0), Chip("chl8214", 0x60)}}}, {}};
    // The mode 1 object would put VDDCI on the VT1165, and that rail must stay empty. The VT1165
    // of the first VDDC object gives way to the CHL8214, id 11, so type 1 is left and not 7.
    board.voltageObjects = {I2CObject(4, 3, 0x96, 0xE0, 1), I2CObject(1, 3, 0x96, 0xE0),
                            I2CObject(1, 11, 0x96, 0x60)};
    EXPECT_EQ(Detect(board), Expect(true, kVDDC, {1}));
    EXPECT_TRUE(control->SetVDDC(1.0));
    EXPECT_DOUBLE_EQ(ChipOn<sim::Chl8214Regulator>(8, 0x60).Volts(), 1.0);
}

struct LineCase {
    std::uint8_t code;
    std::uint32_t line;
};

// BoardDetection is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class LineCodes : public BoardDetection, public testing::WithParamInterface<LineCase> {};

TEST_P(LineCodes, AnObjectsLineCodeGivesTheLineItsRegulatorIsOn)
{
    BoardSetup board{kQuarnAsicId, "C999", {{GetParam().line, {Chip("chl8214", 0x60)}}}, {}};
    board.voltageObjects = {I2CObject(1, 11, GetParam().code, 0x60)};
    EXPECT_EQ(Detect(board), Expect(true, kVDDC, {1}));
    EXPECT_THAT(ProbesOf(GetParam().line, 0x60), Not(IsEmpty()));
}

INSTANTIATE_TEST_SUITE_P(BoardDetection, LineCodes,
                         testing::Values(LineCase{0x90, 1}, LineCase{0x91, 2}, LineCase{0x92, 3},
                                         LineCase{0x93, 4}, LineCase{0x94, 5}, LineCase{0x95, 7},
                                         LineCase{0x96, 8}, LineCase{0x97, 6}));

TEST_F(BoardDetection, AnUnknownLineCodeLeavesTheRailEmptyButKeepsTheRegulatorId)
{
    BoardSetup board{kQuarnAsicId, "C999", {{8, {Chip("chl8214", 0x60)}}}, {}};
    board.voltageObjects = {I2CObject(1, 11, 0x98, 0x60)};
    // Built here and not through the fixture's Detect, because the id has to be readable before
    // any detection has run.
    CHardwareVoltageControl fresh(&StartBoard(board));
    std::uint8_t id = 0;
    EXPECT_TRUE(fresh.GetVDDCRegulatorType(&id));
    EXPECT_EQ(id, 11);
    mark = TraceMark();
    // Without a line there is no regulator to probe, and the Quarn family tries nothing else for
    // C999, so the bus stays silent.
    EXPECT_FALSE(fresh.Detect());
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    EXPECT_THAT(LogLines("TranslateDDCLine"),
                ElementsAre("(Error) VANTABIOSVoltageControl::TranslateDDCLine() - cannot decode "
                            "value of ucVoltageControlI2cLine"));
}

// An I2C object too short to hold its line and address is left out; an object of size 0 ends
// the walk.
TEST_F(BoardDetection, TheTableWalkSkipsShortObjectsAndEndsAtAnEmptyOne)
{
    BoardSetup board{
        kQuarnAsicId, "C999", {{8, {Chip("chl8214", 0x60), Chip("vt1165", 0xE0)}}}, {}};
    // In turn: an object of 5 bytes, too short and skipped by its size; a good VDDCI object; one
    // of size 0, which stops the walk; and a VDDC object that is not reached. The log gives offset
    // 0x4 for the first, so the objects begin four bytes into the table.
    board.voltageObjects = {
        {1, 3, 5, 0, 11}, I2CObject(4, 11, 0x96, 0x60), {1, 3, 0, 0}, I2CObject(1, 3, 0x96, 0xE0)};
    EXPECT_EQ(Detect(board), Expect(true, {false, true, false, false}, {}));
    EXPECT_THAT(LogLines("too short"),
                ElementsAre(testing::HasSubstr("I2C voltage object at 0x4 of 0x5 bytes is too "
                                               "short for its regulator")));
    EXPECT_THAT(ProbesOf(8, 0xE0), IsEmpty());
}

TEST_F(BoardDetection, AVideoBiosRegulatorStaysAndIsAskedAgainByTheFinalProbe)
{
    // A VT1165 is present at 0xE0 as well, but the regulator from the video BIOS is kept and 0xE0
    // is not asked.
    BoardSetup board{
        kBorrakAsicId, "C102", {{8, {Chip("chl8214", 0x60), Chip("vt1165", 0xE0)}}}, {}};
    board.voltageObjects = {I2CObject(1, 11, 0x96, 0x60)};
    EXPECT_EQ(Detect(board), Expect(true, kVDDC, {1}));
    EXPECT_THAT(ProbesOf(8, 0xE0), IsEmpty());
    // Reading 0x43 from register 0x92 is how the CHL8214 is recognised. It happens once when the
    // regulator is first tried and once more in the final probe.
    EXPECT_THAT(ProbesOf(8, 0x60), Contains("line=8 S 60+ 92+ Sr 61+ r:43 P").Times(2));
}

TEST_F(BoardDetection, AVarrowBoardOfNoRowTakesTheIR3564)
{
    // No voltage objects here: the IR3564 is the family's choice for an unlisted board, and it
    // serves VDDC and VDDCI with its two outputs just as the video BIOS objects arrange it above.
    EXPECT_EQ(Detect({kVarrowAsicId, "C999", {{8, {Chip("ir3564", 0x60)}}}, {}}),
              Expect(true, {true, true, false, false}, {11}));
    EXPECT_TRUE(control->SetVDDCI(0.5));
    EXPECT_DOUBLE_EQ(ChipOn<sim::Ir3564Regulator>(8, 0x60).Volts(2), 0.5);
}

TEST_F(BoardDetection, TheCHL8228BorrakBoardPutsOutputTwoOnBothMemoryRails)
{
    // Output 1 serves VDDC and output 2 both MVDDC and MVDDQ, so setting one memory rail moves the
    // other too, while VDDC has to stay at 1.0 V.
    EXPECT_EQ(Detect({kBorrakAsicId, "C103", {{8, {Chip("chl8228", 0x60)}}}, {}}),
              Expect(true, {true, false, true, true}, {3, 4}));
    EXPECT_TRUE(control->SetMVDDC(0.9));
    const sim::Chl8228Regulator& chip = ChipOn<sim::Chl8228Regulator>(8, 0x60);
    EXPECT_DOUBLE_EQ(chip.Volts(2), 0.9);
    EXPECT_DOUBLE_EQ(chip.Volts(1), 1.0);
}

// A board, the chips on its lines, what Detect leaves and the places it must not ask.
struct RowCase {
    // Also becomes part of the test's name, so it must be unique in the table and hold no spaces
    // or punctuation.
    const char* name;
    BoardSetup board;
    Outcome outcome;
    // Line and address pairs that may not be probed; an empty list checks nothing. In
    // BorrakChainFirstChip the CHL8228 at 0x60 is present and still must not be asked once the
    // VT1165 has answered.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> unasked;
};

// Prints the row by its name, as GoogleTest would otherwise dump the struct as raw bytes.
std::ostream& operator<<(std::ostream& out, const RowCase& row)
{
    return out << row.name;
}

class BoardRows : public BoardDetection, public testing::WithParamInterface<RowCase> {};

TEST_P(BoardRows, TheBoardsRowCreatesAndKeepsTheRegulatorsThatAnswer)
{
    EXPECT_EQ(Detect(GetParam().board), GetParam().outcome);
    for (const auto& [line, address] : GetParam().unasked) {
        EXPECT_THAT(ProbesOf(line, address), IsEmpty())
            << "line " << line << ", address " << unsigned{address};
    }
}

// The VT1556M of the VT1165 Varrow board is probed like every other regulator, so MVDDQ is
// reported only when a chip answers there. Each fallback chain keeps the first chip that
// answers and asks no further.
const RowCase kRowCases[] = {
    {"VarrowVT1165WithoutChips", {kVarrowAsicId, "C101", {}, {}}, Expect(false, kNone, {}), {}},
    {"VarrowVT1165WithoutMVDDQChip",
     {kVarrowAsicId, "C101", {{8, {Chip("vt1165", 0xE0)}}}, {}},
     Expect(true, kVDDC, {7}),
     {}},
    {"VarrowVT1165",
     {kVarrowAsicId, "C101", {{8, {Chip("vt1165", 0xE0), Chip("vt1556m", 0xE2)}}}, {}},
     Expect(true, {true, false, false, true}, {7}),
     {}},
    {"BorrakChainThirdChip",
     {kBorrakAsicId, "C999", {{8, {Chip("chl8228", 0x60)}}}, {}},
     Expect(true, kVDDC, {3, 4}),
     {}},
    {"BorrakChainSecondChip",
     {kBorrakAsicId, "C999", {{8, {Chip("vt1556m", 0xE0), Chip("chl8228", 0x60)}}}, {}},
     Expect(true, kVDDC, {2}),
     {{8, 0x60}}},
    {"BorrakChainFirstChip",
     {kBorrakAsicId, "C999", {{8, {Chip("vt1165", 0xE0), Chip("chl8228", 0x60)}}}, {}},
     Expect(true, kVDDC, {7}),
     {{8, 0x60}}},
    {"BorrakChainWithoutChips", {kBorrakAsicId, "C999", {}, {}}, Expect(false, kNone, {}), {}},
    {"OstrelUP6266",
     {kOstrelId, "C105", {{8, {Chip("up6266", 0xA2)}}}, {}},
     Expect(true, kVDDC, {9}),
     {}},
    {"OstrelMarkedWithAVideoBiosVDDC",
     {kOstrelId, "C106", {{8, {Chip("vt1165", 0xE0)}}}, {I2CObject(1, 3, 0x96, 0xE0)}},
     Expect(true, kVDDC, {7, 10}),
     {}},
    {"OstrelMarkedWithoutVDDC", {kOstrelId, "C106", {}, {}}, Expect(false, kNone, {}), {}},
    {"LumetCHL8214SecondCode",
     {kLumetId, "C208", {{8, {Chip("chl8214", 0x60)}}}, {}},
     Expect(true, kVDDC, {1}),
     {}},
    {"LumetCHL8225",
     {kLumetId, "C109", {{8, {Chip("chl8225", 0x60)}}}, {}},
     Expect(true, kVDDC, {3, 4}),
     {}},
    {"QuarnMarked",
     {kQuarnAsicId, "C211", {{8, {Chip("vt1165", 0xE0)}}}, {I2CObject(1, 3, 0x96, 0xE0)}},
     Expect(true, kVDDC, {7, 10}),
     {}},
    {"NambreUP6266OnVDDCIAndMVDDQ",
     {kNambreId, "C113", {{8, {Chip("up6266", 0xA6), Chip("up6266", 0xA2)}}}, {}},
     Expect(true, {false, true, false, true}, {}),
     {}},
    {"NambreUP6266OnVDDC",
     {kNambreId, "C114", {{8, {Chip("up6266", 0xA6)}}}, {}},
     Expect(true, kVDDC, {0}),
     {}},
    {"FarvaleFourthCode",
     {kQuistId,
      "C415",
      {{8,
        {Chip("vt1556m", 0xE0), Chip("up6266", 0xA6), Chip("up6266", 0xA4), Chip("up6266", 0xA2)}}},
      {}},
     Expect(true, {true, true, true, true}, {2}),
     {}},
    {"QuistChainCHL8214",
     {kQuistId, "C999", {{8, {Chip("chl8214", 0x60), Chip("vt1165", 0xE0)}}}, {}},
     Expect(true, kVDDC, {1}),
     {}},
    {"QuistChainVT1165",
     {kQuistId, "C999", {{8, {Chip("vt1165", 0xE0)}}}, {}},
     Expect(true, kVDDC, {7}),
     {}},
    {"MorvaneChainFourRails",
     {kMorvaneId,
      "C999",
      {{8,
        {Chip("vt1556m", 0xE0), Chip("up6266", 0xA6), Chip("up6266", 0xA4), Chip("up6266", 0xA2)}}},
      {}},
     Expect(true, {true, true, true, true}, {2}),
     {}},
    // The uP6266 at 0xA4 answers as MVDDC in the chain's first step and stays there.
    {"MorvaneChainCHL8228",
     {kMorvaneId, "C999", {{8, {Chip("chl8228", 0x60), Chip("up6266", 0xA4)}}}, {}},
     Expect(true, {true, true, true, false}, {3}),
     {}},
    {"OrlinChainVT1556M",
     {kOrlinId, "C122", {{8, {Chip("vt1556m", 0xE0), Chip("vt1165", 0xE2)}}}, {}},
     Expect(true, {true, true, false, false}, {2}),
     {}},
    {"OrlinMemoryRails",
     {kOrlinId,
      "C999",
      {{8, {Chip("vt1165", 0xE0), Chip("vt1165", 0xA2), Chip("vt1165", 0xA0)}}},
      {}},
     Expect(true, {true, false, true, true}, {7}),
     {}},
    {"PashelL6788A",
     {kPashelId,
      "C999",
      {{8, {Chip("l6788a", 0x80), Chip("up6266", 0xA4), Chip("up6266", 0xA0)}}},
      {}},
     Expect(true, {true, true, false, true}, {0}),
     {}},
    {"PashelVT1165",
     {kPashelId, "C123", {{8, {Chip("vt1165", 0xE0)}}}, {}},
     Expect(true, kVDDC, {}),
     {}},
    {"KettarSharesTheNambreCode",
     {kKettarId, "C112", {{8, {Chip("vt1165", 0xE0), Chip("vt1165", 0xE2)}}}, {}},
     Expect(true, {true, false, false, true}, {7}),
     {}},
    {"KettarUP6266",
     {kKettarId, "C999", {{8, {Chip("up6266", 0xA6)}}}, {}},
     Expect(true, kVDDC, {0}),
     {}},
    {"CendoTraspPair",
     {kCendoId,
      "C999",
      {{2,
        {Chip("step_offset_regulator", 0x90),
         Chip("step_offset_regulator", 0xA0, {{"outputs", {{"0xF9", {{"nominal", 1.7}}}}}})}}},
      {}},
     Expect(true, {true, false, true, false}, {}),
     {}},
    {"FaskoAltOnLineThree",
     {kFaskoAltId, "C999", {{3, {Chip("vt1165", 0xE0)}}}, {}},
     Expect(true, kVDDC, {}),
     {}},
    {"FaskoAltNotOnLineEight",
     {kFaskoAltId, "C999", {{8, {Chip("vt1165", 0xE0)}}}, {}},
     Expect(false, kNone, {}),
     {}},
    {"IlvarWithNothingKeptGetsTheSorlenDefaults",
     {kIlvarAsicId, "C999", {{2, {Chip("vt1165", 0xE0), Chip("vt1165", 0xE2)}}}, {}},
     Expect(true, {true, true, false, false}, {7}),
     {}},
    {"IlvarGpioVIDBoardGetsNoSorlenDefaults",
     {kIlvarAsicId, "C128", {{2, {Chip("vt1165", 0xE0)}}}, {}},
     Expect(true, {false, true, false, false}, {}),
     {{2, 0xE0}}},
    {"HemroBelgoPair",
     {kHemroId,
      "C999",
      {{6,
        {Chip("step_offset_regulator", 0xA0,
              {{"outputs", {{"0xF8", {{"nominal", 1.0}}}, {"0xF9", {{"nominal", 1.9}}}}}})}},
       {2, {Chip("vt1165", 0xE0)}}},
      {}},
     Expect(true, {true, false, true, false}, {}),
     {{2, 0xE0}}},
    {"HemroKelmoWithoutChip", {kHemroId, "C429", {}, {}}, Expect(false, kNone, {}), {}},
};

std::string RowName(const testing::TestParamInfo<RowCase>& row)
{
    return row.param.name;
}

INSTANTIATE_TEST_SUITE_P(BoardDetection, BoardRows, testing::ValuesIn(kRowCases), RowName);

TEST_F(BoardDetection, ADeviceOfNoListedFamilyFindsNothingAndSendsNothing)
{
    // Chips at familiar addresses and a complete voltage object are present, yet a device id
    // outside the families ends detection before any of it is used.
    EXPECT_EQ(Detect({kRegisterTestId,
                      "C101",
                      {{8, {Chip("vt1165", 0xE0), Chip("ir3564", 0x60)}}},
                      {I2CObject(1, 14, 0x96, 0x60)}}),
              Expect(false, kNone, {}));
    EXPECT_THAT(I2CSince(mark), IsEmpty());
    EXPECT_THAT(LogLines("Detect() = "),
                ElementsAre("(Debug) CHardwareVoltageControl::Detect() = 0"));
}

// The Ilvar boards: an L6788A (or, on one row, a VT1165) on VDDC, the Fennic memory regulators,
// and VDDCI by GPIO VID pins, a VT1165 on line 6 or nothing.
class IlvarBoard : public BoardDetection {
protected:
    static constexpr std::uint32_t kOutput = 0x5E7;
    static constexpr std::uint32_t kPinInputs = 0x5E9;

    // Repeats Detect of the base fixture with one step more: the GPIO pins must be added after
    // StartBoard and before the control is built, and the base version builds the control right
    // after the board.
    Outcome DetectIlvar(const std::string& code,
                        const std::map<std::uint32_t, std::vector<nlohmann::json>>& lines)
    {
        BoardSetup board{kIlvarAsicId, code, lines, {}};
        StartBoard(board);
        // Pins of two boards at once: 0x90A000 belongs to C128 and 0x842001 to C127. The masks
        // share bits 23 and 13, so together they cover six pins.
        AddGpioVidPins(kOutput, 0x90A000 | 0x842001, {kPinInputs});
        control = std::make_unique<CHardwareVoltageControl>(&DeviceAt());
        mark = TraceMark();
        Outcome outcome;
        outcome.detected = control->Detect();
        outcome.rails = {control->VDDCSupported, control->VDDCISupported, control->MVDDCSupported,
                         control->MVDDQSupported};
        outcome.types = TypesOf(*control);
        return outcome;
    }
};

TEST_F(IlvarBoard, TheGpioVIDBoardDrivesVDDCIThroughThePinsWithoutAProbe)
{
    EXPECT_EQ(DetectIlvar("C128", {{8, {Chip("l6788a", 0x80)}}}),
              Expect(true, {true, true, false, false}, {0}));
    const std::size_t writes = TraceMark();
    EXPECT_TRUE(control->SetVDDCI(1.0));
    // The levels go out first, then the pin mask to 0x5E8 and 0x5E6, and ElementsAre holds the
    // driver to that order. For 1.0 V three of the four pins are high: 0x90A000 without bit 13 is
    // 0x908000.
    EXPECT_THAT(RegisterWritesSince(writes),
                ElementsAre(RegisterWrite(kOutput, 0x00908000), RegisterWrite(0x5E8, 0x90A000),
                            RegisterWrite(0x5E6, 0x90A000)));
    // The pins can form only certain voltages: 1.0 V is asked for and the step that comes back is
    // 0.991 V.
    EXPECT_DOUBLE_EQ(control->GetVDDCI(), 0.991);
    EXPECT_THAT(LogLines("Ilvar board type"),
                ElementsAre("(Debug) CHardwareVoltageControl::Detect() : Ilvar board type = C128"));
}

TEST_F(IlvarBoard, TheNelkoBoardDrivesItsOwnPins)
{
    // No chip answers, but pin control of VDDCI needs none, and that alone makes Detect return
    // true.
    EXPECT_EQ(DetectIlvar("C127", {}), Expect(true, {false, true, false, false}, {}));
    const std::size_t writes = TraceMark();
    EXPECT_TRUE(control->SetVDDCI(0.661));
    // At 0.661 V all four pins are high, so the level word equals the mask.
    EXPECT_THAT(RegisterWritesSince(writes),
                ElementsAre(RegisterWrite(kOutput, 0x842001), RegisterWrite(0x5E8, 0x842001),
                            RegisterWrite(0x5E6, 0x842001)));
    EXPECT_THAT(LogLines("m_pVDDC"),
                ElementsAre("(Debug) CHardwareVoltageControl::Detect() : m_pVDDC = NULL"));
}

TEST_F(IlvarBoard, TheNoVDDCBoardDropsAnAnsweringVDDCAndProbesVDDCIOnLineSix)
{
    EXPECT_EQ(DetectIlvar("C126", {{8, {Chip("l6788a", 0x80)}}, {6, {Chip("vt1165", 0xE2)}}}),
              Expect(true, {false, true, false, false}, {}));
    EXPECT_THAT(LogLines("m_pVDDC"),
                ElementsAre("(Debug) CHardwareVoltageControl::Detect() : m_pVDDC = NULL"));
    EXPECT_TRUE(control->SetVDDCI(1.2));
    EXPECT_DOUBLE_EQ(ChipOn<sim::Vt1165Regulator>(6, 0xE2).Volts(), 1.2);
}

// The VT1165 board asks its regulator twice and marks it as an L6788A too when it answers.
TEST_F(IlvarBoard, TheVT1165BoardKeepsBothTypeFlags)
{
    EXPECT_EQ(DetectIlvar("C125", {{8, {Chip("vt1165", 0xE0)}}}), Expect(true, kVDDC, {0, 7}));
    // The log names STL6788A on this board although a VT1165 answered.
    EXPECT_THAT(LogLines("m_pVDDC"),
                ElementsAre("(Debug) CHardwareVoltageControl::Detect() : m_pVDDC = STL6788A"));
}

TEST_F(IlvarBoard, TheFennicMemoryRegulatorsAreProbedOnLineSix)
{
    const nlohmann::json outputs = {{"0xF8", {{"nominal", 1.5}}}, {"0xF9", {{"nominal", 1.5}}}};
    EXPECT_EQ(
        DetectIlvar("C999", {{6, {Chip("step_offset_regulator", 0xA0, {{"outputs", outputs}})}}}),
        Expect(true, {false, false, true, true}, {}));
    EXPECT_THAT(ProbesOf(2, 0xE0), IsEmpty());
}

TEST_F(BoardDetection, AnIlvarBoardWithNothingKeptSaysItSetsUpTheSorlenVT1165)
{
    Detect({kIlvarAsicId, "C999", {}, {}});
    EXPECT_THAT(
        LogLines("Sorlen detected"),
        ElementsAre(
            "(Debug) CHardwareVoltageControl::Detect() : Sorlen detected, setting up VT1165"));
    EXPECT_THAT(ProbesOf(2, 0xE2), Not(IsEmpty()));
}

TEST_F(BoardDetection, AKelmoBoardOfAHemroDeviceGetsTheL6788AOnLineTwo)
{
    EXPECT_EQ(Detect({kHemroId, "C429", {{2, {Chip("l6788a", 0x80)}}}, {}}),
              Expect(true, kVDDC, {0}));
    EXPECT_THAT(
        LogLines("Kelmo"),
        ElementsAre("(Debug) CHardwareVoltageControl::Detect() : Kelmo C129/C229/C329/C429/C529 "
                    "detected, setting up STL6788A"));
}

}  // namespace
}  // namespace pravik::test
