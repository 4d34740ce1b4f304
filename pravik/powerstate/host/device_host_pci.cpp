// The host's PCI configuration space of the GPU and its upstream bridge, PCI Express link
// capabilities and width, and the video-decoder clocks.
#include "pravik/base/log_streams.h"
#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/powerstate/host/device_host_callbacks.h"

namespace pravik::powerstate::host {

namespace {

constexpr std::uint64_t kConfigSpaceBytes = 0x1000;

// The GPU (kind 0) or the bridge above it (kind 1), or null after the callback's Error line.
CPCIDevice* ConfigTarget(const KIVO_Context* context, std::uint32_t deviceKind,
                         const char* noNodeText, const char* wrongKindText)
{
    CGraphicsDevice* device = DeviceOf(context);
    CPCIDevice* node = nullptr;
    if (device != nullptr) {
        const std::uint8_t devfn = device->GetDevFn();
        node = CPCIDeviceManager::Instance()->FindDevice(
            device->GetBusNumber(), static_cast<std::uint8_t>(devfn >> 3), devfn & 7);
    }
    if (node == nullptr) {
        Error() << noNodeText << std::endl;
        return nullptr;
    }
    CPCIDevice* target = nullptr;
    if (deviceKind == KIVO_PCI_GPU) {
        target = node;
    } else if (deviceKind == KIVO_PCI_UPSTREAM_BRIDGE) {
        target = dynamic_cast<CPCIDevice*>(node->GetParent());
    }
    if (target == nullptr) {
        Error() << wrongKindText << std::endl;
    }
    return target;
}

CPCIEControl* PCIEControlOf(CGraphicsDevice* device)
{
    return device != nullptr ? device->GetPCIEControl() : nullptr;
}

// Link-speed bits of the ASIC code: the first speed always, the second and third by family.
std::uint32_t AsicLinkSpeeds(std::uint32_t asicCode)
{
    if ((asicCode >= 64 && asicCode <= 66) || (asicCode >= 70 && asicCode <= 72)) {
        return 0x7;
    }
    if ((asicCode >= 6 && asicCode <= 21) || (asicCode >= 54 && asicCode <= 57) || asicCode == 63) {
        return 0x3;
    }
    return 0x1;
}

}  // namespace

WM_Result ReadPCIeConfigDword(KIVO_Context* context, std::uint32_t deviceKind, std::uint32_t offset,
                              std::uint32_t* data)
{
    if (auto debug = Debug()) {
        debug << "KIVO_ReadPCIeConfigDword - offset = 0x" << std::hex << offset << std::dec
              << std::endl;
    }
    CPCIDevice* target = ConfigTarget(
        context, deviceKind,
        "PRAVIK_ERROR: KIVO_ReadPCIeConfigDword - Cannot find target device in PCI device "
        "manager!!",
        "KIVO_ReadPCIeConfigDword - Cannot find target device for config read or wrong device "
        "type specified!!");
    if (target == nullptr) {
        return WM_Result_Failed;
    }
    if (offset + std::uint64_t{4} > kConfigSpaceBytes) {
        Error() << "KIVO_ReadPCIeConfigDword - offset 0x" << std::hex << offset << std::dec
                << " lies outside configuration space" << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t shift = offset & 3;
    const auto aligned = static_cast<std::uint16_t>(offset - shift);
    std::uint32_t value = target->ReadConfig32(aligned);
    if (shift != 0) {
        const std::uint32_t high = target->ReadConfig32(static_cast<std::uint16_t>(aligned + 4));
        value = high << (8 * (4 - shift)) | value >> (8 * shift);
    }
    *data = value;
    if (auto debug = Debug()) {
        debug << "KIVO_ReadPCIeConfigDword - Data = 0x" << std::hex << value << std::dec
              << std::endl;
    }
    return WM_Result_OK;
}

WM_Result WritePCIeConfigDwords(KIVO_Context* context, std::uint32_t deviceKind,
                                std::uint32_t offset, const std::uint32_t* data,
                                std::uint32_t count)
{
    if (auto debug = Debug()) {
        debug << "KIVO_WritePCIeConfigDwords - offset = 0x" << std::hex << offset << std::dec
              << ", PCI device = " << deviceKind << std::endl;
    }
    CPCIDevice* target = ConfigTarget(
        context, deviceKind,
        "PRAVIK_ERROR: KIVO_WritePCIeConfigDwords - Cannot find target device in PCI device "
        "manager!!",
        "PRAVIK_ERROR: KIVO_WritePCIeConfigDwords - Cannot find target device for config read "
        "or wrong device type specified!!");
    if (target == nullptr) {
        return WM_Result_Failed;
    }
    for (std::uint32_t i = 0; i < count && offset + 4 * std::uint64_t{i} + 4 <= kConfigSpaceBytes;
         ++i) {
        target->WriteConfig32(static_cast<std::uint16_t>(offset + 4 * i), data[i]);
    }
    return WM_Result_OK;
}

WM_Result GetPcieCapabilities(KIVO_Context* context, std::uint32_t* caps)
{
    *caps = 0;
    CGraphicsDevice* device = DeviceOf(context);
    CPCIEControl* control = PCIEControlOf(device);
    if (control == nullptr) {
        Error() << "PRAVIK_ERROR : KIVO_GetPcieCapabilities() - can't find "
                   "PCIEControl for target device."
                << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t gpu = control->GetMaxLinkSpeed();
    const std::uint32_t rootPort = control->GetMaxLinkSpeedRC();
    for (std::uint32_t speed = 1; speed <= 3; ++speed) {
        if (gpu >= speed && rootPort >= speed) {
            *caps |= 1u << (15 + speed);
        }
    }
    *caps |= AsicLinkSpeeds(AsicCodeOf(*device));
    if (auto debug = Debug()) {
        debug << "KIVO_GetPcieCapabilities() - PCIE Link Speed Cap = 0x" << std::hex << *caps
              << std::dec << std::endl;
    }
    return WM_Result_OK;
}

std::uint16_t SelectPCIeGen(KIVO_Context* /*context*/, std::uint32_t caps, std::uint16_t requested)
{
    switch (caps & 0xFFFF) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        default:
            break;
    }
    if ((caps & (1u << 18)) != 0 && requested == 2) {
        return 2;
    }
    if ((caps & (1u << 17)) != 0 && (requested == 1 || requested == 2)) {
        return 1;
    }
    return 0;
}

WM_Result SetPCIeLaneWidth(KIVO_Context* context, std::uint32_t lanes)
{
    if (auto debug = Debug()) {
        debug << "PKIVO_SetPCIeLaneWidth - numLanes = " << std::dec << lanes << std::endl;
    }
    CPCIEControl* control = PCIEControlOf(DeviceOf(context));
    return control != nullptr && control->SetDebugControl(CPCIEControl::kLinkWidthItem, lanes) != 0
               ? WM_Result_OK
               : WM_Result_Failed;
}

WM_Result SetupQvxClocks(KIVO_Context* context, std::uint32_t vclk, std::uint32_t dclk)
{
    if (auto debug = Debug()) {
        debug << "KIVO_SetupQvxClocks - VClkFreq = " << std::dec << vclk << " DClkFreq = " << dclk
              << std::endl;
    }
    CGraphicsDevice* device = DeviceOf(context);
    CQVXPLLControl* control = device != nullptr ? device->GetQVXPLLControl() : nullptr;
    if (control == nullptr) {
        return WM_Result_OK;
    }
    std::uint32_t vclkReached = 0;
    std::uint32_t dclkReached = 0;
    return control->SetClocks(vclk, &vclkReached, dclk, &dclkReached, 0) ? WM_Result_OK
                                                                         : WM_Result_Failed;
}

}  // namespace pravik::powerstate::host
