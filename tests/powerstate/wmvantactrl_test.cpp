// The video BIOS table services of the family back ends, run on the manager of the dummy back
// end over a simulated device whose image the tests build: the voltage objects of the three
// layouts and the SetVoltage answers, spread spectrum, firmware information, VRAM information
// with its memory-controller register block, ASIC profiling, the GPIO pin look-up and the
// parameter blocks of the command tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/asic_profiling_table.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/gpio_pin_table.h"
#include "pravik/platform/sim/vbios/spread_spectrum_table.h"
#include "pravik/platform/sim/vbios/voltage_tables.h"
#include "pravik/platform/sim/vbios/vram_info_table.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "tests/powerstate/dummy_manager_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
namespace sim = pravik::sim;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::SizeIs;

// These are indices into the image's table of data tables, the first argument of SetDataTable and
// RemoveDataTable. Command tables are numbered apart from them, through SetCommandTableSource.
constexpr std::uint8_t kGpioPinTable = 12;
constexpr std::uint8_t kWmvantactrlVramInfoTable = 28;
constexpr std::uint8_t kProfilingTable = sim::VbiosImageBuilder::kASICProfilingInfoTable;
constexpr std::uint8_t kVoltageTable = sim::VbiosImageBuilder::kVoltageObjectInfoTable;
constexpr std::uint8_t kSSTable = sim::VbiosImageBuilder::kASICInternalSSInfoTable;

// Starts the manager once on the base image and lets each test swap the device's image while the
// manager runs. The tests rest on the services reading their table at each call, so a swap shows
// in the next answer without a new start. Log lines add up over the whole test, start-up included,
// which is why some checks compare with a count taken earlier.
class VbiosServices : public DummyManager {
protected:
    void SetUp() override { StartInitialised(kGlentAsicId, BaseImage()); }
    void TearDown() override
    {
        // When the start in SetUp did not get as far as a manager there is nothing to stop. The
        // instance is tested first, so Manager() is not called without one.
        if (instance != nullptr && Manager() != nullptr) {
            StopAndExpectEveryBlockReturned();
        }
        // The base fixture's part comes last, because the stop above still works on the instance
        // and its manager.
        DummyManager::TearDown();
    }
    // The device's image from now on: the base image with the table.
    void UseTable(std::uint8_t index, const std::vector<std::uint8_t>& table)
    {
        // Each call begins again from the base image, so a table put in by an earlier call is
        // gone. A test that needs two changes at once, such as a data table and a command table,
        // has to build them into one image and use UseImage.
        Device().InstallImage(BaseImage().SetDataTable(index, table).Build());
    }
    void UseImage(const sim::VbiosImageBuilder& image) { Device().InstallImage(image.Build()); }
};

// First layout: base + step x (count - 1), or with the half-step flag base + step x (count / 2)
// and a step rounded up to whole millivolts.
TEST_F(VbiosServices, FirstLayoutObjectsGiveTheirRangeAndStep)
{
    struct Case {
        std::uint8_t flag;
        std::uint8_t count;
        std::uint32_t maximum;
        std::uint32_t step;
    };
    // Worked from base 800 and step 25: flag 1 with count 5 gives 800 + 25 x 2 = 850, the halved
    // count losing its remainder, and a step of 12.5 rounded up to 13. Without the flag, count 5
    // gives 800 + 25 x 4 = 900. Count 0 must stay at the base and not go below it, and a single
    // half step gives 800 because 1 / 2 is 0.
    const Case cases[] = {{1, 5, 850, 13}, {0, 5, 900, 25}, {0, 0, 800, 25}, {1, 1, 800, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << int{c.flag} << " count " << int{c.count});
        // An MVDD object first, so the walk has to step over it.
        const sim::VoltageObjectV1 other{.type = sim::kVbiosMVDDC,
                                         .control = {},
                                         .baseLevel = 1500,
                                         .step = 10,
                                         .vids = {1, 2, 3}};
        // The VIDs are all zero and serve just to set the count, so the expected range can come
        // from nothing but base, step, count and flag.
        const sim::VoltageObjectV1 vddc{.type = sim::kVbiosVDDC,
                                        .control = {},
                                        .baseLevel = 800,
                                        .step = 25,
                                        .flag = c.flag,
                                        .vids = std::vector<std::uint8_t>(c.count)};
        UseTable(kVoltageTable,
                 sim::VoltageObjectInfoTable(
                     1, 1, {sim::VoltageObjectBytes(other), sim::VoltageObjectBytes(vddc)}));
        // No expected value is 0, so an output that a service leaves unwritten fails the checks
        // below.
        std::uint32_t maximum = 0;
        std::uint32_t minimum = 0;
        std::uint32_t step = 0;
        EXPECT_EQ(WM_VantaCtrl_GetMaximumVoltage(Manager(), 1, &maximum), WM_Result_OK);
        EXPECT_EQ(WM_VantaCtrl_GetMinimumVoltage(Manager(), 1, &minimum), WM_Result_OK);
        EXPECT_EQ(WM_VantaCtrl_GetVoltageStep(Manager(), 1, &step), WM_Result_OK);
        EXPECT_EQ(maximum, c.maximum);
        EXPECT_EQ(minimum, 800u);
        EXPECT_EQ(step, c.step);
    }
    // No object of the type: 2 and no message; the output is left.
    const std::size_t reports = LogLines("has failed").size();
    // A value no table here holds: finding 7 afterwards shows that the failed call wrote nothing,
    // neither a voltage nor a 0.
    std::uint32_t voltage = 7;
    EXPECT_EQ(WM_VantaCtrl_GetMaximumVoltage(Manager(), sim::kVbiosVDDCI, &voltage),
              WM_Result_Failed);
    EXPECT_EQ(voltage, 7u);
    EXPECT_THAT(LogLines("has failed"), SizeIs(reports));
}

