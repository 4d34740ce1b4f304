#include "pravik/asicinit/nexil_host_calls.h"

#include <string.h>

#include "pravik/asicinit/nexil_context.h"

enum { kOptionReserved = 0x10000 };

static const DRAVO_CallbackTable* Host(const Nexil_Context* context)
{
    return context != NULL ? context->callbacks : NULL;
}

static uint32_t Succeeded(uint32_t result)
{
    return result == 0 ? NEXIL_OK : NEXIL_FAILED;
}

static uint32_t Transfer(const Nexil_Context* context, DRAVO_Callback callback,
                         uint32_t adapterType, uint32_t bus, uint32_t devfn, uint32_t offset,
                         uint32_t length, void* buffer)
{
    DRAVO_PciConfigRequest request;
    memset(&request, 0, sizeof request);
    request.size = DRAVO_PCI_REQUEST_SIZE;
    request.adapterType = adapterType;
    request.buffer = buffer;
    request.bus = bus;
    request.devfn = devfn;
    request.offset = offset;
    request.length = length;
    if (callback == NULL) {
        return NEXIL_FAILED;
    }
    return Succeeded(callback(context->clientHandle, &request));
}

/* The location record of targets 2 to 6, or null. */
static const NexilLocation* TargetLocation(const Nexil_Context* context, uint32_t target)
{
    static const uint32_t kRecords[] = {NEXIL_LOCATION_HOST_BRIDGE, NEXIL_LOCATION_BRIDGE,
                                        NEXIL_LOCATION_SWITCH_UP, NEXIL_LOCATION_SWITCH_DOWN};
    if (target >= NEXIL_TARGET_HOST_BRIDGE && target <= NEXIL_TARGET_SWITCH_DOWN) {
        return &context->locations[kRecords[target - NEXIL_TARGET_HOST_BRIDGE]];
    }
    if (target == NEXIL_TARGET_UPSTREAM && context->upstreamRecord < NEXIL_LOCATION_COUNT) {
        return &context->locations[context->upstreamRecord];
    }
    return NULL;
}

uint32_t Nexil_ReadConfig(Nexil_Context* context, uint32_t target, uint32_t offset, uint32_t length,
                          void* buffer)
{
    const DRAVO_CallbackTable* host = Host(context);
    const NexilLocation* location = NULL;
    if (host == NULL) {
        return NEXIL_FAILED;
    }
    if (target <= NEXIL_TARGET_OWN_ALIAS) {
        const uint32_t type =
            target == NEXIL_TARGET_OWN ? DRAVO_ADAPTER_OWN : DRAVO_ADAPTER_OWN_ALIAS;
        return Transfer(context, host->getOwnPciConfigData, type, 0, 0, offset, length, buffer);
    }
    location = TargetLocation(context, target);
    if (location == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    return Transfer(context, host->getPciConfigData, DRAVO_ADAPTER_BY_LOCATION, location->bus,
                    location->devfn, offset, length, buffer);
}

typedef struct DeferredWrite {
    const Nexil_Context* context;
    uint32_t adapterType;
    uint32_t bus;
    uint32_t devfn;
    uint32_t offset;
    uint32_t length;
    void* buffer;
    uint32_t result;
} DeferredWrite;

static void WriteDeferred(void* argument)
{
    DeferredWrite* write = argument;
    write->result =
        Transfer(write->context, write->context->callbacks->setPciConfigData, write->adapterType,
                 write->bus, write->devfn, write->offset, write->length, write->buffer);
}

/* The write through a deferred call: 1 when it failed, 0 without a deferred-call slot. */
static uint32_t WriteThroughDeferredCall(Nexil_Context* context, uint32_t bus, uint32_t devfn,
                                         uint32_t adapterType, uint32_t offset, uint32_t length,
                                         const void* buffer)
{
    DeferredWrite write = {context, adapterType, bus,           devfn,
                           offset,  length,      (void*)buffer, NEXIL_OK};
    if (context->callbacks->executeCallback == NULL) {
        return NEXIL_OK;
    }
    if (Nexil_DeferredCall(context, 3, WriteDeferred, &write) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    return write.result;
}

uint32_t Nexil_WriteConfig(Nexil_Context* context, uint32_t target, uint32_t offset,
                           uint32_t length, const void* buffer)
{
    const DRAVO_CallbackTable* host = Host(context);
    const NexilLocation* location = NULL;
    if (host == NULL) {
        return NEXIL_FAILED;
    }
    if (target <= NEXIL_TARGET_OWN_ALIAS) {
        const uint32_t type =
            target == NEXIL_TARGET_OWN ? DRAVO_ADAPTER_OWN : DRAVO_ADAPTER_OWN_ALIAS;
        return Transfer(context, host->setOwnPciConfigData, type, 0, 0, offset, length,
                        (void*)buffer);
    }
    location = TargetLocation(context, target);
    if (location == NULL) {
        return NEXIL_BAD_ARGUMENT;
    }
    if (target == NEXIL_TARGET_UPSTREAM) {
        return Transfer(context, host->setPciConfigData, 0, location->bus, location->devfn, offset,
                        length, (void*)buffer);
    }
    return WriteThroughDeferredCall(context, location->bus, location->devfn,
                                    DRAVO_ADAPTER_WRITE_DEFERRED, offset, length, buffer);
}

uint32_t Nexil_ReadConfigAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t offset,
                            uint32_t length, void* buffer)
{
    const DRAVO_CallbackTable* host = Host(context);
    if (host == NULL) {
        return NEXIL_FAILED;
    }
    return Transfer(context, host->getPciConfigData, DRAVO_ADAPTER_BY_LOCATION, bus, devfn, offset,
                    length, buffer);
}

uint32_t Nexil_WriteConfigAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t offset,
                             uint32_t length, const void* buffer)
{
    if (Host(context) == NULL) {
        return NEXIL_FAILED;
    }
    return WriteThroughDeferredCall(context, bus, devfn, 0, offset, length, buffer);
}

