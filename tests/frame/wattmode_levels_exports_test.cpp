// Applying power states: a power-state table level's voltages and clocks in the safe order
// (over scripted controls, and over the base video BIOS VID and clock controls on simulated
// VID pins and clock synthesizers, where the order shows in the sim trace), a failed step
// stopping the change, the clocks-and-voltages export and the power level.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "pravik/device/graphics_device.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/clock_synthesizer.h"
#include "pravik/platform/sim/blocks/gpio_vid_pins.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/power_state_table_fixture.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

using VoltageScript = GraphicsFamilyScript::VoltageScript;

// These mark outputs that a call did not write. The voltage is negative, so it cannot be mistaken
// for one of the scripted readings.
constexpr std::uint32_t kUntouchedLevelValue = 0xCAFEF00D;
constexpr double kUntouchedLevelVolts = -7.0;

// A device with the table and scripted clock and VID controls (VDDC readable at present).
DeviceHandle StartScripted(double presentVDDC, const std::vector<std::uint8_t>& table)
{
    UsePowerStateImage(PowerStateImage(table));
    FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
    VoltageScript vid;
    // The two lists run in parallel: the first place is VDDC, the second VDDCI and the last VDDNB.
    // A rail marked false is one this control does not serve.
    vid.rails = {true, true, false, false, false};
    vid.volts = {presentVDDC, 0.85, 0, 0, 0};
    FamilyScript().vidVoltage = vid;
    StartWithGpu();
    // Clears what start-up asked of the controls, so that the expected lists begin with the
    // export's first call.
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

// The table holds millivolts and the control takes volts, so 1100 becomes 1.1 and 950 becomes
// 0.95. Since 0.9 V is below 1.1 V, both voltages are set first: the faster clocks must not run on
// the old, lower supply.
TEST(SetClockExports, ARaisedVoltageGoesBeforeTheClocks)
{
    const DeviceHandle handle = StartScripted(0.9, PowerStateTable(1100, 950));
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("VID GetVDDC()", "VID SetVDDC(1.1)", "VID SetVDDCI(0.95)",
                            "SetClocks(60000, 80000, 0 0 0 0 0 0 0 0 0)"));
    EXPECT_THAT(
        LogLines("(Debug) "),
        testing::IsSupersetOf({"(Debug) WMLIB_SetClock", "(Debug) eng = 60000",
                               "(Debug) mem = 80000", "(Debug) vddc = 1100", "(Debug) vddci = 950",
                               "(Debug) vddnb = 0", "(Debug) vclk = 0", "(Debug) dclk = 0"}));
}

// Mode 2 asks for 1100 mV, equal to the present 1.1 V, which counts as "not raised", so the clocks
// go first. Mode 1 then lowers VDDC to 0.9 V, again after its clocks, because the old clocks may
// still need the old voltage. A table value of 0 for VDDCI means it is not set at all.
TEST(SetClockExports, AnEqualOrLowerVoltageGoesAfterTheClocks)
{
    const DeviceHandle handle = StartScripted(1.1, PowerStateTable(1100, 0));
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 1, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("VID GetVDDC()", "SetClocks(60000, 80000, 0 0 0 0 0 0 0 0 0)",
                            "VID SetVDDC(1.1)", "VID GetVDDC()",
                            "SetClocks(30000, 15000, 0 0 0 0 0 0 0 0 0)", "VID SetVDDC(0.9)",
                            "VID SetVDDCI(0.85)"))
        << "the performance level has no VDDCI";
}

TEST(SetClockExports, NoNorthBridgeVoltageIsAskedOfAFamilyWhoseTableHasNone)
{
    // This control serves VDDNB alone, and its script must be set before StartScripted starts the
    // GPU. Rail and value stand in the last place of their lists.
    VoltageScript hardware;
    hardware.rails = {false, false, false, false, true};
    hardware.volts = {0, 0, 0, 0, 0.95};
    FamilyScript().hardwareVoltage = hardware;
    const DeviceHandle handle = StartScripted(0.9, PowerStateTable(1100, 950));
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("VID GetVDDC()", "hardware GetVDDNB(0)", "VID SetVDDC(1.1)",
                            "VID SetVDDCI(0.95)", "SetClocks(60000, 80000, 0 0 0 0 0 0 0 0 0)"))
        << "the present VDDNB is read, 0 V is never set";
}

