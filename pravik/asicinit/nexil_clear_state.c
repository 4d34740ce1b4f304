/*
 * Builds the packet stream that loads a family's register tables and places it in the frame
 * buffer; ASICs with capability set B or C get a register save list there instead. The same
 * routine sizes and writes the stream, because a writer without a buffer only counts, so both
 * results agree. Placing relies on the size already stored in the chip record: it allocates a host
 * block of that size, builds into it, copies it to region base 2 and frees the block. Set A ASICs
 * are then told the address and length.
 */
#include "pravik/asicinit/nexil_clear_state.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"

/* Packet words. */
#define BEGIN_END_HEADER 0xC0004A00u
#define BEGIN_CLEAR_STATE 0x20000000u
#define END_CLEAR_STATE 0x30000000u
#define CONTEXT_CONTROL_HEADER 0xC0012800u
#define CONTEXT_CONTROL_VALUE 0x80000000u
#define CONTEXT_RUN_HEADER 0xC0006900u
#define CONTROL_RUN_HEADER 0xC0006F00u
#define RASTER_HEADER 0xC0016900u
#define CLEAR_STATE_HEADER 0xC0001200u

enum {
    kRasterRegister = 0xD4,
    kRasterRegister2 = 0xD5,
    /* Subtracted from the tables' register numbers, because the run packets carry offsets: 0xA010
       goes out as 0x10. The raster registers above are already offsets. */
    kContextBase = 0xA000,
    kControlBase = 0xF3FC,
    /* Indexes into the chip's region bases, not addresses. */
    kFramebufferBaseNotice = 3,
    kFramebufferBaseState = 2,
    kSaveListExtentFlag = 0x08000000
};

/* The builder's results. */
enum { kBadVersion = 1, kBadRequest = 2, kUnknownFamily = 3, kBufferTooSmall = 4 };

/* Families 110, 120 and 125 take the raster packets and one clear-state packet. */
static int IsNewerGroup(uint32_t familyId)
{
    return familyId == 110 || familyId == 120 || familyId == 125;
}

static int HasSecondRaster(uint32_t familyId)
{
    return familyId == 120 || familyId == 125;
}

/* Holds no buffer length, so whoever supplies a buffer has to check its size first, as the builder
   does with a counting pass. */
typedef struct PacketWriter {
    uint32_t* buffer; /* null: only count */
    uint32_t words;
} PacketWriter;

static void Put(PacketWriter* writer, uint32_t word)
{
    if (writer->buffer != NULL) {
        writer->buffer[writer->words] = word;
    }
    ++writer->words;
}

static void PutRun(PacketWriter* writer, uint32_t header, uint32_t base,
                   const NexilRegisterExtent* extent)
{
    /* The count field from bit 16 up holds the words after the header less one. The offset word
       makes up for that one, so the extent's count fits as it is: 3 context values at 0xA010 give
       0xC0036900, 0x10 and the values, 5 words in all. The field has 14 bits, so a count must stay
       below 0x4000. */
    Put(writer, header | extent->count << 16);
    Put(writer, extent->first - base);
    for (uint32_t i = 0; i < extent->count; ++i) {
        Put(writer, extent->values[i]);
    }
}

/* Pairs have no header and carry the full register number, with no base taken off. Each value
   costs two words. */
static void PutPairs(PacketWriter* writer, const NexilRegisterExtent* extent)
{
    for (uint32_t i = 0; i < extent->count; ++i) {
        Put(writer, extent->first + i);
        Put(writer, extent->values[i]);
    }
}

/* The sections in table order; 1 when one of them has an unknown kind (it is skipped). */
static uint32_t PutSections(PacketWriter* writer, const NexilRegisterSection* tables)
{
    uint32_t result = NEXIL_OK;
    /* Both levels end on a null pointer: a section without extents closes the table, and an extent
       without values closes the section. */
    for (; tables->extents != NULL; ++tables) {
        for (const NexilRegisterExtent* extent = tables->extents; extent->values != NULL;
             ++extent) {
            switch (tables->kind) {
                case NEXIL_SECTION_CONTEXT:
                    PutRun(writer, CONTEXT_RUN_HEADER, kContextBase, extent);
                    break;
                case NEXIL_SECTION_PAIRS:
                    PutPairs(writer, extent);
                    break;
                case NEXIL_SECTION_CONTROL:
                    PutRun(writer, CONTROL_RUN_HEADER, kControlBase, extent);
                    break;
                default:
                    /* The loop goes on, so the rest of the stream is still written. The counting
                       pass skips the same extents, which keeps the size right. */
                    result = NEXIL_FAILED;
                    break;
            }
        }
    }
    return result;
}

