/*
 * Adjusts the context's capability bits and platform flags to the host bridge and to the functions
 * found around the ASIC. The bridge ids come from configuration words kept in the context, the AGP
 * words are read once, and both are handed through a chain of steps that mostly clear bits. Later
 * steps test bits and flags that earlier ones settled, so the order of the chain matters. The AGP
 * check decides the AGP-enabled bit that many steps test, so it belongs before the chain.
 */
#include "pravik/asicinit/nexil_chipset.h"

#include <stddef.h>

#include "pravik/asicinit/nexil_asic_table.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_topology.h"

#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kVia = 0x1106,
    kIntel = 0x8086,
    kSis = 0x1039,
    kAli = 0x10B9,
    kMaker = 0x1002,
    kMakerAlt = 0x1022,
    /* Byte offsets from the start of the AGP capability, not from the start of configuration
       space. */
    kAgpStatus = 4,
    kAgpCommand = 8,
    kCapAgp = 1,
    kCapAgpPresent = 74,
    kCapAgpWrite = 43,
    kCapAgpFastWrite = 93,
    kCapAgpCalibration = 134,
    kCapAgpBridge = 143,
    kCapHotReset = 71,
    kCapResetPoll = 73,
    kPlatformBridgeQuirk = 0x4,
    kDevfnCount = 256
};

typedef struct HostBridge {
    uint32_t vendor;
    uint32_t device;
} HostBridge;

/* The vendor is the low half of the first configuration dword and the device the high half:
   0x25708086 gives 0x8086 and 0x2570. The dword comes from the context's stored copy, without a
   new read. */
static HostBridge HostBridgeOf(const Nexil_Context* context)
{
    const uint32_t id = context->locations[NEXIL_LOCATION_HOST_BRIDGE].config[0];
    HostBridge bridge = {id & 0xFFFFu, id >> 16};
    return bridge;
}

static int Is(const HostBridge* bridge, uint32_t vendor, uint32_t device)
{
    return bridge->vendor == vendor && bridge->device == device;
}

static int InList(uint32_t value, const uint32_t* list, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (list[i] == value) {
            return 1;
        }
    }
    return 0;
}

/* Goes on only when the word at 0xFE repeats the device id and bit 0 at 0xFC is set. With that bit
   cleared, the first 16 bytes are read again into the context's copy. The caller took its bridge
   ids before this, so the later steps keep using those even if the copy changes. */
static void ReleaseViaBridgeLock(Nexil_Context* context, const HostBridge* bridge)
{
    uint16_t word = 0;
    uint32_t lock = 0;
    if (bridge->vendor != kVia ||
        Nexil_ReadConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xFE, 2, &word) != NEXIL_OK ||
        word != bridge->device ||
        Nexil_ReadConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xFC, 4, &lock) != NEXIL_OK ||
        (lock & 1u) == 0) {
        return;
    }
    lock &= ~1u;
    (void)Nexil_WriteConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xFC, 4, &lock);
    (void)Nexil_ReadConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0, 16,
                           context->locations[NEXIL_LOCATION_HOST_BRIDGE].config);
    /* The bit goes back on whatever the read in between returned. */
    lock |= 1u;
    (void)Nexil_WriteConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xFC, 4, &lock);
}

static void DetectSecondDisplayFunction(Nexil_Context* context)
{
    uint32_t config[3] = {0, 0, 0};
    const NexilAsicRow* row = NULL;
    /* The top byte of the dword at offset 8 is the PCI base class, where 0x03 is a display
       controller. One read of three dwords brings both the ids and the class. */
    if (Nexil_ReadConfigAt(context, 0, 1, 0, sizeof config, config) != NEXIL_OK ||
        ((config[0] & 0xFFFFu) != kMaker && (config[0] & 0xFFFFu) != kMakerAlt) ||
        config[2] >> 24 != 0x03) {
        return;
    }
    /* The device must also be listed in the ASIC table; otherwise the state flag and the family
       stay untouched. */
    row = Nexil_FindAsicRow(config[0] >> 16);
    if (row != NULL) {
        context->state |= NEXIL_STATE_SECOND_DISPLAY_FUNCTION;
        context->secondFunctionFamily = row->familyId;
    }
}

