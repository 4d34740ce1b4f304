// The video BIOS clock control, the base clock control of a test-family device: the clock
// command tables over simulated clock synthesizers, the firmware defaults and the reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/vantabios_clock_control.h"
#include "pravik/platform/sim/blocks/clock_synthesizer.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_control_fixture.h"

namespace pravik::test {
namespace {

using sim::ClockSynthesizer;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Register numbers here count 32-bit registers. The trace matcher RegisterWrite takes them as they
// are, while the synthesizer layouts want byte offsets, hence the times 4 in Start: 0x100 becomes
// byte 0x400. Each clock has a register for the request and another for the clock reached.
constexpr std::uint16_t kEngineRequest = 0x100;
constexpr std::uint16_t kEngineReached = 0x101;
constexpr std::uint16_t kMemoryRequest = 0x102;
constexpr std::uint16_t kMemoryReached = 0x103;
// Clocks are in units of 10 kHz, so 60000 is 600.00 MHz. 90005 is deliberately not a multiple of
// the memory step of 500: a result of 90005 comes from the firmware table, one of 90000 from the
// synthesizer.
constexpr std::uint32_t kDefaultEngine = 60000;
constexpr std::uint32_t kDefaultMemory = 90005;
// The boot clocks differ from the firmware defaults, so a test can tell a value read from the
// hardware from one read from the image.
constexpr std::uint32_t kBootEngine = 50000;
constexpr std::uint32_t kBootMemory = 80000;

sim::VbiosClockTables ClockTables()
{
    // The braces fill the four register numbers in declaration order. The other members, such as
    // the memory clock table revision, keep their defaults, and a test may overwrite them in its
    // copy.
    return {kEngineRequest, kEngineReached, kMemoryRequest, kMemoryReached};
}

// The default revision 1.4 is enough for the default clocks but too old for the PLL frequency,
// which needs 2.2. GpuPllFrequency therefore passes its own revisions.
sim::VbiosFirmwareInfo Firmware(std::uint8_t format = 1, std::uint8_t content = 4)
{
    sim::VbiosFirmwareInfo info;
    info.formatRevision = format;
    info.contentRevision = content;
    info.defaultEngineClock = kDefaultEngine;
    info.defaultMemoryClock = kDefaultMemory;
    // Set for each revision, so that a refusal in the PLL tests depends on the revision alone.
    info.gpuPllOutput = 160000;
    return info;
}

// Returns the builder by value, so each test can remove or replace a single table before it hands
// the image to Start.
sim::VbiosImageBuilder ClockImage(const sim::VbiosClockTables& tables = ClockTables())
{
    sim::VbiosImageBuilder builder = FamilyImageBuilder();
    builder.SetFirmwareInfo(Firmware()).SetClockTables(tables);
    return builder;
}

// The device with its engine synthesizer (1 MHz steps) and memory synthesizer (5 MHz steps);
// its base getter gives the clock control.
class ClockControlTest : public testing::Test {
protected:
    // Starts the device on the image, adds both synthesizers and returns the clock control, which
    // the device owns. Image changes and family script settings have to be made before this call,
    // and trace marks after it, so that start-up accesses stay out of the checks.
    CVANTABIOSClockControl& Start(const sim::VbiosImageBuilder& builder = ClockImage())
    {
        CRegisterTestDevice& device = StartWithImage(builder);
        // The last number of the range is the step. The clock reached is the request rounded down
        // to it: with 100, a request of 61234 gives 61200.
        GpuOn().AddBlock<ClockSynthesizer>(
            ClockSynthesizer::Layout{kEngineRequest * 4u, kEngineReached * 4u},
            ClockSynthesizer::Range{kBootEngine, 10000, 150000, 100});
        GpuOn().AddBlock<ClockSynthesizer>(
            ClockSynthesizer::Layout{kMemoryRequest * 4u, kMemoryReached * 4u},
            ClockSynthesizer::Range{kBootMemory, 10000, 150000, 500});
        // The getter returns the base type, so the cast also proves that the device chose the
        // video BIOS variant. The function returns a reference, which leaves no null to hand back,
        // and gtest's ASSERT macros need a void function; the exception fails the test instead.
        auto* control = dynamic_cast<CVANTABIOSClockControl*>(device.GetClockControl());
        if (control == nullptr) {
            throw std::logic_error("the device has no video BIOS clock control");
        }
        return *control;
    }

