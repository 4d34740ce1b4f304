/*
 * Carries out the work behind the entry points in four runs: adapter set-up, ASIC initialisation,
 * post-initialisation and finishing. The runs share the context and steer by its capability bits,
 * run flags and feature-disable word, which earlier steps change for later ones, so the order of
 * steps matters. What differs between chip generations is reached through the Nexil_Generation
 * table and the context's function table. A step whose failure should stop the run returns a
 * result that is passed up at once; results cast to void are deliberately not acted on.
 */
#include "pravik/asicinit/nexil_flow.h"

#include <string.h>

#include "pravik/asicinit/nexil_chipset.h"
#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_gating.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"
#include "pravik/asicinit/nexil_memory_map.h"
#include "pravik/asicinit/nexil_options.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_d.h"
#include "pravik/asicinit/nexil_topology.h"
#include "pravik/asicinit/nexil_vbios.h"

/* Valid for true arrays only. A parameter such as the ids of InIds is a pointer, so its count is
   passed along. */
#define COUNT_OF(array) (sizeof(array) / sizeof((array)[0]))

enum {
    kNotifyBeforePost = 0x3B,
    kNotifyAfterPost = 0x3C,
    kPostPhase = 4,
    kStepCounterStart = 255,
    kIdentificationSize = 76,
    kCommandRegister = 4,
    kBusMaster = 0x4,
    kLegacyIndex = 40,
    kLegacyData = 41,
    kLegacyAnswer = 0x5A,
    kRegister93 = 93,
    kCommandTable58 = 58,
    kGpioWorkstation = 21
};

/* ---- the adapter set-up ---- */

/* The generation's bus step (after the soft-reset check in the adapter set-up) and the
 * controller-state read. */
static void RunBusStep(Nexil_Context* context, int adapterSetup)
{
    const NexilGeneration* generation = Nexil_Generation(context);
    /* A null CheckSoftReset or PrepareBus means the generation has no such step.
       ReadControllerStates is called without a check, so a new generation has to supply it. */
    if (adapterSetup && generation->CheckSoftReset != NULL) {
        generation->CheckSoftReset(context);
    }
    if (generation->PrepareBus != NULL) {
        (void)generation->PrepareBus(context);
    }
    generation->ReadControllerStates(context);
}

/* RunPostSteps uses the same two conditions differently: with the feature bit set this function
   refuses the post, whereas there the bit stops the post from being skipped. */
static int PostWanted(const Nexil_Context* context)
{
    return (context->runFlags & (NEXIL_RUN_BUS_STATE_1 | NEXIL_RUN_BUS_STATE_3)) != 0 &&
           (context->featureDisable & NEXIL_FEATURE_ADAPTER_INIT_SKIP_DISABLED) == 0;
}

/* The table format is checked before the ROM tables are set up, and the hook runs last, after
   every earlier step has succeeded. */
uint32_t Nexil_RunAdapterSetup(Nexil_Context* context)
{
    uint32_t result = Nexil_CheckTableFormat(context);
    if (result != NEXIL_OK) {
        return result;
    }
    result = Nexil_SetupRomTables(context);
    if (result != NEXIL_OK) {
        return result;
    }
    RunBusStep(context, 1);
    if (PostWanted(context)) {
        result = Nexil_PostAsic(context);
        if (result != NEXIL_OK) {
            return result;
        }
    }
    context->functions.SetupAdapterHook(context);
    return NEXIL_OK;
}

/* ---- revision ---- */

