// The GPIO VID regulators on a simulated GPU's GPIO registers: the nearest table entry's VID
// driven onto the pins, each output register read and written once, the board's finishing
// writes, the VID read back from the pins, and the Jostra board's revision probe.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>

#include "pravik/board/hardware_voltage_control.h"
#include "pravik/board/regulators/vid_volt_ilvar.h"
#include "pravik/board/regulators/vid_volt_ilvar_nelko.h"
#include "pravik/board/regulators/vid_volt_jostra.h"
#include "tests/board/board_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The register constants are dword indices, as the driver's accessor and RegisterWrite take them.
// Poke, Peek and the trace use byte offsets, hence the factor of 4: 0x5E7 becomes 0x179C.
constexpr std::uint32_t kIlvarOutput = 0x5E7;
// These are bits 23, 20, 15 and 13, the four pins that carry the VID.
constexpr std::uint32_t kIlvarPins = 0x90A000;
constexpr std::uint32_t kPinInputs = 0x5E9;
// These bits lie outside the Ilvar pins and must survive each write to the output register.
constexpr std::uint32_t kOtherOutputBits = 0x00000F0F;

// A board's device and its registers.
class GpioVid : public testing::Test {
protected:
    // The fixture owns the accessor and hands out a plain pointer. A second call replaces the
    // accessor, so a regulator built on the earlier pointer must not be used after it.
    CHardwareVoltageControl::CDevRegAccess* Registers()
    {
        access = std::make_unique<CHardwareVoltageControl::CDevRegAccess>(&StartBoard({}));
        return access.get();
    }
    // With the Ilvar pins on the GPU.
    CHardwareVoltageControl::CDevRegAccess* IlvarBoard()
    {
        // The board has to be started first, because the pins and the preset register value go
        // onto the GPU it creates.
        CHardwareVoltageControl::CDevRegAccess* registers = Registers();
        AddGpioVidPins(kIlvarOutput, kIlvarPins, {kPinInputs});
        GpuOn().Poke(kIlvarOutput * 4, kOtherOutputBits);
        return registers;
    }
    // Bit 18 of the pin inputs reads as the board makes it.
    std::unique_ptr<CVIDVoltJostra> JostraBoard(bool revision13)
    {
        CHardwareVoltageControl::CDevRegAccess* registers = Registers();
        // The two patterns are arbitrary but differ, so a probe that failed to restore either
        // register would be noticed.
        GpuOn().Poke(0x5E6 * 4, 0x11111111);
        GpuOn().Poke(0x5E8 * 4, 0x22262222);
        // The constructor below runs the revision probe, so the pin level must be in place before
        // it. A low bit 18 means revision 13.
        GpuOn().Poke(kPinInputs * 4, revision13 ? 0 : 1u << 18);
        return std::make_unique<CVIDVoltJostra>(registers);
    }

    std::unique_ptr<CHardwareVoltageControl::CDevRegAccess> access;
};

TEST_F(GpioVid, IlvarANearestVoltageDrivesItsVIDOntoThePinsThenTheMask)
{
    CVIDVoltIlvar regulator(IlvarBoard());
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(regulator.SetVolt(1.0));
    // The entry nearest to 1.0 V is 0.991 V with VID 7, binary 0111. VID bits 0 to 3 sit on pins
    // 23, 15, 20 and 13, so the first three go high, giving 0x00908000, and pin 13 stays low.
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kIlvarOutput, kOtherOutputBits | 0x00908000),
                            RegisterWrite(0x5E8, kIlvarPins), RegisterWrite(0x5E6, kIlvarPins)));
    // The two accesses are one read and one write of the output register; driving the pins one at
    // a time would take more.
    EXPECT_THAT(TraceSince(mark, "offset=0x179C "), testing::SizeIs(2));
    double volts = 0.0;
    EXPECT_TRUE(regulator.GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 0.991);
    EXPECT_EQ(regulator.GetVID(), 7u);
}

TEST_F(GpioVid, IlvarOfTwoEquallyNearEntriesTheFirstWins)
{
    CVIDVoltIlvar regulator(IlvarBoard());
    // 1.2595 V is 0.0205 V away from both 1.28 and 1.239. The later entry may replace the earlier
    // one only when it is strictly nearer.
    EXPECT_TRUE(regulator.SetVolt(1.2595));
    double volts = 0.0;
    EXPECT_TRUE(regulator.GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.28);
}