typedef struct AgpWords {
    int present;
    uint32_t own;      /* the ASIC's AGP status */
    uint32_t upstream; /* the upstream device's AGP status */
    uint32_t upstreamCommand;
} AgpWords;

/* Without an AGP capability on the ASIC, present and all the words stay 0. An upstream device with
   an unknown bus or no capability leaves only the upstream words 0, which the later steps take as
   no common rate and no fast write. */
static AgpWords ReadAgpWords(Nexil_Context* context)
{
    AgpWords words = {0, 0, 0, 0};
    uint32_t own = 0;
    /* An upstream index outside the location array falls back to the host bridge, so the array is
       not read past its end. */
    const NexilLocation* upstream =
        &context->locations[context->upstreamRecord < NEXIL_LOCATION_COUNT
                                ? context->upstreamRecord
                                : NEXIL_LOCATION_HOST_BRIDGE];
    if (Nexil_FindOwnCapability(context, NEXIL_CAPABILITY_AGP, &own) != NEXIL_OK) {
        return words;
    }
    words.present = 1;
    words.own = Nexil_ReadConfigDword(context, NEXIL_TARGET_OWN, own + kAgpStatus);
    if (upstream->bus != NEXIL_UNKNOWN && upstream->capability != 0) {
        words.upstream = Nexil_ReadConfigDwordAt(context, upstream->bus, upstream->devfn,
                                                 upstream->capability + kAgpStatus);
        words.upstreamCommand = Nexil_ReadConfigDwordAt(context, upstream->bus, upstream->devfn,
                                                        upstream->capability + kAgpCommand);
    }
    return words;
}

static void ClearUnless(Nexil_Context* context, uint32_t bit, int keep)
{
    if (!keep) {
        Nexil_ClearCap(context, bit);
    }
}

/* Only clears bits 24 to 27, so a rate that was off before is not added here. Without AGP all four
   go. */
static void LimitAgpRates(Nexil_Context* context, const AgpWords* agp)
{
    uint32_t rates = 0;
    if (!agp->present) {
        for (uint32_t bit = 24; bit <= 27; ++bit) {
            Nexil_ClearCap(context, bit);
        }
        return;
    }
    /* Keeps the rates both ends report: own 7 and upstream 5 give 5, which in the second branch
       leaves bits 24 and 26 alone and clears 25 and 27. */
    rates = agp->own & agp->upstream & 7u;
    /* With status bit 3 set, the AGP 3.0 mode, the rate bits mean 4x and 8x instead of 1x, 2x and
       4x. That is why rate bit 0 guards capability 26 here and capability 24 in the other branch. */
    if (context->linkClass >= 3 && (agp->upstream & 0x8) != 0) {
        Nexil_ClearCap(context, 24);
        Nexil_ClearCap(context, 25);
        ClearUnless(context, 26, (rates & 1u) != 0);
        ClearUnless(context, 27, (rates & 2u) != 0);
    } else {
        Nexil_ClearCap(context, 27);
        ClearUnless(context, 24, (rates & 1u) != 0);
        ClearUnless(context, 25, (rates & 2u) != 0);
        ClearUnless(context, 26, (rates & 4u) != 0);
    }
}

