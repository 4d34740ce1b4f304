// The VID voltage control of the third voltage-object layout: register patterns under each
// rail's mask in the shared VID register, leakage tables by the chip's leakage id, the
// regulator and table report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/vantabios_vid_voltage_control_v3.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kVIDRegister = 490;
constexpr std::uint32_t kVIDPins = 491;  // where the family reads the pins
constexpr std::uint32_t kCoreMask = 0x1F;
constexpr std::uint32_t kIOMask = 0x300;

std::vector<std::uint8_t> CoreLookup(std::uint8_t mode = 0)
{
    return sim::VoltageObjectBytes(sim::VoltageLookupObject{
        sim::kVbiosVDDC, mode, 1, 0, kCoreMask, {{0x1F, 1100}, {0x10, 1000}, {0x08, 900}}});
}

std::vector<std::uint8_t> IOLookup()
{
    return sim::VoltageObjectBytes(sim::VoltageLookupObject{
        sim::kVbiosVDDCI, 0, 2, 0, kIOMask, {{0x100, 1500}, {0x200, 1600}}});
}

std::vector<std::uint8_t> CoreRegulator()
{
    return sim::VoltageObjectBytes(
        sim::VoltageRegulatorObject{sim::kVbiosVDDC, 5, 0x96, 0x70, 0xD1});
}

std::vector<std::uint8_t> StateOneLeakage()
{
    return sim::VoltageObjectBytes(
        sim::VoltageLeakageObject{sim::kVbiosVDDC, 0x11, 3, {{1100, 10}, {1150, 20}, {1200, 30}}});
}

std::vector<std::uint8_t> StateZeroLeakage()
{
    return sim::VoltageObjectBytes(
        sim::VoltageLeakageObject{sim::kVbiosVDDC, 0x10, 3, {{1050, 7}}});
}

std::vector<std::vector<std::uint8_t>> V3BoardObjects()
{
    return {CoreLookup(), IOLookup(), CoreRegulator(), StateOneLeakage(), StateZeroLeakage()};
}

CVoltageControl& StartWithV3Objects(const std::vector<std::vector<std::uint8_t>>& objects,
                                    std::uint32_t leakageId = 0)
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                         sim::VoltageObjectInfoTable(3, 1, objects));
    builder.SetCommandTableSource(sim::VbiosImageBuilder::kSetVoltageTable,
                                  sim::SetVoltageTableSource({0x1C0, 0, {{0xFF01, 1125}}}));
    FamilyScript().vidVoltageControl = GraphicsFamilyScript::VIDVoltage::Revision3;
    FamilyScript().adjustedVIDRegisters = {{kVIDRegister, kVIDPins}};
    FamilyScript().leakageId = leakageId;
    CRegisterTestDevice& device = StartWithImage(builder);
    AddGpioVidPins(kVIDRegister, kCoreMask | kIOMask, {kVIDPins});
    GpuOn().Poke(kVIDRegister * 4, 0xFFFFF200);
    return *device.GetVIDVoltageControl();
}

std::string VoltageTable(CVoltageControl& control, std::uint32_t rail)
{
    std::array<char, 1024> text{};
    EXPECT_TRUE(control.GetVoltageTable(text.data(), text.size(), rail));
    return text.data();
}

TEST(VIDVoltageControlV3, ASetChangesOnlyItsRailsBitsOfTheSharedRegister)
{
    CVoltageControl& control = StartWithV3Objects(V3BoardObjects());
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetVDDC(1.05));
    EXPECT_THAT(RegisterWritesSince(mark), ElementsAre(RegisterWrite(kVIDRegister, 0xFFFFF210)));
    EXPECT_THAT(LogLines("CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - new vid = "),
                ElementsAre(HasSubstr(std::to_string(0xFFFFF210u))));
}

TEST(VIDVoltageControlV3, AGetReadsTheFamilysPinRegisterUnderTheRailsMask)
{
    CVoltageControl& control = StartWithV3Objects(V3BoardObjects());
    ASSERT_TRUE(control.SetVDDC(1.0));
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetVDDC(), 1.0);
    EXPECT_DOUBLE_EQ(control.GetVDDCI(), 1.6);
    EXPECT_THAT(TraceSince(mark, " READ "), ElementsAre(HasSubstr("offset=0x7AC value=0x210"),
                                                        HasSubstr("offset=0x7AC value=0x210")));
}

TEST(VIDVoltageControlV3, AVIDWithBitsOutsideTheMaskIsWrittenUnderTheMask)
{
    CVoltageControl& control = StartWithV3Objects({sim::VoltageObjectBytes(
        sim::VoltageLookupObject{sim::kVbiosVDDC, 0, 1, 0, kCoreMask, {{0x41, 1000}}})});
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetVDDC(1.0));
    EXPECT_THAT(RegisterWritesSince(mark), ElementsAre(RegisterWrite(kVIDRegister, 0xFFFFF201)));
    EXPECT_THAT(
        LogLines("(Warning) CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - vid = 0x41 "
                 "has bits outside the rail's mask 0x1f, they are not written"),
        SizeIs(1));
}

struct LeakageCase {
    std::uint32_t voltageId;
    std::uint32_t leakageId;
    double millivolts;