    // Output arguments for the calls. gtest builds a new fixture for each test, so both start at
    // zero; tests that must show whether an output was touched set them to 7 first.
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
};

TEST_F(ClockControlTest, SetClocksRunsTheTablesWithTheMemoryFlagsAndTheDisplaysOffAroundMemory)
{
    CVANTABIOSClockControl& control = Start();
    ClockFlags flags;
    // The two flags become bits 26 and 28 of the memory request: 0x04000000 | 0x10000000 =
    // 0x14000000. The engine request carries neither.
    flags.MemClockFlag26 = 1;
    flags.MemClockFlag28 = 1;
    const std::size_t mark = TraceMark();
    // The outputs are the clocks reached, not those asked for: 61234 falls to 61200 in steps of
    // 100, and 91234 to 91000 in steps of 500.
    EXPECT_TRUE(control.SetClocks(61234, &engine, 91234, &memory, flags));
    EXPECT_EQ(engine, 61200u);
    EXPECT_EQ(memory, 91000u);
    // The requests carry the unrounded clocks. The order matters: the engine is set while the
    // displays run, and the display hold encloses the memory change only.
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kEngineRequest, 61234), RegisterWrite(kDisplayHold, 1),
                            RegisterWrite(kMemoryRequest, 0x14000000 | 91234),
                            RegisterWrite(kDisplayHold, 0)));
    EXPECT_THAT(
        LogLines("CVANTABIOSClockControl::SetClocks() - Get "),
        ElementsAre("(Debug) CVANTABIOSClockControl::SetClocks() - Get Engine clock to61200",
                    "(Debug) CVANTABIOSClockControl::SetClocks() - Get Memory clock to91000"));
    EXPECT_THAT(LogLines("(Error) CVANTABIOSClockControl"), IsEmpty());
}

TEST_F(ClockControlTest, RestoreClocksTakesTheFirmwareDefaultsWhateverWasAsked)
{
    CVANTABIOSClockControl& control = Start();
    ClockFlags flags;
    // With this flag the two clocks passed in are ignored. Neither 12345 nor 23456 may show up in
    // the writes below.
    flags.RestoreClocks = 1;
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetClocks(12345, &engine, 23456, &memory, flags));
    EXPECT_THAT(
        RegisterWritesSince(mark),
        ElementsAre(RegisterWrite(kEngineRequest, kDefaultEngine), RegisterWrite(kDisplayHold, 1),
                    RegisterWrite(kMemoryRequest, kDefaultMemory), RegisterWrite(kDisplayHold, 0)));
    // The outputs are read back from the synthesizers: 60000 is a multiple of 100 and comes back
    // unchanged, while 90005 falls to 90000 in steps of 500.
    EXPECT_EQ(engine, kDefaultEngine);
    EXPECT_EQ(memory, 90000u);
}

TEST_F(ClockControlTest, NoClocksOnlyReadsBack)
{
    CVANTABIOSClockControl& control = Start();
    const std::size_t mark = TraceMark();
    // A clock of zero means leave this clock alone. With both at zero no table sets anything and
    // the displays are not held, but the two outputs are still filled, with one read for each
    // clock.
    EXPECT_TRUE(control.SetClocks(0, &engine, 0, &memory, ClockFlags{}));
    EXPECT_THAT(RegisterWritesSince(mark), IsEmpty());
    EXPECT_THAT(TraceSince(mark, " READ "), SizeIs(2));
    EXPECT_EQ(engine, kBootEngine);
    EXPECT_EQ(memory, kBootMemory);
}

TEST_F(ClockControlTest, KeepDisplaysOnLeavesTheDisplaysAlone)
{
    CVANTABIOSClockControl& control = Start();
    ClockFlags flags;
    // The flag drops both display hold writes, leaving the memory request as the only write. The
    // engine clock of zero keeps the engine request out of the trace.
    flags.KeepDisplaysOn = 1;
    const std::size_t mark = TraceMark();
    EXPECT_TRUE(control.SetClocks(0, &engine, 70000, &memory, flags));
    EXPECT_THAT(RegisterWritesSince(mark), ElementsAre(RegisterWrite(kMemoryRequest, 70000)));
}

TEST_F(ClockControlTest, AMemoryClockTableOfRevisionZeroIsRefusedBeforeAnyHardwareAccess)
{
    sim::VbiosClockTables tables = ClockTables();
    // Revision 0.0 marks the memory clock table as unusable. The check comes before the first
    // step, so even the engine clock, whose own table is intact, is not set, and the outputs keep
    // their 7.
    tables.memoryClockFormat = 0;
    tables.memoryClockContent = 0;
    CVANTABIOSClockControl& control = Start(ClockImage(tables));
    const std::size_t mark = TraceMark();
    engine = memory = 7;
    EXPECT_FALSE(control.SetClocks(61000, &engine, 91000, &memory, ClockFlags{}));
    EXPECT_THAT(TraceSince(mark), IsEmpty());
    EXPECT_EQ(engine, 7u);
    EXPECT_EQ(memory, 7u);
    EXPECT_THAT(LogLines("(Error) CVANTABIOSClockControl::SetClocks()"),
                ElementsAre(HasSubstr("revision 0.0 is not usable")));
}