static void KeepIntelHiddenBar(Nexil_Context* context, const HostBridge* bridge)
{
    uint32_t saved = 0;
    uint32_t opened = 0;
    const uint32_t bus = context->locations[NEXIL_LOCATION_HOST_BRIDGE].bus;
    if (!Is(bridge, kIntel, 0x2570) ||
        Nexil_ReadConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xF4, 4, &saved) != NEXIL_OK) {
        return;
    }
    /* The bit is on only for the scan. The saved value is written back afterwards, whether or not
       a function matched. */
    opened = saved | 0x2u;
    (void)Nexil_WriteConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xF4, 4, &opened);
    for (uint32_t devfn = 0; devfn < kDevfnCount; ++devfn) {
        /* The first function with this device id ends the scan, and the 8 bytes at its offset 0x10
           go into the context. Without a match hiddenBar keeps its content. */
        if (Nexil_ReadConfigDwordAt(context, bus, devfn, 0) >> 16 == 0x2576) {
            (void)Nexil_ReadConfigAt(context, bus, devfn, 0x10, 8, context->hiddenBar);
            break;
        }
    }
    (void)Nexil_WriteConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xF4, 4, &saved);
}

static int FastWriteKept(const Nexil_Context* context, const HostBridge* bridge)
{
    /* Intel bridges keep fast write unless they are listed here. */
    static const uint32_t kIntelCleared[] = {0x3575, 0x250B, 0x2500, 0x2501};
    if ((bridge->vendor & kIntel) == kIntel) {
        return !InList(bridge->device, kIntelCleared, COUNT_OF(kIntelCleared));
    }
    if ((bridge->vendor & kMaker) == kMaker) {
        return bridge->device != 0xCAB1;
    }
    return Is(bridge, kVia, 0x3168) || Is(bridge, kVia, 0x3189) || Is(bridge, kSis, 0x0645) ||
           Is(bridge, kMakerAlt, 0x700E) ||
           (Is(bridge, kSis, 0x0648) && !Nexil_HasCap(context, 121));
}

static void LimitFastWrite(Nexil_Context* context, const HostBridge* bridge, const AgpWords* agp)
{
    /* For this vendor the test below looks at the upstream command register, what is switched on,
       instead of the status register, what is offered. */
    const uint32_t upstream = bridge->vendor == kMaker ? agp->upstreamCommand : agp->upstream;
    if (!Nexil_HasCap(context, kCapAgp)) {
        Nexil_ClearCap(context, kCapAgpFastWrite);
        return;
    }
    /* Capability 131 exempts an ASIC from the bridge rules, but not from the check that follows:
       bit 4 must be set on both ends. */
    if (!Nexil_HasCap(context, 131) && !FastWriteKept(context, bridge)) {
        Nexil_ClearCap(context, kCapAgpFastWrite);
    }
    if ((upstream & 0x10) == 0 || (agp->own & 0x10) == 0) {
        Nexil_ClearCap(context, kCapAgpFastWrite);
    }
}

/* Returns 1 when the bridge takes the AGP write capability away. The first group does so for every
   ASIC, while the later bridges depend on the ASIC's own bits. Behind SiS 0x0648, for example, an
   ASIC with bit 122 and without the legacy-pair bit loses it only if bit 183 is clear. Bridges not
   named here return 0. */
static int AgpWriteCleared(const Nexil_Context* context, const HostBridge* bridge)
{
    static const uint32_t kVia1[] = {0x0605, 0x0597, 0x0305, 0x0391, 0x0691};
    if ((bridge->vendor == kVia && InList(bridge->device, kVia1, COUNT_OF(kVia1))) ||
        Is(bridge, kAli, 0x1651) || Is(bridge, kAli, 0x1541) || Is(bridge, kMakerAlt, 0x700E) ||
        Is(bridge, kMakerAlt, 0x700C) || Is(bridge, kSis, 0x5600)) {
        return 1;
    }
    if (Is(bridge, kVia, 0x3168) || Is(bridge, kVia, 0x3189)) {
        return Nexil_HasCap(context, 121) || Nexil_HasCap(context, 122) ||
               Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR);
    }
    if (Is(bridge, kSis, 0x0648)) {
        return Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR) ||
               (Nexil_HasCap(context, 122) && !Nexil_HasCap(context, 183));
    }
    if (Is(bridge, kMaker, 0xCAB2)) {
        return Nexil_HasCap(context, 131) || Nexil_HasCap(context, 121);
    }
    return 0;
}

