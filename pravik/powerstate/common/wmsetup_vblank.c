/*
 * Sets the flag by a strict comparison, so a blank exactly as long as needed gives 0.
 */
#include "pravik/powerstate/common/wmsetup_vblank.h"

#include "pravik/powerstate/common/host.h"

WM_Result ZYM_FlagVBlankShorterThan(ZYM_HwMgr* hwMgr, uint32_t needed, uint32_t* flag)
{
    *flag = hwMgr->pKIVO->vblankTime < needed;
    return WM_Result_OK;
}
