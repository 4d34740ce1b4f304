#include "pravik/powerstate/wmvantactrl.h"

#include <stddef.h>

#include "pravik/powerstate/host.h"

enum { kFirmwareCapabilityByte = 80 };

/* A data table's copy, or null when the host has none. */
static const uint8_t* FetchTable(ZYM_HwMgr* hwMgr, uint32_t tableIndex)
{
    void* table = NULL;
    if (KIVO_RetrieveBiosDataTable(hwMgr->pKIVO, tableIndex, &table) != WM_Result_OK) {
        return NULL;
    }
    return (const uint8_t*)table;
}

static void ReturnTable(ZYM_HwMgr* hwMgr, const uint8_t* table)
{
    KIVO_ReleaseMemory(hwMgr->pKIVO, (void*)(uintptr_t)table);
}

/* The table's own structure size, its first u16. */
static uint32_t StructureSize(const uint8_t* table)
{
    return (uint32_t)table[0] | (uint32_t)table[1] << 8;
}

WM_Result WM_VantaCtrl_ReadPlatformConfiguration(ZYM_HwMgr* hwMgr)
{
    static const uint32_t kAnswerCaps[] = {ZYM_CAP(0, 19), ZYM_CAP(0, 20), ZYM_CAP(0, 21)};
    uint8_t block[KIVO_BIOS_PARAMETER_BYTES] = {0};
    const WM_Result result =
        KIVO_ExecuteBiosCmdTable(hwMgr->pKIVO, WM_VantaCtrl_PlatformConfigurationCommand, block);
    uint32_t i;
    if (result != WM_Result_OK) {
        return result;
    }
    for (i = 0; i < 3; ++i) {
        if ((block[1] >> (7 - i)) & 1u) {
            ZYM_SetCap(hwMgr, kAnswerCaps[i]);
        }
    }
    hwMgr->platformDescriptor.vbiosPlatformNibble = block[1] & 0x0Fu;
    return WM_Result_OK;
}

uint32_t WM_VantaCtrl_IsSpreadSpectrumTablePresent(ZYM_HwMgr* hwMgr)
{
    const uint8_t* table = FetchTable(hwMgr, WM_VantaCtrl_InternalSSTable);
    if (table == NULL) {
        return 0;
    }
    ReturnTable(hwMgr, table);
    return 1;
}

uint32_t WM_VantaCtrl_GetFirmwareCapabilityBit5(ZYM_HwMgr* hwMgr)
{
    uint32_t bit = 0;
    const uint8_t* table = FetchTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable);
    if (table == NULL) {
        return 0;
    }
    if (StructureSize(table) > kFirmwareCapabilityByte) {
        bit = (table[kFirmwareCapabilityByte] >> 5) & 1u;
    }
    ReturnTable(hwMgr, table);
    return bit;
}
