/* What the Farvale and Gorvale back ends read alike from their driver levels: the values a
 * level record begins with (memory clock, engine clock, VDDC, VDDCI; each back end checks its
 * record against this head where it reads it), a level's values for the manager's record and
 * the level the hardware reports in use. */
#ifndef PRAVIK_POWERSTATE_WMLEVELS_H
#define PRAVIK_POWERSTATE_WMLEVELS_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WM_LevelHead {
    uint32_t memoryClock; /* 10 kHz */
    uint32_t engineClock;
    uint16_t vddc; /* mV */
    uint16_t vddci;
} WM_LevelHead;

/* A state's level records: the first, the size of one, how many the state holds. */
typedef struct WM_LevelRecords {
    const void* first;
    size_t size;
    uint32_t count;
} WM_LevelRecords;

/* The four values of a level record into the manager's record; the power-containment
 * designation takes percent of the engine clock. Another designation reports "Invalid Input!"
 * with the condition and answers 7. */
WM_Result WM_ReadLevel(const void* record, uint32_t designation, uint32_t percent,
                       const char* condition, ZYM_PerformanceLevel* level);

/* 1 for the activity designation, which alone sets levels; else "Invalid Input!" and 7. */
WM_Result WM_CheckActivityDesignation(uint32_t designation);

/* The level in bits 4-7 of the register: its values (activity designation, flag 0) and its
 * index; "Hardware has reported an impossible performance level." and 2 for one the state does
 * not hold. */
WM_Result WM_ReadCurrentLevel(ZYM_HwMgr* hwMgr, uint32_t reg, const WM_LevelRecords* levels,
                              ZYM_PerformanceLevel* level, uint32_t* flag, uint32_t* levelIndex);

#ifdef __cplusplus
}
#endif

#endif
