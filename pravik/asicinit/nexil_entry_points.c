/* The library's entry points: their argument checks, the context's initialisation and the
 * take-over of the argument records; the steps are in nexil_flow.c. */
#include "pravik/asicinit/nexil_context.h"

#include <string.h>

#include "pravik/asicinit/nexil_flow.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_topology.h"

/* The context and its identification block keep a pointer to this text, which is why it has static
   storage. */
static const char kBanner[] = "[NEXIL ASIC initialisation library 2.0406, pravik]";

enum { kTimingDefault = 10000 };

/* Callers see the context as an incomplete type, so they need this size to provide the memory that
   Nexil_InitializeContext clears and fills. */
uint32_t Nexil_GetContextSize(void)
{
    return (uint32_t)sizeof(Nexil_Context);
}

/* The size field doubles as a mark: Nexil_InitializeContext stores NEXIL_CONTEXT_SIZE_WORD there,
   and the later entry points turn away a null pointer or a block without it. */
static int IsContext(const Nexil_Context* context)
{
    return context != NULL && context->size == NEXIL_CONTEXT_SIZE_WORD;
}

/* Must run after the context is zeroed, since 0 is a meaningful value in these fields and cannot
   stand for unknown. */
static void MarkUnknown(Nexil_Context* context)
{
    for (uint32_t i = 0; i < NEXIL_LOCATION_COUNT; ++i) {
        /* Bus 0 with devfn 0 is a real position in configuration space, so a record not found is
           marked with all ones. */
        context->locations[i].bus = NEXIL_UNKNOWN;
        context->locations[i].devfn = NEXIL_UNKNOWN;
    }
    context->chip.displayDevfn = NEXIL_UNKNOWN;
    context->chip.audioDevfn = NEXIL_UNKNOWN;
    context->chip.multimediaDevfn = NEXIL_UNKNOWN;
    context->chip.unitLimit = NEXIL_UNKNOWN;
    context->upstreamRecord = NEXIL_LOCATION_HOST_BRIDGE;
    /* Frame-buffer regions that are not placed stay all ones, so nothing is written to them. */
    for (uint32_t i = 0; i < NEXIL_FRAMEBUFFER_BASES; ++i) {
        context->chip.regionBase[i] = NEXIL_ALL_ONES64;
    }
    context->timingWords[0] = kTimingDefault;
    context->timingWords[1] = kTimingDefault;
}

/* Copies the capability bits, because later steps set and clear them for this device while the row
   stays constant. Nexil_RunAsicInit takes a row again once the revision is known. */
static void TakeRow(Nexil_Context* context, const NexilAsicRow* row)
{
    NexilChipInfo* chip = &context->chip;
    chip->familyId = row->familyId;
    chip->revisionClass = row->revisionClass;
    chip->externalRevision = row->externalRevision;
    chip->externalRevisionCopy = row->externalRevision;
    chip->row = row;
    memcpy(chip->caps, row->capabilities, sizeof chip->caps);
    chip->nameNumber = Nexil_TrailingNumber(Nexil_AsicInfoName(*row->info));
}

/* The row comes before the bus detection because TakeRow replaces the whole capability array, and
   a bit changed earlier would be lost. */
static uint32_t DetectChip(Nexil_Context* context)
{
    const NexilAsicRow* row = Nexil_FindAsicRow(context->chip.deviceId);
    if (row == NULL) {
        return NEXIL_BAD_CONTEXT;
    }
    TakeRow(context, row);
    return Nexil_DetectBusInterface(context);
}

static void FillAdapterInfo(const Nexil_Context* context, Nexil_AdapterInfo* info)
{
    /* The record is written by byte offset, with the family cut to its low 8 bits and the
       capability words copied in the host's byte order. */
    uint8_t* bytes = (uint8_t*)info->words;
    bytes[NEXIL_ADAPTER_INFO_FAMILY_BYTE] = (uint8_t)context->chip.familyId;
    memcpy(bytes + NEXIL_ADAPTER_INFO_CAPS_BYTE, context->chip.caps, sizeof context->chip.caps);
}

