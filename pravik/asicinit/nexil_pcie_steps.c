/* The PCI Express steps of sets A and D over the set's register layout. */
#include "pravik/asicinit/nexil_pcie_steps.h"

#include <stddef.h>
#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_registers.h"

#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

/* Four kinds of offset are mixed here. The kPort values are added to layout->portBase, the kMirror
   values go through the selected-register calls, the kOwn values are absolute offsets in the own
   function's configuration space, and the kBridge values count from the upstream bridge's
   capability. The two kFeature values are bits of context->featureDisable, where a set bit turns
   the feature off. */
enum {
    kTimeout = 3000,
    kPortControl = 0xA0,
    kPortLinkControl = 0xA2,
    kPortSpeedControl = 0xA4,
    kPortClockRequest = 0xB1,
    kPortRetrain = 0xB6,
    kMirrorDeviceStatus = 0x18,
    kMirrorLinkControl2 = 0x22,
    kOwnLinkControl = 0x68,
    kOwnLinkControl2 = 0x88,
    kBridgeLinkControl = 0x10,
    kBridgeLinkControl2 = 0x30,
    kFeaturePlxWorkaroundDisabled = 0x8000,
    kFeatureClockRequestDisabled = 0x40000
};

static uint32_t ReadPort(Nexil_Context* context, const NexilPcieLayout* layout, uint32_t reg)
{
    return Nexil_ReadIndexedRegister14(context, layout->portBase + reg);
}

static void WritePort(Nexil_Context* context, const NexilPcieLayout* layout, uint32_t reg,
                      uint32_t value)
{
    Nexil_WriteIndexedRegister14(context, layout->portBase + reg, value);
}

/* The set bits go in after the clear, so a bit named in both masks ends up set. A clear of
   0xFFFFFFFF therefore replaces the whole register with set, which the port-settings step uses for
   its control register. */
void Nexil_UpdatePortRegister(Nexil_Context* context, const NexilPcieLayout* layout, uint32_t reg,
                              uint32_t clear, uint32_t set)
{
    const uint32_t old = ReadPort(context, layout, reg);
    const uint32_t value = (old & ~clear) | set;
    if (value != old) {
        WritePort(context, layout, reg, value);
    }
}

static void UpdateRoot(Nexil_Context* context, const NexilPcieLayout* layout, uint32_t reg,
                       uint32_t clear, uint32_t set)
{
    const uint32_t old = layout->readRoot(context, reg);
    const uint32_t value = (old & ~clear) | set;
    if (value != old) {
        layout->writeRoot(context, reg, value);
    }
}

static void UpdateLinks(Nexil_Context* context, const NexilPcieLayout* layout, uint32_t reg,
                        uint32_t clear, uint32_t set)
{
    /* Each side is compared and written on its own, since the two can hold different values in the
       bits that are kept. */
    for (int side = 0; side < 2; ++side) {
        const uint32_t old = layout->readLink(context, side, reg);
        if (((old & ~clear) | set) != old) {
            layout->writeLink(context, side, reg, (old & ~clear) | set);
        }
    }
}

/* ---- the link-speed step ---- */

static const NexilLocation* Upstream(const Nexil_Context* context)
{
    /* A record number outside the array falls back to the host bridge, so the result is never null
       and always points into context->locations. */
    return &context->locations[context->upstreamRecord < NEXIL_LOCATION_COUNT
                                   ? context->upstreamRecord
                                   : NEXIL_LOCATION_HOST_BRIDGE];
}

static int IsPlxSwitchWithSpeedErratum(const NexilLocation* bridge)
{
    /* The first configuration dword holds the vendor in its low half and the device in its high
       half: 0x874710B5 gives vendor 0x10B5 and device 0x8747, which passes the 0x87xx test. The
       revision is the low byte of the third dword. */
    const uint32_t vendor = bridge->config[0] & 0xFFFFu;
    const uint32_t device = bridge->config[0] >> 16;
    const uint32_t revision = bridge->config[2] & 0xFFu;
    return vendor == 0x10B5 && (device & 0xFF00u) == 0x8700u &&
           (revision == 0xAA || revision == 0xBA);
}

