#include "pravik/families/shared/power/power_state_change.h"

#include <exception>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/hwaccess/pci_device_tree/pcie_caps.h"
#include "pravik/powerstate/common/wmpciebus.h"
#include "pravik/powerstate/common/zym_frontend.h"

namespace pravik::power_manager {

namespace {

constexpr std::uint32_t kModeValid = 1u << 31;
constexpr std::uint32_t kModeBits = 0xFF;
constexpr std::uint32_t kVideoDecoderClassifications = 0x200 | 0x1000 | 0x2000 | 0x4000;

}  // namespace

// The numbers follow the Debug stream's base as the earlier lines left it; the entry lines
// switch it to hexadecimal.
PowerStateRecords::PowerStateRecords(ZYM_HwMgr* manager)
{
    const std::uint32_t count = ZYM_GetNumberOfWattmodeTableEntries(manager);
    Debug() << "No of WM entries = " << count << std::endl;
    const std::size_t size = sizeof(ZYM_PowerState) + ZYM_GetPowerStateSize(manager);
    for (std::uint32_t index = 0; index < count; ++index) {
        m_records.emplace_back(size, 0);
        if (ZYM_GetWattmodeTableEntry(manager, index, At(index)) != WM_Result_OK) {
            m_complete = false;
        }
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        const ZYM_PowerState* state = At(index);
        Debug() << "Entry = " << index << ", classification = 0x" << std::hex
                << state->classification << ", id = 0x" << state->callerWords[0]
                << ", bios index = " << state->tableIndex << std::endl;
    }
}

bool ChangePCIeLanes(ZYM_HwMgr* manager, std::uint32_t target)
{
    ZYM_BusParameters bus{};
    const WM_Result busResult = ZYM_GetBusParameters(manager, &bus);
    Debug() << std::dec << "ZYM_GetBusParameters() result = " << busResult << std::endl;
    Debug() << "ZYM_GetBusParameters() current bus lanes = " << bus.currentWidth << std::endl;
    Debug() << "ZYM_GetBusParameters() current bus speed = " << bus.linkSpeed << std::endl;
    Debug() << "ZYM_GetBusParameters() maximum bus lanes = " << bus.maximumWidth << std::endl;
    const std::uint32_t lanes = ZYM_GetPCIeLaneWidth(manager);
    Debug() << "ZYM_GetPCIeLaneWidth() current lanes = " << lanes << std::endl;
    Debug() << "ZYM_GetPCIeLaneWidth() target lanes = " << target << std::endl;
    if (lanes == target) {
        return true;
    }
    const WM_Result changed = ZYM_SetPCIeLaneWidth(manager, target);
    Debug() << "ZYM_SetPCIeLaneWidth() result = " << changed << std::endl;
    Debug() << "ZYM_GetPCIeLaneWidth() new bus lanes = " << ZYM_GetPCIeLaneWidth(manager)
            << std::endl;
    if (changed != WM_Result_OK) {
        Debug() << "ZYM_GetPCIeLaneWidth() : returned failure." << std::endl;
        return false;
    }
    return true;
}

bool DisableDynamicStates(ZYM_HwMgr* manager, ZYM_PowerState* first)
{
    Debug() << "Disable DPM : ZYM_DisableDynamicStateManagement " << std::endl;
    const WM_Result disabled = ZYM_DisableDynamicStateManagement(manager, first);
    Debug() << "Disable DPM : ZYM_DisableDynamicStateManagement = " << disabled << std::endl;
    if (disabled != WM_Result_OK) {
        Debug() << "ZYM_DisableDynamicStateManagement() : ZYM call returned failure." << std::endl;
        return false;
    }
    return true;
}

bool IsVideoDecoderState(const ZYM_PowerState& state)
{
    return (state.classification & kVideoDecoderClassifications) != 0;
}

std::optional<std::uint32_t> MaxLinkWidthAbove(CGraphicsDevice& device, const std::string& owner)
{
    const std::uint8_t devfn = device.GetDevFn();
    pravik::CPCIDevice* gpu = pravik::CPCIDeviceManager::Instance()->FindDevice(
        device.GetBusNumber(), static_cast<std::uint8_t>(devfn >> 3),
        static_cast<std::uint8_t>(devfn & 7));
    if (gpu == nullptr) {
        return std::nullopt;
    }
    auto* port = dynamic_cast<pravik::CPCIDevice*>(gpu->GetParent());
    if (port == nullptr) {
        Error() << owner
                << "::SetWMMode - cannot find the downstream port of bridge in internal device "
                   "list"
                << std::endl;
        return std::nullopt;
    }
    std::uint32_t width = 0;
    try {
        width = pravik::CPCIECaps(port).GetMaxLinkWidth();
    } catch (const std::exception&) {
        Debug() << owner
                << "::SetWMMode - Error occured while getting max PCIE link width = " << std::endl;
        return std::nullopt;
    }
    Debug() << std::dec << owner << "::SetWMMode - max PCIE link width = " << width << std::endl;
    return width;
}

bool SetDecoderClocks(CGraphicsDevice& device, const ZYM_PowerState& state,
                      const std::string& owner, const char* failedText)
{
    Debug() << owner << "::SetWMMode - QVX state detected.. attempting to set QVX clocks"
            << std::endl;
    if (state.extraClock1 == 0 || state.extraClock2 == 0) {
        return true;
    }
    CQVXPLLControl* pll = device.GetQVXPLLControl();
    if (pll == nullptr) {
        Error() << owner << "::SetWMMode - Failed to find method to set QVX clocks!!" << std::endl;
        return false;
    }
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    if (!pll->SetClocks(state.extraClock1, &vclk, state.extraClock2, &dclk, 0)) {
        Error() << owner << "::SetWMMode - " << failedText << std::endl;
        return false;
    }
    return true;
}

void RecordScratchMode(CGraphicsDevice& device, std::uint32_t scratch, std::uint32_t mode)
{
    const std::uint32_t value = device.MMRegRead32(scratch);
    device.MMRegWrite32(scratch, (value & ~kModeBits) | kModeValid | (mode & kModeBits));
}

bool StoreScratchMode(CGraphicsDevice& device, std::uint32_t mode, std::string_view prefix)
{
    const std::uint32_t scratch = device.GetStatusScratchRegister();
    if (scratch == 0) {
        Error(prefix) << "Valid scratch register not found. PRAVIK cannot store WMLIB init status."
                      << std::endl;
        return false;
    }
    RecordScratchMode(device, scratch, mode);
    return true;
}

}  // namespace pravik::power_manager
