#include "pravik/powerstate/common/slot_answers.h"

WM_Result ZYM_AnswerOK(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_OK;
}

WM_Result ZYM_AnswerZero(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return 0;
}

WM_Result ZYM_AnswerNotImplemented(ZYM_HwMgr* hwMgr)
{
    (void)hwMgr;
    return WM_Result_NotImplemented;
}

WM_Result ZYM_AnswerOKToValue(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    return WM_Result_OK;
}

WM_Result ZYM_AnswerNotImplementedToValue(ZYM_HwMgr* hwMgr, uint32_t value)
{
    (void)hwMgr;
    (void)value;
    return WM_Result_NotImplemented;
}

WM_Result ZYM_AnswerOKToTwoValues(ZYM_HwMgr* hwMgr, uint32_t first, uint32_t second)
{
    (void)hwMgr;
    (void)first;
    (void)second;
    return WM_Result_OK;
}

WM_Result ZYM_AnswerNotImplementedOut(ZYM_HwMgr* hwMgr, uint32_t* out)
{
    (void)hwMgr;
    (void)out;
    return WM_Result_NotImplemented;
}

WM_Result ZYM_AnswerNotImplementedLevel(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state,
                                        uint32_t designation, uint32_t levelIndex,
                                        const ZYM_PerformanceLevel* level)
{
    (void)hwMgr;
    (void)state;
    (void)designation;
    (void)levelIndex;
    (void)level;
    return WM_Result_NotImplemented;
}