// The second layout is read before table format 3 content 1, the third layout's GPIO look-up
// objects (mode 0) from then on; the minimum is the first entry, the maximum the last.
TEST_F(VbiosServices, SecondAndThirdLayoutsByTheTablesRevision)
{
    const sim::VoltageObjectV2 second{
        .type = sim::kVbiosVDDC, .control = {}, .entries = {{1, 900}, {2, 1000}, {3, 1100}}};
    // Has the same type as the look-up object but another mode and a wider range, 700 to 1400. A
    // reader that matched by type alone would return these limits in the 3.1 case.
    const sim::VoltageLookupObject svi2{
        .type = sim::kVbiosVDDC, .mode = 7, .entries = {{0, 700}, {1, 1400}}};
    const sim::VoltageLookupObject lookup{.type = sim::kVbiosVDDC,
                                          .mode = 0,
                                          .phaseDelay = 3,
                                          .mask = 0x0700,
                                          .entries = {{0x100, 950}, {0x200, 1050}}};
    struct Case {
        std::uint8_t format;
        std::uint8_t content;
        std::vector<std::vector<std::uint8_t>> objects;
        std::uint32_t minimum;
        std::uint32_t maximum;
    };
    // Revision 3.0 is the edge: the format is already 3, yet the objects are still of the second
    // layout. In the 3.1 case the mode 7 object stands first, so 950 and 1050 show that the walk
    // passed it and went on to mode 0.
    const Case cases[] = {
        {2, 1, {sim::VoltageObjectBytes(second)}, 900, 1100},
        {3, 0, {sim::VoltageObjectBytes(second)}, 900, 1100},
        {3, 1, {sim::VoltageObjectBytes(svi2), sim::VoltageObjectBytes(lookup)}, 950, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "revision " << int{c.format} << "." << int{c.content});
        UseTable(kVoltageTable, sim::VoltageObjectInfoTable(c.format, c.content, c.objects));
        std::uint32_t minimum = 0;
        std::uint32_t maximum = 0;
        EXPECT_EQ(WM_VantaCtrl_GetMinimumVoltage_V2(Manager(), 1, &minimum), WM_Result_OK);
        EXPECT_EQ(WM_VantaCtrl_GetMaximumVoltage_V2(Manager(), 1, &maximum), WM_Result_OK);
        EXPECT_EQ(minimum, c.minimum);
        EXPECT_EQ(maximum, c.maximum);
    }

    // The third layout by type and mode; a GPIO VID of the second layout by its control id.
    EXPECT_TRUE(WM_VantaCtrl_IsVoltageControlledByGPIO_V3(Manager(), 1, 7));
    // The image is still that of the loop's last case, 3.1, with one object of mode 7 and one of
    // mode 0. Mode 4 is in neither, so the type alone is not enough for a match.
    EXPECT_FALSE(WM_VantaCtrl_IsVoltageControlledByGPIO_V3(Manager(), 1, 4));
    WM_VantaCtrl_VoltageTable table{};
    ASSERT_EQ(WM_VantaCtrl_GetVoltageTable_V3(Manager(), 1, 0, &table), WM_Result_OK);
    EXPECT_EQ(table.count, 2u);
    EXPECT_EQ(table.mask, 0x0700u);
    EXPECT_EQ(table.phaseDelay, 3u);
    // In the third layout the SMIO value stands beside the voltage in the entry, here {0x200,
    // 1050}, and is taken from there. The second layout has no such value and must ask the
    // SetVoltage command, as a later test shows.
    EXPECT_EQ(table.entries[1].voltage, 1050);
    EXPECT_EQ(table.entries[1].smio, 0x200u);

    // A copy that differs from the other object in its control id alone, so the answer depends on
    // which of the two the walk meets first.
    sim::VoltageObjectV2 regulator = second;
    regulator.control.controlId = 0x01;
    UseTable(kVoltageTable,
             sim::VoltageObjectInfoTable(
                 2, 1, {sim::VoltageObjectBytes(regulator), sim::VoltageObjectBytes(second)}));
    // The first object of the type decides.
    EXPECT_FALSE(WM_VantaCtrl_IsVoltageControlledByGPIO_V2(Manager(), 1));

    // An object of size 0 ends the third layout's walk without a match.
    std::vector<std::uint8_t> zero = sim::VoltageObjectBytes(svi2);
    // Bytes 2 and 3 are the object's size, low byte first. The walk advances by this size, so with
    // 0 it would stand on the same object for ever unless it stopped.
    zero[2] = zero[3] = 0;
    UseTable(kVoltageTable,
             sim::VoltageObjectInfoTable(3, 1, {zero, sim::VoltageObjectBytes(lookup)}));
    // The mode 0 object asked for is in the table, but behind the object of size 0, so it is not
    // reached.
    EXPECT_FALSE(WM_VantaCtrl_IsVoltageControlledByGPIO_V3(Manager(), 1, 0));
    EXPECT_EQ(WM_VantaCtrl_GetVoltageTable_V3(Manager(), 1, 0, &table), WM_Result_Failed);

    // 33 look-up entries are too many for the caller's table.
    sim::VoltageLookupObject many = lookup;
    // One more than the 32 entries the caller's table has room for. The test with 32 entries of
    // the second layout covers the count that still fits.
    many.entries.assign(33, {0x100, 900});
    UseTable(kVoltageTable, sim::VoltageObjectInfoTable(3, 1, {sim::VoltageObjectBytes(many)}));
    // The earlier successful call left two entries here. Clearing them makes the count of 0 below
    // mean that the refused call filled in nothing.
    table = {};
    EXPECT_EQ(WM_VantaCtrl_GetVoltageTable_V3(Manager(), 1, 0, &table), WM_Result_Failed);
    EXPECT_EQ(table.count, 0u);
    EXPECT_THAT(LogLines("Too many voltage entries!"),
                ElementsAre(HasSubstr("(pVoltageObject->asGpioVoltageObj.ucGpioEntryNum")));
}

// The SetVoltage table of the tests: mode 2 answers the SMIO mask, mode 1 the SMIO value
// (0xA0 above the voltage), mode 8 the leakage id 3; other requests are kept in register 0x40.
constexpr const char* kWmvantactrlSetVoltageSource =
    "COMPARE ps[0][15:8], 2\nJUMP_EQ mask\n"
    "COMPARE ps[0][15:8], 1\nJUMP_EQ smio\n"
    "COMPARE ps[0][15:8], 8\nJUMP_EQ leakage\n"
    "MOVE reg[0x40], ps[0]\nMOVE ps[0][31:16], 1234\nEND\n"
    "mask:\nMOVE ps[0], 0x00000700\nEND\n"
    "smio:\nMOVE ps[0][15:0], ps[0][31:16]\nMOVE ps[0][31:16], 0xA0\nEND\n"
    "leakage:\nMOVE ps[0][31:16], 3\nEND\n";

// A command table the interpreter stops on (an opcode it does not know).
constexpr const char* kWmvantactrlFailingSource = ".byte 0xFF\n";

// Builds a table with one VDDC object whose levels rise by 10 from 800, so each entry has a
// voltage of its own: entry 0 is 800 and entry 31 is 800 + 310 = 1110.
std::vector<std::uint8_t> SecondLayoutTable(std::size_t entries)
{
    sim::VoltageObjectV2 object{.type = sim::kVbiosVDDC, .control = {}, .entries = {}};
    for (std::size_t i = 0; i < entries; ++i) {
        // The casts are needed because brace initialisation does not allow narrowing from
        // std::size_t to the 16-bit fields.
        object.entries.push_back(
            {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(800 + 10 * i)});
    }
    return sim::VoltageObjectInfoTable(2, 1, {sim::VoltageObjectBytes(object)});
}

