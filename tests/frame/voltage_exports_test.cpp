// The voltage exports over the test family's scripted hardware, VID and driver voltage
// controls and its current control: the rail and method tables, the fallback orders, the
// result codes and the handlers; then over its base video BIOS voltage controls on simulated
// regulator and VID pins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/voltage_control.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/gpio_vid_pins.h"
#include "pravik/platform/sim/i2c/chl8225_regulator.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

using VoltageScript = GraphicsFamilyScript::VoltageScript;

// Preloaded into each integer out parameter, so a test can tell a value that was left alone from
// one the export wrote, even a written 0. It differs from every method number, count and
// capability mask the tests expect.
constexpr std::uint32_t kUntouchedVoltageValue = 0xCAFEF00D;
// The same marker for voltages. No script reads it, and it differs from 0.0, which the voltage
// read writes when it fails, so "not written" and "cleared" stay distinguishable.
constexpr double kUntouchedVoltageVolts = -7.0;
// The method argument of the exports. The last three numbers also come back through the "used"
// parameter to name a control; the tests never expect kAuto there, since an automatic call has to
// name the control it reached.
constexpr std::uint32_t kAuto = 0;
constexpr std::uint32_t kHardware = 1;
constexpr std::uint32_t kVID = 2;
constexpr std::uint32_t kDriver = 3;

// A control that serves every rail and reads volts on each.
VoltageScript AllRails(double volts)
{
    VoltageScript script;
    // Serving a rail and reading something on it are separate settings. AllRails(0.0) gives a
    // control that is called and then passed over, while a rail whose flag is off keeps the
    // control from being called at all. Both arrays are indexed by the exports' rail number, with
    // VDDC at 0.
    script.rails.fill(true);
    script.volts.fill(volts);
    return script;
}

// A device with the scripted controls the test put into the script; the calls and log lines
// of the start are left out of what the test reads.
class VoltageExports : public testing::Test {
protected:
    DeviceHandle Start()
    {
        // The test decides which controls exist before it calls Start. Later changes to a script's
        // volts, levels, setsSucceed, table or throw settings still act on the next call, and
        // several tests rely on that.
        StartWithGpu();
        const DeviceHandle handle = HandleAt();
        FamilyScript().controlCalls.clear();
        // The log is not emptied but marked: only the number of lines so far is kept. LogLines
        // called with a search text, as some tests do, takes no account of this mark.
        linesBefore = LogLines().size();
        return handle;
    }

    // The Debug and Warning lines of the exports since the start.
    std::vector<std::string> NewLines() const
    {
        std::vector<std::string> lines;
        const std::vector<std::string> all = LogLines();
        // Starts at the mark, so a log that has not grown gives an empty result. Error lines are
        // dropped by the filter below, which is why tests of refusals and handlers search LogLines
        // by text instead.
        for (std::size_t i = linesBefore; i < all.size(); ++i) {
            if (all[i].starts_with("(Debug)") || all[i].starts_with("(Warning)")) {
                lines.push_back(all[i]);
            }
        }
        return lines;
    }

    // For loops over cases: each case then checks its own calls and lines exactly, not those piled
    // up by the cases before it.
    void ForgetCallsAndLines()
    {
        FamilyScript().controlCalls.clear();
        linesBefore = LogLines().size();
    }

    // These two give the live control object, so a test can switch a rail flag after the start.
    // The pointer is dereferenced unchecked, so they are only for a device that was started with
    // that control.
    static CVoltageControl& Hardware() { return *DeviceAt().GetVoltageControl(); }
    static CVoltageControl& VID() { return *DeviceAt().GetVIDVoltageControl(); }

    // Index of the first log line NewLines looks at. Start and ForgetCallsAndLines move it
    // forward; at 0 the whole log would be read.
    std::size_t linesBefore = 0;
};

// Pins the order of the automatic read: hardware, VID, driver. The automatic write has another
// order, with the driver before VID, so the two chains must not be merged.
TEST_F(VoltageExports, AutomaticReadFallsThroughToTheFirstNonZeroVoltage)
{
    // Both controls exist and serve the rail, but a reading of 0.0 counts as none. That is why the
    // log below calls them "not available" although their GetVDDCI was called.
    FamilyScript().hardwareVoltage = AllRails(0.0);
    FamilyScript().vidVoltage = AllRails(0.0);
    FamilyScript().driverVoltage = AllRails(1.1);
    const DeviceHandle handle = Start();
    double volts = kUntouchedVoltageVolts;
    std::uint32_t used = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 1, kAuto, &used), PRAVIK_RESULT_OK);
    // An exact comparison on purpose: the control's 1.1 has to reach the caller without any
    // conversion or rounding on the way.
    EXPECT_EQ(volts, 1.1);
    EXPECT_EQ(used, kDriver);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("hardware GetVDDCI()", "VID GetVDDCI()", "driver GetVDDCI()"));
    // Each control passed over leaves two lines, the attempt and the reason. The driver leaves
    // only the attempt, because its 1.1 ends the search.
    EXPECT_THAT(
        NewLines(),
        ElementsAre("(Debug) Trying to get voltage via HW method",
                    "(Debug) PRAVIK_VCTF_GetVoltage() - getting voltage for voltage id = 1 with "
                    "auto method, hardware voltage control not available.",
                    "(Debug) Trying to get voltage via VID method",
                    "(Debug) PRAVIK_VCTF_GetVoltage() - getting voltage for voltage id = 1 with "
                    "auto method, vid based voltage control not available.",
                    "(Debug) Trying to get voltage via WM method"));
}

// One automatic read of VDDC. The hardware reading and the VID control's rail flag are the inputs;
// the result, the control named and the exact calls in order are what is expected.
struct AutomaticReadCase {
    const char* name;
    double hardware;
    bool vidServesVDDC;
    ExportResult result;
    std::uint32_t used;
    std::vector<std::string> calls;
};

