/* What the APU back ends' power states share: a part that starts with its magic, its level
 * count and the QVX clocks of the table entry, and levels that start with the engine clock, the
 * voltage index and the two deep-sleep divider ids. Each back end gives the layout of its part. */
#ifndef PRAVIK_POWERSTATE_APU_STATE_H
#define PRAVIK_POWERSTATE_APU_STATE_H

#include <stddef.h>
#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmtableview.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ApuStateHead {
    uint32_t magic;
    uint32_t levelCount;
    uint32_t qvxVclk;
    uint32_t qvxDclk;
} ApuStateHead;

typedef struct ApuLevelHead {
    uint32_t engineClock;
    uint8_t vddcIndex;
    uint8_t dsDividerId;
    uint8_t ssDividerId;
} ApuLevelHead;

typedef struct ApuStateLayout {
    uint32_t magic;
    const char* magicCondition; /* the report's condition on a wrong magic */
    uint32_t size;              /* of the back end's part */
    size_t levels;              /* offset of the first level */
    size_t levelSize;
    uint32_t maxLevels;
} ApuStateLayout;

/* The part's head; a wrong magic is reported ("Invalid Powerstate Type!") and taken as it is. */
ApuStateHead* ApuState_Head(const ApuStateLayout* layout, ZYM_BackEndState* state);
const ApuStateHead* ApuState_ConstHead(const ApuStateLayout* layout, const ZYM_BackEndState* state);
ApuLevelHead* ApuState_Level(const ApuStateLayout* layout, ApuStateHead* state, uint32_t index);
const ApuLevelHead* ApuState_ConstLevel(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t index);
/* The levels that hold: 1 to maxLevels. */
uint32_t ApuState_LevelCount(const ApuStateLayout* layout, const ApuStateHead* state);

/* The table's clock-info entry into level index (clock, voltage index, divider ids 5 with
 * engine-clock deep sleep); a level past the last the part holds is refused with 2. */
WM_Result ApuState_SetClockInfoToLevel(ZYM_HwMgr* hwMgr, const ApuStateLayout* layout,
                                       ZYM_BackEndState* state, uint32_t index,
                                       const WM_TableView* clockInfo);
/* The part zeroed with its magic, the table entry read through the decoder, the QVX clocks. */
WM_Result ApuState_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, const ApuStateLayout* layout,
                                         uint32_t index, ZYM_PowerState* state,
                                         WM_Result (*decoder)(ZYM_HwMgr*, ZYM_BackEndState*,
                                                              uint32_t, const WM_TableView*));
/* The table's entry count; 0 when it cannot be read. */
uint32_t ApuState_NumberOfTableEntries(ZYM_HwMgr* hwMgr);
/* The first level from 1 up above the threshold, else level index's clock. */
uint32_t ApuState_PowerContainmentClock(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t threshold, uint32_t index);
/* Level 0's and the last level's engine clock over their deep-sleep dividers. */
void ApuState_SleepClocks(const ApuStateLayout* layout, const ApuStateHead* state,
                          uint32_t* record);
/* A clock-info entry's 24-bit engine clock into the record's third word, and the memory clock of
 * the first NB p-state, or with the flag of the last of count, into its fourth. */
void ApuState_ClockInfoForLevel(uint32_t* record, const WM_TableView* clockInfoEntry,
                                const uint32_t* memoryClocks, uint32_t count, uint32_t flag);

#ifdef __cplusplus
}
#endif

#endif
