/* What the host bridge and the functions around the ASIC change in the capability bits: the
 * chipset workarounds of the ASIC initialisation and the AGP check. */
#ifndef PRAVIK_ASICINIT_NEXIL_CHIPSET_H
#define PRAVIK_ASICINIT_NEXIL_CHIPSET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

void Nexil_ApplyChipsetWorkarounds(Nexil_Context* context);
/* Bit 74 when the AGP capability exists, bit 1 when AGP is enabled: 0. */
uint32_t Nexil_DetectAgp(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
