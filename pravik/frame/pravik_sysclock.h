/* pravik: the board's programmable clock generator by system clock source
   (sysclock_exports.cpp). */
#ifndef PRAVIK_FRAME_PRAVIK_SYSCLOCK_H
#define PRAVIK_FRAME_PRAVIK_SYSCLOCK_H

#include "pravik/frame/pravik_types.h"

/* System clock sources: 0 CPU reference, 1 ZebG reference, 2 SRC reference, 3 CPU interface,
   4 graphics PCIe reference, 5 graphics PCIe interface, 6 southbridge PCIe reference,
   7 southbridge PCIe interface; a source is known when the detected clock generator has an
   output of its name. The generator is looked for once per process, on the first call.
   Frequencies are in MHz; a set takes whole MHz (0 to 4294967295; others are refused).
   Results: 0 success; 1 no generator, no known output, an unknown source (the set and get
   exports) or a generator that refused or could not be read; PRAVIK_SYSCLOCK_QuerySupport
   answers 3 for an unknown source and writes 3 to *support for a known one. */
PRAVIK_API ExportResult PRAVIK_SYSCLOCK_QuerySupport(uint32_t sourceId, uint32_t* support);
PRAVIK_API ExportResult PRAVIK_SYSCLOCK_SetClock(uint32_t sourceId, double megahertz);
PRAVIK_API ExportResult PRAVIK_SYSCLOCK_GetClock(uint32_t sourceId, double* megahertz);

#endif /* PRAVIK_FRAME_PRAVIK_SYSCLOCK_H */
