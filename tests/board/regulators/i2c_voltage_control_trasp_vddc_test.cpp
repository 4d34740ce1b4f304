// The offset-register regulators of the older boards on a simulated step-offset regulator:
// each board class's address, register, line and table, the floor search, the identification,
// codes the table lacks, the list only after Detect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>

#include "pravik/board/regulators/i2c_voltage_control_belgo_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_belgo_vddc.h"
#include "pravik/board/regulators/i2c_voltage_control_dunsk_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_dunsk_vddc.h"
#include "pravik/board/regulators/i2c_voltage_control_fennic_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_fennic_mvddq.h"
#include "pravik/board/regulators/i2c_voltage_control_trasp_mvddc.h"
#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"
#include "pravik/platform/sim/i2c/step_offset_regulator.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::StepOffsetRegulator;
using testing::ElementsAre;
using testing::IsEmpty;

using Make = std::function<std::unique_ptr<CGenericVoltageControl>(CI2CControl*)>;

// Wraps the construction of one driver class in a function of a common type, so that a single
// table can hold all the classes. Their constructors take only the I2C control; line, address,
// register and levels belong to the class.
template <class Driver>
Make MakeOf()
{
    return [](CI2CControl* i2c) { return std::make_unique<Driver>(i2c); };
}

// What one board's driver is expected to use and the simulated chip it has to find. The line,
// address and register also place that chip, so a driver that looks elsewhere fails in Detect.
struct BoardCase {
    const char* name;
    Make make;
    std::uint32_t line;
    std::uint8_t address;
    std::uint8_t reg;
    std::uint32_t levels;
    std::uint32_t firstMillivolts;
    // A request, the code it writes.
    double volts;
    std::uint8_t code;

    friend void PrintTo(const BoardCase& test, std::ostream* out) { *out << test.name; }
};

// In the codes, bit 7 marks an offset below the nominal voltage and the low bits count the steps,
// so 0x83 is three steps down and 0x08 eight up. The 1.8 V asked of BelgoMVDDC is below its first
// level of 1.839 V and still gets a code, 0x88.
const BoardCase kBoards[] = {
    {"TraspVDDC", MakeOf<CI2CVoltageControlTraspVDDC>(), 2, 0x90, 0xF8, 37, 879, 1.2, 0x01},
    {"TraspMVDDC", MakeOf<CI2CVoltageControlTraspMVDDC>(), 2, 0xA0, 0xF9, 14, 1594, 1.99, 0x01},
    {"DunskVDDC", MakeOf<CI2CVoltageControlDunskVDDC>(), 2, 0xA0, 0xF8, 19, 854, 1.06, 0x89},
    {"DunskMVDDC", MakeOf<CI2CVoltageControlDunskMVDDC>(), 2, 0xA0, 0xF9, 17, 1622, 2.1, 0x08},
    {"BelgoVDDC", MakeOf<CI2CVoltageControlBelgoVDDC>(), 6, 0xA0, 0xF8, 19, 854, 1.2, 0x83},
    {"BelgoMVDDC", MakeOf<CI2CVoltageControlBelgoMVDDC>(), 6, 0xA0, 0xF9, 17, 1839, 1.8, 0x88},
    {"FennicMVDDC", MakeOf<CI2CVoltageControlFennicMVDDC>(), 6, 0xA0, 0xF9, 32, 1350, 1.5, 0x81},
    {"FennicMVDDQ", MakeOf<CI2CVoltageControlFennicMVDDQ>(), 6, 0xA0, 0xF8, 32, 1350, 1.7, 0x0F},
};

// Starts a board with one offset regulator whose only output sits at the given register. The
// nominal voltage and step do not follow any driver's table. That does no harm, as the tests here
// check codes and traffic and never the simulated output voltage.
CI2CControl* StartWithRegulator(std::uint32_t line, std::uint8_t address, std::uint8_t reg)
{
    BoardSetup board;
    char text[8];
    // The simulator's options name the output by its register in hexadecimal text, such as "0xF8".
    std::snprintf(text, sizeof text, "0x%02X", reg);
    board.lines[line] = {Chip("step_offset_regulator", address,
                              {{"outputs", {{text, {{"nominal", 1.0}, {"step", 0.01}}}}}})};
    return StartBoard(board).GetI2CControl();
}

class OffsetRegulator : public testing::TestWithParam<BoardCase> {};