/* A 16-bit word of the upstream bridge (capability-relative) or of the own function. */
static uint32_t ReadWord(Nexil_Context* context, int bridge, uint32_t offset, uint16_t* word)
{
    const uint32_t target = bridge ? NEXIL_TARGET_UPSTREAM : NEXIL_TARGET_OWN;
    const uint32_t at = bridge ? Upstream(context)->capability + offset : offset;
    return Nexil_ReadConfig(context, target, at, 2, word);
}

static uint32_t WriteWord(Nexil_Context* context, int bridge, uint32_t offset, uint16_t word)
{
    const uint32_t target = bridge ? NEXIL_TARGET_UPSTREAM : NEXIL_TARGET_OWN;
    const uint32_t at = bridge ? Upstream(context)->capability + offset : offset;
    return Nexil_WriteConfig(context, target, at, 2, &word);
}

/* Rewrites a word of each end with the bits of mask taken from the saved copies. */
static uint32_t RestoreBits(Nexil_Context* context, uint32_t bridgeOffset, uint32_t ownOffset,
                            const uint16_t saved[2], uint16_t mask)
{
    /* Index 0 is the bridge and index 1 the own function, and saved must use the same order. With
       mask 0x200, a saved word of 0x0240 and a current word of 0x0043, the end is rewritten as
       0x0243: only the masked bit comes from the saved copy. The first failed access stops the
       loop. */
    const uint32_t offsets[2] = {bridgeOffset, ownOffset};
    for (int end = 0; end < 2; ++end) {
        uint16_t word = 0;
        if (ReadWord(context, end == 0, offsets[end], &word) != NEXIL_OK ||
            WriteWord(context, end == 0, offsets[end],
                      (uint16_t)((word & ~mask) | (saved[end] & mask))) != NEXIL_OK) {
            return 1;
        }
    }
    return 0;
}

/* Runs as a wait callback from PrepareGen3Link, once for each poll that finds the awaited bit
   still set. A nonzero return makes that poll report "not yet" at once. */
static uint32_t RetrainLink(Nexil_Context* context, void* argument)
{
    const NexilPcieLayout* layout = argument;
    uint16_t control[2] = {0, 0};
    uint16_t control2[2] = {0, 0};
    /* All four words are read before the port is touched, because the restore below needs the
       values from before the retraining. */
    if (ReadWord(context, 1, kBridgeLinkControl, &control[0]) != NEXIL_OK ||
        ReadWord(context, 1, kBridgeLinkControl2, &control2[0]) != NEXIL_OK ||
        ReadWord(context, 0, kOwnLinkControl, &control[1]) != NEXIL_OK ||
        ReadWord(context, 0, kOwnLinkControl2, &control2[1]) != NEXIL_OK) {
        return 1;
    }
    /* Bit 13 goes in with a write of its own before bit 5, and stays set over the delay and the
       restore; it is cleared only after both ends have their saved bits back. */
    WritePort(context, layout, kPortRetrain, ReadPort(context, layout, kPortRetrain) | 0x2000u);
    WritePort(context, layout, kPortRetrain, ReadPort(context, layout, kPortRetrain) | 0x20u);
    Nexil_Delay(context, 100000);
    /* Only bit 9 of link control and bits 4, 7, 8 and 9 of link control 2 come from the saved
       words; the other bits keep what they hold after the delay. */
    if (RestoreBits(context, kBridgeLinkControl, kOwnLinkControl, control, 0x200) != 0 ||
        RestoreBits(context, kBridgeLinkControl2, kOwnLinkControl2, control2, 0x390) != 0) {
        return 1;
    }
    WritePort(context, layout, kPortRetrain, ReadPort(context, layout, kPortRetrain) & ~0x2000u);
    return 0;
}