static void ProbeLegacyAccess(Nexil_Context* context)
{
    static const uint32_t kSet[] = {9, 1, 24, 25, 26, 27, 4, 5, 6, 7, 43, 93, 136, 183};
    static const uint32_t kClear[] = {97, 160, 71, 221, 248, 20, 41, 264};
    /* Writes all ones to the data register at index 0 and reads it back: a low byte of 0x5A shows
       that the index and data pair answers. Otherwise bit 9 is cleared and the row's other bits
       stay. */
    Nexil_WriteRegisterDirect(context, kLegacyIndex, 0);
    Nexil_WriteRegisterDirect(context, kLegacyData, 0xFFFFFFFFu);
    if ((Nexil_ReadRegisterDirect(context, kLegacyData) & 0xFFu) != kLegacyAnswer) {
        Nexil_ClearCap(context, NEXIL_CAP_LEGACY_PAIR);
        return;
    }
    for (size_t i = 0; i < COUNT_OF(kSet); ++i) {
        Nexil_SetCap(context, kSet[i]);
    }
    /* Bits 137 and 154 are in neither list, so these two choices rest on what the chip's row said. */
    if (!Nexil_HasCap(context, 137)) {
        Nexil_SetCap(context, 147);
    }
    if (Nexil_HasCap(context, 154)) {
        Nexil_SetCap(context, 205);
    }
    for (size_t i = 0; i < COUNT_OF(kClear); ++i) {
        Nexil_ClearCap(context, kClear[i]);
    }
}

/* Set D needs its own test because Nexil_HasGenerationABC leaves it out. */
static int HasAnyGeneration(const Nexil_Context* context)
{
    return Nexil_HasGenerationABC(context) || Nexil_HasCap(context, NEXIL_CAP_SET_D);
}

/* Swaps the row chosen by device id alone for the one that also matches the revision class, which
   the generation's GetRevisionClass is asked for first. No matching row ends the initialisation. */
static uint32_t IdentifyRevision(Nexil_Context* context)
{
    const NexilAsicRow* row = NULL;
    (void)Nexil_Generation(context)->GetRevisionClass(context, &context->chip);
    row = Nexil_FindAsicRowForRevision(context->chip.deviceId, context->chip.revisionClass);
    if (row == NULL) {
        return NEXIL_BAD_CONTEXT;
    }
    context->chip.familyId = row->familyId;
    context->chip.revisionClass = row->revisionClass;
    context->chip.externalRevision = row->externalRevision;
    context->chip.externalRevisionCopy = row->externalRevision;
    context->chip.row = row;
    /* Overwrites every capability word, so bits changed since the context was initialised are
       dropped. SetUpChip therefore runs the 64-bit BAR and bus interface detection again
       afterwards. */
    memcpy(context->chip.caps, row->capabilities, sizeof context->chip.caps);
    context->chip.nameNumber = Nexil_TrailingNumber(Nexil_AsicInfoName(*row->info));
    /* Has to follow the copy: the test reads the new bits, and the probe's own changes would
       otherwise be overwritten. */
    if (!HasAnyGeneration(context)) {
        ProbeLegacyAccess(context);
    }
    return NEXIL_OK;
}

/* ---- chip set-up ---- */

static uint32_t ReadOwnConfiguration(Nexil_Context* context)
{
    uint8_t config[256];
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, 0, sizeof config, config) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    /* Configuration space is little-endian, so the bytes 0x02 0x10 at 0x2C read as 0x1002,
       independent of the host's byte order. */
    context->chip.subsystemVendorId = (uint32_t)(config[0x2C] | config[0x2D] << 8);
    context->chip.subsystemId = (uint32_t)(config[0x2E] | config[0x2F] << 8);
    return NEXIL_OK;
}

static void AskSystemInformation(Nexil_Context* context)
{
    uint32_t answer[4] = {0, 0, 0, 0};
    if (Nexil_QuerySystemInfo(context, answer) == NEXIL_OK) {
        context->systemInfo[0] = answer[0];
        context->systemInfo[1] = answer[1];
        /* The second dword counts MiB: 4096 becomes 0x100000000, which needs the cast before the
           shift. Without an answer the limit stays 0, meaning none. */
        context->chip.hostFrameBufferLimit = (uint64_t)answer[1] << 20;
    }
}

