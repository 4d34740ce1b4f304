#include "pravik/powerstate/common/wmdidt.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmregaccess.h"

enum { kBlocks = 4, kRecordsPerBlock = 18, kEnableBit = 1u };

typedef struct RampingBlock {
    uint32_t base;
    uint32_t cap;
} RampingBlock;

static const RampingBlock kBlockList[kBlocks] = {
    {0x00, ZYM_CAP(2, 13)}, {0x20, ZYM_CAP(3, 11)}, {0x40, ZYM_CAP(3, 12)}, {0x60, ZYM_CAP(3, 13)}};

void WM_ReadDidtRampingCapabilities(ZYM_HwMgr* hwMgr)
{
    static const char* const kKeys[kBlocks] = {"WM_DisableSQRamping", "WM_DisableDBRamping",
                                               "WM_DisableTDRamping", "WM_DisableTCPRamping"};
    uint32_t i;
    for (i = 0; i < kBlocks; ++i) {
        ZYM_ClearCap(hwMgr, kBlockList[i].cap);
    }
    if (ZYM_ReadKey(hwMgr, "WM_DisableDIDT", 1) != 0) {
        return;
    }
    for (i = 0; i < kBlocks; ++i) {
        if (ZYM_ReadKey(hwMgr, kKeys[i], 0) == 0) {
            ZYM_SetCap(hwMgr, kBlockList[i].cap);
        }
    }
}

/* The records of one block from its base. */
static const WM_PTConfigRegister kBlockRecords[kRecordsPerBlock] = {
    {0x10, 0x000000FFu, 0, 0, WM_ConfigRegister_Didt},
    {0x10, 0x0000FF00u, 8, 0, WM_ConfigRegister_Didt},
    {0x10, 0x00FF0000u, 16, 0, WM_ConfigRegister_Didt},
    {0x10, 0xFF000000u, 24, 0, WM_ConfigRegister_Didt},
    {0x11, 0x000000FFu, 0, 0, WM_ConfigRegister_Didt},
    {0x11, 0x0000FF00u, 8, 0, WM_ConfigRegister_Didt},
    {0x11, 0x00FF0000u, 16, 0, WM_ConfigRegister_Didt},
    {0x11, 0xFF000000u, 24, 0, WM_ConfigRegister_Didt},
    {0x12, 0x000000FFu, 0, 0, WM_ConfigRegister_Didt},
    {0x12, 0x0000FF00u, 8, 0, WM_ConfigRegister_Didt},
    {0x12, 0x00FF0000u, 16, 0, WM_ConfigRegister_Didt},
    {0x12, 0xFF000000u, 24, 0, WM_ConfigRegister_Didt},
    {0x02, 0x00003FFFu, 0, 0x4, WM_ConfigRegister_Didt},
    {0x02, 0x03FF0000u, 16, 0x80, WM_ConfigRegister_Didt},
    {0x02, 0x78000000u, 27, 0x3, WM_ConfigRegister_Didt},
    {0x01, 0x0000FFFFu, 0, 0x3FFF, WM_ConfigRegister_Didt},
    {0x01, 0xFFFF0000u, 16, 0x3FFF, WM_ConfigRegister_Didt},
    {0x00, 0x00000001u, 0, 0, WM_ConfigRegister_Didt},
};

static WM_PTConfigRegister g_table[kBlocks * kRecordsPerBlock + 1];

const WM_PTConfigRegister* WM_DidtConfigTable(void)
{
    uint32_t b;
    uint32_t r;
    if (g_table[0].type == WM_ConfigRegister_Didt) {
        return g_table;
    }
    for (b = 0; b < kBlocks; ++b) {
        for (r = 0; r < kRecordsPerBlock; ++r) {
            WM_PTConfigRegister* record = &g_table[b * kRecordsPerBlock + r];
            *record = kBlockRecords[r];
            record->offset += kBlockList[b].base;
        }
    }
    g_table[kBlocks * kRecordsPerBlock].offset = WM_ConfigRegister_End;
    return g_table;
}