// The voltages come from the data table, while the mask and each SMIO value come from running
// command 67. The script answers from the voltage it is given, so a value stored with the wrong
// level would be seen.
TEST_F(VbiosServices, SecondLayoutTablesTakeEachLevelsSmioFromTheSetVoltageTable)
{
    // Both tables go into one image, since a second UseTable or UseImage call would drop the first
    // change.
    UseImage(BaseImage()
                 .SetDataTable(kVoltageTable, SecondLayoutTable(32))
                 .SetCommandTableSource(67, kWmvantactrlSetVoltageSource));
    WM_VantaCtrl_VoltageTable table{};
    ASSERT_EQ(WM_VantaCtrl_GetVoltageTable_V2(Manager(), 1, &table), WM_Result_OK);
    EXPECT_EQ(table.count, 32u);
    // This is the answer of the script's mask branch. The data table built here carries no mask.
    EXPECT_EQ(table.mask, 0x0700u);
    EXPECT_EQ(table.entries[0].voltage, 800);
    // The smio branch moves the requested voltage from the upper half of the dword to the lower
    // and puts 0xA0 in the upper. Voltage 800 therefore comes back as 0x00A00000 | 800.
    EXPECT_EQ(table.entries[0].smio, 0x00A00000u | 800);
    EXPECT_EQ(table.entries[31].voltage, 1110);
    // The last level is checked as well as the first, since it shows that the request was made
    // anew for each level: 1110 stands in both the voltage and the low half of the SMIO value.
    EXPECT_EQ(table.entries[31].smio, 0x00A00000u | 1110);
    // Two requests a level: the mask, then the value.
    EXPECT_THAT(LogLines("CMD TABLE NAME = SetVoltage"), SizeIs(64));

    // The other SetVoltage questions: the highest VDDC (type 6), a virtual id's VDDC (mode 6),
    // the leakage id (mode 8).
    std::uint16_t answer = 0;
    // Matches none of the script's three compared modes, so it falls through to the branch that
    // keeps the request and answers 1234 in the upper half of the dword.
    EXPECT_EQ(WM_VantaCtrl_GetMaximumVDDC(Manager(), &answer), WM_Result_OK);
    EXPECT_EQ(answer, 1234);
    // Register index 0x40 is byte address 0x100, four bytes to a register. The kept request reads
    // type 6 in the low byte, mode 0 in the next and no voltage in the upper half.
    EXPECT_EQ(GpuOn().Peek(0x100), 0x00000006u);
    EXPECT_EQ(WM_VantaCtrl_GetLeakageVDDC(Manager(), &answer, 0xFF02), WM_Result_OK);
    // From the low byte up: type 1, mode 6, and the virtual id 0xFF02 in the upper half, where the
    // other requests carry a voltage.
    EXPECT_EQ(GpuOn().Peek(0x100), 0xFF020601u);
    EXPECT_EQ(WM_VantaCtrl_GetLeakageId(Manager(), &answer), WM_Result_OK);
    // Mode 8 has its own branch in the script, so 3 instead of the earlier 1234 shows that this
    // request was sent with mode 8.
    EXPECT_EQ(answer, 3);

    // 33 entries are too many; a failing command table fails the first level.
    UseImage(BaseImage()
                 .SetDataTable(kVoltageTable, SecondLayoutTable(33))
                 .SetCommandTableSource(67, kWmvantactrlSetVoltageSource));
    // Cleared here for both failures that follow: the count is checked after the second one, and 0
    // then shows that neither of them left entries behind.
    table = {};
    EXPECT_EQ(WM_VantaCtrl_GetVoltageTable_V2(Manager(), 1, &table), WM_Result_Failed);
    EXPECT_THAT(LogLines("Too many voltage entries!"),
                ElementsAre(HasSubstr("'(formula->ucNumOfVoltageEntries <= "
                                      "WM_VANTACTRL_MAX_VOLTAGE_ENTRIES)' has failed")));
    // Two levels, so that a service that carried on after a failed command would log the SMIO
    // message twice. One line is expected below.
    UseImage(BaseImage()
                 .SetDataTable(kVoltageTable, SecondLayoutTable(2))
                 .SetCommandTableSource(67, kWmvantactrlFailingSource));
    EXPECT_EQ(WM_VantaCtrl_GetVoltageTable_V2(Manager(), 1, &table), WM_Result_Failed);
    EXPECT_THAT(LogLines("Failed to retrieve SMIO setting."), SizeIs(1));
    EXPECT_EQ(table.count, 0u);
    // Differs from the script's earlier answers, 1234 and 3, so the check below shows that the
    // failed command left the output alone.
    answer = 77;
    EXPECT_EQ(WM_VantaCtrl_GetMaximumVDDC(Manager(), &answer), WM_Result_Failed);
    EXPECT_EQ(answer, 77);
}

TEST_F(VbiosServices, AMissingVoltageTableIsReportedAndEveryServiceFails)
{
    // Start-up has asked for the table once already.
    const auto reports = [] {
        // Counts both messages at once, so that each step can be checked as a pair: the failed
        // fetch of the table and the voltage service's own report.
        return std::pair{LogLines("Error retrieving BIOS Table Address!").size(),
                         LogLines("Could not find Voltage Table in BIOS.").size()};
    };
    // Taken before the table is removed. The checks below compare against these counts, not
    // against fixed totals.
    const auto [fetches, finds] = reports();
    UseImage(BaseImage().RemoveDataTable(kVoltageTable));
    std::uint32_t voltage = 0;
    WM_VantaCtrl_VoltageTable table{};
    EXPECT_EQ(WM_VantaCtrl_GetMaximumVoltage(Manager(), 1, &voltage), WM_Result_Failed);
    EXPECT_EQ(WM_VantaCtrl_GetVoltageTable_V3(Manager(), 1, 0, &table), WM_Result_Failed);
    EXPECT_FALSE(WM_VantaCtrl_IsVoltageControlledByGPIO_V2(Manager(), 1));
    // Each of the three calls adds one line to both counts, and that includes the look-up that
    // answers false and has no result code to return.
    EXPECT_EQ(reports(), std::pair(fetches + 3, finds + 3));
    // The second layout's range services report only the first.
    EXPECT_EQ(WM_VantaCtrl_GetMaximumVoltage_V2(Manager(), 1, &voltage), WM_Result_Failed);
    EXPECT_EQ(reports(), std::pair(fetches + 4, finds + 3));
}