static void LimitAgpWrite(Nexil_Context* context, const HostBridge* bridge)
{
    if (!Nexil_HasCap(context, kCapAgp)) {
        Nexil_ClearCap(context, kCapAgpWrite);
        return;
    }
    /* This return, like the one above, also skips the check of capability 7 at the end. */
    if (Nexil_HasCap(context, 154) && context->linkClass < 3) {
        Nexil_ClearCap(context, kCapAgpWrite);
        return;
    }
    if (AgpWriteCleared(context, bridge)) {
        Nexil_ClearCap(context, kCapAgpWrite);
    }
    /* Capability 7 is decided apart from the write bit, so it can go while the write bit stays.
       The device range includes both ends, 0x7830 and 0x7833. */
    if ((bridge->vendor == kMaker && bridge->device >= 0x7830 && bridge->device <= 0x7833 &&
         Nexil_HasCap(context, 104)) ||
        (Is(bridge, kMakerAlt, 0x7454) &&
         (Nexil_HasCap(context, 104) || Nexil_HasCap(context, 130)))) {
        Nexil_ClearCap(context, 7);
    }
}

/* The calibration bit survives only with AGP enabled and a link class of at least 3, behind an
   Intel bridge or behind a SiS bridge with link width class 5. */
static void LimitCalibration(Nexil_Context* context, const HostBridge* bridge)
{
    const int agp = Nexil_HasCap(context, kCapAgp);
    const int sis =
        bridge->vendor == kSis && context->linkClass >= 3 && context->linkWidthClass == 5;
    const int intel = bridge->vendor == kIntel && context->linkClass >= 3;
    if (!agp || !(sis || intel)) {
        Nexil_ClearCap(context, kCapAgpCalibration);
    }
}

static void SetAgpBridgeBit(Nexil_Context* context, const HostBridge* bridge)
{
    static const uint32_t kMakerBridges[] = {0x5830, 0x5831, 0x5832, 0x5833, 0x5950, 0x5A30, 0x5A31,
                                             0x5A32, 0x5A33, 0x7830, 0x7831, 0x7832, 0x7833};
    uint8_t control = 0;
    int set = 0;
    if (Nexil_HasCap(context, kCapAgp)) {
        if (bridge->vendor == kMaker &&
            InList(bridge->device, kMakerBridges, COUNT_OF(kMakerBridges))) {
            set = 1;
        } else if (Is(bridge, kVia, 0x3168) || Is(bridge, kVia, 0x3189)) {
            /* A failed read counts as not set, so the bit needs a successful read that shows bit 6
               clear. */
            set = Nexil_ReadConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0xAF, 1, &control) ==
                      NEXIL_OK &&
                  (control & 0x40) == 0;
        }
    }
    /* Written in both directions, so an earlier value of the bit does not survive. */
    Nexil_SetCapTo(context, kCapAgpBridge, set);
}

static void SetPlatformQuirks(Nexil_Context* context, const HostBridge* bridge)
{
    const NexilLocation* host = &context->locations[NEXIL_LOCATION_HOST_BRIDGE];
    uint16_t subsystemVendor = 0;
    /* The flags are rebuilt from zero on each call. This must happen before the hot-reset step,
       which tests flag 0x2. */
    context->platformQuirks = 0;
    if (host->bus == 0 && host->devfn == 0 &&
        Nexil_ReadConfig(context, NEXIL_TARGET_HOST_BRIDGE, 0x2C, 2, &subsystemVendor) ==
            NEXIL_OK &&
        subsystemVendor == 0x1AB8) {
        context->platformQuirks |= 0x2u;
    }
    if (Is(bridge, kVia, 0x0238)) {
        context->platformQuirks |= 0x1u;
    }
}

