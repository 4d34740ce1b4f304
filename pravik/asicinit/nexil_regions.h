/* The map of regions the library places in the GPU's own address space (only the frame
 * buffer, kind 1, is placed in this library), kept in descending order of base. */
#ifndef PRAVIK_ASICINIT_NEXIL_REGIONS_H
#define PRAVIK_ASICINIT_NEXIL_REGIONS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;
typedef struct NexilRegion NexilRegion;

enum { NEXIL_REGION_FRAMEBUFFER = 1, NEXIL_REGION_FRAMEBUFFER_ALIAS = 6 };

/* Placement modes: search; the record's base when free, else search; the record's base or
 * fail. */
enum { NEXIL_PLACE_SEARCH = 0, NEXIL_PLACE_PREFER_BASE = 1, NEXIL_PLACE_FIXED_BASE = 2 };

uint64_t Nexil_AddressSpaceLimit(const Nexil_Context* context);
const NexilRegion* Nexil_FindRegion(const Nexil_Context* context, uint32_t kind);
/* 0 and a copy (region may be null); 2 for a kind above 8; 122 when absent. */
uint32_t Nexil_GetRegion(const Nexil_Context* context, NexilRegion* region, uint32_t kind);
/* 0 with the base filled in; 2, 120, 121 or 1 (no room below the lowest region). */
uint32_t Nexil_PlaceRegion(Nexil_Context* context, NexilRegion* region, uint32_t mode);
/* The preferred frame-buffer base; answers the placement mode. */
uint32_t Nexil_FramebufferBaseAddress(Nexil_Context* context, uint64_t* base);
uint64_t Nexil_FramebufferApertureSize(const Nexil_Context* context, uint64_t size);
/* The frame-buffer region's base, all ones on failure. */
uint64_t Nexil_PlaceFramebufferRegion(Nexil_Context* context, uint64_t size);
/* 0, or 121 when the frame-buffer region cannot be placed. */
uint32_t Nexil_PlaceFramebufferAperture(Nexil_Context* context, uint64_t size);
/* 0; 1 without a frame-buffer region; 2 for a bad offset or a null out. */
uint32_t Nexil_FramebufferAddressOfOffset(const Nexil_Context* context, int64_t offset,
                                          uint64_t* address);

#ifdef __cplusplus
}
#endif

#endif
