// The clock exports over the test family's scripted clock and clock-observation controls (the
// translation tables and result codes), and over the base video BIOS clock control of a device
// with an image on simulated clock synthesizers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/vbios_image_layout.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/clock_synthesizer.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kUntouchedClockValue = 0xCAFEF00D;

// A device whose clock control is scripted; the calls of the start are forgotten.
class ScriptedClockExports : public testing::Test {
protected:
    DeviceHandle Start()
    {
        FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
        StartWithGpu();
        FamilyScript().controlCalls.clear();
        return HandleAt();
    }

    static GraphicsFamilyScript::ClockScript& Clock() { return *FamilyScript().clockControl; }
};

struct FlagCase {
    std::uint32_t flags;
    const char* bytes;
};

TEST_F(ScriptedClockExports, SetClocksTurnsTheFlagWordIntoTheOptionBytes)
{
    const DeviceHandle handle = Start();
    const std::vector<FlagCase> cases = {
        {0x1E400012, "1 1 1 0 1 1 1 1 0"}, {0x00000001, "0 0 0 0 0 0 0 0 0"},
        {0x10000000, "1 0 0 0 0 0 0 0 0"}, {0x00000002, "0 1 0 0 0 0 0 0 0"},
        {0x02000000, "0 0 1 0 0 0 0 0 0"}, {0x00400000, "0 0 0 0 1 0 0 0 0"},
        {0x04000000, "0 0 0 0 0 1 0 0 0"}, {0x08000000, "0 0 0 0 0 0 1 0 0"},
        {0x00000010, "0 0 0 0 0 0 0 1 0"}, {0xE1BFFFED, "0 0 0 0 0 0 0 0 0"},
    };
    for (const FlagCase& c : cases) {
        std::uint32_t engine = kUntouchedClockValue;
        std::uint32_t memory = kUntouchedClockValue;
        EXPECT_EQ(PRAVIK_CLOCK_SetClocks(handle, 61234, &engine, 91234, &memory, c.flags),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(ControlCalls().back(), std::string("SetClocks(61234, 91234, ") + c.bytes + ")")
            << std::hex << c.flags;
        EXPECT_EQ(engine, 61234u);
        EXPECT_EQ(memory, 91234u);
    }
}

TEST_F(ScriptedClockExports, ThePairReportsAFailureWithoutWritingTheClocks)
{
    const DeviceHandle handle = Start();
    Clock().clock = 50000;
    Clock().memoryClock = 80000;
    std::uint32_t engine = kUntouchedClockValue;
    std::uint32_t memory = kUntouchedClockValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 50000u);
    EXPECT_EQ(memory, 80000u);
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0x10000), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("GetClocks(1)", "GetClocks(1)"));

    Clock().succeeds = false;
    engine = memory = kUntouchedClockValue;
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(handle, 1, &engine, 2, &memory, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engine, &memory, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetDefaultClocks(handle, &engine, &memory), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(engine, kUntouchedClockValue);
    EXPECT_EQ(memory, kUntouchedClockValue);
}

// Each clock id reaches the operations of its clock, in the id order, not the interface's.
TEST_F(ScriptedClockExports, ClockIdsReachTheOperationsOfTheirClock)
{
    const DeviceHandle handle = Start();
    const std::array<const char*, 16> clocks = {
        "SCLK",     "MCLK",   "LCLK",       "NCLK",          "DCLK",
        "VCLK",     "ECLK",   "ACLK",       "SAMCLK",        "DISPCLK",
        "DPREFCLK", "REFCLK", "MAINPLLCLK", "DEEPSLEEPSCLK", "SHALLOWSLEEPSCLK",
        "CLOCK15"};
    Clock().status = 0x02;
    Clock().clock = 5000;  // a clock read as 0 fails
    for (std::uint32_t id = 0; id < clocks.size(); ++id) {
        FamilyScript().controlCalls.clear();
        const std::string clock = clocks[id];
        std::uint32_t value = kUntouchedClockValue;
        std::uint32_t code = kUntouchedClockValue;
        double divider = 0.0;
        EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, id, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_CLOCK_SetClock(handle, id, 5000, 0xFFFFFFFF), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_CLOCK_SetClock(handle, id, 5000, 0xEFFFFFFF), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, id, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, id, &code, &divider), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, id, 2.5, 0x10000000), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, id, 4.0, 0x0FFFFFFF), PRAVIK_RESULT_OK);
        const ExportResult status = PRAVIK_CLOCK_GetClockStatus(handle, id, 0, &value);
        std::vector<std::string> expected = {"Query" + clock + "()",
                                             "Set" + clock + "(5000, 1 0 0 0 0 0 0 0 0)",
                                             "Set" + clock + "(5000, 0 0 0 0 0 0 0 0 0)",
                                             "Get" + clock + "()",
                                             "Get" + clock + "Divider()",
                                             "Set" + clock + "Divider(2.5, 1)",
                                             "Set" + clock + "Divider(4, 0)"};
        if (id <= 10) {
            EXPECT_EQ(status, PRAVIK_RESULT_OK) << clock;
            expected.push_back("Get" + clock + "Status()");
        } else {
            EXPECT_EQ(status, PRAVIK_RESULT_NOT_SUPPORTED) << clock << " has no status";
        }
        EXPECT_EQ(ControlCalls(), expected) << "id " << id;
    }
}

