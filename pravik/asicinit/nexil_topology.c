#include "pravik/asicinit/nexil_topology.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_host_calls.h"

enum {
    kStatusCommand = 0x04,
    kCapabilityListPresent = 1u << 20,
    kCapabilityPointer = 0x34,
    kCapabilityWalkLimit = 48,
    kBusNumbers = 0x18,
    kRegisterBar = 0x10,
    kPortRootPort = 4,
    kPortSwitchUp = 5,
    kPortSwitchDown = 6,
    kIntegratedEndpoint = 0x0092,
    kDevfnCount = 256,
    kSwitchMappingSize = 512,
    kCap64BitBar = 170,
    kCapSwitchSeen = 229,
    kCapSwitchSeenAlias = 129,
    kAgpStatus = 4
};

#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

typedef uint32_t (*ConfigReader)(Nexil_Context* context, uint32_t bus, uint32_t devfn,
                                 uint32_t offset, uint32_t length, void* buffer);

static uint32_t ReadOwn(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t offset,
                        uint32_t length, void* buffer)
{
    (void)bus;
    (void)devfn;
    return Nexil_ReadConfig(context, NEXIL_TARGET_OWN, offset, length, buffer);
}

static int IsWanted(uint32_t found, uint32_t id)
{
    return found == id || (id == NEXIL_CAPABILITY_AGP && found == NEXIL_CAPABILITY_AGP8X);
}

static uint32_t FindCapability(Nexil_Context* context, ConfigReader read, uint32_t bus,
                               uint32_t devfn, uint32_t id, uint32_t* offset)
{
    uint32_t status = 0;
    uint8_t pointer = 0;
    *offset = 0;
    if (read(context, bus, devfn, kStatusCommand, 4, &status) != NEXIL_OK ||
        read(context, bus, devfn, kCapabilityPointer, 1, &pointer) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if ((status & kCapabilityListPresent) == 0) {
        return NEXIL_BAD_ARGUMENT;
    }
    for (uint32_t walk = 0; pointer != 0 && walk < kCapabilityWalkLimit; ++walk) {
        uint16_t entry = 0;
        if (read(context, bus, devfn, pointer, 2, &entry) != NEXIL_OK) {
            return NEXIL_FAILED;
        }
        if (IsWanted(entry & 0xFFu, id)) {
            *offset = pointer;
            return NEXIL_OK;
        }
        pointer = (uint8_t)(entry >> 8);
    }
    return NEXIL_BAD_ARGUMENT;
}

uint32_t Nexil_FindCapabilityAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t id,
                                uint32_t* offset)
{
    return FindCapability(context, Nexil_ReadConfigAt, bus, devfn, id, offset);
}

uint32_t Nexil_FindOwnCapability(Nexil_Context* context, uint32_t id, uint32_t* offset)
{
    return FindCapability(context, ReadOwn, 0, 0, id, offset);
}

uint32_t Nexil_DetectBusInterface(Nexil_Context* context)
{
    uint32_t offset = 0;
    uint32_t header = 0;
    const uint32_t found = Nexil_FindOwnCapability(context, NEXIL_CAPABILITY_PCIE, &offset);
    if (found == NEXIL_FAILED) {
        return NEXIL_FAILED;
    }
    if (found != NEXIL_OK) {
        return NEXIL_OK;
    }
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, offset, 4, &header) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    Nexil_SetCap(context, (header >> 16) == kIntegratedEndpoint ? 278 : NEXIL_CAP_PCIE);
    return NEXIL_OK;
}

uint32_t Nexil_Detect64BitBar(Nexil_Context* context)
{
    uint32_t bar = 0;
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, kRegisterBar, 4, &bar) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    Nexil_SetCapTo(context, kCap64BitBar, (bar & 0x4) != 0);
    return NEXIL_OK;
}

/* ---- the walk ---- */

typedef struct Function {
    uint32_t bus;
    uint32_t devfn;
    uint32_t config[4];
    uint32_t capability; /* PCI Express capability offset, 0 for none */
    uint32_t portType;
} Function;