static uint32_t PutClearState(PacketWriter* writer, const Nexil_ClearStateRequest* request,
                              const NexilRegisterSection* tables)
{
    uint32_t result = 0;
    Put(writer, BEGIN_END_HEADER);
    Put(writer, BEGIN_CLEAR_STATE);
    Put(writer, CONTEXT_CONTROL_HEADER);
    /* The header's count field is 1, which stands for two payload words, hence the same value
       twice. */
    Put(writer, CONTEXT_CONTROL_VALUE);
    Put(writer, CONTEXT_CONTROL_VALUE);
    result = PutSections(writer, tables);
    /* The raster words follow the table sections, so they come after any value the tables give the
       same registers. */
    if (IsNewerGroup(request->familyId)) {
        Put(writer, RASTER_HEADER);
        Put(writer, kRasterRegister);
        Put(writer, request->rasterConfig);
        if (HasSecondRaster(request->familyId)) {
            Put(writer, RASTER_HEADER);
            Put(writer, kRasterRegister2);
            Put(writer, request->rasterConfig2);
        }
    }
    Put(writer, BEGIN_END_HEADER);
    Put(writer, END_CLEAR_STATE);
    Put(writer, CLEAR_STATE_HEADER);
    Put(writer, 0);
    if (!IsNewerGroup(request->familyId)) {
        /* The remaining families get a second clear-state packet whose header differs only in bit
           1, two words more. */
        Put(writer, CLEAR_STATE_HEADER | 0x2);
        Put(writer, 0);
    }
    return result;
}

/* Only the low 16 bits of the version are compared, and the request is checked for null before its
   family is read. Flags must be 0: a positive value gives kBadRequest, and a negative one gives
   the same code as a family without tables. */
static uint32_t CheckRequest(uint32_t version, const Nexil_ClearStateRequest* request,
                             int32_t flags, const NexilRegisterSection** tables)
{
    if ((version & 0xFFFFu) != NEXIL_CLEAR_STATE_VERSION) {
        return kBadVersion;
    }
    if (request == NULL || flags > 0) {
        return kBadRequest;
    }
    *tables = Nexil_ClearStateTables(request->familyId);
    if (flags < 0 || *tables == NULL) {
        return kUnknownFamily;
    }
    return NEXIL_OK;
}

/* The size is in bytes. It is stored once the checks pass, even when an unknown section kind makes
   the result a failure; after a failed check it is left untouched. */
uint32_t Nexil_GetClearStateSize(uint32_t version, const Nexil_ClearStateRequest* request,
                                 int32_t flags, uint32_t* size)
{
    const NexilRegisterSection* tables = NULL;
    PacketWriter counter = {NULL, 0};
    uint32_t result = CheckRequest(version, request, flags, &tables);
    if (result != NEXIL_OK) {
        return result;
    }
    result = PutClearState(&counter, request, tables);
    *size = 4 * counter.words;
    return result;
}

uint32_t Nexil_BuildClearState(uint32_t version, const Nexil_ClearStateRequest* request,
                               int32_t flags, uint32_t bufferSize, uint32_t* buffer)
{
    const NexilRegisterSection* tables = NULL;
    PacketWriter counter = {NULL, 0};
    PacketWriter writer = {buffer, 0};
    const uint32_t result = CheckRequest(version, request, flags, &tables);
    if (result != NEXIL_OK) {
        return result;
    }
    (void)PutClearState(&counter, request, tables);
    /* A null buffer would turn the writer into a counter and report success with nothing written,
       so it is refused here. A stream of 100 words needs a bufferSize of at least 400. */
    if (buffer == NULL || bufferSize < 4 * counter.words) {
        return kBufferTooSmall;
    }
    return PutClearState(&writer, request, tables);
}

static int TakesNoClearState(const Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_SET_B) || Nexil_HasCap(context, NEXIL_CAP_SET_C);
}