/* Sets bit 9 of the link control of both ends, the bridge first: 0, or 1. */
static uint32_t SetLinkControlBit9(Nexil_Context* context, uint32_t width)
{
    const uint32_t bridgeAt = Upstream(context)->capability + kBridgeLinkControl;
    uint32_t bridge = 0;
    uint32_t own = 0;
    /* Both ends are read before either is written, so a failed read leaves both unchanged. The
       variables start at zero because a 2-byte access fills only part of them. */
    if (Nexil_ReadConfig(context, NEXIL_TARGET_UPSTREAM, bridgeAt, width, &bridge) != NEXIL_OK ||
        Nexil_ReadConfig(context, NEXIL_TARGET_OWN, kOwnLinkControl, width, &own) != NEXIL_OK) {
        return 1;
    }
    bridge |= 0x200u;
    own |= 0x200u;
    return Nexil_WriteConfig(context, NEXIL_TARGET_UPSTREAM, bridgeAt, width, &bridge) !=
                       NEXIL_OK ||
                   Nexil_WriteConfig(context, NEXIL_TARGET_OWN, kOwnLinkControl, width, &own) !=
                       NEXIL_OK
               ? 1u
               : 0u;
}

/* Returns 0 once the awaited status bit reads clear, or 1 when a configuration access or the wait
   fails. */
static uint32_t PrepareGen3Link(Nexil_Context* context, const NexilPcieLayout* layout)
{
    NexilWaitDescriptor wait;
    const uint32_t root = layout->readRoot(context, 0x28);
    if (SetLinkControlBit9(context, layout->linkControlWidth) != 0) {
        return 1;
    }
    /* Compares two 3-bit fields of root register 0x28 and copies the upper one into the port when
       it is larger. With root 0xCC the fields are 3 and 6; a port value of 0x2203 has bit 9 set,
       loses bit 13 and its low three bits, takes 6 and gains 0x1500, giving 0x1706. */
    if (((root >> 2) & 7u) < ((root >> 5) & 7u)) {
        const uint32_t control = ReadPort(context, layout, kPortLinkControl);
        if ((control & 0x200u) != 0) {
            WritePort(context, layout, kPortLinkControl,
                      ((control & ~0x2007u) | ((root >> 5) & 7u)) | 0x1500u);
        }
    }
    /* Zeroing leaves expected at 0, so the equality wait ends when bit 21 reads clear. It also
       leaves space at 0, which is the selector used for the read. */
    memset(&wait, 0, sizeof wait);
    wait.reg = kMirrorDeviceStatus;
    wait.mask = 0x200000;
    wait.callback = RetrainLink;
    /* The cast drops const only to fit the void pointer; RetrainLink takes the layout back as
       const. */
    wait.callbackArgument = (void*)layout;
    return Nexil_WaitForRegisters(
               context, &wait, 1, 1,
               NEXIL_WAIT_EQUAL | NEXIL_WAIT_SPACE_SELECTED | NEXIL_WAIT_NEVER_SKIPPED, kTimeout,
               0) != NEXIL_OK
               ? 1u
               : 0u;
}

static uint32_t ForcedLinkSpeed(const Nexil_Context* context)
{
    const uint32_t forced = context->options[NEXIL_OPTION_FORCE_PCIE_LINK_SPEED];
    /* The range test comes first so that the shift sees only 1 to 3, which select capability bits
       0x10000, 0x20000 and 0x40000. A forced speed the link does not list is treated like no
       forced speed, answer 0. */
    if (forced < 1 || forced > 3 || (context->pcieLinkCaps & (0x8000u << forced)) == 0) {
        return 0;
    }
    return forced;
}

static uint32_t WaitForSpeedChange(Nexil_Context* context, const NexilPcieLayout* layout)
{
    NexilWaitDescriptor wait;
    memset(&wait, 0, sizeof wait);
    /* The wait reads pair 14 directly, without ReadPort, so portBase has to be added here.
       Expected stays 0: the wait ends when bit 9, set by the caller to start the change, reads
       clear. */
    wait.reg = layout->portBase + kPortSpeedControl;
    wait.mask = 0x200;
    return Nexil_WaitForRegisters(
        context, &wait, 1, 1,
        NEXIL_WAIT_EQUAL | NEXIL_WAIT_SPACE_PAIR_14 | NEXIL_WAIT_NEVER_SKIPPED, kTimeout, 0);
}

