/*
 * Keeps a map of non-overlapping address ranges in context->regions and finds a place for new
 * ones. Used entries sit together at the front, highest base first, and a size of zero marks the
 * end; lookup, search and insertion all rely on this. A placement checks the request, tries the
 * wanted base if the mode asks for it, searches for a gap otherwise, and then inserts the record.
 * For the frame buffer, the chip's data and capabilities first give the size, alignment, base and
 * mode, and the placed region later turns offsets into addresses.
 */
#include "pravik/asicinit/nexil_regions.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"

/* The first three are the highest valid addresses, one less than the size they are named after, so
   comparisons with them are inclusive. k16MB is a plain size. */
static const uint64_t k1TB = 0xFFFFFFFFFFull;
static const uint64_t k64GB = 0xFFFFFFFFFull;
static const uint64_t k4GB = 0xFFFFFFFFull;
static const uint64_t k16MB = 0x1000000ull;

enum { kCap1TB = 273, kCap64GB = 239, kCapLargeAlignment = 214, kCapSizeAlignment = 147 };

uint64_t Nexil_AddressSpaceLimit(const Nexil_Context* context)
{
    if (Nexil_HasCap(context, kCap1TB)) {
        return k1TB;
    }
    return Nexil_HasCap(context, kCap64GB) ? k64GB : k4GB;
}

static int IsUsed(const NexilRegion* region)
{
    return region->size != 0;
}

/* The pointer leads into the map itself. A later placement can shift the entries, so it should not
   be kept across one. */
const NexilRegion* Nexil_FindRegion(const Nexil_Context* context, uint32_t kind)
{
    for (uint32_t i = 0; i < NEXIL_REGION_COUNT && IsUsed(&context->regions[i]); ++i) {
        if (context->regions[i].kind == kind) {
            return &context->regions[i];
        }
    }
    return NULL;
}

uint32_t Nexil_GetRegion(const Nexil_Context* context, NexilRegion* region, uint32_t kind)
{
    const NexilRegion* found = NULL;
    if (kind > NEXIL_REGION_KIND_LIMIT) {
        return NEXIL_BAD_ARGUMENT;
    }
    found = Nexil_FindRegion(context, kind);
    if (found == NULL) {
        return NEXIL_REGION_ABSENT;
    }
    /* A null region makes the call a plain test for presence. */
    if (region != NULL) {
        *region = *found;
    }
    return NEXIL_OK;
}

static uint64_t AlignDown(uint64_t value, uint32_t alignment)
{
    /* Alignments of 0 and 1 both mean none. The remainder is used instead of a bit mask, so the
       alignment need not be a power of two: 0x12345678 with 0x1000000 gives 0x12000000. */
    return alignment > 1 ? value - value % alignment : value;
}

static int Overlaps(uint64_t base, uint64_t size, const NexilRegion* other)
{
    /* Ends are inclusive, so both sizes must be nonzero. A range at 0x1000 of size 0x1000 ends at
       0x1FFF and does not overlap one that starts at 0x2000. */
    const uint64_t end = base + size - 1;
    const uint64_t otherEnd = other->base + other->size - 1;
    return base <= otherEnd && other->base <= end;
}

static uint32_t UsedCount(const Nexil_Context* context)
{
    uint32_t count = 0;
    while (count < NEXIL_REGION_COUNT && IsUsed(&context->regions[count])) {
        ++count;
    }
    return count;
}

static int BaseFits(const Nexil_Context* context, const NexilRegion* region, uint64_t limit)
{
    const uint32_t used = UsedCount(context);
    if (region->alignment > 1 && region->base % region->alignment != 0) {
        return 0;
    }
    /* The size is tested first so that the subtraction cannot wrap. With limit 0xFFFFFFFF and size
       0x10000000 the highest base allowed is 0xF0000000. */
    if (region->size - 1 > limit || region->base > limit - region->size + 1) {
        return 0;
    }
    for (uint32_t i = 0; i < used; ++i) {
        if (Overlaps(region->base, region->size, &context->regions[i])) {
            return 0;
        }
    }
    return 1;
}

/* The bottom of the highest gap above a placed region that holds the region, else below the
 * lowest region (or at the top of an empty space). */