// The failed raise ends the change at once. No SetClocks follows, so the device is left on its old
// clocks, which the old voltage can carry.
TEST(SetClockExports, AVoltageThatCouldNotBeRaisedLeavesTheClocks)
{
    const DeviceHandle handle = StartScripted(0.9, PowerStateTable(1100, 0));
    FamilyScript().vidVoltage->setsSucceed = false;
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), ElementsAre("VID GetVDDC()", "VID SetVDDC(1.1)"));
    EXPECT_THAT(LogLines("(Error) "), Contains("(Error) PRAVIK_WM_SetClock() - Failed to set "
                                               "VDDC/VDDCI!!"));
}

// This is the lowering order, where the clocks come first. As they were refused, the old faster
// clocks are still running, and SetVDDC(0.9) must not follow.
TEST(SetClockExports, ClocksThatCouldNotBeLoweredKeepTheVoltage)
{
    const DeviceHandle handle = StartScripted(1.1, PowerStateTable(1100, 0));
    FamilyScript().clockControl->succeeds = false;
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("VID GetVDDC()", "SetClocks(30000, 15000, 0 0 0 0 0 0 0 0 0)"));
    EXPECT_THAT(
        LogLines("(Error) "),
        Contains("(Error) PRAVIK_WM_SetClock() - Failed to set engine and memory clocks!!"));
}

// A present voltage of 0.0 counts as unreadable. Without it the export cannot tell whether it is
// raising or lowering, so it warns and sets neither voltage nor clocks, yet it still returns OK.
// Callers cannot take that result as proof that the state was applied.
TEST(SetClockExports, AnUnreadableVoltageChangesNoClock)
{
    const DeviceHandle handle = StartScripted(0.0, PowerStateTable(1100, 0));
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("VID GetVDDC()"));
    EXPECT_THAT(LogLines("(Warning) "),
                Contains("(Warning) PRAVIK_WM_SetClock() - Failed to retrieve current VDDC "
                         "level via VANTABIOS method. Assuming voltage change not allowed."));
}

TEST(SetClockExports, TheStatesDecoderClocksFollowThroughTheClockControl)
{
    // The third and fourth arguments are the state's decoder clocks; they reach the control as
    // SetVCLK(5400) and SetDCLK(4000). The check does not fix their place among the other calls.
    const DeviceHandle handle = StartScripted(1.1, PowerStateTable(1100, 950, 5400, 4000));
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), testing::IsSupersetOf({"SetVCLK(5400, 0 0 0 0 0 0 0 0 0)",
                                                       "SetDCLK(4000, 0 0 0 0 0 0 0 0 0)"}));
    EXPECT_THAT(LogLines("(Debug) vclk = "), ElementsAre("(Debug) vclk = 5400"));
    FamilyScript().clockControl->succeeds = false;
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 1, 0), PRAVIK_RESULT_FAILED)
        << "the battery state's clocks are refused";
}

