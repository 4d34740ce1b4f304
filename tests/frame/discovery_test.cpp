// Device discovery through the life-cycle exports, on simulated machines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "tests/support/discovery_fixture.h"

namespace {

using pravik::sim::DisplayFunction;
using pravik::sim::HostBridgeFunction;
using pravik::sim::PciBridgeFunction;
using pravik::sim::PciFunctionBuilder;
using pravik::test::InstallMachine;
using pravik::test::kFailingId;
using pravik::test::kImageFromFileId;
using pravik::test::kThrowingId;
using pravik::test::kULPSId;
using pravik::test::kUnbuildableId;
using pravik::test::kWorkingId;
using pravik::test::LogLines;
using pravik::test::LogLinesWith;
using pravik::test::MakerDisplay;
using testing::ElementsAre;
using testing::IsEmpty;

// The host bridge, one bridge per bus and one display function behind each.
std::vector<PciFunctionBuilder> BehindBridges(const std::vector<PciFunctionBuilder>& displays)
{
    std::vector<PciFunctionBuilder> functions{HostBridgeFunction(0x1022, 0x1450)};
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const auto bus = static_cast<std::uint8_t>(i + 1);
        functions.push_back(PciBridgeFunction(0, bus, bus, bus));
        functions.push_back(displays[i]);
    }
    return functions;
}

std::vector<DeviceHandle> EnumerateAll()
{
    std::vector<DeviceHandle> handles;
    DeviceHandle handle = 0;
    while (PRAVIK_EnumerateDevices(&handle) == PRAVIK_RESULT_OK) {
        handles.push_back(handle);
    }
    return handles;
}

std::uint32_t DeviceCount()
{
    std::uint32_t count = 99;
    EXPECT_EQ(PRAVIK_GetDeviceCount(&count), PRAVIK_RESULT_OK);
    return count;
}

TEST(Discovery, MixedMachineKeepsOnlyDevicesThatInitialise)
{
    InstallMachine(BehindBridges({
        MakerDisplay(1, kWorkingId),
        DisplayFunction(2, 0, 0, 0x10DE, 0x1234),
        MakerDisplay(3, kFailingId),
        MakerDisplay(4, kULPSId),
        MakerDisplay(5, kWorkingId),
        MakerDisplay(6, 0x9902),
        MakerDisplay(7, kUnbuildableId),
    }));
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK) << error;

    EXPECT_EQ(DeviceCount(), 2u);
    CTool& tool = CTool::Instance();
    EXPECT_EQ(tool.GetDevice(0)->GetBusNumber(), 1);
    EXPECT_EQ(tool.GetDevice(1)->GetBusNumber(), 5);
    EXPECT_EQ(tool.GetDevice(1)->GetDeviceIndex(), 1u) << "failed devices gave their index back";
    EXPECT_EQ(tool.GetActiveDevice(), tool.GetDevice(0));
    EXPECT_EQ(tool.GetVGADeviceCount(), 7u);

    EXPECT_THAT(LogLinesWith("Device initialization failed"),
                ElementsAre("(Error) Device initialization failed - (0x03,0x00,0x00) 0x0ff1",
                            "(Error) Device initialization failed - (0x04,0x00,0x00) 0x0ff3"));
    EXPECT_THAT(LogLinesWith("CToolException occurred"),
                ElementsAre("(Error) CTool::EnumerateDevices(), CToolException occurred : test "
                            "device cannot be built"));
    EXPECT_THAT(LogLinesWith("Zeb device"), testing::SizeIs(6)) << "the foreign display is skipped";

    std::uint32_t parked[4] = {};
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_GetULPSEnabledList(parked, &count), PRAVIK_RESULT_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(parked[0], 1u) << "the position it held in the list";
    EXPECT_THAT(LogLinesWith("ULPS enabled device detected"),
                ElementsAre("(Debug) ULPS enabled device detected! DeviceID = 0x0ff3"));
}