TEST_F(VoltageExports, AutomaticReadNamesTheControlThatReadTheVoltage)
{
    FamilyScript().hardwareVoltage = AllRails(0.0);
    FamilyScript().vidVoltage = AllRails(1.0);
    const DeviceHandle handle = Start();
    // No driver control is scripted, so VID is the last resort. A NaN compares unequal to 0.0 and
    // therefore ends the search at the hardware control. In the last case hardware reads 0.0 and
    // VID does not serve the rail, so the read fails after a single call and "used" keeps the
    // caller's value.
    const std::vector<AutomaticReadCase> cases = {
        {"hardware", 0.9, true, PRAVIK_RESULT_OK, kHardware, {"hardware GetVDDC()"}},
        {"VID after a hardware 0.0",
         0.0,
         true,
         PRAVIK_RESULT_OK,
         kVID,
         {"hardware GetVDDC()", "VID GetVDDC()"}},
        {"a reading that is no number counts",
         std::nan(""),
         true,
         PRAVIK_RESULT_OK,
         kHardware,
         {"hardware GetVDDC()"}},
        {"a rail the control does not serve is not read",
         0.0,
         false,
         PRAVIK_RESULT_FAILED,
         kUntouchedVoltageValue,
         {"hardware GetVDDC()"}},
    };
    for (const AutomaticReadCase& c : cases) {
        FamilyScript().hardwareVoltage->volts[0] = c.hardware;
        // Set on the control itself, and in every case, so that the false of one case cannot leak
        // into another.
        VID().VDDCSupported = c.vidServesVDDC;
        FamilyScript().controlCalls.clear();
        double volts = kUntouchedVoltageVolts;
        std::uint32_t used = kUntouchedVoltageValue;
        EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, kAuto, &used), c.result) << c.name;
        EXPECT_EQ(used, c.used) << c.name;
        // One check covers all cases: 0.9, 1.0 and NaN all differ from 0.0, while a failure has to
        // replace the preset -7.0 by 0.0.
        EXPECT_EQ(c.result == PRAVIK_RESULT_OK, volts != 0.0) << c.name << ": a failure leaves 0.0";
        EXPECT_EQ(ControlCalls(), c.calls) << c.name;
    }
}

// Walks the rail table with one fixed method, so no fallback can hide a rail wired to the wrong
// operation: each rail must give exactly one Get and one Set carrying its own name.
TEST_F(VoltageExports, EachRailReachesItsOperations)
{
    FamilyScript().hardwareVoltage = AllRails(1.05);
    const DeviceHandle handle = Start();
    // The position in this array is the rail number given to the exports, and the text is the
    // ending of the operation names.
    const std::array<const char*, 5> rails = {"VDDC", "VDDCI", "MVDDC", "MVDDQ", "VDDNB"};
    for (std::uint32_t rail = 0; rail < rails.size(); ++rail) {
        FamilyScript().controlCalls.clear();
        double volts = kUntouchedVoltageVolts;
        std::uint32_t used = kUntouchedVoltageValue;
        EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, rail, kHardware, &used), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.1, rail, kHardware, &used), PRAVIK_RESULT_OK);
        const std::string name = rails[rail];
        // VDDNB is the only rail whose operations take a further argument: its read passes 0 and
        // its write passes 1 after the voltage. The other reads take nothing and the other writes
        // only the voltage.
        const std::string flags = rail == 4 ? "0" : "";
        EXPECT_THAT(ControlCalls(),
                    ElementsAre("hardware Get" + name + "(" + flags + ")",
                                "hardware Set" + name + (rail == 4 ? "(1.1, 1)" : "(1.1)")));
        EXPECT_EQ(used, kHardware);
    }
    FamilyScript().controlCalls.clear();
    double volts = kUntouchedVoltageVolts;
    std::uint32_t used = kUntouchedVoltageValue;
    // Rail 5 is the first number past the table. The read clears the voltage but leaves "used"
    // alone; the automatic write fills "used" although no operation was called. Hardware is the
    // only scripted control here, so that is the one it names.
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 5, kHardware, &used), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(used, kUntouchedVoltageValue);
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.1, 5, kAuto, &used), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_EQ(volts, 0.0);
    EXPECT_EQ(used, kHardware) << "a failed write names the last control tried";
}

// One read with an explicit method. withControl tells whether a control exists to be called, which
// separates "not available" from "failed to get"; line is the complete log line expected.
struct MethodReadCase {
    std::uint32_t method;
    bool withControl;
    std::string line;
};

TEST_F(VoltageExports, AReadByMethodNamesWhatWasMissingOrFailed)
{
    FamilyScript().withoutHardwareVoltage = true;
    FamilyScript().vidVoltage = AllRails(0.0);
    const DeviceHandle handle = Start();
    const std::string head = "(Warning) PRAVIK_VCTF_GetVoltage() - ";
    // Only the VID case reaches a control, whose 0.0 reading counts as a failure. The method
    // number is printed as a signed value, so 0xFFFFFFFF appears as -1 in the log.
    const std::vector<MethodReadCase> cases = {
        {kHardware, false, head + "hardware voltage control for voltage id = 2 not available."},
        {kDriver, false, head + "WM voltage control for voltage id = 2 not available."},
        {kVID, true, head + "failed to get voltage for voltage id = 2 with VID method."},
        {7, false, head + "unsupported voltage control method = 7 specified."},
        {0xFFFFFFFF, false, head + "unsupported voltage control method = -1 specified."},
    };
    for (const MethodReadCase& c : cases) {
        ForgetCallsAndLines();
        double volts = kUntouchedVoltageVolts;
        std::uint32_t used = kUntouchedVoltageValue;
        EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 2, c.method, &used), PRAVIK_RESULT_FAILED);
        // An explicit method logs nothing but its warning; the "Trying to get voltage" lines
        // belong to the automatic read.
        EXPECT_THAT(NewLines(), ElementsAre(c.line));
        EXPECT_EQ(ControlCalls().size(), c.withControl ? 1u : 0u) << c.line;
        EXPECT_EQ(volts, 0.0) << c.line;
        EXPECT_EQ(used, kUntouchedVoltageValue) << c.line;
    }
}

