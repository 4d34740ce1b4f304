// The VID voltage control of the second voltage-object layout: code tables of four rails,
// repeated VDDC codes resolved by the chip's maximum, the family's adjusted VID register.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pravik/device/controls/vantabios_vid_voltage_control_v2.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Numbers of 32-bit registers. The core VID is written at 0x1F0 but read back at 0x1F4, which the
// trace shows as byte offset 0x7D0.
constexpr std::uint16_t kCoreGpio = 0x1F0;
constexpr std::uint16_t kCorePins = 0x1F4;  // where the family reads the core pins
// Shared by VDDCI, MVDDQ and MVDDC, each on bits of its own.
constexpr std::uint16_t kMemoryGpio = 0x1F8;

// Each entry pairs a VID code with its level in mV, so unlike the first layout the levels need no
// even step. Bit n of the code goes to the GPIO bit in shifts[n].
sim::VoltageObjectV2 GpioObject(std::uint8_t type, std::uint16_t gpio,
                                std::vector<std::uint8_t> shifts,
                                std::vector<sim::VoltageObjectV2::Entry> entries)
{
    sim::VoltageObjectV2 object;
    object.type = type;
    object.control.gpioIndex = gpio;
    object.control.shifts = std::move(shifts);
    object.entries = std::move(entries);
    return object;
}

// VDDC lists code 0x10 twice, VDDCI code 1 twice; MVDDQ lists its codes downwards; MVDDC has
// no codes.
std::vector<std::vector<std::uint8_t>> V2BoardObjects()
{
    // The shifts of the three memory-register objects do not overlap (bits 8 and 9, 12 and 13,
    // 16), so one rail can change without disturbing the others.
    return {sim::VoltageObjectBytes(GpioObject(sim::kVbiosVDDC, kCoreGpio, {0, 1, 2, 3, 4},
                                               {{0x10, 950}, {0x10, 1000}, {0x11, 1050}})),
            sim::VoltageObjectBytes(GpioObject(sim::kVbiosVDDCI, kMemoryGpio, {8, 9},
                                               {{1, 950}, {1, 1000}, {2, 1100}})),
            sim::VoltageObjectBytes(
                GpioObject(sim::kVbiosMVDDQ, kMemoryGpio, {12, 13}, {{2, 1500}, {1, 1350}})),
            sim::VoltageObjectBytes(GpioObject(sim::kVbiosMVDDC, kMemoryGpio, {16}, {}))};
}

CVoltageControl& StartWithV2Objects(const std::vector<std::vector<std::uint8_t>>& objects,
                                    std::uint8_t revision = 2)
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetDataTable(sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                         sim::VoltageObjectInfoTable(1, revision, objects));
    // The chip's maximum of 1100 mV differs from the VDDC levels in the objects, so a listed 1100
    // on that rail can only come from this table.
    builder.SetCommandTableSource(sim::VbiosImageBuilder::kSetVoltageTable,
                                  sim::SetVoltageTableSource({0x1C0, 1100, {}}));
    FamilyScript().vidVoltageControl = GraphicsFamilyScript::VIDVoltage::Revision2;
    // Maps the register an object names to the one its pins are read from. Only the core register
    // has an entry.
    FamilyScript().adjustedVIDRegisters = {{kCoreGpio, kCorePins}};
    CRegisterTestDevice& device = StartWithImage(builder);
    AddGpioVidPins(kCoreGpio, 0x1F, {kCorePins});
    return *device.GetVIDVoltageControl();
}

std::vector<std::uint32_t> ListedV2Vids(CVoltageControl& control, std::uint32_t rail)
{
    // As in the first layout, the call gets no buffer size, so the array must be large enough for
    // any list; a refusal gives an empty vector.
    std::array<std::uint32_t, 255> list{};
    std::uint32_t count = 0;
    if (!control.GetVoltageList(list.data(), &count, rail)) {
        return {};
    }
    return {list.begin(), list.begin() + count};
}

TEST(VIDVoltageControlV2, ARepeatedVDDCCodeTakesTheChipsMaximum)
{
    CVoltageControl& control = StartWithV2Objects(V2BoardObjects());
    // Code 0x10 comes first with 950 and again with 1000. The repeat makes it take the maximum of
    // 1100 instead of either level. The list follows the codes, so 1100 stands before the 1050 of
    // code 0x11.
    EXPECT_THAT(ListedV2Vids(control, CVoltageControl::kRailVDDC), ElementsAre(1100u, 1050u));
    EXPECT_THAT(
        LogLines("Duplicate VID entry found."),
        ElementsAre("(Debug) Duplicate VID entry found. Changing VID = 0x10 from 950 to 1100"));
    EXPECT_THAT(LogLines("CVANTABIOSVIDVoltageControlV2::GetMaxVDDC() - calling command table"),
                SizeIs(1));
}