static void RecordLinkWidthChange(Nexil_Context* context, const NexilPcieLayout* layout)
{
    const uint32_t control = ReadPort(context, layout, kPortLinkControl);
    if ((control & 0x200u) != 0 && (control & 0x2000u) == 0) {
        context->state |= NEXIL_STATE_LINK_WIDTH_CHANGE;
    } else {
        context->state &= ~NEXIL_STATE_LINK_WIDTH_CHANGE;
    }
    /* This test comes last because it overrides the port's answer: behind a matching switch the
       state bit ends up clear whatever the register says, unless the workaround is disabled. */
    if ((context->featureDisable & kFeaturePlxWorkaroundDisabled) == 0 &&
        IsPlxSwitchWithSpeedErratum(Upstream(context))) {
        context->state &= ~NEXIL_STATE_LINK_WIDTH_CHANGE;
    }
}

uint32_t Nexil_PcieLinkSpeedStep(Nexil_Context* context, const NexilPcieLayout* layout)
{
    uint32_t speed = 0;
    uint32_t target = 0;
    if (!context->functions.WaitForGfxIdle(context)) {
        return 1;
    }
    RecordLinkWidthChange(context, layout);
    speed = ReadPort(context, layout, kPortSpeedControl);
    /* Bits 13 and 14 hold the current speed counted from zero, so 0x4000 is the third speed and
       needs no preparation. The preparation does not depend on a forced speed. */
    if ((context->pcieLinkCaps & 0x40000u) != 0 && (speed & 0x6000u) != 0x4000u &&
        PrepareGen3Link(context, layout) != 0) {
        return 1;
    }
    target = ForcedLinkSpeed(context);
    /* The register counts speeds from zero and the option from one: a register value of 0x2000
       gives 1, plus 1 is speed 2, and a forced 2 then has nothing left to do. */
    if (target == 0 || ((speed >> 13) & 3u) + 1u == target) {
        return 0;
    }
    /* Replaces the whole register with the current speed number in its low two bits, so 0x2000
       leads to a write of 1. */
    WritePort(context, layout, kPortSpeedControl, (speed >> 13) & 3u);
    Nexil_WriteSelectedRegister(
        context, 0, kMirrorLinkControl2,
        (Nexil_ReadSelectedRegister(context, 0, kMirrorLinkControl2) & ~0xFu) | target);
    /* Bit 9 starts the change, so the target speed must already be in the low four bits of link
       control 2. */
    WritePort(context, layout, kPortSpeedControl,
              ReadPort(context, layout, kPortSpeedControl) | 0x200u);
    if (WaitForSpeedChange(context, layout) != NEXIL_OK) {
        return 1;
    }
    /* The end of the wait shows only that bit 9 went clear, so the speed is read again and
       compared with the target. */
    return ((ReadPort(context, layout, kPortSpeedControl) >> 13) & 3u) + 1u == target ? 0u : 1u;
}

/* ---- the port-settings step ---- */

static const uint32_t kUpstreamPorts[] = {NEXIL_LOCATION_ROOT_PORT, NEXIL_LOCATION_SWITCH_UP,
                                          NEXIL_LOCATION_SWITCH_DOWN};

/* 0 when every known upstream port supports clock requests, 1 when one does not, 2 on a failed
 * read. */
static uint32_t UpstreamPortsLackClockRequest(Nexil_Context* context)
{
    for (size_t i = 0; i < COUNT_OF(kUpstreamPorts); ++i) {
        const NexilLocation* port = &context->locations[kUpstreamPorts[i]];
        uint32_t caps = 0;
        /* Unknown ports are passed over, so the answer is 0 when none of the three is known. */
        if (port->bus == NEXIL_UNKNOWN) {
            continue;
        }
        if (Nexil_ReadConfigAt(context, port->bus, port->devfn, 0x64, 4, &caps) != NEXIL_OK) {
            return 2;
        }
        if ((caps & 0x40000u) == 0) {
            return 1;
        }
    }
    return 0;
}

