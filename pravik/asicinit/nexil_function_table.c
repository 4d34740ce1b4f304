#include "pravik/asicinit/nexil_function_table.h"

#include <stddef.h>
#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_b.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "pravik/asicinit/nexil_vbios.h"

_Static_assert(sizeof(NexilAsicFunctionTable) == NEXIL_FUNCTION_TABLE_ENTRIES * sizeof(NexilEntry),
               "one pointer per entry");

/* ---- default entries ---- */

static uint32_t ReturnZero(Nexil_Context* context)
{
    (void)context;
    return 0;
}

static uint32_t ReturnOne(Nexil_Context* context)
{
    (void)context;
    return 1;
}

static uint32_t ReturnTwo(Nexil_Context* context)
{
    (void)context;
    return 2;
}

static uint32_t ReturnSafeModeDefault(Nexil_Context* context, uint32_t request)
{
    (void)context;
    (void)request;
    return 0xAA;
}

static uint64_t ReturnAllOnes64(Nexil_Context* context)
{
    (void)context;
    return NEXIL_ALL_ONES64;
}

static void DoNothing(Nexil_Context* context)
{
    (void)context;
}

static uint32_t ChipReturnZero(Nexil_Context* context, NexilChipInfo* chip)
{
    (void)context;
    (void)chip;
    return 0;
}

static uint32_t StoreZero(Nexil_Context* context, uint32_t* out)
{
    (void)context;
    *out = 0;
    return 0;
}

static uint32_t StatusZero(Nexil_Context* context, uint32_t kind, uint32_t* status, uint32_t* flags)
{
    (void)context;
    (void)kind;
    (void)flags;
    *status = 0;
    return 0;
}

static uint32_t ResetNothing(Nexil_Context* context, const NexilResetRequest* request,
                             NexilResetResult* result)
{
    (void)context;
    (void)request;
    (void)result;
    return 0;
}

static uint32_t HungZero(Nexil_Context* context, uint32_t* hung, uint32_t* mask)
{
    (void)context;
    (void)mask;
    *hung = 0;
    return 0;
}

static uint32_t ReadAddressZero(Nexil_Context* context, uint32_t address)
{
    (void)context;
    (void)address;
    return 0;
}

static void WriteAddressNothing(Nexil_Context* context, uint32_t address, uint32_t value)
{
    (void)context;
    (void)address;
    (void)value;
}

static uint32_t ReadSelectedZero(Nexil_Context* context, uint32_t selector, uint32_t reg)
{
    (void)context;
    (void)selector;
    (void)reg;
    return 0;
}

static void WriteSelectedNothing(Nexil_Context* context, uint32_t selector, uint32_t reg,
                                 uint32_t value)
{
    (void)context;
    (void)selector;
    (void)reg;
    (void)value;
}

static void EmptySaveRestoreList(Nexil_Context* context, NexilSaveRestoreList* list)
{
    (void)context;
    memset(list, 0, sizeof *list);
}

static void EmptySaveList(Nexil_Context* context, NexilSaveList* list)
{
    (void)context;
    list->records = NULL;
    list->count = 0;
}

static uint32_t GatingReturnZero(Nexil_Context* context, uint32_t block, uint32_t mode)
{
    (void)context;
    (void)block;
    (void)mode;
    return 0;
}

static uint32_t GfxGatingReturnZero(Nexil_Context* context, uint32_t on)
{
    (void)context;
    (void)on;
    return 0;
}

static uint32_t GpioNotRead(Nexil_Context* context, uint32_t pin, uint8_t* level)
{
    (void)context;
    (void)pin;
    (void)level;
    return 1;
}

static uint32_t ValueReturnZero(Nexil_Context* context, uint32_t value)
{
    (void)context;
    (void)value;
    return 0;
}

static uint32_t PairReturnZero(Nexil_Context* context, uint32_t first, uint32_t second)
{
    (void)context;
    (void)first;
    (void)second;
    return 0;
}

static uint32_t NoIdleCondition(Nexil_Context* context, NexilIdleCondition* condition)
{
    (void)context;
    (void)condition;
    return 0;
}

static uint32_t RequestReturnZero(Nexil_Context* context, const NexilVideoRequest* request)
{
    (void)context;
    (void)request;
    return 0;
}

static uint32_t SamuResetReturnZero(Nexil_Context* context, const NexilSamuReset* request)
{
    (void)context;
    (void)request;
    return 0;
}

static uint32_t OwnerReturnZero(Nexil_Context* context, uint32_t owner)
{
    (void)context;
    (void)owner;
    return 0;
}

