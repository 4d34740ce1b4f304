// Feeds bytes as the configuration spaces of six functions of a small machine, then runs what
// reads them: the PCI scan, the tree build and dump, the capability walks, and the tool root's
// discovery with its BAR decode and the device object's capability search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "pravik/base/device_registry.h"
#include "pravik/base/settings.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/tool.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/hwaccess/pci_device_tree/pci_pm_caps.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/pci_config_builder.h"
#include "pravik/platform/sim/sim_backend.h"

namespace {

constexpr std::size_t kConfigBytes = 256;
constexpr std::uint16_t kBusCount = 4;
const pravik::sim::PciLocation kLocations[] = {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 2, 0},
                                               {0, 1, 0, 0}, {0, 2, 0, 0}, {0, 3, 0, 0}};

// Initialises when bit 0 of its capability search's result is clear.
class CFuzzGraphicsDevice : public CGraphicsDevice {
public:
    using CGraphicsDevice::CGraphicsDevice;

    bool Initialize() override { return (FindPCIExpressCapability() & 1u) == 0; }
    bool PostASICIfNeeded() override { return true; }
    void DisableDisplays() override {}
    void EnableDisplays() override {}
};

void Setup()
{
    std::vector<pravik::sim::PciFunctionBuilder> functions;
    for (const pravik::sim::PciLocation& location : kLocations) {
        functions.emplace_back(location.bus, location.device, location.function);
    }
    if (!pravik::sim::InstallMachine(pravik::sim::MachineWithFunctions(functions))) {
        std::abort();
    }
    for (std::uint32_t id = 1; id < 0xFFFF; ++id) {
        pravik::RegisterDeviceFactory(static_cast<std::uint16_t>(id),
                                      pravik::CreateFamilyDevice<CFuzzGraphicsDevice>);
    }
    CTool::Instance().SetEndOfBusNo(kBusCount);
    pravik::SetConfigurationFlags(0x20);
}

void LoadConfigSpaces(const std::uint8_t* data, std::size_t size)
{
    pravik::sim::PciBus& bus = pravik::sim::ActiveMachine()->Pci();
    for (std::size_t i = 0; i < std::size(kLocations); ++i) {
        std::vector<std::uint8_t> config(kConfigBytes, 0);
        const std::size_t offset = i * kConfigBytes;
        for (std::size_t j = 0; offset + j < size && j < kConfigBytes; ++j) {
            config[j] = data[offset + j];
        }
        bus.Find(kLocations[i])->Load(0, config);
    }
}

void WalkCapabilities()
{
    pravik::CPCIDeviceManager* manager = pravik::CPCIDeviceManager::Instance();
    for (pravik::CPCIDevice* node = manager->GetFirstDevice(); node != nullptr;
         node = manager->GetNextDevice()) {
        try {
            pravik::CPCIECaps express(node);
            express.GetLinkCapabilities();
            express.GetNegotiatedLinkWidth();
        } catch (const std::range_error&) {
        }
        try {
            pravik::CPCIPMCaps(node).GetPowerState();
        } catch (const std::range_error&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    LoadConfigSpaces(data, size);
    pravik::CPCIDeviceManager::Instance()->ReleaseDevices();
    WalkCapabilities();

    char error[255] = {};
    PRAVIK_Initialize(error);
    DeviceHandle handle = 0;
    while (PRAVIK_EnumerateDevices(&handle) == PRAVIK_RESULT_OK) {
        std::uint32_t value = 0;
        PRAVIK_DEVICE_GetStatus(handle, 1, &value);
    }
    DeviceHandle found = 0;
    PRAVIK_FindDevice(1, 0, 0, &found);
    PRAVIK_DeInitialize();
    return 0;
}