// The base clock control sets no decoder clock, and the device has no decoder PLL control.
TEST(SetClockExports, ADecoderClockNoControlSetsIsAFailure)
{
    UsePowerStateImage(PowerStateImage(PowerStateTable(1100, 950, 5400, 4000)));
    StartWithGpu();
    // The table also has a DCLK, but the single error line names VCLK alone, so the refused VCLK
    // is the one failure reported.
    EXPECT_EQ(PRAVIK_WM_SetClock(HandleAt(), 2, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("(Error) PRAVIK_WM_SetClock()"),
                ElementsAre("(Error) PRAVIK_WM_SetClock() - Failed to set QVX VCLK!!"));
}

// 0xFF03 stands in the voltage field but is not a plain millivolt number. The log prints it raw,
// as 65283, and the change fails without the warning about an unreadable voltage.
TEST(SetClockExports, ALeakageIndexNeedsTheVIDControl)
{
    UsePowerStateImage(PowerStateImage(PowerStateTable(0xFF03)));
    StartWithGpu();
    EXPECT_EQ(PRAVIK_WM_SetClock(HandleAt(), 2, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("(Debug) vddc = "), ElementsAre("(Debug) vddc = 65283"));
    EXPECT_THAT(LogLines("(Warning) PRAVIK_WM_SetClock()"), IsEmpty()) << "no voltage was read";
}

TEST(SetClockExports, WithoutATableNothingHappens)
{
    StartWithGpu();
    // Comparing counts shows that the export says nothing at all, not even the debug lines that
    // start a normal change.
    const std::size_t before = LogLines().size();
    EXPECT_EQ(PRAVIK_WM_SetClock(HandleAt(), 2, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines().size(), before);
}

// The base VID control over GPIO pins (900 to 1100 mV in 50 mV steps at VIDs 0x10 to 0x14)
// and the base clock control over two synthesizers, on the table above.
class SetClockOnTheSimulatedGpu : public testing::Test {
protected:
    // These are register numbers, and the byte offset is four times the number: 0x1F0 becomes
    // 0x7C0, 0x100 becomes 0x400 and 0x102 becomes 0x408. WriteOrder looks for those offsets as
    // text, so a change here needs the same change there.
    static constexpr std::uint16_t kGpio = 0x1F0;
    static constexpr std::uint32_t kGroupSelect = 399;
    static constexpr std::uint32_t kSelectedPins = 416;
    static constexpr std::uint16_t kEngineRequest = 0x100;
    static constexpr std::uint16_t kMemoryRequest = 0x102;

    // Works in two halves around StartWithGpu: the image and the choice of controls must be ready
    // before it, while the simulated pins and synthesizers can be added only once there is a GPU.
    // The start VID sets the present voltage, 0x10 for 900 mV and 0x14 for 1100 mV, and so decides
    // whether a test raises or lowers.
    DeviceHandle Start(std::uint32_t startVid)
    {
        pravik::sim::VoltageObjectV1 object;
        object.control.gpioIndex = kGpio;
        // The five VID bits sit at bits 3 to 7 of the register, which is the mask 0xF8 used below.
        // VID 0x14 therefore reads as 0xA0 there.
        object.control.shifts = {3, 4, 5, 6, 7};
        object.baseLevel = 900;
        object.step = 50;
        // Each VID stands one 50 mV step above the one before, from 900 mV at 0x10. The fifth,
        // 0x14, is 900 + 4 * 50 = 1100 mV, the voltage of mode 2.
        object.vids = {0x10, 0x11, 0x12, 0x13, 0x14};
        pravik::sim::VbiosFirmwareInfo firmware;
        firmware.defaultEngineClock = 30000;
        firmware.defaultMemoryClock = 15000;
        firmware.referenceClock = 2700;
        pravik::sim::VbiosImageBuilder builder = PowerStateImage(PowerStateTable(1100, 0));
        // Each synthesizer is given a pair of neighbouring registers, and the same pairs appear in
        // the block layouts below. The two must agree, or the clock control would write where no
        // block listens.
        builder.SetFirmwareInfo(firmware)
            .SetClockTables(
                {kEngineRequest, kEngineRequest + 1, kMemoryRequest, kMemoryRequest + 1})
            .SetDataTable(pravik::sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                          pravik::sim::VoltageObjectInfoTable(
                              1, 1, {pravik::sim::VoltageObjectBytes(object)}));
        UsePowerStateImage(builder);
        // Picks the base VID control instead of the scripted one, so that a voltage change becomes
        // real register writes in the trace.
        FamilyScript().vidVoltageControl = GraphicsFamilyScript::VIDVoltage::Revision1;
        FamilyScript().withoutHardwareVoltage = true;
        StartWithGpu();
        using pravik::sim::ClockSynthesizer;
        GpuOn().AddBlock<pravik::sim::GpioVidPins>(
            GpuOn(), pravik::sim::GpioVidPins::Layout{kGpio * 4u, 0xF8, {kSelectedPins * 4}});
        GpuOn().Poke(kGroupSelect * 4, 0x80);
        // Puts the start VID on the pins, so the export finds a present voltage to compare with
        // the table's.
        GpuOn().Poke(kGpio * 4, startVid << 3);
        engine = &GpuOn().AddBlock<ClockSynthesizer>(
            ClockSynthesizer::Layout{kEngineRequest * 4u, (kEngineRequest + 1) * 4u},
            ClockSynthesizer::Range{10000, 10000, 150000, 100});
        memory = &GpuOn().AddBlock<ClockSynthesizer>(
            ClockSynthesizer::Layout{kMemoryRequest * 4u, (kMemoryRequest + 1) * 4u},
            ClockSynthesizer::Range{10000, 10000, 150000, 500});
        return HandleAt();
    }

    // The order of the writes to the VID pins ('V') and the synthesizers' requests ('C')
    // after the mark.
    static std::string WriteOrder(std::size_t mark)
    {
        // The mark must be a count of lines under this same " WRITE " filter, as it is used as an
        // index into them.
        std::string order;
        const std::vector<std::string> lines = TraceLines(" WRITE ");
        for (std::size_t i = mark; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // The space after the offset keeps a longer offset that begins with the same digits
            // from matching.
            if (line.find("offset=0x7C0 ") != std::string::npos) {
                order += 'V';
            } else if (line.find("offset=0x400 ") != std::string::npos ||
                       line.find("offset=0x408 ") != std::string::npos) {
                order += 'C';
            }
        }
        return order;
    }

    // Both are null until Start has added the blocks to the GPU. They refer to those blocks and do
    // not own them.
    pravik::sim::ClockSynthesizer* engine = nullptr;
    pravik::sim::ClockSynthesizer* memory = nullptr;
};

// Going from 900 to 1100 mV, the pins must reach the new VID before a clock request is written.
// The sim trace shows the order, and the block states show that both changes arrived.
TEST_F(SetClockOnTheSimulatedGpu, RaisingWritesTheVidPinsBeforeTheSynthesizers)
{
    const DeviceHandle handle = Start(0x10);
    const std::size_t mark = TraceLines(" WRITE ").size();
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuOn().Peek(kGpio * 4) & 0xF8, 0x14u << 3) << "1100 mV";
    EXPECT_EQ(engine->Clock(), 60000u);
    EXPECT_EQ(memory->Clock(), 80000u);
    const std::string order = WriteOrder(mark);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), 'V') << order;
    // Searches for a pin write after the first clock request. If there were no 'C', find would
    // return npos and this would pass, but the clock checks above have already ruled that out.
    EXPECT_EQ(order.find('V', order.find('C')), std::string::npos) << order;
}

