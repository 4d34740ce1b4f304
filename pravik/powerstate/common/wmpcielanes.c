/*
 * Translates between lane counts, the width field of a port register and table codes by lookup,
 * checking a caller's lane count before it indexes a table.
 */
#include "pravik/powerstate/common/wmpcielanes.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmregaccess.h"

static const char kModule[] = "wmpcielanes";

enum { kPortIndexRegister = 14, kLaneWidthRegister = 0xA2 };

const uint8_t WM_Halvo_LanesSupported[WM_MaximumPCIeLanes + 1] = {
    0, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1,
};

/* Indexed by lane count. 12 lanes has code 5 here although WM_Halvo_LanesSupported refuses it, so
   WM_EncodePCIeLaneWidth accepts a count that WM_Pindle_SetPCIeLaneWidth rejects. */
static const uint8_t kLaneCodes[WM_MaximumPCIeLanes + 1] = {
    0, 1, 2, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6,
};

uint32_t WM_Halvo_GetPCIeLaneWidth(ZYM_HwMgr* hwMgr)
{
    static const uint32_t kLanesOfField[8] = {0, 1, 2, 4, 8, 12, 16, 0};
    const uint32_t value = ZYM_ReadIndirectRegister(hwMgr, kPortIndexRegister, kLaneWidthRegister);
    /* The mask limits the index to the table's eight entries: 0x60 selects field 6, 16 lanes, and
       field 7 reads as 0. */
    return kLanesOfField[(value >> 4) & 7u];
}

WM_Result WM_Pindle_SetPCIeLaneWidth(ZYM_HwMgr* hwMgr, uint32_t lanes)
{
    if (lanes == 0) {
        WM_AssertionFailed("(0 < numLanes)", "Invalid PCIe lane width!", kModule, __LINE__,
                           __func__);
        return WM_Result_Failed;
    }
    /* The range test comes first because it guards the table index after it. */
    if (lanes > WM_MaximumPCIeLanes || !WM_Halvo_LanesSupported[lanes]) {
        WM_AssertionFailed("WM_Halvo_LanesSupported[numLanes]", "Invalid PCIe lane width!",
                           kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    return KIVO_SetPCIeLaneWidth(hwMgr->pKIVO, lanes);
}

uint8_t WM_EncodePCIeLaneWidth(uint32_t lanes)
{
    if (lanes > WM_MaximumPCIeLanes) {
        WM_AssertionFailed("(numLanes <= 16)", "Invalid PCIe lane width!", kModule, __LINE__,
                           __func__);
        return 0;
    }
    return kLaneCodes[lanes];
}