uint32_t Nexil_InitializeContext(Nexil_Context* context, Nexil_AdapterInfo* info,
                                 const Nexil_CallbackInfo* callbacks)
{
    uint32_t result = NEXIL_OK;
    if (info == NULL || context == NULL) {
        return NEXIL_BAD_CONTEXT;
    }
    /* The caller puts the record's size in words[0]. The checks all come before the memset, so a
       rejected call leaves the context as it was. */
    if (info->words[0] < NEXIL_ADAPTER_INFO_SIZE || callbacks == NULL ||
        callbacks->size < NEXIL_CALLBACK_INFO_SIZE) {
        return NEXIL_BAD_ARGUMENT;
    }
    memset(context, 0, sizeof *context);
    context->callbacks = callbacks->callbacks;
    context->chip.deviceId = callbacks->deviceId;
    context->chip.busNumber = callbacks->busNumber;
    context->clientHandle = callbacks->clientHandle;
    /* Set ahead of the chip detection, so the mark shows that initialisation began; whether it
       succeeded is told by the result. */
    context->size = NEXIL_CONTEXT_SIZE_WORD;
    MarkUnknown(context);
    /* Just the primary-display bit is taken from the caller's flags; the other run flags start at
       0 and are the library's own. */
    context->runFlags = callbacks->flags & NEXIL_RUN_PRIMARY_DISPLAY;
    for (uint32_t i = 0; i < 4; ++i) {
        context->debugLevels[i] = i;
    }
    Nexil_ReadDebugLevel(context);
    result = DetectChip(context);
    if (result != NEXIL_OK) {
        return result;
    }
    Nexil_ReadOptions(context);
    Nexil_InstallFunctionTable(context);
    Nexil_DiscoverTopology(context);
    result = Nexil_Detect64BitBar(context);
    if (result != NEXIL_OK) {
        return result;
    }
    /* Reached on success alone: after an error the caller's record has not been filled in. */
    FillAdapterInfo(context, info);
    return NEXIL_OK;
}

uint32_t Nexil_SetupAdapterAccess(Nexil_Context* context, const Nexil_AdapterAccess* access)
{
    uint32_t result = NEXIL_OK;
    if (!IsContext(context)) {
        return NEXIL_BAD_CONTEXT;
    }
    if (access == NULL || access->size < NEXIL_ADAPTER_ACCESS_SIZE) {
        return NEXIL_BAD_ARGUMENT;
    }
    context->chip.mappedRegisterBase = access->mappedRegisterBase;
    /* A mapped base of 0 selects access through the I/O base. The flag says so for the length of
       this set-up and is cleared below whatever the result, which is why the result is held back
       until then. */
    if (access->mappedRegisterBase == 0) {
        context->runFlags |= NEXIL_RUN_SETUP_WITHOUT_MAPPING;
        context->chip.ioBase = access->ioBase;
    }
    /* A null image keeps the one already in the context, if there is one. */
    if (access->image != NULL) {
        context->chip.image = access->image;
    }
    result = Nexil_RunAdapterSetup(context);
    context->runFlags &= ~(uint32_t)NEXIL_RUN_SETUP_WITHOUT_MAPPING;
    return result;
}