// The mirror case, from 1100 down to 900 mV: the last write must be to the pins, and no clock
// request may follow the first of them.
TEST_F(SetClockOnTheSimulatedGpu, LoweringWritesTheSynthesizersBeforeTheVidPins)
{
    const DeviceHandle handle = Start(0x14);
    const std::size_t mark = TraceLines(" WRITE ").size();
    EXPECT_EQ(PRAVIK_WM_SetClock(handle, 1, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuOn().Peek(kGpio * 4) & 0xF8, 0x10u << 3) << "900 mV";
    EXPECT_EQ(engine->Clock(), 30000u);
    const std::string order = WriteOrder(mark);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.back(), 'V') << order;
    EXPECT_EQ(order.find('C', order.find('V')), std::string::npos) << order;
}

// The clocks-and-voltages export over a scripted clock control and the table.
DeviceHandle StartForClocksVoltages()
{
    return StartScripted(1.0, PowerStateTable(1100, 950));
}

// The last argument, 0x4, asks for VDDC to be written. 1.1256 V is cut, not rounded, to 1125 mV,
// and it goes into mode 1 as well although the call names mode 2. The clocks handed back are those
// requested, while the voltages are read from the scripted control, which still has 1.0 and 0.85.
TEST(SetClocksVoltagesExports, VoltagesAreWrittenIntoEveryLevel)
{
    const DeviceHandle handle = StartForClocksVoltages();
    std::uint32_t engineSet = kUntouchedLevelValue;
    std::uint32_t memorySet = kUntouchedLevelValue;
    double vddcRead = kUntouchedLevelVolts;
    double vddciRead = kUntouchedLevelVolts;
    EXPECT_EQ(PRAVIK_WM_SetClocksVoltages(handle, 61000, &engineSet, 81000, &memorySet, 1.1256,
                                          &vddcRead, 0.9, &vddciRead, 2, 0, 0x4),
              PRAVIK_RESULT_OK);
    CWattmodeTable& table = *DeviceAt().GetWattmodeTable();
    EXPECT_EQ(table.GetVDDC(1, 0), 1125u);
    EXPECT_EQ(table.GetVDDC(2, 0), 1125u);
    EXPECT_EQ(engineSet, 61000u);
    EXPECT_EQ(memorySet, 81000u);
    EXPECT_EQ(vddcRead, 1.0) << "read back through the VID control";
    EXPECT_EQ(vddciRead, 0.85);
    EXPECT_THAT(ControlCalls(), Contains("SetClocks(61000, 81000, 0 0 1 0 0 0 0 0 1)"));
}

TEST(SetClocksVoltagesExports, VddciAloneSetsTheVoltageFlag)
{
    const DeviceHandle handle = StartForClocksVoltages();
    std::uint32_t engineSet = 0;
    std::uint32_t memorySet = 0;
    double vddcRead = 0.0;
    double vddciRead = 0.0;
    // With 0x8 | 0x10 VDDCI goes into the table, 0.975 V as 975 mV, and the 1.3 V for VDDC is
    // ignored. The clock control still gets the third flag, which came with a VDDC write in the
    // test above, and the fourth as well.
    EXPECT_EQ(PRAVIK_WM_SetClocksVoltages(handle, 61000, &engineSet, 81000, &memorySet, 1.3,
                                          &vddcRead, 0.975, &vddciRead, 2, 0, 0x8 | 0x10),
              PRAVIK_RESULT_OK);
    CWattmodeTable& table = *DeviceAt().GetWattmodeTable();
    EXPECT_EQ(table.GetVDDC(2, 0), 1100u) << "VDDC is left";
    EXPECT_EQ(table.GetVDDCI(2, 0), 975u);
    EXPECT_THAT(ControlCalls(), Contains("SetClocks(61000, 81000, 0 0 1 1 0 0 0 0 1)"));
}

