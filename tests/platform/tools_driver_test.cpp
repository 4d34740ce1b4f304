// The stand-in tools driver, driven with request buffers laid out by hand.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pravik/platform/driver_channel.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/tools_protocol.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

namespace platform = pravik::platform;
namespace tools = pravik::platform::tools;

nlohmann::json Description()
{
    return {
        {"processors", {{"count", 2}, {"msrs", {{"0x10", "0x1122334455667788"}}}}},
        {"memory",
         {{{"name", "ram"},
           {"base", "0x1000"},
           {"size", "0x2000"},
           {"params", {{"bytes", {{"0x0", "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff"}, {"0x800", "52 53 44 20 50 54 52 20 e5"}}}}}}}},
        {"ports", {{{"base", "0x80"}, {"size", 4}}}},
        {"pci",
         {{{"bus", 0}, {"device", 0}, {"function", 0}, {"vendor_id", "0x1022"}, {"device_id", "0x1450"},
           {"class_code", "0x060000"}, {"config_dwords", {{"0x100", "0xCAFEF00D"}}}}}},
    };
}

void Put(std::vector<std::uint8_t>& buffer, std::size_t offset, std::uint64_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i) {
        buffer[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t Get(const std::vector<std::uint8_t>& buffer, std::size_t offset, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint64_t{buffer[offset + i]} << (8 * i);
    }
    return value;
}

class ToolsDriverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine = &InstallTestMachine(Description());
        std::string path;
        ASSERT_TRUE(platform::FindDeviceInterface(tools::kInterfaceGuid, &path));
        handle = platform::OpenDevice(path);
        ASSERT_NE(handle, platform::kInvalidDriverHandle);
    }

    bool Send(std::uint32_t code, std::vector<std::uint8_t>& buffer)
    {
        std::uint32_t returned = 0;
        const bool ok = platform::IoControl(handle, code, buffer.data(), static_cast<std::uint32_t>(buffer.size()),
                                            &returned);
        if (ok) {
            EXPECT_EQ(returned, buffer.size());
        }
        return ok;
    }

    // Legacy configuration request: bus, device, function, width, register, status, data.
    std::vector<std::uint8_t> Config(std::uint8_t width, std::uint8_t reg, std::uint32_t data = 0)
    {
        std::vector<std::uint8_t> buffer(10, 0);
        buffer[3] = width;
        buffer[4] = reg;
        Put(buffer, 6, data, 4);
        return buffer;
    }

    sim::Machine* machine = nullptr;
    platform::DriverHandle handle = platform::kInvalidDriverHandle;
};

TEST_F(ToolsDriverTest, LegacyConfigurationReadFillsDataAndStatus)
{
    std::vector<std::uint8_t> request = Config(4, 0);
    request[5] = 0x77;
    ASSERT_TRUE(Send(tools::kReadPci, request));
    EXPECT_EQ(Get(request, 6, 4), 0x14501022u);
    EXPECT_EQ(request[5], 0);
    EXPECT_EQ(TraceLines("PCI_READ"),
              std::vector<std::string>{"gantrel PCI_READ bus=0x0 device=0x0 function=0x0 width=4 reg=0x0 "
                                       "affinity=0x3 -> status=0 data=0x14501022"});
}

