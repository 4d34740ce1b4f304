// The binding's host callbacks over a simulated board: configuration transfers in pieces,
// their checks, the image, options from "nexilreg.dat", memory, waits and the stubs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/asicinit/host/dravo_callbacks.h"
#include "pravik/base/registry_store.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/asicinit/nexil_device_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// The board's device, started.
CGraphicsDevice* StartedBoard()
{
    StartNexilBoard();
    return &DeviceAt(0);
}

class DravoCallbacks : public testing::Test {
protected:
    DravoCallbacks() { DRAVO_FillCallbackTable(&table); }

    DRAVO_PciConfigRequest Request(void* buffer, std::uint32_t offset, std::uint32_t length,
                                   std::uint32_t bus = 1, std::uint32_t devfn = 0)
    {
        DRAVO_PciConfigRequest request{};
        request.size = DRAVO_PCI_REQUEST_SIZE;
        request.adapterType = DRAVO_ADAPTER_BY_LOCATION;
        request.buffer = buffer;
        request.bus = bus;
        request.devfn = devfn;
        request.offset = offset;
        request.length = length;
        return request;
    }

    pravik::asicinit::CDravoClient m_client{StartedBoard()};
    const std::uint32_t m_handle = m_client.Handle();
    DRAVO_CallbackTable table{};
};

TEST_F(DravoCallbacks, ThreeBytesMoveAsAWordAndAByte)
{
    std::uint8_t bytes[3] = {};
    const std::size_t before = TraceLines("gantrel").size();
    DRAVO_PciConfigRequest request = Request(bytes, 0x10, 3);
    ASSERT_EQ(table.getOwnPciConfigData(m_handle, &request), 0u);
    EXPECT_EQ(request.transferred, 3u);
    const std::vector<std::string> reads = TraceLines("gantrel");
    ASSERT_THAT(reads, SizeIs(before + 2));
    EXPECT_THAT(reads[before],
                HasSubstr("PCI_READ bus=0x1 device=0x0 function=0x0 width=2 reg=0x10"));
    EXPECT_THAT(reads[before + 1],
                HasSubstr("PCI_READ bus=0x1 device=0x0 function=0x0 width=1 reg=0x12"));
    EXPECT_THAT(
        LogLines("DRAVO_GetPciConfigData - Adapter Type"),
        ElementsAre(
            "(Debug) DRAVO_GetPciConfigData - Adapter Type = 0x4 BN = 0x1, DN = 0x0 offset = "
            "0x10, size = 3"));
    const std::uint8_t written[3] = {0x11, 0x22, 0x33};
    DRAVO_PciConfigRequest write = Request(const_cast<std::uint8_t*>(written), 0x40, 3);
    ASSERT_EQ(table.setPciConfigData(m_handle, &write), 0u);
    std::uint32_t back = 0;
    DRAVO_PciConfigRequest read = Request(&back, 0x40, 4);
    ASSERT_EQ(table.getPciConfigData(m_handle, &read), 0u);
    EXPECT_EQ(back & 0xFFFFFF, 0x332211u);
}

TEST_F(DravoCallbacks, RequestsAreChecked)
{
    std::uint8_t bytes[260] = {};
    DRAVO_PciConfigRequest tooLong = Request(bytes, 0, 257);
    const std::size_t before = TraceLines("gantrel").size();
    EXPECT_EQ(table.getPciConfigData(m_handle, &tooLong), 2u);
    EXPECT_EQ(TraceLines("gantrel").size(), before) << "the device is not touched";
    DRAVO_PciConfigRequest empty = Request(bytes, 0, 0);
    EXPECT_EQ(table.getPciConfigData(m_handle, &empty), 2u);
    DRAVO_PciConfigRequest noBuffer = Request(nullptr, 0, 4);
    EXPECT_EQ(table.setPciConfigData(m_handle, &noBuffer), 2u);
    DRAVO_PciConfigRequest absent = Request(bytes, 0, 4, 5, 0x18);
    EXPECT_EQ(table.getPciConfigData(m_handle, &absent), 1u);
    EXPECT_THAT(LogLines("there's no valid PCI device at"),
                ElementsAre("(Debug) DRAVO_GetPciConfigData - there's no valid PCI device at  BN = "
                            "0x5, DN = 0x18"));
}