// The first entry of the clock kind whose highest clock reaches the clock; rates of format 3
// tables, and of format 2 from content revision 2, are in hundredths.
TEST_F(VbiosServices, SpreadSpectrumTakesTheFirstEntryReachingTheClock)
{
    // The kind 1 entry stands first and reaches 60000, so a search that ignored the kind would
    // return its percentage 9 for a kind 2 request.
    const std::vector<sim::SpreadSpectrumEntry> entries = {
        {.highestClock = 70000, .percentage = 9, .rate = 100, .clockKind = 1, .mode = 0},
        {.highestClock = 50000, .percentage = 25, .rate = 3000, .clockKind = 2, .mode = 0},
        {.highestClock = 80000, .percentage = 50, .rate = 3000, .clockKind = 2, .mode = 1},
    };
    struct Case {
        std::uint8_t format;
        std::uint8_t content;
        std::uint8_t kind;
        std::uint32_t clock;
        WM_Result result;
        WM_VantaCtrl_SpreadSpectrum spread;
    };
    // For kind 2 at 60000 the entry ending at 50000 is too low and the one ending at 80000 is
    // taken: percentage 50, rate 3000 / 100 = 30, mode 1. A clock equal to an entry's highest
    // clock still belongs to it, as 50000 shows. Revision 2.1 keeps the rate as stored, 3000. The
    // bytes 0x43 and 0x81 have 3 and 1 in their low 6 bits. At 90000 no entry of the kind is high
    // enough.
    const Case cases[] = {
        {3, 1, 2, 60000, WM_Result_OK, {50, 30, 1}},
        {3, 1, 2, 50000, WM_Result_OK, {25, 30, 0}},
        {2, 2, 2, 60000, WM_Result_OK, {50, 30, 1}},
        {2, 1, 2, 60000, WM_Result_OK, {50, 3000, 1}},
        {0x43, 0x81, 2, 60000, WM_Result_OK, {50, 30, 1}},  // revisions in their low 6 bits
        {3, 1, 1, 60000, WM_Result_OK, {9, 1, 0}},
        {3, 1, 2, 90000, WM_Result_NotImplemented, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.format} << "." << int{c.content} << " kind "
                                        << int{c.kind} << " clock " << c.clock);
        UseTable(kSSTable, sim::InternalSpreadSpectrumTable(c.format, c.content, entries));
        // The sevens stand for old contents. In the case without a match zeros are expected, so
        // this service clears its output instead of leaving it as the voltage services do.
        WM_VantaCtrl_SpreadSpectrum spread{7, 7, 7};
        EXPECT_EQ(WM_AsicInternalSS_GetSSAssignment(Manager(), c.kind, c.clock, &spread), c.result);
        EXPECT_EQ(spread.percentage, c.spread.percentage);
        EXPECT_EQ(spread.rate, c.spread.rate);
        EXPECT_EQ(spread.mode, c.spread.mode);
    }
    WM_VantaCtrl_SpreadSpectrum spread{};
    // The two wrappers differ in the kind they ask for: memory is kind 1 and engine is kind 2. The
    // same clock of 70000 thus gives 9 for memory, whose entry ends exactly there, and 50 for the
    // engine.
    EXPECT_EQ(WM_VantaCtrl_GetMemoryClockSpreadSpectrum(Manager(), 70000, &spread), WM_Result_OK);
    EXPECT_EQ(spread.percentage, 9u);
    EXPECT_EQ(WM_VantaCtrl_GetEngineClockSpreadSpectrum(Manager(), 70000, &spread), WM_Result_OK);
    EXPECT_EQ(spread.percentage, 50u);
    EXPECT_TRUE(WM_VantaCtrl_IsSpreadSpectrumTablePresent(Manager()));

    // A mode other than 0 and 1 is reported and read as 0.
    UseTable(kSSTable,
             sim::InternalSpreadSpectrumTable(
                 3, 1, {{.highestClock = 90000, .percentage = 1, .clockKind = 2, .mode = 2}}));
    EXPECT_EQ(WM_VantaCtrl_GetEngineClockSpreadSpectrum(Manager(), 1, &spread), WM_Result_OK);
    // The engine look-up before this one left mode 1 in the record, so the 0 has been written by
    // this call.
    EXPECT_EQ(spread.mode, 0u);
    EXPECT_THAT(LogLines("Spread spectrum mode not supported"), SizeIs(1));

    UseImage(BaseImage().RemoveDataTable(kSSTable));
    EXPECT_FALSE(WM_VantaCtrl_IsSpreadSpectrumTablePresent(Manager()));
    // A missing table gives the same result as a clock without an entry. A caller that must tell
    // the two apart has to ask for the table's presence.
    EXPECT_EQ(WM_VantaCtrl_GetEngineClockSpreadSpectrum(Manager(), 1, &spread),
              WM_Result_NotImplemented);
}

// The reference clocks, the backlight level and capability bit 5 of firmware information.
TEST_F(VbiosServices, FirmwareInformationFieldsAndTheReferenceClockDefault)
{
    struct Case {
        const char* name;
        std::uint8_t format;
        std::uint16_t size;  // 0: no table
        std::uint32_t reference;
        std::uint32_t memoryReference;
        std::uint32_t backlight;
        std::uint32_t bit5;
    };
    // Two things decide whether the later fields are read: format 2 and a table long enough to
    // hold them. At 90 bytes, or in format 1 even with 92, the memory reference clock falls back
    // to the reference clock 2500 and the backlight level to 0. Bit 5 does not depend on either.
    // Without a table both clocks become 2700.
    const Case cases[] = {
        {"format 2 of 92 bytes", 2, 92, 2500, 10000, 0x80, 1},
        {"format 2 of 90 bytes", 2, 90, 2500, 2500, 0, 1},
        {"format 1", 1, 92, 2500, 2500, 0, 1},
        {"no table", 2, 0, 2700, 2700, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::VbiosFirmwareInfo info;
        info.formatRevision = c.format;
        info.referenceClock = 2500;
        // The same values go into each table, so the differences between the cases come from
        // format and size alone. 0x20 is bit 5 by itself, which makes the expected answer 1.
        const sim::FirmwareInfoPowerFields power{.size = c.size,
                                                 .backlightLevel = 0x80,
                                                 .capabilityByte = 0x20,
                                                 .memoryReferenceClock = 10000};
        sim::VbiosImageBuilder image = BaseImage();
        // Size 0 takes the table out of the image and does not build an empty one, so the services
        // meet a failed look-up here.
        if (c.size == 0) {
            image.RemoveDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable);
        } else {
            image.SetDataTable(sim::VbiosImageBuilder::kFirmwareInfoTable,
                               sim::FirmwareInfoTable(info, power));
        }
        UseImage(image);
        EXPECT_EQ(WM_VantaCtrl_GetReferenceClock(Manager()), c.reference);
        EXPECT_EQ(WM_VantaCtrl_GetMemoryReferenceClock(Manager()), c.memoryReference);
        // The 9 must be overwritten in every case. Without a table the call fails and still sets
        // the level to 0, so a caller cannot count on its old value being kept.
        std::uint32_t backlight = 9;
        EXPECT_EQ(WM_VantaCtrl_GetBacklightLevel(Manager(), &backlight),
                  c.size == 0 ? WM_Result_Failed : WM_Result_OK);
        EXPECT_EQ(backlight, c.backlight);
        EXPECT_EQ(WM_VantaCtrl_GetFirmwareCapabilityBit5(Manager()), c.bit5);
    }
}

