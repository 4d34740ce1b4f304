// The host's buses: the I2C line map of the library's line, PCI configuration space of the
// GPU and its upstream bridge, PCI Express link capabilities and width, and the video-decoder
// clocks.
#include <map>

#include "pravik/device/controls/pcie_control.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/frame/base/tool_log.h"
#include "pravik/frame/base/tool_root.h"
#include "pravik/hwaccess/pci_device_tree/pci_device.h"
#include "pravik/hwaccess/pci_device_tree/pci_device_manager.h"
#include "pravik/powerstate/device_host_callbacks.h"
#include "pravik/powerstate/wattmode.h"

namespace pravik::powerstate::host {

namespace {

// The one line number that RegisterI2CChannel accepts; it is the library's own number, not the
// line of the device's I2C control that ends up in the map.
constexpr std::uint32_t kLibraryI2CLine = 1;
// Bit 7 of the channel byte; a channel without it is refused. The channel number itself is taken
// from the low four bits.
constexpr std::uint8_t kHardwareAssistedI2C = 0x80;
// The 4096 bytes of PCI Express extended configuration space; both the read and the write callback
// keep their whole dwords below this end.
constexpr std::uint64_t kConfigSpaceBytes = 0x1000;

// Device index to the I2C line of the device's I2C control that serves the library's line.
std::map<std::uint32_t, std::uint32_t>& I2CLines()
{
    // Created at the first call and kept for the life of the program. RegisterI2CChannel fills it
    // and ExecuteI2C only looks whether an entry exists; registering the same device index again
    // replaces its line.
    static std::map<std::uint32_t, std::uint32_t> lines;
    return lines;
}

// Ilvar, Orlin, Pashel, Kettar and Vimble number their channels one way, the others another.
std::uint32_t I2CLineOfChannel(std::uint32_t asicCode, std::uint32_t channel)
{
    const bool orlinNumbering = asicCode == 16 || (asicCode >= 18 && asicCode <= 21);
    if (orlinNumbering && channel == 7) {
        return 9;
    }
    if ((orlinNumbering && channel == 6) || (!orlinNumbering && channel == 4)) {
        return 8;
    }
    return channel + 1;
}

// The GPU (kind 0) or the bridge above it (kind 1), or null after the callback's Error line.
CPCIDevice* ConfigTarget(std::uint32_t deviceKind, const char* noNodeText,
                         const char* wrongKindText)
{
    CGraphicsDevice* device = toolroot::ActiveDevice();
    CPCIDevice* node = nullptr;
    if (device != nullptr) {
        // The byte packs the device number in its upper five bits and the function in its lower
        // three: 0x0A is device 1, function 2.
        const std::uint8_t devfn = device->GetDevFn();
        node = CPCIDeviceManager::Instance()->FindDevice(
            device->GetBusNumber(), static_cast<std::uint8_t>(devfn >> 3), devfn & 7);
    }
    // No active device and a device missing from the PCI tree both end here with the first text.
    // The second text below covers an unknown kind and a GPU without a usable parent.
    if (node == nullptr) {
        CToolLog::Instance()->Error << noNodeText << std::endl;
        return nullptr;
    }
    CPCIDevice* target = nullptr;
    if (deviceKind == KIVO_PCI_GPU) {
        target = node;
    } else if (deviceKind == KIVO_PCI_UPSTREAM_BRIDGE) {
        // The cast gives null when there is no parent or when the parent is not a PCI device, and
        // the check below turns either into the error line.
        target = dynamic_cast<CPCIDevice*>(node->GetParent());
    }
    if (target == nullptr) {
        CToolLog::Instance()->Error << wrongKindText << std::endl;
    }
    return target;
}

// Folds a missing device and a missing control into one null, so callers need a single test.
CPCIEControl* PCIEControlOf(CGraphicsDevice* device)
{
    return device != nullptr ? device->GetPCIEControl() : nullptr;
}

// Link-speed bits of the ASIC code: the first speed always, the second and third by family.
std::uint32_t AsicLinkSpeeds(std::uint32_t asicCode)
{
    // Bits 0 to 2 stand for the first to third speed: 0x7 is all three, 0x3 the first two.
    // GetPcieCapabilities puts these in the low half of its result and the speeds of the link in
    // the high half.
    if ((asicCode >= 64 && asicCode <= 66) || (asicCode >= 70 && asicCode <= 72)) {
        return 0x7;
    }
    if ((asicCode >= 6 && asicCode <= 21) || (asicCode >= 54 && asicCode <= 57) || asicCode == 63) {
        return 0x3;
    }
    return 0x1;
}

}  // namespace

// The line, the device and the hardware-assist bit are all checked before the map is touched, so a
// refused registration leaves an earlier entry for the device as it was.
WM_Result RegisterI2CChannel(KIVO_Context* /*context*/, std::uint32_t line, std::uint8_t channel)
{
    CToolLog::Instance()->Debug << "KIVO_RegisterI2CChannel - line = " << std::dec << line
                                << ", channel = 0x" << std::hex << unsigned{channel} << std::dec
                                << std::endl;
    if (line != kLibraryI2CLine) {
        CToolLog::Instance()->Warning
            << "KIVO_RegisterI2CChannel : Unknown I2C line specified = " << line << std::endl;
        WM_AssertionFailed("FALSE", "Unknown I2C line.", ".\\kivo", 2921,
                           "KIVO_RegisterI2CChannel");
        return WM_Result_Failed;
    }
    CGraphicsDevice* device = toolroot::ActiveDevice();
    if (device == nullptr) {
        CToolLog::Instance()->Error
            << "KIVO_RegisterI2CChannel : valid pDevice cannot be obtained !!!" << std::endl;
        return WM_Result_Failed;
    }
    if ((channel & kHardwareAssistedI2C) == 0) {
        CToolLog::Instance()->Error << "KIVO_RegisterI2CChannel : channel ID indicates there's no "
                                       "support for HW assisted I2C"
                                    << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t i2cLine = I2CLineOfChannel(AsicCodeOf(*device), channel & 0xFu);
    const std::uint32_t index = device->GetDeviceIndex();
    I2CLines()[index] = i2cLine;
    CToolLog::Instance()->Debug << "KIVO_RegisterI2CChannel - I2C Line for device(" << index
                                << ") = " << i2cLine << std::endl;
    return WM_Result_OK;
}

// The library's external thermal chips get no transfers from this host.
WM_Result ExecuteI2C(KIVO_Context* /*context*/, const void* request, void* result)
{
    // Both pointers are logged as addresses and never dereferenced, and the result buffer is not
    // written. Each path ends in WM_Result_Failed; the error text tells whether the device, the
    // registered line or the data size was what stopped it.
    std::ostream& debug = CToolLog::Instance()->Debug;
    debug << "KIVO_ExecuteI2C - pInput = ";
    AddressText(debug, reinterpret_cast<std::uintptr_t>(request)) << ", pOutput = ";
    AddressText(debug, reinterpret_cast<std::uintptr_t>(result)) << std::endl;
    CGraphicsDevice* device = toolroot::ActiveDevice();
    if (device == nullptr) {
        CToolLog::Instance()->Error << "KIVO_ExecuteI2C : valid pDevice cannot be obtained !!!"
                                    << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t index = device->GetDeviceIndex();
    if (I2CLines().count(index) == 0) {
        CToolLog::Instance()->Error
            << "KIVO_ExecuteI2C : cannot retrieve valid I2C line registered "
               "for the device("
            << std::dec << index << ")" << std::endl;
        return WM_Result_Failed;
    }
    CToolLog::Instance()->Error
        << "KIVO_ExecuteI2C : request doesn't have any write or read data size specified"
        << std::endl;
    return WM_Result_Failed;
}

// Reads a dword at any byte offset, aligned or not. The caller's data is written only on success,
// so on failure it keeps its old value.
WM_Result ReadPCIeConfigDword(KIVO_Context* /*context*/, std::uint32_t deviceKind,
                              std::uint32_t offset, std::uint32_t* data)
{
    CToolLog::Instance()->Debug << "KIVO_ReadPCIeConfigDword - offset = 0x" << std::hex << offset
                                << std::dec << std::endl;
    CPCIDevice* target = ConfigTarget(
        deviceKind,
        "PRAVIK_ERROR: KIVO_ReadPCIeConfigDword - Cannot find target device in PCI device "
        "manager!!",
        "KIVO_ReadPCIeConfigDword - Cannot find target device for config read or wrong device "
        "type specified!!");
    if (target == nullptr) {
        return WM_Result_Failed;
    }
    // The sum is taken in 64 bits because 0xFFFFFFFE + 4 would wrap to 2 in 32 bits and pass. The
    // last offset accepted is 0xFFC.
    if (offset + std::uint64_t{4} > kConfigSpaceBytes) {
        CToolLog::Instance()->Error << "KIVO_ReadPCIeConfigDword - offset 0x" << std::hex << offset
                                    << std::dec << " lies outside configuration space" << std::endl;
        return WM_Result_Failed;
    }
    // An unaligned offset is put together from two aligned reads. For offset 6 the shift is 2 and
    // the aligned address 4: the upper half of the dword at 4 becomes the low 16 bits, and the
    // lower half of the dword at 8 becomes the high 16 bits.
    const std::uint32_t shift = offset & 3;
    const auto aligned = static_cast<std::uint16_t>(offset - shift);
    std::uint32_t value = target->ReadConfig32(aligned);
    // An aligned offset must skip this step, since the left shift would then be by 32 bits, which
    // is undefined. The second read stays in range through the check above: offset 0xFFB, the
    // highest unaligned one, reads at 0xFF8 and 0xFFC.
    if (shift != 0) {
        const std::uint32_t high = target->ReadConfig32(static_cast<std::uint16_t>(aligned + 4));
        value = high << (8 * (4 - shift)) | value >> (8 * shift);
    }
    *data = value;
    CToolLog::Instance()->Debug << "KIVO_ReadPCIeConfigDword - Data = 0x" << std::hex << value
                                << std::dec << std::endl;
    return WM_Result_OK;
}

WM_Result WritePCIeConfigDwords(KIVO_Context* /*context*/, std::uint32_t deviceKind,
                                std::uint32_t offset, const std::uint32_t* data,
                                std::uint32_t count)
{
    CToolLog::Instance()->Debug << "KIVO_WritePCIeConfigDwords - offset = 0x" << std::hex << offset
                                << std::dec << ", PCI device = " << deviceKind << std::endl;
    CPCIDevice* target = ConfigTarget(
        deviceKind,
        "PRAVIK_ERROR: KIVO_WritePCIeConfigDwords - Cannot find target device in PCI device "
        "manager!!",
        "PRAVIK_ERROR: KIVO_WritePCIeConfigDwords - Cannot find target device for config read "
        "or wrong device type specified!!");
    if (target == nullptr) {
        return WM_Result_Failed;
    }
    // Stops at the first dword that would end beyond configuration space, and the answer is still
    // OK. With offset 0xFF8 and count 4, the dwords at 0xFF8 and 0xFFC are written and the other
    // two are not. The 64-bit term keeps a large offset from wrapping back into range.
    for (std::uint32_t i = 0; i < count && offset + 4 * std::uint64_t{i} + 4 <= kConfigSpaceBytes;
         ++i) {
        target->WriteConfig32(static_cast<std::uint16_t>(offset + 4 * i), data[i]);
    }
    return WM_Result_OK;
}

// The result is cleared before the control is looked up, so a failing call leaves 0 rather than
// the caller's old value.
WM_Result GetPcieCapabilities(KIVO_Context* /*context*/, std::uint32_t* caps)
{
    *caps = 0;
    CGraphicsDevice* device = toolroot::ActiveDevice();
    CPCIEControl* control = PCIEControlOf(device);
    if (control == nullptr) {
        CToolLog::Instance()->Error << "PRAVIK_ERROR : KIVO_GetPcieCapabilities() - can't find "
                                       "PCIEControl for target device."
                                    << std::endl;
        return WM_Result_Failed;
    }
    const std::uint32_t gpu = control->GetMaxLinkSpeed();
    const std::uint32_t rootPort = control->GetMaxLinkSpeedRC();
    // A speed counts only when both ends of the link reach it, and speed n goes to bit 15 + n. A
    // GPU at 3 behind a root port at 2 sets bits 16 and 17, or 0x30000; an ASIC mask of 0x7 then
    // makes 0x30007.
    for (std::uint32_t speed = 1; speed <= 3; ++speed) {
        if (gpu >= speed && rootPort >= speed) {
            *caps |= 1u << (15 + speed);
        }
    }
    *caps |= AsicLinkSpeeds(AsicCodeOf(*device));
    CToolLog::Instance()->Debug << "KIVO_GetPcieCapabilities() - PCIE Link Speed Cap = 0x"
                                << std::hex << *caps << std::dec << std::endl;
    return WM_Result_OK;
}

// Takes the mask built by GetPcieCapabilities and answers a generation counted from 0, so 2 means
// the third speed.
std::uint16_t SelectPCIeGen(KIVO_Context* /*context*/, std::uint32_t caps, std::uint16_t requested)
{
    // When the low half has exactly one of the three speed bits set, that speed is the answer
    // whatever was requested. Other combinations go on to the link bits below.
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
    // The request is an upper bound that falls back step by step. With caps 0x30007 and request 2,
    // bit 18 is clear, so the test for bit 17 answers 1. A request above 2 matches neither test
    // and gets 0.
    if ((caps & (1u << 18)) != 0 && requested == 2) {
        return 2;
    }
    if ((caps & (1u << 17)) != 0 && (requested == 1 || requested == 2)) {
        return 1;
    }
    return 0;
}

WM_Result SetPCIeLaneWidth(KIVO_Context* /*context*/, std::uint32_t lanes)
{
    CToolLog::Instance()->Debug << "PKIVO_SetPCIeLaneWidth - numLanes = " << std::dec << lanes
                                << std::endl;
    CPCIEControl* control = PCIEControlOf(toolroot::ActiveDevice());
    // A missing control fails through the short circuit before the call; otherwise a nonzero
    // answer from SetDebugControl counts as success.
    return control != nullptr && control->SetDebugControl(CPCIEControl::kLinkWidthItem, lanes) != 0
               ? WM_Result_OK
               : WM_Result_Failed;
}

WM_Result SetupQvxClocks(KIVO_Context* /*context*/, std::uint32_t vclk, std::uint32_t dclk)
{
    CToolLog::Instance()->Debug << "KIVO_SetupQvxClocks - VClkFreq = " << std::dec << vclk
                                << " DClkFreq = " << dclk << std::endl;
    CGraphicsDevice* device = toolroot::ActiveDevice();
    CQVXPLLControl* control = device != nullptr ? device->GetQVXPLLControl() : nullptr;
    // A device without this control is answered as OK, unlike the lane width above, where a
    // missing control is a failure.
    if (control == nullptr) {
        return WM_Result_OK;
    }
    // SetClocks takes addresses for the clocks reached; the values are dropped here, and only its
    // success is passed on.
    std::uint32_t vclkReached = 0;
    std::uint32_t dclkReached = 0;
    return control->SetClocks(vclk, &vclkReached, dclk, &dclkReached, 0) ? WM_Result_OK
                                                                         : WM_Result_Failed;
}

}  // namespace pravik::powerstate::host