TEST_P(OffsetRegulator, IsFoundAtItsPlaceAndTakesTheCodeOfItsTable)
{
    const BoardCase& test = GetParam();
    std::unique_ptr<CGenericVoltageControl> driver =
        test.make(StartWithRegulator(test.line, test.address, test.reg));
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    // The levels are withheld until Detect has succeeded, so this call must come before it.
    EXPECT_FALSE(driver->GetVoltageList(list.data(), &count));
    ASSERT_TRUE(driver->Detect());
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, test.levels);
    EXPECT_EQ(list[0], test.firstMillivolts);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(test.volts));
    char written[40];
    std::snprintf(written, sizeof written, "line=%u S %02X+ %02X+ %02X+ P", test.line,
                  test.address, test.reg, test.code);
    // The filtered trace leaves out the bare stop that follows each write; the floor search test
    // below compares that too.
    EXPECT_THAT(I2CWritesSince(mark), ElementsAre(written));
}

INSTANTIATE_TEST_SUITE_P(Boards, OffsetRegulator, testing::ValuesIn(kBoards),
                         [](const auto& board) { return std::string(board.param.name); });

// The TraspVDDC driver on its own regulator, not yet detected, so that a test can first change the
// registers Detect looks at.
std::unique_ptr<CI2CVoltageControlTraspVDDC> TraspVDDC()
{
    return std::make_unique<CI2CVoltageControlTraspVDDC>(StartWithRegulator(2, 0x90, 0xF8));
}

TEST(TraspVDDCDriver, TheFloorSearchIsBoundedByTheTablesEnds)
{
    auto driver = TraspVDDC();
    ASSERT_TRUE(driver->Detect());
    const std::size_t mark = TraceMark();
    // Below the table the lowest level is used, 9E or thirty steps down; above it the highest, 06.
    // With code 00 between them that makes the 37 levels.
    EXPECT_TRUE(driver->SetVolt(0.5));
    EXPECT_TRUE(driver->SetVolt(1.5));
    // 1.187 V is itself a level, the one without an offset, and a request equal to a level gets
    // that level.
    EXPECT_TRUE(driver->SetVolt(1.187));
    EXPECT_FALSE(driver->SetVolt(std::numeric_limits<double>::quiet_NaN()));
    // Three writes for four requests: NaN was refused without traffic.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=2 S 90+ F8+ 9E+ P", "line=2 P",
                                            "line=2 S 90+ F8+ 06+ P", "line=2 P",
                                            "line=2 S 90+ F8+ 00+ P", "line=2 P"));
    EXPECT_THAT(LogLines("setVolt = "),
                testing::Contains("(Debug) setVolt = 1.187, code = 0x0, ADDR = 0x90, Reg Offset = "
                                  "0xf8"));
}

TEST(TraspVDDCDriver, ReadsEveryRegisterWithAFreeBusAndDecodesTheCode)
{
    auto driver = TraspVDDC();
    ChipOn<StepOffsetRegulator>(2, 0x90).SetRegister(0xF8, 0x83);
    std::size_t mark = TraceMark();
    ASSERT_TRUE(driver->Detect());
    // Detect reads register 00 and then the offset register, and sends a bare stop after each read
    // to leave the line free.
    EXPECT_THAT(I2CSince(mark), ElementsAre("line=2 S 90+ 00+ Sr 91+ r:FF P", "line=2 P",
                                            "line=2 S 90+ F8+ Sr 91+ r:83 P", "line=2 P"));
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    // 83 is three steps below the 1.187 V of code 00.
    EXPECT_DOUBLE_EQ(volts, 1.158);
    // 07 is one step above 06, the highest code in the table, so it has no voltage. The call fails
    // and sets the caller's variable to 0.0.
    ChipOn<StepOffsetRegulator>(2, 0x90).SetRegister(0xF8, 0x07);
    volts = 9.0;
    EXPECT_FALSE(driver->GetVolt(&volts));
    EXPECT_EQ(volts, 0.0);
}

TEST(TraspVDDCDriver, IsNotFoundWithoutBothIdentificationAnswers)
{
    auto driver = TraspVDDC();
    StepOffsetRegulator& chip = ChipOn<StepOffsetRegulator>(2, 0x90);
    // Register 00 still reads FF as it should, but FF in the offset register is not accepted.
    chip.SetRegister(0xF8, 0xFF);
    EXPECT_FALSE(driver->Detect());
    chip.SetRegister(0xF8, 0x00);
    // Now the offset register is acceptable and only register 00 is wrong, so each condition is
    // tested by itself.
    chip.SetRegister(0x00, 0xFE);
    EXPECT_FALSE(driver->Detect());
    chip.SetRegister(0x00, 0xFF);
    // The same driver succeeds once both answers are right: an earlier failed Detect does not
    // stick.
    EXPECT_TRUE(driver->Detect());
}

}  // namespace
}  // namespace pravik::test