/* A function of another vendor on the ASIC's bus. */
static int ForeignFunctionOnBus(Nexil_Context* context)
{
    for (uint32_t devfn = 0; devfn < kDevfnCount; ++devfn) {
        /* An empty slot reads as vendor 0xFFFF, and 0 is treated the same way. The 256 values
           cover 32 devices of 8 functions, and the first foreign vendor ends the scan. */
        const uint32_t vendor =
            Nexil_ReadConfigDwordAt(context, context->chip.busNumber, devfn, 0) & 0xFFFFu;
        if (vendor != 0xFFFF && vendor != 0 && vendor != kMaker && vendor != kMakerAlt) {
            return 1;
        }
    }
    return 0;
}

static void LimitHotReset(Nexil_Context* context, const HostBridge* bridge)
{
    static const uint32_t kMakerBridges[] = {0x5A30, 0x5A31, 0x5A32, 0x5A33, 0x5950};
    /* A PCI hot reset reaches everything on the bus, so a known audio function or another vendor's
       function there rules it out. */
    if (context->chip.audioDevfn != NEXIL_UNKNOWN || ForeignFunctionOnBus(context)) {
        Nexil_ClearCap(context, kCapHotReset);
    }
    /* Once hot reset is gone the reset-poll bit is left as it is; only an ASIC that still has hot
       reset gets it checked against the bridge. */
    if (!Nexil_HasCap(context, kCapHotReset)) {
        return;
    }
    if (!Is(bridge, kIntel, 0x27A0)) {
        Nexil_ClearCap(context, kCapResetPoll);
    }
    /* These bridges rule out hot reset only for a PCIe ASIC. */
    if (((bridge->vendor == kMaker &&
          InList(bridge->device, kMakerBridges, COUNT_OF(kMakerBridges))) ||
         Is(bridge, kIntel, 0x2A40)) &&
        Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        Nexil_ClearCap(context, kCapHotReset);
    }
    if ((context->platformQuirks & 0x2u) != 0) {
        Nexil_ClearCap(context, kCapHotReset);
    }
}

void Nexil_ApplyChipsetWorkarounds(Nexil_Context* context)
{
    const HostBridge bridge = HostBridgeOf(context);
    AgpWords agp;
    ReleaseViaBridgeLock(context, &bridge);
    DetectSecondDisplayFunction(context);
    agp = ReadAgpWords(context);
    LimitAgpRates(context, &agp);
    KeepIntelHiddenBar(context, &bridge);
    LimitFastWrite(context, &bridge, &agp);
    LimitAgpWrite(context, &bridge);
    /* The option is set or cleared on each run, so a flag from an earlier run does not linger. */
    if (Is(&bridge, kVia, 0x0305) || Is(&bridge, kIntel, 0x7190)) {
        context->platformOptions |= kPlatformBridgeQuirk;
    } else {
        context->platformOptions &= ~(uint32_t)kPlatformBridgeQuirk;
    }
    LimitCalibration(context, &bridge);
    SetAgpBridgeBit(context, &bridge);
    SetPlatformQuirks(context, &bridge);
    LimitHotReset(context, &bridge);
}

/* A missing AGP capability is not a failure: the call returns NEXIL_OK and leaves both bits as
   they were. Otherwise bit 1 follows bit 8 of the AGP command register, so it can also be cleared. */
uint32_t Nexil_DetectAgp(Nexil_Context* context)
{
    uint32_t capability = 0;
    if (Nexil_FindOwnCapability(context, NEXIL_CAPABILITY_AGP, &capability) != NEXIL_OK) {
        return NEXIL_OK;
    }
    Nexil_SetCap(context, kCapAgpPresent);
    Nexil_SetCapTo(
        context, kCapAgp,
        (Nexil_ReadConfigDword(context, NEXIL_TARGET_OWN, capability + kAgpCommand) & 0x100u) != 0);
    return NEXIL_OK;
}