/* The platform's answer through the ACPI method; none from a host without it. */
static int AskPlatform(Nexil_Context* context, uint32_t function)
{
    uint32_t answer = 0;
    /* Success of the call is what counts; the returned dword is not looked at. */
    return Nexil_EvalAcpiMethod(context, "NXAM", function, 0, NULL, sizeof answer, &answer) ==
           NEXIL_OK;
}

static void SetMultiAdapterRoles(Nexil_Context* context)
{
    const uint32_t vendor = context->locations[NEXIL_LOCATION_HOST_BRIDGE].config[0] & 0xFFFFu;
    /* Asked before the vendor check, so the platform method is evaluated on hosts with other
       bridges too. */
    const int platformAnswer = AskPlatform(context, 1);
    uint32_t vemmet = 0;
    uint32_t xd = 0;
    uint32_t role = 0;
    if (vendor != 0x1002 && vendor != 0x1022) {
        return;
    }
    vemmet = Nexil_OptionValue(context, "EnableVemmetSupport", 0);
    xd = Nexil_OptionValue(context, "EnableXDSupport", 0);
    role = Nexil_OptionValue(context, "XD_RoleId", NEXIL_UNKNOWN);
    context->vemmetOptions[0] = vemmet;
    context->vemmetOptions[1] = xd;
    context->vemmetOptions[2] = role;
    if (vemmet == 1 || vemmet == 2) {
        Nexil_SetCap(context, 265);
    }
    /* Without a role option the primary display adapter gets bit 266 and another adapter bit 267,
       provided that bit 265 is set and the platform did not answer. */
    if (xd != 0 && Nexil_HasCap(context, 265) && !platformAnswer) {
        Nexil_SetCap(context, (context->runFlags & NEXIL_RUN_PRIMARY_DISPLAY) != 0 ? 266 : 267);
    }
    /* An explicit role overrides the choice above and does not depend on bit 265 or the XD option:
       role 1 leaves just bit 266, role 0 just bit 267. The default of all ones changes nothing. */
    if (role == 0 || role == 1) {
        Nexil_SetCapTo(context, 266, role == 1);
        Nexil_SetCapTo(context, 267, role == 0);
    }
}

/* Offsets of the Link Capabilities and Link Status registers inside a PCI Express capability. */
enum { kLinkCapabilities = 0x0C, kLinkStatus = 0x12 };

static uint32_t LinkWidth(uint32_t value)
{
    /* Both registers hold the width in bits 4 to 9, so one helper serves them: a status of 0x1043
       gives 4 lanes. */
    return (value >> 4) & 0x3Fu;
}

static void ReadLinkWidths(Nexil_Context* context)
{
    const NexilLocation* up = &context->locations[NEXIL_LOCATION_SWITCH_UP];
    /* The speed comes from the bridge record if it has a capability, else from the host bridge,
       and so may describe another link than the widths do. */
    const NexilLocation* speedSource = context->locations[NEXIL_LOCATION_BRIDGE].capability != 0
                                           ? &context->locations[NEXIL_LOCATION_BRIDGE]
                                           : &context->locations[NEXIL_LOCATION_HOST_BRIDGE];
    /* Starts at 0 because the results of the reads below are dropped. */
    uint16_t status = 0;
    uint32_t caps = 0;
    if (up->bus != NEXIL_UNKNOWN && up->capability != 0) {
        (void)Nexil_ReadConfigAt(context, up->bus, up->devfn, up->capability + kLinkStatus, 2,
                                 &status);
        caps = Nexil_ReadConfigDwordAt(context, up->bus, up->devfn,
                                       up->capability + kLinkCapabilities);
    } else {
        (void)Nexil_ReadConfig(context, NEXIL_TARGET_OWN, 0x6A, 2, &status);
        /* The fixed offsets 0x64 and 0x6A equal 0x0C and 0x12 from a capability at 0x58 in the
           chip's own configuration space. */
        caps = Nexil_ReadConfigDword(context, NEXIL_TARGET_OWN, 0x64);
    }
    context->currentLinkWidth = LinkWidth(status);
    context->maxLinkWidth = LinkWidth(caps);
    /* Stays 0 when no usable record can tell the speed. */
    context->maxLinkSpeed = 0;
    if (speedSource->bus != NEXIL_UNKNOWN && speedSource->capability != 0) {
        context->maxLinkSpeed =
            Nexil_ReadConfigDwordAt(context, speedSource->bus, speedSource->devfn,
                                    speedSource->capability + kLinkCapabilities) &
            0xFu;
    }
}

