// The north-bridge voltage exports over the test family's scripted APU voltage control and
// its base video BIOS voltage control: client ranges, request flags, the 2-bit VID gate,
// result codes and the handlers' lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scripted_power_controls.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

// Differs from the ids and flags scripted here, so a word still holding it was not written.
constexpr std::uint32_t kUntouchedGnbValue = 0xCAFEF00D;
// Negative, and so unlike the voltages the scripts give. A test that finds it again knows the
// export wrote no voltage.
constexpr double kUntouchedGnbVolts = -7.0;

// Starts a device with the given north-bridge voltage script, or with the family's base control
// for nullopt. The script must be in place before the start. The recorded calls are cleared after
// it, so ControlCalls() lists what the test itself caused.
DeviceHandle StartWith(const std::optional<GNBVoltageScript>& script)
{
    PowerScript().gnbVoltage = script;
    StartWithGpu();
    FamilyScript().controlCalls.clear();
    return HandleAt();
}

// The log lines added after a count taken earlier with LogLines().size(). The count must come from
// the same run and must not be larger than the present one, since the range up to it is erased.
std::vector<std::string> LinesSince(std::size_t before)
{
    std::vector<std::string> lines = LogLines();
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(before));
    return lines;
}

// Follows requests in both directions between the flags word of the exports and the two separate
// flags of the control: bit 0 is the first flag and bit 1 the second.
TEST(GNBVoltageExports, RequestsOfValidClientsWithTheirFlags)
{
    GNBVoltageScript script;
    script.vid = 0x2C;
    script.volts = 1.125;
    script.secondFlag = true;
    const DeviceHandle handle = StartWith(script);
    double volts = kUntouchedGnbVolts;
    std::uint32_t vid = kUntouchedGnbValue;
    std::uint32_t flags = kUntouchedGnbValue;
    // Client 9 is the highest a read accepts; the next test has 10 refused.
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 9, &volts, &vid, &flags), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 1.125);
    EXPECT_EQ(vid, 0x2Cu);
    // The second flag alone is scripted, so bit 1 is set and bit 0 stays clear: 0 + 2 = 2.
    EXPECT_EQ(flags, 2u);
    // Client 3 is the highest a write accepts, a smaller range than for reads. Flags 2 reach the
    // control as 0 and 1, and 0x30 is recorded as 48.
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 3, 0x30, 2), PRAVIK_RESULT_OK);
    // 0xFFFFFFFD has every bit set but bit 1, so the control gets 1 and 0. The bits above the two
    // flags have no effect.
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 0, 0x31, 0xFFFFFFFD), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("GetGNBVoltageRequest(9)", "SetGNBVoltageRequest(3, 48, 0, 1)",
                            "SetGNBVoltageRequest(0, 49, 1, 0)"));
}

// Uses the first client past each range, 10 for reads and 4 for writes. The refusal happens in the
// export, before the control is asked.
TEST(GNBVoltageExports, ClientsOutOfRangeAreRefusedWithALine)
{
    const DeviceHandle handle = StartWith(GNBVoltageScript{});
    const std::size_t before = LogLines().size();
    double volts = kUntouchedGnbVolts;
    std::uint32_t vid = kUntouchedGnbValue;
    std::uint32_t flags = kUntouchedGnbValue;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 10, &volts, &vid, &flags),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 4, 0, 0), PRAVIK_RESULT_FAILED);
    // The client check comes before the flags are cleared. A refusal by the control, in the next
    // test, leaves 0 here instead.
    EXPECT_EQ(flags, kUntouchedGnbValue);
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_THAT(LinesSince(before),
                ElementsAre("(Error) PRAVIK_VCTF_GetVoltageRequest() - client id = 10 invalid",
                            "(Error) PRAVIK_VCTF_SetGNBVoltageRequest() - client id = 4 invalid"));
}

TEST(GNBVoltageExports, ARefusedRequestReadLeavesOnlyItsFlagsCleared)
{
    GNBVoltageScript script;
    script.succeeds = false;
    // Set so that a leaked flag would show as 1. The 0 expected below then proves that the
    // control's flags were dropped, not that it had none.
    script.firstFlag = true;
    const DeviceHandle handle = StartWith(script);
    double volts = kUntouchedGnbVolts;
    std::uint32_t vid = kUntouchedGnbValue;
    std::uint32_t flags = kUntouchedGnbValue;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 0, &volts, &vid, &flags),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(volts, kUntouchedGnbVolts);
    EXPECT_EQ(vid, kUntouchedGnbValue);
    EXPECT_EQ(flags, 0u);
}

