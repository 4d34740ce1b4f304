/* Questions to the video BIOS. Each service fetches a private copy of a data table with
 * KIVO_RetrieveBiosDataTable, reads it and returns the copy on every path; command tables
 * run through KIVO_ExecuteBiosCmdTable. These are the services the front end asks at start. */
#ifndef PRAVIK_POWERSTATE_WMVANTACTRL_H
#define PRAVIK_POWERSTATE_WMVANTACTRL_H

#include <stdint.h>

#include "pravik/powerstate/hardwaremanager.h"
#include "pravik/powerstate/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    WM_VantaCtrl_FirmwareInfoTable = 4,
    WM_VantaCtrl_InternalSSTable = 26,
    WM_VantaCtrl_PlatformConfigurationCommand = 58
};

/* Command 58: bits 7, 6 and 5 of the answer's second byte set capabilities 0:19, 0:20 and
 * 0:21, its low four bits go to vbiosPlatformNibble; a failure leaves them. */
WM_Result WM_VantaCtrl_ReadPlatformConfiguration(ZYM_HwMgr* hwMgr);
/* True when data table 26 can be fetched. */
uint32_t WM_VantaCtrl_IsSpreadSpectrumTablePresent(ZYM_HwMgr* hwMgr);
/* Bit 5 of byte 80 of data table 4; 0 when the table is missing or shorter. */
uint32_t WM_VantaCtrl_GetFirmwareCapabilityBit5(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
