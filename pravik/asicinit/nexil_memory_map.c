#include "pravik/asicinit/nexil_memory_map.h"

#include <string.h>

#include "pravik/asicinit/nexil_clear_state.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_regions.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "pravik/asicinit/nexil_vbios.h"

static const uint64_t k16MB = 0x1000000ull;
static const uint64_t k256KB = 0x40000ull;
static const uint64_t k3MB = 0x300000ull;
static const uint64_t k1MB = 0x100000ull;

enum {
    kMaxFirmwareEntries = 7,
    kReservedMemoryTable = 11,
    kKindPlain = 0,
    kKindFirmware = 1,
    kKindPeerData = 2,
    kKindXdma = 4,
    kHostWorkingType = 2,
    kBlockAlignment = 0x1000,
    kNoticeSize = 256,
    kSaveAreaReserve = 0x3C0,
    kCapLargeFirmwareArea = 187,
    kCapPeerData = 264,
    kCapXdma = 290,
    kPowerGatingGfx = 0x4,
    kPowerGatingCp = 0x100,
    kPowerGatingSaveList = 0x1C,
    kMapWalkLimit = 2 * NEXIL_MEMORY_MAP_SIZE + 2
};

/* ---- the map ---- */

static uint64_t EndOf(const NexilReservation* reservation)
{
    return reservation->start + reservation->size;
}

uint64_t Nexil_MapAdd(NexilChipInfo* chip, uint64_t start, uint64_t size, uint32_t kind)
{
    NexilReservation* below = NULL;
    NexilReservation* above = NULL;
    for (uint32_t i = 0; i < NEXIL_MEMORY_MAP_SIZE; ++i) {
        NexilReservation* reservation = &chip->memoryMap[i];
        if (reservation->size == 0 || reservation->kind != kind) {
            continue;
        }
        if (below == NULL && EndOf(reservation) == start) {
            below = reservation;
        } else if (above == NULL && reservation->start == start + size) {
            above = reservation;
        }
    }
    if (below != NULL) {
        below->size += size;
        if (above != NULL) {
            below->size += above->size;
            above->size = 0;
        }
        return below->start;
    }
    if (above != NULL) {
        above->start = start;
        above->size += size;
        return start;
    }
    for (uint32_t i = 0; i < NEXIL_MEMORY_MAP_SIZE; ++i) {
        if (chip->memoryMap[i].size == 0) {
            chip->memoryMap[i].kind = kind;
            chip->memoryMap[i].start = start;
            chip->memoryMap[i].size = size;
            return start;
        }
    }
    return NEXIL_ALL_ONES64;
}

uint64_t Nexil_MapGapBelow(const NexilChipInfo* chip, uint64_t top, int* blocked)
{
    uint64_t bottom = 0;
    *blocked = 0;
    for (uint32_t i = 0; i < NEXIL_MEMORY_MAP_SIZE; ++i) {
        const NexilReservation* reservation = &chip->memoryMap[i];
        if (reservation->size == 0) {
            continue;
        }
        if (reservation->start < top && top <= EndOf(reservation)) {
            *blocked = 1;
            return reservation->start;
        }
        if (EndOf(reservation) < top && EndOf(reservation) > bottom) {
            bottom = EndOf(reservation);
        }
    }
    return bottom;
}

uint64_t Nexil_MapPlaceBelow(NexilChipInfo* chip, uint64_t size, uint32_t kind, uint32_t alignment,
                             uint64_t top)
{
    uint64_t start = 0;
    for (uint32_t walk = 0;; ++walk) {
        int blocked = 0;
        const uint64_t bottom = Nexil_MapGapBelow(chip, top, &blocked);
        if (walk == kMapWalkLimit) {
            return NEXIL_ALL_ONES64;
        }
        if (blocked) {
            top = bottom;
            continue;
        }
        if (top - bottom >= size) {
            break;
        }
        top = bottom;
        if (top == 0) {
            return NEXIL_ALL_ONES64;
        }
    }
    start = top - size;
    if (alignment > 1) {
        const uint64_t aligned = start - start % alignment;
        size += start - aligned;
        start = aligned;
    }
    return Nexil_MapAdd(chip, start, size, kind);
}

