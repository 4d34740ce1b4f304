/*
 * Reads the DRAM timing registers in table order, so saved[i] belongs to
 * ZYM_DramTimingRegisters[i] and a restore must pair them the same way.
 */
#include "pravik/powerstate/common/wmsetup_dramtiming.h"

#include "pravik/powerstate/common/wmregaccess.h"

const uint32_t ZYM_DramTimingRegisters[ZYM_SavedDramTimings] = {0x9DD, 0x9DE, 0x9EC, 0xA02};

void ZYM_SaveDramTimings(ZYM_HwMgr* hwMgr, uint32_t saved[ZYM_SavedDramTimings])
{
    uint32_t i;
    for (i = 0; i < ZYM_SavedDramTimings; ++i) {
        saved[i] = ZYM_ReadRegister(hwMgr, ZYM_DramTimingRegisters[i]);
    }
}
