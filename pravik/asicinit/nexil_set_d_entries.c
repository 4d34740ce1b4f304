/* Set D's entries on the initialisation path: the index/data pairs and the configuration
 * mirror the register primitives reach, the adapter set-up's golden list and tile tables, the
 * link, configuration and clock reads, the idle wait, the GPIO pin, and the unit status and
 * harvest the ASIC initialisation records. */
#include <stddef.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_function_table.h"
#include "pravik/asicinit/nexil_registers.h"
#include "pravik/asicinit/nexil_set_a.h"
#include "pravik/asicinit/nexil_set_d.h"

/* Supplies the register routines the core reaches through the context's function table, which
   Nexil_InstallSetDEntries fills. Indirect spaces sit behind an index register and the data
   register after it, and configuration space behind a select register and a window, so two
   accesses to the same pair or window must not interleave. The gfx routines share the engine
   selection in 0xC200; a caller that narrows it has to widen it again. What they read or copy from
   the ASIC record lands in context->gfx, context->setD and the run flags, where the final steps
   pick up part of it. */
enum {
    kTimeout = 3000,
    kMirrorSelect = 0x144C,
    kMirrorBase = 0x1000,
    kTileModeBase = 0x2644,
    kMacroTileBase = 0x2664,
    kUnitStatusBase = 0x31E6,
    kUnitStatusCount = 10,
    kCapAcp = 299
};

/* ---- the index/data pairs ---- */

static uint32_t ReadPair(Nexil_Context* context, uint32_t index, uint32_t address)
{
    /* The index goes first, because the data register shows whatever address was selected last;
       index 0x88 has its data at 0x89. */
    Nexil_WriteRegister(context, index, address);
    return Nexil_ReadRegister(context, index + 1);
}

static void WritePair(Nexil_Context* context, uint32_t index, uint32_t address, uint32_t value)
{
    Nexil_WriteRegister(context, index, address);
    Nexil_WriteRegister(context, index + 1, value);
}

static uint32_t ReadPort(Nexil_Context* context, uint32_t address)
{
    return ReadPair(context, 14, address);
}

static void WritePort(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePair(context, 14, address, value);
}

static uint32_t ReadSmc(Nexil_Context* context, uint32_t address)
{
    return ReadPair(context, 0x88, address);
}

static void WriteSmc(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePair(context, 0x88, address, value);
}

static uint32_t ReadSamu(Nexil_Context* context, uint32_t address)
{
    return ReadPair(context, 0x8802, address);
}

static void WriteSamu(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePair(context, 0x8802, address, value);
}

/* A second SAMU space with its own pair, 0x8800/0x8801, so an access here leaves the index of
   0x8802 alone. */
static uint32_t ReadSamuIndirect(Nexil_Context* context, uint32_t address)
{
    return ReadPair(context, 0x8800, address);
}

static void WriteSamuIndirect(Nexil_Context* context, uint32_t address, uint32_t value)
{
    WritePair(context, 0x8800, address, value);
}

/* Configuration dword reg of the function, through the mirror. */
static uint32_t ReadMirror(Nexil_Context* context, uint32_t function, uint32_t reg)
{
    uint32_t value = 0;
    /* The function number starts at bit 5, so function 2 selects 0x40; reg counts dwords from
       0x1000. */
    Nexil_WriteRegister(context, kMirrorSelect, function << 5);
    value = Nexil_ReadRegister(context, kMirrorBase + reg);
    /* The window goes back to function 0 for whoever uses it next; a read of function 0 has
       already left it there. */
    if (function != 0) {
        Nexil_WriteRegister(context, kMirrorSelect, 0);
    }
    return value;
}

static void WriteMirror(Nexil_Context* context, uint32_t function, uint32_t reg, uint32_t value)
{
    /* Writes also need bit 4, so function 1 selects 0x30. The select is then cleared even for
       function 0, because bit 4 would otherwise stay set. */
    Nexil_WriteRegister(context, kMirrorSelect, function << 5 | 0x10u);
    Nexil_WriteRegister(context, kMirrorBase + reg, value);
    Nexil_WriteRegister(context, kMirrorSelect, 0);
}

/* ---- the adapter set-up ---- */

static void SetupAdapterHook(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    /* Done before the record is tested, so a context without a record still gets this call and
       misses just the tile tables. */
    Nexil_ApplyGoldenRegisters(context);
    if (record == NULL) {
        return;
    }
    /* The version test sits in the loop condition, so a record older than version 4 writes
       nothing. The macro tile registers begin 0x20 above these, which leaves room for 32 tile
       modes; a larger count would run into them. */
    for (uint32_t i = 0; record->version >= 4 && i < record->tileModes.count; ++i) {
        Nexil_WriteRegister(context, kTileModeBase + i, Nexil_SetATileModeValue(context, i));
    }
    for (uint32_t i = 0; record->version >= 5 && i < record->macroTiles.count; ++i) {
        Nexil_WriteRegister(context, kMacroTileBase + i, record->macroTiles.values[i]);
    }
}

