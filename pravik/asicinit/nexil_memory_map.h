/* The frame-buffer layout of the ASIC initialisation: a map of 7 reserved ranges (frame-buffer
 * offsets), the firmware's and the straps' areas, the reserved block of frame-buffer regions
 * 4, 1, 3 and 2, the peer-data aperture and the XDMA region. Not the region map of the GPU's
 * address space (nexil_regions.h). */
#ifndef PRAVIK_ASICINIT_NEXIL_MEMORY_MAP_H
#define PRAVIK_ASICINIT_NEXIL_MEMORY_MAP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;
typedef struct NexilChipInfo NexilChipInfo;

/* The start of the reservation that holds the range, all ones when none is free. */
uint64_t Nexil_MapAdd(NexilChipInfo* chip, uint64_t start, uint64_t size, uint32_t kind);
/* The free gap under top: its bottom, or the start of the reservation top lies in (or ends
 * at), with blocked set. */
uint64_t Nexil_MapGapBelow(const NexilChipInfo* chip, uint64_t top, int* blocked);
/* An area of size below top, its start rounded down to the alignment; all ones when none. */
uint64_t Nexil_MapPlaceBelow(NexilChipInfo* chip, uint64_t size, uint32_t kind, uint32_t alignment,
                             uint64_t top);
/* Every free gap inside [start, start + size) reserved with the kind: 0, or 1. */
uint32_t Nexil_MapReserveRange(NexilChipInfo* chip, uint64_t start, uint64_t size, uint32_t kind);

/* The memory set-up of the ASIC initialisation: 0, or 1. */
uint32_t Nexil_SetupMemory(Nexil_Context* context);
/* Writes the save/restore list into frame-buffer region 1 and answers its GPU address, all
 * ones without the frame-buffer region or region 1. */
uint64_t Nexil_SaveRestoreBufferAddress(Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