// The rail written and the calls expected for it, in order, when every control refuses.
struct AutomaticWriteCase {
    std::uint32_t rail;
    std::vector<std::string> calls;
};

// Hardware, then driver for VDDC and VDDCI, then VID for the rails up to MVDDQ.
TEST_F(VoltageExports, AutomaticWriteOffersEachControlItsRails)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    FamilyScript().vidVoltage = AllRails(1.0);
    FamilyScript().driverVoltage = AllRails(1.0);
    // A write stops at the first control that accepts it. With all three refusing, each rail's
    // chain runs to its end and the whole order shows in the calls.
    for (auto* slot : {&FamilyScript().hardwareVoltage, &FamilyScript().vidVoltage,
                       &FamilyScript().driverVoltage}) {
        (*slot)->setsSucceed = false;
    }
    const DeviceHandle handle = Start();
    const std::vector<AutomaticWriteCase> cases = {
        {0, {"hardware SetVDDC(1.2)", "driver SetVDDC(1.2)", "VID SetVDDC(1.2)"}},
        {1, {"hardware SetVDDCI(1.2)", "driver SetVDDCI(1.2)", "VID SetVDDCI(1.2)"}},
        {2, {"hardware SetMVDDC(1.2)", "VID SetMVDDC(1.2)"}},
        {3, {"hardware SetMVDDQ(1.2)", "VID SetMVDDQ(1.2)"}},
        {4, {"hardware SetVDDNB(1.2, 1)"}},
    };
    for (const AutomaticWriteCase& c : cases) {
        ForgetCallsAndLines();
        std::uint32_t used = kUntouchedVoltageValue;
        EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.2, c.rail, kAuto, &used), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(ControlCalls(), c.calls) << "rail " << c.rail;
        // This holds for rail 4 too, whose only call went to the hardware control: "used" follows
        // the method order and not the calls that were made.
        EXPECT_EQ(used, kVID) << "a failure names the last control tried";
        // The lines are compared whole, so a change to the export's wording has to be made here as
        // well. Refusals by single controls are not logged; only the final failure is, with the
        // rail number.
        EXPECT_THAT(NewLines(),
                    ElementsAre("(Debug) PRAVIK_VCTF_SetVoltage() - called",
                                "(Debug) PRAVIK_VCTF_SetVoltage() - using bUseAutoVoltageMethod",
                                "(Warning) PRAVIK_VCTF_SetVoltage() - Failed to set voltage leve "
                                "for src = " +
                                    std::to_string(c.rail) + " through auto method."));
    }
    // With the driver now accepting, VDDCI must stop there: VID is not called, and "used" names
    // the driver and not the end of the chain.
    FamilyScript().driverVoltage->setsSucceed = true;
    FamilyScript().controlCalls.clear();
    std::uint32_t used = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.2, 1, kAuto, &used), PRAVIK_RESULT_OK);
    EXPECT_EQ(used, kDriver);
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware SetVDDCI(1.2)", "driver SetVDDCI(1.2)"));
}

// The write's counterpart to the read by method. Two differences matter: every write first logs
// that it was called, and a control that was tried and refused is still named in "used".
TEST_F(VoltageExports, AWriteByMethodNamesWhatWasMissingOrFailed)
{
    FamilyScript().withoutHardwareVoltage = true;
    FamilyScript().vidVoltage = AllRails(1.0);
    FamilyScript().vidVoltage->setsSucceed = false;
    const DeviceHandle handle = Start();
    const std::string head = "(Warning) PRAVIK_VCTF_SetVoltage() - ";
    struct MethodWriteCase {
        std::uint32_t method;
        std::string line;
        std::uint32_t used;  // the control tried, or the caller's value without one
    };
    // Rail 3 with each way to fail: no driver control, a VID control that refuses, and 4, the
    // first number past the methods. The write's message says "Wattmode" where the read's says
    // "WM", and both texts are pinned literally.
    const std::vector<MethodWriteCase> cases = {
        {kDriver, head + "Wattmode voltage control for voltage id = 3 not available.",
         kUntouchedVoltageValue},
        {kVID, head + "failed to set voltage for voltage id = 3 with VID method.", kVID},
        {4, head + "unsupported voltage control method = 4 specified.", kUntouchedVoltageValue},
    };
    for (const MethodWriteCase& c : cases) {
        ForgetCallsAndLines();
        // Preset again for each case, since the VID case overwrites it and the case after it must
        // find the caller's value untouched.
        std::uint32_t used = kUntouchedVoltageValue;
        EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.2, 3, c.method, &used), PRAVIK_RESULT_FAILED);
        EXPECT_THAT(NewLines(), ElementsAre("(Debug) PRAVIK_VCTF_SetVoltage() - called", c.line));
        EXPECT_EQ(used, c.used) << c.method;
    }
    // The same call succeeds once the control accepts it, so the refusal above came from the
    // control and not from the rail or the method.
    FamilyScript().vidVoltage->setsSucceed = true;
    std::uint32_t used = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.2, 3, kVID, &used), PRAVIK_RESULT_OK);
    EXPECT_EQ(used, kVID);
}

