/*
 * Asks the video BIOS voltage objects which rails are under GPIO control and fetches their voltage
 * tables. VDDC is handled unconditionally, VDDCI only by capability or when the caller passes a
 * table for it.
 */
#include "pravik/powerstate/common/voltage_control.h"

#include <stddef.h>

#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "voltage_control";

void ZYM_ReadVoltageControl(ZYM_HwMgr* hwMgr, uint32_t* vddcControlledByGPIO,
                            uint32_t* vddciControlled)
{
    *vddcControlledByGPIO =
        WM_VantaCtrl_IsVoltageControlledByGPIO_V2(hwMgr, WM_VoltageType_VDDC) != 0;
    /* Clearing the capability makes the answer last: a second call skips the VDDCI query and does
       not write *vddciControlled, so the caller should initialise it. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 23))) {
        *vddciControlled =
            WM_VantaCtrl_IsVoltageControlledByGPIO_V2(hwMgr, WM_VoltageType_VDDCI) != 0;
        if (!*vddciControlled) {
            ZYM_ClearCap(hwMgr, ZYM_CAP(1, 23));
        }
    }
}

static WM_Result ReadVoltageTable(ZYM_HwMgr* hwMgr, uint32_t type, const char* failure,
                                  WM_VantaCtrl_VoltageTable* table)
{
    const WM_Result result = WM_VantaCtrl_GetVoltageTable_V2(hwMgr, type, table);
    if (result != WM_Result_OK) {
        WM_AssertionFailed("(WM_Result_OK == result)", failure, kModule, __LINE__, __func__);
    }
    return result;
}

WM_Result ZYM_ReadVoltageTables(ZYM_HwMgr* hwMgr, WM_VantaCtrl_VoltageTable* vddc,
                                WM_VantaCtrl_VoltageTable* vddci)
{
    WM_Result result =
        ReadVoltageTable(hwMgr, WM_VoltageType_VDDC, "Failed to retrieve VDDC table.", vddc);
    /* A VDDC failure ends the work, leaving vddci untouched and returning the first error. */
    if (result == WM_Result_OK && vddci != NULL) {
        result =
            ReadVoltageTable(hwMgr, WM_VoltageType_VDDCI, "Failed to retrieve VDDCI table.", vddci);
    }
    return result;
}
