/* The Hirvale set-power-state tasks that rebuild the DPM levels for a state whose clocks the
 * tables lack, and the PCIe link-speed requests around the change. Input {current, new state}. */
#ifndef PRAVIK_POWERSTATE_HIRVALE_STATECHANGE_H
#define PRAVIK_POWERSTATE_HIRVALE_STATECHANGE_H

#include "pravik/powerstate/hirvale/hirvale_hwmgr.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The levels need rebuilding when the new state's top clocks are not both in the tables (the
 * top entries then take them), or when the host's minimum engine clock moved. */
WM_Result TF_ZylHirvale_FindDpmStatesClocksInDpmTable(ZYM_HwMgr* hwMgr, void* input, void* output,
                                                      void* scratch, WM_Result resultSoFar);
WM_Result TF_ZylHirvale_PopulateAndUploadSclkMclkDpmLevels(ZYM_HwMgr* hwMgr, void* input,
                                                           void* output, void* scratch,
                                                           WM_Result resultSoFar);
/* A higher gen asked for before the change, a lower one after it; always 1. */
WM_Result TF_ZylHirvale_NotifyLinkSpeedChangeBeforeStateChange(ZYM_HwMgr* hwMgr, void* input,
                                                               void* output, void* scratch,
                                                               WM_Result resultSoFar);
WM_Result TF_ZylHirvale_NotifyLinkSpeedChangeAfterStateChange(ZYM_HwMgr* hwMgr, void* input,
                                                              void* output, void* scratch,
                                                              WM_Result resultSoFar);

#ifdef __cplusplus
}
#endif

#endif
