/* The slots of a hardware manager that only answer, whatever they are given. */
#ifndef PRAVIK_POWERSTATE_COMMON_SLOT_ANSWERS_H
#define PRAVIK_POWERSTATE_COMMON_SLOT_ANSWERS_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Answers of the slots that only answer: 0, 1 (OK), and 3 (not implemented) for the slot
 * shapes. */
WM_Result ZYM_AnswerZero(ZYM_HwMgr* hwMgr);
WM_Result ZYM_AnswerOK(ZYM_HwMgr* hwMgr);
WM_Result ZYM_AnswerOKToValue(ZYM_HwMgr* hwMgr, uint32_t value);
WM_Result ZYM_AnswerOKToTwoValues(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second);
WM_Result ZYM_AnswerNotImplemented(ZYM_HwMgr* hwMgr);
WM_Result ZYM_AnswerNotImplementedToValue(ZYM_HwMgr* hwMgr, uint32_t value);
WM_Result ZYM_AnswerNotImplementedOut(ZYM_HwMgr* hwMgr, uint32_t* out);
WM_Result ZYM_AnswerNotImplementedLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                        uint32_t designation, uint32_t levelIndex,
                                        const ZYM_PerformanceLevel* level);

#ifdef __cplusplus
}
#endif

#endif