static uint32_t WindowReturnZero(Nexil_Context* context, uint32_t start, uint32_t owner,
                                 uint32_t size)
{
    (void)context;
    (void)start;
    (void)owner;
    (void)size;
    return 0;
}

static uint32_t EngineReturnZero(Nexil_Context* context, const NexilEngineRequest* request,
                                 uint32_t* out)
{
    (void)context;
    (void)request;
    (void)out;
    return 0;
}

static uint32_t CopyReturnZero(Nexil_Context* context, uint32_t destinationLow,
                               uint32_t destinationHigh, uint32_t sourceLow, uint32_t sourceHigh,
                               uint32_t command)
{
    (void)context;
    (void)destinationLow;
    (void)destinationHigh;
    (void)sourceLow;
    (void)sourceHigh;
    (void)command;
    return 0;
}

static const NexilAsicFunctionTable kDefaultEntries = {
    .RunFinalStepsAfterRestore = ReturnZero,
    .WaitIdleAndRestoreGating = ReturnZero,
    .RunFinalSteps = ReturnZero,
    .HaltGfxController = ReturnZero,
    .GetRevisionClass = ChipReturnZero,
    .GetPcieLinkCaps = ReturnZero,
    .SetPcieLinkWidth = ValueReturnZero,
    .ReadGfxConfig = DoNothing,
    .ReadMemoryBusWidth = DoNothing,
    .DetectWorkstation = ChipReturnZero,
    .GetReferenceClock = ReturnZero,
    .SetupMemorySize = DoNothing,
    .GetMemorySize = ReturnAllOnes64,
    .GetFramebufferBase = ReturnAllOnes64,
    .SetupEcc = ReturnOne,
    .ProbeFunctionLevelReset = ReturnZero,
    .GetTileModeValue = ValueReturnZero,
    .AddFramebufferRegion = ReturnZero,
    .SelectShaderEngine = PairReturnZero,
    .SetupAdapterHook = DoNothing,
    .ReadControllerStates = DoNothing,
    .WaitForGfxIdle = ReturnZero,
    .IsDisplayStalled = ReturnZero,
    .IsGfxBusy = ReturnZero,
    .GetIdleCondition = NoIdleCondition,
    .IsGfxIdle = ReturnZero,
    .ResetAsic = ReturnZero,
    .SetBusMasterBlock = ValueReturnZero,
    .GetBlockBusyStatus = StatusZero,
    .ProbeReadbackActivity = StoreZero,
    .SoftResetBlocks = ResetNothing,
    .Unused31 = ReturnZero,
    .IsGpuHung = HungZero,
    .StartQvx = RequestReturnZero,
    .StopQvx = ReturnZero,
    .SetQvxClocks = PairReturnZero,
    .SetupQvxMemory = RequestReturnZero,
    .IsQvxIdle = ReturnZero,
    .StartQvn = RequestReturnZero,
    .StopQvn = ReturnZero,
    .SetQvnClocks = PairReturnZero,
    .IsQvnIdle = ReturnZero,
    .SamuNoOp = ReturnZero,
    .SetSamuClock = ValueReturnZero,
    .ResetSamu = SamuResetReturnZero,
    .QuerySamuStatus = ReturnZero,
    .CloseMemoryWindow = OwnerReturnZero,
    .OpenMemoryWindow = WindowReturnZero,
    .WaitDmaIdle = ReturnZero,
    .GetDmaMaxCount = ReturnZero,
    .StartDmaCopy = CopyReturnZero,
    .ReadIndirectSpaceA = ReadAddressZero,
    .WriteIndirectSpaceA = WriteAddressNothing,
    .ReadIndirectSpaceB = ReadAddressZero,
    .WriteIndirectSpaceB = WriteAddressNothing,
    .SetupVmApertures = ReturnZero,
    .ClearVmApertures = ReturnZero,
    .SetupSystemAperture = ReturnZero,
    .ClearSystemAperture = ReturnZero,
    .SetDisplayFetchControl = ReturnZero,
    .ResetDisplayFetchControl = ReturnZero,
    .GetAddressConfigFields = ReturnZero,
    .GetClientAperture = ReturnTwo,
    .ResetHdpBlocks = ReturnZero,
    .ReadStrapRegister = ReturnZero,
    .GetSaveRestoreList = EmptySaveRestoreList,
    .GetPowerGatingRegisterList = EmptySaveList,
    .SetClockGating = GatingReturnZero,
    .SetPowerGating = GatingReturnZero,
    .SetGfxPowerGatingState = GfxGatingReturnZero,
    .RequestRlcSafeMode = ReturnSafeModeDefault,
    .InitEngine = EngineReturnZero,
    .ReadIndexedRegister80Hook = ReadAddressZero,
    .WriteIndexedRegister80Hook = WriteAddressNothing,
    .ReadIndexedRegisterHook = ReadAddressZero,
    .WriteIndexedRegisterHook = WriteAddressNothing,
    .ReadSelectedRegisterHook = ReadSelectedZero,
    .WriteSelectedRegisterHook = WriteSelectedNothing,
    .ReadGpioPin = GpioNotRead,
    .CheckIntegratedFeature = DoNothing,
};