/* ---- link, configuration, clocks ---- */

static uint32_t GetPcieLinkCaps(Nexil_Context* context)
{
    return Nexil_PcieLinkCapsAt(context, 0x100100A4);
}

void Nexil_SetDCopyGfxConfig(Nexil_Context* context)
{
    const NexilAsicRecord* record = Nexil_AsicRecord(context);
    if (record != NULL) {
        context->gfx.addressConfig = record->addressConfig;
        context->rasterConfig[0] = record->rasterConfig;
        context->rasterConfig[1] = record->rasterConfig1;
        /* The product of all four counts: 4 units, 2 arrays, a fourth count of 1 and 2 engines
           give 16. Without a record the context keeps its earlier values. */
        context->gfx.unitTotal = record->unitsPerArray * record->arraysPerEngine *
                                 record->fourthCount * record->shaderEngines;
    }
}

static void ReadGfxConfig(Nexil_Context* context)
{
    Nexil_SetDCopyGfxConfig(context);
    Nexil_ReadRowSize(context);
    context->setD.saved14BD = Nexil_ReadRegister(context, 0x14BD);
}

static void ReadMemoryBusWidth(Nexil_Context* context)
{
    const uint32_t width = (Nexil_ReadRegister(context, 0x9D8) & 0x100u) != 0 ? 64 : 32;
    const uint32_t code = (Nexil_ReadRegister(context, 0x801) >> 12) & 0xFu;
    context->gfx.channelIndex[0] = code;
    context->gfx.channelIndex[1] = code;
    /* The code is a power of two: code 3 with bit 8 of 0x9D8 set gives 8 * 64 = 512, and code 0
       with it clear gives 32. */
    context->gfx.busWidth = (1u << code) * width;
}

static uint32_t GetReferenceClock(Nexil_Context* context)
{
    const uint32_t clock = context->bios.referenceClock;
    /* Bit 1 of the SMC register selects a quarter of the BIOS clock, so 10000 becomes 2500; the
       integer division drops a remainder. */
    return (ReadSmc(context, 0xC05001A0) & 0x2u) != 0 ? clock / 4 : clock;
}

static void ReadControllerStates(Nexil_Context* context)
{
    /* The two sources have opposite senses: an integrated part counts as on when bit 9 of 0x5D0 is
       clear, other parts when bit 0 of the SMC register is set. */
    const uint32_t display = Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)
                                 ? (Nexil_ReadRegister(context, 0x5D0) & 0x200u) == 0
                                 : ReadSmc(context, 0xC0500140) & 1u;
    const uint32_t gfx = Nexil_ReadRegister(context, 0x30C0) & 1u;
    /* Both flags are cleared before being set again, so a state that has gone away since the last
       call is dropped while the other run flags survive. */
    context->runFlags = (context->runFlags & ~(NEXIL_RUN_BUS_STATE_1 | NEXIL_RUN_BUS_STATE_11)) |
                        (display != 0 ? NEXIL_RUN_BUS_STATE_1 : 0) |
                        (gfx != 0 ? NEXIL_RUN_BUS_STATE_11 : 0);
}

static uint32_t ReadGpioPin(Nexil_Context* context, uint32_t pin, uint8_t* level)
{
    return Nexil_ReadGpioPinAt(context, 0x184, 0x185, pin, level);
}

/* ---- shader engines, idle, unit status, harvest ---- */

uint32_t Nexil_SetDSelectShaderEngine(Nexil_Context* context, uint32_t engine, uint32_t array)
{
    /* Bit 31 addresses all engines, bit 29 all arrays, and bit 30 is set in every form. Engine 1
       with array 0 gives 0x40010000; engine 1 with all arrays gives 0x60010000. */
    uint32_t value = 0;
    if (engine == NEXIL_UNKNOWN) {
        value = array == NEXIL_UNKNOWN ? NEXIL_SET_D_SELECT_ALL : 0xC0000000u | array << 8;
    } else {
        value = array == NEXIL_UNKNOWN ? 0x60000000u | engine << 16
                                       : 0x40000000u | engine << 16 | array << 8;
    }
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, value);
    return 0;
}

uint32_t Nexil_SetDWaitForGfxIdle(Nexil_Context* context)
{
    /* The waits are chained with &&, so the first one to fail ends the check and the later
       registers are not polled. */
    return Nexil_WaitForRegister(context, 0x2004, 0x80000000u, 0, NEXIL_WAIT_EQUAL, kTimeout, 1) ==
                       NEXIL_OK &&
                   Nexil_WaitForRegister(context, 0x340D, 1, 1, NEXIL_WAIT_EQUAL, kTimeout, 5) ==
                       NEXIL_OK &&
                   Nexil_WaitForRegister(context, 0x360D, 1, 1, NEXIL_WAIT_EQUAL, kTimeout, 6) ==
                       NEXIL_OK
               ? 1u
               : 0u;
}

