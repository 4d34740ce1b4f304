/* What the library finds in PCI configuration space around the ASIC: capabilities, the host
 * bridge, root port, bridges and switch ports on the way to it, and the ASIC's own functions. */
#ifndef PRAVIK_ASICINIT_NEXIL_TOPOLOGY_H
#define PRAVIK_ASICINIT_NEXIL_TOPOLOGY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

enum { NEXIL_CAPABILITY_PCIE = 0x10, NEXIL_CAPABILITY_AGP = 0x02, NEXIL_CAPABILITY_AGP8X = 0x0E };

/* The offset of capability id in the function's list: 0 found, 1 when a read failed, 2 when
 * the function has none. An AGP search (id 2) also takes id 14. */
uint32_t Nexil_FindCapabilityAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t id,
                                uint32_t* offset);
uint32_t Nexil_FindOwnCapability(Nexil_Context* context, uint32_t id, uint32_t* offset);
/* Bit 278 (root-complex integrated endpoint) or bit 8 from the own PCI Express capability:
 * 0, or 1 when its read failed. */
uint32_t Nexil_DetectBusInterface(Nexil_Context* context);
/* The location records, the upstream targets and the own functions. */
void Nexil_DiscoverTopology(Nexil_Context* context);
/* Bit 170 from the register aperture's BAR: 0, or 1. */
uint32_t Nexil_Detect64BitBar(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