TEST_F(ClockControlTest, AFailedStepFailsTheCallWhileTheOthersStillRun)
{
    // Three separate faults in one call: displays that do not stop, a memory controller microcode
    // that fails to load, and an engine clock table that fails when run.
    FamilyScript().displayControllersStop = false;
    FamilyScript().mcUcodeFails = true;
    sim::VbiosImageBuilder builder = ClockImage();
    builder.SetCommandTableSource(sim::VbiosImageBuilder::kSetEngineClockTable, ".byte 0x00");
    CVANTABIOSClockControl& control = Start(builder);
    const std::size_t mark = TraceMark();
    EXPECT_FALSE(control.SetClocks(61000, &engine, 91000, &memory, ClockFlags{}));
    // The hold is released although steps in between failed. The memory request is absent, and no
    // memory clock error is logged below either, so the memory clock table is not run after these
    // failures.
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kDisplayHold, 1), RegisterWrite(kDisplayHold, 0)));
    // The errors are matched in the order of the steps, so the list also pins the sequence:
    // engine, pre-memory routine, microcode, post-memory routine.
    EXPECT_THAT(
        LogLines("(Error) CVANTABIOSClockControl::SetClocks()"),
        ElementsAre("(Error) CVANTABIOSClockControl::SetClocks() - failed to set Engine clock via "
                    "VANTABIOS",
                    "(Error) CVANTABIOSClockControl::SetClocks() - failed to perform pre-memory "
                    "clock change routine",
                    "(Error) CVANTABIOSClockControl::SetClocks() - failed to load WMLIB MC ucode",
                    "(Error) CVANTABIOSClockControl::SetClocks() - failed to perform post-memory "
                    "clock change routine"));
    // The read-back still takes place after the failures, and it reports the boot clocks because
    // no request reached a synthesizer.
    EXPECT_EQ(engine, kBootEngine);
    EXPECT_EQ(memory, kBootMemory);
}

TEST_F(ClockControlTest, AFailedMemoryClockTableIsLoggedAndTheDisplaysComeBack)
{
    sim::VbiosImageBuilder builder = ClockImage();
    builder.SetCommandTableSource(sim::VbiosImageBuilder::kSetMemoryClockTable, ".byte 0x00");
    CVANTABIOSClockControl& control = Start(builder);
    const std::size_t mark = TraceMark();
    // The engine clock of zero skips the engine step, so the memory table is the only source of an
    // error here. The second hold write must follow its failure, or the displays would stay held.
    EXPECT_FALSE(control.SetClocks(0, &engine, 91000, &memory, ClockFlags{}));
    EXPECT_THAT(RegisterWritesSince(mark),
                ElementsAre(RegisterWrite(kDisplayHold, 1), RegisterWrite(kDisplayHold, 0)));
    EXPECT_THAT(LogLines("(Error) CVANTABIOSClockControl::SetClocks()"),
                ElementsAre("(Error) CVANTABIOSClockControl::SetClocks() - failed to set Memory "
                            "clock via VANTABIOS"));
}

TEST_F(ClockControlTest, GetClocksReadsTheClocksReached)
{
    CVANTABIOSClockControl& control = Start();
    EXPECT_TRUE(control.GetClocks(&engine, &memory, ClockGetFlags{}));
    EXPECT_EQ(engine, kBootEngine);
    EXPECT_EQ(memory, kBootMemory);
    std::uint32_t sclk = 0;
    // GetSCLK gives the engine clock alone, the same value that GetClocks puts in its first
    // output.
    EXPECT_TRUE(control.GetSCLK(&sclk));
    EXPECT_EQ(sclk, kBootEngine);
}

