// The regulator voltage control, the base voltage control of a test-family device: regulators
// read over the simulated display I2C lines, voltages set through the SetVoltage table, from
// voltage objects and from the older voltage info tables; a caller's line selection is kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/i2c_control.h"
#include "pravik/device/controls/vantabios_voltage_control.h"
#include "pravik/platform/sim/i2c/chl8225_regulator.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

using sim::Chl8225Regulator;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr std::uint32_t kRegulatorLine = 8;  // line code 0x96
constexpr std::uint8_t kCoreRegulator = 0x70;
constexpr std::uint8_t kIORegulator = 0x72;
constexpr std::uint16_t kLevelRegister = 0x1C0;
constexpr std::uint32_t kCallersLine = 2;

// The two regulators on line 8 at their voltages.
nlohmann::json Regulators(double core, double io)
{
    return {{"i2c",
             {{"8",
               {{"chips",
                 {{{"chip", "chl8225"}, {"address", kCoreRegulator}, {"volts", core}},
                  {{"chip", "chl8225"}, {"address", kIORegulator}, {"volts", io}}}}}}}}};
}

// Levels 1.0 V to 1.1 V in 25 mV steps, listed by the regulator's VID codes.
sim::VoltageObjectV1 CoreObject(std::uint8_t line = 0x96)
{
    sim::VoltageObjectV1 object;
    object.control = {0x01, line, kCoreRegulator, Chl8225Regulator::kVidRegister, 0, {}};
    object.baseLevel = 1000;
    object.step = 25;
    for (double volts : {1.0, 1.025, 1.05, 1.075, 1.1}) {
        object.vids.push_back(Chl8225Regulator::CodeOf(volts));
    }
    return object;
}

sim::VbiosImageBuilder Image(const std::vector<std::uint8_t>& objectTable,
                             std::uint8_t romRevision = 1)
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetRomHeaderRevision(1, romRevision)
        .SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable, objectTable)
        .SetCommandTableSource(sim::VbiosImageBuilder::kSetVoltageTable,
                               sim::SetVoltageTableSource({kLevelRegister, 0, {}}));
    return builder;
}

std::vector<std::uint8_t> ObjectTable(const sim::VoltageObjectV1& object)
{
    return sim::VoltageObjectInfoTable(1, 1, {sim::VoltageObjectBytes(object)});
}

// The device with the regulators and its base voltage control; the caller had selected line 2.
class RegulatorVoltageTest : public testing::Test {
protected:
    CVoltageControl* Start(const sim::VbiosImageBuilder& builder, double core = 1.05,
                           double io = 1.5)
    {
        FamilyScript().i2cLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        TestGpu gpu;
        gpu.gpuParams = Regulators(core, io);
        CRegisterTestDevice& device = StartWithImage(builder, gpu);
        i2c = device.GetI2CControl();
        i2c->SetDDCLine(kCallersLine);
        return device.GetVoltageControl();
    }

    static std::uint32_t SetVoltageWord(std::uint8_t type, std::uint8_t mode, std::uint16_t level)
    {
        return type | std::uint32_t{mode} << 8 | std::uint32_t{level} << 16;
    }

    CI2CControl* i2c = nullptr;
};

TEST_F(RegulatorVoltageTest, ReadsTheRegulatorsCodeAndKeepsTheCallersLine)
{
    CVoltageControl* control = Start(Image(ObjectTable(CoreObject())));
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->VDDCSupported);
    EXPECT_EQ(i2c->GetSelectedLine(), kCallersLine);
    const std::size_t mark = TraceMark();
    EXPECT_DOUBLE_EQ(control->GetVDDC(), 1.05);
    EXPECT_THAT(TraceSince(mark, "i2c "),
                ElementsAre(EndsWith("line=8 S 70+ D1+ P"), EndsWith("line=8 S 71+ r:77 P"),
                            EndsWith("line=8 P")));
    EXPECT_EQ(i2c->GetSelectedLine(), kCallersLine);
}

TEST_F(RegulatorVoltageTest, SetsTheMillivoltsThroughTheSetVoltageTable)
{
    CVoltageControl* control = Start(Image(ObjectTable(CoreObject())));
    std::size_t mark = TraceMark();
    EXPECT_TRUE(control->SetVDDC(1.06));
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kLevelRegister, SetVoltageWord(1, 0, 1060))));
    mark = TraceMark();
    EXPECT_FALSE(control->SetVDDC(1.2));
    EXPECT_THAT(TraceSince(mark), IsEmpty());
}

TEST_F(RegulatorVoltageTest, ALineCodeThatCannotBeDecodedLeavesTheRailUnsupported)
{
    CVoltageControl* control = Start(Image(ObjectTable(CoreObject(0x98))));
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control->VDDCSupported);
    EXPECT_EQ(control->GetVDDC(), 0.0);
    EXPECT_THAT(TraceSince(mark, "i2c "), IsEmpty());
    EXPECT_THAT(LogLines("(Error) CVANTABIOSVoltageControl() - ucVoltageControlI2cLine contains a "
                         "value we cannot decode = 0x98"),
                SizeIs(1));
}

TEST_F(RegulatorVoltageTest, WithoutLevelsTheFormulaReadsAndEverySetGoesToTheTable)
{
    sim::VoltageObjectV1 object = CoreObject();
    object.vids.clear();
    object.baseLevel = 312;
    object.baseVID = 1;
    object.step = 12;
    object.flag = 1;
    CVoltageControl* control = Start(Image(ObjectTable(object)));
    EXPECT_DOUBLE_EQ(control->GetVDDC(), ((0x77 - 1) * 12 * 0.5 + 312) * 0.001);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control->SetVDDC(0.8));
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kLevelRegister, SetVoltageWord(1, 0, 800))));
}