TEST(Discovery, ListReportsGiveTheHandlesOfDevicesWithImagesFromFiles)
{
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId), MakerDisplay(2, kImageFromFileId)}));
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    CTool& tool = CTool::Instance();
    std::uint32_t handles[2] = {};
    std::uint32_t count = 9;

    EXPECT_TRUE(tool.GetROMReadFromFileList(handles, &count));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(handles[0], tool.GetDeviceHandle(1));
    EXPECT_EQ(PRAVIK_GetReadROMFailedList(handles, &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(PRAVIK_GetULPSEnabledList(handles, &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 0u);
    EXPECT_THAT(LogLinesWith("detected! DeviceID"),
                ElementsAre("(Debug) ROM read from file detected! DeviceID = 0x0ff5"));
}

TEST(Discovery, BusEndAndSystemQueriesGoToTheToolRootAndItsEnvironment)
{
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId)}));
    EXPECT_EQ(PRAVIK_SetPCIBusEnd(300), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLinesWith("SetEndOfBusNo"),
                ElementsAre("(Error) CTool::SetEndOfBusNo() - bus_no = 300 out of range"));
    EXPECT_EQ(PRAVIK_SetPCIBusEnd(1), PRAVIK_RESULT_OK);
    char error[255] = {};
    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_FAILED) << "the scan ends before bus 1";

    for (const std::uint32_t kind : {0u, 1u, 5u}) {
        char buffer[8] = "intact";
        EXPECT_EQ(PRAVIK_SYSTEM_GetInfo(kind, buffer, sizeof buffer), PRAVIK_RESULT_FAILED)
            << "kind " << kind << ": unknown, or a machine without system facts";
        EXPECT_STREQ(buffer, "intact");
    }
    // No display driver is present, so the driver's setting cannot be written.
    EXPECT_EQ(PRAVIK_EnableULPS(1, 0, 0, 0), PRAVIK_RESULT_FAILED);
}

TEST(Discovery, LogsEachFunctionInDiscoveryOrder)
{
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId)}));
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);

    std::vector<std::string> discovery;
    for (const std::string& line : ToolLogLines()) {
        if (line.find("CTool") != std::string::npos ||
            line.find("Enumerate") != std::string::npos ||
            line.find("Construct") != std::string::npos) {
            discovery.push_back(line);
        }
    }
    EXPECT_THAT(
        discovery,
        ElementsAre("(Debug) CTool()::CTool() - complete.", "(Debug) Enumerate Devices()",
                    "(Debug) CTool::EnumerateDevices() - VGA compatible device detected, bn "
                    "= 1, dn = 0, VGA devices so far = 1",
                    "(Debug) CTool::EnumerateDevices() Zeb device, bn = 1, dn = 0, Device "
                    "ID = 0ff0",
                    "(Debug) CTool::DetectDevice() - (0x01,0x00,0x00) 0x0ff0",
                    "(Debug) CTool::DetectDevice : RegBase = 0x00000000f0010000",
                    "(Debug) CTool::DetectDevice : MemBase = 0x00000000c1000000",
                    "(Debug) CTool::DetectDevice : IoBase = 0x0000000000000000",
                    "(Debug) Construct Device Object",
                    "(Debug) CTool::EnumerateDevices() - complete"));
}

TEST(Discovery, NoSupportedDeviceFailsWithoutWalkingTwice)
{
    InstallMachine({HostBridgeFunction(0x8086, 0x1234), DisplayFunction(0, 2, 0, 0x10DE, 0x1234),
                    PciBridgeFunction(0, 1, 1, 1), MakerDisplay(1, 0x7100),
                    PciBridgeFunction(0, 3, 2, 2), MakerDisplay(2, kFailingId)});
    char error[255];
    std::memset(error, 'x', sizeof error);
    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(error, "No valid devices found!");
    EXPECT_EQ(error[254], '\0') << "the rest of the buffer is zero-filled";
    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(error, "No valid devices found!");

    EXPECT_THAT(LogLinesWith("VGA compatible"), testing::SizeIs(3)) << "one walk only";
    EXPECT_THAT(LogLinesWith("already has been enumerated"),
                ElementsAre("(Debug) Enumerate Devices() - device already has been enumerated, "
                            "skipping this step.."));
    EXPECT_THAT(LogLinesWith("No valid devices"), testing::SizeIs(2));
    EXPECT_THAT(LogLinesWith("(Error) PRAVIK_Initialize() - no supported graphics device found"),
                testing::SizeIs(2))
        << "the outcome is an Error line";
    EXPECT_EQ(DeviceCount(), 0u);
    EXPECT_EQ(CTool::Instance().GetActiveDevice(), nullptr)
        << "the failed device made itself active before it was deleted";
}