// The default script has no 2-bit VID support, so the three level exports stop at that question
// with NOT_SUPPORTED, the same answer the query export gives.
TEST(GNBVoltageExports, LevelsNeedTwoBitVids)
{
    const DeviceHandle handle = StartWith(GNBVoltageScript{});
    const std::size_t before = LogLines().size();
    double volts = kUntouchedGnbVolts;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 2, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 2, 1.0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 2), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(volts, kUntouchedGnbVolts);
    // Four exports, four gate questions and no level operation: the gate is asked afresh in each
    // call and nothing gets past it.
    EXPECT_THAT(ControlCalls(),
                ElementsAre("GNBVoltage2BitVIDSupported()", "GNBVoltage2BitVIDSupported()",
                            "GNBVoltage2BitVIDSupported()", "GNBVoltage2BitVIDSupported()"));
    const std::vector<std::string> lines = LinesSince(before);
    // The four calls log 2 + 0 + 1 + 1 lines: the level read gives two, the level write none, and
    // the other two one each.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "(Debug) PRAVIK_VCTF_GetGNBVoltageLevel() - vid = 2");
    // The line goes on with a pointer value that changes from run to run, so only its beginning is
    // compared.
    EXPECT_TRUE(
        lines[1].starts_with("(Debug) PRAVIK_VCTF_GetGNBVoltageLevel() - pvoltageControl = 0x"))
        << lines[1];
    EXPECT_EQ(lines[2], "(Debug) PRAVIK_VCTF_ApplyGNBVoltageLevel()");
    EXPECT_EQ(lines[3], "(Debug) PRAVIK_VCTF_GNBVoltage2BitVIDSupported()");
}

TEST(GNBVoltageExports, LevelsThroughTheGate)
{
    GNBVoltageScript script;
    script.twoBitVid = true;
    script.volts = 0.95;
    const DeviceHandle handle = StartWith(script);
    double volts = kUntouchedGnbVolts;
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 1, &volts), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 0.95);
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 1, 1.05), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 1), PRAVIK_RESULT_OK);
    // The device is not rebuilt; the control follows the changed script from the next call on. The
    // gate stays open, so the answers below are FAILED from the operation and not NOT_SUPPORTED
    // from the gate.
    PowerScript().gnbVoltage->succeeds = false;
    // The variable still holds 0.95 from the successful read, so it needs the seed again before
    // the untouched check means anything.
    volts = kUntouchedGnbVolts;
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 1, &volts), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(volts, kUntouchedGnbVolts);
    EXPECT_EQ(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 1), PRAVIK_RESULT_FAILED);
}

TEST(GNBVoltageExports, CNBVoltageAndVoltageIds)
{
    GNBVoltageScript script;
    script.volts = 1.2;
    script.highestVid = 0x7F;
    const DeviceHandle handle = StartWith(script);
    double volts = kUntouchedGnbVolts;
    std::uint32_t highest = kUntouchedGnbValue;
    EXPECT_EQ(PRAVIK_VCTF_GetCNBVoltage(handle, &volts), PRAVIK_RESULT_OK);
    EXPECT_EQ(volts, 1.2);
    EXPECT_EQ(PRAVIK_VCTF_SetCNBVoltage(handle, 1.1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_OK);
    EXPECT_EQ(highest, 0x7Fu);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, 0x10, &volts), PRAVIK_RESULT_OK);
    // The ids are recorded in decimal, so 0x10 appears as 16. The order is that of the four
    // exports above.
    EXPECT_THAT(ControlCalls(), ElementsAre("GetGNBVoltageFromCNB()", "SetGNBVoltageFromCNB(1.1)",
                                            "GetGNBVoltageIDMax()", "GetGNBVoltageFromID(16)"));
    PowerScript().gnbVoltage->succeeds = false;
    // The same refusal by the control comes out differently: the highest id gives NOT_SUPPORTED,
    // while reading an id or setting a voltage gives FAILED.
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, 0x10, &volts), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetCNBVoltage(handle, 1.1), PRAVIK_RESULT_FAILED);
}

