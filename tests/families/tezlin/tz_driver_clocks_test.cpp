// The driver-backed clocks of a Tezlin APU whose display driver runs the power states: an engine
// clock set through the clock exports programs the divider, then goes into every state of the
// power-state table, which is uploaded to the driver before the driver restarts its power-state
// handling (and, in doing so, writes the SCLK divider of its state through the SMU pair). The
// restore uploads the video BIOS table and restarts the driver; multimedia clocks are uploaded
// without a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/tezlin/tezlin_wattmode_clock_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_clock.h"
#include "pravik/platform/display_protocol.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tezlin/tezlin_gnb_board.h"
#include "tests/families/tezlin/tezlin_table.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

constexpr std::uint32_t kSclkId = 0;
constexpr std::uint32_t kVclkId = 5;
constexpr std::uint32_t kEclkId = 6;
constexpr std::uint32_t kSclkControl = 0xC050008C;
// The SCLK divider the driver programs when it restarts: DID 36 of the 3600 MHz PLL, 400 MHz.
constexpr std::uint32_t kDriverSclkDid = 36;
constexpr std::uint32_t kDriverSclk = 40000;
// The VDDC index of the boot-up table's highest non-boot voltage (VDDC 28, 1.375 V).
constexpr std::uint32_t kHighestVddc = 28;
const std::string kUpload = "code=0xC08004";
const std::string kRestart = "code=0xC0000E";
const std::string kDriverDividerWrite = "WRITE direct offset=0x20C value=0x24";

// The APU with the test table in its image and in the driver's copy; the driver answers the
// escape codes of results with those results.
DeviceHandle StartDriverBoard(const nlohmann::json& results = nlohmann::json::object())
{
    TezlinBoard board = TezlinGnbBoard();
    board.block["smu"][HexKey(kTezlinCurrentDids)] = (16u << 8) | 24u;  // SCLK /4, LCLK /6
    (*board.image)["dataTables"] = {{"15", TezlinTableBytes()}};
    nlohmann::json powerStates = {{"levels", 4},
                                  {"table", HexBytes(TezlinTableBytes())},
                                  {"current", 1},
                                  {"restart_writes",
                                   {{HexKey(kBoardRegisterBar + 0x208), HexKey(kSclkControl)},
                                    {HexKey(kBoardRegisterBar + 0x20C), HexKey(kDriverSclkDid)}}}};
    board.machineSections["display_driver"] = {{"adapters",
                                                {{{"index", 0},
                                                  {"bus", 1},
                                                  {"device", 0},
                                                  {"function", 0},
                                                  {"power_states", powerStates},
                                                  {"results", results}}}}};
    return board.Start();
}

sim::DisplayAdapter& Adapter()
{
    return *sim::ActiveMachine()->DisplayDriver().Adapter(0);
}

CTezlinWattmodeClockControl& DriverClocks()
{
    return dynamic_cast<CTezlinWattmodeClockControl&>(
        *TezlinBoard::Device().GetWattmodeClockControl());
}

std::uint32_t CurrentSclkDid()
{
    return (TezlinBoard::Registers().Smu().Read(kTezlinCurrentDids) >> 8) & 0x7F;
}

// The index of the first trace line from line from on that holds the text; npos without one.
std::size_t TraceLineOf(const std::string& text, std::size_t from)
{
    const std::vector<std::string> lines = TraceLines();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return std::string::npos;
}

// The engine clock and VDDC index of every level of the performance mode in an upload.
struct Levels {
    std::vector<std::uint32_t> clocks;
    std::vector<std::uint32_t> vddc;
};

Levels PerformanceLevels(const std::vector<std::uint8_t>& upload)
{
    TezlinTable table(nullptr, upload);
    Levels levels;
    for (std::uint32_t level = 0; level < 3; ++level) {
        levels.clocks.push_back(table->GetEngineClock(1, level));
        levels.vddc.push_back(table->GetVDDC(1, level));
    }
    return levels;
}