TEST_F(ScriptedClockExports, IdsPastTheTableAreNotSupportedAndAskNothing)
{
    const DeviceHandle handle = Start();
    std::uint32_t value = kUntouchedClockValue;
    std::uint32_t code = kUntouchedClockValue;
    double divider = 7.0;
    for (const std::uint32_t id : {16u, 0xFFFFFFFFu}) {
        EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, id, &value), PRAVIK_RESULT_NOT_SUPPORTED);
        EXPECT_EQ(PRAVIK_CLOCK_SetClock(handle, id, 5000, 0), PRAVIK_RESULT_NOT_SUPPORTED);
        EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, id, &value), PRAVIK_RESULT_NOT_SUPPORTED);
        EXPECT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, id, &code, &divider),
                  PRAVIK_RESULT_NOT_SUPPORTED);
        EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, id, 2.0, 0), PRAVIK_RESULT_NOT_SUPPORTED);
        EXPECT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, id, 0, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    }
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_EQ(value, 0u) << "the status export writes 0 before it looks at the id";
    EXPECT_EQ(code, kUntouchedClockValue);
    EXPECT_EQ(divider, 7.0);
}

struct CapabilityCase {
    std::uint32_t controlBits;
    std::uint32_t exported;
};

TEST_F(ScriptedClockExports, CapabilityBitsAreTranslatedToTheExportedMask)
{
    const DeviceHandle handle = Start();
    const std::vector<CapabilityCase> cases = {
        {0xAF, 0x2E7}, {0x10, 0x000}, {0x02, 0x006}, {0x01, 0x005}, {0x00, 0x000}, {0x04, 0x020},
        {0x08, 0x040}, {0x20, 0x080}, {0x40, 0x100}, {0x80, 0x200}, {0xFF, 0x3E7}, {0x1AF, 0x2E7},
    };
    for (const CapabilityCase& c : cases) {
        Clock().capabilities = c.controlBits;
        std::uint32_t mask = kUntouchedClockValue;
        EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 3, &mask), PRAVIK_RESULT_OK);
        EXPECT_EQ(mask, c.exported) << std::hex << c.controlBits;
    }
}

struct ClockStatusCase {
    std::uint32_t status;
    std::uint32_t kind;
    ExportResult result;
    std::uint32_t value;
};

TEST_F(ScriptedClockExports, StatusKindsAreAnsweredFromTheStatusBits)
{
    const DeviceHandle handle = Start();
    const std::vector<ClockStatusCase> cases = {
        {0x03, 0, PRAVIK_RESULT_OK, 0},     {0x02, 0, PRAVIK_RESULT_OK, 1},
        {0x1C, 0, PRAVIK_RESULT_FAILED, 0}, {0x04, 1, PRAVIK_RESULT_OK, 1},
        {0x1B, 1, PRAVIK_RESULT_OK, 0},     {0x08, 2, PRAVIK_RESULT_OK, 0},
        {0x17, 2, PRAVIK_RESULT_OK, 1},     {0x10, 3, PRAVIK_RESULT_OK, 1},
        {0x0F, 3, PRAVIK_RESULT_OK, 0},     {0x1F, 4, PRAVIK_RESULT_NOT_SUPPORTED, 0},
    };
    for (const ClockStatusCase& c : cases) {
        Clock().status = c.status;
        std::uint32_t value = kUntouchedClockValue;
        EXPECT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, 9, c.kind, &value), c.result)
            << "status " << c.status << " kind " << c.kind;
        EXPECT_EQ(value, c.value) << "status " << c.status << " kind " << c.kind;
    }
}