TEST_F(ToolsDriverTest, ConfigurationAccessesByWidthAndRange)
{
    struct Case {
        std::uint8_t width;
        std::uint8_t reg;
        std::uint8_t status;
        std::uint32_t data;
    };
    for (const Case& c : {Case{1, 0x00, 0, 0x22}, Case{2, 0x02, 0, 0x1450}, Case{1, 0x0B, 0, 0x06},
                          Case{3, 0x00, 1, 0}, Case{4, 0xFE, 1, 0}, Case{2, 0xFF, 1, 0}}) {
        std::vector<std::uint8_t> request = Config(c.width, c.reg);
        ASSERT_TRUE(Send(tools::kReadPci, request));
        EXPECT_EQ(request[5], c.status) << int{c.width} << " at " << int{c.reg};
        EXPECT_EQ(Get(request, 6, 4), c.data) << int{c.width} << " at " << int{c.reg};
    }

    std::vector<std::uint8_t> write = Config(2, 0x40, 0xBEEF1234);
    ASSERT_TRUE(Send(tools::kWritePci, write));
    std::vector<std::uint8_t> readBack = Config(4, 0x40);
    ASSERT_TRUE(Send(tools::kReadPci, readBack));
    EXPECT_EQ(Get(readBack, 6, 4), 0x1234u);

    std::vector<std::uint8_t> absent = Config(4, 0);
    absent[1] = 5;
    ASSERT_TRUE(Send(tools::kReadPci, absent));
    EXPECT_EQ(absent[5], 0);
    EXPECT_EQ(Get(absent, 6, 4), 0xFFFFFFFFu);
}

TEST_F(ToolsDriverTest, ExtendedConfigurationLayout)
{
    // segment, bus, device, function, width, status, u16 register, u32 data
    std::vector<std::uint8_t> request(12, 0);
    request[4] = 4;
    Put(request, 6, 0x100, 2);
    ASSERT_TRUE(Send(tools::kReadPciEx, request));
    EXPECT_EQ(request[5], 0);
    EXPECT_EQ(Get(request, 8, 4), 0xCAFEF00Du);

    Put(request, 6, 0xFFE, 2);
    ASSERT_TRUE(Send(tools::kReadPciEx, request));
    EXPECT_EQ(request[5], tools::kStatusInvalidParameter);
}

TEST_F(ToolsDriverTest, MsrMasksSelectBitsOfTheRunningProcessor)
{
    // index, value low, value high, mask low, mask high
    std::vector<std::uint8_t> read(20, 0);
    Put(read, 0, 0x10, 4);
    ASSERT_TRUE(Send(tools::kReadMsr, read));
    EXPECT_EQ(Get(read, 4, 4), 0x55667788u);
    EXPECT_EQ(Get(read, 8, 4), 0x11223344u);

    Put(read, 12, 0x0000FFFF, 4);
    Put(read, 16, 0xFF000000, 4);
    ASSERT_TRUE(Send(tools::kReadMsr, read));
    EXPECT_EQ(Get(read, 4, 4), 0x00007788u);
    EXPECT_EQ(Get(read, 8, 4), 0x11000000u);

    ASSERT_NE(platform::SetThreadAffinity(0x2), 0u);
    std::vector<std::uint8_t> write(20, 0);
    Put(write, 0, 0x10, 4);
    Put(write, 4, 0xAAAAAAAA, 4);
    Put(write, 12, 0x000000F0, 4);
    ASSERT_TRUE(Send(tools::kWriteMsr, write));
    EXPECT_EQ(machine->Cpus().ReadMsr(1, 0x10), 0x11223344556677A8u);
    EXPECT_EQ(machine->Cpus().ReadMsr(0, 0x10), 0x1122334455667788u);
}

TEST_F(ToolsDriverTest, MissingMsrFailsTheCallAndLeavesTheBuffer)
{
    std::vector<std::uint8_t> read(20, 0xA5);
    Put(read, 0, 0x1234, 4);
    const std::vector<std::uint8_t> before = read;
    EXPECT_FALSE(Send(tools::kReadMsr, read));
    EXPECT_EQ(platform::LastError(), platform::kErrorGenFailure);
    EXPECT_EQ(read, before);
}

TEST_F(ToolsDriverTest, PortAccessesByWidth)
{
    // port, width, data
    std::vector<std::uint8_t> write(8, 0);
    Put(write, 0, 0x80, 2);
    Put(write, 2, 4, 2);
    Put(write, 4, 0x44332211, 4);
    ASSERT_TRUE(Send(tools::kWritePort, write));

    std::vector<std::uint8_t> read(8, 0);
    Put(read, 0, 0x81, 2);
    Put(read, 2, 2, 2);
    Put(read, 4, 0xFFFFFFFF, 4);
    ASSERT_TRUE(Send(tools::kReadPort, read));
    EXPECT_EQ(Get(read, 4, 4), 0x3322u);

    Put(read, 2, 3, 2);
    EXPECT_FALSE(Send(tools::kReadPort, read));
    EXPECT_EQ(platform::LastError(), platform::kErrorInvalidParameter);
}