TEST_F(ClockControlTest, GetClocksLogsEachFailedTable)
{
    sim::VbiosImageBuilder builder = ClockImage();
    builder.SetCommandTableSource(sim::VbiosImageBuilder::kGetEngineClockTable, ".byte 0x00")
        .SetCommandTableSource(sim::VbiosImageBuilder::kGetMemoryClockTable, ".byte 0x00");
    CVANTABIOSClockControl& control = Start(builder);
    EXPECT_FALSE(control.GetClocks(&engine, &memory, ClockGetFlags{}));
    // Both tables log the same text, so only the count of two shows that the memory clock is still
    // tried after the engine clock has failed.
    EXPECT_THAT(LogLines("(Error) CVANTABIOSClockControl::GetClocks() - failed to retrieve current "
                         "engine clock. Check if VBIOS is available."),
                SizeIs(2));
}

TEST_F(ClockControlTest, DefaultClocksComeFromTheFirmwareInformation)
{
    CVANTABIOSClockControl& control = Start();
    EXPECT_TRUE(control.GetDefaultClocks(&engine, &memory));
    // These are the values of the table itself: memory is 90005 here, not the 90000 that a
    // synthesizer would reach.
    EXPECT_EQ(engine, kDefaultEngine);
    EXPECT_EQ(memory, kDefaultMemory);
    // The line contains an address that changes between runs, so it is counted and not compared.
    EXPECT_THAT(LogLines("vanta_firmware_ptr = 0x"), SizeIs(1));
    EXPECT_THAT(LogLines("CVANTABIOSClockControl::GetDefaultClocks() - "),
                testing::IsSupersetOf(
                    {"(Debug) CVANTABIOSClockControl::GetDefaultClocks() - engclock = 60000",
                     "(Debug) CVANTABIOSClockControl::GetDefaultClocks() - memclock = 90005"}));
}

TEST_F(ClockControlTest, WithoutFirmwareInformationTheDefaultsAreZeroAndRestoreSetsNothing)
{
    sim::VbiosImageBuilder builder = ClockImage();
    builder.RemoveDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable);
    CVANTABIOSClockControl& control = Start(builder);
    engine = memory = 7;
    EXPECT_FALSE(control.GetDefaultClocks(&engine, &memory));
    // Without the table both outputs are cleared, from 7 to 0. Without an image they are left
    // alone, as ClockControlWithoutImage shows.
    EXPECT_EQ(engine, 0u);
    EXPECT_EQ(memory, 0u);
    ClockFlags flags;
    flags.RestoreClocks = 1;
    const std::size_t mark = TraceMark();
    // A restore without defaults fails. It does not fall back to the 61000 and 91000 passed in,
    // and writes no register.
    EXPECT_FALSE(control.SetClocks(61000, &engine, 91000, &memory, flags));
    EXPECT_THAT(RegisterWritesSince(mark), IsEmpty());
}

TEST_F(ClockControlTest, AFirmwareTableTooShortForTheClocksIsRefused)
{
    sim::VbiosImageBuilder builder = ClockImage();
    // The table has 12 bytes (0xc in the log), while the reader needs 16 (0x10) to cover both
    // default clocks. It refuses the whole table and does not return the engine clock alone.
    builder.SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                         {12, 0, 1, 4, 0, 0, 0, 0, 0x60, 0xEA, 0, 0});
    CVANTABIOSClockControl& control = Start(builder);
    EXPECT_FALSE(control.GetDefaultClocks(&engine, &memory));
    EXPECT_THAT(
        LogLines("(Error) CVANTABIOSClockControl::GetDefaultClocks() - "),
        ElementsAre("(Error) CVANTABIOSClockControl::GetDefaultClocks() - firmware information "
                    "table of 0xc bytes ends before byte 0x10"));
}

// One firmware information revision and whether the PLL frequency can be read from it. The name
// becomes part of the gtest test name, so it may hold only letters and digits.
struct PllCase {
    const char* name;
    std::uint8_t format;
    std::uint8_t content;
    bool known;

    // gtest finds this through argument-dependent lookup and prints the name; without it a failure
    // would show the raw bytes of the struct.
    friend void PrintTo(const PllCase& test, std::ostream* out) { *out << test.name; }
};

// ClockControlTest is already a testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second testing::Test base.
class GpuPllFrequency : public ClockControlTest, public testing::WithParamInterface<PllCase> {};

TEST_P(GpuPllFrequency, NeedsFirmwareInformationOfRevisionTwoPointTwo)
{
    const PllCase& test = GetParam();
    sim::VbiosImageBuilder builder = ClockImage();
    builder.SetFirmwareInfo(Firmware(test.format, test.content));
    CVANTABIOSClockControl& control = Start(builder);
    std::uint32_t frequency = 0;
    // A revision that is too old gives false, leaves the frequency at 0 and logs one line; a
    // sufficient one gives 160000 and logs none.
    EXPECT_EQ(control.GetGPUPLLFreq(&frequency), test.known);
    EXPECT_EQ(frequency, test.known ? 160000u : 0u);
    EXPECT_THAT(LogLines("VANTA_FIRMWARE_INFO revision too old."), SizeIs(test.known ? 0 : 1));
}