static uint32_t CheckPciExpress(Nexil_Context* context)
{
    const uint32_t result = Nexil_DetectBusInterface(context);
    /* A chip without the PCI Express bit leaves here with success, its link fields untouched. */
    if (result != NEXIL_OK || !Nexil_HasCap(context, NEXIL_CAP_PCIE)) {
        return result;
    }
    ReadLinkWidths(context);
    context->pcieLinkCaps = Nexil_Generation(context)->GetPcieLinkCaps(context);
    /* Bit 289 is dropped for sets A, B and C without a probe. Other chips keep it, and a non-zero
       answer from the probe takes bits 71 and 160 away. */
    if (Nexil_HasCap(context, 289)) {
        if (!Nexil_HasGenerationABC(context)) {
            if (context->functions.ProbeFunctionLevelReset(context) != 0) {
                Nexil_ClearCap(context, 71);
                Nexil_ClearCap(context, 160);
            }
        } else {
            Nexil_ClearCap(context, 289);
        }
    }
    return NEXIL_OK;
}

static void MapDebugAperture(Nexil_Context* context)
{
    const uint32_t address = Nexil_ReadConfigDword(context, NEXIL_TARGET_OWN, 0x24);
    void* mapped = NULL;
    if (!Nexil_HasCap(context, 218)) {
        return;
    }
    /* Offset 0x24 is base address register 5. Bit 218 survives only if that address is neither 0
       nor all ones and 1 MiB there can be mapped, so later code can rely on the bit alone. */
    if (address == 0 || address == NEXIL_UNKNOWN ||
        Nexil_MapPhysical(context, address, 0x100000, &mapped) != NEXIL_OK) {
        Nexil_ClearCap(context, 218);
    }
}

static void ApplyDeviceOverride(Nexil_Context* context)
{
    const NexilLocation* up = &context->locations[context->upstreamRecord];
    const uint32_t vendor = up->config[0] & 0xFFFFu;
    const uint32_t device = up->config[0] >> 16;
    /* All ones means that the table has no entry for this device, and the capability bits then
       stay as they are. */
    if (Nexil_LookupDeviceOverride(context->chip.deviceId, 0x22) == NEXIL_UNKNOWN) {
        return;
    }
    Nexil_SetCap(context, 229);
    /* The identity dword has the vendor in its low half: 0x853310B5 is vendor 0x10B5, device
       0x8533, which is inside the range and loses bits 20 and 248. */
    if (vendor == 0x10B5 && device >= 0x8500 && device <= 0x85FF) {
        Nexil_ClearCap(context, 20);
        Nexil_ClearCap(context, 248);
    }
}

static void ClearIntegratedBit298(Nexil_Context* context)
{
    static const uint32_t kIds[] = {0x9903, 0x990D, 0x9908, 0x9909, 0x990A, 0x9990, 0x9995,
                                    0x9992, 0x9997, 0x9994, 0x99A2, 0x9999, 0x999A, 0x999B};
    /* All three bits are required, so a listed device id without the set C or the integrated bit
       keeps bit 298. */
    if (!Nexil_HasCap(context, 298) || !Nexil_HasCap(context, NEXIL_CAP_SET_C) ||
        !Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        return;
    }
    for (size_t i = 0; i < COUNT_OF(kIds); ++i) {
        if (context->chip.deviceId == kIds[i]) {
            Nexil_ClearCap(context, 298);
        }
    }
}