TEST_F(ScriptedClockExports, ADividerAbove512IsAFailureAndOnlyValidDividersAreSet)
{
    const DeviceHandle handle = Start();
    const auto read = [handle](double scripted, double* divider) {
        Clock().divider = scripted;
        Clock().dividerCode = 0x1F;
        std::uint32_t code = kUntouchedClockValue;
        const ExportResult result = PRAVIK_CLOCK_GetClockDivider(handle, 0, &code, divider);
        EXPECT_EQ(code, 0x1Fu) << scripted;
        return result;
    };
    double divider = -1.0;
    EXPECT_EQ(read(512.0, &divider), PRAVIK_RESULT_OK);
    EXPECT_EQ(divider, 512.0);
    divider = -1.0;
    EXPECT_EQ(read(512.5, &divider), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(divider, 512.5) << "the divider read is given back with the failure";
    EXPECT_EQ(read(std::nan(""), &divider), PRAVIK_RESULT_OK) << "not a number is no failure";
    EXPECT_TRUE(std::isnan(divider));

    FamilyScript().controlCalls.clear();
    for (const double refused :
         {std::nan(""), -0.5, 512.5, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, 0, refused, 0), PRAVIK_RESULT_FAILED)
            << refused;
    }
    EXPECT_THAT(ControlCalls(), IsEmpty());
    EXPECT_THAT(LogLines("(Error) PRAVIK_ERROR : PRAVIK_CLOCK_SetClockDivider() - divider "),
                ElementsAre(testing::HasSubstr("divider nan is no divider from 0 to 512"),
                            testing::HasSubstr("divider -0.5 is no"),
                            testing::HasSubstr("divider 512.5 is no"),
                            testing::HasSubstr("divider inf is no")));
    EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, 0, 512.0, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, 0, 0.0, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(ControlCalls(), ElementsAre("SetSCLKDivider(512, 0)", "SetSCLKDivider(0, 0)"));
}

TEST_F(ScriptedClockExports, ClockInformationIsReadOnlyForItemsTheControlKnows)
{
    const DeviceHandle handle = Start();
    Clock().clockInfoItems = {15};
    Clock().clockInfo = 1.25;
    double value = -1.0;
    EXPECT_EQ(PRAVIK_CLOCK_QueryClockInfo(handle, 15), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 15, &value, 7, 8), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1.25);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 16, &value, 7, 8), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_QueryClockInfo(handle, 19), PRAVIK_RESULT_NOT_SUPPORTED);
    Clock().succeeds = false;
    value = -1.0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 15, &value, 7, 8), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(value, -1.0);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("QueryClockInfo(15)", "QueryClockInfo(15)", "GetClockInfo(15, 7, 8)",
                            "QueryClockInfo(16)", "QueryClockInfo(15)", "GetClockInfo(15, 7, 8)"));
}