// 2.1 and 2.2 lie on either side of the limit. 1.4 shows that a high content revision does not
// make up for format 1, and 3.0 that a content revision of 0 is enough once the format is above 2.
INSTANTIATE_TEST_SUITE_P(
    Revisions, GpuPllFrequency,
    testing::Values(PllCase{"OnePointFour", 1, 4, false}, PllCase{"TwoPointOne", 2, 1, false},
                    PllCase{"TwoPointTwo", 2, 2, true}, PllCase{"ThreePointZero", 3, 0, true}),
    [](const testing::TestParamInfo<PllCase>& test) { return test.param.name; });

TEST_F(ClockControlTest, GpuPllFrequencyWithoutFirmwareInformation)
{
    sim::VbiosImageBuilder builder = ClockImage();
    builder.RemoveDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable);
    std::uint32_t frequency = 0;
    EXPECT_FALSE(Start(builder).GetGPUPLLFreq(&frequency));
    // A missing table has an error of its own, distinct from the line about an old revision.
    EXPECT_THAT(LogLines("(Error) CVANTABIOSClockControl::GetGPUPLLFreq() - cannot determine "
                         "VANTA_FIRMWARE_INFO tablefind valid ROM image."),
                SizeIs(1));
}

TEST_F(ClockControlTest, DeviceReport)
{
    CVANTABIOSClockControl& control = Start();
    char segment[64];
    // How %p looks depends on the C library, and the image address on the run, so the expected
    // line is made with the same format from the actual address.
    std::snprintf(segment, sizeof segment, "ROM Segment\t= %p\n",
                  static_cast<const void*>(DeviceAt().GetVBIOSImage()));
    EXPECT_EQ(std::string(control.GetDeviceInfoText()),
              std::string("ASIC DeviceID\t= 0x0FE0\n"
                          "Memory Aperture\t= 0x410000000\n"
                          "Register Aperture\t= 0xF1000000\n"
                          "IO Base Address  \t= 0x0000E100\n") +
                  segment);
}

TEST_F(ClockControlTest, ClockReport)
{
    CVANTABIOSClockControl& control = Start();
    // The settings are the firmware defaults and the current values are read from the
    // synthesizers, in MHz with two decimals: 90005 prints as 900.05, and the boot clock 80000 as
    // 800.00.
    EXPECT_EQ(std::string(control.GetClockInfoText()),
              "General Clock info :\n"
              "\tMemory Clock Setting\t:  900.05 MHz\t\tCurrently set to :   800.00 MHz\t\n"
              "\tEngine Clock Setting\t:  600.00 MHz \n"
              "\t\tCurrently set to :   500.00 MHz\t\n"
              "\n"
              "Memory Clock info :\n"
              "\tReference frequency\t:  27.00 MHz\n"
              "\tReference divider\t\t:  0001\n"
              "\tFeedback divider\t\t:  0001\n"
              "\tMaximum frequency \t:  1400.00 MHz\n"
              "\tMinimum frequency\t\t:  400.00 MHz\n"
              "Engine Clock info :\n"
              "\tReference frequency\t:  27.00 MHz\n"
              "\tReference divider\t\t:  0001\n"
              "\tFeedback divider\t\t:  0001\n"
              "\tMaximum frequency \t:  1200.00 MHz\n"
              "\tMinimum frequency\t\t:  300.00 MHz\n");
}

TEST(ClockControlWithoutImage, ClockReportSaysTheImageIsMissing)
{
    StartWithGpu();
    // The control is built directly on a device started without an image, so this test does
    // without the fixture and its synthesizers.
    CVANTABIOSClockControl control(&DeviceAt());
    EXPECT_STREQ(control.GetClockInfoText(), "VBIOS ROM not available");
    // Counted before the direct call below, so the single warning comes from the report, which
    // asks for the default clocks itself.
    EXPECT_THAT(
        LogLines(
            "(Warning) CVANTABIOSClockControl::GetDefaultClocks() - cannot find valid ROM image"),
        SizeIs(1));
    std::uint32_t engine = 7;
    std::uint32_t memory = 7;
    EXPECT_FALSE(control.GetDefaultClocks(&engine, &memory));
    // Without an image the call returns before it touches the engine output, so the 7 survives.
    EXPECT_EQ(engine, 7u);
}

}  // namespace
}  // namespace pravik::test