TEST_F(GpioVid, IlvarARequestThatIsNoNumberDrivesNothing)
{
    CVIDVoltIlvar regulator(IlvarBoard());
    const std::size_t mark = TraceMark();
    // Every comparison with NaN is false, so no entry can count as nearest and the set has to fail
    // before the first write.
    EXPECT_FALSE(regulator.SetVolt(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_THAT(RegisterWritesSince(mark), IsEmpty());
}

TEST_F(GpioVid, IlvarListsItsSixteenLevelsThroughTheTwoArgumentForm)
{
    CVIDVoltIlvar regulator(IlvarBoard());
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    // This regulator refuses the form that names a rail, while the Jostra one refuses the form
    // without it.
    EXPECT_FALSE(regulator.GetVoltageList(list.data(), &count, 0));
    ASSERT_TRUE(regulator.GetVoltageList(list.data(), &count));
    EXPECT_EQ(count, 16u);
    // The list is in millivolts and is indexed by VID: entry 7 is the 0.991 V seen for VID 7.
    EXPECT_THAT((std::array{list[0], list[7], list[15]}), ElementsAre(1280u, 991u, 661u));
    EXPECT_EQ(regulator.GetVIDPinCount(), 4u);
    EXPECT_TRUE(regulator.Detect());
}

TEST_F(GpioVid, IlvarNelkoHasItsOwnPinsAndMaskOnTheIlvarTable)
{
    CVIDVoltIlvarNelko regulator(IlvarBoard());
    // The first four lines name the Ilvar pins and the next four the board's own, so the Ilvar set
    // is logged before it is replaced.
    EXPECT_THAT(LogLines(" NAME = "),
                ElementsAre("(Debug) vVID 0 NAME = GPIO_23", "(Debug) vVID 1 NAME = GPIO_15",
                            "(Debug) vVID 2 NAME = GPIO_20", "(Debug) vVID 3 NAME = GPIO_13",
                            "(Debug) vVID 0 NAME = GPIO_23", "(Debug) vVID 1 NAME = GPIO_0",
                            "(Debug) vVID 2 NAME = GPIO_13", "(Debug) vVID 3 NAME = GPIO_18"));
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(regulator.SetVolt(0.661));
    // 0.661 V is the last entry, VID 15, so all four pins go high and the value equals the pin
    // mask. Pin 0 is also one of kOtherOutputBits, so OR-ing the two gives the right expectation
    // only while that VID bit is set.
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kIlvarOutput, kOtherOutputBits | 0x842001),
                            RegisterWrite(0x5E8, 0x842001), RegisterWrite(0x5E6, 0x842001)));
}

TEST_F(GpioVid, JostraTheRevisionProbeChoosesTheTableAndLeavesTheRegistersAsTheyWere)
{
    std::unique_ptr<CVIDVoltJostra> jostra = JostraBoard(false);
    EXPECT_EQ(GpuOn().Peek(0x5E6 * 4), 0x11111111u);
    EXPECT_EQ(GpuOn().Peek(0x5E8 * 4), 0x22262222u);
    EXPECT_THAT(LogLines("rev13 board = "),
                ElementsAre("(Debug) CVIDVoltJostra::CVIDVoltJostra(), rev13 board = 0"));
    std::array<std::uint32_t, CGenericVoltageControl::kMaxVoltageListEntries> list{};
    std::uint32_t count = 0;
    EXPECT_FALSE(jostra->GetVoltageList(list.data(), &count));
    ASSERT_TRUE(jostra->GetVoltageList(list.data(), &count, 0));
    EXPECT_EQ(count, 16u);
    EXPECT_THAT((std::array{list[0], list[9], list[15]}), ElementsAre(1300u, 1119u, 983u));
}

TEST_F(GpioVid, JostraWritesItsTwoOutputRegistersInOrderThenFinishes)
{
    std::unique_ptr<CVIDVoltJostra> jostra = JostraBoard(true);
    GpuOn().Poke(0x18F * 4, 0x001000C0);
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(jostra->SetVolt(1.18));
    // Register 0x18F is written twice, first as an output register, with its preset value going
    // back unchanged, and again after 0x19E. The order is part of the check.
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(0x18F, 0x001000C0), RegisterWrite(0x19E, 0),
                            RegisterWrite(0x18F, 0x00040000), RegisterWrite(0x19C, 0xC8000)));
    // The pin inputs are changed after the set, so the 1.008 V read below can come only from the
    // pins and not from a remembered request of 1.18 V.
    GpuOn().Poke(kPinInputs * 4, (1u << 21) | (1u << 20));
    double volts = 0.0;
    EXPECT_TRUE(jostra->GetVolt(&volts));
    EXPECT_DOUBLE_EQ(volts, 1.008);
}

}  // namespace
}  // namespace pravik::test