// A voltage is checked before a control turns it into millivolts.
TEST_F(VoltageExports, VoltagesThatAreNoNumberNegativeOrTooLargeAreRefused)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    const DeviceHandle handle = Start();
    const double infinity = std::numeric_limits<double>::infinity();
    // 65.5351 lies just above the limit of 65.535 V, which is 65535 mV, the largest value 16
    // unsigned bits hold. NaN makes every ordering comparison false, so a check has to ask whether
    // the value is in range; asking whether it is below 0 or above the limit would let NaN pass.
    for (const double volts : {std::nan(""), -0.001, 65.5351, infinity, -infinity}) {
        std::uint32_t used = kUntouchedVoltageValue;
        EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, volts, 0, kHardware, &used), PRAVIK_RESULT_FAILED)
            << volts;
        // An untouched value means the refusal comes before a control is chosen, unlike a write
        // that a control turned down.
        EXPECT_EQ(used, kUntouchedVoltageValue);
    }
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_THAT(LogLines("(Error) PRAVIK_ERROR : PRAVIK_VCTF_SetVoltage() - volts "),
                ElementsAre("(Error) PRAVIK_ERROR : PRAVIK_VCTF_SetVoltage() - volts nan is no "
                            "voltage from 0 to 65.535 V",
                            testing::HasSubstr("volts -0.001 is no voltage"),
                            testing::HasSubstr("volts 65.5351 is no voltage"),
                            testing::HasSubstr("volts inf is no voltage"),
                            testing::HasSubstr("volts -inf is no voltage")));
    std::uint32_t used = kUntouchedVoltageValue;
    // Both ends of the range are accepted. Writing 0.0 is a valid request, even though a reading
    // of 0.0 counts as no reading.
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 65.535, 0, kHardware, &used), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 0.0, 0, kHardware, &used), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware SetVDDC(65.535)", "hardware SetVDDC(0)"));
}

// An exception from a control must not leave an export: each one catches it, logs it in its own
// wording and returns the failure code.
TEST_F(VoltageExports, ThrowingControlsGiveOneWithTheirHandlersLines)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    FamilyScript().hardwareVoltage->levels = {900};
    const DeviceHandle handle = Start();
    double volts = kUntouchedVoltageVolts;
    std::uint32_t value = kUntouchedVoltageValue;
    std::uint32_t list[4] = {};
    // Set only after the start, so that starting the device is not disturbed by throwing controls.
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::StdException;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, kAuto, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageLegacy(handle, &volts, 0x200000), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.0, 1, kAuto, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list, &value, 0, kAuto), PRAVIK_RESULT_FAILED);
    // A thrown object that is no standard exception carries no message to print, so a separate
    // handler writes "unknown exception" instead.
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::Other;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, kAuto, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(volts, 0.0);
    // value served as "used" for the reads and the write and as the count of the list, and none of
    // them wrote it. A write that throws therefore leaves "used" alone, whereas one the control
    // refuses names the control.
    EXPECT_EQ(value, kUntouchedVoltageValue);
    // The lines follow the order of the calls above. Both reads give a warning; the write and the
    // list give errors, each with a different opening.
    EXPECT_THAT(LogLines(" - scripted failure"),
                ElementsAre("(Warning) Cannot get voltage - hardware GetVDDC() - scripted failure",
                            "(Warning) Cannot get voltage - hardware GetMaxVDDC(0) - scripted "
                            "failure",
                            "(Error) SetVoltage() - unexcepted exception : hardware SetVDDCI(1) - "
                            "scripted failure",
                            "(Error) PRAVIK_ERROR : PRAVIK_VCTF_GetVoltageList() : hardware "
                            "GetVoltageList(0) - scripted failure"));
    EXPECT_THAT(LogLines("unknown exception"),
                ElementsAre("(Error) PRAVIK_ERROR : PRAVIK_VCTF_GetVoltage() : unknown exception"));
}

TEST_F(VoltageExports, QueryVoltageCapFindsTheControlThatServesTheRail)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    FamilyScript().vidVoltage = AllRails(1.0);
    FamilyScript().driverVoltage = AllRails(1.0);
    const DeviceHandle handle = Start();
    // With the flag off on hardware and VID, only the driver still serves rail 2. The automatic
    // query must find it there, while asking for hardware or VID by name must fail.
    Hardware().MVDDCSupported = false;
    VID().MVDDCSupported = false;
    std::uint32_t caps = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 2, kAuto, &caps), PRAVIK_RESULT_OK)
        << "the driver serves it";
    EXPECT_EQ(caps, 3u);
    // Preset again because the query before left 3 here; the 0 checked below must then have been
    // written by a failing query.
    caps = kUntouchedVoltageValue;
    for (const std::uint32_t method : {kHardware, kVID, 4u}) {
        EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 2, method, &caps), PRAVIK_RESULT_FAILED)
            << method;
    }
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 5, kAuto, &caps), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(caps, 0u);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 4, kHardware, &caps), PRAVIK_RESULT_OK);
    // Six queries, four lines: the count matches the two automatic and the two hardware queries.
    // The VID query and the unknown method 4 add none, and neither does moving on from hardware to
    // the other controls.
    EXPECT_THAT(NewLines(), ElementsAre("(Debug) Trying to get voltage via HW method",
                                        "(Debug) Trying to get voltage via HW method",
                                        "(Debug) Trying to get voltage via HW method",
                                        "(Debug) Trying to get voltage via HW method"));
    EXPECT_THAT(ControlCalls(), IsEmpty()) << "the flags are read, no operation";
}

TEST_F(VoltageExports, ControlCapabilitiesAreTheRailsAndFurtherFlagsOfOneControl)
{
    FamilyScript().hardwareVoltage = VoltageScript{};
    // The flags alternate so that a table shifted by one entry gives wrong answers. VDDNB, the
    // fifth rail, is on, yet capability 4 is expected to be unsupported, so the capability numbers
    // do not simply run on through the rails.
    FamilyScript().hardwareVoltage->rails = {false, true, false, true, true};
    FamilyScript().hardwareVoltage->furtherCapabilities = {false, true, false, false};
    const DeviceHandle handle = Start();
    // Numbers 0 to 3 follow the first four rail flags and 4 to 7 the four further flags. 8 is past
    // the table and gives FAILED, which is different from a known capability that is switched off.
    const std::array<ExportResult, 9> expected = {
        PRAVIK_RESULT_NOT_SUPPORTED, PRAVIK_RESULT_OK,
        PRAVIK_RESULT_NOT_SUPPORTED, PRAVIK_RESULT_OK,
        PRAVIK_RESULT_NOT_SUPPORTED, PRAVIK_RESULT_OK,
        PRAVIK_RESULT_NOT_SUPPORTED, PRAVIK_RESULT_NOT_SUPPORTED,
        PRAVIK_RESULT_FAILED};
    for (std::uint32_t capability = 0; capability < expected.size(); ++capability) {
        EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, capability),
                  expected[capability])
            << capability;
    }
}

