/* The internal thermal controller of the APUs: a control register holding the high and the
 * low threshold (8-bit fields, degrees Celsius + 49) and the masks of the high (bit 24) and
 * low (bit 25) interrupts, and an 8-bit temperature reading, also in degrees + 49. An APU has
 * no fan of its own. Each family names its registers in a layout. */
#ifndef PRAVIK_POWERSTATE_THERMAL_APU_THERMAL_H
#define PRAVIK_POWERSTATE_THERMAL_APU_THERMAL_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmthermalctrl.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ApuThermal_Offset = 49,
    ApuThermal_HighInterruptMask = 1u << 24,
    ApuThermal_LowInterruptMask = 1u << 25,
    /* The warmest threshold the 8-bit fields hold: 255 - 49 degrees. */
    ApuThermal_HighestThreshold = 206000
};

typedef struct ApuThermal_Layout {
    const ZYM_RegisterAccess* controlAccess; /* NULL: an MMIO dword */
    uint32_t control;
    uint32_t highShift; /* lowest bit of the high threshold's field */
    uint32_t lowShift;
    uint32_t unmaskSet;      /* bits set with the masks' clear (one write) */
    uint32_t unmaskOneByOne; /* non-zero: bit 24 cleared, then bit 25, in two writes */
    const ZYM_RegisterAccess* temperatureAccess;
    uint32_t temperature;
    uint32_t temperatureShift; /* lowest bit of the 8-bit reading */
} ApuThermal_Layout;

/* Sets bit 24, then bit 25 (two writes). */
void ApuThermal_MaskInterrupts(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout);
void ApuThermal_UnmaskInterrupts(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout);
/* The range clamped to 0 and 255000 (signed); a maximum below the minimum is reported and
 * answers 7, touching nothing. Otherwise the high threshold is written, then the low one,
 * each degree value held to the field (206000 at most, so a warm maximum never wraps to a
 * cold threshold). */
WM_Result ApuThermal_SetTemperatureRange(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout,
                                         const WM_TemperatureRange* range);
/* Thousandths of a degree; a reading below 49 is below 0. */
int32_t ApuThermal_Temperature(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout);
/* Masks or unmasks (change) the interrupts unless the driver's thermal policy is off; 1. */
WM_Result ApuThermal_FollowPolicy(ZYM_HwMgr* hwMgr, const ApuThermal_Layout* layout,
                                  uint32_t policyOff,
                                  void (*change)(ZYM_HwMgr*, const ApuThermal_Layout*));
/* The start and the temperature-range tables from the one master table, the temperature and
 * stop slots and the slots of no fan. */
WM_Result ApuThermal_Install(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* table,
                             ZYM_OutValueSlot getTemperature, ZYM_Slot stop);
/* The fan slots of a controller without a fan: the five fan queries and settings answer 2,
 * the reset to default and the controller's uninitialise 1. */
void ApuThermal_InstallNoFanSlots(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