static uint32_t EnableClockRequests(Nexil_Context* context, const NexilPcieLayout* layout)
{
    /* All ports are checked before the first is changed, so one port without support leaves every
       port as it was. That case counts as success; only a failed read is an error. */
    const uint32_t lacking = UpstreamPortsLackClockRequest(context);
    if (lacking != 0) {
        return lacking == 2 ? 1u : 0u;
    }
    for (size_t i = 0; i < COUNT_OF(kUpstreamPorts); ++i) {
        const NexilLocation* port = &context->locations[kUpstreamPorts[i]];
        uint32_t control = 0;
        if (port->bus == NEXIL_UNKNOWN) {
            continue;
        }
        if (Nexil_ReadConfigAt(context, port->bus, port->devfn, 0x68, 4, &control) != NEXIL_OK) {
            return 1;
        }
        control |= 0x100u;
        if (Nexil_WriteConfigAt(context, port->bus, port->devfn, 0x68, 4, &control) != NEXIL_OK) {
            return 1;
        }
    }
    Nexil_UpdatePortRegister(context, layout, kPortClockRequest, 0, 0x60000);
    layout->enableClockRequests(context);
    return 0;
}

uint32_t Nexil_PciePortSettingsStep(Nexil_Context* context, const NexilPcieLayout* layout)
{
    uint32_t control = 0;
    uint32_t result = 0;
    if (!Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return 0;
    }
    /* Taken as three groups of three bits, bits 0 to 8 lose their low two bits and gain the top
       one, so each group ends as 4 whatever it held before. */
    Nexil_UpdatePortRegister(context, layout, 0xA3, 0xDB, 0x124);
    Nexil_UpdatePortRegister(context, layout, 0xB5, 0, 0x40000000u);
    UpdateRoot(context, layout, 0x40, 0, 0x40);
    /* The value is built up before one write. With capabilities 216 and 217 both present, bits 8
       to 15 end at zero and bit 16 is set; with both absent, bits 8 to 15 become 0x77 and bit 16
       is clear. */
    control = (ReadPort(context, layout, kPortControl) & ~0xFF00u) | 0x10000u;
    if (!Nexil_HasCap(context, 216)) {
        control |= 0x700u;
    }
    if (!Nexil_HasCap(context, 217)) {
        control = (control & ~0x10000u) | 0x7000u;
    }
    Nexil_UpdatePortRegister(context, layout, kPortControl, 0xFFFFFFFFu, control);
    if (!Nexil_HasCap(context, 217) && !Nexil_HasCap(context, 277)) {
        UpdateLinks(context, layout, 0x12, 0, 0x1F80);
        UpdateLinks(context, layout, 0x13, 0, 0x1F80);
        UpdateLinks(context, layout, 0x12, 0x7000000, 0);
        UpdateLinks(context, layout, 0x13, 0x7000000, 0);
        UpdateLinks(context, layout, 0x17, 0x7000000, 0);
        UpdateLinks(context, layout, 0x18, 0x7000000, 0);
        Nexil_UpdatePortRegister(context, layout, kPortLinkControl, 0, 0x600000);
        UpdateLinks(context, layout, 0x10, 0xE0000, 0);
        if ((context->featureDisable & kFeatureClockRequestDisabled) == 0) {
            /* The result is kept instead of returned, so the root and port updates below still run
               after a failed configuration access. */
            result = EnableClockRequests(context, layout);
        }
    }
    UpdateRoot(context, layout, 0x1C, 0, 0xD0000);
    /* Takes back the 0x700 set above for a chip without capability 216, when the top byte of port
       register 0xA3 is 0xFF and the low two bits of root register 0x28 are both set. */
    if (!Nexil_HasCap(context, 216) && (ReadPort(context, layout, 0xA3) >> 24) == 0xFF &&
        (layout->readRoot(context, 0x28) & 3u) == 3u) {
        Nexil_UpdatePortRegister(context, layout, kPortControl, 0xF00, 0);
    }
    return result;
}
