/* The Wattmode instance: the caller-owned record that holds the power-state manager of one
 * device, and its start-up and tear-down. */
#ifndef PRAVIK_POWERSTATE_WATTMODE_H
#define PRAVIK_POWERSTATE_WATTMODE_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WM_Instance {
    uint32_t initialised;
    KIVO_Context hostContext; /* the first argument of every KIVO_ call */
    uint32_t clearedWords[2];
    ZYM_HwMgr* hwMgr; /* owned by the instance; null when none */
    uint32_t legacy;  /* unsupported family refused through "WM_DisableWMLibForLegacy" */
    uint32_t reservedWord;
    uint32_t zeroedWords[3];
    uint8_t remainder[16];
} WM_Instance;

/* 1 on success (also for a family without back end, left without a manager), else 0 after a
 * tear-down of what was built. The second argument is not used. */
uint32_t WM_Initialize(WM_Instance* instance, uint32_t ignored);
uint32_t WM_Initialize_internal(WM_Instance* instance, const void* softTable,
                                uint32_t softTableSize);
uint32_t WM_UnInitialize(WM_Instance* instance);

#ifdef __cplusplus
}
#endif

#endif