TEST(GNBVoltageExports, VoltagesThatAreNoVoltageAreRefused)
{
    GNBVoltageScript script;
    // Opens the gate so that it cannot be the reason for the refusal of the level write below.
    script.twoBitVid = true;
    const DeviceHandle handle = StartWith(script);
    EXPECT_EQ(PRAVIK_VCTF_SetCNBVoltage(handle, std::nan("")), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageLevel(handle, 0, -0.5), PRAVIK_RESULT_FAILED);
    // The voltage is checked first of all. Not even the gate question reaches the control.
    EXPECT_THAT(ControlCalls(), IsEmpty());
    // The number is printed as given, and 65.535 V is the upper end of the range that the line
    // states. The NaN call above goes through another export and does not add to this count.
    EXPECT_EQ(LogLines("(Error) PRAVIK_ERROR : PRAVIK_VCTF_SetGNBVoltageLevel() - volts -0.5 is no "
                       "voltage from 0 to 65.535 V")
                  .size(),
              1u);
}

TEST(GNBVoltageExports, VDDNBSupportIsTheRailFlag)
{
    GNBVoltageScript script;
    script.vddnb = true;
    EXPECT_EQ(PRAVIK_VCTF_QueryGNBVoltageSupport(StartWith(script)), PRAVIK_RESULT_OK);
}

// The base video BIOS voltage control of the test family has no GNB operation.
TEST(GNBVoltageExports, ADiscreteDevicesControlHasNone)
{
    // With nullopt there is a voltage control, but one without these operations. That is why the
    // support query fails here, while it is not supported when the control itself is missing.
    const DeviceHandle handle = StartWith(std::nullopt);
    double volts = kUntouchedGnbVolts;
    std::uint32_t highest = kUntouchedGnbValue;
    EXPECT_EQ(PRAVIK_VCTF_QueryGNBVoltageSupport(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageFromID(handle, 1, &volts), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &highest), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 0, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(volts, kUntouchedGnbVolts);
}

TEST(GNBVoltageExports, WithoutAHardwareVoltageControl)
{
    // Must be set before StartWith, which builds the device. No reset follows, as each case runs
    // in its own process.
    FamilyScript().withoutHardwareVoltage = true;
    const DeviceHandle handle = StartWith(std::nullopt);
    double volts = kUntouchedGnbVolts;
    std::uint32_t word = kUntouchedGnbValue;
    EXPECT_EQ(PRAVIK_VCTF_QueryGNBVoltageSupport(handle), PRAVIK_RESULT_NOT_SUPPORTED);
    // The same word serves as id and as flags. It is still untouched at the end, so the missing
    // control is noticed before the flags are cleared.
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 0, &volts, &word, &word),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_SetGNBVoltageRequest(handle, 0, 0, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageLevel(handle, 0, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetCNBVoltage(handle, &volts), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageIDMax(handle, &word), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_VCTF_GNBVoltage2BitVIDSupported(handle), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(volts, kUntouchedGnbVolts);
    EXPECT_EQ(word, kUntouchedGnbValue);
}

TEST(GNBVoltageExports, AThrowingControlGivesTheUnexpectedExceptionLine)
{
    GNBVoltageScript script;
    script.twoBitVid = true;
    const DeviceHandle handle = StartWith(script);
    // Set after the start, so building the device does not meet the exception and the first call
    // to throw is one made by the exports below.
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::StdException;
    double volts = kUntouchedGnbVolts;
    std::uint32_t word = kUntouchedGnbValue;
    EXPECT_EQ(PRAVIK_VCTF_ApplyGNBVoltageLevel(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_VCTF_GetGNBVoltageRequest(handle, 0, &volts, &word, &word),
              PRAVIK_RESULT_FAILED);
    // The middle of the line names the control call that threw. For the apply export this is the
    // gate question, so the exception came before the level operation was reached.
    EXPECT_EQ(LogLines("(Error) PRAVIK_VCTF_ApplyGNBVoltageLevel() - unexcepted exception : "
                       "GNBVoltage2BitVIDSupported() - scripted failure")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Error) PRAVIK_VCTF_GetVoltageRequest() - unexcepted exception : "
                       "GetGNBVoltageRequest(0) - scripted failure")
                  .size(),
              1u);
    EXPECT_EQ(word, 0u) << "the flags are cleared before the request is asked for";
}

}  // namespace
