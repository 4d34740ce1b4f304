/* The power-state settings the host keeps under keys: one key, a table of keys into a record,
 * the activity targets and the DPM trend coefficients. A key the host cannot read gives its
 * default. */
#ifndef PRAVIK_POWERSTATE_COMMON_WMKEYS_H
#define PRAVIK_POWERSTATE_COMMON_WMKEYS_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { ZYM_TrendCoefficients = 15 };

uint32_t ZYM_ReadKey(ZYM_HwMgr* hwMgr, const char* key, uint32_t defaultValue);

/* A key, its default and the u32 of a back-end record it goes to. */
typedef struct ZYM_KeyDefault {
    const char* key;
    uint32_t defaultValue;
    size_t field; /* byte offset in the record */
} ZYM_KeyDefault;
/* Each key of the table into its field of the record. */
void ZYM_ReadKeyTable(ZYM_HwMgr* hwMgr, void* record, const ZYM_KeyDefault* keys, size_t count);

/* "WM_ActivityTarget0" to "WM_ActivityTarget4", each defaulting to "WM_ActivityTarget" (30). */
void ZYM_ReadActivityTargets(ZYM_HwMgr* hwMgr, uint32_t targets[5]);
/* The fifteen coefficients of the key; the first and the others given when it cannot be
 * read. */
void ZYM_ReadTrendCoefficientsOr(ZYM_HwMgr* hwMgr, const char* key, uint32_t* coefficients,
                                 uint32_t first, uint32_t others);
/* The coefficients of the key; 36, then fourteen times 34 when it cannot be read. */
void ZYM_ReadTrendCoefficients(ZYM_HwMgr* hwMgr, const char* key, uint32_t* coefficients);

/* The key's value when it lies in [low, high], else the default with the message. */
uint8_t ZYM_ReadBoundedByteKey(ZYM_HwMgr* hwMgr, const char* key, uint32_t defaultValue,
                               uint32_t low, uint32_t high, const char* invalid);

/* The six DPM2 bytes. */
typedef struct ZYM_Dpm2Parameters {
    uint8_t nearTdpDec;
    uint8_t aboveSafeInc;
    uint8_t belowSafeInc;
    uint8_t tdpSafeLimitPercent;
    uint8_t maxPSPercentH;
    uint8_t maxPSPercentM;
} ZYM_Dpm2Parameters;

/* The six bytes from their keys ("WM_NearTDPDec" to "WM_MaxPSPercent_M"); an increment above
 * incrementLimit, a safe-limit percent outside 1 to 100 or a MaxPS percent above 255 falls back
 * to its default with its message. */
void ZYM_ReadDpm2Parameters(ZYM_HwMgr* hwMgr, uint32_t incrementLimit,
                            const ZYM_Dpm2Parameters* defaults, ZYM_Dpm2Parameters* dpm2);

/* The memory transition keys: "WM_DisableDynamicACTiming" 0 sets capability 1:25 (dynamic AC
 * timing), "WM_DisableMemoryTransition" not 0 sets capability 0:8. */
void ZYM_ReadMemoryTransitionKeys(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