static void ReadTable58(Nexil_Context* context)
{
    uint32_t answer[3] = {0, 0, 0};
    if (!Nexil_HasCap(context, 49)) {
        return;
    }
    /* The run flag needs both a successful command table and a zero low byte in its first answer
       dword; a failed run leaves the flag clear. */
    if (Nexil_RunCommandTable(context, kCommandTable58, answer, 3) == NEXIL_OK &&
        (answer[0] & 0xFFu) == 0) {
        context->runFlags2 |= 0x2u;
    }
}

static void CheckAgpRegister(Nexil_Context* context)
{
    if (Nexil_HasCap(context, 1) && (Nexil_ReadRegisterLegacy(context, kRegister93) & 0xFFu) == 0) {
        context->state |= NEXIL_STATE_AGP_REGISTER_93;
    }
}

static void EnableBusMastering(Nexil_Context* context)
{
    uint16_t command = 0;
    if (Nexil_ReadConfig(context, NEXIL_TARGET_OWN, kCommandRegister, 2, &command) != NEXIL_OK) {
        /* Bit 0 of the second flag word is NEXIL_RUN2_DMA_DISABLED. It is set when bus mastering
           can be neither confirmed nor switched on, and the initialisation still goes on. */
        context->runFlags2 |= 0x1u;
        return;
    }
    if ((command & kBusMaster) == 0) {
        /* Only this bit is added, so the memory and I/O enables in the same register keep their
           state. */
        command = (uint16_t)(command | kBusMaster);
        if (Nexil_WriteConfig(context, NEXIL_TARGET_OWN, kCommandRegister, 2, &command) !=
            NEXIL_OK) {
            context->runFlags2 |= 0x1u;
        }
    }
}

/* Four failures stop the set-up: the configuration read, the BAR detection and, within
   CheckPciExpress, the bus detection, with anything it returns being passed up; the other steps
   record what they find and carry on. Steps that test capability bits depend on IdentifyRevision
   having loaded them. */
static uint32_t SetUpChip(Nexil_Context* context)
{
    uint32_t result = ReadOwnConfiguration(context);
    if (result != NEXIL_OK) {
        return result;
    }
    context->chip.frameBufferSize = Nexil_Generation(context)->GetMemorySize(context);
    AskSystemInformation(context);
    result = Nexil_Detect64BitBar(context);
    if (result != NEXIL_OK) {
        return result;
    }
    (void)AskPlatform(context, 0);
    SetMultiAdapterRoles(context);
    (void)Nexil_CheckTableFormat(context);
    (void)AskPlatform(context, 2);
    result = CheckPciExpress(context);
    if (result != NEXIL_OK) {
        return result;
    }
    (void)Nexil_DetectAgp(context);
    MapDebugAperture(context);
    ApplyDeviceOverride(context);
    ClearIntegratedBit298(context);
    if (Nexil_HasCap(context, 301)) {
        context->functions.CheckIntegratedFeature(context);
    }
    Nexil_Generation(context)->ReadGfxConfig(context);
    Nexil_Generation(context)->ReadMemoryBusWidth(context);
    if (Nexil_HasCap(context, NEXIL_CAP_SET_D)) {
        Nexil_SetDRecordUnitStatus(context);
    }
    ReadTable58(context);
    CheckAgpRegister(context);
    EnableBusMastering(context);
    if (Nexil_AsicInfoInitCount(context) >= 1) {
        Nexil_ClearCap(context, 279);
    }
    return NEXIL_OK;
}

/* ---- workstation ---- */

static int InIds(uint32_t id, const uint32_t* ids, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (ids[i] == id) {
            return 1;
        }
    }
    return 0;
}

