#include "pravik/powerstate/common/smc_table_header.h"

#include "pravik/powerstate/common/wmsetup_numbers.h"

_Static_assert(sizeof(ZYM_SmcTableHeader) == 184, "the SMC table header is 184 bytes");

enum {
    kNoThermalProtection = 0xFF,
    kInternalThermalController141 = 141,
    kSystemFlagACDC = 1u << 0,
    kSystemFlagStepVddc = 1u << 1,
    kSystemFlagGDDR5 = 1u << 2,
    kSystemFlagRegulatorHot = 1u << 4,
    kVddcMask = 0,
    kVddciMask = 2
};

static void PopulateVoltageHeader(const WM_VantaCtrl_VoltageTable* table, uint32_t mask,
                                  ZYM_SmcTableHeader* header)
{
    uint32_t i;
    for (i = 0; i < table->count && i < ZYM_SmcVoltageEntries; ++i) {
        header->highSmio[i] = 0;
        header->lowSmio[i] |= ZYM_ByteSwap32(table->entries[i].smio);
    }
    header->lowMask[mask] = ZYM_ByteSwap32(table->mask);
}

void ZYM_PopulateSmcTableHeader(ZYM_HwMgr* hwMgr, uint8_t internalThermalController,
                                uint16_t highestVddc, uint32_t gddr5,
                                const WM_VantaCtrl_VoltageTable* vddc,
                                const WM_VantaCtrl_VoltageTable* vddci, ZYM_SmcTableHeader* header)
{
    const uint8_t type = hwMgr->thermalController.type;
    uint32_t i;
    if (vddc->count != 0) {
        PopulateVoltageHeader(vddc, kVddcMask, header);
        for (i = 0; i < vddc->count; ++i) {
            if (vddc->entries[i].voltage >= highestVddc) {
                header->maxVddcIndex = (uint8_t)i;
                break;
            }
        }
    }
    if (vddci->count != 0) {
        PopulateVoltageHeader(vddci, kVddciMask, header);
    }
    if (type == 0) {
        header->thermalProtectType = kNoThermalProtection;
    } else {
        header->thermalProtectType =
            type == internalThermalController || type == kInternalThermalController141 ? 0 : 1;
    }
    header->systemFlags = (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 24)) ? kSystemFlagACDC : 0) |
                          (ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 28)) ? kSystemFlagStepVddc : 0) |
                          (gddr5 ? kSystemFlagGDDR5 : 0) |
                          (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 2)) ? kSystemFlagRegulatorHot : 0);
}
