/* pravik: clocks of a device (clock_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_CLOCK_H
#define PRAVIK_FRAME_PRAVIK_CLOCK_H

#include "pravik/frame/pravik_types.h"

/* Clocks are in units of 10 kHz (10000 is 100 MHz). A device without a clock control (or
   clock-observation control) gives 3, except the engine and memory clock pair and the
   performance monitor, which give 1. */

/* Flags of PRAVIK_CLOCK_SetClocks; 0x02000000 and 0x00400000 are options the device
   families read, other bits are ignored. */
#define PRAVIK_CLOCK_USE_NEAREST 0x10000000u      /* take the nearest clock the PLL makes */
#define PRAVIK_CLOCK_RESTORE 0x00000002u          /* go back to the video BIOS defaults */
#define PRAVIK_CLOCK_MEMORY_BIT_26 0x04000000u    /* bit 26 of the memory-clock request */
#define PRAVIK_CLOCK_MEMORY_BIT_28 0x08000000u    /* bit 28 of it */
#define PRAVIK_CLOCK_KEEP_DISPLAYS_ON 0x00000010u /* around a memory-clock change */

/* The engine and memory clock: a clock of 0 is left as it is; the clocks reached come back. */
PRAVIK_API ExportResult PRAVIK_CLOCK_SetClocks(DeviceHandle handle, uint32_t engineClock,
                                               uint32_t* engineClockOut, uint32_t memoryClock,
                                               uint32_t* memoryClockOut, uint32_t flags);
/* flags: ignored; the clocks read include those of the power states. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetClocks(DeviceHandle handle, uint32_t* engineClock,
                                               uint32_t* memoryClock, uint32_t flags);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetDefaultClocks(DeviceHandle handle, uint32_t* engineClock,
                                                      uint32_t* memoryClock);

/* Clocks by id, 0 to 15 (3 for another id): 0 engine (SCLK), 1 memory (MCLK), 2 LCLK,
   3 NCLK, 4 DCLK, 5 VCLK, 6 ECLK, 7 ACLK, 8 SAMCLK, 9 DISPCLK, 10 DPREFCLK, 11 REFCLK,
   12 MAINPLLCLK, 13 DEEPSLEEPSCLK, 14 SHALLOWSLEEPSCLK, 15 clock 15. The capabilities:
   the bits below, and 0x020, 0x040, 0x080, 0x100 and 0x200 for capabilities the device
   families define. */
#define PRAVIK_CLOCK_CAP_READ 0x001u   /* the clock can be read */
#define PRAVIK_CLOCK_CAP_SET 0x002u    /* the clock can be set */
#define PRAVIK_CLOCK_CAP_ACCESS 0x004u /* either of the two */
PRAVIK_API ExportResult PRAVIK_CLOCK_QueryClock(DeviceHandle handle, uint32_t clockId,
                                                uint32_t* capabilities);
/* flags: only PRAVIK_CLOCK_USE_NEAREST counts. */
PRAVIK_API ExportResult PRAVIK_CLOCK_SetClock(DeviceHandle handle, uint32_t clockId,
                                              uint32_t clock, uint32_t flags);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetClock(DeviceHandle handle, uint32_t clockId,
                                              uint32_t* clock);
/* The raw divider field and the divider it stands for; 1 for a divider above 512. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockDivider(DeviceHandle handle, uint32_t clockId,
                                                     uint32_t* dividerCode, double* divider);
/* divider: a number from 0 to 512 (NaN, a negative or a larger one is refused with 1);
   flags: only PRAVIK_CLOCK_USE_NEAREST counts. */
PRAVIK_API ExportResult PRAVIK_CLOCK_SetClockDivider(DeviceHandle handle, uint32_t clockId,
                                                     double divider, uint32_t flags);
/* Clocks 0 to 10 (3 for another id). kind 0: *value 0 when the clock's change is not done, 1
   when it is (1 when the status says neither); kind 1: 1 for the family's status bit; kind 2:
   1 when the divider field is not 0; kind 3: 1 when the clock is bypassed; another kind: 3. */
PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockStatus(DeviceHandle handle, uint32_t clockId,
                                                    uint32_t kind, uint32_t* value);

/* Clock-information items 0 to 18, which the device families define: 0 when the item exists,
   3 when it does not or for an item above 18. */
PRAVIK_API ExportResult PRAVIK_CLOCK_QueryClockInfo(DeviceHandle handle, uint32_t item);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockInfo(DeviceHandle handle, uint32_t item,
                                                  double* value, uint32_t argument1,
                                                  uint32_t argument2);

/* The clock-gating performance monitor. Its status cannot be read: always 1. */
PRAVIK_API ExportResult PRAVIK_CLOCK_SetCGPerfMonitorControl(DeviceHandle handle,
                                                             uint32_t argument1,
                                                             uint32_t argument2);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetCGPerfMonitorStatus(DeviceHandle handle);

/* Clock observation. capability 0 and 1: 0 on a device with a clock-observation control;
   2: 0 when the control can observe clocks, else 3; another capability: 1. Clock-output pins
   0 to 4 (1 for another). The description is cut to PRAVIK_CLOCK_TEXT_SIZE bytes with its
   terminator, and description must have room for them. */
#define PRAVIK_CLOCK_TEXT_SIZE 256u
PRAVIK_API ExportResult PRAVIK_CLOCK_QueryCapability(DeviceHandle handle, uint32_t capability);
PRAVIK_API ExportResult PRAVIK_CLOCK_SetCGClockOutputPinControl(DeviceHandle handle, uint32_t pin,
                                                                uint32_t clock);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetCGOutputClockDescription(DeviceHandle handle,
                                                                 uint32_t pin, uint32_t clock,
                                                                 char* description);

/* Clocks the device measures itself. 0 when the device measures its engine and memory clock;
   the family's two clocks (on Tamsel devices the engine and memory clock in MHz), argument
   passed on; the clock of counter counterId with the counter's name, cut to
   PRAVIK_CLOCK_TEXT_SIZE bytes with its terminator (name must have room for them). */
PRAVIK_API ExportResult PRAVIK_CLOCK_RealTimeClockInfo(DeviceHandle handle);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetRealTimeClockInfo(DeviceHandle handle, uint32_t* firstClock,
                                                          uint32_t* secondClock,
                                                          uint32_t argument);
PRAVIK_API ExportResult PRAVIK_CLOCK_GetClockCounter(DeviceHandle handle, char* name,
                                                     uint32_t counterId, uint32_t* clock);

#endif /* PRAVIK_FRAME_PRAVIK_CLOCK_H */
