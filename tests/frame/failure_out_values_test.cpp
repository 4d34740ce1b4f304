// What a failed export leaves in its out-value: the value its contract names (0, all ones, 255,
// 0.0, handle 0), or the caller's own where it writes nothing. One case a process.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"
#include "tests/support/source_paths.h"

namespace {

using namespace pravik::test;

// Differs from the words the exports are expected to write (0, 1, 2 and 255), so finding it after
// a call shows that nothing was written.
constexpr std::uint32_t kCallersWord = 0xCAFE;
// Differs from the doubles expected in the table and is exact in binary, so a plain comparison
// tells an untouched value from a written one.
constexpr double kCallersDouble = -7.25;

// The export's result and its out-value after the call, as a double.
struct Outcome {
    ExportResult result;
    // A double holds every 32-bit word exactly, so one field serves both kinds of out-value and
    // can be compared without a tolerance.
    double value;
};

// One row of the table: script prepares the test family, call runs the export on the built device,
// and result and value are what must come back. Both closures are stored, since they run inside
// the test and not when the table is built.
struct FailureCase {
    const char* name;
    std::function<void()> script;  // what the device has, before it is built
    std::function<Outcome(DeviceHandle)> call;
    ExportResult result;
    // Rows may give kCallersWord here because it is a constant whose value fits a double exactly;
    // braces would refuse a word known only at run time.
    double value;
};

// Seeds a local with the caller's value, hands its address to the export and reports what is there
// afterwards. An export that returns early leaves the seed, so writing nothing and writing 0 give
// different outcomes.
template <class Value, class Call>
Outcome Called(Value start, Call&& call)
{
    Value value = start;
    const ExportResult result = call(&value);
    // The cast has to be explicit, as a braced initialiser does not accept a run-time uint32_t for
    // a double.
    return {result, static_cast<double>(value)};
}

// Runs a call whose out-value is a word, starting from kCallersWord. Value is named explicitly so
// that the local has the exact type the export's pointer needs.
Outcome WordOut(const std::function<ExportResult(std::uint32_t*)>& call)
{
    return Called<std::uint32_t>(kCallersWord, call);
}

// The same for exports that give a double, starting from kCallersDouble.
Outcome DoubleOut(const std::function<ExportResult(double*)>& call)
{
    return Called<double>(kCallersDouble, call);
}

// Gives the device a clock control with the default script. It replaces a script set earlier, so
// changes to single fields must come after it.
void ClockControl()
{
    FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
}

void ClockDivider(double divider)
{
    // The control must be put in place first, because the next line writes through clockControl
    // into that script.
    ClockControl();
    FamilyScript().clockControl->divider = divider;
}

// A voltage control that serves every rail and takes no value.
GraphicsFamilyScript::VoltageScript RefusingVoltageControl()
{
    GraphicsFamilyScript::VoltageScript control;
    control.rails.fill(true);
    control.volts.fill(1.0);
    // Reads still have 1.0 V to give; it is the writes that fail. That lets a row reach the
    // control and be turned down by it, instead of failing for want of a control.
    control.setsSucceed = false;
    return control;
}

// Scripts a current control with all 13 device type flags off and the given reading. The row
// without a current control leaves both fields alone.
void CurrentReading(double amperes)
{
    FamilyScript().currentDeviceTypes = std::array<bool, 13>{};
    FamilyScript().current = amperes;
}

// Rows that need nothing special have an empty script. The expected value is the caller's own seed
// where the name says the export writes nothing.
const FailureCase kCases[] = {
    {"ClockStatusOfIdEleven", ClockControl,
     [](DeviceHandle h) {
         // Id 11 has no status here, although the clock read in the last test of this file accepts
         // the same id.
         return WordOut([&](std::uint32_t* v) { return PRAVIK_CLOCK_GetClockStatus(h, 11, 0, v); });
     },
     PRAVIK_RESULT_NOT_SUPPORTED, 0},
    {"ClockStatusOfAnUnknownKind", ClockControl,
     [](DeviceHandle h) {
         return WordOut([&](std::uint32_t* v) { return PRAVIK_CLOCK_GetClockStatus(h, 0, 9, v); });
     },
     PRAVIK_RESULT_NOT_SUPPORTED, 0},
    {"ClockStatusWithNeitherDoneBit", ClockControl,
     [](DeviceHandle h) {
         // Kind 0 is a known one, so the answer is FAILED and not the NOT_SUPPORTED of kind 9
         // above. The default clock script reports neither done bit.
         return WordOut([&](std::uint32_t* v) { return PRAVIK_CLOCK_GetClockStatus(h, 0, 0, v); });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"CurrentWithoutACurrentControl", [] {},
     [](DeviceHandle h) {
         return DoubleOut([&](double* v) { return PRAVIK_VCTF_GetCurrent(h, v, 0); });
     },
     PRAVIK_RESULT_FAILED, 0.0},
    {"NegativeCurrentStays", [] { CurrentReading(-3.0); },
     [](DeviceHandle h) {
         // The reading itself is handed out although the call fails: -3.0 is neither the seed of
         // -7.25 nor the 0.0 left when there is no current control.
         return DoubleOut([&](double* v) { return PRAVIK_VCTF_GetCurrent(h, v, 0); });
     },
     PRAVIK_RESULT_FAILED, -3.0},
    {"FindDeviceAtAnEmptyLocation", [] {},
     [](DeviceHandle) {
         return WordOut([](std::uint32_t* v) { return PRAVIK_FindDevice(9, 3, 0, v); });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"OEMLinePastTheCount", [] { FamilyScript().oemLines = {8}; },
     [](DeviceHandle h) {
         // One line is scripted, so index 0 is the last valid one and index 1 is just past it. The
         // value left is 255, not 0, since 0 is a line number too.
         return WordOut([&](std::uint32_t* v) { return PRAVIK_I2C_GetOEMI2CLine(h, 1, v); });
     },
     PRAVIK_RESULT_FAILED, 255},
    {"I2CWriteOfModeThree", [] {},
     [](DeviceHandle h) {
         std::uint8_t bytes[2] = {0xE0, 0};
         // A refused mode on a write puts 1 into the status word. The read in the next row refuses
         // the same mode and leaves the word alone, so the two must not share one expectation.
         return WordOut([&](std::uint32_t* v) { return PRAVIK_I2C_SetData(h, 2, bytes, 3, v); });
     },
     PRAVIK_RESULT_FAILED, 1},
    {"I2CReadOfModeThreeWritesNothing", [] {},
     [](DeviceHandle h) {
         std::uint8_t bytes[2] = {};
         return WordOut(
             [&](std::uint32_t* v) { return PRAVIK_I2C_GetData(h, 0xE0, 2, bytes, 3, v); });
     },
     PRAVIK_RESULT_FAILED, kCallersWord},
    {"DPMStatusOfAnUnknownComponent", [] {},
     [](DeviceHandle h) {
         return WordOut([&](std::uint32_t* v) { return PRAVIK_CLOCK_GetDPMStatus(h, 7, 0, v); });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"LeakageIdZero", [] {},
     [](DeviceHandle h) {
         float current = 0.0f;
         return WordOut([&](std::uint32_t* v) { return PRAVIK_GetLeakageID(h, v, &current); });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"VoltageOfARailNoControlServes", [] {},
     [](DeviceHandle h) {
         // The method is a second out-argument the export needs. The row checks the voltage alone.
         std::uint32_t method = kCallersWord;
         return DoubleOut([&](double* v) { return PRAVIK_VCTF_GetVoltage(h, v, 9, 0, &method); });
     },
     PRAVIK_RESULT_FAILED, 0.0},
    {"VoltageCapabilitiesOfARailNoControlServes", [] {},
     [](DeviceHandle h) {
         return WordOut([&](std::uint32_t* v) { return PRAVIK_VCTF_QueryVoltageCap(h, 9, 0, v); });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"FanRPMOfAThermalControlWithoutAFan", [] { PowerScript().thermal = ThermalScript{}; },
     [](DeviceHandle h) {
         return WordOut([&](std::uint32_t* v) { return PRAVIK_VCTF_GetFanRPM(h, v); });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"DPMStatusWithoutADeviceWritesNothing", [] {},
     [](DeviceHandle) {
         // The component and control would get further with a device. With handle 0 the call ends
         // before the out-value is cleared, unlike the unknown component above, which leaves 0.
         return WordOut([](std::uint32_t* v) { return PRAVIK_CLOCK_GetDPMStatus(0, 0x80, 0, v); });
     },
     PRAVIK_RESULT_FAILED, kCallersWord},
    {"ClockDividerAboveTheHighest", [] { ClockDivider(512.5); },
     [](DeviceHandle h) {
         // The divider read from the control is passed on even though it is refused as too high,
         // so the caller can see 512.5 next to the failure.
         std::uint32_t code = 0;
         return DoubleOut([&](double* v) { return PRAVIK_CLOCK_GetClockDivider(h, 0, &code, v); });
     },
     PRAVIK_RESULT_FAILED, 512.5},
    {"GNBVoltageRequestTheControlRefuses",
     [] {
         GNBVoltageScript refusing;
         refusing.succeeds = false;
         // The first flag would show as bit 0, giving 1. Expecting 0 shows that flags of a refused
         // request are not passed on.
         refusing.firstFlag = true;
         PowerScript().gnbVoltage = refusing;
     },
     [](DeviceHandle h) {
         double volts = 0.0;
         std::uint32_t vid = 0;
         return WordOut([&](std::uint32_t* v) {
             return PRAVIK_VCTF_GetGNBVoltageRequest(h, 0, &volts, &vid, v);
         });
     },
     PRAVIK_RESULT_FAILED, 0},
    {"VoltageWriteNoControlTakesNamesTheLastTried",
     [] {
         // Both controls serve the rail and refuse the write, so the export goes on from one to
         // the next and fails at the end. The word then holds 2, naming the last one it tried.
         FamilyScript().hardwareVoltage = RefusingVoltageControl();
         FamilyScript().vidVoltage = RefusingVoltageControl();
     },
     [](DeviceHandle h) {
         return WordOut([&](std::uint32_t* v) { return PRAVIK_VCTF_SetVoltage(h, 1.0, 0, 0, v); });
     },
     PRAVIK_RESULT_FAILED, 2},
    {"VoltageWriteOfAMissingControlWritesNothing",
     [] { FamilyScript().withoutHardwareVoltage = true; },
     [](DeviceHandle h) {
         // Here the control asked for does not exist, so none is tried and there is no number to
         // report. The word keeps the caller's value.
         return WordOut([&](std::uint32_t* v) { return PRAVIK_VCTF_SetVoltage(h, 1.0, 0, 1, v); });
     },
     PRAVIK_RESULT_FAILED, kCallersWord},
    {"LegacyVoltageReadOfAZeroMaximum",
     [] { FamilyScript().hardwareVoltage = RefusingVoltageControl(); },
     [](DeviceHandle h) {
         // The control is scripted with 1.0 V on its rails, so the expected 0.0 is not its reading
         // but the value left on failure.
         return DoubleOut([&](double* v) { return PRAVIK_VCTF_GetVoltageLegacy(h, v, 0x200000); });
     },
     PRAVIK_RESULT_FAILED, 0.0},
    {"RegisterReadWithoutADeviceWritesNothing", [] {},
     [](DeviceHandle) {
         return WordOut([](std::uint32_t* v) { return PRAVIK_MMRegRead32(0, 0, v); });
     },
     PRAVIK_RESULT_FAILED, kCallersWord},
};

// gtest prints a case by its name.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class FailedExport : public testing::TestWithParam<FailureCase> {};

// Scripts the family, starts the device, makes the call and compares both halves of the outcome. A
// row that changes only the result or only the out-value therefore still fails.
TEST_P(FailedExport, LeavesTheValueItsContractNames)
{
    const FailureCase& failure = GetParam();
    // Has to run before StartWithGpu, because the script decides which controls the device is
    // built with.
    failure.script();
    StartWithGpu();
    const Outcome outcome = failure.call(HandleAt());
    EXPECT_EQ(outcome.result, failure.result);
    // An exact comparison is right here: the expected values are words or short binary fractions,
    // and no arithmetic is done on them.
    EXPECT_EQ(outcome.value, failure.value);
}

INSTANTIATE_TEST_SUITE_P(Exports, FailedExport, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FailureCase>& param) {
                             return std::string(param.param.name);
                         });

// The demo machine's Tamsel device has neither clocks in its video BIOS nor a post divider in
// its engine PLL: no way of reading gives the engine clock, and the exports say so.
TEST(ClocksNoMethodGave, FailTheExports)
{
    std::ifstream file(pravik::test::SourceDir().string() + "/machines/demo.json");
    InstallTestMachine(nlohmann::json::parse(file));
    char errorText[256] = {};
    ASSERT_EQ(InitializePravik(errorText), PRAVIK_RESULT_OK);
    const DeviceHandle handle = EnumerateDevices();
    // Both words start from the seed, so the zeros checked below must have been written by the
    // export and were not there from the start.
    std::uint32_t engine = kCallersWord;
    std::uint32_t memory = kCallersWord;
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(engine, 0u);
    EXPECT_EQ(memory, 0u);
    // The single-clock export must fail for both ids, just as the call that reads both clocks at
    // once does.
    for (const std::uint32_t id : {0u, 1u}) {
        std::uint32_t clock = kCallersWord;
        EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, id, &clock), PRAVIK_RESULT_FAILED) << id;
        EXPECT_EQ(clock, 0u) << id;
    }
    // Three reads have failed by now, one through GetClocks and two through GetClock, and the log
    // holds three such lines.
    EXPECT_EQ(LogLines("calculation EngClock from vco failed").size(), 3u);
    std::uint32_t reference = 0;
    // Id 11 still gives a value on the same device, so the failures above come from the engine and
    // memory clocks and not from a device that answers nothing.
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 11, &reference), PRAVIK_RESULT_OK);
    EXPECT_EQ(reference, 10000u);
    char lastError[256] = "kept";
    // FAILED from this export means that no last error is stored. A failed clock read reports
    // through its result and the log alone.
    EXPECT_EQ(PRAVIK_GetLastErrorMessage(lastError, sizeof lastError), PRAVIK_RESULT_FAILED)
        << "a clock read sets no last error";
}

}  // namespace