void Nexil_InstallFunctionTable(Nexil_Context* context)
{
    context->functions = kDefaultEntries;
    if (Nexil_HasCap(context, NEXIL_CAP_SET_A) || Nexil_HasCap(context, NEXIL_CAP_SET_D)) {
        Nexil_InstallSetA(context);
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_D)) {
        Nexil_InstallSetD(context);
    }
}

/* ---- step lists ---- */

uint32_t Nexil_RunStepList(Nexil_Context* context, const NexilStep* steps, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t result = steps[i].function(context);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

enum { kFunctionControlRegister = 24, kFunctionControlBit = 0x100 };

static void SetFunctionBit8(Nexil_Context* context, uint32_t devfn)
{
    const uint32_t selector = (devfn >> 5) & 3u;
    const uint32_t value = Nexil_ReadSelectedRegister(context, selector, kFunctionControlRegister);
    Nexil_WriteSelectedRegister(context, selector, kFunctionControlRegister,
                                value | kFunctionControlBit);
}

uint32_t Nexil_SetFunctionBit8Step(Nexil_Context* context)
{
    const uint32_t functions[] = {context->chip.displayDevfn, context->chip.audioDevfn,
                                  context->chip.multimediaDevfn};
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED) &&
        (context->state & NEXIL_STATE_FLAG_08) == 0) {
        for (size_t i = 0; i < sizeof functions / sizeof functions[0]; ++i) {
            if (functions[i] != NEXIL_UNKNOWN) {
                SetFunctionBit8(context, functions[i]);
            }
        }
    }
    return context->chip.displayDevfn == NEXIL_UNKNOWN ? 1u : 0u;
}

/* ---- resets ---- */

enum {
    kBridgeControl = 0x3E,
    kSecondaryBusReset = 0x40,
    kCommandRegister = 4,
    kResetPolls = 100,
    kCommandPolls = 100,
    kFramebufferPolls = 1000,
    kCapabilityBitPciOnly = 204,
    kCapabilityBitResetPoll = 73
};

static uint32_t UpstreamTarget(const Nexil_Context* context)
{
    return context->writeTarget;
}

uint32_t Nexil_ResetBusSecondary(Nexil_Context* context)
{
    uint16_t control = 0;
    const uint32_t target = UpstreamTarget(context);
    if (Nexil_ReadConfig(context, target, kBridgeControl, 2, &control) == NEXIL_OK) {
        const uint16_t set = (uint16_t)(control | kSecondaryBusReset);
        (void)Nexil_WriteConfig(context, target, kBridgeControl, 2, &set);
        if (Nexil_HasCap(context, kCapabilityBitPciOnly) &&
            (context->locations[NEXIL_LOCATION_BRIDGE].config[0] >> 16) == 0x8112) {
            Nexil_Delay(context, 30000);
        } else if (Nexil_HasCap(context, kCapabilityBitResetPoll)) {
            for (uint32_t poll = 0; poll < kResetPolls; ++poll) {
                uint16_t word = 0;
                if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, kCommandRegister, 2, &word) ==
                        NEXIL_OK &&
                    word == 0xFFFF) {
                    break;
                }
                Nexil_Delay(context, 1000);
            }
        }
        control = (uint16_t)(control & ~kSecondaryBusReset);
        (void)Nexil_WriteConfig(context, target, kBridgeControl, 2, &control);
    }
    return 1;
}

static int HasPcieCapability(const Nexil_Context* context, uint32_t record)
{
    return context->locations[record].capability != 0;
}

/* Polls the own command register until it reads 0, every 10 ms. */
static uint32_t WaitCommandCleared(Nexil_Context* context)
{
    for (uint32_t poll = 0; poll < kCommandPolls; ++poll) {
        uint16_t command = 0xFFFF;
        if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, kCommandRegister, 2, &command) ==
                NEXIL_OK &&
            command == 0) {
            return NEXIL_OK;
        }
        Nexil_Delay(context, 10000);
    }
    return NEXIL_WAIT_TIMED_OUT;
}