// VRAM information: three modules, the register list and the data blocks of all three.
sim::VramInfo ThreeModules()
{
    sim::VramInfo info;
    // The modules differ in type, vendor and number of ranges, so an answer from the wrong one is
    // noticed. Module 1 alone uses 36-byte range entries, and its first word has a bit set above
    // the clock to show that range words are passed on whole.
    info.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {40000, 80000}},
                    {.memoryType = 6,
                     .vendor = 3,
                     .rangeEntrySize = 36,
                     .rangeWords = {0x01000000u | 50000, 90000, 120000}},
                    {.memoryType = 7, .vendor = 0xF, .rangeWords = {}}};
    // Each register has an index and a kind. Kind 4 takes the next value of the block, so with two
    // registers of kind 4 out of four a block needs two values, as in the sets below.
    info.registers = {{0x9D8, 4}, {0x9D9, 0}, {0x9DA, 4}, {0x9DB, 2}};
    // The modules' blocks are mixed, so a reader has to go by each block's module and step over
    // the others. Taking the first blocks, or one unbroken run, would give wrong entries.
    info.valueSets = {{.module = 0, .highestClock = 40000, .values = {0xA0, 0xA1}},
                      {.module = 1, .highestClock = 50000, .values = {0xB0, 0xB1}},
                      {.module = 0, .highestClock = 80000, .values = {0xC0, 0xC1}},
                      {.module = 2, .highestClock = 99999, .values = {0xD0, 0xD1}},
                      {.module = 1, .highestClock = 90000, .values = {0xE0, 0xE1}}};
    return info;
}

TEST_F(VbiosServices, VramInformationGivesModulesAndTheAskedModulesValueSets)
{
    UseTable(kWmvantactrlVramInfoTable, sim::VramInfoTable(ThreeModules()));
    WM_VantaCtrl_MemoryInfo memory{};
    ASSERT_EQ(WM_VantaCtrl_GetMemoryInfo_V21(Manager(), 1, &memory), WM_Result_OK);
    EXPECT_EQ(memory.vendor, 3);
    // The memory type 6 is returned in the upper four bits of the byte, 6 x 16 = 0x60.
    EXPECT_EQ(memory.type, 0x60);
    // Three modules have the indices 0 to 2, so 3 is the first one past the end.
    EXPECT_EQ(WM_VantaCtrl_GetMemoryInfo_V21(Manager(), 3, &memory), WM_Result_Failed);
    EXPECT_THAT(LogLines("Invalid VramInfo table."), SizeIs(1));

    WM_VantaCtrl_MCRegisterTable table{};
    table.mc_reg_address[0].s0 = 0x1200;  // the back end's part of s0 stays
    ASSERT_EQ(WM_VantaCtrl_InitializeMCRegTable(Manager(), 1, &table), WM_Result_OK);
    // This is the number of registers, one more than the index of the last one used.
    EXPECT_EQ(table.last, 4);
    EXPECT_EQ(table.mc_reg_address[0].s1, 0x9D8);
    // The kind 4 is put into the low bits next to the 0x1200 that was there before. Register 3
    // started from 0 and so holds its kind 2 alone.
    EXPECT_EQ(table.mc_reg_address[0].s0, 0x1204);
    EXPECT_EQ(table.mc_reg_address[3].s0, 0x0002);
    // Module 1's blocks in table order; kind 0 repeats the previous value, kind 2 is left.
    ASSERT_EQ(table.num_entries, 2);
    EXPECT_EQ(table.entries[0].mclk_max, 50000u);
    // Traced by register: kind 4 takes 0xB0, kind 0 repeats 0xB0, kind 4 takes 0xB1, and the slot
    // of kind 2 keeps the 0 the table was cleared to. A repeat must not use up a value, or the
    // third register would miss 0xB1.
    EXPECT_THAT(std::vector<std::uint32_t>(table.entries[0].data, table.entries[0].data + 4),
                ElementsAre(0xB0u, 0xB0u, 0xB1u, 0u));
    EXPECT_EQ(table.entries[1].mclk_max, 90000u);
    EXPECT_THAT(std::vector<std::uint32_t>(table.entries[1].data, table.entries[1].data + 4),
                ElementsAre(0xE0u, 0xE0u, 0xE1u, 0u));

    // Format 1 tables: the Quillet services count the modules at byte 19; ranges of 24- or
    // 36-byte entries.
    sim::VramInfo quillet = ThreeModules();
    quillet.formatRevision = 1;
    UseTable(kWmvantactrlVramInfoTable, sim::VramInfoTable(quillet));
    WM_VantaCtrl_MClkRangeTable ranges{};
    // The first number selects the entry size and the second the module. Module 1 has 36-byte
    // entries and is asked for with 1, module 0 further down with 0.
    ASSERT_EQ(WM_VantaCtrl_Quillet_GetMClKRangeTable(Manager(), 1, 1, &ranges), WM_Result_OK);
    EXPECT_EQ(ranges.count, 3);
    EXPECT_THAT(std::vector<std::uint32_t>(ranges.rangeWords, ranges.rangeWords + 3),
                ElementsAre(0x01000000u | 50000, 90000u, 120000u));
    ASSERT_EQ(WM_VantaCtrl_Quillet_GetMClKRangeTable(Manager(), 0, 0, &ranges), WM_Result_OK);
    // The record still held three ranges from the call before, so the count of 2 is newly written.
    // The third word is not checked, and readers should go by the count.
    EXPECT_EQ(ranges.count, 2);
    EXPECT_EQ(ranges.rangeWords[1], 80000u);
    ASSERT_EQ(WM_VantaCtrl_Quillet_GetMemoryInfo(Manager(), 2, &memory), WM_Result_OK);
    EXPECT_EQ(memory.vendor, 0xF);
    EXPECT_EQ(memory.type, 0x70);
    EXPECT_EQ(WM_VantaCtrl_Quillet_GetMClKRangeTable(Manager(), 0, 3, &ranges), WM_Result_Failed);
    // A format 1 table has no register block.
    EXPECT_EQ(WM_VantaCtrl_InitializeMCRegTable(Manager(), 0, &table), WM_Result_Failed);
}

