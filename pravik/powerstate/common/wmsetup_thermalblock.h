/* The internal thermal controller block of the Pindle generation and later, over a layout of
 * its registers: the alarm range and its masks, the fan duty in percent, the fan speed by
 * tachometer, the return to the hardware's automatic fan control and the sensor's reading.
 * Temperatures are in millidegrees Celsius. */
#ifndef PRAVIK_POWERSTATE_WMSETUP_THERMALBLOCK_H
#define PRAVIK_POWERSTATE_WMSETUP_THERMALBLOCK_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The registers of one generation's controller. */
typedef struct ZYM_ThermalRegisters {
    uint32_t alarm;      /* high bits 15:8, low 23:16, masks 25:24 */
    uint32_t highMirror; /* the high threshold again */
    uint32_t highMirrorMask;
    uint32_t highMirrorShift;
    uint32_t fanMode;                 /* mode 13:11, minimum 7:0, fixed value 31:25 */
    uint32_t duty100;                 /* bits 7:0 */
    uint32_t staticDuty;              /* bits 7:0 */
    uint32_t currentDuty;             /* bits 16:9 */
    uint32_t tachometer;              /* edges - 1 in 2:0, target period above */
    uint32_t tachometerPeriod;        /* measured */
    int fieldWrites;                  /* field writes repeated under capability 2:20 */
    const ZYM_RegisterAccess* access; /* NULL: MMIO dwords */
} ZYM_ThermalRegisters;

/* The Jostra generation's layout, which the Tamsel and Farvale chips keep. */
extern const ZYM_ThermalRegisters ZYM_JostraThermalRegisters;

/* The operations over a generation's registers; RPM from the reference clock given. */
WM_Result ZYM_ThermalSetRange(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                              const WM_TemperatureRange* range, int highInterruptOff);
void ZYM_ThermalMaskAlarms(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, int mask);
void ZYM_ThermalInitializeFanControl(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers);
void ZYM_FanSetStaticMode(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers, uint32_t mode);
void ZYM_FanSetDefaultMode(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers);
WM_Result ZYM_FanGetSpeedPercent(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                                 uint32_t* percent);
/* modeFirst: the static mode before the duty. */
WM_Result ZYM_FanSetSpeedPercent(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                                 uint32_t percent, int modeFirst);
WM_Result ZYM_FanGetSpeedRPM(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                             uint32_t referenceClock, uint32_t* rpm);
WM_Result ZYM_FanSetSpeedRPM(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers,
                             uint32_t referenceClock, uint32_t rpm);
/* The fan information; a board without fan gets the zeroed record and noFanResult. */
WM_Result ZYM_FanGetSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info, WM_Result noFanResult);
/* The record zeroed, with a message when it cannot be. */
WM_Result ZYM_ClearFanSpeedInfo(ZYM_HwMgr* hwMgr, ZYM_FanSpeedInfo* info);
/* duty x 100 / duty100, rounded up from the half, at most 100. */
uint32_t ZYM_FanPercentOfDuty(uint32_t duty, uint32_t duty100);
/* The automatic duty (bits 15:8 of the 100 % register) as the lowest percent; nothing without a
 * fan or a 100 % duty. */
void ZYM_FanReadDefaultPercent(ZYM_HwMgr* hwMgr, const ZYM_ThermalRegisters* registers);
/* Both tables, the fan's automatic setting marked as the default, and the controller's thermal
 * and fan slots from its table. */
WM_Result ZYM_ThermalBuildTablesAndSlots(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* start,
                                         const ZYM_MasterTable* range,
                                         const ZYM_HwMgrFunctions* functions);

/* Thousandths of a degree from a reading of the sensor in half degrees: 9-bit two's
 * complement, bit 9 too high (255), any bit above too low (-256). */
int32_t ZYM_ThermalTemperatureOfReading(uint32_t reading);

#ifdef __cplusplus
}
#endif

#endif
