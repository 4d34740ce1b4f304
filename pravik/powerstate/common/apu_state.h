/* What the APU back ends' power states share: a part that starts with its magic, its level
 * count and the QVX clocks of the table entry, and levels that start with the engine clock, the
 * voltage index and the two deep-sleep divider ids. Each back end gives the layout of its part
 * and where its private record keeps what the shared slots answer. */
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
    uint32_t answeredSize;      /* what getPowerStateSize answers */
    size_t levels;              /* offset of the first level */
    size_t levelSize;
    uint32_t maxLevels;
    /* Byte offsets in the back end's private record. */
    size_t lastState;    /* the part last set */
    size_t memoryClocks; /* of the NB p-states, u32 each */
    uint32_t nbPStates;
    size_t htcTmpLmt;  /* u8, degrees Celsius */
    size_t htcHystLmt; /* u8 */
} ApuStateLayout;

/* What leads an APU back end's private record: the state slots of the floor find the layout
 * there. */
typedef struct ApuPrivateHead {
    const ApuStateLayout* stateLayout;
} ApuPrivateHead;

/* The part's head; a wrong magic is reported ("Invalid Powerstate Type!") and taken as it is. */
ApuStateHead* ApuState_Head(const ApuStateLayout* layout, ZYM_BackEndState* state);
const ApuStateHead* ApuState_ConstHead(const ApuStateLayout* layout, const ZYM_BackEndState* state);
ApuLevelHead* ApuState_Level(const ApuStateLayout* layout, ApuStateHead* state, uint32_t index);
const ApuLevelHead* ApuState_ConstLevel(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t index);
/* The levels that hold: 1 to maxLevels. */
uint32_t ApuState_LevelCount(const ApuStateLayout* layout, const ApuStateHead* state);

/* The first level from 1 up above the threshold, else level index's clock. */
uint32_t ApuState_PowerContainmentClock(const ApuStateLayout* layout, const ApuStateHead* state,
                                        uint32_t threshold, uint32_t index);
/* Keeps the layout in the private record's head and fills the state slots every APU back end
 * fills alike from it: the part's size and magic check, the table's entries and their count,
 * the sleep clocks of the last state set, a clock-info entry's clocks and the thermal limits. */
void ApuState_FillSlots(ZYM_HwMgr* hwMgr, const ApuStateLayout* layout);

#ifdef __cplusplus
}
#endif

#endif