/* Record flags 0x400, 0x08, 0x40, 0x80 and 0x100 go to state bits 3, 7, 10, 13 and 16. */
static uint32_t StateOfFlags(uint32_t flags)
{
    /* The bit positions change on the way, so the flags cannot be masked over: flags 0x48 give
       state 0x480, as 0x08 becomes bit 7 and 0x40 becomes bit 10. */
    static const uint32_t kFlags[][2] = {{0x400, NEXIL_STATE_FLAG_400},
                                         {0x08, NEXIL_STATE_FLAG_08},
                                         {0x40, NEXIL_STATE_FLAG_40},
                                         {0x80, NEXIL_STATE_FLAG_80},
                                         {0x100, NEXIL_STATE_FLAG_100}};
    uint32_t state = 0;
    for (size_t i = 0; i < sizeof kFlags / sizeof kFlags[0]; ++i) {
        if ((flags & kFlags[i][0]) != 0) {
            state |= kFlags[i][1];
        }
    }
    return state;
}

static void TakeAsicInitRecord(Nexil_Context* context, const Nexil_AsicInitRecord* record)
{
    NexilChipInfo* chip = &context->chip;
    chip->deviceId = record->deviceId;
    chip->registerApertureBase = record->registerApertureBase;
    chip->registerApertureLength = record->registerApertureLength;
    chip->memoryApertureBase = record->memoryApertureBase;
    chip->memoryApertureLength = record->memoryApertureLength;
    /* An image handed over in Nexil_SetupAdapterAccess takes precedence over the record's. */
    if (chip->image == NULL) {
        chip->image = record->image;
    }
    chip->mappedRegisterBase = record->mappedRegisterBase;
    chip->ioBase = (uint32_t)record->ioBase;
    context->clientHandle = record->clientHandle;
    context->state |= StateOfFlags(record->flags);
    /* Replaces the primary-display bit with the record's and keeps the other run flags, some of
       which may stem from the adapter set-up. */
    context->runFlags = (context->runFlags & ~(uint32_t)NEXIL_RUN_PRIMARY_DISPLAY) |
                        (record->flags & NEXIL_RUN_PRIMARY_DISPLAY);
    context->initialisedWords[0] = 1;
    context->initialisedWords[1] = 1;
    context->banner = kBanner;
}

/* The initialised bit is set on success only, so a failed call may be repeated, while a call after
   a successful one is refused before its record is even looked at. */
uint32_t Nexil_AsicInit(Nexil_Context* context, const Nexil_AsicInitRecord* record)
{
    uint32_t result = NEXIL_OK;
    if (!IsContext(context)) {
        return NEXIL_BAD_CONTEXT;
    }
    if ((context->state & NEXIL_STATE_INITIALISED) != 0) {
        return NEXIL_INITIALISED_TWICE;
    }
    if (record == NULL || record->size < NEXIL_ASIC_INIT_SIZE ||
        record->format != NEXIL_ASIC_INIT_FORMAT) {
        return NEXIL_BAD_ARGUMENT;
    }
    TakeAsicInitRecord(context, record);
    result = Nexil_RunAsicInit(context);
    if (result == NEXIL_OK) {
        context->state |= NEXIL_STATE_INITIALISED;
    }
    return result;
}

/* The order matters: the state word is read after IsContext has ruled out a null pointer. */
static int IsInitialised(const Nexil_Context* context)
{
    return IsContext(context) && (context->state & NEXIL_STATE_INITIALISED) != 0;
}

uint32_t Nexil_PostAsicInit(Nexil_Context* context, uint32_t value, const uint32_t* aperture)
{
    (void)value;
    if (!IsInitialised(context)) {
        return NEXIL_NOT_INITIALISED;
    }
    if (aperture != NULL) {
        /* The aperture is two dwords, low one first: {0xE0000000, 1} gives 0x1E0000000. The cast
           has to precede the shift, because shifting a 32-bit value by 32 is undefined. A null
           pointer keeps the base from the ASIC-init record. */
        context->chip.memoryApertureBase = (uint64_t)aperture[1] << 32 | aperture[0];
    }
    return Nexil_RunPostAsicInit(context);
}

uint32_t Nexil_FinishAsicInit(Nexil_Context* context)
{
    if (!IsInitialised(context)) {
        return NEXIL_NOT_INITIALISED;
    }
    return Nexil_RunFinish(context);
}
