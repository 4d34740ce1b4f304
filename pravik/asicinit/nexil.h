/* The ASIC-initialisation library's entry points: a plain function interface over one opaque
 * context block that the caller allocates. Every entry point takes the context first, reaches
 * the machine only through the host's callback table (host.h) and answers an integer result.
 * The argument records are native structures; their size words keep the values of the
 * library's 32-bit layout, which the entry points check. */
#ifndef PRAVIK_ASICINIT_NEXIL_H
#define PRAVIK_ASICINIT_NEXIL_H

#include <stdint.h>

#include "pravik/asicinit/host.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* Results. */
enum {
    NEXIL_OK = 0,
    NEXIL_FAILED = 1,
    NEXIL_BAD_ARGUMENT = 2,
    NEXIL_NOT_INITIALISED = 3,
    NEXIL_INITIALISED_TWICE = 4,
    NEXIL_BAD_CONTEXT = 5,
    NEXIL_WAIT_TIMED_OUT = 101,
    NEXIL_NO_TABLE_FORMAT = 113,
    NEXIL_REGION_KIND_PLACED = 120,
    NEXIL_REGION_NOT_PLACED = 121,
    NEXIL_REGION_ABSENT = 122,
    NEXIL_UNKNOWN_BLOCK = 150,
    NEXIL_BLOCKS_BUSY = 151,
    NEXIL_GATING_MODE_REFUSED = 160
};

/* The size word of an initialised context (the library's 32-bit layout), and the sizes the
 * argument records announce. */
enum {
    NEXIL_CONTEXT_SIZE_WORD = 3128,
    NEXIL_ADAPTER_INFO_SIZE = 696,
    NEXIL_CALLBACK_INFO_SIZE = 24,
    NEXIL_ADAPTER_ACCESS_SIZE = 16,
    NEXIL_ASIC_INIT_SIZE = 72,
    NEXIL_ASIC_INIT_FORMAT = 0x1FFFF
};

/* Adapter information: 696 bytes without pointers, kept in that layout. Word 0 is the size the
 * caller sets; the library writes the family id (byte 140) and the 16 capability words (bytes
 * 156 to 219). */
enum {
    NEXIL_ADAPTER_INFO_WORDS = NEXIL_ADAPTER_INFO_SIZE / 4,
    NEXIL_ADAPTER_INFO_FAMILY_BYTE = 140,
    NEXIL_ADAPTER_INFO_CAPS_BYTE = 156,
    NEXIL_CAPABILITY_WORDS = 16
};

typedef struct Nexil_AdapterInfo {
    uint32_t words[NEXIL_ADAPTER_INFO_WORDS];
} Nexil_AdapterInfo;

typedef struct Nexil_CallbackInfo {
    uint32_t size; /* 24 */
    uint32_t clientHandle;
    uint32_t deviceId;
    uint32_t busNumber;
    const DRAVO_CallbackTable* callbacks;
    uint32_t flags; /* bit 0: primary display */
} Nexil_CallbackInfo;

/* A mapped register base of 0 means no memory-mapped access; a null image keeps the one
 * already known. */
typedef struct Nexil_AdapterAccess {
    uint32_t size; /* 16 */
    uint64_t mappedRegisterBase;
    uint32_t ioBase;
    const uint8_t* image;
} Nexil_AdapterAccess;

/* Flags: bit 0 primary display; bits 3, 6, 7, 8 and 10 go into the state word. */
typedef struct Nexil_AsicInitRecord {
    uint32_t size;   /* 72 */
    uint32_t format; /* 0x1FFFF */
    uint32_t deviceId;
    uint32_t flags;
    uint64_t registerApertureBase;
    uint64_t registerApertureLength;
    uint64_t memoryApertureBase;
    uint64_t memoryApertureLength;
    uint32_t clientHandle;
    const uint8_t* image;
    uint64_t mappedRegisterBase;
    uint64_t ioBase;
    uint32_t reserved;
} Nexil_AsicInitRecord;

/* The bytes a context takes; its size word, once initialised, is NEXIL_CONTEXT_SIZE_WORD. */
uint32_t Nexil_GetContextSize(void);
uint32_t Nexil_InitializeContext(Nexil_Context* context, Nexil_AdapterInfo* info,
                                 const Nexil_CallbackInfo* callbacks);
uint32_t Nexil_SetupAdapterAccess(Nexil_Context* context, const Nexil_AdapterAccess* access);
uint32_t Nexil_AsicInit(Nexil_Context* context, const Nexil_AsicInitRecord* record);
/* value: unused; aperture: the memory aperture base, low word then high word. */
uint32_t Nexil_PostAsicInit(Nexil_Context* context, uint32_t value, const uint32_t* aperture);
uint32_t Nexil_FinishAsicInit(Nexil_Context* context);

/* The clear-state buffer builder. */
typedef struct Nexil_ClearStateRequest {
    uint32_t familyId;
    uint32_t rasterConfig;
    uint32_t rasterConfig2;
} Nexil_ClearStateRequest;

enum { NEXIL_CLEAR_STATE_VERSION = 1 };

uint32_t Nexil_GetClearStateSize(uint32_t version, const Nexil_ClearStateRequest* request,
                                 int32_t flags, uint32_t* size);
uint32_t Nexil_BuildClearState(uint32_t version, const Nexil_ClearStateRequest* request,
                               int32_t flags, uint32_t bufferSize, uint32_t* buffer);

#ifdef __cplusplus
}
#endif

#endif