static void SetWorkstationClass(Nexil_Context* context)
{
    static const uint32_t kBoth[] = {0x6888, 0x688A, 0x6704, 0x6780, 0x678A, 0x6808, 0x6809};
    static const uint32_t kOnly72[] = {0x6889, 0x68A9, 0x68C8, 0x68C9,
                                       0x68E9, 0x6707, 0x6749, 0x674A};
    const uint32_t id = context->chip.deviceId;
    /* The first match decides: bit 60 gives bit 72 alone even for an id in kBoth. Id 0x6828 gets
       neither bit by this route, and an id in no list gets bit 171. */
    if (Nexil_HasCap(context, 60)) {
        Nexil_SetCap(context, 72);
    } else if (InIds(id, kBoth, COUNT_OF(kBoth))) {
        Nexil_SetCap(context, 72);
        Nexil_SetCap(context, 171);
    } else if (InIds(id, kOnly72, COUNT_OF(kOnly72))) {
        Nexil_SetCap(context, 72);
    } else if (id != 0x6828) {
        Nexil_SetCap(context, 171);
    }
}

static uint32_t DetectWorkstation(Nexil_Context* context)
{
    uint8_t level = 0;
    /* Bit 46 is the verdict and is tested again below, after the generation's detection had its
       chance to change it. A row that already has bit 32 or 46 skips the detection. */
    if (!Nexil_HasCap(context, 32) && !Nexil_HasCap(context, 46)) {
        (void)Nexil_Generation(context)->DetectWorkstation(context, &context->chip);
    }
    if (Nexil_HasCap(context, 46)) {
        /* The pin is read after the set B and C tests, so it is not touched on those chips.
           ReadGpioPin reports success as 0, and the level counts only then. */
        if (!Nexil_HasCap(context, NEXIL_CAP_SET_B) && !Nexil_HasCap(context, NEXIL_CAP_SET_C) &&
            context->functions.ReadGpioPin(context, kGpioWorkstation, &level) == 0 && level == 1) {
            Nexil_SetCap(context, 295);
        }
        SetWorkstationClass(context);
        Nexil_ClearCap(context, 184);
    } else {
        Nexil_ClearCap(context, 136);
    }
    Nexil_ClearCap(context, 206);
    return NEXIL_OK;
}

/* ---- the rest of the ASIC initialisation ---- */

static void FillIdentification(Nexil_Context* context)
{
    NexilIdentification* block = &context->identification;
    /* A non-zero size marks the block as filled, so an ASIC initialisation repeated after a
       failure keeps the first values. The banner and the ROM header offset have to be in the
       context before this runs. */
    if (block->size != 0) {
        return;
    }
    block->size = kIdentificationSize;
    block->context = context;
    block->banner = context->banner;
    block->mappedRegisterBase = context->chip.mappedRegisterBase;
    block->deviceId = context->chip.deviceId;
    block->subsystemId = context->chip.subsystemId;
    block->familyId = context->chip.familyId;
    block->romHeaderOffset = context->bios.romHeaderOffset;
}

static void LimitSpArea(Nexil_Context* context)
{
    const uint32_t requested = context->options[NEXIL_OPTION_SP_AREA_REQUESTED_SIZE];
    uint32_t minimum = 0;
    if (!Nexil_HasCap(context, 220) || requested == NEXIL_UNKNOWN) {
        return;
    }
    /* The first of bits 219, 245 and 246 sets the minimum. A request of 12 passes with bit 219
       (minimum 10), but with bit 245 alone it is below 18 and all three bits go. With none of them
       the minimum is 0, which no unsigned request is below. */
    if (Nexil_HasCap(context, 219)) {
        minimum = 10;
    } else if (Nexil_HasCap(context, 245)) {
        minimum = 18;
    } else if (Nexil_HasCap(context, 246)) {
        minimum = 9;
    }
    if (requested < minimum) {
        Nexil_ClearCap(context, 245);
        Nexil_ClearCap(context, 246);
        Nexil_ClearCap(context, 219);
    }
}

/* The built-in EASE table is empty in this build, so the feature is switched off. */
static void ChooseEaseEntry(Nexil_Context* context)
{
    context->easeEntry = 0;
    context->featureDisable |= NEXIL_FEATURE_INTERNAL_EASE_DISABLED;
}