TEST_F(ToolsDriverTest, MemoryChunksReadAndWrite)
{
    // u64 address, u16 length, u16 status, 256 data bytes
    std::vector<std::uint8_t> chunk(268, 0);
    Put(chunk, 0, 0x1004, 8);
    Put(chunk, 8, 4, 2);
    Put(chunk, 10, 0x99, 2);
    ASSERT_TRUE(Send(tools::kReadMemory, chunk));
    EXPECT_EQ(Get(chunk, 8, 2), 4u);
    EXPECT_EQ(Get(chunk, 10, 2), 0u);
    EXPECT_EQ(Get(chunk, 12, 4), 0x77665544u);

    Put(chunk, 0, 0x2FFE, 8);
    Put(chunk, 12, 0x0201, 2);
    Put(chunk, 8, 2, 2);
    ASSERT_TRUE(Send(tools::kWriteMemory, chunk));
    EXPECT_EQ(machine->Memory().Read(0x2FFE, 2), 0x0201u);

    Put(chunk, 0, 0x2FFE, 8);
    Put(chunk, 8, 4, 2);
    ASSERT_TRUE(Send(tools::kReadMemory, chunk));
    EXPECT_EQ(Get(chunk, 12, 4), 0xFFFF0201u) << "past the region reads all ones";

    Put(chunk, 8, 257, 2);
    ASSERT_TRUE(Send(tools::kReadMemory, chunk));
    EXPECT_EQ(Get(chunk, 10, 2), tools::kStatusInvalidParameter);
}

TEST_F(ToolsDriverTest, SearchReturnsTheFoundAddressAndTheBytesFromThere)
{
    // start, found, range, step, pattern length, out length, status, pattern, out
    std::vector<std::uint8_t> search(8482, 0);
    Put(search, 0, 0x1000, 8);
    Put(search, 16, 0x2000, 4);
    Put(search, 20, 16, 4);
    Put(search, 24, 8, 4);
    Put(search, 28, 9, 4);
    const char* signature = "RSD PTR ";
    std::copy(signature, signature + 8, search.begin() + 34);
    ASSERT_TRUE(Send(tools::kSearchMemory, search));
    EXPECT_EQ(Get(search, 32, 2), 0u);
    EXPECT_EQ(Get(search, 8, 8), 0x1800u);
    EXPECT_EQ(search[290 + 8], 0xE5);

    Put(search, 20, 3, 4);
    Put(search, 16, 0x7FF, 4);
    ASSERT_TRUE(Send(tools::kSearchMemory, search));
    EXPECT_EQ(Get(search, 32, 2), tools::kStatusNotFound);
    EXPECT_EQ(Get(search, 8, 8), 0u);

    Put(search, 20, 0, 4);
    ASSERT_TRUE(Send(tools::kSearchMemory, search));
    EXPECT_EQ(Get(search, 32, 2), tools::kStatusInvalidParameter);
}

TEST_F(ToolsDriverTest, MappedWindowReachesPhysicalMemoryUntilUnmapped)
{
    // u64 physical, u32 length, u16 status, u64 handle, u64 address, u8 flag
    std::vector<std::uint8_t> map(33, 0);
    Put(map, 0, 0x1008, 8);
    Put(map, 8, 8, 4);
    map[32] = 1;
    ASSERT_TRUE(Send(tools::kMapMemory, map));
    EXPECT_EQ(Get(map, 12, 2), 0u);
    const std::uint64_t address = Get(map, 24, 8);
    EXPECT_NE(Get(map, 16, 8), 0u);
    EXPECT_EQ(platform::Read32(address + 4), 0xFFEEDDCCu);
    platform::Write16(address, 0xBEEF);
    EXPECT_EQ(machine->Memory().Read(0x1008, 2), 0xBEEFu);
    EXPECT_EQ(platform::Read32(address + 6), 0xFFFFFFFFu) << "past the window";

    std::vector<std::uint8_t> unmap(33, 0);
    Put(unmap, 16, Get(map, 16, 8), 8);
    ASSERT_TRUE(Send(tools::kUnmapMemory, unmap));
    EXPECT_EQ(Get(unmap, 12, 2), 0u);
    EXPECT_EQ(platform::Read32(address), 0xFFFFFFFFu);
    EXPECT_EQ(TraceLines("mmio READ").size(), 2u);
    ASSERT_TRUE(Send(tools::kUnmapMemory, unmap));
    EXPECT_EQ(Get(unmap, 12, 2), tools::kStatusNotFound);
}