static uint32_t ReadSpace(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports, uint32_t type,
                          uint32_t offset)
{
    switch (type) {
    case WM_ConfigRegister_Smc:
        return ZYM_ReadIndirectRegister(hwMgr, ports->smcIndex, offset);
    case WM_ConfigRegister_Didt:
        ZYM_WriteRegister(hwMgr, ports->didtIndex, offset);
        return ZYM_ReadRegister(hwMgr, ports->didtData);
    default:
        return ZYM_ReadRegister(hwMgr, offset);
    }
}

static void WriteSpace(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports, uint32_t type, uint32_t offset,
                       uint32_t value)
{
    switch (type) {
    case WM_ConfigRegister_Smc:
        ZYM_WriteIndirectRegister(hwMgr, ports->smcIndex, offset, value);
        break;
    case WM_ConfigRegister_Didt:
        ZYM_WriteRegister(hwMgr, ports->didtIndex, offset);
        ZYM_WriteRegister(hwMgr, ports->didtData, value);
        break;
    default:
        ZYM_WriteRegister(hwMgr, offset, value);
        break;
    }
}

WM_Result WM_ProgramPTConfigRegisters(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports,
                                      const WM_PTConfigRegister* table)
{
    uint32_t cache = 0;
    if (table == NULL) {
        WM_AssertionFailed("(ConfigRegs != NULL)", "Invalid config register table.", ports->module,
                           __LINE__, __func__);
        return WM_Result_Failed;
    }
    for (; table->offset != WM_ConfigRegister_End; ++table) {
        const uint32_t field = (table->value << table->shift) & table->mask;
        if (table->type == WM_ConfigRegister_Cache) {
            cache |= field;
            continue;
        }
        WriteSpace(
            hwMgr, ports, table->type, table->offset,
            field | (ReadSpace(hwMgr, ports, table->type, table->offset) & ~table->mask) | cache);
        cache = 0;
    }
    return WM_Result_OK;
}

void WM_SetDidtControl(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports, uint32_t enable)
{
    size_t i;
    for (i = 0; i < WM_COUNT(kBlockList); ++i) {
        if (ZYM_IsCapSet(hwMgr, kBlockList[i].cap)) {
            const uint32_t old =
                ReadSpace(hwMgr, ports, WM_ConfigRegister_Didt, kBlockList[i].base);
            WriteSpace(hwMgr, ports, WM_ConfigRegister_Didt, kBlockList[i].base,
                       (old & ~kEnableBit) | (enable ? kEnableBit : 0));
        }
    }
}

int WM_IsDidtRampingOn(const ZYM_HwMgr* hwMgr)
{
    size_t i;
    for (i = 0; i < WM_COUNT(kBlockList); ++i) {
        if (ZYM_IsCapSet(hwMgr, kBlockList[i].cap)) {
            return 1;
        }
    }
    return 0;
}

static WM_Result Step(WM_Result result, const WM_DidtPorts* ports, const char* message)
{
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)", message, ports->module, __LINE__, __func__);
    }
    return result;
}

static WM_Result SwitchDidt(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports, uint32_t enable)
{
    WM_Result result;
    if (!WM_IsDidtRampingOn(hwMgr)) {
        return WM_Result_OK;
    }
    result =
        Step(KIVO_DiDtUpdateStart(hwMgr->pKIVO), ports, "Pre DIDT disable clock gating failed.");
    if (result == WM_Result_OK && enable) {
        result = Step(WM_ProgramPTConfigRegisters(hwMgr, ports, WM_DidtConfigTable()), ports,
                      "DIDT Config failed.");
    }
    if (result != WM_Result_OK) {
        return result;
    }
    WM_SetDidtControl(hwMgr, ports, enable);
    return Step(KIVO_DiDtUpdateEnd(hwMgr->pKIVO), ports, "Post DIDT enable clock gating failed.");
}

WM_Result WM_EnableDidt(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports)
{
    return SwitchDidt(hwMgr, ports, 1);
}

WM_Result WM_DisableDidt(ZYM_HwMgr* hwMgr, const WM_DidtPorts* ports)
{
    return SwitchDidt(hwMgr, ports, 0);
}