TEST(VIDVoltageControlV2, OtherRailsKeepTheFirstLevelOfACodeAndListInCodeOrder)
{
    CVoltageControl& control = StartWithV2Objects(V2BoardObjects());
    // VDDCI keeps 950 for code 1 and drops the later 1000; the chip's maximum applies to VDDC
    // only. MVDDQ has code 2 first in its object but is listed from code 1, hence 1350 before
    // 1500.
    EXPECT_THAT(ListedV2Vids(control, CVoltageControl::kRailVDDCI), ElementsAre(950u, 1100u));
    EXPECT_THAT(ListedV2Vids(control, CVoltageControl::kRailMVDDQ), ElementsAre(1350u, 1500u));
    // Finding the object is enough for support, even though it lists no codes.
    EXPECT_TRUE(control.MVDDCSupported);
    EXPECT_TRUE(ListedV2Vids(control, 4).empty());
}

TEST(VIDVoltageControlV2, SetWritesTheObjectsRegisterAndGetReadsTheFamilysAdjustedOne)
{
    CVoltageControl& control = StartWithV2Objects(V2BoardObjects());
    std::size_t mark = TraceMark();
    // 1060 mV takes the highest level not above it. Code 0x10 now means 1100, so the choice is
    // 1050 with code 0x11, although 0x10 is the lower code.
    EXPECT_TRUE(control.SetVDDC(1.06));
    EXPECT_THAT(RegisterWritesSince(mark), ElementsAre(RegisterWrite(kCoreGpio, 0x11)));
    mark = TraceMark();
    EXPECT_DOUBLE_EQ(control.GetVDDC(), 1.05);
    // The only read goes to the adjusted register: 0x1F4 * 4 = 0x7D0. The log line names the
    // register number, the trace the byte offset.
    EXPECT_THAT(TraceSince(mark, " READ "), ElementsAre(HasSubstr("offset=0x7D0 value=0x11")));
    EXPECT_THAT(LogLines("current GPIO_REG = 0x"),
                ElementsAre(HasSubstr("current GPIO_REG = 0x11, offset = 0x1f4")));
}

TEST(VIDVoltageControlV2, TheMemoryRailsShareTheirRegisterBitByBit)
{
    CVoltageControl& control = StartWithV2Objects(V2BoardObjects());
    // With each bit set beforehand, the writes show exactly which bits a rail clears.
    GpuOn().Poke(kMemoryGpio * 4, 0xFFFFFFFF);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetVDDCI(0.96));
    EXPECT_TRUE(control.SetMVDDQ(1.4));
    // 960 mV takes 950, code 1: bit 8 stays set and bit 9 is cleared. 1400 mV takes 1350, also
    // code 1: bit 13 is cleared, and bit 9 stays clear from the first write.
    EXPECT_THAT(RegisterWritesSince(mark), ElementsAre(RegisterWrite(kMemoryGpio, 0xFFFFFDFF),
                                                       RegisterWrite(kMemoryGpio, 0xFFFFDDFF)));
}

TEST(VIDVoltageControlV2, ARailWithoutCodesSetsNothing)
{
    CVoltageControl& control = StartWithV2Objects(V2BoardObjects());
    const std::size_t mark = TraceMark();
    // There is no formula to fall back on as in the first layout. An object without codes fails
    // before any register is read or written.
    EXPECT_FALSE(control.SetMVDDC(1.5));
    EXPECT_THAT(TraceSince(mark, "gpu "), IsEmpty());
    EXPECT_THAT(LogLines("(Error) CVANTABIOSVIDVoltageControlV2::SetVoltageSetting() - the object "
                         "lists no VID codes, nothing written"),
                SizeIs(1));
}

TEST(VIDVoltageControlV2, AnI2CObjectIsNotRecorded)
{
    sim::VoltageObjectV2 regulator = GpioObject(sim::kVbiosVDDC, kCoreGpio, {0}, {{1, 900}});
    // This control id makes it an I2C regulator; the object is otherwise a complete VDDC object
    // with one level. The control drives GPIO pins only, so it skips the object and the rail
    // counts as unsupported.
    regulator.control.controlId = 0x01;
    CVoltageControl& control = StartWithV2Objects({sim::VoltageObjectBytes(regulator)});
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control.VDDCSupported);
    EXPECT_EQ(control.GetVDDC(), 0.0);
    EXPECT_FALSE(control.SetVDDC(0.9));
    EXPECT_THAT(TraceSince(mark, "gpu "), IsEmpty());
}

TEST(VIDVoltageControlV2, ATableOfAnotherRevisionIsIgnored)
{
    // The objects are the usable ones of the other tests; only the table revision changes, to 1.1,
    // which belongs to the first layout. The whole table is dropped, so each rail asked about
    // reads, sets and lists nothing.
    CVoltageControl& control = StartWithV2Objects(V2BoardObjects(), 1);
    EXPECT_FALSE(control.VDDCSupported);
    EXPECT_FALSE(control.SetVDDC(1.0));
    EXPECT_EQ(control.GetVDDCI(), 0.0);
    EXPECT_TRUE(ListedV2Vids(control, CVoltageControl::kRailVDDC).empty());
}

}  // namespace
}  // namespace pravik::test