static uint32_t SearchBase(const Nexil_Context* context, NexilRegion* region, uint64_t limit)
{
    const uint32_t used = UsedCount(context);
    const uint64_t alignment = region->alignment > 1 ? region->alignment : 1;
    /* The last free address below the region visited before, or the end of the address space for
       the first gap. */
    uint64_t top = limit;
    const NexilRegion* lowest = NULL;
    if (region->size - 1 > limit) {
        return NEXIL_FAILED;
    }
    for (uint32_t i = 0; i < used; ++i) {
        const NexilRegion* placed = &context->regions[i];
        const uint64_t end = placed->base + placed->size;
        /* Rounds the end of the placed region up to the alignment: an end of 0x11800000 with
           alignment 0x1000000 gives 0x12000000. */
        const uint64_t candidate = (end + alignment - 1) / alignment * alignment;
        lowest = placed;
        /* The first test rejects a round-up that could pass the address space; the last one checks
           that the region's final byte still lies in the gap. */
        if (end + alignment - 1 <= limit && top > region->size &&
            candidate + region->size - 1 <= top) {
            region->base = candidate;
            return NEXIL_OK;
        }
        /* A region at base 0 would wrap here, but it is the last in descending order, so the value
           is not used again. */
        top = placed->base - 1;
    }
    if (lowest == NULL) {
        region->base = AlignDown(limit - region->size + 1, region->alignment);
        return NEXIL_OK;
    }
    /* Without this test the subtraction below would wrap. Aligning only moves the base down, so
       the new region still ends below the lowest one. */
    if (lowest->base < region->size) {
        return NEXIL_FAILED;
    }
    region->base = AlignDown(lowest->base - region->size, region->alignment);
    return NEXIL_OK;
}

/* Needs a free entry, which Nexil_PlaceRegion checks beforehand. Entries are moved from the back
   so that none is overwritten before it is copied. */
static void Insert(Nexil_Context* context, const NexilRegion* region)
{
    const uint32_t used = UsedCount(context);
    uint32_t index = 0;
    while (index < used && context->regions[index].base >= region->base) {
        ++index;
    }
    for (uint32_t i = used; i > index; --i) {
        context->regions[i] = context->regions[i - 1];
    }
    context->regions[index] = *region;
}

uint32_t Nexil_PlaceRegion(Nexil_Context* context, NexilRegion* region, uint32_t mode)
{
    const uint64_t limit = Nexil_AddressSpaceLimit(context);
    uint32_t result = 0;
    if (region->kind > NEXIL_REGION_KIND_LIMIT || region->size == 0) {
        return NEXIL_BAD_ARGUMENT;
    }
    /* A kind can be placed only once, which lets lookups stop at the first match. */
    for (uint32_t i = 0; i < NEXIL_REGION_COUNT; ++i) {
        if (IsUsed(&context->regions[i]) && context->regions[i].kind == region->kind) {
            return NEXIL_REGION_KIND_PLACED;
        }
    }
    if (UsedCount(context) == NEXIL_REGION_COUNT) {
        return NEXIL_FAILED;
    }
    if (mode == NEXIL_PLACE_PREFER_BASE || mode == NEXIL_PLACE_FIXED_BASE) {
        if (BaseFits(context, region, limit)) {
            Insert(context, region);
            return NEXIL_OK;
        }
        /* Only the fixed mode gives up here; the preferring mode goes on to the search, which
           overwrites region->base. */
        if (mode == NEXIL_PLACE_FIXED_BASE) {
            return NEXIL_REGION_NOT_PLACED;
        }
    }
    result = SearchBase(context, region, limit);
    if (result == NEXIL_OK) {
        Insert(context, region);
    }
    return result;
}

uint32_t Nexil_FramebufferBaseAddress(Nexil_Context* context, uint64_t* base)
{
    if (Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        *base = Nexil_QueryIntegratedFramebufferBase(context);
        return NEXIL_PLACE_PREFER_BASE;
    }
    if (Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        if (Nexil_HasCap(context, kCap1TB)) {
            /* With none of these set capabilities, *base keeps the caller's value;
               Nexil_PlaceFramebufferRegion starts it at zero. */
            if (Nexil_HasCap(context, NEXIL_CAP_SET_A) || Nexil_HasCap(context, NEXIL_CAP_SET_D)) {
                *base = 0xF400000000ull;
            } else if (Nexil_HasCap(context, NEXIL_CAP_SET_C)) {
                *base = 0xF800000000ull;
            }
        } else {
            *base = Nexil_HasCap(context, kCap64GB) ? 0xF00000000ull : 0xC0000000ull;
        }
        return NEXIL_PLACE_PREFER_BASE;
    }
    if (context->chip.memoryApertureBase <= k4GB) {
        *base = context->chip.memoryApertureBase;
        return NEXIL_PLACE_PREFER_BASE;
    }
    *base = 0;
    return NEXIL_PLACE_SEARCH;
}

