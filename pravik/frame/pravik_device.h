/* pravik: exports that work on a whole device (device_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_DEVICE_H
#define PRAVIK_FRAME_PRAVIK_DEVICE_H

#include "pravik/frame/pravik.h"

/* Flags of PRAVIK_InitializeDevice, done in this order. */
#define PRAVIK_INIT_POST_IF_NEEDED 0x01u  /* post the ASIC first if it needs it */
#define PRAVIK_INIT_ENABLE_DECODING 0x02u /* I/O, memory and bus-master enables */
/* Only the first present of these three is done, in this order of precedence: */
#define PRAVIK_INIT_MARK_ONLY 0x10u    /* only mark the ASIC as initialised */
#define PRAVIK_INIT_ASIC 0x04u         /* run the ASIC initialisation library */
#define PRAVIK_INIT_FOR_WATTMODE 0x20u /* as 0x04 when the device needs it */
#define PRAVIK_INIT_FORCE 0x08u        /* run it even when the ASIC is marked */

/* 0, or 1 when a step failed (its line on the Error stream). */
PRAVIK_API ExportResult PRAVIK_InitializeDevice(DeviceHandle handle, uint32_t flags);

#endif /* PRAVIK_FRAME_PRAVIK_DEVICE_H */