TEST(TZDriverClocks, SclkGoesIntoEveryStateAndTheDriverRestarts)
{
    const DeviceHandle handle = StartDriverBoard();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kSclkId, 30000, 0), PRAVIK_RESULT_OK);
    ASSERT_THAT(Adapter().uploads, SizeIs(1));
    EXPECT_EQ(Adapter().restarts, 1u);
    const Levels levels = PerformanceLevels(Adapter().uploads[0]);
    EXPECT_EQ(levels.clocks, (std::vector<std::uint32_t>(3, 30005))) << "the clock and its margin";
    EXPECT_EQ(levels.vddc, (std::vector<std::uint32_t>(3, kHighestVddc)));
    // The divider first, then the upload, then the restart with the driver's divider write
    // (the driver's line follows what it did).
    const std::size_t divider = TraceLineOf("WRITE direct offset=0x20C value=0x30", from);
    const std::size_t upload = TraceLineOf(kUpload, from);
    const std::size_t driverWrite = TraceLineOf(kDriverDividerWrite, from);
    ASSERT_NE(divider, std::string::npos) << "DID 48";
    EXPECT_LT(divider, upload);
    EXPECT_LT(upload, driverWrite);
    EXPECT_EQ(TraceLineOf(kRestart, from), driverWrite + 1);
    EXPECT_EQ(CurrentSclkDid(), kDriverSclkDid);
}

// A restore uploads the video BIOS table as it was before the change, restarts the driver and
// reports the clock the driver's restart left in the divider.
TEST(TZDriverClocks, RestoreUploadsTheBootTableAndRestarts)
{
    const DeviceHandle handle = StartDriverBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kSclkId, 30000, 0), PRAVIK_RESULT_OK);
    std::uint32_t engine = 0;
    std::uint32_t memory = 0;
    ASSERT_EQ(PRAVIK_CLOCK_SetClocks(handle, 0, &engine, 0, &memory, PRAVIK_CLOCK_RESTORE),
              PRAVIK_RESULT_OK);
    ASSERT_THAT(Adapter().uploads, SizeIs(2));
    EXPECT_EQ(Adapter().uploads[1], TezlinTableBytes());
    EXPECT_EQ(Adapter().restarts, 2u);
    EXPECT_EQ(engine, kDriverSclk);
    EXPECT_THAT(LogLines("CTezlinWattmodeClockControl::SetClocks() restoring clocks."), SizeIs(1));
    EXPECT_THAT(LogLines("FAIL while"), SizeIs(0));
}

struct RefusalCase {
    const char* name;
    std::uint32_t refusedCode;
    std::uint32_t restarts;
    const char* failure;
};

class TZDriverRestoreRefused : public testing::TestWithParam<RefusalCase> {};

