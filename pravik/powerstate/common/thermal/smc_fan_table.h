/* The fan curve the SMC runs the fan from: the thermal controller record's temperature points,
 * slopes and minimum duty as the 36-byte big-endian fan table in SMC RAM. */
#ifndef PRAVIK_POWERSTATE_THERMAL_SMC_FAN_TABLE_H
#define PRAVIK_POWERSTATE_THERMAL_SMC_FAN_TABLE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_SmcFanTableSize = 36 };

/* Where and how a back end's fan table goes: its SMC address and RAM limit, the 100 % duty
 * register (bits 7:0) and how it is reached (NULL: an MMIO dword), the third temperature point,
 * byte 34 of the table, the clock of the refresh period and the SMC copy. */
typedef struct ZYM_SmcFanTableTarget {
    uint32_t start;
    uint32_t limit;
    uint32_t duty100Register;
    uint32_t highPoint;
    uint8_t byte34;
    uint32_t (*referenceClock)(ZYM_HwMgr* hwMgr);
    WM_Result (*copy)(ZYM_HwMgr* hwMgr, uint32_t start, const uint8_t* bytes, uint32_t size,
                      uint32_t limit);
    const ZYM_RegisterAccess* access;
} ZYM_SmcFanTableTarget;

/* 2 with a warning when there is no table address, no 100 % duty, temperature points that do
 * not rise (the slopes' divisors) or a failed copy. */
WM_Result ZYM_UploadSmcFanTable(ZYM_HwMgr* hwMgr, const ZYM_SmcFanTableTarget* target);

#ifdef __cplusplus
}
#endif

#endif
