// The VID voltage control of the first voltage-object layout on a test-family device: the VID
// map, VDDC on simulated GPIO VID pins, the formula, the maximum from the SetVoltage table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/vantabios_vid_voltage_control.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Numbers of 32-bit registers; the simulated GPU is poked by byte offset, hence the times 4 below.
// The trace shows 399 as offset 0x63C and 416 as 0x680.
constexpr std::uint16_t kGpio = 0x1F0;
constexpr std::uint32_t kGroupSelect = 399;
constexpr std::uint32_t kSelectedPins = 416;  // group 2 of 414 to 417
constexpr std::uint32_t kPinMask = 0xF8;      // VID bits 0 to 4 at GPIO bits 3 to 7
// Bits 3 to 7 are clear here, so OR-ing in a shifted VID gives the exact register value expected:
// VID 0x13 gives 0x98, and the register 0xFFFF0F9F.
constexpr std::uint32_t kOtherBits = 0xFFFF0F07;

sim::VoltageObjectV1 GpioVddc(std::vector<std::uint8_t> vids, std::uint16_t base = 900,
                              std::uint16_t step = 50, std::uint16_t gpio = kGpio)
{
    sim::VoltageObjectV1 object;
    object.control.gpioIndex = gpio;
    // VID bit n goes to the GPIO bit in shifts[n], so these five shifts move the whole VID up by
    // 3.
    object.control.shifts = {3, 4, 5, 6, 7};
    // The levels are not stored one by one: entry i of vids stands for base + i * step, so with
    // 900 and 50 the third VID means 1000 mV.
    object.baseLevel = base;
    object.step = step;
    object.vids = std::move(vids);
    return object;
}

// Packs the objects into a table of revision 1.1 and keeps their order, which decides the object
// used when two of them control VDDC.
std::vector<std::uint8_t> Table(const std::vector<sim::VoltageObjectV1>& objects)
{
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const sim::VoltageObjectV1& object : objects) {
        bytes.push_back(sim::VoltageObjectBytes(object));
    }
    return sim::VoltageObjectInfoTable(1, 1, bytes);
}

// The device with its VID control over the table; the pins of group 2 read the GPIO register.
CVoltageControl& StartWithVidTable(const std::vector<std::uint8_t>& table,
                                   std::uint16_t maxVddc = 0)
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable, table);
    // The SetVoltage table reports maxVddc as the chip's maximum in mV. The default of 0 stands
    // for a table that gives no level.
    builder.SetCommandTableSource(sim::VbiosImageBuilder::kSetVoltageTable,
                                  sim::SetVoltageTableSource({0x1C0, maxVddc, {}}));
    FamilyScript().vidVoltageControl = GraphicsFamilyScript::VIDVoltage::Revision1;
    CRegisterTestDevice& device = StartWithImage(builder);
    AddGpioVidPins(kGpio, kPinMask, {kSelectedPins});
    // Selects group 2, so that GetVDDC reads the pins at register 416. The pokes need the running
    // GPU and so come after the start.
    GpuOn().Poke(kGroupSelect * 4, 0x80);
    // Set bits around the VID field make a write that does not preserve them visible.
    GpuOn().Poke(kGpio * 4, kOtherBits);
    return *device.GetVIDVoltageControl();
}

std::vector<std::uint32_t> ListedVids(CVoltageControl& control, std::uint32_t rail = 0)
{
    // GetVoltageList is not told the size of the buffer, so the array has to be large enough for
    // the longest list. A refused call gives an empty vector.
    std::array<std::uint32_t, 255> list{};
    std::uint32_t count = 0;
    if (!control.GetVoltageList(list.data(), &count, rail)) {
        return {};
    }
    return {list.begin(), list.begin() + count};
}