/* Identification comes first because it reloads the capability bits that the other steps test. The
   BIOS values are read before the identification block, which copies the ROM header offset, and
   the capability overrides come after the detection so that they act on its outcome. */
uint32_t Nexil_RunAsicInit(Nexil_Context* context)
{
    uint32_t result = IdentifyRevision(context);
    if (result != NEXIL_OK) {
        return result;
    }
    result = SetUpChip(context);
    if (result != NEXIL_OK) {
        return result;
    }
    Nexil_ApplyChipsetWorkarounds(context);
    if (Nexil_HasCap(context, NEXIL_CAP_TABLE_FORMAT)) {
        (void)Nexil_ReadBiosValues(context);
    }
    result = DetectWorkstation(context);
    if (result != NEXIL_OK) {
        return result;
    }
    Nexil_ApplyAspmPlatformRules(context);
    Nexil_ApplyCapabilityOverrides(context);
    FillIdentification(context);
    LimitSpArea(context);
    /* Null for a generation that has no such detection. */
    if (Nexil_Generation(context)->DetectHarvest != NULL) {
        result = Nexil_Generation(context)->DetectHarvest(context);
        if (result != NEXIL_OK) {
            return result;
        }
    }
    if (!Nexil_HasCap(context, NEXIL_CAP_SET_B) && !Nexil_HasCap(context, NEXIL_CAP_SET_C)) {
        (void)context->functions.SetupEcc(context);
    }
    /* The one case left out, no bit 132 and not the primary display, has its memory set up in
       Nexil_RunPostAsicInit, so the two conditions must be changed together. */
    if ((context->runFlags & NEXIL_RUN_PRIMARY_DISPLAY) != 0 ||
        Nexil_HasCap(context, NEXIL_CAP_TABLE_FORMAT)) {
        result = Nexil_SetupMemory(context);
        if (result != NEXIL_OK) {
            return result;
        }
    }
    if ((context->featureDisable & NEXIL_FEATURE_INTERNAL_EASE_DISABLED) == 0) {
        ChooseEaseEntry(context);
    }
    context->stepCounter = kStepCounterStart;
    if (Nexil_AsicInfoInitCount(context) >= 1 && Nexil_HasCap(context, 279)) {
        /* Otherwise the word keeps the 10000 given when the context was initialised. */
        context->timingWords[1] = 0;
    }
    return NEXIL_OK;
}

/* ---- post-initialisation ---- */

static uint32_t RunPostSteps(Nexil_Context* context)
{
    /* Bit 0 of the feature word makes this run skip the post. Its former value is kept because the
       code below may set it for the length of this call. */
    const uint32_t savedFeature = context->featureDisable & 1u;
    uint32_t result = NEXIL_OK;
    RunBusStep(context, 0);
    /* With neither bus state flag set the post is skipped, unless the feature bit forbids
       skipping. */
    if ((context->runFlags & (NEXIL_RUN_BUS_STATE_1 | NEXIL_RUN_BUS_STATE_3)) == 0 &&
        (context->featureDisable & NEXIL_FEATURE_ADAPTER_INIT_SKIP_DISABLED) == 0) {
        context->featureDisable |= 1u;
    }
    if ((context->featureDisable & 1u) == 0) {
        result = Nexil_PostAsic(context);
    } else {
        /* The skipped post is replaced by the generation's memory size set-up, whose outcome does
           not enter the result. */
        Nexil_Generation(context)->SetupMemorySize(context);
    }
    /* Clears the bit if the caller had it clear and leaves it if it was set, on failure of the
       post as well. */
    if (savedFeature == 0) {
        context->featureDisable &= ~1u;
    }
    return result;
}