// The VID control stands in only when there is no hardware control. It serves VDDC alone here, so
// capability 0 is supported and 1 is not.
TEST_F(VoltageExports, WithoutAHardwareControlTheVIDControlsCapabilitiesCount)
{
    FamilyScript().withoutHardwareVoltage = true;
    FamilyScript().vidVoltage = VoltageScript{};
    FamilyScript().vidVoltage->rails[0] = true;
    const DeviceHandle handle = Start();
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 1), PRAVIK_RESULT_NOT_SUPPORTED);
}

TEST_F(VoltageExports, WithNeitherControlEveryCapabilityIsNotSupported)
{
    FamilyScript().withoutHardwareVoltage = true;
    const DeviceHandle handle = Start();
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    // With a control present, 8 gives FAILED. Without one it gives the same answer as every other
    // number, so the missing control is settled before the number is looked at.
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 8), PRAVIK_RESULT_NOT_SUPPORTED);
}

TEST_F(VoltageExports, RegulatorTypesAreAnsweredByTheHardwareControl)
{
    FamilyScript().hardwareVoltage = VoltageScript{};
    // Only the even types from 0 to 12 are present on the hardware control.
    for (std::size_t type = 0; type < 13; type += 2) {
        FamilyScript().hardwareVoltage->deviceTypes[type] = true;
    }
    FamilyScript().currentDeviceTypes = std::array<bool, 13>{};
    // The current control claims every type. If the odd types were passed on to it, they would
    // come back as OK; NOT_SUPPORTED shows that the hardware control's "no" is final.
    FamilyScript().currentDeviceTypes->fill(true);
    const DeviceHandle handle = Start();
    for (std::uint32_t type = 0; type < 13; ++type) {
        EXPECT_EQ(PRAVIK_VCTF_DetectVoltageControlDevice(handle, type),
                  type % 2 == 0 ? PRAVIK_RESULT_OK : PRAVIK_RESULT_NOT_SUPPORTED)
            << type;
    }
    EXPECT_EQ(PRAVIK_VCTF_DetectVoltageControlDevice(handle, 13), PRAVIK_RESULT_FAILED)
        << "type 13 goes to the current control, which has no such type";
}

// Types 0 to 11 in current-control flags: 2, 3, 4, 5, none, 7, 8, 9, none, none, none, 10.
TEST_F(VoltageExports, WithoutAHardwareControlTheCurrentControlAnswersItsTypes)
{
    FamilyScript().withoutHardwareVoltage = true;
    FamilyScript().currentDeviceTypes = std::array<bool, 13>{};
    // By the table above, flags 3, 5, 8 and 10 belong to types 1, 3, 6 and 11. Their neighbours
    // stay off, so a mapping shifted by one would be noticed.
    for (const std::size_t flag : {3u, 5u, 8u, 10u}) {
        (*FamilyScript().currentDeviceTypes)[flag] = true;
    }
    const DeviceHandle handle = Start();
    // NOT_SUPPORTED means the type has a flag and it is off; FAILED means the current control has
    // no flag for the type, as for 4, 8 to 10, 12 and 13.
    const std::array<ExportResult, 14> expected = {PRAVIK_RESULT_NOT_SUPPORTED,
                                                   PRAVIK_RESULT_OK,
                                                   PRAVIK_RESULT_NOT_SUPPORTED,
                                                   PRAVIK_RESULT_OK,
                                                   PRAVIK_RESULT_FAILED,
                                                   PRAVIK_RESULT_NOT_SUPPORTED,
                                                   PRAVIK_RESULT_OK,
                                                   PRAVIK_RESULT_NOT_SUPPORTED,
                                                   PRAVIK_RESULT_FAILED,
                                                   PRAVIK_RESULT_FAILED,
                                                   PRAVIK_RESULT_FAILED,
                                                   PRAVIK_RESULT_OK,
                                                   PRAVIK_RESULT_FAILED,
                                                   PRAVIK_RESULT_FAILED};
    for (std::uint32_t type = 0; type < expected.size(); ++type) {
        EXPECT_EQ(PRAVIK_VCTF_DetectVoltageControlDevice(handle, type), expected[type]) << type;
    }
}

// With neither control to ask, detection gives FAILED, while the capability query in the same
// situation gives NOT_SUPPORTED. Callers that tell the two codes apart depend on this.
TEST_F(VoltageExports, WithoutAnyControlNoTypeIsDetected)
{
    FamilyScript().withoutHardwareVoltage = true;
    const DeviceHandle handle = Start();
    EXPECT_EQ(PRAVIK_VCTF_DetectVoltageControlDevice(handle, 1), PRAVIK_RESULT_FAILED);
}