TEST_F(ScriptedClockExports, ThePerformanceMonitorIsSetButItsStatusNeverRead)
{
    const DeviceHandle handle = Start();
    EXPECT_EQ(PRAVIK_CLOCK_SetCGPerfMonitorControl(handle, 3, 4), PRAVIK_RESULT_OK);
    Clock().succeeds = false;
    EXPECT_EQ(PRAVIK_CLOCK_SetCGPerfMonitorControl(handle, 5, 6), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetCGPerfMonitorStatus(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetCGPerfMonitorStatus(0), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(ControlCalls(),
                ElementsAre("SetCGPerfMonitorControl(3, 4)", "SetCGPerfMonitorControl(5, 6)"));
}

// What each clock export answers on a device without the control it needs.
TEST(ClockExports, WithoutAClockControlThePairGivesOneAndTheRestThree)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    ASSERT_EQ(DeviceAt().GetClockControl(), nullptr) << "no image: no video BIOS clock control";
    std::uint32_t a = kUntouchedClockValue;
    std::uint32_t b = kUntouchedClockValue;
    double value = 0.0;
    char text[8] = "";
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(handle, 1, &a, 2, &b, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &a, &b, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetDefaultClocks(handle, &a, &b), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_SetCGPerfMonitorControl(handle, 0, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 0, &a), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_SetClock(handle, 0, 1, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 0, &a), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockDivider(handle, 0, &a, &value), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_SetClockDivider(handle, 0, 1.0, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, 0, 0, &a), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_QueryClockInfo(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockInfo(handle, 0, &value, 0, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 5, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 0, 0, text),
              PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(a, kUntouchedClockValue);
    EXPECT_EQ(b, kUntouchedClockValue);
    // The base device measures no clocks.
    EXPECT_EQ(PRAVIK_CLOCK_RealTimeClockInfo(handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetRealTimeClockInfo(handle, &a, &b, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockCounter(handle, text, 0, &a), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(a, kUntouchedClockValue);
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(0, 0, &a), PRAVIK_RESULT_FAILED) << "NULL handle";
}

TEST(ClockExports, ClockObservationCapabilitiesPinsAndDescriptions)
{
    FamilyScript().clockObservation = GraphicsFamilyScript::ObservationScript{};
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    FamilyScript().controlCalls.clear();
    GraphicsFamilyScript::ObservationScript& observation = *FamilyScript().clockObservation;
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 2), PRAVIK_RESULT_NOT_SUPPORTED);
    observation.observes = true;
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_QueryCapability(handle, 3), PRAVIK_RESULT_FAILED);

    EXPECT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 4, 9), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_CLOCK_SetCGClockOutputPinControl(handle, 5, 9), PRAVIK_RESULT_FAILED);

    observation.description = "engine PLL output / 4";
    char description[300];
    std::memset(description, 'x', sizeof description);
    EXPECT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 2, 7, description),
              PRAVIK_RESULT_OK);
    EXPECT_STREQ(description, "engine PLL output / 4");
    EXPECT_EQ(description[22], 'x') << "nothing is written past the terminator";
    observation.description = std::string(290, 'd');
    EXPECT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 2, 7, description),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(std::strlen(description), 255u) << "cut at the documented 256 bytes";
    EXPECT_EQ(description[256], 'x');
    EXPECT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 5, 7, description),
              PRAVIK_RESULT_FAILED);
    observation.succeeds = false;
    description[0] = 'x';
    EXPECT_EQ(PRAVIK_CLOCK_GetCGOutputClockDescription(handle, 2, 7, description),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(description[0], 'x');
    EXPECT_THAT(
        ControlCalls(),
        ElementsAre("QueryCapability()", "QueryCapability()", "SetCGClockOutputPinControl(4, 9)",
                    "GetCGOutputClockDescription(2, 7)", "GetCGOutputClockDescription(2, 7)",
                    "GetCGOutputClockDescription(2, 7)"));
}

// A control that throws: an Error line and result 1, never an exception across the C interface.
TEST(ClockExports, AThrowingControlGivesAnErrorLineAndOne)
{
    FamilyScript().clockControl = GraphicsFamilyScript::ClockScript{};
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t value = kUntouchedClockValue;
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::StdException;
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 6, &value), PRAVIK_RESULT_FAILED);
    FamilyScript().controlsThrow = GraphicsFamilyScript::Thrown::Other;
    EXPECT_EQ(PRAVIK_CLOCK_SetClock(handle, 7, 100, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouchedClockValue);
    EXPECT_THAT(LogLines("(Error) PRAVIK_ERROR : PRAVIK_CLOCK_"),
                ElementsAre("(Error) PRAVIK_ERROR : PRAVIK_CLOCK_GetClock() : GetECLK() - "
                            "scripted failure",
                            "(Error) PRAVIK_ERROR : PRAVIK_CLOCK_SetClock() : unknown exception"));
}

// The base clock control of a device with an image: the clock command tables over two
// simulated synthesizers, the firmware defaults and the reference clock.
class VbiosClockExports : public testing::Test {
protected:
    static constexpr std::uint16_t kEngineRequest = 0x100;
    static constexpr std::uint16_t kMemoryRequest = 0x102;