TEST_F(DravoCallbacks, TheImageIsCopiedInsideItsBounds)
{
    std::uint8_t bytes[4] = {};
    DRAVO_RomRequest rom{DRAVO_ROM_REQUEST_SIZE, 0, bytes, 0, 7};
    EXPECT_EQ(table.readRomImage(m_handle, &rom), 0u);
    EXPECT_EQ(rom.copied, 0u) << "length 0";
    rom.length = 2;
    EXPECT_EQ(table.readRomImage(m_handle, &rom), 0u);
    EXPECT_THAT(bytes, ElementsAre(0x55, 0xAA, 0, 0));
    rom.offset = 0x1FFFF;
    EXPECT_EQ(table.readRomImage(m_handle, &rom), 1u) << "past the 128 KB image";
    rom.size = 60;
    EXPECT_EQ(table.readRomImage(m_handle, &rom), 2u);
    EXPECT_EQ(table.readRomImage(m_handle, nullptr), 1u);
}

TEST_F(DravoCallbacks, AnOptionWithoutAnEntryTakesItsDefaultAndIsRemembered)
{
    const std::u16string key = u"NEXILDebugLevel";
    std::uint32_t value = 0;
    DRAVO_OptionRequest option{DRAVO_OPTION_REQUEST_SIZE,
                               1,
                               reinterpret_cast<const std::uint16_t*>(key.c_str()),
                               &value,
                               2,
                               4,
                               0x10000};
    EXPECT_EQ(table.getRegistryKey(m_handle, &option), 0u);
    EXPECT_EQ(value, 2u);
    std::ostringstream dump;
    GetRegistryStore(1)->WriteEntries(dump);
    EXPECT_THAT(dump.str(), HasSubstr("NEXILDebugLevel = 0x2"));
    EXPECT_THAT(
        LogLines("DRAVO_GetRegistrykey"),
        ElementsAre(
            "(Debug) DRAVO_GetRegistrykey - Key = NEXILDebugLevel, default value = 0x2, flags = "
            "0x1, buffer size = 4, dravoReg = 0",
            "(Debug) DRAVO_GetRegistrykey - val = 2"));
}

std::uint32_t g_calls = 0;

TEST_F(DravoCallbacks, PollingStopsAfter101Calls)
{
    g_calls = 0;
    const auto late = [](void*) -> std::uint32_t { return ++g_calls == 101 ? 1 : 0; };
    EXPECT_EQ(DRAVO_PollCondition(late, nullptr), 0u);
    g_calls = 0;
    const auto never = [](void*) -> std::uint32_t { return ++g_calls, 0; };
    EXPECT_EQ(DRAVO_PollCondition(never, nullptr), 118u);
    EXPECT_EQ(g_calls, 101u);
    DRAVO_WaitRequest wait{DRAVO_WAIT_REQUEST_SIZE, 2, never, &g_calls, 0, 2};
    EXPECT_EQ(table.waitFor(m_handle, &wait), 2u) << "neither mode bit 0 nor 2";
    wait.mode = 15;
    wait.argument = nullptr;
    EXPECT_EQ(table.waitFor(m_handle, &wait), 2u) << "mode bit 1 without an argument";
    wait.mode = 5;
    EXPECT_EQ(table.waitFor(m_handle, &wait), 118u);
}

TEST_F(DravoCallbacks, MemoryIsTheClientsUntilItEnds)
{
    DRAVO_MemoryRequest huge{DRAVO_MEMORY_REQUEST_SIZE, 1, 2, 64u << 20, nullptr, 0x10000};
    EXPECT_EQ(table.allocateMemory(m_handle, &huge), 1u) << "a failure is reported";
    EXPECT_EQ(huge.block, nullptr);
    std::uint32_t ended = 0;
    {
        const pravik::asicinit::CDravoClient run(&DeviceAt(0));
        ended = run.Handle();
        EXPECT_NE(ended, m_handle);
        DRAVO_MemoryRequest memory{DRAVO_MEMORY_REQUEST_SIZE, 1, 0, 64, nullptr, 0x10000};
        ASSERT_EQ(table.allocateMemory(ended, &memory), 0u);
        ASSERT_NE(memory.block, nullptr);
        EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 1u);
    }
    EXPECT_EQ(pravik::asicinit::RunMemoryBlocks(), 0u);
    DRAVO_MemoryRequest late{DRAVO_MEMORY_REQUEST_SIZE, 1, 0, 64, nullptr, 0x10000};
    EXPECT_EQ(table.allocateMemory(ended, &late), 1u) << "the client is gone";
    EXPECT_EQ(table.allocateMemory(0, &late), 1u) << "no client has handle 0";
}

// What escapes a callback stays on the C++ side: an Error line and the table's failure, 1.
TEST_F(DravoCallbacks, AnExceptionInACallbackGivesItsLineAndFailure)
{
    DRAVO_DeferredRequest call{DRAVO_DEFERRED_REQUEST_SIZE, 0,
                               [](void*) { throw std::runtime_error("deferred call failed"); },
                               nullptr};
    EXPECT_EQ(table.executeCallback(m_handle, &call), 1u);
    EXPECT_THAT(LogLines("PRAVIK_ERROR"),
                ElementsAre("(Error) PRAVIK_ERROR : DRAVO_ExecuteCallback() : deferred call "
                            "failed"));
}