TEST_F(VoltageExports, TheLegacyReadGivesTheMaximumVDDCOnlyWhenAskedFor)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    FamilyScript().vidVoltage = AllRails(1.0);
    // Only the VID script is given a maximum. The hardware control is asked first, yields none,
    // and the search goes on to VID.
    FamilyScript().vidVoltage->maxVDDC = 1.25;
    const DeviceHandle handle = Start();
    double volts = kUntouchedVoltageVolts;
    // 0xFFDFFFFF has every bit set except 0x200000, so no other bit may trigger the read. Unlike
    // PRAVIK_VCTF_GetVoltage, this refusal leaves the caller's voltage as it was.
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageLegacy(handle, &volts, 0xFFDFFFFF), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(volts, kUntouchedVoltageVolts);
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageLegacy(handle, &volts, 0x200000), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 1.25);
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware GetMaxVDDC(0)", "VID GetMaxVDDC(0)"));
    const std::vector<std::string> attempt = {
        "(Debug) PRAVIK_VCTF_GetVoltage() - using bUseAutoVoltageMethod",
        "(Debug) Trying to get voltage via hardware method",
        "(Debug) Trying to get voltage via VID method"};
    // The call without the bit logs the same three lines as the successful one, although it
    // reaches no control. The copy is extended from the original because inserting a vector's own
    // range into itself is not allowed.
    std::vector<std::string> twice = attempt;
    twice.insert(twice.end(), attempt.begin(), attempt.end());
    EXPECT_EQ(NewLines(), twice);
}

TEST_F(VoltageExports, VoltageListsComeFromTheFirstControlThatHasOne)
{
    // The hardware control serves the rails but has no levels. It is still asked, and its empty
    // list sends the search on to VID.
    FamilyScript().hardwareVoltage = AllRails(1.0);
    FamilyScript().vidVoltage = AllRails(1.0);
    FamilyScript().vidVoltage->levels = {900, 950, 1000};
    FamilyScript().driverVoltage = AllRails(1.0);
    FamilyScript().driverVoltage->levels = {1100};
    const DeviceHandle handle = Start();
    std::array<std::uint32_t, 8> list{};
    // The marker in every entry shows where the export stops writing: with three levels, entries 3
    // to 7 must be untouched.
    list.fill(kUntouchedVoltageValue);
    std::uint32_t count = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 3, kAuto), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_THAT(
        list, ElementsAre(900, 950, 1000, kUntouchedVoltageValue, kUntouchedVoltageValue,
                          kUntouchedVoltageValue, kUntouchedVoltageValue, kUntouchedVoltageValue));
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware GetVoltageList(3)", "VID GetVoltageList(3)"));
    EXPECT_THAT(
        NewLines(),
        ElementsAre("(Debug) PRAVIK_VCTF_GetVoltageList()  - Trying to get voltage list via HW "
                    "method",
                    "(Debug) PRAVIK_VCTF_GetVoltageList() - Trying to get voltage list via VID "
                    "method"));

    // Now VID has nothing either, so VDDCI gets the driver's single level. The automatic list goes
    // hardware, VID, driver, like the read and unlike the write.
    FamilyScript().vidVoltage->levels.clear();
    FamilyScript().controlCalls.clear();
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 1, kAuto), PRAVIK_RESULT_OK);
    EXPECT_EQ(list[0], 1100u);
    EXPECT_EQ(count, 1u);
    // Cleared once for the next two queries together, so the one check after them covers both.
    // Only rail 2 has left calls there.
    FamilyScript().controlCalls.clear();
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 2, kAuto),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 4, kAuto),
              PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware GetVoltageList(2)", "VID GetVoltageList(2)"))
        << "the driver control is asked for VDDC and VDDCI only, no control for VDDNB";
}

TEST_F(VoltageExports, AListByMethodNamesWhatWasMissingOrRefused)
{
    FamilyScript().withoutHardwareVoltage = true;
    FamilyScript().driverVoltage = AllRails(1.0);
    FamilyScript().driverVoltage->levels = {1100};
    const DeviceHandle handle = Start();
    std::array<std::uint32_t, 4> list{};
    std::uint32_t count = kUntouchedVoltageValue;
    // Three ways to fail, none of which may touch the count: no hardware control, a driver control
    // asked for a rail it gives no list for, and the unknown method 9.
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 0, kHardware),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 2, kDriver),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 0, 9), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, kUntouchedVoltageValue);
    // The same control and method as the refused call, but for VDDCI, which the driver control
    // does answer.
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 1, kDriver),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 1u);
    // Four lines for four calls, though not one each: the driver calls give an attempt line apiece
    // and the refused one a warning as well, while method 9 leaves neither a debug nor a warning
    // line.
    EXPECT_THAT(
        NewLines(),
        ElementsAre("(Warning) PRAVIK_VCTF_GetVoltageList() - hardware voltage control for voltage "
                    "id = 0 not available.",
                    "(Debug) PRAVIK_VCTF_GetVoltageList()  - Trying to get voltage list via WM "
                    "method",
                    "(Warning) PRAVIK_VCTF_GetVoltageList() - failed to get voltage list for "
                    "voltage id = 2 with WM method.",
                    "(Debug) PRAVIK_VCTF_GetVoltageList()  - Trying to get voltage list via WM "
                    "method"));
}

// The list has no capacity argument: the caller gets at most the documented 128 entries.
TEST_F(VoltageExports, ALongListIsCutAtTheDocumentedMaximum)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    // Levels 300 to 499, so entry i holds 300 + i: the last entry that fits, 127, must be 427, and
    // 428 must not be written.
    for (std::uint32_t i = 0; i < 200; ++i) {
        FamilyScript().hardwareVoltage->levels.push_back(300 + i);
    }
    const DeviceHandle handle = Start();
    // One entry more than the maximum, so that an export writing one too many hits the marker and
    // not memory past the vector.
    std::vector<std::uint32_t> list(PRAVIK_VOLTAGE_LIST_ENTRIES + 1, kUntouchedVoltageValue);
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 0, kHardware),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(count, PRAVIK_VOLTAGE_LIST_ENTRIES);
    EXPECT_EQ(list[127], 427u);
    EXPECT_EQ(list[128], kUntouchedVoltageValue);
}