// A device whose initialisation throws leaves the list like one that fails, and the
// exception ends the enumeration; the device before it stays.
TEST(Discovery, DeviceWhoseInitialisationThrowsNeverGetsAHandle)
{
    InstallMachine(BehindBridges(
        {MakerDisplay(1, kWorkingId), MakerDisplay(2, kThrowingId), MakerDisplay(3, kWorkingId)}));
    char error[255] = {};
    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(error, "test device initialisation threw");
    EXPECT_EQ(DeviceCount(), 1u);
    EXPECT_THAT(LogLinesWith("Device initialization failed"),
                ElementsAre("(Error) Device initialization failed - (0x02,0x00,0x00) 0x0ff2"));

    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK) << "the list is no longer empty";
    const std::vector<DeviceHandle> handles = EnumerateAll();
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(CTool::Instance().FindDeviceByHandle(handles[0])->GetBusNumber(), 1);
    EXPECT_THAT(pravik::test::Script().initialized, ElementsAre(kWorkingId, kThrowingId));
}

TEST(Discovery, EnumerationCursorRunsThroughTheListThenRestarts)
{
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId), MakerDisplay(2, kWorkingId)}));
    char error[255] = {};
    DeviceHandle handle = 0;
    EXPECT_EQ(PRAVIK_EnumerateDevices(&handle), PRAVIK_RESULT_FAILED) << "before initialisation";
    EXPECT_EQ(DeviceCount(), 0u);
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);

    DeviceHandle first = 0;
    DeviceHandle second = 0;
    EXPECT_EQ(PRAVIK_EnumerateDevices(&first), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_EnumerateDevices(&second), PRAVIK_RESULT_OK);
    handle = 77;
    EXPECT_EQ(PRAVIK_EnumerateDevices(&handle), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(handle, 77u) << "nothing written at the end";
    EXPECT_EQ(PRAVIK_EnumerateDevices(&handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(handle, first);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK) << "a second call only resets";
    EXPECT_EQ(EnumerateDevices(), first);
    EXPECT_EQ(EnumerateDevices(), second);
    EXPECT_EQ(EnumerateDevices(), 0u);
    EXPECT_EQ(EnumerateDevices(), first);
    EXPECT_EQ(DeInitializePravik(), PRAVIK_RESULT_OK);
    EXPECT_EQ(EnumerateDevices(), first);

    DeviceHandle byIndex = 0;
    EXPECT_EQ(PRAVIK_GetDevice(1, &byIndex), PRAVIK_RESULT_OK);
    EXPECT_EQ(byIndex, second);
    byIndex = 55;
    EXPECT_EQ(PRAVIK_GetDevice(2, &byIndex), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(byIndex, 55u);
    EXPECT_EQ(EnumerateDevices(), second) << "GetDevice leaves the cursor alone";
}

TEST(Discovery, FindDeviceReturnsListedHandleOrDetectsTheFunction)
{
    PciFunctionBuilder secondFunction = DisplayFunction(1, 0, 1, 0x1002, kWorkingId);
    secondFunction.Bar(2, "mem32", 0xF0100000, 0x10000);
    PciFunctionBuilder multiFunction = MakerDisplay(1, kWorkingId);
    multiFunction.Header(0, true);
    InstallMachine({HostBridgeFunction(0x1022, 0x1450), PciBridgeFunction(0, 1, 1, 1),
                    multiFunction, secondFunction});
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 1u) << "the walk takes function 0 only";
    const DeviceHandle listed = EnumerateDevices();

    DeviceHandle found = 0;
    EXPECT_EQ(PRAVIK_FindDevice(1, 0, 0, &found), PRAVIK_RESULT_OK);
    EXPECT_EQ(found, listed);
    found = 42;
    EXPECT_EQ(PRAVIK_FindDevice(257, 0, 0x100, &found), PRAVIK_RESULT_FAILED)
        << "bus and devfn are not cut to 8 bits";
    EXPECT_EQ(found, 42u);

    EXPECT_EQ(PRAVIK_FindDevice(1, 0, 1, &found), PRAVIK_RESULT_OK);
    EXPECT_NE(found, listed);
    EXPECT_EQ(DeviceCount(), 2u);
    EXPECT_EQ(CTool::Instance().GetVGADeviceCount(), 1u);

    found = 42;
    EXPECT_EQ(PRAVIK_FindDevice(9, 3, 2, &found), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(found, 0u) << "a failed search writes handle 0";
    EXPECT_THAT(LogLinesWith("cannot find a device"),
                ElementsAre("(Debug) PRAVIK_FindDevice(), cannot find a device at : bn = 9, dn = "
                            "3, fn = 2"));
    EXPECT_EQ(DeviceCount(), 2u);
}

TEST(Discovery, FindDeviceBeforeInitialiseCountsAsEnumerated)
{
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId), MakerDisplay(2, kWorkingId)}));
    DeviceHandle found = 0;
    ASSERT_EQ(PRAVIK_FindDevice(2, 0, 0, &found), PRAVIK_RESULT_OK);
    char error[255] = {};
    EXPECT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 1u) << "the list exists, so no walk";
    EXPECT_EQ(EnumerateDevices(), found);
}

