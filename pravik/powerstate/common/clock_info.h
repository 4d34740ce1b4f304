/* A clock-info entry of the power-state table in the Tamsel layout, which the Orlin, Ambrel and
 * Farvale back ends read: 24-bit engine and memory clocks at bytes 0 and 3, VDDC and VDDCI at 6
 * and 8, flags at 12. */
#ifndef PRAVIK_POWERSTATE_COMMON_CLOCK_INFO_H
#define PRAVIK_POWERSTATE_COMMON_CLOCK_INFO_H

#include <stdint.h>

#include "pravik/powerstate/common/wmtableview.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_ClockInfo {
    uint32_t engineClock;
    uint32_t memoryClock;
    uint16_t vddc;
    uint16_t vddci;
    uint32_t flags;
} ZYM_ClockInfo;
enum {
    ZYM_ClockInfoPcieGen2 = 1u << 0,
    ZYM_ClockInfoBackBias = 1u << 2,
    ZYM_ClockInfoLowPower = 1u << 5
};
void ZYM_ReadClockInfo(const WM_TableView* clockInfo, ZYM_ClockInfo* info);

#ifdef __cplusplus
}
#endif

#endif
