/*
 * Maintains the DPM record that hangs from the manager's pBackEndPrivateData and programs the
 * thermal throttling that depends on it. ZYM_AllocateDpmRecord has to succeed first, because the
 * functions that go through ZYM_DpmRecordOf reach the record by that pointer. Key reading and the
 * clock register save then fill fields of the record. An event source change goes to the source
 * mask first and reaches the registers only when the mask really differs.
 */
#include "pravik/powerstate/common/dpm_record.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmvantactrl.h"

static const char kModule[] = "dpm_record";

enum {
    kGeneralPMControl = 0x18F,
    kThermalProtectionOff = 1u << 2,
    kThermalControl = 0x1CB,
    kThrottleSourceMask = 7
};

/* Position links each index to its ZYM_Saved name: element ZYM_Saved189 is number 5 and holds
   0x189. Reordering one list without the other would mislabel the saved values. */
const uint32_t ZYM_SavedClockRegisterIndices[ZYM_SavedClockRegisters] = {
    0x180, 0x181, 0x182, 0x1E4, 0x1E5, 0x189, 0x18A, 0x18B, 0x18C, 0x192, 0x193, 0x217, 0x218,
};

ZYM_DpmRecord* ZYM_DpmRecordOf(ZYM_HwMgr* hwMgr)
{
    return (ZYM_DpmRecord*)hwMgr->pBackEndPrivateData;
}

uint32_t ZYM_IfVddcByGPIO(ZYM_HwMgr* hwMgr)
{
    return ZYM_DpmRecordOf(hwMgr)->vddcControlledByGPIO;
}

ZYM_DpmRecord* ZYM_AllocateDpmRecord(ZYM_HwMgr* hwMgr, uint32_t size)
{
    ZYM_DpmRecord* data;
    /* A back end passes the size of its own larger record; anything smaller than the shared part
       would let the writes below run past the block. */
    if (size < sizeof *data) {
        return NULL;
    }
    data = (ZYM_DpmRecord*)KIVO_AllocateMemory(hwMgr->pKIVO, size, 1);
    if (data == NULL) {
        return NULL;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, data, size);
    /* Has to follow the zeroing, which would otherwise leave a distance of 0 instead of the
       no-match value. */
    data->bacoDistance = ZYM_NoBacoMatch;
    hwMgr->pBackEndPrivateData = data;
    return data;
}

/* Saved engine clock registers. */

void ZYM_ReadBacoAndMemoryKeys(ZYM_HwMgr* hwMgr, uint32_t* mcProgrammingFlags)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    const uint32_t gen = ZYM_ReadKey(hwMgr, "WM_BACOPcieGen", 1);
    const uint32_t lanes = ZYM_ReadKey(hwMgr, "WM_BACOPcieLanes", 1);
    const uint32_t ioAccess = ZYM_ReadKey(hwMgr, "WM_BACOUseIOAccess", 0) != 0;
    const uint32_t skipHardware = ZYM_ReadKey(hwMgr, "WM_BACOSkipHardware", 0) != 0;
    /* Each PCIe number is cut to eight bits so that lanes cannot spill into gen. Gen 2, 16 lanes
       and I/O access give 0x02100001. The plain assignment also clears bits 2 and 3. */
    data->bacoFlags = (gen & 0xFFu) << 24 | (lanes & 0xFFu) << 16 | skipHardware << 1 | ioAccess;
    data->bacoDistance = ZYM_NoBacoMatch;
    if (WM_VantaCtrl_GetMaximumVDDC(hwMgr, &data->maxVDDC) != WM_Result_OK) {
        data->maxVDDC = 0;
    }
    if (ZYM_ReadKey(hwMgr, "WM_DisableULPS", 0) == 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(1, 20));
    }
    /* The download key wins: when it is set, the configuration key is not even read. */
    if (ZYM_ReadKey(hwMgr, "WM_DisableMCDownLoadFeature", 0) != 0) {
        *mcProgrammingFlags = ZYM_MCDownloadDisabled;
    } else if (ZYM_ReadKey(hwMgr, "WM_DisableMCCfgProgramming", 0) != 0) {
        *mcProgrammingFlags = ZYM_MCConfigurationDisabled;
    }
    /* Taken from the final flags, so a download bit the caller passed in counts when neither key
       is set. */
    data->mcDownloadDisabled = (*mcProgrammingFlags & ZYM_MCDownloadDisabled) != 0;
}

WM_Result TF_ZYM_SaveClockRegisters(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                    WM_Result resultSoFar)
{
    ZYM_DpmRecord* data = ZYM_DpmRecordOf(hwMgr);
    uint32_t i;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    for (i = 0; i < ZYM_SavedClockRegisters; ++i) {
        data->savedClockRegisters[i] = ZYM_ReadRegister(hwMgr, ZYM_SavedClockRegisterIndices[i]);
    }
    return WM_Result_OK;
}

/* DPM event sources. */

static const ZYM_EventSourceRegisters kEventSourceRegisters = {kGeneralPMControl, kThermalControl,
                                                               NULL};

static void SetDPMEventSources(ZYM_HwMgr* hwMgr, const ZYM_EventSourceRegisters* registers,
                               uint32_t sources, uint32_t protectionCap)
{
    /* Indexed by the source mask: source 0 alone gives mode 2, source 1 alone mode 1, both
       together mode 4. Entry 0 is a filler, since an empty mask returns before the lookup. */
    static const uint32_t kThrottleModes[] = {0, 2, 1, 4};
    const ZYM_RegisterAccess* access = registers->access;
    if (sources == 0) {
        ZYM_ChangeRegisterBy(hwMgr, access, registers->generalPMControl, 0, kThermalProtectionOff);
        return;
    }
    if (sources > 3) {
        WM_REPORT("FALSE", "Unknown throttling event sources.");
        ZYM_ChangeRegisterBy(hwMgr, access, registers->generalPMControl, 0, kThermalProtectionOff);
        return;
    }
    /* The throttle source is chosen before thermal protection is switched, so protection does not
       come on with the previous source still selected. */
    ZYM_ChangeRegisterBy(hwMgr, access, registers->thermalControl, kThrottleSourceMask,
                         kThrottleModes[sources]);
    ZYM_ChangeRegisterBy(hwMgr, access, registers->generalPMControl, kThermalProtectionOff,
                         ZYM_IsCapSet(hwMgr, protectionCap) ? 0 : kThermalProtectionOff);
}

WM_Result ZYM_ChangeDPMEventSourceIn(ZYM_HwMgr* hwMgr, const ZYM_EventSourceRegisters* registers,
                                     uint32_t* sources, uint32_t source, int on,
                                     uint32_t protectionCap)
{
    uint32_t changed;
    /* Shifting a 32-bit value by 32 or more is undefined in C. */
    if (source >= 32) {
        return WM_Result_BadInput;
    }
    changed = on ? *sources | 1u << source : *sources & ~(1u << source);
    /* Repeating a request leaves the registers alone, so a different protectionCap takes effect
       only together with a mask change. */
    if (changed != *sources) {
        *sources = changed;
        SetDPMEventSources(hwMgr, registers, changed, protectionCap);
    }
    return WM_Result_OK;
}

WM_Result ZYM_ChangeDPMEventSource(ZYM_HwMgr* hwMgr, uint32_t source, int on,
                                   uint32_t protectionCap)
{
    return ZYM_ChangeDPMEventSourceIn(hwMgr, &kEventSourceRegisters,
                                      &ZYM_DpmRecordOf(hwMgr)->dpmEventSources, source, on,
                                      protectionCap);
}