TEST_F(ToolsDriverTest, UnknownCodesAndWrongSizesFailTheCall)
{
    std::vector<std::uint8_t> buffer(10, 0);
    EXPECT_FALSE(Send(0xFFF02840, buffer));
    EXPECT_EQ(platform::LastError(), platform::kErrorInvalidFunction);
    std::vector<std::uint8_t> shortRequest(9, 0);
    EXPECT_FALSE(Send(tools::kReadPci, shortRequest));
    EXPECT_EQ(platform::LastError(), platform::kErrorInvalidParameter);
    EXPECT_FALSE(platform::IoControl(handle + 1, tools::kReadPci, buffer.data(), 10, nullptr));
    EXPECT_EQ(platform::LastError(), platform::kErrorInvalidHandle);
}

TEST_F(ToolsDriverTest, FaultsFailCallsSetStatusesAndShortenChunks)
{
    machine->ToolsDriver().Faults().Add({sim::ToolsFault::Kind::FailCall, tools::kReadPci, 1, 1, 31});
    std::vector<std::uint8_t> request = Config(4, 0);
    EXPECT_TRUE(Send(tools::kReadPci, request));
    request = Config(4, 0);
    EXPECT_FALSE(Send(tools::kReadPci, request));
    EXPECT_EQ(platform::LastError(), 31u);
    EXPECT_EQ(Get(request, 6, 4), 0u) << "a failed call writes no reply";
    EXPECT_TRUE(Send(tools::kReadPci, request));

    machine->ToolsDriver().Faults().Add({sim::ToolsFault::Kind::DriverStatus, 0, 0, 1, 5});
    ASSERT_TRUE(Send(tools::kReadPci, request));
    EXPECT_EQ(request[5], 5);

    machine->ToolsDriver().Faults().Add({sim::ToolsFault::Kind::ChunkLength, 0, 0, 1, 88});
    std::vector<std::uint8_t> chunk(268, 0);
    Put(chunk, 0, 0x1000, 8);
    Put(chunk, 8, 256, 2);
    ASSERT_TRUE(Send(tools::kReadMemory, chunk));
    EXPECT_EQ(Get(chunk, 8, 2), 88u);
    EXPECT_EQ(TraceLines("fault").size(), 3u);
}

TEST(ToolsDriverPresence, AbsentOrRefusingDriverCannotBeOpened)
{
    sim::Machine& machine = InstallTestMachine(nlohmann::json::object());
    machine.ToolsDriver().SetOpenError(platform::kErrorAccessDenied);
    std::string path;
    ASSERT_TRUE(platform::FindDeviceInterface(tools::kInterfaceGuid, &path));
    EXPECT_EQ(platform::OpenDevice(path), platform::kInvalidDriverHandle);
    EXPECT_EQ(platform::LastError(), platform::kErrorAccessDenied);

    machine.ToolsDriver().SetPresent(false);
    EXPECT_FALSE(platform::FindDeviceInterface(tools::kInterfaceGuid, &path));
    EXPECT_EQ(platform::LastError(), platform::kErrorNoMoreItems);
    EXPECT_EQ(platform::OpenDevice(path), platform::kInvalidDriverHandle);
}

}  // namespace
}  // namespace pravik::test