TEST(Discovery, DeinitialiseWithFlag0x20RebuildsAndOldHandlesNameNoDevice)
{
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId)}));
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    const DeviceHandle old = EnumerateDevices();
    std::uint32_t value = 0;

    EXPECT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 1u) << "without flag 0x20 nothing changes";
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(old, 5, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLinesWith("names no device"), IsEmpty());

    PRAVIK_Configure(0x20);
    EXPECT_EQ(PRAVIK_DeInitialize(), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 0u);
    EXPECT_EQ(CTool::Instance().GetActiveDevice(), nullptr);
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 1u);
    const DeviceHandle fresh = EnumerateDevices();
    EXPECT_NE(fresh, old);

    value = 7;
    pravik::test::Script().statusFlag = true;
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(old, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(fresh, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(0x7FFF1234, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLinesWith("names no device"),
                ElementsAre(testing::HasSubstr("PRAVIK_DEVICE_GetStatus() - handle 0x"),
                            "(Error) PRAVIK_ERROR : PRAVIK_DEVICE_GetStatus() - handle 0x7fff1234 "
                            "names no device"));
    EXPECT_THAT(LogLinesWith("PCIDeviceManager::DetectDevices - scanning"), testing::SizeIs(2))
        << "the PCI tree is scanned again";
}

// Each handle of a list of several devices makes its own device the active one, whichever
// was active before; a handle given before the library started names no device.
TEST(Discovery, EveryHandleActivatesItsOwnDeviceAndNoneDoesBeforeTheStart)
{
    InstallMachine(BehindBridges(
        {MakerDisplay(1, kWorkingId), MakerDisplay(2, kWorkingId), MakerDisplay(3, kWorkingId)}));
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(1, 5, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLinesWith("names no device"),
                ElementsAre("(Error) PRAVIK_ERROR : PRAVIK_DEVICE_GetStatus() - handle 0x00000001 "
                            "names no device"));

    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK) << error;
    ASSERT_EQ(DeviceCount(), 3u);
    pravik::test::Script().statusFlag = true;
    for (const std::uint32_t index : {2u, 0u, 1u, 2u}) {
        DeviceHandle handle = 0;
        ASSERT_EQ(PRAVIK_GetDevice(index, &handle), PRAVIK_RESULT_OK);
        EXPECT_EQ(PRAVIK_DEVICE_GetStatus(handle, 1, &value), PRAVIK_RESULT_OK) << index;
        EXPECT_EQ(CTool::Instance().GetActiveDevice(), CTool::Instance().GetDevice(index)) << index;
    }
    EXPECT_THAT(LogLinesWith("names no device"), testing::SizeIs(1));
}

struct StatusCase {
    const char* name;
    std::uint32_t kind;
    std::optional<bool> flag;
    std::optional<double> value;
    std::optional<bool> inBaco;
    ExportResult result;
    std::uint32_t written;
};

