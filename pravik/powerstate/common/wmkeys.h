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

#ifdef __cplusplus
}
#endif

#endif
