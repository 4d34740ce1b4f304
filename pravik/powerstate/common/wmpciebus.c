/*
 * Finds the GPU's PCI Express link registers by walking the capability list in its configuration
 * space, then decodes speed and widths from them. WMPCIeBus_GetBusParameters makes two requests
 * through ReadLinkRegister, and each walks the list afresh, as nothing is cached. A failing
 * configuration read ends the work and its result is passed up to the caller.
 */
#include "pravik/powerstate/common/wmpciebus.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "wmpciebus";

enum {
    kCapabilityPointer = 0x34,
    kPCIExpressCapability = 0x10,
    kLinkCapabilities = 12,
    kLinkStatus = 18,
    /* A capability list lies above the header, on dword boundaries, and holds at most 48 of
     * them: a longer walk is a looping list. */
    kFirstCapability = 0x40,
    kCapabilityMask = 0xFC,
    kMostCapabilities = 48
};

static WM_Result ReadGpuConfig(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t* data)
{
    return KIVO_ReadPCIeConfigDword(hwMgr->pKIVO, KIVO_PCI_GPU, offset, data);
}

/* Each list entry starts with its id in bits 0-7 and the offset of the next entry in bits 8-15. A
   dword of 0x00037005 has id 0x05 and leads on to 0x70. A pointer below 0x40, such as the
   terminating 0, ends the walk with WM_Result_Failed and leaves *offset alone. */
static WM_Result findPCIeCapability(ZYM_HwMgr* hwMgr, uint32_t id, uint32_t* offset)
{
    uint32_t dword = 0;
    uint32_t pointer;
    uint32_t hops;
    WM_Result result = ReadGpuConfig(hwMgr, kCapabilityPointer, &dword);
    if (result != WM_Result_OK) {
        return result;
    }
    pointer = dword & kCapabilityMask;
    for (hops = 0; pointer >= kFirstCapability && hops < kMostCapabilities; ++hops) {
        result = ReadGpuConfig(hwMgr, pointer, &dword);
        if (result != WM_Result_OK) {
            return result;
        }
        if ((dword & 0xFFu) == id) {
            *offset = pointer;
            return WM_Result_OK;
        }
        pointer = (dword >> 8) & kCapabilityMask;
    }
    return WM_Result_Failed;
}

/* The dword at field of the PCI Express capability. */
static WM_Result ReadLinkRegister(ZYM_HwMgr* hwMgr, uint32_t field, uint32_t* value)
{
    uint32_t capability = 0;
    const WM_Result result = findPCIeCapability(hwMgr, kPCIExpressCapability, &capability);
    return result == WM_Result_OK ? ReadGpuConfig(hwMgr, capability + field, value) : result;
}

/* The width field starts at bit 4 in both link registers, so one helper serves both: 0x83 gives 8
   lanes. */
static uint32_t WidthOf(uint32_t linkRegister)
{
    return (linkRegister >> 4) & 0x1Fu;
}

WM_Result WMPCIeBus_GetBusParameters(ZYM_HwMgr* hwMgr, ZYM_BusParameters* parameters)
{
    static const uint32_t kSpeeds[] = {0, 2500, 5000, 8000};
    uint32_t capabilities = 0;
    uint32_t status = 0;
    uint32_t code;
    WM_Result result = ReadLinkRegister(hwMgr, kLinkCapabilities, &capabilities);
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)",
                           "Failed to retrieve GraphicsAdapterF0's Link Capabilities Register.",
                           kModule, __LINE__, __func__);
        return result;
    }
    result = ReadLinkRegister(hwMgr, kLinkStatus, &status);
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)",
                           "Failed to retrieve GraphicsAdapterF0's Link Status Register.",
                           kModule, __LINE__, __func__);
        return result;
    }
    /* Cleared only after both reads succeeded: a failed read leaves the caller's record untouched,
       while an invalid speed code leaves it zeroed. */
    KIVO_ZeroMemory(hwMgr->pKIVO, parameters, (uint32_t)sizeof *parameters);
    code = status & 0xFu;
    /* Keeps the index inside the four entries of kSpeeds and refuses the unused entry 0; code 3
       gives 8000. */
    if (code == 0 || code > 3) {
        WM_AssertionFailed("FALSE", "Invalid PCIe link speed.", kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    parameters->linkSpeed = kSpeeds[code];
    parameters->currentWidth = WidthOf(status);
    parameters->maximumWidth = WidthOf(capabilities);
    return WM_Result_OK;
}
