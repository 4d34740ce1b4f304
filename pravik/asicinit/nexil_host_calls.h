/* The library's wrappers of the host callbacks: each builds its request record and answers 0,
 * or 1 when the callback table or the slot is missing or the callback failed. */
#ifndef PRAVIK_ASICINIT_NEXIL_HOST_CALLS_H
#define PRAVIK_ASICINIT_NEXIL_HOST_CALLS_H

#include <stdint.h>

#include "pravik/asicinit/host.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;

/* Configuration targets: 0 and 1 the own function (adapter types 4 and 8), 2 to 5 location
 * records 0, 2, 3 and 4, 6 the record the context's read target names. */
enum {
    NEXIL_TARGET_OWN = 0,
    NEXIL_TARGET_OWN_ALIAS = 1,
    NEXIL_TARGET_HOST_BRIDGE = 2,
    NEXIL_TARGET_BRIDGE = 3,
    NEXIL_TARGET_SWITCH_UP = 4,
    NEXIL_TARGET_SWITCH_DOWN = 5,
    NEXIL_TARGET_UPSTREAM = 6
};

uint32_t Nexil_ReadConfig(Nexil_Context* context, uint32_t target, uint32_t offset, uint32_t length,
                          void* buffer);
uint32_t Nexil_WriteConfig(Nexil_Context* context, uint32_t target, uint32_t offset,
                           uint32_t length, const void* buffer);
uint32_t Nexil_ReadConfigAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t offset,
                            uint32_t length, void* buffer);
uint32_t Nexil_WriteConfigAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t offset,
                             uint32_t length, const void* buffer);
/* One configuration dword, all ones when the read fails. */
uint32_t Nexil_ReadConfigDword(Nexil_Context* context, uint32_t target, uint32_t offset);
uint32_t Nexil_ReadConfigDwordAt(Nexil_Context* context, uint32_t bus, uint32_t devfn,
                                 uint32_t offset);
/* Bytes of the video BIOS image; an offset past a known ROM length is 1 and a length past it
 * is cut. */
uint32_t Nexil_ReadRom(Nexil_Context* context, void* destination, uint32_t offset, uint32_t length);
void Nexil_Delay(Nexil_Context* context, uint32_t microseconds);
/* Reads count values of the key; the buffer is filled with the default first, so a host that
 * answers fewer values leaves the default in the others. */
uint32_t Nexil_ReadOption(Nexil_Context* context, const char* key, uint32_t defaultValue,
                          uint32_t count, uint32_t* values);
/* One value: the host's, or the default when the read fails. */
uint32_t Nexil_OptionValue(Nexil_Context* context, const char* key, uint32_t defaultValue);
uint32_t Nexil_DeferredCall(Nexil_Context* context, uint32_t kind, DRAVO_DeferredFunction function,
                            void* argument);
/* Granularity 1, 2, 4 or 8; a failure stores null. */
uint32_t Nexil_Allocate(Nexil_Context* context, uint64_t size, uint32_t type, uint32_t granularity,
                        void** block);
uint32_t Nexil_Free(Nexil_Context* context, void* block, uint32_t granularity);
uint32_t Nexil_MapPhysical(Nexil_Context* context, uint64_t address, uint32_t length,
                           void** mapped);
uint32_t Nexil_QuerySystemInfo(Nexil_Context* context, uint32_t answer[4]);
uint32_t Nexil_EvalAcpiMethod(Nexil_Context* context, const char method[4], uint32_t function,
                              uint32_t inputSize, const void* input, uint32_t outputSize,
                              void* output);
uint32_t Nexil_NotifyHost(Nexil_Context* context, uint32_t code);
/* The host's wait over the condition; the host's own result (0 satisfied). */
uint32_t Nexil_HostWait(Nexil_Context* context, DRAVO_WaitCondition condition, void* argument,
                        uint32_t timeLimit);
/* Runs a command table through the host's interpreter: its result, or 1 without one. */
uint32_t Nexil_HostCommandTable(Nexil_Context* context, const uint8_t* image, uint32_t imageSize,
                                uint32_t index, uint32_t* parameters, uint32_t parameterDwords,
                                uint32_t flags);

#ifdef __cplusplus
}
#endif

#endif
