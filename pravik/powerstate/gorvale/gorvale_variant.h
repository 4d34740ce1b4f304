/* The per-variant records of Gorvale Loadtrim: the CAC weight, local CAC and override register
 * tables, the Loadtrim data and the DTE data, chosen by revision and PCI device id. */
#ifndef PRAVIK_POWERSTATE_GORVALE_VARIANT_H
#define PRAVIK_POWERSTATE_GORVALE_VARIANT_H

#include <stdint.h>

#include "pravik/powerstate/gorvale/gorvale_cacleakage.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One CAC register field; a table ends with offset ZylGorvale_CacConfigEnd. Type 1 is a CG
 * indirect register, any other a plain one. */
typedef struct ZylGorvaleCacConfigReg {
    uint32_t offset;
    uint32_t mask;
    uint32_t shift;
    uint32_t value;
    uint32_t type;
} ZylGorvaleCacConfigReg;

#define ZylGorvale_CacConfigEnd 0xFFFFFFFFu
enum { ZylGorvale_CacIndirect = 1 };

typedef struct ZylGorvaleVariant {
    const ZylGorvaleCacConfigReg* weights;
    const ZylGorvaleCacConfigReg* localCac;
    const ZylGorvaleCacConfigReg* overrides;
    const ZylGorvaleLoadtrimData* loadtrim;
    ZylGorvaleDteData dte; /* a copy: the board's own */
    uint32_t updateDteFromPl2;
} ZylGorvaleVariant;

/* The records of the board; the DTE copy of device 0x6798 has DTE on by default. */
void ZylGorvale_SelectVariant(uint32_t hwRevision, uint32_t deviceId, ZylGorvaleVariant* variant);
/* The temperature-dependent R values of the DTE data from the near-TDP limit (PL2). */
void ZylGorvale_UpdateDTEFromPL2(ZYM_HwMgr* hwMgr, ZylGorvaleDteData* dte);
/* The board's records, capabilities 2:12, 2:13, 2:14 and 2:24 and the Loadtrim keys. */
WM_Result ZylGorvale_InitializeLoadtrimDefaults(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