    DeviceHandle Start()
    {
        pravik::sim::VbiosFirmwareInfo firmware;
        firmware.defaultEngineClock = 60000;
        firmware.defaultMemoryClock = 90000;
        firmware.referenceClock = 2700;
        pravik::sim::VbiosImageBuilder builder;
        builder.SetPciIds(0x1002, kRegisterTestId)
            .SetFirmwareInfo(firmware)
            .SetClockTables(
                {kEngineRequest, kEngineRequest + 1, kMemoryRequest, kMemoryRequest + 1});
        const std::vector<std::uint8_t> image = builder.Build();
        WriteFile(vbios::DefaultImageFileName(kRegisterTestId),
                  std::string(image.begin(), image.end()));
        FamilyScript().readImage = true;
        StartWithGpu();
        using pravik::sim::ClockSynthesizer;
        engine = &GpuOn().AddBlock<ClockSynthesizer>(
            ClockSynthesizer::Layout{kEngineRequest * 4u, (kEngineRequest + 1) * 4u},
            ClockSynthesizer::Range{50000, 10000, 150000, 100});
        memory = &GpuOn().AddBlock<ClockSynthesizer>(
            ClockSynthesizer::Layout{kMemoryRequest * 4u, (kMemoryRequest + 1) * 4u},
            ClockSynthesizer::Range{80000, 10000, 150000, 500});
        return HandleAt();
    }

    pravik::sim::ClockSynthesizer* engine = nullptr;
    pravik::sim::ClockSynthesizer* memory = nullptr;
};

TEST_F(VbiosClockExports, ClocksAreSetThroughTheTablesWithTheFlagWordsMemoryBits)
{
    const DeviceHandle handle = Start();
    std::uint32_t engineReached = 0;
    std::uint32_t memoryReached = 0;
    EXPECT_EQ(PRAVIK_CLOCK_SetClocks(handle, 61234, &engineReached, 91234, &memoryReached,
                                     PRAVIK_CLOCK_MEMORY_BIT_26 | PRAVIK_CLOCK_MEMORY_BIT_28),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(engineReached, 61200u);
    EXPECT_EQ(memoryReached, 91000u);
    EXPECT_EQ(memory->Request(), 0x14000000u | 91234u);
    std::uint32_t engineClock = 0;
    std::uint32_t memoryClock = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClocks(handle, &engineClock, &memoryClock, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(engineClock, 61200u);
    EXPECT_EQ(memoryClock, 91000u);

    EXPECT_EQ(
        PRAVIK_CLOCK_SetClocks(handle, 1, &engineReached, 1, &memoryReached, PRAVIK_CLOCK_RESTORE),
        PRAVIK_RESULT_OK);
    EXPECT_EQ(engine->Clock(), 60000u) << "the firmware's default";
    EXPECT_EQ(memory->Clock(), 90000u);
    EXPECT_EQ(PRAVIK_CLOCK_GetDefaultClocks(handle, &engineClock, &memoryClock), PRAVIK_RESULT_OK);
    EXPECT_EQ(engineClock, 60000u);
    EXPECT_EQ(memoryClock, 90000u);
}

TEST_F(VbiosClockExports, TheBaseAnswersOfTheClocksById)
{
    const DeviceHandle handle = Start();
    std::uint32_t mask = kUntouchedClockValue;
    EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 0, &mask), PRAVIK_RESULT_OK);
    EXPECT_EQ(mask, 0x007u);
    EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 11, &mask), PRAVIK_RESULT_OK);
    EXPECT_EQ(mask, 0x005u);
    EXPECT_EQ(PRAVIK_CLOCK_QueryClock(handle, 2, &mask), PRAVIK_RESULT_OK);
    EXPECT_EQ(mask, 0u);

    EXPECT_EQ(PRAVIK_CLOCK_SetClock(handle, 1, 70000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(memory->Clock(), 70000u);
    EXPECT_EQ(engine->Request(), 0u) << "a memory clock alone leaves the engine clock";
    std::uint32_t clock = 0;
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 1, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 70000u);
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 11, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 2700u) << "the reference clock of the firmware information";
    clock = kUntouchedClockValue;
    EXPECT_EQ(PRAVIK_CLOCK_GetClock(handle, 2, &clock), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_CLOCK_GetClockStatus(handle, 0, 0, &clock), PRAVIK_RESULT_FAILED)
        << "the base status says neither done nor busy";
    EXPECT_EQ(clock, 0u);
}

}  // namespace