static uint32_t ClassOf(const Function* function)
{
    return function->config[2] >> 8;
}

static uint32_t VendorOf(const Function* function)
{
    return function->config[0] & 0xFFFFu;
}

static uint32_t DeviceOf(const Function* function)
{
    return function->config[0] >> 16;
}

/* Reads a present function's identity and PCI Express port type; 0 when it is absent. */
static int ReadFunction(Nexil_Context* context, uint32_t bus, uint32_t devfn, Function* function)
{
    uint32_t header = 0;
    function->bus = bus;
    function->devfn = devfn;
    function->capability = 0;
    function->portType = 0;
    if (Nexil_ReadConfigAt(context, bus, devfn, 0, 16, function->config) != NEXIL_OK ||
        VendorOf(function) == 0xFFFF || VendorOf(function) == 0) {
        return 0;
    }
    if (Nexil_FindCapabilityAt(context, bus, devfn, NEXIL_CAPABILITY_PCIE, &function->capability) ==
            NEXIL_OK &&
        Nexil_ReadConfigAt(context, bus, devfn, function->capability, 4, &header) == NEXIL_OK) {
        function->portType = (header >> 20) & 0xFu;
    }
    return 1;
}

static void Keep(Nexil_Context* context, uint32_t record, const Function* function)
{
    NexilLocation* location = &context->locations[record];
    for (size_t i = 0; i < COUNT_OF(location->config); ++i) {
        location->config[i] = function->config[i];
    }
    location->bus = function->bus;
    location->devfn = function->devfn;
    location->capability = function->capability;
}

static void Forget(Nexil_Context* context, uint32_t record)
{
    NexilLocation* location = &context->locations[record];
    for (size_t i = 0; i < COUNT_OF(location->config); ++i) {
        location->config[i] = 0;
    }
    location->bus = NEXIL_UNKNOWN;
    location->devfn = NEXIL_UNKNOWN;
    location->capability = 0;
}

static int IsKnown(const Nexil_Context* context, uint32_t record)
{
    return context->locations[record].bus != NEXIL_UNKNOWN;
}

static int IsHostBridge(uint32_t classCode)
{
    return classCode == 0x060000 || classCode == 0x050000 || classCode == 0x058000;
}

static int IsSwitchPort(const Nexil_Context* context, const Function* function)
{
    static const uint32_t kDevices[] = {0x8532, 0x8547, 0x8647, 0x8648, 0x8516, 0x8517, 0x8747};
    if (!Nexil_HasCap(context, kCapSwitchSeen) && !Nexil_HasCap(context, kCapSwitchSeenAlias)) {
        return 0;
    }
    if (VendorOf(function) != 0x10B5) {
        return 0;
    }
    for (size_t i = 0; i < COUNT_OF(kDevices); ++i) {
        if (DeviceOf(function) == kDevices[i]) {
            return function->portType == kPortSwitchUp || function->portType == kPortSwitchDown;
        }
    }
    return 0;
}

static void RecordBridge(Nexil_Context* context, const Function* bridge, uint32_t secondary)
{
    if (!IsSwitchPort(context, bridge)) {
        Keep(context, NEXIL_LOCATION_BRIDGE, bridge);
        return;
    }
    Keep(context,
         bridge->portType == kPortSwitchUp ? NEXIL_LOCATION_SWITCH_UP : NEXIL_LOCATION_SWITCH_DOWN,
         bridge);
    if (IsKnown(context, NEXIL_LOCATION_SWITCH_DOWN) && secondary != context->chip.busNumber) {
        Keep(context, NEXIL_LOCATION_BRIDGE, bridge);
        Forget(context, NEXIL_LOCATION_SWITCH_UP);
        Forget(context, NEXIL_LOCATION_SWITCH_DOWN);
    }
}

typedef struct BusRange {
    uint32_t secondary;
    uint32_t subordinate;
} BusRange;

static BusRange BridgeBuses(Nexil_Context* context, const Function* bridge)
{
    const uint32_t buses =
        Nexil_ReadConfigDwordAt(context, bridge->bus, bridge->devfn, kBusNumbers);
    BusRange range = {(buses >> 8) & 0xFFu, (buses >> 16) & 0xFFu};
    return range;
}

