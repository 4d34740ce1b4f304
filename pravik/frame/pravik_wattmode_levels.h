/* pravik: applying power states: a power-state table level's clocks and voltages, clocks and
   voltages written into every level, and the power-management control's power level
   (wattmode_levels_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_WATTMODE_LEVELS_H
#define PRAVIK_FRAME_PRAVIK_WATTMODE_LEVELS_H

#include "pravik/frame/pravik_types.h"

/* Programs the device to a level of a state of its power-state table: engine and memory
   clocks, VDDC (and VDDCI when the level has one and the VID control serves it), on an APU
   family also its VDDNB, and the state's video-decoder clocks. A higher voltage is set before
   the clocks, a lower or equal one after them; a step that fails stops the export with 1, so
   raised clocks never run on a voltage that was not raised. A voltage that cannot be read at
   present leaves that voltage and its clocks as they are. */
PRAVIK_API ExportResult PRAVIK_WM_SetClock(DeviceHandle handle, uint32_t stateId, uint32_t level);
/* flags 0x4 writes vddc, 0x8 vddci, 0x10 pcieGen into every level of the table before the
   clocks are applied (a voltage to write must be a number from 0 to 65.535); *vddcRead and
   *vddciRead are the voltages read after, 0.0 when they cannot be read. reserved is not
   read. */
PRAVIK_API ExportResult PRAVIK_WM_SetClocksVoltages(DeviceHandle handle, uint32_t engineClock,
                                                    uint32_t* engineClockSet, uint32_t memoryClock,
                                                    uint32_t* memoryClockSet, double vddc,
                                                    double* vddcRead, double vddci,
                                                    double* vddciRead, uint32_t pcieGen,
                                                    uint32_t reserved, uint32_t flags);
/* The power-management control's power level; which 0 the level set, 1 the current one. */
PRAVIK_API ExportResult PRAVIK_WM_SetPowerLevel(DeviceHandle handle, uint32_t level);
PRAVIK_API ExportResult PRAVIK_WM_GetPowerLevel(DeviceHandle handle, uint32_t* level,
                                                uint32_t which);

#endif /* PRAVIK_FRAME_PRAVIK_WATTMODE_LEVELS_H */