TEST_F(DravoCallbacks, StubsWarnAndAnswerTheirValue)
{
    EXPECT_EQ(table.querySystemInfo(m_handle, nullptr), 1u);
    EXPECT_EQ(table.owqObtain(m_handle, nullptr), 1u);
    EXPECT_EQ(table.interlockedCompareExchange(m_handle, nullptr), 0u);
    EXPECT_EQ(table.miniportCapEnabled(m_handle, nullptr), 0u);
    EXPECT_EQ(table.queryHost(m_handle, nullptr), 1u);
    EXPECT_THAT(LogLines("not implemented"),
                ElementsAre("(Warning) DRAVO_QuerySystemInfo() - not implemented",
                            "(Warning) Nexil_OWQObtain() - not implemented",
                            "(Warning) DRAVO_InterlockedCompareExchange() - not implemented",
                            "(Warning) DRAVO_bMiniportCapEnabled() - not implemented"));
    EXPECT_EQ(table.tableSize, 368u);
    EXPECT_EQ(table.version, 90u);
    EXPECT_EQ(table.unused24, nullptr);
    EXPECT_EQ(table.setRegistryKey, nullptr);
    EXPECT_EQ(table.unusedA0, nullptr);
    EXPECT_EQ(table.clientHandle, 0u);
}

// The board's ASIC and a device of the test family on bus 2, a client each: every call
// reaches the device of its own handle, whichever device the last export made active.
TEST(DravoClients, EachHandleReachesItsOwnDeviceWhicheverDeviceIsActive)
{
    std::vector<nlohmann::json> functions = NexilBoardMachine(NexilBoardScript());
    TestGpu second;
    second.bus = 2;
    functions.push_back(TestGpuFunction(second));
    StartWithGpus(functions);
    const pravik::asicinit::CDravoClient clients[] = {pravik::asicinit::CDravoClient(&DeviceAt(0)),
                                                      pravik::asicinit::CDravoClient(&DeviceAt(1))};
    DRAVO_CallbackTable table{};
    DRAVO_FillCallbackTable(&table);
    const auto exportOn = [](std::uint32_t index) {
        std::uint32_t value = 0;
        ASSERT_EQ(PRAVIK_MMRegRead32(HandleAt(index), 0x60, &value), PRAVIK_RESULT_OK);
    };
    const auto ids = [&](const pravik::asicinit::CDravoClient& client) {
        std::uint32_t id = 0;
        DRAVO_PciConfigRequest request{
            DRAVO_PCI_REQUEST_SIZE, DRAVO_ADAPTER_OWN, &id, 0, 0, 0, 4, 0};
        EXPECT_EQ(table.getOwnPciConfigData(client.Handle(), &request), 0u);
        return id;
    };
    pravik::sim::VbiosImageBuilder builder;
    builder.SetCommandTableSource(1, "MOVE reg[0x60], ps[0]\nEND");
    const std::vector<std::uint8_t> image = builder.Build();
    const auto runTable = [&](const pravik::asicinit::CDravoClient& client, std::uint32_t value) {
        std::uint32_t parameters[1] = {value};
        EXPECT_EQ(
            table.runCommandTable(client.Handle(), image.data(),
                                  static_cast<std::uint32_t>(image.size()), 1, parameters, 1, 0),
            0u);
    };

    exportOn(1);
    EXPECT_EQ(ids(clients[0]), std::uint32_t{kSetAAsic} << 16 | 0x1002);
    runTable(clients[0], 0xA);
    exportOn(0);
    EXPECT_EQ(ids(clients[1]), std::uint32_t{kRegisterTestId} << 16 | 0x1002);
    runTable(clients[1], 0xB);
    EXPECT_EQ(GpuOn(1).Peek(0x60 * 4), 0xAu);
    EXPECT_EQ(GpuOn(2).Peek(0x60 * 4), 0xBu);

    std::uint8_t bytes[2] = {};
    DRAVO_RomRequest rom{DRAVO_ROM_REQUEST_SIZE, 2, bytes, 0, 0};
    EXPECT_EQ(table.readRomImage(clients[1].Handle(), &rom), 1u) << "the second device has none";
    exportOn(1);
    EXPECT_EQ(table.readRomImage(clients[0].Handle(), &rom), 0u);
    EXPECT_THAT(bytes, ElementsAre(0x55, 0xAA));
}

}  // namespace