static uint32_t WaitConfig(Nexil_Context* context, uint32_t target, uint32_t offset, uint32_t mask,
                           uint32_t expected)
{
    NexilWaitDescriptor wait;
    memset(&wait, 0, sizeof wait);
    wait.reg = offset;
    wait.mask = mask;
    wait.expected = expected;
    wait.space = target;
    return Nexil_WaitForRegisters(context, &wait, 1, 1, NEXIL_WAIT_EQUAL | NEXIL_WAIT_SPACE_CONFIG,
                                  500, 0);
}

enum {
    kLinkCapabilities = 0x0C,
    kLinkControlStatus = 0x10,
    kLinkCapabilities2 = 0x2C,
    kLinkTraining = 1u << 27,
    kDataLinkActive = 1u << 29,
    kDataLinkReporting = 1u << 20
};

static uint32_t WaitForLink(Nexil_Context* context)
{
    const uint32_t upstream = context->upstreamRecord;
    const uint32_t capability = context->locations[upstream].capability;
    const uint32_t caps =
        Nexil_ReadConfigDword(context, NEXIL_TARGET_UPSTREAM, capability + kLinkCapabilities);
    const uint32_t caps2 =
        Nexil_ReadConfigDword(context, NEXIL_TARGET_UPSTREAM, capability + kLinkCapabilities2);
    uint32_t result = NEXIL_OK;
    if (!((caps & 0xF) == 3 && (caps2 & 0xFE) == 8)) {
        result = WaitConfig(context, NEXIL_TARGET_UPSTREAM, capability + kLinkControlStatus,
                            kLinkTraining, 0);
        if (result == NEXIL_OK) {
            Nexil_Delay(context, 70000);
        }
    } else if ((caps & kDataLinkReporting) != 0) {
        result = WaitConfig(context, NEXIL_TARGET_UPSTREAM, capability + kLinkControlStatus,
                            kDataLinkActive, kDataLinkActive);
    } else {
        Nexil_Delay(context, 100000);
    }
    if (result != NEXIL_OK) {
        return result;
    }
    return WaitConfig(context, NEXIL_TARGET_OWN, 0, 0xFFFF, 0x1002);
}

/* Polls the frame-buffer size every 1 ms until it is known. */
static uint32_t WaitFramebufferSize(Nexil_Context* context)
{
    for (uint32_t poll = 0; poll < kFramebufferPolls; ++poll) {
        if (Nexil_Generation(context)->GetMemorySize(context) != NEXIL_ALL_ONES64) {
            return NEXIL_OK;
        }
        Nexil_Delay(context, 1000);
    }
    return NEXIL_WAIT_TIMED_OUT;
}

/* Set B's link-width step after a reset, for its families other than 100. */
static void RunSetBLinkStep(Nexil_Context* context)
{
    if (Nexil_Generation(context) == &NexilSetBGeneration && context->chip.familyId != 100) {
        (void)Nexil_SetBPrepareLinkWidth(context, NEXIL_SET_B);
    }
}

uint32_t Nexil_WaitAfterReset(Nexil_Context* context, uint32_t mode)
{
    uint32_t result = NEXIL_OK;
    Nexil_Delay(context, context->options[4] * 1000u); /* "CheckLinkStatusDelay" */
    if (mode == 1) {
        RunSetBLinkStep(context);
        return WaitFramebufferSize(context);
    }
    if (!HasPcieCapability(context, NEXIL_LOCATION_BRIDGE) &&
        !HasPcieCapability(context, NEXIL_LOCATION_HOST_BRIDGE)) {
        return WaitCommandCleared(context);
    }
    if (context->upstreamRecord < NEXIL_LOCATION_COUNT &&
        HasPcieCapability(context, context->upstreamRecord)) {
        result = WaitForLink(context);
        if (result == NEXIL_OK) {
            RunSetBLinkStep(context);
        }
    }
    return result;
}

/* ---- configuration space copies ---- */

enum { kConfigBytes = 256 };

uint32_t Nexil_SaveConfigSpace(Nexil_Context* context, uint8_t* buffer)
{
    uint32_t result = Nexil_ReadConfig(context, NEXIL_TARGET_OWN, 0, kConfigBytes, buffer);
    if (result == NEXIL_OK && context->chip.audioDevfn != NEXIL_UNKNOWN) {
        result = Nexil_ReadConfigAt(context, context->chip.busNumber, context->chip.audioDevfn, 0,
                                    kConfigBytes, buffer + kConfigBytes);
    }
    return result;
}

