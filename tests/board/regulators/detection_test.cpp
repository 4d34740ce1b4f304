// Every regulator driver over every regulator chip of the simulated machine: each driver
// detects its own chip (the CHL8228's also answers for the CHL8225) and no other, and before
// a successful Detect neither sets nor reads anything over the bus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "pravik/board/regulators/i2c_voltage_control_chil8214.h"
#include "pravik/board/regulators/i2c_voltage_control_chil8225.h"
#include "pravik/board/regulators/i2c_voltage_control_chil8228.h"
#include "pravik/board/regulators/i2c_voltage_control_ir3564.h"
#include "pravik/board/regulators/i2c_voltage_control_stl6788a.h"
#include "pravik/board/regulators/i2c_voltage_control_trasp_vddc.h"
#include "pravik/board/regulators/i2c_voltage_control_up6266.h"
#include "pravik/board/regulators/i2c_voltage_control_vt1165.h"
#include "pravik/board/regulators/i2c_voltage_control_vt1556m.h"
#include "tests/board/board_fixture.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;

// Where every chip of these tests sits: the Trasp VDDC regulator's fixed place.
constexpr std::uint32_t kLine = 2;
// The table passes this place to the drivers whose constructors take a line and an address. The
// Trasp VDDC driver takes neither, so moving the chips elsewhere would make it miss its own.
constexpr std::uint8_t kRegulatorAddress = 0x90;

// One row of the table: the label used in test names, a factory for a driver that has not run
// Detect yet, and the names from kChips on which Detect must succeed.
struct Driver {
    const char* name;
    std::function<std::unique_ptr<CGenericVoltageControl>(CGraphicsDevice&)> make;
    std::set<std::string> answeringChips;
};

// Builds a factory for drivers constructed from the I2C control, line and address, with further
// arguments after these. The arguments are captured by value, since the returned lambda is stored
// in the table and runs long after Make has returned.
template <class Control, class... Extra>
auto Make(Extra... extra)
{
    return [=](CGraphicsDevice& device) -> std::unique_ptr<CGenericVoltageControl> {
        return std::make_unique<Control>(device.GetI2CControl(), kLine, kRegulatorAddress,
                                         extra...);
    };
}

const Driver kDrivers[] = {
    {"CHL8228", Make<CI2CVoltageControlCHIL8228>(), {"chl8228", "chl8225"}},
    {"CHL8225", Make<CI2CVoltageControlCHIL8225>(), {"chl8225"}},
    {"CHL8214", Make<CI2CVoltageControlCHIL8214>(), {"chl8214"}},
    {"IR3564", Make<CI2CVoltageControlIR3564>(std::uint8_t{1}), {"ir3564"}},
    {"VT1165", Make<CI2CVoltageControlVT1165>(), {"vt1165"}},
    {"VT1556M", Make<CI2CVoltageControlVT1556M>(), {"vt1556m"}},
    {"uP6266", Make<CI2CVoltageControluP6266>(), {"up6266"}},
    {"STL6788A",
     [](CGraphicsDevice& device) -> std::unique_ptr<CGenericVoltageControl> {
         // This constructor also wants the device itself, in front of the I2C control, so Make
         // does not fit.
         return std::make_unique<CI2CVoltageControlSTL6788A>(&device, device.GetI2CControl(), kLine,
                                                             kRegulatorAddress);
     },
     {"l6788a"}},
    {"TraspVDDC",
     [](CGraphicsDevice& device) -> std::unique_ptr<CGenericVoltageControl> {
         return std::make_unique<CI2CVoltageControlTraspVDDC>(device.GetI2CControl());
     },
     {"step_offset_regulator"}},
};

// "none" is not a chip but the case of an empty board, on which every driver has to fail.
const char* const kChips[] = {"chl8228", "chl8225", "chl8214", "ir3564",
                              "vt1165",  "vt1556m", "up6266",  "l6788a",
                              "step_offset_regulator", "none"};

CGraphicsDevice& StartWith(const std::string& chip)
{
    BoardSetup board;
    if (chip != "none") {
        board.lines[kLine] = {Chip(chip, kRegulatorAddress)};
    }
    return StartBoard(board);
}

// A parameter is an index into kDrivers and a chip name. Combined they give 9 * 10 = 90 pairs, and
// Detect must succeed on 10 of them: two for the CHL8228 driver and one for each of the other
// eight.
class Detection : public testing::TestWithParam<std::tuple<int, const char*>> {
protected:
    const Driver& TheDriver() const { return kDrivers[std::get<0>(GetParam())]; }
    std::string TheChip() const { return std::get<1>(GetParam()); }
};

TEST_P(Detection, ADriverAnswersOnlyOverItsOwnChip)
{
    CGraphicsDevice& device = StartWith(TheChip());
    std::unique_ptr<CGenericVoltageControl> driver = TheDriver().make(device);
    EXPECT_EQ(driver->Detect(), TheDriver().answeringChips.count(TheChip()) == 1);
}

// On its own chip before Detect, on any other after Detect failed.
TEST_P(Detection, UntilDetectSucceedsNothingIsSetOrRead)
{
    CGraphicsDevice& device = StartWith(TheChip());
    std::unique_ptr<CGenericVoltageControl> driver = TheDriver().make(device);
    // Detect is skipped on the driver's own chip, where it would succeed and unlock the driver. On
    // a foreign chip it runs and must fail, which shows that a failed attempt leaves the driver
    // locked.
    if (TheDriver().answeringChips.count(TheChip()) == 0) {
        ASSERT_FALSE(driver->Detect());
    }
    // The mark follows Detect, whose probing may use the bus; only the two calls below must be
    // silent.
    const std::size_t mark = TraceMark();
    // The value -2.0 is one that no regulator reports, so finding it unchanged shows that a
    // refused read does not write to its output argument.
    double volts = -2.0;
    EXPECT_FALSE(driver->SetVolt(1.0));
    EXPECT_FALSE(driver->GetVolt(&volts));
    EXPECT_EQ(volts, -2.0);
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

// Gives names such as "CHL8228_on_chl8225". GoogleTest accepts only letters, digits and
// underscores here and requires unique names, which binds the labels in both tables.
std::string Name(const testing::TestParamInfo<Detection::ParamType>& info)
{
    return std::string(kDrivers[std::get<0>(info.param)].name) + "_on_" + std::get<1>(info.param);
}

INSTANTIATE_TEST_SUITE_P(DriversAndChips, Detection,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kDrivers))),
                                          testing::ValuesIn(kChips)),
                         Name);

}  // namespace
}  // namespace pravik::test
