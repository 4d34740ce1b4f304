// Malformed voltage tables: every video BIOS voltage control refuses what does not fit its
// table or object with an Error line, leaves the rail unsupported and touches no hardware.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using VIDVoltage = GraphicsFamilyScript::VIDVoltage;

sim::VoltageObjectV1 FirstLayout()
{
    sim::VoltageObjectV1 object;
    object.control.gpioIndex = 0x1F0;
    object.control.shifts = {3, 4};
    object.baseLevel = 900;
    object.step = 50;
    object.vids = {0, 1, 2, 3};
    return object;
}

Bytes FirstLayoutTable(Bytes object)
{
    return sim::VoltageObjectInfoTable(1, 1, {object});
}

Bytes ObjectPastTheTable()
{
    Bytes object = sim::VoltageObjectBytes(FirstLayout());
    object[1] = 200;
    return FirstLayoutTable(object);
}

Bytes ListPastTheObject()
{
    Bytes object = sim::VoltageObjectBytes(FirstLayout());
    object[22] = 10;
    return FirstLayoutTable(object);
}

Bytes ShiftPastTheRegister()
{
    sim::VoltageObjectV1 object = FirstLayout();
    object.control.shifts = {3, 40};
    return FirstLayoutTable(sim::VoltageObjectBytes(object));
}

Bytes ControlBlockPastTheObject()
{
    return FirstLayoutTable({1, 10, 0x80, 0, 0, 0, 0xF0, 1, 3, 4});
}

Bytes CodeTablePastTheObject()
{
    sim::VoltageObjectV2 object;
    object.control.shifts = {0, 1};
    object.entries = {{1, 900}};
    Bytes bytes = sim::VoltageObjectBytes(object);
    bytes[18] = 5;
    return sim::VoltageObjectInfoTable(1, 2, {bytes});
}

// A VDDCI lookup object, then two bytes that cannot hold an object header.
Bytes HeaderPastTheTable()
{
    Bytes table = sim::VoltageObjectInfoTable(
        3, 1,
        {sim::VoltageObjectBytes(sim::VoltageLookupObject{4, 0, 0, 0, 0x300, {{0x100, 900}}})});
    table.insert(table.end(), {1, 0});
    table[0] = static_cast<std::uint8_t>(table.size());
    return table;
}

Bytes ThirdLayoutObjectPastTheTable()
{
    Bytes object = sim::VoltageObjectBytes(sim::VoltageLookupObject{1, 0, 0, 0, 0x1F, {{1, 900}}});
    object[3] = 1;
    return sim::VoltageObjectInfoTable(3, 1, {object});
}

Bytes LookupPastTheObject()
{
    Bytes object = sim::VoltageObjectBytes(sim::VoltageLookupObject{1, 0, 0, 0, 0x1F, {{1, 900}}});
    object[5] = 9;
    return sim::VoltageObjectInfoTable(3, 1, {object});
}

Bytes SecondEntryPastTheObject()
{
    Bytes lookup = sim::VoltageObjectBytes(sim::VoltageLookupObject{1, 0, 0, 0, 0x1F, {{1, 900}}});
    lookup[5] = 2;
    return sim::VoltageObjectInfoTable(3, 1, {lookup});
}

Bytes LeakagePastTheObject()
{
    Bytes leakage = sim::VoltageObjectBytes(sim::VoltageLeakageObject{1, 0x11, 0, {{1100, 10}}});
    leakage[5] = 5;
    return sim::VoltageObjectInfoTable(3, 1, {leakage});
}

Bytes RegulatorPastTheObject()
{
    return sim::VoltageObjectInfoTable(3, 1, {{1, 3, 6, 0, 5, 0x96}});
}

Bytes TablePastTheImage()
{
    Bytes table = FirstLayoutTable(sim::VoltageObjectBytes(FirstLayout()));
    table[0] = 0xFF;
    table[1] = 0xFF;
    return table;
}

struct MalformedCase {
    const char* name;
    Bytes (*table)();
    VIDVoltage control;  // None: the base getter's regulator control
    const char* error;

    friend void PrintTo(const MalformedCase& test, std::ostream* out) { *out << test.name; }
};