uint32_t Nexil_ReadConfigDword(Nexil_Context* context, uint32_t target, uint32_t offset)
{
    uint32_t value = NEXIL_UNKNOWN;
    if (Nexil_ReadConfig(context, target, offset, 4, &value) != NEXIL_OK) {
        return NEXIL_UNKNOWN;
    }
    return value;
}

uint32_t Nexil_ReadConfigDwordAt(Nexil_Context* context, uint32_t bus, uint32_t devfn,
                                 uint32_t offset)
{
    uint32_t value = NEXIL_UNKNOWN;
    if (Nexil_ReadConfigAt(context, bus, devfn, offset, 4, &value) != NEXIL_OK) {
        return NEXIL_UNKNOWN;
    }
    return value;
}

uint32_t Nexil_ReadRom(Nexil_Context* context, void* destination, uint32_t offset, uint32_t length)
{
    const DRAVO_CallbackTable* host = Host(context);
    const uint32_t limit = context != NULL ? context->chip.romLengthLimit : 0;
    DRAVO_RomRequest request;
    if (host == NULL) {
        return NEXIL_FAILED;
    }
    if (limit != 0) {
        if (offset >= limit) {
            return NEXIL_FAILED;
        }
        if (length > limit - offset) {
            length = limit - offset;
        }
    }
    /* The library's own copy of the ROM is its memory: it copies it itself. */
    if (context->localImage != NULL) {
        memcpy(destination, context->localImage + offset, length);
        return NEXIL_OK;
    }
    if (host->readRomImage == NULL) {
        return NEXIL_FAILED;
    }
    memset(&request, 0, sizeof request);
    request.size = DRAVO_ROM_REQUEST_SIZE;
    request.length = length;
    request.destination = destination;
    request.offset = offset;
    return Succeeded(host->readRomImage(context->clientHandle, &request));
}

void Nexil_Delay(Nexil_Context* context, uint32_t microseconds)
{
    const DRAVO_CallbackTable* host = Host(context);
    if (host != NULL && host->delay != NULL) {
        host->delay(context->clientHandle, microseconds);
    }
}

uint32_t Nexil_ReadOption(Nexil_Context* context, const char* key, uint32_t defaultValue,
                          uint32_t count, uint32_t* values)
{
    const DRAVO_CallbackTable* host = Host(context);
    uint16_t wideKey[DRAVO_OPTION_KEY_LIMIT + 1];
    DRAVO_OptionRequest request;
    size_t length = 0;
    for (uint32_t i = 0; i < count; ++i) {
        values[i] = defaultValue;
    }
    if (host == NULL || host->getRegistryKey == NULL) {
        return NEXIL_FAILED;
    }
    while (key[length] != '\0' && length < DRAVO_OPTION_KEY_LIMIT) {
        wideKey[length] = (uint8_t)key[length];
        ++length;
    }
    wideKey[length] = 0;
    memset(&request, 0, sizeof request);
    request.size = DRAVO_OPTION_REQUEST_SIZE;
    request.flags = count > 1 ? 2 : 1;
    request.key = wideKey;
    request.value = values;
    request.defaultValue = defaultValue;
    request.bufferSize = 4 * count;
    request.reserved = kOptionReserved;
    return Succeeded(host->getRegistryKey(context->clientHandle, &request));
}

uint32_t Nexil_OptionValue(Nexil_Context* context, const char* key, uint32_t defaultValue)
{
    uint32_t value = defaultValue;
    if (Nexil_ReadOption(context, key, defaultValue, 1, &value) != NEXIL_OK) {
        return defaultValue;
    }
    return value;
}