    friend void PrintTo(const LeakageCase& test, std::ostream* out)
    {
        *out << std::hex << test.voltageId << std::dec << " at leakage " << test.leakageId;
    }
};

class LeakageVDDC : public testing::TestWithParam<LeakageCase> {};

// State 1 (0xFF01) lists leakage ids 10, 20 and 30; state 0 (0xFF02) lists 7.
TEST_P(LeakageVDDC, TheLevelOfTheNearestListedLeakageId)
{
    const LeakageCase& test = GetParam();
    CVoltageControl& control = StartWithV3Objects(V3BoardObjects(), test.leakageId);
    EXPECT_EQ(control.GetLeakageVDDC(test.voltageId), test.millivolts);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, LeakageVDDC,
    testing::Values(LeakageCase{0xFF01, 5, 1100}, LeakageCase{0xFF01, 15, 1150},
                    LeakageCase{0xFF01, 20, 1150}, LeakageCase{0xFF01, 25, 1200},
                    LeakageCase{0xFF01, 40, 1200}, LeakageCase{0xFF02, 15, 1050},
                    LeakageCase{0xFF01, 0, 1125}, LeakageCase{0xFF03, 15, 0},
                    LeakageCase{0xFF05, 15, 0}));

TEST(VIDVoltageControlV3, AnIdOutsideTheVirtualRangeRunsNoTable)
{
    CVoltageControl& control = StartWithV3Objects(V3BoardObjects());
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control.GetMaxVDDC(0xFF05), 0.0);
    EXPECT_THAT(TraceSince(mark), IsEmpty());
    EXPECT_DOUBLE_EQ(control.GetMaxVDDC(0xFF01), 1.125);
}

TEST(VIDVoltageControlV3, TheVDDCReportNamesTheRegulatorAndListsTheTables)
{
    CVoltageControl& control = StartWithV3Objects(V3BoardObjects());
    EXPECT_EQ(VoltageTable(control, CVoltageControl::kRailVDDC),
              "    VDDC Voltage Regulator = uP6266\n"
              "    I2C address = 0x70\n"
              "    I2C line = I2CLINE_SDA_SCL\n"
              "    ====GPIO Table==== \n"
              "    GPIO Value = 0x0000001f:  Voltage Level = 1100\n"
              "    GPIO Value = 0x00000010:  Voltage Level = 1000\n"
              "    GPIO Value = 0x00000008:  Voltage Level = 900\n"
              "    ====Leakage Table==== \n"
              "    State 1    \n"
              "    Leakage ID = 0xa :     Voltage Level = 1100\n"
              "    Leakage ID = 0x14 :     Voltage Level = 1150\n"
              "    Leakage ID = 0x1e :     Voltage Level = 1200\n"
              "    ====Leakage Table==== \n"
              "    State 0    \n"
              "    Leakage ID = 0x7 :     Voltage Level = 1050\n");
}

TEST(VIDVoltageControlV3, OtherRailsReportNoLeakageTables)
{
    CVoltageControl& control = StartWithV3Objects(V3BoardObjects());
    EXPECT_EQ(VoltageTable(control, CVoltageControl::kRailVDDCI),
              "    VDDCI Voltage Regulator = NOT SUPPORTED\n"
              "    ====GPIO Table==== \n"
              "    GPIO Value = 0x00000100:  Voltage Level = 1500\n"
              "    GPIO Value = 0x00000200:  Voltage Level = 1600\n");
    std::array<char, 8> untouched = {'k', 'e', 'p', 't', 0};
    EXPECT_FALSE(control.GetVoltageTable(untouched.data(), untouched.size(), 4));
    EXPECT_FALSE(control.GetVoltageTable(untouched.data(), 0, 0));
    EXPECT_STREQ(untouched.data(), "kept");
    std::array<char, 12> cut{};
    EXPECT_TRUE(control.GetVoltageTable(cut.data(), cut.size(), 0));
    EXPECT_STREQ(cut.data(), "    VDDC Vo");
}

TEST(VIDVoltageControlV3, RegulatorObjectsAloneSupportARailWithoutLevels)
{
    CVoltageControl& control = StartWithV3Objects({CoreRegulator()});
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.VDDCSupported);
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_FALSE(control.SetVDDC(1.0));
    std::array<std::uint32_t, 255> list{};
    std::uint32_t count = 7;
    EXPECT_TRUE(control.GetVoltageList(list.data(), &count, 0));
    EXPECT_EQ(count, 0u);
    EXPECT_THAT(TraceSince(mark, "gpu "), IsEmpty());
}

TEST(VIDVoltageControlV3, APhaseTableAloneFillsNoVIDMapAndSetsNothing)
{
    CVoltageControl& control = StartWithV3Objects({CoreLookup(4)});
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control.SetVDDC(1.0));
    EXPECT_THAT(RegisterWritesSince(mark), IsEmpty());
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_THAT(LogLines("PhaseID of 0x"), SizeIs(3));
    EXPECT_THAT(
        LogLines("(Error) CVANTABIOSVIDVoltageControlV3::SetVoltageSetting() - no GPIO table "
                 "for the rail, nothing written"),
        SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