/* The builder's request for the context's ASIC; family 130 takes family 120's tables. */
static Nexil_ClearStateRequest RequestOf(const Nexil_Context* context)
{
    Nexil_ClearStateRequest request;
    request.familyId = context->chip.familyId == 130 ? 120 : context->chip.familyId;
    request.rasterConfig = context->rasterConfig[0];
    /* Reaches the stream only for families 120 and 125, which include the mapped 130. */
    request.rasterConfig2 = Nexil_HasCap(context, NEXIL_CAP_SET_D) ? context->rasterConfig[1] : 0;
    return request;
}

/* 0 stands both for an ASIC that takes no clear state and for a failed sizing. Placing refuses a
   stored size of 0. */
uint64_t Nexil_QueryClearStateSize(Nexil_Context* context)
{
    const Nexil_ClearStateRequest request = RequestOf(context);
    uint32_t size = 0;
    if (TakesNoClearState(context) ||
        Nexil_GetClearStateSize(NEXIL_CLEAR_STATE_VERSION, &request, 0, &size) != NEXIL_OK) {
        return 0;
    }
    return size;
}

static uint32_t FramebufferRegionKind(const Nexil_Context* context)
{
    return (context->state & NEXIL_STATE_FLAG_40) != 0 ? NEXIL_REGION_FRAMEBUFFER_ALIAS
                                                       : NEXIL_REGION_FRAMEBUFFER;
}

/* The GPU address of a frame-buffer offset from region base n, or all ones. */
static uint64_t GpuAddressOf(const Nexil_Context* context, uint32_t baseIndex, uint64_t offset)
{
    const NexilRegion* region = Nexil_FindRegion(context, FramebufferRegionKind(context));
    const uint64_t base = context->chip.regionBase[baseIndex];
    /* All ones marks a base that is not set. Adding to it would wrap round to an address that
       looks valid, so it is caught before the sum. */
    if (region == NULL || base == NEXIL_ALL_ONES64) {
        return NEXIL_ALL_ONES64;
    }
    return region->base + base + offset;
}

/* Callers should go by the result, since a failure leaves different addresses behind: 0 for an
   ASIC that takes no clear state, all ones when the region or its base is missing. */
uint32_t Nexil_LocateClearState(Nexil_Context* context, uint64_t* address)
{
    *address = 0;
    if (TakesNoClearState(context)) {
        return NEXIL_FAILED;
    }
    *address = GpuAddressOf(context, kFramebufferBaseState, 0);
    return *address == NEXIL_ALL_ONES64 ? NEXIL_FAILED : NEXIL_OK;
}

/* Writes three dwords at region base 3: the high half of the address, the low half with its two
   lowest bits cleared, and the length in dwords. Address 0x100002000 and size 400 give 1, 0x2000
   and 100. */
static void TellAsic(Nexil_Context* context, uint64_t address, uint64_t size)
{
    if (Nexil_HasCap(context, NEXIL_CAP_SET_A)) {
        Nexil_WriteFramebufferDword(context, 0, (uint32_t)(address >> 32), kFramebufferBaseNotice);
        Nexil_WriteFramebufferDword(context, 4, (uint32_t)address & ~3u, kFramebufferBaseNotice);
        Nexil_WriteFramebufferDword(context, 8, (uint32_t)(size / 4), kFramebufferBaseNotice);
    }
}

