// The per-device access object over the hardware service and the simulated machine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/device_access.h"
#include "pravik/base/os_factory.h"
#include "pravik/hwaccess/hw_service.h"
#include "pravik/hwaccess/memory.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "tests/support/discovery_fixture.h"

namespace {

using pravik::sim::HostBridgeFunction;
using pravik::sim::MachineWithFunctions;
using pravik::sim::PciFunctionBuilder;
using pravik::test::InstallMachine;
using testing::ElementsAre;

std::unique_ptr<CDeviceAccess> Access(std::uint64_t aperture, std::uint16_t ioBase)
{
    return std::unique_ptr<CDeviceAccess>(GetOSDepFactory()->CreateDeviceAccess(
        static_cast<std::uint32_t>(aperture), static_cast<std::uint32_t>(aperture >> 32), ioBase));
}

nlohmann::json MachineWithRegions()
{
    PciFunctionBuilder function(0, 1, 2);
    function.Ids(0x1022, 0x1234).ClassCode(0x088000).Header(0).Dword(0x40, 0x5A5AA5A5);
    nlohmann::json machine = MachineWithFunctions({HostBridgeFunction(0x1022, 0x1450), function});
    machine["memory"] = {
        {{"base", 0x100000000}, {"size", 0x10000}, {"params", {{"dwords", {{"0x5000", 0x12345678}}}}}},
        {{"base", 0xD0000000}, {"size", 0x10000}}};
    machine["ports"] = {{{"base", 0x10}, {"size", 0x10}, {"params", {{"bytes", {{"0x0", "a5"}}}}}}};
    return machine;
}

TEST(DeviceAccess, RegistersPortsAndConfigurationReachTheirAddresses)
{
    InstallMachine(MachineWithRegions());
    const std::unique_ptr<CDeviceAccess> access = Access(0x100000000, 0xFFF0);

    std::uint32_t value = 0;
    EXPECT_TRUE(access->ReadMMReg32(0x5000, &value));
    EXPECT_EQ(value, 0x12345678u) << "aperture above 4 GB plus the offset";
    EXPECT_TRUE(access->WriteMMReg32(0x5004, 0xCAFEF00D));
    EXPECT_TRUE(access->ReadMMReg32(0x5004, &value));
    EXPECT_EQ(value, 0xCAFEF00Du);

    std::uint8_t byte = 0;
    EXPECT_TRUE(access->ReadIOReg8(0x20, &byte));
    EXPECT_EQ(byte, 0xA5) << "port 0xFFF0 + 0x20 wraps to 0x0010";

    EXPECT_TRUE(access->ReadPCIConfig32(0, 0x0A, 0x40, &value));
    EXPECT_EQ(value, 0x5A5AA5A5u) << "devfn 0x0A is device 1, function 2";
    EXPECT_FALSE(access->ReadPCIConfig32(0, 0x0A, 0x140, &value))
        << "the legacy space ends at 255";
    EXPECT_TRUE(access->WritePCIConfigEx32(0, 0x0A, 0x140, 0x11223344));
    EXPECT_TRUE(access->ReadPCIConfigEx32(0, 0x0A, 0x140, &value));
    EXPECT_EQ(value, 0x11223344u);
}

// Records the physical reads the access object makes.
class RecordingMemory : public memory {
public:
    struct Read {
        std::uint64_t address;
        std::uint32_t length;
    };

    void setCPU(const ProcessorRecord*) override {}
    bool read(std::uint32_t high, std::uint32_t low, std::uint8_t* buffer, std::uint32_t length,
              bool) override
    {
        reads.push_back({(std::uint64_t{high} << 32) | low, length});
        buffer[0] = static_cast<std::uint8_t>(reads.size());
        return reads.size() != failAt;
    }
    bool write(std::uint32_t, std::uint32_t, const std::uint8_t*, std::uint32_t, bool) override
    {
        return false;
    }
    bool searchMemory(std::int32_t, std::uint32_t, const std::uint8_t*, std::uint32_t,
                      std::uint32_t, std::uint8_t*, std::uint32_t, std::uint32_t*, bool) override
    {
        return false;
    }

    std::vector<Read> reads;
    std::size_t failAt = 0;
};

bool operator==(const RecordingMemory::Read& a, const RecordingMemory::Read& b)
{
    return a.address == b.address && a.length == b.length;
}

TEST(DeviceAccess, PhysicalReadsGoInChunksOf32KB)
{
    InstallMachine(MachineWithRegions());
    const std::unique_ptr<CDeviceAccess> access = Access(0, 0);
    RecordingMemory recorder;
    CHWService* service = CHWService::Instance();
    memory* original = service->m_pMemoryAccess;
    service->m_pMemoryAccess = &recorder;
    std::vector<std::uint8_t> buffer(65536);

    EXPECT_TRUE(access->ReadPhysicalMemory(0xC0000, 0, 65536, buffer.data(), 0));
    EXPECT_THAT(recorder.reads, ElementsAre(RecordingMemory::Read{0xC0000, 32768},
                                            RecordingMemory::Read{0xC8000, 32768}));
    EXPECT_EQ(buffer[32768], 2) << "the second chunk lands behind the first";

    recorder.reads.clear();
    EXPECT_TRUE(access->ReadPhysicalMemory(0xFFFFC000, 0, 32769, buffer.data(), 0));
    EXPECT_THAT(recorder.reads, ElementsAre(RecordingMemory::Read{0xFFFFC000, 32768},
                                            RecordingMemory::Read{0x100004000, 1}))
        << "the high word carries";

    recorder.reads.clear();
    EXPECT_TRUE(access->ReadPhysicalMemory(0xC0000, 0, 0, buffer.data(), 0));
    EXPECT_TRUE(recorder.reads.empty());

    recorder.failAt = 2;
    EXPECT_FALSE(access->ReadPhysicalMemory(0, 0, 3 * 32768, buffer.data(), 0));
    EXPECT_EQ(recorder.reads.size(), 2u) << "stops at the chunk that fails";
    service->m_pMemoryAccess = original;
}

TEST(DeviceAccess, MappingHandlesCountUpAndUnmapOnce)
{
    InstallMachine(MachineWithRegions());
    const std::unique_ptr<CDeviceAccess> access = Access(0, 0);
    std::uint64_t mapped = 0;

    EXPECT_EQ(access->MapPhysicalMemory(0xD0000000, 0, 0x1000, &mapped), 1u);
    pravik::platform::Write32(mapped + 8, 0x600DF00D);
    EXPECT_EQ(access->MapPhysicalMemory(0xD0001000, 0, 0x1000, &mapped), 2u);
    EXPECT_EQ(access->MapPhysicalMemory(0xD0000000, 0, 0x1000, &mapped), 3u);
    EXPECT_EQ(pravik::platform::Read32(mapped + 8), 0x600DF00Du);
    EXPECT_TRUE(access->UnmapPhysicalMemory(2));
    EXPECT_EQ(access->MapPhysicalMemory(0xD0002000, 0, 0x1000, &mapped), 4u);
    EXPECT_FALSE(access->UnmapPhysicalMemory(2));
    EXPECT_TRUE(access->UnmapPhysicalMemory(1));
    EXPECT_TRUE(access->UnmapPhysicalMemory(3));
    EXPECT_TRUE(access->UnmapPhysicalMemory(4));
}

}  // namespace
