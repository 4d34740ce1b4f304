// The environment over the simulated display driver: which adapter a device is, the import of
// the driver's power-state table (bounded by what the driver reported and returned), ULPS,
// the driver's power-state calls, and the escapes with the multi-GPU entries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/tool_root.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/vbios_image_layout.h"
#include "pravik/device/wattmode_table.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/hex_bytes.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::HasSubstr;
using testing::SizeIs;

// Two states of one level each; the second has the higher clocks.
std::vector<std::uint8_t> Table(std::uint32_t engineClock)
{
    sim::WattmodeTableLayout layout;
    layout.headerSize = 40;
    layout.nonClockSize = 12;
    layout.states = {{0, {0}}, {1, {1}}};
    layout.clockInfos = {{30000, 15000, 900, 850, 0, 0}, {engineClock, 80000, 1100, 900, 0, 0}};
    layout.nonClockInfos = {{sim::kWattmodeBootState, 0, 90, 0, 0, 0, 0, 0},
                            {sim::kWattmodePerformanceClass, 0, 95, 0, 0, 0, 0, 0}};
    layout.formatRevision = 4;
    return sim::WattmodeTableBytes(layout);
}

// The test family's GPU at 1:0.0 with the table in its image, and the display driver's
// adapter 4 at its location holding the driver's copy (adapter fields merged over).
CGraphicsDevice& Start(nlohmann::json adapter = nlohmann::json::object())
{
    nlohmann::json entry = {{"index", 4}, {"bus", 1}, {"name", "\\\\.\\DISPLAY2"},
                            {"power_states", {{"levels", 2}, {"table", HexBytes(Table(60000))}}}};
    entry.update(adapter);
    ExtraMachineSections() = {{"display_driver", {{"adapters", {{{"index", 9}, {"bus", 2}}, entry}}}}};
    sim::VbiosImageBuilder builder;
    builder.SetPciIds(0x1002, kRegisterTestId).SetDataTable(sim::kVbiosWattmodeInfoTable, Table(50000));
    const std::vector<std::uint8_t> image = builder.Build();
    std::ofstream(vbios::DefaultImageFileName(kRegisterTestId), std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    FamilyScript().readImage = true;
    FamilyScript().withWattmodeTable = true;
    StartWithGpu();
    return DeviceAt();
}

CEnvironmentWin32& Environment()
{
    return static_cast<CEnvironmentWin32&>(*toolroot::Environment());
}

sim::DisplayAdapter& Adapter(int index)
{
    return *sim::ActiveMachine()->DisplayDriver().Adapter(index);
}

TEST(EnvironmentDisplayDriver, ImportsTheDriversTableOnceForTheMatchingAdapter)
{
    CGraphicsDevice& device = Start();
    EXPECT_TRUE(Environment().isDriverWattmodeControlSupported(&device));
    EXPECT_EQ(device.GetWattmodeTable()->GetEngineClock(1, 0), 60000u);
    const sDriverIDInfo record = Environment().GetDriverIDInfo(&device);
    EXPECT_STREQ(record.name, "\\\\.\\DISPLAY2");
    EXPECT_EQ(record.index, 4);
    EXPECT_EQ(record.bn, 1u);
    EXPECT_EQ(record.tableValid, 1);
    const std::size_t asked = TraceLines("yadx SEND").size();
    EXPECT_TRUE(Environment().isDriverWattmodeControlSupported(&device));
    EXPECT_THAT(TraceLines("yadx SEND"), SizeIs(asked));
    EXPECT_THAT(LogLines("Wattmode table brought in from the graphics driver's copy."), SizeIs(1));
}

TEST(EnvironmentDisplayDriver, WithoutTheLibraryFallsBackAndKeepsNoRecord)
{
    ExtraMachineSections() = nlohmann::json::object();
    FamilyScript().readImage = false;
    StartWithGpu();
    CGraphicsDevice& device = DeviceAt();
    EXPECT_FALSE(Environment().isDriverWattmodeControlSupported(&device));
    EXPECT_FALSE(Environment().isULPSEnabled(&device));
    std::uint32_t state = 0;
    EXPECT_FALSE(Environment().SetWMMode(&device, 1));
    EXPECT_FALSE(Environment().GetCurrentWMState(&device, &state));
    EXPECT_FALSE(Environment().RestartWattmode(&device));
    EXPECT_EQ(Environment().GetDriverIDInfo(&device).nameValid, 0);
    EXPECT_THAT(LogLines("(Error) Error loading Yadx library or no GFX adapters found."), SizeIs(1));
}

// A driver reporting more bytes than its table has hands over a table whose declared size is
// not what was returned, or a size past what the import may believe: refused, rebuilt from the
// video BIOS, and the record kept with tableValid 0 so the driver calls still reach it.
TEST(EnvironmentDisplayDriver, TableIsBoundedByTheReportedSizeAndTheReturnedBytes)
{
    std::vector<std::uint8_t> shortened = Table(60000);
    shortened.resize(shortened.size() - 8);
    CGraphicsDevice& device = Start({{"power_states", {{"levels", 2}, {"table", HexBytes(shortened)},
                                                       {"reported_size", shortened.size()}}}});
    EXPECT_FALSE(Environment().isDriverWattmodeControlSupported(&device));
    EXPECT_EQ(device.GetWattmodeTable()->GetEngineClock(1, 0), 50000u);
    EXPECT_THAT(LogLines("pWMTable->Initialize() failed"), SizeIs(1));
    EXPECT_EQ(Environment().GetDriverIDInfo(&device).tableValid, 0);
    const std::uint8_t bytes[4] = {};
    EXPECT_TRUE(Environment().WriteWattmodeTable(&device, bytes, 4, 1));
    EXPECT_THAT(Adapter(4).uploads, SizeIs(1));
}

TEST(EnvironmentDisplayDriver, AnImplausibleTableSizeIsNotAllocated)
{
    CGraphicsDevice& device = Start({{"power_states", {{"levels", 2}, {"reported_size", 0x7FFFFFFF}}}});
    EXPECT_FALSE(Environment().isDriverWattmodeControlSupported(&device));
    EXPECT_THAT(LogLines("Yadx.GetWMTableSize() call failed."), SizeIs(1));
    EXPECT_THAT(TraceLines("code=0xC08003"), testing::IsEmpty());
}

TEST(EnvironmentDisplayDriver, UlpsFollowsTheAdaptersAccessibility)
{
    CGraphicsDevice& device = Start({{"ulps", true}});
    EXPECT_TRUE(Environment().isULPSEnabled(&device));
    Adapter(4).ulps = false;
    EXPECT_FALSE(Environment().isULPSEnabled(&device));
    Adapter(9).activeResult = 3;
    EXPECT_FALSE(Environment().isULPSEnabled(&device));
    EXPECT_THAT(LogLines("(Warning) CEnvironmentWin32::isULPSEnabled() - Yadx.GetAdapterActive() failed"), SizeIs(1));
}

TEST(EnvironmentDisplayDriver, PowerStateCallsReachTheDevicesAdapter)
{
    CGraphicsDevice& device = Start({{"power_states", {{"levels", 2}, {"table", HexBytes(Table(60000))}, {"current", 1}}}});
    std::uint32_t state = 0;
    EXPECT_FALSE(Environment().GetCurrentWMState(&device, &state));
    ASSERT_TRUE(Environment().isDriverWattmodeControlSupported(&device));
    EXPECT_TRUE(Environment().GetCurrentWMState(&device, &state));
    EXPECT_EQ(state, 1u);
    EXPECT_TRUE(Environment().SetWMMode(&device, 0));
    EXPECT_TRUE(Environment().RestartWattmode(&device));
    EXPECT_THAT(Adapter(4).modes, testing::ElementsAre(1u));
    EXPECT_EQ(Adapter(4).restarts, 1u);
}

TEST(EnvironmentDisplayDriver, EscapeByIndexRewritesTheRecordsTarget)
{
    Start();
    Environment().LoadEscapeLibrary();
    sDriverIDInfo target{};
    std::strcpy(target.name, "\\\\.\\DISPLAY2");
    target.nameValid = 1;
    target.index = 5;
    target.useIndex = 1;
    std::vector<std::uint8_t> record(656);
    record[4] = 0x48;
    record[5] = 0x01;
    record[6] = 0x40;
    std::vector<std::uint8_t> reply(640);
    EXPECT_EQ(Environment().ExtEscapeAll(&target, 656, record.data(), 640, reply.data()), 0u);
    EXPECT_THAT(TraceLines("escape device=\\\\.\\DISPLAY2 code=0x400148 target=0x80500005"), SizeIs(1));
    EXPECT_EQ(Environment().ExtEscapeAll(nullptr, 656, record.data(), 640, reply.data()), 2u);
}

TEST(EnvironmentDisplayDriver, MultiGpuEntriesAreReadOnlyInsideTheReply)
{
    Start({{"multi_gpu", {{"secondaries", {{{"bus", 3}, {"device", 0}, {"function", 0}}}}}}});
    Environment().LoadEscapeLibrary();
    EXPECT_TRUE(Environment().DetectTandemax("\\\\.\\DISPLAY2"));
    EXPECT_FALSE(Environment().DetectTandemax("\\\\.\\DISPLAY7"));
    sDriverIDInfo out{};
    ASSERT_TRUE(Environment().GetTandemaxData("\\\\.\\DISPLAY2", 0, &out));
    EXPECT_EQ(out.bn, 3u);
    EXPECT_EQ(out.locationValid, 1);
    EXPECT_EQ(out.useIndex, 1);
    EXPECT_FALSE(Environment().GetTandemaxData("\\\\.\\DISPLAY2", 2, &out));
    // A driver claiming more entries than its reply holds: entry 9 would lie past it.
    Adapter(4).reportedSecondaries = 40;
    EXPECT_TRUE(Environment().GetTandemaxData("\\\\.\\DISPLAY2", 8, &out));
    EXPECT_FALSE(Environment().GetTandemaxData("\\\\.\\DISPLAY2", 9, &out));
    EXPECT_FALSE(Environment().GetTandemaxData("\\\\.\\DISPLAY2", -1, &out));
}

// Before version 6 there is no escape module: escapes go through a device context of the display
// device (escape 0x7306) without the location block, and the multi-GPU entry's adapter index
// comes from the driver's adapter-index escape for the entry's location.
TEST(EnvironmentDisplayDriver, OlderSystemsEscapeThroughTheDisplayDevice)
{
    ExtraMachineSections() = {
        {"os", {{"version", "5.1"}}},
        {"display_driver",
         {{"adapters",
           {{{"index", 4},
             {"bus", 1},
             {"name", "\\\\.\\DISPLAY2"},
             {"multi_gpu", {{"secondaries", {{{"bus", 3}, {"device", 0}, {"function", 0}}}}}}},
            {{"index", 6}, {"bus", 3}, {"name", "\\\\.\\DISPLAY3"}, {"escape_index", 6}}}}}}};
    StartWithGpu();
    Environment().LoadEscapeLibrary();
    EXPECT_THAT(TraceLines("display LOAD name=C:\\Windows\\System32\\dispesc"), testing::IsEmpty());
    EXPECT_TRUE(Environment().DetectTandemax("\\\\.\\DISPLAY2"));
    sDriverIDInfo out{};
    ASSERT_TRUE(Environment().GetTandemaxData("\\\\.\\DISPLAY2", 0, &out));
    EXPECT_EQ(out.bn, 3u);
    EXPECT_EQ(out.index, 6);
    EXPECT_EQ(out.useIndex, 1);
    const std::vector<std::string> escapes = TraceLines("escape device=\\\\.\\DISPLAY2");
    ASSERT_THAT(escapes, SizeIs(3));
    EXPECT_THAT(escapes[0], HasSubstr("code=0x400148 target=0x0 -> 0"));
    EXPECT_THAT(escapes[2], HasSubstr("code=0x400145"));
    EXPECT_THAT(escapes[2], testing::Not(HasSubstr("bus=")));
    EXPECT_THAT(LogLines("XP Escape call"), SizeIs(3));
    EXPECT_THAT(LogLines("Index to adapter is: 6"), SizeIs(1));
    sDriverIDInfo unnamed{};
    std::vector<std::uint8_t> record(656);
    std::vector<std::uint8_t> reply(640);
    EXPECT_EQ(Environment().ExtEscapeAll(&unnamed, 656, record.data(), 640, reply.data()), 1u);
    EXPECT_THAT(LogLines("No valid Device Name for XP Escape call"), SizeIs(1));
}

}  // namespace
}  // namespace pravik::test