// A restore the driver refuses, at the upload or at the restart, fails and reports no clock;
// the restart is asked for also after a refused upload.
TEST_P(TZDriverRestoreRefused, FailsAndReportsNoClock)
{
    const RefusalCase& test = GetParam();
    const DeviceHandle handle = StartDriverBoard({{HexKey(test.refusedCode), 5}});
    ASSERT_NE(handle, 0u);
    std::uint32_t engine = 0xDEAD;
    std::uint32_t memory = 0xBEEF;
    EXPECT_NE(PRAVIK_CLOCK_SetClocks(handle, 0, &engine, 0, &memory, PRAVIK_CLOCK_RESTORE),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(engine, 0xDEADu);
    EXPECT_EQ(memory, 0xBEEFu);
    EXPECT_EQ(Adapter().restarts, test.restarts);
    EXPECT_THAT(TraceLines(kRestart), SizeIs(1));
    EXPECT_THAT(LogLines(std::string("CTezlinWattmodeClockControl::SetClocks() FAIL while ") +
                         test.failure),
                SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TZDriverRestoreRefused,
    testing::Values(RefusalCase{"Upload", platform::display::kWritePowerStateTable, 1,
                                "resetting to boot clocks."},
                    RefusalCase{"Restart", platform::display::kRestartPowerStates, 0,
                                "restarting wattmode."}),
    [](const auto& test) { return std::string(test.param.name); });

// An engine clock the driver will not take fails the export; the driver is still restarted.
TEST(TZDriverClocks, ARefusedUploadFailsTheSclkChange)
{
    const DeviceHandle handle =
        StartDriverBoard({{HexKey(platform::display::kWritePowerStateTable), 5}});
    ASSERT_NE(handle, 0u);
    EXPECT_NE(PRAVIK_CLOCK_SetClock(handle, kSclkId, 30000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Adapter().restarts, 1u);
    EXPECT_THAT(LogLines("(Error) CTezlinWattmodeClockControl::SetClocks() FAIL while setting "
                         "wattmode clocks."),
                SizeIs(1));
}

struct MultimediaCase {
    const char* name;
    std::uint32_t clockId;
    std::uint32_t clock;
    // The getter of the clock set, the performance mode's other level whose voltage finds the
    // clock's second record, and the getter of a clock kept (at level 1).
    std::uint32_t (CTezlinWattmodeTable::*changed)(std::uint32_t, std::uint32_t);
    std::uint32_t secondLevel;
    std::uint32_t (CTezlinWattmodeTable::*kept)(std::uint32_t, std::uint32_t);
    std::uint32_t keptClock;
};

class TZDriverMultimedia : public testing::TestWithParam<MultimediaCase> {};

// A multimedia clock set through the export goes into every state of the uploaded table with
// its margin, the other clocks as they were; the driver is not restarted.
TEST_P(TZDriverMultimedia, IsUploadedWithoutARestart)
{
    const MultimediaCase& test = GetParam();
    const DeviceHandle handle = StartDriverBoard();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, test.clockId, test.clock, 0), PRAVIK_RESULT_OK);
    ASSERT_THAT(Adapter().uploads, SizeIs(1));
    EXPECT_EQ(Adapter().restarts, 0u);
    TezlinTable uploaded(nullptr, Adapter().uploads[0]);
    EXPECT_EQ(((*uploaded).*test.changed)(1, 1), test.clock + 5);
    EXPECT_EQ(((*uploaded).*test.changed)(1, test.secondLevel), test.clock + 5);
    EXPECT_EQ(((*uploaded).*test.kept)(1, 1), test.keptClock);
    EXPECT_THAT(LogLines("CTezlinWattmodeClockControl::SetDriverMMClocks()"), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, TZDriverMultimedia,
    testing::Values(MultimediaCase{"Vclk", kVclkId, 45000, &CTezlinWattmodeTable::GetVCLK, 2,
                                   &CTezlinWattmodeTable::GetDCLK, 30000},
                    MultimediaCase{"Eclk", kEclkId, 45000, &CTezlinWattmodeTable::GetECLK, 0,
                                   &CTezlinWattmodeTable::GetVCLK, 40000}),
    [](const auto& test) { return std::string(test.param.name); });

struct EditCase {
    const char* name;
    std::uint32_t engineClock;
    std::uint8_t keepVddc;
    Levels expected;
};

class TZDriverEngineEdit : public testing::TestWithParam<EditCase> {};

// The control's own edit: an engine clock of 0 changes no clock, FamilyFlag2 keeps the VDDC
// indexes; the memory clock is never applied nor reported.
TEST_P(TZDriverEngineEdit, RaisesTheVoltagesUnlessKept)
{
    const EditCase& test = GetParam();
    ASSERT_NE(StartDriverBoard(), 0u);
    ClockFlags flags;
    flags.FamilyFlag2 = test.keepVddc;
    std::uint32_t engine = 0xDEAD;
    std::uint32_t memory = 0xBEEF;
    ASSERT_TRUE(DriverClocks().SetClocks(test.engineClock, &engine, 60000, &memory, flags));
    EXPECT_EQ(engine, test.engineClock);
    EXPECT_EQ(memory, 0xBEEFu);
    ASSERT_THAT(Adapter().uploads, SizeIs(1));
    EXPECT_EQ(Adapter().restarts, 1u);
    const Levels levels = PerformanceLevels(Adapter().uploads[0]);
    EXPECT_EQ(levels.clocks, test.expected.clocks);
    EXPECT_EQ(levels.vddc, test.expected.vddc);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, TZDriverEngineEdit,
    testing::Values(EditCase{"NoClock", 0, 0, {{30000, 40000, 50000}, {28, 28, 28}}},
                    EditCase{"KeptVddc", 35000, 1, {{35000, 35000, 35000}, {36, 32, 28}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TZDriverClocks, ReadsAndEncoderPairsAreNotSupported)
{
    ASSERT_NE(StartDriverBoard(), 0u);
    std::uint32_t engine = 0xDEAD;
    std::uint32_t memory = 0xBEEF;
    ClockGetFlags options;
    options.IncludeDPMClocks = 1;
    EXPECT_FALSE(DriverClocks().GetClocks(&engine, &memory, options));
    EXPECT_EQ(engine, 0xDEADu);
    EXPECT_EQ(memory, 0xBEEFu);
    EXPECT_THAT(LogLines("CTezlinWattmodeClockControl::GetClocks() - Not supported. Flags = "
                         "IncludeDPMClocks = 1"),
                SizeIs(1));
    EXPECT_FALSE(DriverClocks().SetDriverQVNClocks(20000, 20000));
    EXPECT_TRUE(DriverClocks().SetDriverEClock(20000));
    EXPECT_THAT(Adapter().uploads, SizeIs(1));
}

// SetSCLK fails when the driver does not restart, after the table went up.
TEST(TZDriverClocks, SetSclkFailsOnARefusedRestart)
{
    ASSERT_NE(StartDriverBoard({{HexKey(platform::display::kRestartPowerStates), 5}}), 0u);
    EXPECT_FALSE(DriverClocks().SetSCLK(35000, ClockFlags{}));
    EXPECT_THAT(Adapter().uploads, SizeIs(1));
    EXPECT_THAT(LogLines("(Error) CTezlinWattmodeClockControl::SetSCLK() - Failed while "
                         "restarting wattmode."),
                SizeIs(1));
}

// Without the driver's copy of the table the device builds no driver-backed control, and the
// divider alone sets the engine clock.
TEST(TZDriverClocks, WithoutTheDriverNoControlIsBuilt)
{
    TezlinBoard board = TezlinGnbBoard();
    board.block["smu"][HexKey(kTezlinCurrentDids)] = (16u << 8) | 24u;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kSclkId, 30000, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TezlinBoard::Device().GetWattmodeClockControl(), nullptr);
    EXPECT_THAT(LogLines("Wattmode support in driver not detected. "), SizeIs(1));
    EXPECT_EQ(CurrentSclkDid(), 48u);
}

// The shipped Tezlin with its display driver running its power states (the shipped driver
// declines them, so that the library's back end runs there): an engine clock goes up to it, and
// its restart leaves the SCLK divider of its state (DID 24, 600 MHz).
TEST(TZDriverClocks, TheShippedMachinesDriverTakesTheEngineClock)
{
    sim::Machine& machine = InstallShippedMachine("tezlin");
    machine.DisplayDriver().Adapter(0)->results.erase(platform::display::kPowerStateInfo);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_CLOCK_SetClock(handle, kSclkId, 45000, 0), PRAVIK_RESULT_OK);
    const sim::DisplayAdapter& adapter = *machine.DisplayDriver().Adapter(0);
    EXPECT_THAT(adapter.uploads, SizeIs(1));
    EXPECT_EQ(adapter.restarts, 1u);
    std::uint32_t clock = 0;
    ASSERT_EQ(PRAVIK_CLOCK_GetClock(handle, kSclkId, &clock), PRAVIK_RESULT_OK);
    EXPECT_EQ(clock, 60000u);
}

}  // namespace
}  // namespace pravik::test