/* A size past the largest multiple of 16 MB (an unknown one) keeps that multiple. */
static uint64_t RoundUp16MB(uint64_t size)
{
    if (size > NEXIL_ALL_ONES64 - (k16MB - 1)) {
        return NEXIL_ALL_ONES64 / k16MB * k16MB;
    }
    /* Exact multiples, zero included, stay as they are; 0x1000001 becomes 0x2000000. */
    return (size + k16MB - 1) / k16MB * k16MB;
}

uint64_t Nexil_FramebufferApertureSize(const Nexil_Context* context, uint64_t size)
{
    const uint64_t limit = context->chip.hostFrameBufferLimit;
    const uint64_t framebuffer = context->chip.frameBufferSize;
    const uint64_t aperture = context->chip.memoryApertureLength;
    if (limit != 0 && size >= limit) {
        size = limit;
    }
    /* Only an integrated chip uses the size passed in. Others take the larger of frame buffer and
       aperture, so 8 GB of memory behind a 256 MB aperture gives 8 GB. */
    if (Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        return RoundUp16MB(size);
    }
    return RoundUp16MB(framebuffer > aperture ? framebuffer : aperture);
}

static uint32_t FramebufferAlignment(const Nexil_Context* context)
{
    if (Nexil_HasCap(context, kCapLargeAlignment)) {
        return 0x10000000u;
    }
    if (Nexil_HasCap(context, kCapSizeAlignment)) {
        return (uint32_t)context->chip.frameBufferSize;
    }
    return (uint32_t)k16MB;
}

uint64_t Nexil_PlaceFramebufferRegion(Nexil_Context* context, uint64_t size)
{
    const NexilRegion* placed = Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER);
    NexilRegion region;
    uint64_t base = 0;
    uint32_t mode = 0;
    /* A repeated call returns the existing base and ignores the new size. */
    if (placed != NULL) {
        return placed->base;
    }
    region.kind = NEXIL_REGION_FRAMEBUFFER;
    region.alignment = FramebufferAlignment(context);
    region.size = size;
    mode = Nexil_FramebufferBaseAddress(context, &base);
    /* Aligned beforehand, as BaseFits refuses a base that is not a multiple of the alignment. */
    region.base = AlignDown(base, region.alignment);
    if (Nexil_PlaceRegion(context, &region, mode) != NEXIL_OK) {
        return NEXIL_ALL_ONES64;
    }
    return region.base;
}

uint32_t Nexil_PlaceFramebufferAperture(Nexil_Context* context, uint64_t size)
{
    const uint64_t limit = context->chip.hostFrameBufferLimit;
    /* A limit of zero means no limit. The usable size is stored before the placement and stays
       even if that fails. */
    context->chip.usableFrameBufferSize = limit != 0 && size >= limit ? limit : size;
    if (Nexil_PlaceFramebufferRegion(context, Nexil_FramebufferApertureSize(context, size)) ==
        NEXIL_ALL_ONES64) {
        return NEXIL_REGION_NOT_PLACED;
    }
    return NEXIL_OK;
}

uint32_t Nexil_FramebufferAddressOfOffset(const Nexil_Context* context, int64_t offset,
                                          uint64_t* address)
{
    /* The state flag alone picks the region: if it is set and no alias region is placed, the call
       fails without trying the frame-buffer region. */
    const uint32_t kind = (context->state & NEXIL_STATE_FLAG_40) != 0
                              ? NEXIL_REGION_FRAMEBUFFER_ALIAS
                              : NEXIL_REGION_FRAMEBUFFER;
    const NexilRegion* region = NULL;
    if (offset < 0 || address == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    region = Nexil_FindRegion(context, kind);
    if (region == NULL) {
        return NEXIL_FAILED;
    }
    if ((uint64_t)offset >= region->size) {
        return NEXIL_BAD_ARGUMENT;
    }
    *address = region->base + (uint64_t)offset;
    return NEXIL_OK;
}