uint32_t Nexil_DeferredCall(Nexil_Context* context, uint32_t kind, DRAVO_DeferredFunction function,
                            void* argument)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_DeferredRequest request;
    if (host == NULL || host->executeCallback == NULL || kind > 3) {
        return NEXIL_FAILED;
    }
    memset(&request, 0, sizeof request);
    request.size = DRAVO_DEFERRED_REQUEST_SIZE;
    request.kind = kind;
    request.function = function;
    request.argument = argument;
    return Succeeded(host->executeCallback(context->clientHandle, &request));
}

static int IsGranularity(uint32_t granularity)
{
    return granularity == 1 || granularity == 2 || granularity == 4 || granularity == 8;
}

static void FillMemoryRequest(DRAVO_MemoryRequest* request, uint32_t granularity)
{
    memset(request, 0, sizeof *request);
    request->size = DRAVO_MEMORY_REQUEST_SIZE;
    request->granularity = granularity;
    request->reserved = kOptionReserved;
}

uint32_t Nexil_Allocate(Nexil_Context* context, uint64_t size, uint32_t type, uint32_t granularity,
                        void** block)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_MemoryRequest request;
    *block = NULL;
    if (host == NULL || host->allocateMemory == NULL || !IsGranularity(granularity)) {
        return NEXIL_FAILED;
    }
    FillMemoryRequest(&request, granularity);
    request.type = type;
    request.bytes = size;
    if (host->allocateMemory(context->clientHandle, &request) != 0 || request.block == NULL) {
        return NEXIL_FAILED;
    }
    *block = request.block;
    return NEXIL_OK;
}

uint32_t Nexil_Free(Nexil_Context* context, void* block, uint32_t granularity)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_MemoryRequest request;
    if (host == NULL || host->freeMemory == NULL || !IsGranularity(granularity)) {
        return NEXIL_FAILED;
    }
    FillMemoryRequest(&request, granularity);
    request.block = block;
    return Succeeded(host->freeMemory(context->clientHandle, &request));
}

uint32_t Nexil_MapPhysical(Nexil_Context* context, uint64_t address, uint32_t length, void** mapped)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_MapRequest request = {sizeof request, address, length, NULL};
    *mapped = NULL;
    if (host == NULL || host->mapPhysicalSpace == NULL ||
        host->mapPhysicalSpace(context->clientHandle, &request) != 0) {
        return NEXIL_FAILED;
    }
    *mapped = request.mapped;
    return request.mapped != NULL ? NEXIL_OK : NEXIL_FAILED;
}

uint32_t Nexil_QuerySystemInfo(Nexil_Context* context, uint32_t answer[4])
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_SystemInfoRequest request;
    memset(&request, 0, sizeof request);
    request.size = sizeof request;
    if (host == NULL || host->querySystemInfo == NULL ||
        host->querySystemInfo(context->clientHandle, &request) != 0) {
        return NEXIL_FAILED;
    }
    memcpy(answer, request.answer, sizeof request.answer);
    return NEXIL_OK;
}

uint32_t Nexil_EvalAcpiMethod(Nexil_Context* context, const char method[4], uint32_t function,
                              uint32_t inputSize, const void* input, uint32_t outputSize,
                              void* output)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_AcpiRequest request;
    memset(&request, 0, sizeof request);
    request.size = sizeof request;
    memcpy(request.method, method, sizeof request.method);
    request.function = function;
    request.inputSize = inputSize;
    request.input = input;
    request.outputSize = outputSize;
    request.output = output;
    if (host == NULL || host->evalAcpiMethod == NULL) {
        return NEXIL_FAILED;
    }
    return Succeeded(host->evalAcpiMethod(context->clientHandle, &request));
}

uint32_t Nexil_NotifyHost(Nexil_Context* context, uint32_t code)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_QueryRequest request = {sizeof request, code};
    if (host == NULL || host->queryHost == NULL) {
        return NEXIL_FAILED;
    }
    return Succeeded(host->queryHost(context->clientHandle, &request));
}

uint32_t Nexil_HostWait(Nexil_Context* context, DRAVO_WaitCondition condition, void* argument,
                        uint32_t timeLimit)
{
    const DRAVO_CallbackTable* host = Host(context);
    DRAVO_WaitRequest request;
    if (host == NULL || host->waitFor == NULL) {
        return NEXIL_FAILED;
    }
    memset(&request, 0, sizeof request);
    request.size = DRAVO_WAIT_REQUEST_SIZE;
    request.mode = 15;
    request.condition = condition;
    request.argument = argument;
    request.timeLimit = timeLimit;
    request.options = 2;
    return host->waitFor(context->clientHandle, &request);
}

uint32_t Nexil_HostCommandTable(Nexil_Context* context, const uint8_t* image, uint32_t imageSize,
                                uint32_t index, uint32_t* parameters, uint32_t parameterDwords,
                                uint32_t flags)
{
    const DRAVO_CallbackTable* host = Host(context);
    if (host == NULL || host->runCommandTable == NULL) {
        return NEXIL_FAILED;
    }
    return host->runCommandTable(context->clientHandle, image, imageSize, index, parameters,
                                 parameterDwords, flags);
}