TEST(VIDVoltageControl, ARepeatedVIDMapsToTheLevelOfItsLastRun)
{
    // The entries stand for 900, 925, 950 and 975 mV. The second 0x1F continues a run and is
    // skipped, so 925 is not logged; the last 0x1F starts a new run and replaces 900 with 975. The
    // list follows the VIDs, 0x1E before 0x1F.
    CVoltageControl& control =
        StartWithVidTable(Table({GpioVddc({0x1F, 0x1F, 0x1E, 0x1F}, 900, 25)}));
    EXPECT_TRUE(control.VDDCSupported);
    EXPECT_THAT(ListedVids(control), ElementsAre(950u, 975u));
    EXPECT_THAT(
        LogLines("VID mapping - VID = 0x"),
        ElementsAre(
            "(Debug) CVANTABIOSVIDVoltageControl::VID mapping - VID = 0x1f, voltage = 900",
            "(Debug) CVANTABIOSVIDVoltageControl::VID mapping - VID = 0x1e, voltage = 950",
            "(Debug) CVANTABIOSVIDVoltageControl::VID mapping - VID = 0x1f, voltage = 975"));
    // This layout maps VDDC only, so rail 1 has no list.
    EXPECT_TRUE(ListedVids(control, 1).empty());
}

// A request in volts, the whole millivolts it is rounded to, and the VID expected on the pins.
struct SetCase {
    const char* name;
    double volts;
    std::uint32_t target;
    std::uint32_t vid;

    friend void PrintTo(const SetCase& test, std::ostream* out) { *out << test.name; }
};

class VIDVoltageSet : public testing::TestWithParam<SetCase> {};

// Levels 900, 950, 1000 and 1050 mV at VIDs 0x10 to 0x13; the other GPIO bits stay.
TEST_P(VIDVoltageSet, WritesTheVIDOfTheLevelOnTheGpioPins)
{
    const SetCase& test = GetParam();
    CVoltageControl& control = StartWithVidTable(Table({GpioVddc({0x10, 0x11, 0x12, 0x13})}));
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetVDDC(test.volts));
    // One write holds the VID and the untouched bits together: VID 0x12 shifted by 3 is 0x90, so
    // the register gets 0xFFFF0F97.
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kGpio, kOtherBits | test.vid << 3)));
    EXPECT_THAT(LogLines("SetVoltageSetting() - target Voltage = " + std::to_string(test.target)),
                SizeIs(1));
}

// The highest level not above the target wins: 1020 lies between 1000 and 1050 and takes 1000, VID
// 0x12. Targets outside the map take the nearest end. Volts are rounded to the nearest millivolt
// first, so 1.0004 becomes 1000 and 1.0006 becomes 1001.
INSTANTIATE_TEST_SUITE_P(Requests, VIDVoltageSet,
                         testing::Values(SetCase{"AboveEveryLevel", 1.3, 1300, 0x13},
                                         SetCase{"BelowEveryLevel", 0.5, 500, 0x10},
                                         SetCase{"BetweenTwoLevelsTheLower", 1.02, 1020, 0x12},
                                         SetCase{"JustBelowAHalfMillivolt", 1.0004, 1000, 0x12},
                                         SetCase{"JustAboveAHalfMillivolt", 1.0006, 1001, 0x12},
                                         SetCase{"OnALevel", 0.95, 950, 0x11}),
                         [](const testing::TestParamInfo<SetCase>& test) {
                             return test.param.name;
                         });

TEST(VIDVoltageControl, GetVDDCReadsThePinsOfTheSelectedGroup)
{
    CVoltageControl& control = StartWithVidTable(Table({GpioVddc({0x10, 0x11, 0x12, 0x13})}));
    ASSERT_TRUE(control.SetVDDC(1.05));
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetVDDC(), 1.05);
    // The group select register has to be read first, as it decides which pin register follows.
    // The pins show 0x98, which shifted down by 3 is VID 0x13, or 1050 mV.
    const std::vector<std::string> reads = TraceSince(mark, " READ ");
    ASSERT_THAT(reads, SizeIs(2));
    EXPECT_THAT(reads[0], testing::HasSubstr("offset=0x63C value=0x80"));
    EXPECT_THAT(reads[1], testing::HasSubstr("offset=0x680 value=0x98"));
    std::uint32_t vid = 0;
    EXPECT_TRUE(control.GetVDDCVID(&vid));
    EXPECT_EQ(vid, 0x13u);
}