uint32_t Nexil_PlaceClearState(Nexil_Context* context, uint64_t address)
{
    const Nexil_ClearStateRequest request = RequestOf(context);
    const uint64_t size = context->chip.clearStateSize;
    void* block = NULL;
    uint32_t result = 0;
    /* The builder and the frame-buffer write take 32-bit sizes, so a larger one is refused rather
       than cut off by the casts below. */
    if (size == 0 || address == 0 || size > 0xFFFFFFFFu) {
        return NEXIL_FAILED;
    }
    /* Without a CPU-visible address of the area a direct fill is not possible. */
    if ((context->state & NEXIL_STATE_FLAG_40) != 0 ||
        Nexil_Allocate(context, size, 0, 4, &block) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    result = Nexil_BuildClearState(NEXIL_CLEAR_STATE_VERSION, &request, 0, (uint32_t)size, block);
    if (result == NEXIL_OK) {
        /* The copy comes before the notice, so the ASIC is not pointed at an area that is still
           unwritten. After a failed build neither happens. */
        Nexil_WriteFramebuffer(context, context->chip.regionBase[kFramebufferBaseState], block,
                               (uint32_t)size);
        TellAsic(context, address, size);
    }
    (void)Nexil_Free(context, block, 4);
    /* The builder's separate error codes end here; callers see only NEXIL_FAILED. */
    return result == NEXIL_OK ? NEXIL_OK : NEXIL_FAILED;
}

typedef struct SaveListCounts {
    uint32_t extents;
    uint32_t values;
} SaveListCounts;

/* A null table pointer counts as an empty table, which lets callers ask for sizes without checking
   first. */
static SaveListCounts CountSaveList(const NexilRegisterSection* tables)
{
    SaveListCounts counts = {0, 0};
    for (; tables != NULL && tables->extents != NULL; ++tables) {
        for (const NexilRegisterExtent* extent = tables->extents; extent->values != NULL;
             ++extent) {
            ++counts.extents;
            counts.values += extent->count;
        }
    }
    return counts;
}

/* Per extent a 12-byte descriptor, per value 4 bytes, plus 8 for the leading and the closing
   dword. Two extents with 5 values in all take 24 + 8 + 20 = 52 bytes. */
uint64_t Nexil_RegisterSaveListSize(const NexilRegisterSection* tables)
{
    const SaveListCounts counts = CountSaveList(tables);
    return 12ull * counts.extents + 8 + 4ull * counts.values;
}

/* The same sum without the values, which is also the offset of the first value: 32 for two
   extents. */
uint64_t Nexil_RegisterSaveListDescriptorSize(const NexilRegisterSection* tables)
{
    return 12ull * CountSaveList(tables).extents + 8;
}

uint64_t Nexil_WriteRegisterSaveList(Nexil_Context* context, const NexilRegisterSection* tables)
{
    const uint64_t list = GpuAddressOf(context, kFramebufferBaseState, 0);
    const SaveListCounts counts = CountSaveList(tables);
    uint64_t descriptor = 4;
    /* Values start behind the leading dword, all descriptors and the closing dword, so the extents
       must be counted before anything is written. */
    uint64_t valueAt = 4 + 12ull * counts.extents + 4;
    if (list == NEXIL_ALL_ONES64 || tables == NULL) {
        return NEXIL_ALL_ONES64;
    }
    /* The high half of the value address is stored once for the whole list, while descriptors hold
       only low halves. All values must therefore lie in the same 4 GiB range as the first. */
    Nexil_WriteFramebufferDword(context, 0, (uint32_t)((list + valueAt) >> 32),
                                kFramebufferBaseState);
    for (; tables->extents != NULL; ++tables) {
        for (const NexilRegisterExtent* extent = tables->extents; extent->values != NULL;
             ++extent) {
            Nexil_WriteFramebufferDword(context, descriptor, (uint32_t)(list + valueAt),
                                        kFramebufferBaseState);
            /* The register number becomes a byte offset: 0xA010 is stored as 0x28040. */
            Nexil_WriteFramebufferDword(context, descriptor + 4, extent->first * 4,
                                        kFramebufferBaseState);
            /* The length in bytes shares its dword with the flag: 3 values give 0x0800000C. */
            Nexil_WriteFramebufferDword(context, descriptor + 8,
                                        (extent->count * 4) | kSaveListExtentFlag,
                                        kFramebufferBaseState);
            for (uint32_t i = 0; i < extent->count; ++i) {
                Nexil_WriteFramebufferDword(context, valueAt + 4ull * i, extent->values[i],
                                            kFramebufferBaseState);
            }
            descriptor += 12;
            valueAt += 4ull * extent->count;
        }
    }
    /* The descriptor offset has now passed the last extent, so the closing 1 lands in the dword
       just before the first value. */
    Nexil_WriteFramebufferDword(context, descriptor, 1, kFramebufferBaseState);
    return list;
}

/* All ones means failure on both paths. The save-list path returns the list's address as it is,
   whereas the clear-state path returns its address less the size of region 3. */
uint64_t Nexil_PlaceRegisterState(Nexil_Context* context, const NexilRegisterSection* tables)
{
    uint64_t address = 0;
    if (TakesNoClearState(context)) {
        return Nexil_WriteRegisterSaveList(context, tables);
    }
    if (Nexil_LocateClearState(context, &address) != NEXIL_OK ||
        Nexil_PlaceClearState(context, address) != NEXIL_OK) {
        return NEXIL_ALL_ONES64;
    }
    return address - context->chip.region3Size;
}