/* Walks the bus below a bridge that holds the ASIC's bus, down to that bus. The depth is
 * bounded by the bus numbers, which grow on the way down. */
static void WalkBelow(Nexil_Context* context, uint32_t bus)
{
    for (uint32_t devfn = 0; devfn < kDevfnCount && bus < context->chip.busNumber; ++devfn) {
        Function function;
        BusRange range;
        if (!ReadFunction(context, bus, devfn, &function) || ClassOf(&function) >> 8 != 0x0604) {
            continue;
        }
        range = BridgeBuses(context, &function);
        if (range.secondary <= bus || range.secondary > context->chip.busNumber ||
            range.subordinate < context->chip.busNumber) {
            continue;
        }
        RecordBridge(context, &function, range.secondary);
        WalkBelow(context, range.secondary);
        return;
    }
}

/* One bus of the top-level walk; answers the highest subordinate bus of the bridges passed
 * over, or 0 once the ASIC's bus has been reached. */
static uint32_t WalkTopBus(Nexil_Context* context, uint32_t bus)
{
    uint32_t highest = bus;
    int hostBridgeOnBus = 0;
    for (uint32_t devfn = 0; devfn < kDevfnCount; ++devfn) {
        Function function;
        BusRange range;
        if (!ReadFunction(context, bus, devfn, &function)) {
            continue;
        }
        if (IsHostBridge(ClassOf(&function)) && !hostBridgeOnBus) {
            hostBridgeOnBus = 1;
            if (!IsKnown(context, NEXIL_LOCATION_HOST_BRIDGE)) {
                Keep(context, NEXIL_LOCATION_HOST_BRIDGE, &function);
            }
            continue;
        }
        if (function.capability != 0 && function.portType == kPortRootPort) {
            Keep(context, NEXIL_LOCATION_ROOT_PORT, &function);
            if (!hostBridgeOnBus && !IsKnown(context, NEXIL_LOCATION_HOST_BRIDGE)) {
                Keep(context, NEXIL_LOCATION_HOST_BRIDGE, &function);
            }
        }
        if (IsKnown(context, NEXIL_LOCATION_HOST_BRIDGE) &&
            context->locations[NEXIL_LOCATION_HOST_BRIDGE].bus != bus) {
            continue;
        }
        if (ClassOf(&function) >> 8 != 0x0604) {
            continue;
        }
        range = BridgeBuses(context, &function);
        if (range.subordinate < context->chip.busNumber) {
            highest = range.subordinate > highest ? range.subordinate : highest;
            continue;
        }
        if (range.secondary <= context->chip.busNumber && range.secondary > bus) {
            RecordBridge(context, &function, range.secondary);
            WalkBelow(context, range.secondary);
            return 0;
        }
    }
    return highest;
}

static void WalkPciExpress(Nexil_Context* context)
{
    uint32_t bus = 0;
    while (bus < context->chip.busNumber) {
        const uint32_t highest = WalkTopBus(context, bus);
        if (highest == 0) {
            return;
        }
        bus = highest + 1 > bus + 1 ? highest + 1 : bus + 1;
    }
}

/* An AGP board: the host bridge and the two AGP status words. */
static void ReadAgpLink(Nexil_Context* context)
{
    Function host;
    uint32_t hostCapability = 0;
    uint32_t ownCapability = 0;
    context->upstreamRecord = NEXIL_LOCATION_HOST_BRIDGE;
    if (!ReadFunction(context, 0, 0, &host) || !IsHostBridge(ClassOf(&host))) {
        return;
    }
    Keep(context, NEXIL_LOCATION_HOST_BRIDGE, &host);
    if (Nexil_FindCapabilityAt(context, 0, 0, NEXIL_CAPABILITY_AGP, &hostCapability) != NEXIL_OK ||
        Nexil_FindOwnCapability(context, NEXIL_CAPABILITY_AGP, &ownCapability) != NEXIL_OK) {
        return;
    }
    context->locations[NEXIL_LOCATION_HOST_BRIDGE].capability = hostCapability;
    context->agp8xStatus =
        Nexil_ReadConfigDword(context, NEXIL_TARGET_OWN, ownCapability + kAgpStatus);
    context->linkClass = (context->agp8xStatus & 0x8) != 0 ? 3 : 2;
}