TEST_F(RegulatorVoltageTest, AFailedReadIsNoVoltageAndTheCallersLineSurvives)
{
    CVoltageControl* control = Start(Image(ObjectTable(CoreObject())));
    GpuOn().I2C().Line(kRegulatorLine)->GetFaults().nakAddress = true;
    EXPECT_EQ(control->GetVDDC(), 0.0);
    EXPECT_EQ(i2c->GetSelectedLine(), kCallersLine);
    EXPECT_THAT(
        LogLines("(Error) CVANTABIOSVoltageControl::GetVoltageSetting() - regulator at 0x70 "
                 "register 0xd1 not read"),
        SizeIs(1));
}

TEST(RegulatorVoltageGetter, ADeviceWithoutAnI2CControlHasNoVoltageControl)
{
    FamilyScript().withI2CControl = false;
    CRegisterTestDevice& device = StartWithImage(Image(ObjectTable(CoreObject())));
    EXPECT_EQ(device.GetVoltageControl(), nullptr);
    EXPECT_THAT(LogLines("CGraphicsDevice::GetVoltageControl() - Error : "),
                ElementsAre("(Debug) CGraphicsDevice::GetVoltageControl() - Error : "
                            "CVANTABIOSVoltageControl() - cannot locate CI2CControl"));
}

// The older tables: VDDC in table 25 (1.0 V on, 25 mV steps, codes compared with bit 5 set) and
// VDDCI in table 31, beside an empty voltage object table.
sim::VbiosImageBuilder OlderTables(std::uint8_t romRevision)
{
    sim::VbiosImageBuilder builder = Image({0, 0, 1, 1}, romRevision);
    builder.SetDataTable(sim::VbiosImageBuilder::kASICVDDCInfoTable,
                         sim::VoltageInfoTableBytes({20,
                                                     25,
                                                     1,
                                                     0x96,
                                                     kCoreRegulator,
                                                     Chl8225Regulator::kVidRegister,
                                                     {0x1A, 0x3B, 0x55, 0x60}}));
    builder.SetDataTable(
        sim::VbiosImageBuilder::kASICProfilingInfoTable,
        sim::VoltageInfoTableBytes(
            {30, 50, 2, 0x96, kIORegulator, Chl8225Regulator::kVidRegister, {0x10, 0x20}}));
    return builder;
}

TEST_F(RegulatorVoltageTest, TheOlderTablesReadEachRegulatorOnce)
{
    const std::size_t mark = TraceMark();
    // The core regulator reads 0x1B, entry 1 once bit 5 is forced; the I/O regulator reads 0.
    CVoltageControl* control = Start(OlderTables(1), Chl8225Regulator::VoltsOf(0x1B), 0.3);
    EXPECT_THAT(TraceSince(mark, "i2c "), ElementsAre(EndsWith("line=8 S 70+ D1+ Sr 71+ r:1B P"),
                                                      EndsWith("line=8 S 72+ D1+ Sr 73+ r:00 P")));
    EXPECT_TRUE(control->VDDCSupported);
    EXPECT_FALSE(control->VDDCISupported);
    EXPECT_EQ(i2c->GetSelectedLine(), kCallersLine);
    EXPECT_DOUBLE_EQ(control->GetVDDC(), 1.025);
    EXPECT_EQ(control->GetVDDCI(), 0.0);
}

struct RevisionCase {
    const char* name;
    std::uint8_t romRevision;
    bool set;
    std::vector<std::string> writes;

    friend void PrintTo(const RevisionCase& test, std::ostream* out) { *out << test.name; }
};

class OlderTableSet : public RegulatorVoltageTest,
                      public testing::WithParamInterface<RevisionCase> {};

// 1.06 V lies in entry 2 (1.05 V to 1.075 V).
TEST_P(OlderTableSet, TheROMHeaderRevisionSaysHowTheTableIsTold)
{
    const RevisionCase& test = GetParam();
    CVoltageControl* control =
        Start(OlderTables(test.romRevision), Chl8225Regulator::VoltsOf(0x1B), 0.3);
    const std::size_t mark = TraceMark();
    EXPECT_EQ(control->SetVDDC(1.06), test.set);
    EXPECT_EQ(RegisterWritesSince(mark), test.writes);
}

INSTANTIATE_TEST_SUITE_P(
    Revisions, OlderTableSet,
    testing::Values(
        RevisionCase{"ByIndex", 1, true, {RegisterWrite(kLevelRegister, 1 | 6 << 8 | 2 << 16)}},
        RevisionCase{"ByMillivolts", 2, true, {RegisterWrite(kLevelRegister, 1 | 1060 << 16)}},
        RevisionCase{"NoWay", 3, false, {}}),
    [](const testing::TestParamInfo<RevisionCase>& test) { return test.param.name; });

TEST_F(RegulatorVoltageTest, AnOlderTableRequestOutsideTheTableFails)
{
    CVoltageControl* control = Start(OlderTables(2), Chl8225Regulator::VoltsOf(0x1B), 0.3);
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control->SetVDDC(1.2));
    EXPECT_THAT(TraceSince(mark), IsEmpty());
}

TEST_F(RegulatorVoltageTest, AnOlderTableGetterWhoseReadFailsReadsNoVoltage)
{
    CVoltageControl* control = Start(OlderTables(2), Chl8225Regulator::VoltsOf(0x1B), 0.3);
    GpuOn().I2C().Line(kRegulatorLine)->GetFaults().nakAddress = true;
    EXPECT_EQ(control->GetVDDC(), 0.0);
    EXPECT_EQ(i2c->GetSelectedLine(), kCallersLine);
}

}  // namespace
}  // namespace pravik::test
