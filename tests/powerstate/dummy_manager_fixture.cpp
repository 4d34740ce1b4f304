#include "tests/powerstate/dummy_manager_fixture.h"

#include <algorithm>

#include "pravik/base/registry_store.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/system_info_table.h"
#include "pravik/powerstate/wattmode.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

namespace {

// A revision the host knows for Borrak devices (other devices do not look at it).
constexpr std::uint32_t kKnownBorrakRevision = 6;

// The addresses the pool handed out and took back, from the host's log lines.
std::vector<std::string> Addresses(const std::string& lineStart)
{
    std::vector<std::string> addresses;
    for (const std::string& line : LogLines(lineStart)) {
        addresses.push_back(line.substr(line.rfind("0x")));
    }
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

}  // namespace

sim::WattmodeTable TwoStateTable(std::uint8_t clockInfoSize)
{
    using sim::WattmodeClockInfo;
    sim::WattmodeTable table;
    table.formatRevision = 6;
    table.voltageTime = 300;
    table.backBiasTime = 20;
    table.clockInfoSize = clockInfoSize;
    table.clockInfos = {WattmodeClockInfo(clockInfoSize, {{0, 30000}}),
                        WattmodeClockInfo(clockInfoSize, {{0, 40000}}),
                        WattmodeClockInfo(clockInfoSize, {{0, 0x12345}}),
                        WattmodeClockInfo(clockInfoSize, {{0, 80000}})};
    table.nonClockInfos = {{.classification = 0x0008,
                            .minTemperature = 10,
                            .maxTemperature = 90,
                            .capabilities = 15u << 3},
                           {.classification = 0x0005, .capabilities = 7u << 3}};
    table.states = {{.nonClockIndex = 0, .clockIndices = {0}},
                    {.nonClockIndex = 1, .clockIndices = {1, 2, 3}}};
    return table;
}

sim::VbiosImageBuilder DummyManager::BaseImage(const std::vector<std::uint8_t>& wattmodeTable)
{
    sim::VbiosImageBuilder builder;
    builder.SetDataTable(kWattmodeTable, wattmodeTable);
    builder.SetDataTable(
        sim::VbiosImageBuilder::kFirmwareInfoTable,
        sim::FirmwareInfoTable({}, {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200}));
    builder.SetDataTable(kSystemInfoTable, sim::IntegratedSystemInfoTable(
                                               sim::GlentSystemInfo{.memoryClock = 66600}));
    return builder;
}

sim::VbiosImageBuilder DummyManager::BaseImage()
{
    return BaseImage(sim::WattmodeTableBytes(TwoStateTable(4)));
}

void DummyManager::StartManager(std::uint16_t deviceId, const sim::VbiosImageBuilder& image,
                                const TestGpu& gpu)
{
    TestGpu described = gpu;
    described.deviceId = deviceId;
    StartDevice(described);
    GpuOn().Poke(kRevisionRegister * 4, kKnownBorrakRevision);
    Device().InstallImage(image.Build());
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
    instance = TakeInstance();
    ASSERT_NE(instance, nullptr);
}

void DummyManager::StartInitialised(std::uint16_t deviceId, const sim::VbiosImageBuilder& image,
                                    const TestGpu& gpu)
{
    StartManager(deviceId, image, gpu);
    ASSERT_EQ(WM_Initialize(instance, 0), 1u);
    ASSERT_NE(Manager(), nullptr);
}

void DummyManager::ExpectEveryBlockReturned()
{
    const std::vector<std::string> allocated = Addresses("KIVO_LOG : KIVO_AllocateMemory size");
    EXPECT_FALSE(allocated.empty());
    EXPECT_EQ(allocated, Addresses("KIVO_LOG : KIVO_ReleaseMemory ptr"));
}

void DummyManager::StopAndExpectEveryBlockReturned()
{
    EXPECT_EQ(WM_UnInitialize(instance), 1u);
    ExpectEveryBlockReturned();
}

}  // namespace pravik::test