uint32_t Nexil_RestoreConfigSpace(Nexil_Context* context, const uint8_t* buffer)
{
    uint32_t result = Nexil_WriteConfig(context, NEXIL_TARGET_OWN, 0, kConfigBytes, buffer);
    if (result == NEXIL_OK && context->chip.audioDevfn != NEXIL_UNKNOWN) {
        result = Nexil_WriteConfigAt(context, context->chip.busNumber, context->chip.audioDevfn, 0,
                                     kConfigBytes, buffer + kConfigBytes);
    }
    Nexil_Delay(context, 200000);
    return result;
}

/* ---- units ---- */

enum { kUnitMapMaxLog2 = 3, kUnitLimit = 32 };

uint32_t Nexil_BuildUnitMap(const Nexil_Context* context, uint32_t log2Slots)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const uint32_t enabled = context->chip.enabledUnitCount;
    uint32_t slots = 0;
    uint32_t map = 0;
    uint32_t extra = 0;
    if (info == NULL || info->unitCount == 0) {
        return 0;
    }
    if (log2Slots > kUnitMapMaxLog2) {
        return NEXIL_UNKNOWN;
    }
    slots = 1u << log2Slots;
    if (enabled == 0 || slots < enabled) {
        return NEXIL_UNKNOWN;
    }
    extra = slots % enabled;
    for (uint32_t unit = info->unitCount < kUnitLimit ? info->unitCount : kUnitLimit; unit-- > 0;) {
        uint32_t share = 0;
        if ((context->chip.enabledUnitMask & (1u << unit)) == 0) {
            continue;
        }
        share = slots / enabled + (extra > 0 ? 1u : 0u);
        extra = extra > 0 ? extra - 1 : 0;
        for (uint32_t i = 0; i < share; ++i) {
            map = (map << 4) | (unit & 0xFu);
        }
    }
    return map;
}

void Nexil_ComputeEnabledUnits(Nexil_Context* context, uint32_t firstBit, uint32_t disabledMask)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const uint32_t units = info != NULL && info->unitCount < kUnitLimit ? info->unitCount : 0;
    uint32_t unit = firstBit;
    context->chip.enabledUnitMask = 0;
    context->chip.enabledUnitCount = 0;
    for (; unit < units; ++unit) {
        if (context->chip.enabledUnitCount >= context->chip.unitLimit) {
            break;
        }
        if ((disabledMask & (1u << unit)) == 0) {
            context->chip.enabledUnitMask |= 1u << unit;
            ++context->chip.enabledUnitCount;
        }
    }
    if (unit >= units) {
        context->chip.unitLimit = NEXIL_UNKNOWN;
    }
}

/* ---- effective gating and link speeds ---- */

typedef struct MaskFeature {
    uint32_t disableMask;
    uint32_t feature;
} MaskFeature;

static const MaskFeature kClockGatingFeatures[] = {
    {0x4, 0x4},           {0x8, 0x8},         {0x10, 0x1},          {0x10000, 0x20000},
    {0x80000, 0x10},      {0x40, 0x2},        {0x100, 0x20},        {0x200, 0x40},
    {0x400, 0x80},        {0x800, 0x100},     {0x1000, 0x400},      {0x80, 0x2000},
    {0x4000, 0x4000},     {0x20000, 0x40000}, {0x8000, 0x8000},     {0x2000, 0x10000},
    {0x20, 0x200},        {0x40000, 0x80000}, {0x100000, 0x100000}, {0x200000, 0x200000},
    {0x400000, 0x400000},
};

enum { kQvxPlatformBits = 0x8C00 };

uint32_t Nexil_GetEffectiveClockGating(const Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const int qvxOff = (context->platformOptions & kQvxPlatformBits) == 0;
    uint32_t features = 0;
    if (info == NULL || info->version < 4) {
        return 0;
    }
    features = info->clockGatingFeatures;
    if ((context->clockGatingDisable & 0x2) != 0) {
        features &= qvxOff ? ~0x1800u : ~0x800u;
    } else if (qvxOff) {
        features &= ~0x1000u;
    }
    for (size_t i = 0; i < sizeof kClockGatingFeatures / sizeof kClockGatingFeatures[0]; ++i) {
        if ((context->clockGatingDisable & kClockGatingFeatures[i].disableMask) != 0) {
            features &= ~kClockGatingFeatures[i].feature;
        }
    }
    return features;
}

