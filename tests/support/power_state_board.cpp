#include "tests/support/power_state_board.h"

#include <string>
#include <utility>

#include "pravik/base/registry_store.h"
#include "pravik/device/graphics_device.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/vbios/firmware_info_table.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "pravik/platform/sim/vbios/wattmode_tables.h"
#include "pravik/powerstate/host/device_host.h"
#include "pravik/powerstate/host/static_memory_pool_manager.h"

namespace pravik::test {

namespace {

constexpr std::uint32_t kPortLanes = 8;

}  // namespace

std::vector<std::uint8_t> ThreeStateTableBytes()
{
    sim::WattmodeTableLayout table;
    table.headerSize = 40;
    table.clockInfos = {{30000, 30000, 900, 900, 0, 0},
                        {60000, 50000, 1100, 900, 0, 0},
                        {40000, 40000, 1000, 900, 0, 0}};
    table.nonClockInfos = {
        {sim::kWattmodeBatteryClass | sim::kWattmodeBootState, 0, 90, 0, 0, 0, 0, 0},
        {sim::kWattmodePerformanceClass, 0, 90, 15u << 3, 0, 0, 0, 0},
        {sim::kWattmodeBalancedClass | 0x0400, 0, 90, 0, 0, 0, 54000, 40000}};
    table.states = {{0, {0}}, {1, {1}}, {2, {2}}};
    return sim::WattmodeTableBytes(table);
}

void GivePowerStateTable(GpuBoard& board, nlohmann::json registers,
                         const std::vector<std::uint8_t>& table)
{
    // Firmware information of the size the power-state manager takes its limits from.
    const std::vector<std::uint8_t> firmware =
        sim::FirmwareInfoTable({.defaultMemoryClock = 70000, .referenceClock = 10000},
                               {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200});
    board.image->operator[]("dataTables") = {{"4", firmware}, {"15", table}};
    registers["130"] = 0x801;  // the SMC runs
    board.registers = std::move(registers);
    board.block = {{"counter_mhz", 10000}};
    // A 16-lane generation-2 link, trained at its width and speed.
    board.gpuCapabilities = {
        sim::PciExpressCapability(0x50, 16u << 4 | 2, (16u << 20) | (2u << 16))};
    board.portCapabilities = {sim::PciExpressCapability(0x50, kPortLanes << 4)};
}

DeviceHandle StartWithDummyBackEnd(const GpuBoard& board)
{
    const DeviceHandle handle = board.Start();
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 1);
    return handle;
}

WM_Instance* BoardPowerInstance(CGraphicsDevice& device)
{
    CStaticMemoryPoolManager* pool =
        CStaticMemoryPoolManager::Instance(device.GetBusNumber(), device.GetDevFn());
    void* block = nullptr;
    if (pool == nullptr || !pool->ResetAndAllocate(sizeof(WM_Instance), &block)) {
        return nullptr;
    }
    auto* instance = static_cast<WM_Instance*>(block);
    powerstate::InstallDeviceHost();
    powerstate::BindDevice(instance->hostContext, &device);
    GetRegistryStore(0)->WriteValue("WM_ZymUseDummyBackEnd", 0);
    return instance;
}

WM_Result InitialiseOnDevice(CGraphicsDevice& device,
                             const std::vector<std::pair<const char*, std::uint32_t>>& keys,
                             WM_Instance*& instance, ZYM_HwMgr*& hwMgr)
{
    instance = BoardPowerInstance(device);
    if (instance == nullptr) {
        return 0;
    }
    for (const auto& [key, value] : keys) {
        GetRegistryStore(0)->WriteValue(key, value);
    }
    const WM_Result result = WM_Initialize(instance, 0);
    hwMgr = instance->hwMgr;
    return result;
}

std::vector<std::uint32_t> MessageIds(const sim::Mailbox& mailbox)
{
    std::vector<std::uint32_t> ids;
    for (const sim::Mailbox::Message& message : mailbox.Log()) {
        ids.push_back(message.message);
    }
    return ids;
}

void GiveApuPowerTables(nlohmann::json& image, const std::vector<std::uint8_t>& table,
                        const std::vector<std::uint8_t>& systemInfo)
{
    nlohmann::json& tables = image["dataTables"];
    tables[std::to_string(sim::VbiosImageBuilder::kFirmwareInfoTable)] = sim::FirmwareInfoTable(
        {.defaultEngineClock = 20000, .defaultMemoryClock = 53300, .referenceClock = 10000},
        {.size = 92, .bootVddc = 1100, .maxVddcWord = 1200});
    tables["15"] = table;
    tables["30"] = systemInfo;
    image["commandTables"]["60"] = nlohmann::json::array({"MOVE ps[1], 0x00000C00", "END"});
}

}  // namespace pravik::test
