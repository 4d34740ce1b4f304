/* The messages of the Calvik SMU and the operations on it beside the register access and the
 * sends of calvik_hwmgr.h: mailbox 0x8B (message) / 0x8C (answer, 0 until the SMU has answered),
 * the argument in SMU register 0xE0003040. */
#ifndef PRAVIK_POWERSTATE_CALVIK_SMU_H
#define PRAVIK_POWERSTATE_CALVIK_SMU_H

#include <stdint.h>

#include "pravik/powerstate/calvik/calvik_hwmgr.h"
#include "pravik/powerstate/common/wmregaccess.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Messages. */
enum {
    CalvikSmu_UnforceLevel = 65,
    CalvikSmu_QvxPowerOff = 96,
    CalvikSmu_QvxPowerOn = 97,
    CalvikSmu_EnableDpm = 258,
    CalvikSmu_ForceLevel = 260,
    CalvikSmu_QvxClockGating = 264,
    CalvikSmu_QvnPowerOff = 270,
    CalvikSmu_QvnPowerOn = 271,
    CalvikSmu_ForceLowestLevels = 274,
    CalvikSmu_PCIeTarget1Down = 279,
    CalvikSmu_PCIeTarget1Up = 280,
    CalvikSmu_PCIeTarget2Down = 281,
    CalvikSmu_PCIeTarget2Up = 282,
    CalvikSmu_BacklightRestored = 285,
    CalvikSmu_DisplayConfigurationChanged = 286,
    CalvikSmu_DisplayPhyUsage = 287,
    CalvikSmu_BapmOn = 288,
    CalvikSmu_BapmOff = 289,
    CalvikSmu_PCIeTarget3Down = 290,
    CalvikSmu_PCIeTarget3Up = 291,
    CalvikSmu_QvxClocksChanged = 292,
    CalvikSmu_NbDpmOn = 293
};

/* The SMU registers, as an access for the shared register helpers. */
extern const ZYM_RegisterAccess ZylCalvik_SmuRegisters;

/* Message 258 with 1 for any non-zero request. */
WM_Result ZylCalvik_EnableDPM(ZYM_HwMgr* hwMgr, uint32_t on);
/* Message 260 with the level. */
WM_Result ZylCalvik_ForceLevel(ZYM_HwMgr* hwMgr, uint32_t level);
/* Message 274 with the value. */
WM_Result ZylCalvik_SetDPMForcedLevel(ZYM_HwMgr* hwMgr, uint32_t value);

/* The SMU lock: nothing to take on this family (a real one would have to be recursive, the
 * power sequences take it again while holding it). */
WM_Result ZylCalvik_AcquireSmu(ZYM_HwMgr* hwMgr);
void ZylCalvik_ReleaseSmu(ZYM_HwMgr* hwMgr);

/* The loadtrim words under the SMU lock: c, d, a, b, e into 0x1FEA8, 0x1FEA4, 0x1FEB0, 0x1FEAC,
 * 0x1FEB4, in that order. */
WM_Result ZylCalvik_SetLoadtrimParameters(ZYM_HwMgr* hwMgr, uint32_t a, uint32_t b, uint32_t c,
                                          uint32_t d, uint32_t e);

/* The throttling limits in eighths of a degree + 49 into 0x1F10C (limit - hysteresis in bits
 * 15:0, the limit in bits 31:16), then throttling on: bit 0 of 0x1F108 set, bits 7:1 clear. */
void ZylCalvik_SMU_ProgramThermalThrottling(ZYM_HwMgr* hwMgr, uint32_t thermalLimit,
                                            uint32_t hysteresis);

#ifdef __cplusplus
}
#endif

#endif