uint32_t Nexil_GetEffectivePowerGating(const Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    if (info == NULL || info->version < 3) {
        return 0;
    }
    return info->powerGatingFlags & ~(context->powerGatingDisable & 0xFFFu);
}

enum { kOptionForcePcieLinkSpeed = 45, kBusGen2Disabled = 0x1, kBusGen3Disabled = 0x2 };

uint32_t Nexil_GetAllowedLinkSpeeds(const Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    const uint32_t forced = context->options[kOptionForcePcieLinkSpeed];
    uint32_t speeds = info != NULL ? info->linkSpeeds : 0;
    if (forced == 1 || Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR)) {
        speeds &= 0x1;
    }
    if ((context->busOptions & kBusGen2Disabled) != 0) {
        speeds &= ~0x2u;
    } else if (forced == 2) {
        speeds &= ~0x5u;
    }
    if ((context->busOptions & kBusGen3Disabled) != 0) {
        speeds &= ~0x4u;
    } else if (forced == 3) {
        speeds &= ~0x3u;
    }
    return speeds;
}

/* ---- video BIOS queries ---- */

enum { kTable26 = 26, kTable26EntrySize = 12, kCommandTable60 = 60 };

uint32_t Nexil_QueryBiosTable26Entry(Nexil_Context* context, uint32_t kind, uint32_t* first,
                                     uint32_t* second)
{
    static const uint8_t kTypes[] = {1, 2, 3, 10};
    NexilBiosTable table;
    if (kind < 1 || kind > 4 || Nexil_FindDataTable(context, kTable26, &table) != NEXIL_OK ||
        (table.formatRevision & 0x3F) > 3) {
        return NEXIL_FAILED;
    }
    for (uint32_t at = 4; at + kTable26EntrySize <= table.size; at += kTable26EntrySize) {
        uint8_t entry[kTable26EntrySize];
        if (Nexil_ReadRom(context, entry, table.offset + at, kTable26EntrySize) != NEXIL_OK) {
            return NEXIL_FAILED;
        }
        if (entry[0] == kTypes[kind - 1]) {
            const uint32_t value = (uint32_t)(entry[6] | entry[7] << 8);
            *first = (table.formatRevision & 0x3F) == 3 ? value / 100 : value;
            *second = (uint32_t)(entry[4] | entry[5] << 8);
            return NEXIL_OK;
        }
    }
    return NEXIL_FAILED;
}

uint32_t Nexil_QueryCommandTable60(Nexil_Context* context, uint32_t clock, uint32_t* value,
                                   uint32_t* code)
{
    uint32_t parameters[4] = {clock & 0xFFFFFFu, 0, 0, 0};
    uint32_t content = 0;
    uint32_t result = Nexil_CommandTableRevision(context, kCommandTable60, NULL, &content);
    if (result != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if (content > 6) {
        return NEXIL_FAILED;
    }
    result = Nexil_RunCommandTable(context, kCommandTable60, parameters, content == 6 ? 4 : 1);
    if (result != NEXIL_OK) {
        return result;
    }
    *value = parameters[0] & 0xFFFFFFu;
    *code = parameters[0] >> 24;
    return NEXIL_OK;
}

uint64_t Nexil_QueryIntegratedFramebufferBase(Nexil_Context* context)
{
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        return NEXIL_ALL_ONES64;
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_B) || Nexil_HasCap(context, NEXIL_CAP_SET_C)) {
        return Nexil_Generation(context)->GetFramebufferBase(context);
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_A)) {
        return NEXIL_ALL_ONES64;
    }
    return context->functions.GetFramebufferBase(context);
}

/* ---- per-ASIC info ---- */

const NexilAsicInfo* Nexil_AsicInfo(const Nexil_Context* context)
{
    const NexilAsicRow* row = context->chip.row;
    return row != NULL && row->info != NULL ? *row->info : NULL;
}

const uint32_t* Nexil_AsicInfoExtraData(const Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    return info != NULL && info->version >= 4 ? info->extraData : NULL;
}

uint32_t Nexil_AsicInfoWord25(const Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    return info != NULL && info->version >= 5 ? info->word25 : 0;
}

uint32_t Nexil_AsicInfoInitCount(const Nexil_Context* context)
{
    const NexilAsicInfo* info = Nexil_AsicInfo(context);
    return info != NULL && info->version >= 5 ? info->initCount : 0;
}
