/* The first 184 bytes of the Quillet-generation SMC state tables (Orlin's and Farvale's):
 * thermal protection, system flags, the VDDC index of the highest top-level VDDC, and the SMIO
 * bits and masks of the VDDC and VDDCI tables; multi-byte fields big-endian. */
#ifndef PRAVIK_POWERSTATE_SMC_TABLE_HEADER_H
#define PRAVIK_POWERSTATE_SMC_TABLE_HEADER_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wmvantactrl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_SmcVoltageEntries = 32 };

typedef struct ZYM_SmcTableHeader {
    uint8_t thermalProtectType;
    uint8_t systemFlags;
    uint8_t maxVddcIndex;
    uint8_t padding;
    uint8_t highSmio[ZYM_SmcVoltageEntries];
    uint32_t lowSmio[ZYM_SmcVoltageEntries];
    uint8_t highMask[4]; /* [0] VDDC, [2] VDDCI */
    uint32_t lowMask[4];
} ZYM_SmcTableHeader;

/* The header for the back end's internal thermal controller type (its SMC protects itself
 * with it and with type 141, and with none when the table names none), the highest VDDC of the
 * high levels, the memory type and the voltage tables (a table without entries adds
 * nothing). */
void ZYM_PopulateSmcTableHeader(ZYM_HwMgr* hwMgr, uint8_t internalThermalController,
                                uint16_t highestVddc, uint32_t gddr5,
                                const WM_VantaCtrl_VoltageTable* vddc,
                                const WM_VantaCtrl_VoltageTable* vddci, ZYM_SmcTableHeader* header);

#ifdef __cplusplus
}
#endif

#endif