void Nexil_SetDRecordUnitStatus(Nexil_Context* context)
{
    for (uint32_t e = 0; e < Nexil_EngineCount(context); ++e) {
        for (uint32_t a = 0; a < Nexil_ArrayCount(context); ++a) {
            uint32_t word = 0;
            (void)Nexil_SetDSelectShaderEngine(context, e, a);
            for (uint32_t k = 0; k < kUnitStatusCount; ++k) {
                /* Each of the ten registers gives its bit 0 to bit k of the word, so units 0 and 3
                   alone give 0x009. */
                word |= (Nexil_ReadRegister(context, kUnitStatusBase + k) & 1u) << k;
            }
            context->setD.unitStatus[e][a] = word;
        }
    }
    /* Without this, later accesses through the selection would still be aimed at the last array
       visited. */
    Nexil_WriteRegister(context, NEXIL_SET_D_SELECT, NEXIL_SET_D_SELECT_ALL);
}

/* Register reg masked with mask when its bit 0 is set, else 0. */
static uint32_t WhenEnabled(Nexil_Context* context, uint32_t reg, uint32_t mask)
{
    const uint32_t value = Nexil_ReadRegister(context, reg);
    return (value & 1u) != 0 ? value & mask : 0;
}

uint32_t Nexil_SetDDetectHarvest(Nexil_Context* context)
{
    NexilGfxState* gfx = &context->gfx;
    /* Set A's detection runs first and its result is returned unchanged; the tests below add flags
       but do not alter that result. */
    const uint32_t result = Nexil_SetADetectHarvest(context);
    /* The upper half of 0xF003 counts only while its bit 0 is set, whereas any bit of 0xF004
       counts. 0x00020001 in 0xF003 raises the flag, 0x00020000 does not. */
    if ((WhenEnabled(context, 0xF003, 0xFFFF0000u) | Nexil_ReadRegister(context, 0xF004)) != 0) {
        gfx->harvestFlags |= NEXIL_HARVEST_BACK_ENDS;
    }
    if (((Nexil_ReadRegister(context, 0x2240) & 1u) | Nexil_ReadRegister(context, 0x2241)) != 0) {
        gfx->harvestFlags |= NEXIL_HARVEST_UNITS_2240;
    }
    if (Nexil_HasCap(context, kCapAcp)) {
        const uint32_t acp = Nexil_ReadRegister(context, 0x528E);
        /* Bits 4:1 matter only when bit 0 is set. 0x1F changes nothing, 0x17 raises the flag but
           keeps the capability, and 0x0F raises the flag and clears the capability, after which
           AcpClockStep returns without setting a clock. */
        if ((acp & 1u) != 0) {
            if ((acp & 0x1Eu) != 0x1Eu) {
                gfx->harvestFlags |= NEXIL_HARVEST_ACP;
            }
            if ((acp & 0x10u) == 0) {
                Nexil_ClearCap(context, kCapAcp);
            }
        }
    }
    return result;
}

/* ---- the installer ---- */

void Nexil_InstallSetDEntries(Nexil_Context* context)
{
    NexilAsicFunctionTable* table = &context->functions;
    table->GetPcieLinkCaps = GetPcieLinkCaps;
    /* Integrated parts keep whatever the table already held for these two entries at this point. */
    if (!Nexil_HasCap(context, NEXIL_CAP_INTEGRATED)) {
        table->ReadGfxConfig = ReadGfxConfig;
        table->ReadMemoryBusWidth = ReadMemoryBusWidth;
    }
    table->GetReferenceClock = GetReferenceClock;
    table->GetTileModeValue = Nexil_SetATileModeValue;
    table->SelectShaderEngine = Nexil_SetDSelectShaderEngine;
    table->SetupAdapterHook = SetupAdapterHook;
    table->ReadControllerStates = ReadControllerStates;
    table->WaitForGfxIdle = Nexil_SetDWaitForGfxIdle;
    table->ReadIndirectSpaceA = ReadSamu;
    table->WriteIndirectSpaceA = WriteSamu;
    /* SamuClockStep goes through this pair of entries to set a bit in SAMU indirect register 1. */
    table->ReadIndirectSpaceB = ReadSamuIndirect;
    table->WriteIndirectSpaceB = WriteSamuIndirect;
    /* Despite the 80 in the entry names, these routines use the pair 0x88/0x89. */
    table->ReadIndexedRegister80Hook = ReadSmc;
    table->WriteIndexedRegister80Hook = WriteSmc;
    table->ReadIndexedRegisterHook = ReadPort;
    table->WriteIndexedRegisterHook = WritePort;
    table->ReadSelectedRegisterHook = ReadMirror;
    table->WriteSelectedRegisterHook = WriteMirror;
    table->ReadGpioPin = ReadGpioPin;
}