TEST_F(VbiosServices, MalformedVramInformationIsRefused)
{
    // A register list of 99 bytes holds 32 registers; 102 bytes are too many.
    for (const std::size_t registers : {32u, 33u}) {
        // With 32 registers the list has 32 x 3 bytes and 3 more, which makes 99. With 33 it is
        // 102. The limit is thus tested on both sides.
        SCOPED_TRACE(registers);
        sim::VramInfo info = ThreeModules();
        // All registers are of kind 4 and each takes a value of its own, so the data block needs
        // as many values as there are registers.
        info.registers.assign(registers, {0x900, 4});
        info.valueSets = {
            {.module = 0, .highestClock = 1, .values = std::vector<std::uint32_t>(registers)}};
        UseTable(kWmvantactrlVramInfoTable, sim::VramInfoTable(info));
        WM_VantaCtrl_MCRegisterTable table{};
        EXPECT_EQ(WM_VantaCtrl_InitializeMCRegTable(Manager(), 0, &table),
                  registers == 32 ? WM_Result_OK : WM_Result_Failed);
        // The refused table leaves the count at 0, so a caller does not see a list that is partly
        // filled.
        EXPECT_EQ(table.last, registers == 32 ? 32 : 0);
    }
    EXPECT_THAT(LogLines("Invalid VramInfo table."),
                ElementsAre(HasSubstr("(numEntries <= VBIOS_MC_REGISTER_ARRAY_SIZE)")));

    // More than 20 value sets of the module.
    sim::VramInfo info = ThreeModules();
    // The registers are still the four of ThreeModules, two of them of kind 4, so two values a
    // block are right and the number of blocks is the one thing out of range.
    info.valueSets.assign(21, {.module = 0, .highestClock = 1, .values = {1, 2}});
    UseTable(kWmvantactrlVramInfoTable, sim::VramInfoTable(info));
    WM_VantaCtrl_MCRegisterTable table{};
    EXPECT_EQ(WM_VantaCtrl_InitializeMCRegTable(Manager(), 0, &table), WM_Result_Failed);
    EXPECT_THAT(LogLines("END_OF_REG_DATA_BLOCK"), SizeIs(1));

    // Data blocks without the closing header of 0 run into the table's end.
    std::vector<std::uint8_t> bytes = sim::VramInfoTable(ThreeModules());
    // Takes off the last four bytes, which are the closing header. The blocks before it stay
    // whole.
    bytes.resize(bytes.size() - 4);
    // Bytes 0 and 1 are the table's size, low byte first. They have to follow the shortened data,
    // or the header would still claim the bytes that were cut off and the walk would not meet the
    // end where the test wants it.
    bytes[0] = static_cast<std::uint8_t>(bytes.size());
    bytes[1] = static_cast<std::uint8_t>(bytes.size() >> 8);
    UseTable(kWmvantactrlVramInfoTable, bytes);
    table = {};
    EXPECT_EQ(WM_VantaCtrl_InitializeMCRegTable(Manager(), 0, &table), WM_Result_Failed);
    // One line is from the 21 value sets and one from this table, since the log is not emptied in
    // between.
    EXPECT_THAT(LogLines("END_OF_REG_DATA_BLOCK"), SizeIs(2));

    // A module of size 0 ends the walk; a module shorter than its fixed part has no ranges.
    bytes = sim::VramInfoTable(ThreeModules());
    // The first module starts at byte 20 and has its size in its bytes 4 and 5. Module 1 is asked
    // for below, so the walk must get past module 0, and a size of 0 gives it no way on.
    bytes[20 + 4] = bytes[20 + 5] = 0;
    UseTable(kWmvantactrlVramInfoTable, bytes);
    WM_VantaCtrl_MemoryInfo memory{};
    EXPECT_EQ(WM_VantaCtrl_GetMemoryInfo_V21(Manager(), 1, &memory), WM_Result_Failed);
    EXPECT_THAT(LogLines("Zero size module."), SizeIs(1));
    sim::VramInfo quillet = ThreeModules();
    quillet.formatRevision = 1;
    bytes = sim::VramInfoTable(quillet);
    // The two 20s are unrelated: the index counts from the start of the first module at byte 20,
    // and the value written is the module's new size in bytes.
    bytes[20 + 4] = 20;
    UseTable(kWmvantactrlVramInfoTable, bytes);
    WM_VantaCtrl_MClkRangeTable ranges{};
    EXPECT_EQ(WM_VantaCtrl_Quillet_GetMClKRangeTable(Manager(), 0, 0, &ranges), WM_Result_Failed);
    // Counted over the whole test: one line came from the list of 33 registers, and three more
    // have been added since. A new failing case placed above changes this number.
    EXPECT_THAT(LogLines("Invalid VramInfo table."), SizeIs(4));

    // A module with more ranges than the caller's record holds gives the first 16.
    sim::VramInfo wide;
    wide.formatRevision = 1;
    wide.modules = {{.memoryType = 5, .vendor = 1, .rangeWords = {}}};
    for (std::uint32_t i = 0; i < 20; ++i) {
        // Each range has a value of its own, so the test can tell which ones were kept: entry 15
        // must be 10000 + 15, the sixteenth of the 20.
        wide.modules[0].rangeWords.push_back(10000 + i);
    }
    UseTable(kWmvantactrlVramInfoTable, sim::VramInfoTable(wide));
    ranges = {};
    // Too many ranges are cut off and the call still succeeds. Too many voltage entries or
    // registers, in contrast, make their services fail.
    ASSERT_EQ(WM_VantaCtrl_Quillet_GetMClKRangeTable(Manager(), 0, 0, &ranges), WM_Result_OK);
    EXPECT_EQ(ranges.count, WM_VANTACTRL_MAX_MCLK_RANGES);
    EXPECT_EQ(ranges.rangeWords[15], 10015u);
}

// Profiling: 3 VDDC ids and 2 VDDCI ids, two leakage bins; both arrays have rows of 3.
TEST_F(VbiosServices, ProfiledLeakageVoltagesByBinAndVirtualId)
{
    // The voltages are stored row by row, one row for each bin, and the position is bin x row
    // length + id index. The row length is the number of VDDC ids, 3, for the VDDCI array too,
    // although there are two VDDCI ids. That leaves a third column, 820 and 870, which no id
    // reaches.
    const sim::AsicProfiling profiling{.binLimits = {100, 200},
                                       .vddcIds = {0xFF01, 0xFF02, 0xFF03},
                                       .vddcVoltages = {900, 910, 920, 1000, 1010, 1020},
                                       .vddciIds = {0xFF02, 0xFF03},
                                       .vddciVoltages = {800, 810, 820, 850, 860, 870}};
    struct Case {
        std::uint16_t id;
        std::uint16_t leakage;
        std::uint16_t vddc;
        std::uint16_t vddci;
    };
    // Leakage 150 is above the first limit, 100, and within the second, 200, so it is bin 1. Id
    // 0xFF03 is VDDC index 2, position 1 x 3 + 2 = 5, which is 1020. A leakage equal to a limit
    // belongs to that bin, as 100 shows by giving 900 from bin 0. The two ids lists are searched
    // apart, so 0xFF02 is index 1 for VDDC, 910, and index 0 for VDDCI, 800.
    const Case cases[] = {
        {0xFF03, 150, 1020, 860},                       // VDDCI bin 1, id index 1: array position 4
        {0xFF01, 100, 900, 0},                          // not a VDDCI id
        {0xFF02, 50, 910, 800},   {0xFF02, 201, 0, 0},  // above every bin
        {0xFF04, 150, 0, 0},
    };
    UseTable(kProfilingTable, sim::AsicProfilingTable(profiling));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << std::dec << c.leakage);
        // Starting from 1 shows that a 0 is written where there is no voltage. The result is OK in
        // those cases as well, so a caller must test the voltages for 0.
        std::uint16_t vddc = 1;
        std::uint16_t vddci = 1;
        EXPECT_EQ(
            WM_VantaCtrl_GetProfiledLeakageVoltages(Manager(), &vddc, &vddci, c.id, c.leakage),
            WM_Result_OK);
        EXPECT_EQ(vddc, c.vddc);
        EXPECT_EQ(vddci, c.vddci);
    }
    // A VDDCI id whose index is past the rows (as long as the VDDC id list) has no voltage.
    const sim::AsicProfiling narrow{.binLimits = {100},
                                    .vddcIds = {0xFF01},
                                    .vddcVoltages = {900},
                                    .vddciIds = {0xFF01, 0xFF02},
                                    .vddciVoltages = {800, 810}};
    UseTable(kProfilingTable, sim::AsicProfilingTable(narrow));
    std::uint16_t vddc = 1;
    std::uint16_t vddci = 1;
    EXPECT_EQ(WM_VantaCtrl_GetProfiledLeakageVoltages(Manager(), &vddc, &vddci, 0xFF02, 50),
              WM_Result_OK);
    EXPECT_EQ(vddc, 0);
    // One VDDC id means rows of one. Id 0xFF02 is VDDCI index 1 and lies outside its row, so the
    // 810 stored at position 1 must not be returned, since that place belongs to a next bin.
    EXPECT_EQ(vddci, 0);

    // Tables before format 2 or content revision 1 are not read.
    for (const auto& [format, content] : {std::pair{1, 1}, std::pair{2, 0}}) {
        // Id 0xFF03 at leakage 150 gave 1020 and 860 from this same data above, so the zeros below
        // are due to the revision alone. The casts are there because the pairs hold int.
        sim::AsicProfiling old = profiling;
        old.formatRevision = static_cast<std::uint8_t>(format);
        old.contentRevision = static_cast<std::uint8_t>(content);
        UseTable(kProfilingTable, sim::AsicProfilingTable(old));
        vddc = 1;
        vddci = 1;
        EXPECT_EQ(WM_VantaCtrl_GetProfiledLeakageVoltages(Manager(), &vddc, &vddci, 0xFF03, 150),
                  WM_Result_OK);
        EXPECT_EQ(vddc, 0);
        EXPECT_EQ(vddci, 0);
    }
}