uint32_t Nexil_RunPostAsicInit(Nexil_Context* context)
{
    uint32_t result = NEXIL_OK;
    /* Without bit 132 there is no post: a secondary adapter gets the memory set-up that
       Nexil_RunAsicInit left out, and the primary display adapter already had it. */
    if (!Nexil_HasCap(context, NEXIL_CAP_TABLE_FORMAT)) {
        if ((context->runFlags & NEXIL_RUN_PRIMARY_DISPLAY) == 0) {
            return Nexil_SetupMemory(context);
        }
        return NEXIL_OK;
    }
    context->postPhase = kPostPhase;
    (void)Nexil_NotifyHost(context, kNotifyBeforePost);
    if (context->chip.image == NULL) {
        return NEXIL_FAILED;
    }
    result = RunPostSteps(context);
    (void)Nexil_NotifyHost(context, kNotifyAfterPost);
    return result;
}

/* ---- finishing ---- */

enum { kLinkControl = 0x10, kAspmEnables = 0x3u, kPortIndexedControl = 0xA0 };

static void ClearAspmAt(Nexil_Context* context, uint32_t bus, uint32_t devfn, uint32_t capability)
{
    uint16_t control = 0;
    /* Capability 0 means none and is tested first, since the read would otherwise hit offset 0x10
       of the standard header. Nothing is written when both ASPM bits are already clear. */
    if (capability == 0 ||
        Nexil_ReadConfigAt(context, bus, devfn, capability + kLinkControl, 2, &control) !=
            NEXIL_OK ||
        (control & kAspmEnables) == 0) {
        return;
    }
    /* Clears the two ASPM bits and keeps the rest of Link Control: 0x0043 becomes 0x0040. */
    control = (uint16_t)(control & ~kAspmEnables);
    (void)Nexil_WriteConfigAt(context, bus, devfn, capability + kLinkControl, 2, &control);
}

static void TurnLinkPowerManagementOff(Nexil_Context* context)
{
    const NexilLocation* up = &context->locations[context->upstreamRecord];
    uint32_t capability = 0;
    /* Bits 216, 217 and 277 are all needed, and either of bits 204 and 9 is enough to leave the
       link alone. */
    if (!Nexil_HasCap(context, 216) || !Nexil_HasCap(context, 217) || !Nexil_HasCap(context, 277) ||
        Nexil_HasCap(context, 204) || Nexil_HasCap(context, NEXIL_CAP_LEGACY_PAIR)) {
        return;
    }
    if (up->bus != NEXIL_UNKNOWN) {
        ClearAspmAt(context, up->bus, up->devfn, up->capability);
    }
    if (Nexil_HasCap(context, NEXIL_CAP_SET_B)) {
        const uint32_t value = Nexil_ReadIndexedRegister14(context, kPortIndexedControl);
        /* Sets bit 16 and clears bits 8 to 15, so 0x1234 becomes 0x10034. An unchanged value is
           not written back. */
        const uint32_t wanted = (value | 0x10000u) & ~0xFF00u;
        if (wanted != value) {
            Nexil_WriteIndexedRegister14(context, kPortIndexedControl, wanted);
        }
    }
    /* The chip's own end of the link is looked up afresh at function 0 of its bus, as the location
       records describe the devices around it. */
    if (Nexil_FindCapabilityAt(context, context->chip.busNumber, 0, NEXIL_CAPABILITY_PCIE,
                               &capability) == NEXIL_OK) {
        ClearAspmAt(context, context->chip.busNumber, 0, capability);
    }
}

/* The link and gating steps run even when the generation's final steps failed, and the earlier
   error is the one returned. Set D lies outside Nexil_HasGenerationABC, so it takes the counter
   reset. */
uint32_t Nexil_RunFinish(Nexil_Context* context)
{
    const uint32_t result = Nexil_Generation(context)->RunFinalSteps(context);
    uint32_t closing = 0;
    TurnLinkPowerManagementOff(context);
    closing = Nexil_HasGenerationABC(context) ? Nexil_FinishGating(context)
                                              : Nexil_ResetGatingCounters(context);
    return result != NEXIL_OK ? result : closing;
}