TEST(Discovery, DeviceStatusKinds)
{
    const std::vector<StatusCase> cases = {
        {"flag set", 1, true, {}, {}, PRAVIK_RESULT_OK, 1},
        {"flag clear", 1, false, {}, {}, PRAVIK_RESULT_OK, 2},
        {"no flag", 1, {}, {}, {}, PRAVIK_RESULT_NOT_SUPPORTED, 99},
        {"in BACO", 2, {}, {}, true, PRAVIK_RESULT_OK, 1},
        {"out of BACO", 2, {}, {}, false, PRAVIK_RESULT_OK, 2},
        {"no BACO control", 2, {}, {}, {}, PRAVIK_RESULT_NOT_SUPPORTED, 99},
        {"ratio", 3, {}, 0.456, {}, PRAVIK_RESULT_OK, 45},
        {"negative ratio", 3, {}, -0.019, {}, PRAVIK_RESULT_OK, 0xFFFFFFFFu},
        {"no ratio", 3, {}, {}, {}, PRAVIK_RESULT_NOT_SUPPORTED, 99},
        {"unknown kind", 5, true, 1.0, true, PRAVIK_RESULT_FAILED, 99},
    };
    InstallMachine(BehindBridges({MakerDisplay(1, kWorkingId)}));
    char error[255] = {};
    for (const StatusCase& c : cases) {
        pravik::test::Script().statusFlag = c.flag;
        pravik::test::Script().statusValue = c.value;
        pravik::test::Script().inBaco = c.inBaco;
        PRAVIK_Configure(0x20);
        PRAVIK_DeInitialize();
        ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
        const DeviceHandle handle = EnumerateDevices();
        std::uint32_t value = 99;
        EXPECT_EQ(PRAVIK_DEVICE_GetStatus(handle, c.kind, &value), c.result) << c.name;
        EXPECT_EQ(value, c.written) << c.name;
    }
    std::uint32_t value = 99;
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(0, 1, &value), PRAVIK_RESULT_FAILED) << "NULL handle";
}

TEST(Discovery, DeviceStatusReportsTheASICInitialisationMark)
{
    constexpr std::uint32_t kScratch = 0x400;
    PciFunctionBuilder display = DisplayFunction(1, 0, 0, 0x1002, kWorkingId);
    display.Bar(0, "mem32", 0xC0000000, 0x1000000)
        .Bar(nlohmann::json{{"index", 2},
                            {"kind", "mem32"},
                            {"address", 0xF0000000u},
                            {"size", 0x10000},
                            {"params", {{"dwords", {{"0x1000", 0x40000001}}}}}});
    PciFunctionBuilder unmarked = MakerDisplay(2, kWorkingId);
    InstallMachine(BehindBridges({display, unmarked}));
    pravik::test::Script().scratchRegister = kScratch;
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);

    std::uint32_t value = 99;
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(EnumerateDevices(), 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(EnumerateDevices(), 4, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_THAT(LogLinesWith("== Nexil Control =="), testing::SizeIs(2));
    EXPECT_THAT(LogLinesWith("Nexil init has been completed"), testing::SizeIs(1));
}

struct ApertureCase {
    const char* name;
    PciFunctionBuilder function;
    std::vector<std::string> lines;
};

TEST(Discovery, ApertureDecodeFollowsTheBarLayout)
{
    PciFunctionBuilder quirk(1, 5, 0);
    quirk.Ids(0x1002, kWorkingId)
        .ClassCode(0x030000)
        .Header(0)
        .Bar(0, "mem32", 0xC0000000, 0x1000000)
        .Bar(2, "mem32", 0xF0000000, 0x10000)
        .Bar(5, "mem32", 0xE0000000, 0x10000);
    PciFunctionBuilder atBar5(2, 0, 0);
    atBar5.Ids(0x1002, kWorkingId)
        .ClassCode(0x030000)
        .Header(0)
        .Bar(0, "mem32", 0xC1000000, 0x1000000)
        .Bar(1, "io", 0x3000, 0x100)
        .Bar(2, "mem32", 0xF1000000, 0x10000)
        .Bar(5, "mem32", 0xE1000000, 0x10000);
    PciFunctionBuilder wide(3, 0, 0);
    wide.Ids(0x1002, kWorkingId)
        .ClassCode(0x030000)
        .Header(0)
        .Bar(0, "mem64", 0x2000000000, 0x10000000)
        .Bar(2, "mem64", 0x123450000, 0x10000)
        .Bar(4, "io", 0x4000, 0x100);
    const std::vector<ApertureCase> cases = {
        {"bus 1 devfn 0x28 never reads 0x24",
         quirk,
         {"RegBase = 0x00000000f0000000", "MemBase = 0x00000000c0000000",
          "IoBase = 0x0000000000000000"}},
        {"register BAR at 0x24, I/O at 0x14",
         atBar5,
         {"RegBase = 0x00000000e1000000", "MemBase = 0x00000000c1000000",
          "IoBase = 0x0000000000003000"}},
        {"64-bit BARs, I/O at 0x20",
         wide,
         {"RegBase = 0x0000000123450000", "MemBase = 0x0000002000000000",
          "IoBase = 0x0000000000004000"}},
    };
    std::vector<PciFunctionBuilder> functions{
        HostBridgeFunction(0x1022, 0x1450), PciBridgeFunction(0, 1, 1, 1),
        PciBridgeFunction(0, 2, 2, 2), PciBridgeFunction(0, 3, 3, 3)};
    for (const ApertureCase& c : cases) {
        functions.push_back(c.function);
    }
    InstallMachine(functions);
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);

    const std::vector<std::string> lines = LogLinesWith("CTool::DetectDevice : ");
    ASSERT_EQ(lines.size(), 3 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_EQ(lines[3 * i + j], "(Debug) CTool::DetectDevice : " + cases[i].lines[j])
                << cases[i].name;
        }
    }
}

