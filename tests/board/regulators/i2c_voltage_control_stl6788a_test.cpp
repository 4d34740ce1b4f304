// The L6788A driver on a simulated L6788A: the floor search over its falling table, the
// override register, and the preset the GPU's VID pins select when the override is off.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>

#include "pravik/board/regulators/i2c_voltage_control_stl6788a.h"
#include "pravik/platform/sim/i2c/l6788a_regulator.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::L6788aRegulator;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint8_t kStl6788aAddress = 0x80;
// The GPIO register whose bits 0 and 1 carry the VDDC VID the GPU presents.
constexpr std::uint16_t kGpio = 0x1F0;

// The device has the VID control of its video BIOS's GPIO object for VDDC.
std::unique_ptr<CI2CVoltageControlSTL6788A> DetectedStl6788a(std::uint8_t chipVid = 0)
{
    sim::VoltageObjectV1 gpio;
    gpio.control.gpioIndex = kGpio;
    gpio.control.shifts = {0, 1};
    gpio.baseLevel = 900;
    gpio.step = 50;
    gpio.vids = {0, 1, 2, 3};
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                         sim::VoltageObjectInfoTable(1, 1, {sim::VoltageObjectBytes(gpio)}));
    // The lines and the kind of VID control are set in the script before the device is started
    // from the image.
    FamilyScript().i2cLines = {8};
    FamilyScript().vidVoltageControl = GraphicsFamilyScript::VIDVoltage::Revision1;
    TestGpu gpu;
    gpu.gpuParams = {
        {"i2c", {{"8", {{"chips", {Chip("l6788a", kStl6788aAddress, {{"vid", chipVid}})}}}}}}};
    CRegisterTestDevice& device = StartWithImage(builder, gpu);
    // The GPIO number counts 32-bit registers, so the byte address is 0x1F0 * 4 = 0x7C0. The value
    // is put there once the GPU is running.
    GpuOn().Poke(kGpio * 4, chipVid);
    auto driver = std::make_unique<CI2CVoltageControlSTL6788A>(&device, device.GetI2CControl(), 8,
                                                               kStl6788aAddress);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(driver->Detect());
    return driver;
}

// The voltage asked for, the byte written to the override register and the level the output then
// has, which differs from the request when the table has no such level.
struct Stl6788aSetCase {
    double volts;
    std::uint8_t written;
    double reached;

    friend void PrintTo(const Stl6788aSetCase& test, std::ostream* out)
    {
        *out << test.volts << " V";
    }
};

class Stl6788aSet : public testing::TestWithParam<Stl6788aSetCase> {};

TEST_P(Stl6788aSet, TheHighestLevelNotAboveTheRequestGoesToTheOverride)
{
    auto driver = DetectedStl6788a();
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(driver->SetVolt(GetParam().volts));
    char written[32];
    std::snprintf(written, sizeof written, "line=8 S 80+ D3+ %02X+ P", GetParam().written);
    // A bare stop on the line follows the write, and the driver sends nothing else.
    EXPECT_THAT(I2CSince(mark), ElementsAre(written, "line=8 P"));
    EXPECT_DOUBLE_EQ(ChipOn<L6788aRegulator>(8, kStl6788aAddress).Volts(), GetParam().reached);
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, GetParam().reached);
}

// The byte is 80 hex, the override bit, plus the index into a table that falls from 1.35 V. 1.26 V
// lies between 1.265 (index 7) and 1.25 (index 8), so it takes 88. Requests beyond the table take
// its nearest end: 2.0 V gets index 0, and 0.5 V gets index 62, which at 0.575 V is above the
// request.
INSTANTIATE_TEST_SUITE_P(Requests, Stl6788aSet,
                         testing::Values(Stl6788aSetCase{1.2, 0x8C, 1.2},
                                         Stl6788aSetCase{1.26, 0x88, 1.25},
                                         Stl6788aSetCase{1.265, 0x87, 1.265},
                                         Stl6788aSetCase{0.5, 0xBE, 0.575},
                                         Stl6788aSetCase{2.0, 0x80, 1.35}));

TEST(Stl6788aDriver, WithoutTheOverrideThePresetOfTheGPUsVIDIsRead)
{
    auto driver = DetectedStl6788a(2);
    L6788aRegulator& chip = ChipOn<L6788aRegulator>(8, kStl6788aAddress);
    // Bit 7 is clear, so the override is off. The remaining 0C would mean 1.2 V if the driver
    // wrongly took it as the level in force.
    chip.SetRegister(L6788aRegulator::kOverrideRegister, 0x0C);
    // Set after the override is switched off, so the voltage lands in the preset register that VID
    // 2 selects.
    chip.SetVolts(0.965);
    const std::size_t mark = TraceMark();
    double volts = 0.0;
    EXPECT_TRUE(driver->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 0.965);
    // The driver reads D3, finds the override off and then reads D6, the preset for VID 2. The 1F
    // found there stands for 0.965 V.
    EXPECT_THAT(I2CSince(mark),
                ElementsAre("line=8 S 80+ D3+ Sr 81+ r:0C P", "line=8 S 80+ D6+ Sr 81+ r:1F P"));
    EXPECT_THAT(LogLines("GetVolt() - VID = "),
                ElementsAre("(Debug) CI2CVoltageControlSTL6788A::GetVolt() - VID = 2"));
}

TEST(Stl6788aDriver, ARequestThatIsNoNumberIsRefusedWithoutTraffic)
{
    auto driver = DetectedStl6788a();
    const std::size_t mark = TraceMark();
    // NaN compares false with every table entry, so the floor search cannot place it. Unlike
    // voltages beyond the table's ends, it is refused.
    EXPECT_FALSE(driver->SetVolt(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_THAT(I2CSince(mark), IsEmpty());
}

TEST(Stl6788aDriver, ACodeOutsideTheTableReadsAsNoVoltage)
{
    auto driver = DetectedStl6788a();
    ChipOn<L6788aRegulator>(8, kStl6788aAddress)
        .SetRegister(L6788aRegulator::kOverrideRegister, 0xBF);
    double volts = 9.0;
    EXPECT_FALSE(driver->GetVolt(&volts));
    // An unknown code clears the caller's variable to 0.0 and does not leave the old value
    // standing.
    EXPECT_EQ(volts, 0.0);
    // One line for each level: the search goes through all 63 before it gives up.
    EXPECT_THAT(LogLines("HexToVolt() = "), testing::SizeIs(63));
}

TEST(Stl6788aDriver, ListsItsSixtyThreeLevels)
{
    auto driver = DetectedStl6788a();
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    ASSERT_TRUE(driver->GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 63u);
    // The list keeps the table's falling order, with fractions of a millivolt dropped: 1337.5
    // becomes 1337. Its steps are not all equal, as 1265 at index 7 shows: seven steps of 12.5 mV
    // down from 1350 would give 1262.5.
    EXPECT_THAT((std::array{list[0], list[1], list[7], list[12], list[62]}),
                ElementsAre(1350u, 1337u, 1265u, 1200u, 575u));
}

}  // namespace
}  // namespace pravik::test