TEST_F(VbiosServices, GpioPinsAreLookedUpByTheirId)
{
    // Two pins have the id 61, and the checks below expect the first, register 0x1944 with shift
    // 7.
    UseTable(kGpioPinTable,
             sim::GpioPinLookupTable({{0x1940, 3, 60}, {0x1944, 7, 61}, {0x1948, 9, 61}}));
    WM_VantaCtrl_GPIOPin pin{};
    ASSERT_TRUE(WM_VantaCtrl_GetWMAssignPin(Manager(), 61, &pin));
    EXPECT_EQ(pin.registerIndex, 0x1944);
    EXPECT_EQ(pin.bitShift, 7);
    EXPECT_FALSE(WM_VantaCtrl_GetWMAssignPin(Manager(), 62, &pin));
    // 61 + 0x100 has the same low byte as 61. The look-up must compare the whole id and not cut it
    // to a byte, or this would find a pin.
    EXPECT_FALSE(WM_VantaCtrl_GetWMAssignPin(Manager(), 61 + 0x100, &pin));

    UseImage(BaseImage().RemoveDataTable(kGpioPinTable));
    EXPECT_FALSE(WM_VantaCtrl_GetWMAssignPin(Manager(), 61, &pin));
    // The ids not found above add no such line, because the table was there. The message is for a
    // missing table alone.
    EXPECT_THAT(LogLines("Could not find GPIO lookup Table in BIOS."), SizeIs(1));
}

// The command tables of the tests keep the request's first two dwords in registers 0x40 and
// 0x41 and answer fixed bytes: dword 0 0x9ABCDEF1, dword 1 0x0B173505 (bytes 4 to 7: 05 35 17
// 0B), dword 2 0x00C0B0A0.
constexpr const char* kAnswerSource =
    "MOVE reg[0x40], ps[0]\nMOVE reg[0x41], ps[1]\n"
    "MOVE ps[0], 0x9ABCDEF1\nMOVE ps[1], 0x0B173505\nMOVE ps[2], 0x00C0B0A0\nEND\n";