TEST_F(VoltageExports, TheVoltageTableIsTheVIDControlsDescription)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    // A text of its own, so that asking the hardware control would show both in the result and in
    // the calls.
    FamilyScript().hardwareVoltage->table = "not asked";
    FamilyScript().vidVoltage = AllRails(1.0);
    FamilyScript().vidVoltage->table = "    VDDC Voltage Regulator = GPIO\n";
    const DeviceHandle handle = Start();
    char text[64] = "untouched";
    // The size includes the terminator: 12 leaves room for 11 characters, which are four blanks,
    // "VDDC", a blank and "Vo".
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageTable(handle, text, 12, 0), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "    VDDC Vo");
    // Rail 4 has no table and size 0 has no room even for a terminator. Neither reaches the
    // control, so the single call recorded is that of the first query.
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageTable(handle, text, sizeof text, 4), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageTable(handle, text, 0, 0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), ElementsAre("VID GetVoltageTable(12, 0)"));
    // The size is refused before the "Getting" line, so three calls leave only two of those lines;
    // the rail is judged after it.
    EXPECT_THAT(LogLines("PRAVIK_VCTF_GetVoltageTable()"),
                ElementsAre("(Debug) PRAVIK_VCTF_GetVoltageTable() - Getting Voltage Table",
                            "(Debug) PRAVIK_VCTF_GetVoltageTable() - Getting Voltage Table",
                            "(Error) PRAVIK_ERROR : PRAVIK_VCTF_GetVoltageTable() - a buffer of "
                            "size 0 holds no text"));
}

TEST_F(VoltageExports, TheLookupFileGoesToTheHardwareControl)
{
    FamilyScript().hardwareVoltage = AllRails(1.0);
    FamilyScript().hardwareVoltage->loadsLookupTable = true;
    const DeviceHandle handle = Start();
    // The file name is handed on as given, and the export's result follows the control's answer in
    // both directions.
    EXPECT_EQ(PRAVIK_VCTF_LoadMVDDLookupTable(handle, "mvdd.csv"), PRAVIK_RESULT_OK);
    FamilyScript().hardwareVoltage->loadsLookupTable = false;
    EXPECT_EQ(PRAVIK_VCTF_LoadMVDDLookupTable(handle, "other.csv"), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(), ElementsAre("hardware LoadMVDDLookupTable(mvdd.csv)",
                                            "hardware LoadMVDDLookupTable(other.csv)"));
}