CGraphicsDevice* CreateTestDevice(std::uint8_t bus, std::uint8_t devfn, std::uint32_t regLow,
                                  std::uint32_t regHigh, std::uint32_t memLow,
                                  std::uint32_t memHigh, std::uint16_t io)
{
    return pravik::CreateFamilyDevice<pravik::test::CTestGraphicsDevice>(
        bus, devfn, regLow, regHigh, memLow, memHigh, io);
}

TEST(Discovery, APUHostBridgeAddsAGNBOnlyDeviceLast)
{
    pravik::RegisterRootBuiltFactory(pravik::RootBuiltDevice::CalvikGNBOnly, CreateTestDevice);
    InstallMachine({HostBridgeFunction(0x1022, 0x1410), PciBridgeFunction(0, 1, 1, 1),
                    MakerDisplay(1, kWorkingId)});
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 2u);
    CGraphicsDevice* gnbOnly = CTool::Instance().GetDevice(1);
    EXPECT_EQ(gnbOnly->GetBusNumber(), 0);
    EXPECT_EQ(gnbOnly->GetDevFn(), 0);
    EXPECT_EQ(gnbOnly->GetRegisterAperture(), 0u);
    EXPECT_THAT(LogLinesWith("system detected"),
                ElementsAre("(Debug) CTool::EnumerateDevices() - Calvik system detected"));
}

TEST(Discovery, APUHostBridgeWithItsGraphicsFunctionAddsNothing)
{
    pravik::RegisterRootBuiltFactory(pravik::RootBuiltDevice::CalvikGNBOnly, CreateTestDevice);
    pravik::RegisterFamilyFactory(pravik::DeviceFamily::Calvik, CreateTestDevice);
    InstallMachine({HostBridgeFunction(0x1002, 0x1410), PciBridgeFunction(0, 1, 1, 1),
                    MakerDisplay(1, 0x9990)});
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 1u);
    EXPECT_THAT(LogLinesWith("Host Bridge Detected"), testing::SizeIs(1))
        << "a maker's host bridge is asked of the registry too";
    EXPECT_THAT(LogLinesWith("Calvik system detected"), testing::SizeIs(1));
}

TEST(Discovery, OldestFamilyIsBuiltForItsIdRangeOnceItsFactoryExists)
{
    pravik::RegisterRootBuiltFactory(pravik::RootBuiltDevice::Mekko, CreateTestDevice);
    InstallMachine(BehindBridges({MakerDisplay(1, 0x7150), MakerDisplay(2, 0x7300)}));
    char error[255] = {};
    ASSERT_EQ(PRAVIK_Initialize(error), PRAVIK_RESULT_OK);
    EXPECT_EQ(DeviceCount(), 1u);
    EXPECT_EQ(CTool::Instance().GetDevice(0)->GetDeviceID(), 0x7150);
}

}  // namespace