static void ChooseUpstreamTargets(Nexil_Context* context)
{
    if (context->locations[NEXIL_LOCATION_SWITCH_DOWN].capability != 0) {
        context->readTarget = NEXIL_TARGET_SWITCH_UP;
        context->writeTarget = NEXIL_TARGET_SWITCH_DOWN;
        context->upstreamRecord = NEXIL_LOCATION_SWITCH_DOWN;
    } else if (context->locations[NEXIL_LOCATION_BRIDGE].capability != 0) {
        context->readTarget = NEXIL_TARGET_HOST_BRIDGE;
        context->writeTarget = NEXIL_TARGET_BRIDGE;
        context->upstreamRecord = NEXIL_LOCATION_BRIDGE;
    } else {
        context->readTarget = NEXIL_TARGET_OWN;
        context->writeTarget = NEXIL_TARGET_HOST_BRIDGE;
        context->upstreamRecord = NEXIL_LOCATION_HOST_BRIDGE;
    }
}

static void MapSwitchRegisters(Nexil_Context* context)
{
    uint32_t bar[2] = {0, 0};
    const NexilLocation* up = &context->locations[NEXIL_LOCATION_SWITCH_UP];
    void* mapped = NULL;
    context->switchMapping = NULL;
    if (!IsKnown(context, NEXIL_LOCATION_SWITCH_UP) ||
        Nexil_ReadConfigAt(context, up->bus, up->devfn, kRegisterBar, 8, bar) != NEXIL_OK) {
        return;
    }
    if (Nexil_MapPhysical(context, ((uint64_t)bar[1] << 32 | bar[0]) & ~0xFull, kSwitchMappingSize,
                          &mapped) == NEXIL_OK) {
        context->switchMapping = mapped;
    }
}

static void KeepIntelConfig48(Nexil_Context* context)
{
    const NexilLocation* host = &context->locations[NEXIL_LOCATION_HOST_BRIDGE];
    const uint32_t id = host->config[0];
    if (id == 0x25908086u || id == 0x27A08086u) {
        context->intelConfig48 = Nexil_ReadConfigDword(context, NEXIL_TARGET_OWN, 0x48) >> 24;
    }
}

static void FindOwnFunctions(Nexil_Context* context)
{
    for (uint32_t devfn = 0; devfn < kDevfnCount; ++devfn) {
        Function function;
        uint32_t classCode = 0;
        if (!ReadFunction(context, context->chip.busNumber, devfn, &function) ||
            (VendorOf(&function) != 0x1002 && VendorOf(&function) != 0x1022)) {
            continue;
        }
        classCode = ClassOf(&function);
        if (classCode >> 16 == 0x03 && DeviceOf(&function) == context->chip.deviceId &&
            context->chip.displayDevfn == NEXIL_UNKNOWN) {
            context->chip.displayDevfn = devfn;
        } else if (classCode >> 8 == 0x0403 && context->chip.audioDevfn == NEXIL_UNKNOWN) {
            context->chip.audioDevfn = devfn;
        } else if (classCode >> 8 == 0x0480 && context->chip.multimediaDevfn == NEXIL_UNKNOWN) {
            context->chip.multimediaDevfn = devfn;
        }
    }
}

void Nexil_DiscoverTopology(Nexil_Context* context)
{
    for (uint32_t record = 0; record < NEXIL_LOCATION_COUNT; ++record) {
        Forget(context, record);
    }
    if (Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        WalkPciExpress(context);
        ChooseUpstreamTargets(context);
    } else {
        ReadAgpLink(context);
    }
    MapSwitchRegisters(context);
    KeepIntelConfig48(context);
    FindOwnFunctions(context);
}