TEST(VIDVoltageControl, APinPatternOutsideTheMapReadsZero)
{
    CVoltageControl& control = StartWithVidTable(Table({GpioVddc({0x10, 0x11, 0x12, 0x13})}));
    // VID 5 is not in the map. The result is 0.0, and no neighbouring level or formula is used.
    GpuOn().Poke(kGpio * 4, 0x05 << 3);
    EXPECT_EQ(control.GetVDDC(), 0.0);
}

TEST(VIDVoltageControl, WithoutEntriesTheFormulaSetsAStepCountAndReadsFromTheBaseVID)
{
    // With no VIDs listed, the base level, the step and the base VID take the place of the map.
    sim::VoltageObjectV1 object = GpioVddc({}, 800, 50);
    object.baseVID = 2;
    CVoltageControl& control = StartWithVidTable(Table({object}));
    std::size_t mark = TraceMark();
    // Setting writes the steps above the base level: (1200 - 800) / 50 = 8. Reading subtracts the
    // base VID first: 800 + (8 - 2) * 50 = 1100, hence 1.1 V below.
    EXPECT_TRUE(control.SetVDDC(1.2));
    EXPECT_THAT(RegisterWritesSince(mark), ElementsAre(RegisterWrite(kGpio, kOtherBits | 8 << 3)));
    EXPECT_DOUBLE_EQ(control.GetVDDC(), 1.1);
    mark = TraceMark();
    // 3000 mV would take 44 steps, while five VID bits hold at most 31. The call fails before it
    // writes.
    EXPECT_FALSE(control.SetVDDC(3.0));
    EXPECT_THAT(RegisterWritesSince(mark), IsEmpty());
    EXPECT_THAT(
        LogLines(
            "(Error) CVANTABIOSVIDVoltageControl::SetVoltageSetting() - target Voltage = 3000"),
        SizeIs(1));
}

TEST(VIDVoltageControl, ATableOfSizeZeroIsNotUsed)
{
    // The table is present but gives its size as zero. The control then counts as unsupported, and
    // neither reading nor setting touches the GPU.
    CVoltageControl& control = StartWithVidTable({0, 0, 1, 1});
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_FALSE(control.SetVDDC(1.0));
    EXPECT_FALSE(control.VDDCSupported);
    EXPECT_THAT(TraceSince(mark, "gpu "), IsEmpty());
    EXPECT_THAT(LogLines("UseVantaVoltageObjectTable = "),
                ElementsAre("(Debug) UseVantaVoltageObjectTable = 0"));
}

TEST(VIDVoltageControl, TheLaterOfTwoGpioObjectsIsUsed)
{
    // The two objects differ in register and length. 1000 mV exists only in the second, as VID
    // 0x12; the first would end at 950 mV and write to 0x1E0.
    CVoltageControl& control = StartWithVidTable(
        Table({GpioVddc({0x10, 0x11}, 900, 50, 0x1E0), GpioVddc({0x10, 0x11, 0x12, 0x13})}));
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetVDDC(1.0));
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kGpio, kOtherBits | 0x12 << 3)));
}

TEST(VIDVoltageControl, MaximumVDDCComesFromTheSetVoltageTable)
{
    CVoltageControl& control = StartWithVidTable(Table({GpioVddc({0x10})}), 1150);
    EXPECT_DOUBLE_EQ(control.GetMaxVDDC(0), 1.15);
    // The whole sequence is matched, so one more or one fewer log line in GetMaxVDDC fails this
    // test.
    EXPECT_THAT(
        LogLines("CVANTABIOSVIDVoltageControl::GetMaxVDDC()"),
        ElementsAre(
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC()",
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC() - VANTABIOS command table rev = 1",
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC() - calling command table",
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC() - SetVoltage index into master "
            "table = 67",
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC() - result = 1",
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC() - usVoltageLevel = 1150",
            "(Debug) CVANTABIOSVIDVoltageControl::GetMaxVDDC() - successful, max_vddc = 1.15"));
}

TEST(VIDVoltageControl, MaximumVDDCIsZeroWhenTheTableGivesNoLevel)
{
    // The default maximum of 0 comes back as 0.0 V, so a caller has to read zero as no maximum
    // given.
    EXPECT_EQ(StartWithVidTable(Table({GpioVddc({0x10})})).GetMaxVDDC(0), 0.0);
}

}  // namespace
}  // namespace pravik::test