TEST_F(VbiosServices, CommandTableAnswersAreDecodedFieldByField)
{
    // One script serves four command tables, so the services are told apart by the request they
    // send and by how they cut up the same answer.
    UseImage(BaseImage()
                 .SetCommandTableSource(60, kAnswerSource)
                 .SetCommandTableSource(70, kAnswerSource)
                 .SetCommandTableSource(63, kAnswerSource)
                 .SetCommandTableSource(10, kAnswerSource));
    // Reads registers 0x40 and 0x41 at byte addresses 0x100 and 0x104. They hold the latest
    // command's request, so each check must come straight after its call.
    const auto request = [] { return std::pair{GpuOn().Peek(0x100), GpuOn().Peek(0x104)}; };

    WM_VantaCtrl_ClockDividers dividers{};
    ASSERT_EQ(WM_VantaCtrl_ComputeClockDividers(Manager(), 0, &dividers), WM_Result_OK);
    EXPECT_EQ(request(), std::pair(0u, 2u));
    EXPECT_EQ(dividers.postDivider, 0x0Bu);
    // Bytes 5 and 6 of the answer are 0x35 and 0x17, read low byte first as 0x1735. The bytes on
    // either side give the other two dividers.
    EXPECT_EQ(dividers.feedbackDivider, 0x1735u);
    EXPECT_EQ(dividers.referenceDivider, 0x05u);
    EXPECT_EQ(dividers.feedbackBit0, 1u);

    WM_VantaCtrl_EngineClockDividers engine{};
    ASSERT_EQ(WM_VantaCtrl_ComputeEngineClockDividers(Manager(), 0x12345678, &engine),
              WM_Result_OK);
    // The clock is wider than 24 bits here and is not refused, unlike in SetEngineClock below:
    // 0x12345678 goes out as 0x02345678.
    EXPECT_EQ(request(), std::pair(0x02345678u, 0u));
    EXPECT_EQ(engine.postDivider, 0x35u);
    EXPECT_EQ(engine.referenceDivider, 0x05u);
    // Byte 6 of the answer is 0x17, binary 00010111. Bits 0 and 2 are both set, so the plain flag
    // is 1 and the inverted one is 0.
    EXPECT_EQ(engine.flagBit0, 1u);
    EXPECT_EQ(engine.notFlagBit2, 0u);

    WM_VantaCtrl_MemoryClockDividers memory{};
    ASSERT_EQ(WM_VantaCtrl_ComputeMemoryClockDividers(Manager(), 100000, 1, &memory), WM_Result_OK);
    EXPECT_EQ(request(), std::pair(0x01000000u | 100000, 0x00010000u));
    EXPECT_EQ(memory.postDivider, 0x35u);
    // Dword 0 is split into halves. The upper, 0x9ABC, gives its low 12 bits, 0xABC, and the
    // lower, 0xDEF1, its low 14 bits, 0x1EF1. The first is placed above the second.
    EXPECT_EQ(memory.feedback, 0xABCu << 14 | 0x1EF1u);
    EXPECT_EQ(memory.referenceDivider, 0x05u);
    EXPECT_EQ(memory.flagBit0, 1u);
    EXPECT_EQ(memory.notFlagBit2, 0u);
    EXPECT_EQ(memory.vcoMode, 1u);

    for (const bool ex : {false, true}) {
        SCOPED_TRACE(ex ? "GetClockDividersEx" : "ComputeEnginePLLDividers");
        WM_VantaCtrl_EnginePLLDividers pll{};
        // All bits are set beforehand so that the check can see which ones the service replaces:
        // the low 26 are new, and the top 6 stay as 0xFC000000.
        pll.feedback = 0xFFFFFFFF;
        ASSERT_EQ(ex ? WM_VantaCtrl_GetClockDividersEx(Manager(), 60000, &pll)
                     : WM_VantaCtrl_ComputeEnginePLLDividers(Manager(), 60000, &pll),
                  WM_Result_OK);
        // The two services decode the answer alike and differ in the request's top byte, 0x01 for
        // ComputeEnginePLLDividers and 0 for GetClockDividersEx.
        EXPECT_EQ(request().first, (ex ? 0u : 0x01000000u) | 60000);
        EXPECT_EQ(pll.dividerId, 0x9Au);
        EXPECT_EQ(pll.clock, 0xBCDEF1u);
        // Here the halves come from dword 1, 0x0B173505: 12 bits of the upper, 0xB17, are placed
        // above 14 bits of the lower, 0x3505.
        EXPECT_EQ(pll.feedback, 0xFC000000u | 0xB17u << 14 | 0x3505u);
        // The last three fields are the low bytes of dword 2, 0x00C0B0A0, taken from the lowest
        // up.
        EXPECT_EQ(pll.referenceDivider, 0xA0);
        EXPECT_EQ(pll.vcoMultiplier, 0xB0);
        EXPECT_EQ(pll.answerByte10, 0xC0);
    }
    WM_VantaCtrl_DividerId id{};
    ASSERT_EQ(WM_VantaCtrl_GetClockDividerId(Manager(), 70000, &id), WM_Result_OK);
    EXPECT_EQ(request().first, 70000u);
    EXPECT_EQ(id.dividerId, 0x9Au);
    EXPECT_EQ(id.clock, 0xBCDEF1u);

    WM_VantaCtrl_MemoryClockParameters parameters{};
    // Same method as for the PLL dividers, but here 24 bits are replaced and the top byte stays
    // 0xFF.
    parameters.feedback = 0xFFFFFFFF;
    ASSERT_EQ(WM_VantaCtrl_ComputeMemoryClockParameters(Manager(), 125000, 1, &parameters),
              WM_Result_OK);
    EXPECT_EQ(request(), std::pair(125000u, 0x00010000u));
    // Both halves give 12 bits, and their order is the reverse of ComputeMemoryClockDividers: the
    // lower half's 0xEF1 goes above the upper half's 0xABC.
    EXPECT_EQ(parameters.feedback, 0xFF000000u | 0xEF1u << 12 | 0xABCu);
    EXPECT_EQ(parameters.postDivider, 0x35u);
    EXPECT_EQ(parameters.bandwidthControl, 0x0Bu);
    EXPECT_EQ(parameters.dllSpeed, 0x05u);
    // This field and the three after it share byte 6, 0x17: bits 0 and 1 give 3, bit 2 gives 1,
    // bit 3 gives 0 and bit 4 gives 1.
    EXPECT_EQ(parameters.vcoMode, 3u);
    EXPECT_EQ(parameters.yclkSelect, 1u);
    EXPECT_EQ(parameters.flagBit3, 0u);
    EXPECT_EQ(parameters.flagBit4, 1u);

    // The second clock is passed with bits set in its top byte. They must not reach the command,
    // whose second dword is expected to be 90000 alone.
    EXPECT_EQ(WM_VantaCtrl_SetDRAMTiming(Manager(), 60000, 0x0F000000u | 90000), WM_Result_OK);
    EXPECT_EQ(request(), std::pair(0x02000000u | 60000, 90000u));
    EXPECT_EQ(WM_VantaCtrl_ProgramMemorySettings(Manager(), 90000), WM_Result_OK);
    EXPECT_EQ(request(), std::pair(0x01000000u | 90000, 0u));
    // The largest clock that fits in 24 bits is accepted. The next value up, 0x1000000, is refused
    // below.
    EXPECT_EQ(WM_VantaCtrl_SetEngineClock(Manager(), 0xFFFFFF), WM_Result_OK);
    EXPECT_EQ(request(), std::pair(0xFFFFFFu, 0u));

    // A clock past 24 bits is refused before the command runs.
    const std::size_t runs = LogLines("CMD TABLE NAME = SetEngineClock").size();
    EXPECT_EQ(WM_VantaCtrl_SetEngineClock(Manager(), 0x1000000), WM_Result_Failed);
    EXPECT_THAT(LogLines("Engine clock frequency is out of range!"), SizeIs(1));
    EXPECT_THAT(LogLines("CMD TABLE NAME = SetEngineClock"), SizeIs(runs));

    // A command that fails leaves the outputs as they were.
    UseImage(BaseImage().SetCommandTableSource(60, kWmvantactrlFailingSource));
    // Four different values replace the earlier answers, so a field that was cleared, swapped or
    // written by the failed call would show.
    dividers = {1, 2, 3, 4};
    EXPECT_EQ(WM_VantaCtrl_ComputeClockDividers(Manager(), 0, &dividers), WM_Result_Failed);
    EXPECT_EQ(dividers.postDivider, 1u);
    EXPECT_EQ(dividers.feedbackBit0, 4u);
}

// Command 58: bits 7, 6, 5 of the answer's second byte are capabilities 0:19, 0:20, 0:21, its
// low nibble the platform nibble.
TEST_F(VbiosServices, ThePlatformConfigurationAnswerSetsCapabilities)
{
    // 0xA5 is binary 10100101: bits 7 and 5 are set and bit 6 is clear, so the middle capability
    // must stay off while its neighbours come on. The low nibble is 5.
    UseImage(BaseImage().SetCommandTableSource(58, "MOVE ps[0][15:8], 0xA5\nEND\n"));
    ASSERT_EQ(WM_VantaCtrl_ReadPlatformConfiguration(Manager()), WM_Result_OK);
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(0, 19)));
    EXPECT_FALSE(ZYM_IsCapSet(Manager(), ZYM_CAP(0, 20)));
    EXPECT_TRUE(ZYM_IsCapSet(Manager(), ZYM_CAP(0, 21)));
    EXPECT_EQ(Manager()->platformDescriptor.vbiosPlatformNibble, 5u);
}

}  // namespace