// The VID and driver controls and the table export on a device with none of them, and the
// base hardware control of a device without an image, which serves no rail.
TEST_F(VoltageExports, ABaseDeviceServesNoRail)
{
    const DeviceHandle handle = Start();
    double volts = kUntouchedVoltageVolts;
    std::uint32_t value = kUntouchedVoltageValue;
    // A valid buffer with a valid size, so the failure below can only come from the missing table
    // and not from the size check.
    char text[8] = "";
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, kAuto, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.0, 0, kAuto, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 0, kAuto, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageTable(handle, text, sizeof text, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_LoadMVDDLookupTable(handle, "mvdd.csv"), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageControlCapability(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(volts, 0.0);
    // The capability query is the last call before this check that is given value, so it has to be
    // the one that put the 0 there.
    EXPECT_EQ(value, 0u) << "the capabilities are set to 0";
    // Handle 0 stands for no device here and gives the same failure code as a rail that is not
    // served.
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(0, &volts, 0, kAuto, &value), PRAVIK_RESULT_FAILED);
}

// The base video BIOS voltage controls of a device with an image: a regulator on display I2C
// line 8 behind the hardware control, and GPIO VID pins behind the VID control.
class VbiosVoltageExports : public testing::Test {
protected:
    static constexpr std::uint8_t kRegulator = 0x70;
    // The register constants are word indexes; the tests multiply them by 4 for the byte addresses
    // Peek and Poke take, so 0x1C0 becomes 0x700.
    static constexpr std::uint16_t kLevelRegister = 0x1C0;
    static constexpr std::uint16_t kGpio = 0x1F0;
    static constexpr std::uint32_t kGroupSelect = 399;
    static constexpr std::uint32_t kSelectedPins = 416;
    // Start value of the pin register outside the VID field. Bits 3 to 7 are clear and many around
    // them are set, so a write that disturbs its neighbours shows.
    static constexpr std::uint32_t kOtherBits = 0xFFFF0F07;

    static DeviceHandle Start(const pravik::sim::VoltageObjectV1& object, const TestGpu& gpu)
    {
        pravik::sim::VbiosImageBuilder builder;
        builder.SetPciIds(0x1002, kRegisterTestId)
            .SetDataTable(pravik::sim::VbiosImageBuilder::kVoltageObjectInfoTable,
                          pravik::sim::VoltageObjectInfoTable(
                              1, 1, {pravik::sim::VoltageObjectBytes(object)}))
            .SetCommandTableSource(pravik::sim::VbiosImageBuilder::kSetVoltageTable,
                                   pravik::sim::SetVoltageTableSource({kLevelRegister, 0, {}}));
        // The image must be on disk under the default name for this device id before StartWithGpu
        // runs, since the start reads it. The id in the image and the one in the file name are the
        // same constant for that reason.
        const std::vector<std::uint8_t> image = builder.Build();
        WriteFile(vbios::DefaultImageFileName(kRegisterTestId),
                  std::string(image.begin(), image.end()));
        FamilyScript().readImage = true;
        StartWithGpu(gpu);
        return HandleAt();
    }

    // Levels 1.0 V to 1.1 V in 25 mV steps of the regulator at its VID codes.
    static DeviceHandle StartWithRegulator(double volts)
    {
        using pravik::sim::Chl8225Regulator;
        pravik::sim::VoltageObjectV1 object;
        object.control = {0x01, 0x96, kRegulator, Chl8225Regulator::kVidRegister, 0, {}};
        // Level i is 1000 + 25 * i mV, so the five codes pushed below stand for 1000 to 1100 mV.
        // The codes have to be in the same order and number as these steps.
        object.baseLevel = 1000;
        object.step = 25;
        for (double level : {1.0, 1.025, 1.05, 1.075, 1.1}) {
            object.vids.push_back(Chl8225Regulator::CodeOf(level));
        }
        FamilyScript().i2cLines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        TestGpu gpu;
        // Puts the simulated chip on line "8" at the address the voltage object names, already set
        // to the starting voltage the test asks for. The two addresses must agree or the control
        // finds nothing to read.
        gpu.gpuParams = {
            {"i2c",
             {{"8",
               {{"chips", {{{"chip", "chl8225"}, {"address", kRegulator}, {"volts", volts}}}}}}}}};
        return Start(object, gpu);
    }

    // Levels 900, 950, 1000 and 1050 mV at VIDs 0x10 to 0x13 on GPIO bits 3 to 7; the device has
    // no hardware control.
    static DeviceHandle StartWithVIDPins()
    {
        pravik::sim::VoltageObjectV1 object;
        object.control.gpioIndex = kGpio;
        // VID bit 0 goes to pin bit 3 and bit 4 to pin bit 7, so VID 0x12 appears in the register
        // as 0x12 << 3 = 0x90.
        object.control.shifts = {3, 4, 5, 6, 7};
        object.baseLevel = 900;
        object.step = 50;
        object.vids = {0x10, 0x11, 0x12, 0x13};
        FamilyScript().vidVoltageControl = GraphicsFamilyScript::VIDVoltage::Revision1;
        FamilyScript().withoutHardwareVoltage = true;
        const DeviceHandle handle = Start(object, TestGpu{});
        // The pins are added to the running simulated GPU, so this has to follow the start. The
        // mask 0xF8 is bits 3 to 7, the same pins as in the shifts above.
        GpuOn().AddBlock<pravik::sim::GpioVidPins>(
            GpuOn(), pravik::sim::GpioVidPins::Layout{kGpio * 4u, 0xF8, {kSelectedPins * 4}});
        GpuOn().Poke(kGroupSelect * 4, 0x80);
        // Leaves the VID field at 0, which is none of the four codes, so a level read later must
        // come from a write of the test.
        GpuOn().Poke(kGpio * 4, kOtherBits);
        return handle;
    }
};

TEST_F(VbiosVoltageExports, TheRegulatorIsReadAndSetThroughTheHardwareControl)
{
    const DeviceHandle handle = StartWithRegulator(1.05);
    double volts = kUntouchedVoltageVolts;
    std::uint32_t used = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, kAuto, &used), PRAVIK_RESULT_OK);
    // Compared with a small tolerance, because this value is worked out from the regulator's code
    // and not handed through as in the scripted tests.
    EXPECT_DOUBLE_EQ(volts, 1.05);
    EXPECT_EQ(used, kHardware);
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.06, 0, kHardware, &used), PRAVIK_RESULT_OK);
    EXPECT_EQ(used, kHardware);
    // 1.06 V lies between the levels 1.05 and 1.075, and the upper half of the word carries the
    // requested 1060 mV and not a level. Shifting binds tighter than the bitwise or, so the value
    // is 1 | (1060 << 16) = 0x04240001.
    EXPECT_EQ(GpuOn().Peek(kLevelRegister * 4), 1u | 1060u << 16) << "the SetVoltage table's word";

    // Above every level the hardware refuses, and the device has no other control to try.
    GpuOn().Poke(kLevelRegister * 4, 0);
    used = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.2, 0, kAuto, &used), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(used, kHardware) << "the control tried";
    // 1.2 V is above the top level of 1.1 V. The register was cleared before the call, so the 0
    // shows that the refusal came before anything was written.
    EXPECT_EQ(GpuOn().Peek(kLevelRegister * 4), 0u);
    std::uint32_t capable = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 0, kAuto, &capable), PRAVIK_RESULT_OK);
    EXPECT_EQ(capable, 3u);
    EXPECT_EQ(PRAVIK_VCTF_QueryVoltageCap(handle, 1, kHardware, &capable), PRAVIK_RESULT_FAILED)
        << "no VDDCI object in the image";
}

TEST_F(VbiosVoltageExports, TheVIDPinsServeTheAutomaticReadWriteAndList)
{
    const DeviceHandle handle = StartWithVIDPins();
    std::uint32_t used = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_SetVoltage(handle, 1.02, 0, kAuto, &used), PRAVIK_RESULT_OK);
    EXPECT_EQ(used, kVID);
    // Of 900, 950, 1000 and 1050 mV, the highest not above 1020 is 1000, third in the list, with
    // VID 0x12. Together with the other bits the register must read 0xFFFF0F97.
    EXPECT_EQ(GpuOn().Peek(kGpio * 4), kOtherBits | 0x12u << 3) << "the level below 1.02 V";
    double volts = kUntouchedVoltageVolts;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltage(handle, &volts, 0, kAuto, &used), PRAVIK_RESULT_OK);
    // The read gives the level that was set, 1.0 V, and not the 1.02 V asked for, so callers
    // cannot expect a write to read back exactly.
    EXPECT_DOUBLE_EQ(volts, 1.0);
    EXPECT_EQ(used, kVID);
    std::vector<std::uint32_t> list(PRAVIK_VOLTAGE_LIST_ENTRIES, kUntouchedVoltageValue);
    std::uint32_t count = kUntouchedVoltageValue;
    EXPECT_EQ(PRAVIK_VCTF_GetVoltageList(handle, list.data(), &count, 0, kAuto), PRAVIK_RESULT_OK);
    // Stops the test here if the count is wrong, since the comparison below makes sense only for
    // four levels. It looks at five entries so that the fifth proves nothing was written past the
    // count.
    ASSERT_EQ(count, 4u);
    EXPECT_THAT(std::vector<std::uint32_t>(list.begin(), list.begin() + 5),
                ElementsAre(900u, 950u, 1000u, 1050u, kUntouchedVoltageValue));
}

}  // namespace
