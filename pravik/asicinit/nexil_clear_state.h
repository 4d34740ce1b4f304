/* The clear-state buffer: type-3 command packets that put the graphics engine's context
 * registers into their default state, built from register tables per family group; its
 * placement in frame-buffer region 2, and the register save list of the generations that take
 * no such buffer. */
#ifndef PRAVIK_ASICINIT_NEXIL_CLEAR_STATE_H
#define PRAVIK_ASICINIT_NEXIL_CLEAR_STATE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* Registers first .. first + count - 1 and their values. */
typedef struct NexilRegisterExtent {
    const uint32_t* values; /* null ends a section */
    uint32_t first;         /* dword index */
    uint32_t count;
} NexilRegisterExtent;

enum { NEXIL_SECTION_CONTEXT = 1, NEXIL_SECTION_PAIRS = 2, NEXIL_SECTION_CONTROL = 3 };

typedef struct NexilRegisterSection {
    const NexilRegisterExtent* extents; /* null ends a table set */
    uint32_t kind;
} NexilRegisterSection;

/* The default register tables of a family, or null. */
const NexilRegisterSection* Nexil_ClearStateTables(uint32_t familyId);

/* Size in bytes for the context's ASIC (0 for bits 194 and 271, or on error); a family-130
 * ASIC takes family 120's tables. */
uint64_t Nexil_QueryClearStateSize(Nexil_Context* context);
/* The buffer's GPU address (region kind 1, or 6 with state bit 10, plus frame-buffer region
 * base 2): 0, or 1 without the region and for bits 194 and 271. */
uint32_t Nexil_LocateClearState(Nexil_Context* context, uint64_t* address);
/* Builds the buffer and copies it to frame-buffer region 2, then tells the ASIC (bit 274:
 * three dwords in region 3): 0, or 1 when nothing was placed. */
uint32_t Nexil_PlaceClearState(Nexil_Context* context, uint64_t address);
/* Size in bytes of the register save list of a table set, and of its descriptors alone. */
uint64_t Nexil_RegisterSaveListSize(const NexilRegisterSection* tables);
uint64_t Nexil_RegisterSaveListDescriptorSize(const NexilRegisterSection* tables);
/* Writes the register save list into region 2: its GPU address, or all ones. */
uint64_t Nexil_WriteRegisterSaveList(Nexil_Context* context, const NexilRegisterSection* tables);
/* The memory step of the function sets: the clear-state buffer's region-3 address, or the
 * register save list's, all ones on failure. */
uint64_t Nexil_PlaceRegisterState(Nexil_Context* context, const NexilRegisterSection* tables);

#ifdef __cplusplus
}
#endif

#endif