class MalformedVoltageTable : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedVoltageTable, IsRefusedWithAnErrorLineAndNoHardwareAccess)
{
    const MalformedCase& test = GetParam();
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable, test.table());
    FamilyScript().vidVoltageControl = test.control;
    FamilyScript().i2cLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CRegisterTestDevice& device = StartWithImage(builder);
    const std::size_t mark = TraceMark();
    CVoltageControl* control = test.control == VIDVoltage::None ? device.GetVoltageControl()
                                                                : device.GetVIDVoltageControl();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->VDDCSupported);
    EXPECT_FALSE(control->SetVDDC(1.0));
    EXPECT_EQ(control->GetVDDC(), 0.0);
    EXPECT_THAT(TraceSince(mark, "gpu "), IsEmpty());
    EXPECT_THAT(TraceSince(mark, "i2c "), IsEmpty());
    EXPECT_THAT(LogLines("(Error) "), testing::Contains(HasSubstr(test.error)));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MalformedVoltageTable,
    testing::Values(
        MalformedCase{"ObjectPastTheTable", ObjectPastTheTable, VIDVoltage::Revision1,
                      "CVANTABIOSVIDVoltageControl() - voltage object at 0x4 of 0xc8 bytes runs "
                      "past the table of 0x22 bytes"},
        MalformedCase{"ListPastTheObject", ListPastTheObject, VIDVoltage::Revision1,
                      "CVANTABIOSVIDVoltageControl() - voltage object at 0x4 of 0x1e bytes is too "
                      "short for its 10 entries"},
        MalformedCase{"ShiftPastTheRegister", ShiftPastTheRegister, VIDVoltage::Revision1,
                      "puts VID bit 1 at bit 40, outside the GPIO register"},
        MalformedCase{
            "RegulatorObjectPastTheTable", ObjectPastTheTable, VIDVoltage::None,
            "CVANTABIOSVoltageControl() - voltage object at 0x4 of 0xc8 bytes runs past the table"},
        MalformedCase{"ControlBlockPastTheObject", ControlBlockPastTheObject, VIDVoltage::None,
                      "is shorter than its control block"},
        MalformedCase{"CodeTablePastTheObject", CodeTablePastTheObject, VIDVoltage::Revision2,
                      "CVANTABIOSVIDVoltageControlV2() - voltage object at 0x4 of 0x1a bytes is "
                      "too short for its 5 entries"},
        MalformedCase{"HeaderPastTheTable", HeaderPastTheTable, VIDVoltage::Revision3,
                      "CVANTABIOSVIDVoltageControlV3() - voltage object header at 0x16 runs past "
                      "the table of 0x18 bytes"},
        MalformedCase{"ThirdLayoutObjectPastTheTable", ThirdLayoutObjectPastTheTable,
                      VIDVoltage::Revision3,
                      "CVANTABIOSVIDVoltageControlV3() - voltage object at 0x4 of 0x112 bytes runs "
                      "past the table"},
        MalformedCase{"LookupPastTheObject", LookupPastTheObject, VIDVoltage::Revision3,
                      "is too short for its 9 entries"},
        MalformedCase{"SecondEntryPastTheObject", SecondEntryPastTheObject, VIDVoltage::Revision3,
                      "is too short for its 2 entries"},
        MalformedCase{"LeakagePastTheObject", LeakagePastTheObject, VIDVoltage::Revision3,
                      "is too short for its 5 entries"},
        MalformedCase{"RegulatorPastTheObject", RegulatorPastTheObject, VIDVoltage::Revision3,
                      "voltage object at 0x4 of 0x6 bytes is too short for its fields"},
        MalformedCase{"TablePastTheImage", TablePastTheImage, VIDVoltage::Revision1,
                      "VANTABIOS_GetVoltageObjectInfo() - data table at 0x"}),
    [](const testing::TestParamInfo<MalformedCase>& test) { return test.param.name; });

TEST(VoltageObjectWalk, AnObjectOfSizeZeroEndsTheWalk)
{
    Bytes object = sim::VoltageObjectBytes(FirstLayout());
    const Bytes table = sim::VoltageObjectInfoTable(1, 1, {{7, 0}, object});
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable, table);
    FamilyScript().vidVoltageControl = VIDVoltage::Revision1;
    CVoltageControl& control = *StartWithImage(builder).GetVIDVoltageControl();
    EXPECT_FALSE(control.VDDCSupported);
    EXPECT_THAT(LogLines("ucVoltageType = "), IsEmpty());
    EXPECT_THAT(LogLines("(Error) CVANTABIOSVIDVoltageControl"), IsEmpty());
}

// An older voltage info table whose entries do not fit, or have no bytes, is not read.
struct OlderTableCase {
    const char* name;
    std::uint8_t entries;
    std::uint8_t entrySize;
    const char* error;

    friend void PrintTo(const OlderTableCase& test, std::ostream* out) { *out << test.name; }
};

class MalformedOlderTable : public testing::TestWithParam<OlderTableCase> {};

TEST_P(MalformedOlderTable, IsRefusedBeforeTheRegulatorIsRead)
{
    const OlderTableCase& test = GetParam();
    Bytes table = sim::VoltageInfoTableBytes({20, 25, 1, 0x96, 0x70, 0xD1, {0x1A, 0x3B}});
    table[8] = test.entries;
    table[9] = test.entrySize;
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable, {0, 0, 1, 1})
        .SetDataTable(sim::VbiosImageBuilder::kASICVDDCInfoTable, table);
    FamilyScript().i2cLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CRegisterTestDevice& device = StartWithImage(builder);
    const std::size_t mark = TraceMark();
    CVoltageControl& control = *device.GetVoltageControl();
    EXPECT_FALSE(control.VDDCSupported);
    EXPECT_FALSE(control.SetVDDC(1.0));
    EXPECT_THAT(TraceSince(mark, "i2c "), IsEmpty());
    EXPECT_THAT(LogLines("(Error) CVANTABIOSVoltageControl() - vddc_info_ptr table of 0x11 bytes " +
                         std::string(test.error)),
                SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, MalformedOlderTable,
    testing::Values(OlderTableCase{"EntriesPastTheTable", 10, 1,
                                   "cannot hold 10 entries of 1 bytes"},
                    OlderTableCase{"EntriesOfNoBytes", 2, 0, "cannot hold 2 entries of 0 bytes"}),
    [](const testing::TestParamInfo<OlderTableCase>& test) { return test.param.name; });

}  // namespace
}  // namespace pravik::test