uint32_t Nexil_MapReserveRange(NexilChipInfo* chip, uint64_t start, uint64_t size, uint32_t kind)
{
    uint64_t top = start + size;
    if (top == 0) {
        return NEXIL_FAILED;
    }
    for (uint32_t walk = 0; top > start; ++walk) {
        int blocked = 0;
        const uint64_t bottom = Nexil_MapGapBelow(chip, top, &blocked);
        if (walk == kMapWalkLimit) {
            return NEXIL_FAILED;
        }
        if (!blocked) {
            const uint64_t from = bottom > start ? bottom : start;
            if (Nexil_MapAdd(chip, from, top - from, kind) == NEXIL_ALL_ONES64) {
                return NEXIL_FAILED;
            }
        }
        top = bottom;
    }
    return NEXIL_OK;
}

/* ---- firmware entries ---- */

typedef struct FirmwareEntry {
    uint64_t start;
    uint64_t size;
    uint32_t kind;
} FirmwareEntry;

typedef struct FirmwareEntries {
    uint32_t count;
    uint32_t formatRevision;
    uint32_t contentRevision;
    uint8_t bytes[8 * kMaxFirmwareEntries];
} FirmwareEntries;

static uint32_t ReadFirmwareEntries(Nexil_Context* context, FirmwareEntries* entries)
{
    NexilBiosTable table;
    memset(entries, 0, sizeof *entries);
    entries->count = context->chip.reservedEntryCount;
    if (entries->count == 0) {
        return NEXIL_OK;
    }
    if (entries->count > kMaxFirmwareEntries ||
        Nexil_FindDataTable(context, kReservedMemoryTable, &table) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    entries->formatRevision = table.formatRevision & 0x3Fu;
    entries->contentRevision = table.contentRevision & 0x3Fu;
    return Nexil_ReadRom(context, entries->bytes, table.offset + 4, 8 * entries->count);
}

static uint32_t EntryDword(const FirmwareEntries* entries, uint32_t i)
{
    const uint8_t* at = entries->bytes + 8 * i;
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

static uint32_t EntryWord(const FirmwareEntries* entries, uint32_t i, uint32_t which)
{
    const uint8_t* at = entries->bytes + 8 * i + 4 + 2 * which;
    return (uint32_t)(at[0] | at[1] << 8);
}

/* The first way of reading an entry: size from the first size field. */
static FirmwareEntry FirstWay(const FirmwareEntries* entries, uint32_t i)
{
    const uint32_t word = EntryDword(entries, i);
    FirmwareEntry entry = {word, (uint64_t)EntryWord(entries, i, 0) * 1024, kKindPlain};
    if (entries->formatRevision == 1 && entries->contentRevision >= 3) {
        entry.start = word & 0x3FFFFFFFu;
        if (entries->contentRevision >= 4) {
            entry.start *= 1024;
        }
        entry.kind = (word & 0x40000000u) != 0 ? kKindFirmware : kKindPlain;
    }
    return entry;
}

/* The second way: the second size field, from content revision 5. */
static uint64_t SecondWaySize(const FirmwareEntries* entries, uint32_t i)
{
    if (entries->formatRevision == 1 && entries->contentRevision >= 5) {
        return (uint64_t)EntryWord(entries, i, 1) * 1024;
    }
    return 0;
}

typedef struct MemoryPlan {
    uint64_t usable;
    uint64_t limit;
    int firmwareAreaPresent;
    int lastStartKnown;
    uint64_t lastStart;
} MemoryPlan;

static uint32_t ReserveFirmwareAreas(Nexil_Context* context, const FirmwareEntries* entries,
                                     MemoryPlan* plan)
{
    for (uint32_t i = 0; i < entries->count; ++i) {
        const FirmwareEntry entry = FirstWay(entries, i);
        uint64_t size = entry.size;
        if (size == 0) {
            continue;
        }
        plan->lastStart = entry.start;
        plan->lastStartKnown = 1;
        if (entry.kind == kKindFirmware) {
            plan->firmwareAreaPresent = 1;
        }
        if (entry.start >= plan->usable) {
            continue;
        }
        if (size > plan->usable - entry.start) {
            size = plan->usable - entry.start;
        }
        if (Nexil_MapAdd(&context->chip, entry.start, size, entry.kind) == NEXIL_ALL_ONES64) {
            return NEXIL_FAILED;
        }
    }
    return NEXIL_OK;
}

/* ---- the straps' area ---- */

static uint32_t ReserveStrapArea(Nexil_Context* context, MemoryPlan* plan)
{
    const uint32_t strap = Nexil_Generation(context)->ReadStrapRegister(context);
    const uint32_t code = strap & 3u;
    const uint64_t aperture = context->chip.memoryApertureLength;
    const uint64_t framebuffer = context->chip.frameBufferSize;
    uint64_t size = 0;
    uint64_t start = 0;
    uint64_t end = 0;
    if (code == 0) {
        return NEXIL_OK;
    }
    size = k16MB << (code - 1);
    if ((strap & 0x80) != 0) {
        if (plan->usable <= aperture) {
            start = plan->lastStartKnown ? plan->lastStart : 0;
            end = start + size;
        } else if ((strap & 0x40) != 0) {
            start = framebuffer - size;
            end = framebuffer - size >= plan->usable ? start : plan->usable;
        } else {
            start = aperture;
            end = aperture + (size < plan->usable - aperture ? size : plan->usable - aperture);
        }
    } else if ((strap & 0x40) != 0) {
        const uint64_t smaller = aperture < framebuffer ? aperture : framebuffer;
        if (smaller <= size) {
            return NEXIL_FAILED;
        }
        start = smaller - size;
        end = smaller < plan->usable ? smaller : plan->usable;
    } else {
        if (plan->usable <= size) {
            return NEXIL_FAILED;
        }
        end = size;
        plan->firmwareAreaPresent = 1;
    }
    if (end > start &&
        Nexil_MapAdd(&context->chip, start, end - start, kKindPlain) == NEXIL_ALL_ONES64) {
        return NEXIL_FAILED;
    }
    return NEXIL_OK;
}

static uint32_t ReserveDefaultFirmwareArea(Nexil_Context* context, const MemoryPlan* plan)
{
    uint64_t size = Nexil_HasCap(context, kCapLargeFirmwareArea) ? k16MB : k256KB;
    if (plan->firmwareAreaPresent) {
        return NEXIL_OK;
    }
    if (plan->usable < size) {
        size = plan->usable;
    }
    return Nexil_MapAdd(&context->chip, 0, size, kKindFirmware) == NEXIL_ALL_ONES64 ? NEXIL_FAILED
                                                                                    : NEXIL_OK;
}

static uint32_t PlaceFirmwareBase(Nexil_Context* context, const FirmwareEntries* entries,
                                  const MemoryPlan* plan)
{
    context->chip.regionBase[0] = NEXIL_ALL_ONES64;
    for (uint32_t i = 0; i < entries->count; ++i) {
        const uint64_t size = SecondWaySize(entries, i);
        uint64_t start = 0;
        if (size == 0) {
            continue;
        }
        start = Nexil_MapPlaceBelow(&context->chip, size, kKindPlain, 0, plan->limit);
        if (start == NEXIL_ALL_ONES64) {
            return NEXIL_FAILED;
        }
        context->chip.regionBase[0] = start;
        return NEXIL_OK;
    }
    return NEXIL_OK;
}

/* ---- the reserved block ---- */

static uint64_t RoundUp256(uint64_t value)
{
    return (value + 255) / 256 * 256;
}

typedef struct BlockSizes {
    uint64_t region4;
    uint64_t region1;
    uint64_t region3;
    uint64_t region2;
} BlockSizes;

static int HasGenerationBOrC(const Nexil_Context* context)
{
    return Nexil_HasCap(context, NEXIL_CAP_SET_B) || Nexil_HasCap(context, NEXIL_CAP_SET_C);
}

static uint32_t SizeClearStateBlock(Nexil_Context* context, const NexilSaveRestoreList* list,
                                    uint32_t gating, BlockSizes* sizes)
{
    const int setA = Nexil_HasCap(context, NEXIL_CAP_SET_A);
    const uint64_t clearState = Nexil_QueryClearStateSize(context);
    uint64_t saveArea = 0;
    if (clearState == 0) {
        return NEXIL_FAILED;
    }
    context->chip.clearStateSize = clearState;
    sizes->region2 = RoundUp256(clearState);
    if ((gating & kPowerGatingGfx) != 0) {
        saveArea = list->listLength;
        if (!setA) {
            if (saveArea + kSaveAreaReserve <= list->saveAreaSize) {
                saveArea = 0;
                context->chip.adapterFlags |= 1u;
            } else {
                saveArea = kSaveAreaReserve;
            }
        } else if (saveArea <= list->saveAreaSize) {
            context->chip.adapterFlags |= 1u;
        }
    }
    sizes->region1 = RoundUp256(saveArea);
    sizes->region3 = setA ? kNoticeSize : 0;
    /* The microcode descriptors of region 4 come with the generations' ASIC data, which this
     * build does not carry. */
    sizes->region4 = 0;
    return NEXIL_OK;
}

static void SizeSaveListBlock(Nexil_Context* context, const NexilSaveRestoreList* list,
                              BlockSizes* sizes)
{
    const NexilRegisterSection* tables = list->tableSet;
    const uint64_t listSize = Nexil_RegisterSaveListSize(tables);
    uint64_t n = list->listLength / 4;
    uint64_t k = 0;
    uint64_t saveArea = 0;
    context->chip.clearStateSize = listSize;
    sizes->region2 = RoundUp256(listSize);
    n += n % 2;
    k = list->registerList != NULL ? n + n / 2 + 1 : 0;
    if (Nexil_RegisterSaveListDescriptorSize(tables) + 4 * k <= list->saveAreaSize) {
        context->chip.adapterFlags |= 1u;
        saveArea = list->registerList != NULL ? 4 * (n / 2 + 1) : 0;
    } else {
        saveArea = 4 * k;
    }
    sizes->region1 = RoundUp256(saveArea);
}

static uint32_t PlaceReservedBlock(Nexil_Context* context, uint64_t top)
{
    NexilSaveRestoreList list;
    BlockSizes sizes = {0, 0, 0, 0};
    const uint32_t gating = Nexil_GetEffectivePowerGating(context);
    uint64_t total = 0;
    uint64_t start = 0;
    memset(&list, 0, sizeof list);
    Nexil_Generation(context)->GetSaveRestoreList(context, &list);
    if (!HasGenerationBOrC(context)) {
        if (SizeClearStateBlock(context, &list, gating, &sizes) != NEXIL_OK) {
            return NEXIL_FAILED;
        }
    } else if ((gating & kPowerGatingSaveList) != 0) {
        SizeSaveListBlock(context, &list, &sizes);
    }
    context->chip.region3Size = sizes.region3;
    total = sizes.region4 + sizes.region1 + sizes.region3 + sizes.region2;
    if (total == 0) {
        return NEXIL_OK;
    }
    start = Nexil_MapPlaceBelow(&context->chip, total, kKindPlain, kBlockAlignment, top);
    if (start == NEXIL_ALL_ONES64) {
        return NEXIL_FAILED;
    }
    context->chip.regionBase[4] = start;
    context->chip.regionBase[1] = start + sizes.region4;
    context->chip.regionBase[3] = context->chip.regionBase[1] + sizes.region1;
    context->chip.regionBase[2] = context->chip.regionBase[3] + sizes.region3;
    return NEXIL_OK;
}

/* ---- the set-up ---- */

static uint64_t Smaller(uint64_t a, uint64_t b)
{
    return a < b ? a : b;
}

static uint32_t GuardOverFetch(Nexil_Context* context, const MemoryPlan* plan)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const uint32_t option = context->options[NEXIL_OPTION_MAX_DISPLAY_OVER_FETCH];
    const uint64_t guard =
        option != NEXIL_UNKNOWN ? option : (info != NULL ? info->overFetchSize : 0);
    if (plan->usable > context->chip.memoryApertureLength && plan->limit >= plan->usable &&
        plan->limit - plan->usable < guard && guard <= plan->limit) {
        return Nexil_MapReserveRange(&context->chip, plan->limit - guard, guard, kKindPlain);
    }
    return NEXIL_OK;
}

static uint32_t ReservePeerData(Nexil_Context* context, const MemoryPlan* plan)
{
    const uint64_t top = Smaller(plan->limit, context->chip.memoryApertureLength);
    if (!Nexil_HasCap(context, kCapPeerData)) {
        return NEXIL_OK;
    }
    if (top < k3MB) {
        return NEXIL_FAILED;
    }
    context->chip.peerDataStart = top - k3MB;
    return Nexil_MapReserveRange(&context->chip, top - k3MB, k3MB, kKindPeerData);
}

static uint32_t PlaceXdma(Nexil_Context* context, const MemoryPlan* plan)
{
    const uint64_t top = Smaller(plan->limit, context->chip.memoryApertureLength);
    uint64_t start = 0;
    if (!Nexil_HasCap(context, kCapXdma)) {
        return NEXIL_OK;
    }
    start = Nexil_MapPlaceBelow(&context->chip, k1MB, kKindXdma, (uint32_t)k1MB, top);
    if (start == NEXIL_ALL_ONES64) {
        context->chip.xdmaStart = 0;
        Nexil_ClearCap(context, kCapXdma);
        return NEXIL_FAILED;
    }
    context->chip.xdmaStart = start;
    return NEXIL_OK;
}

static void TakeHostWorkingBlock(Nexil_Context* context, const FirmwareEntries* entries)
{
    for (uint32_t i = 0; i < entries->count; ++i) {
        const FirmwareEntry entry = FirstWay(entries, i);
        void* block = NULL;
        if (entry.kind == kKindFirmware || entry.size == 0) {
            continue;
        }
        if (context->hostWorkingBlock != NULL) {
            (void)Nexil_Free(context, context->hostWorkingBlock, 1);
            context->hostWorkingBlock = NULL;
        }
        if (Nexil_Allocate(context, entry.size, kHostWorkingType, 1, &block) == NEXIL_OK) {
            context->hostWorkingBlock = block;
            return;
        }
    }
}

static uint32_t SetupWithFirmware(Nexil_Context* context)
{
    FirmwareEntries entries;
    MemoryPlan plan;
    const uint64_t hostLimit = context->chip.hostFrameBufferLimit;
    memset(&plan, 0, sizeof plan);
    plan.usable = context->chip.frameBufferSize;
    if (hostLimit != 0 && hostLimit < plan.usable) {
        plan.usable = hostLimit;
    }
    plan.limit = context->chip.frameBufferSize;
    if (ReadFirmwareEntries(context, &entries) != NEXIL_OK ||
        ReserveFirmwareAreas(context, &entries, &plan) != NEXIL_OK ||
        ReserveStrapArea(context, &plan) != NEXIL_OK ||
        ReserveDefaultFirmwareArea(context, &plan) != NEXIL_OK ||
        PlaceFirmwareBase(context, &entries, &plan) != NEXIL_OK ||
        PlaceReservedBlock(context, plan.limit) != NEXIL_OK ||
        GuardOverFetch(context, &plan) != NEXIL_OK || ReservePeerData(context, &plan) != NEXIL_OK ||
        PlaceXdma(context, &plan) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    TakeHostWorkingBlock(context, &entries);
    return NEXIL_OK;
}

uint32_t Nexil_SetupMemory(Nexil_Context* context)
{
    if ((context->state & NEXIL_STATE_FLAG_40) == 0) {
        return SetupWithFirmware(context);
    }
    if (HasGenerationBOrC(context)) {
        return NEXIL_OK;
    }
    return PlaceReservedBlock(context, context->chip.memoryApertureLength);
}

/* ---- the save/restore buffer ---- */

static void WritePackedList(Nexil_Context* context, const NexilSaveRestoreList* list)
{
    const uint32_t entries = list->listLength / 4;
    const uint32_t stride = (context->chip.adapterFlags & 1u) != 0 ? 4 : 12;
    uint32_t k = 0;
    for (; 2 * k < entries; ++k) {
        const uint32_t low = list->registerList[2 * k] & 0xFFFFu;
        const uint32_t high = 2 * k + 1 < entries ? list->registerList[2 * k + 1] & 0xFFFFu : 0;
        Nexil_WriteFramebufferDword(context, (uint64_t)stride * k, low | high << 16, 1);
    }
    Nexil_WriteFramebufferDword(context, (uint64_t)stride * k, 0, 1);
}

uint64_t Nexil_SaveRestoreBufferAddress(Nexil_Context* context)
{
    NexilSaveRestoreList list;
    const NexilRegion* region = Nexil_FindRegion(context, NEXIL_REGION_FRAMEBUFFER);
    memset(&list, 0, sizeof list);
    Nexil_Generation(context)->GetSaveRestoreList(context, &list);
    if (!Nexil_HasGenerationABC(context) && Nexil_HasCap(context, NEXIL_CAP_SET_D)) {
        Nexil_SetDWriteSaveRestoreTables(context);
    } else if (list.registerList != NULL) {
        if (HasGenerationBOrC(context)) {
            WritePackedList(context, &list);
        } else if (Nexil_HasCap(context, NEXIL_CAP_SET_A)) {
            for (uint32_t i = 0; i < list.listLength / 4; ++i) {
                Nexil_WriteFramebufferDword(context, 4ull * i, list.registerList[i], 1);
            }
        }
    }
    if (region == NULL || context->chip.regionBase[1] == NEXIL_ALL_ONES64) {
        return NEXIL_ALL_ONES64;
    }
    return region->base + context->chip.regionBase[1];
}