TEST(SetClocksVoltagesExports, AVoltageToWriteMustBeAVoltage)
{
    const DeviceHandle handle = StartForClocksVoltages();
    std::uint32_t engineSet = kUntouchedLevelValue;
    std::uint32_t memorySet = kUntouchedLevelValue;
    double vddcRead = kUntouchedLevelVolts;
    double vddciRead = kUntouchedLevelVolts;
    // Not a number, negative, and 70 V, which would be 70000 mV: none may reach the table. NaN
    // needs its own case because each ordered comparison with it is false.
    for (const double volts : {std::nan(""), -1.0, 70.0}) {
        EXPECT_EQ(PRAVIK_WM_SetClocksVoltages(handle, 61000, &engineSet, 81000, &memorySet, volts,
                                              &vddcRead, 0.9, &vddciRead, 2, 0, 0x4),
                  PRAVIK_RESULT_FAILED);
    }
    EXPECT_EQ(PRAVIK_WM_SetClocksVoltages(handle, 61000, &engineSet, 81000, &memorySet, -5.0,
                                          &vddcRead, 0.9, &vddciRead, 2, 0, 0),
              PRAVIK_RESULT_OK)
        << "a voltage that is not written is not looked at";
    // Neither the refused voltages nor the ignored -5.0 changed the level from its 1100 mV.
    EXPECT_EQ(DeviceAt().GetWattmodeTable()->GetVDDC(2, 0), 1100u);
}

// The clocks are set before anything is handed back, so a refusal leaves the caller's clock and
// voltage outputs as they were.
TEST(SetClocksVoltagesExports, RefusedClocksWriteNothingBack)
{
    const DeviceHandle handle = StartForClocksVoltages();
    FamilyScript().clockControl->succeeds = false;
    std::uint32_t engineSet = kUntouchedLevelValue;
    std::uint32_t memorySet = kUntouchedLevelValue;
    double vddcRead = kUntouchedLevelVolts;
    double vddciRead = kUntouchedLevelVolts;
    EXPECT_EQ(PRAVIK_WM_SetClocksVoltages(handle, 61000, &engineSet, 81000, &memorySet, 1.0,
                                          &vddcRead, 0.9, &vddciRead, 2, 0, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(engineSet, kUntouchedLevelValue);
    EXPECT_EQ(vddcRead, kUntouchedLevelVolts);
}

TEST(PowerLevelExports, SetAndReadThroughThePowerManagementControl)
{
    PowerManagementScript script;
    // The two levels differ so that the test can tell which one a read returned: the last argument
    // 0 gives the set level, 4, and 1 gives the current level, 2. Any mix-up would show.
    script.level = 4;
    script.currentLevel = 2;
    PowerScript().powerManagement = script;
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    FamilyScript().controlCalls.clear();
    std::uint32_t level = kUntouchedLevelValue;
    EXPECT_EQ(PRAVIK_WM_SetPowerLevel(handle, 5), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_WM_GetPowerLevel(handle, &level, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 4u);
    EXPECT_EQ(PRAVIK_WM_GetPowerLevel(handle, &level, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(level, 2u);
    // An unknown kind is refused without asking the control, so the list below holds just two
    // reads.
    EXPECT_EQ(PRAVIK_WM_GetPowerLevel(handle, &level, 2), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("SetPowerLevel(5)", "GetPowerLevel()", "GetCurrentPowerLevel()"));
    // Counted before the second SetPowerLevel below, which could log the line again.
    EXPECT_THAT(LogLines("(Debug) PRAVIK_WM_SetPowerLevel() - using WM override method"),
                testing::SizeIs(1));
    PowerScript().powerManagement->succeeds = false;
    level = kUntouchedLevelValue;
    EXPECT_EQ(PRAVIK_WM_SetPowerLevel(handle, 5), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_GetPowerLevel(handle, &level, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(level, kUntouchedLevelValue);
}

TEST(PowerLevelExports, WithoutAPowerManagementControl)
{
    StartWithGpu();
    std::uint32_t level = kUntouchedLevelValue;
    EXPECT_EQ(PRAVIK_WM_SetPowerLevel(HandleAt(), 5), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_WM_GetPowerLevel(HandleAt(), &level, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(level, kUntouchedLevelValue);
}

}  // namespace
