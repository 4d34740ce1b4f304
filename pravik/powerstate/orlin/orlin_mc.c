#include <stddef.h>

#include "pravik/powerstate/common/dpm_record.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/mc_firmware.h"
#include "pravik/powerstate/common/mc_register_table.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmcregtable.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/common/wmsetup_numbers.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/jostra/jostra_smc.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "orlin_mc";

_Static_assert(sizeof(ZylOrlinSmcMCRegisterTable) == 388, "the SMC MC register table is 388 bytes");

enum {
    kMemoryModuleRegister = 0x5CD,
    kSoftMCRegisterTable = 0x64,
    kSequencerCommand = 0xA9A,
    kSequencerAckShift = 8,
    kSequencerAckBits = 0xFF00,
    kRegisterSetInUse = 0xA7D,
    kRegisterSetBit = 1u << 16,
    kSetRegisters = 4,
    kSwitchToSet0 = 5,
    kSwitchToSet1 = 6,
    kSequencerDone = 10,
    kChannelBroadcast = 0xF,
    kCrtcEnable = 0x1B9C,
    kCrtcVBlank = 0x1BA3,
    kAllControllers = 0x3F,
    kControllers = 6,
    kDriverSetsOffset = offsetof(ZylOrlinSmcMCRegisterTable, data[2]),
    kDriverSets = 3,
    kRefreshRegister = 0x9EC,
    kTimingSource = 0x9DD,
    kTimingSource2 = 0x9DE,
    kBurstRegister = 0xA02,
    kMCIndex = 0xA91,
    kMCData = 0xA92,
    kMCUcodeVersionIndex = 0x9F,
    kFirstFirmwareVersion = 0x7E02,
    kMemoryType = 0xA80,
    kGDDR5 = 5
};

static uint32_t Swap32(uint32_t value)
{
    return ZYM_ByteSwap32(value);
}

static uint8_t MemoryModule(ZYM_HwMgr* hwMgr)
{
    return (uint8_t)(ZYM_ReadRegister(hwMgr, kMemoryModuleRegister) >> 16);
}

/* The register table's addresses. */

ZYLJOSTRA_TASK(TF_ZylOrlin_InitializeMCRegAddresses)
{
    ZYM_MCRegisterTable* table = &ZYM_StateTableRecordOf(hwMgr)->mcRegisterTable;
    uint32_t i;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    for (i = 0; i < ZYM_MCAddressPairs; ++i) {
        table->addresses[i] = ZYM_MCRegisterPartners[i];
    }
    table->addressCount = ZYM_MCAddressPairs;
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ReadVBIOSMCRegTable)
{
    ZYM_MCRegisterTable* table = &ZYM_StateTableRecordOf(hwMgr)->mcRegisterTable;
    WM_VantaCtrl_MClkRangeTable ranges;
    WM_Result result;
    uint32_t entry;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    result = WM_VantaCtrl_Quillet_GetMClKRangeTable(hwMgr, 0, MemoryModule(hwMgr), &ranges);
    if (result != WM_Result_OK) {
        return result;
    }
    table->entryCount = ranges.count < ZYM_MCRanges ? ranges.count : ZYM_MCRanges;
    for (entry = 0; entry < table->entryCount; ++entry) {
        ZYM_MCRegisterEntry* values = &table->entries[entry];
        uint32_t i;
        values->mclkMax = ranges.rangeWords[entry] & 0xFFFFFFu;
        WM_VantaCtrl_ProgramMemorySettings(hwMgr, values->mclkMax);
        for (i = 0; i < table->addressCount; ++i) {
            values->values[i] = ZYM_ReadRegister(hwMgr, table->addresses[i].live);
        }
    }
    table->validMask = ZYM_MCInUseMask(table);
    return WM_Result_OK;
}

/* The range of a clock: the first whose maximum is at or above it, else the last. */
static const ZYM_MCRegisterEntry* RangeOf(const ZYM_MCRegisterTable* table, uint32_t memoryClock)
{
    uint32_t i;
    for (i = 0; i < table->entryCount; ++i) {
        if (table->entries[i].mclkMax >= memoryClock) {
            return &table->entries[i];
        }
    }
    return &table->entries[table->entryCount - 1];
}

/* The values of the registers in use, big-endian, from the set's first word. */
static void FillSet(const ZYM_MCRegisterTable* table, const ZYM_MCRegisterEntry* entry,
                    uint32_t* set)
{
    uint32_t used = 0;
    uint32_t i;
    for (i = 0; i < table->addressCount; ++i) {
        if ((table->validMask & (1u << i)) != 0) {
            set[used++] = Swap32(entry->values[i]);
        }
    }
}

static void FillDriverSets(const ZYM_MCRegisterTable* table, const ZylJostraPowerState* state,
                           ZylOrlinSmcMCRegisterTable* image)
{
    FillSet(table, RangeOf(table, state->low.memoryClock), image->data[2]);
    FillSet(table, RangeOf(table, state->medium.memoryClock), image->data[3]);
    FillSet(table, RangeOf(table, state->high.memoryClock), image->data[4]);
}

static int HasRanges(const ZYM_MCRegisterTable* table, const char* failure)
{
    if (table->entryCount == 0) {
        WM_REPORT("(0 != pTable->num_entries)", failure);
        return 0;
    }
    return 1;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_PopulateMCRegTable)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    const ZYM_MCRegisterTable* table = &data->mcRegisterTable;
    ZylOrlinSmcMCRegisterTable image;
    const ZylJostraPowerState* boot;
    uint32_t i;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    boot = cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf((const ZYM_PowerState*)input));
    ZylJostra_WriteSoftRegister(hwMgr, kSoftMCRegisterTable, 1);
    KIVO_ZeroMemory(hwMgr->pKIVO, &image, (uint32_t)sizeof image);
    for (i = 0; i < table->addressCount; ++i) {
        if ((table->validMask & (1u << i)) != 0) {
            image.addresses[image.last].smc =
                (uint16_t)(table->addresses[i].smc >> 8 | table->addresses[i].smc << 8);
            image.addresses[image.last].live =
                (uint16_t)(table->addresses[i].live >> 8 | table->addresses[i].live << 8);
            ++image.last;
        }
    }
    if (!HasRanges(table, "Failed to initialize MCRegTable for boot state!")) {
        return WM_Result_Failed;
    }
    FillSet(table, RangeOf(table, boot->low.memoryClock), image.data[0]);
    FillSet(table, &table->entries[0], image.data[1]);
    FillDriverSets(table, boot, &image);
    return jostra_CopyBytesToSmc(hwMgr, data->jostra.mcRegisterTableStart, (const uint8_t*)&image,
                                 (uint32_t)sizeof image, data->jostra.smcRamLimit);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_UploadDriverMCRegisters)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    const ZYM_MCRegisterTable* table = &data->mcRegisterTable;
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    ZylOrlinSmcMCRegisterTable image;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    if (!HasRanges(table, "Failed to initialize MCRegTable for driver state!")) {
        return WM_Result_Failed;
    }
    KIVO_ZeroMemory(hwMgr->pKIVO, &image, (uint32_t)sizeof image);
    FillDriverSets(table, cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState)),
                   &image);
    return jostra_CopyBytesToSmc(hwMgr,
                                 (uint16_t)(data->jostra.mcRegisterTableStart + kDriverSetsOffset),
                                 (const uint8_t*)&image + kDriverSetsOffset,
                                 kDriverSets * sizeof image.data[0], data->jostra.smcRamLimit);
}

/* Sequencer handshakes. */

typedef struct ChannelSelect {
    uint32_t registers[2];
    uint32_t mask;
    uint32_t shift;
    uint32_t instances;
} ChannelSelect;

static ChannelSelect ChannelSelectOf(const ZYM_HwMgr* hwMgr)
{
    const ChannelSelect kOldest = {{0x828, 0x829}, 7u << 8, 8, 4};
    ChannelSelect later = {{0x800, 0x96F}, 3u << 4, 4, 2};
    if (hwMgr->hwRevision < 20) {
        return kOldest;
    }
    if (hwMgr->hwRevision >= 60) {
        later.instances = 1;
    }
    return later;
}

/* Every instance in turn; the selects are given back afterwards. */
WM_Result ZylOrlin_WaitForMCSequencer(ZYM_HwMgr* hwMgr, uint8_t command)
{
    const ChannelSelect select = ChannelSelectOf(hwMgr);
    const uint32_t saved[2] = {ZYM_ReadRegister(hwMgr, select.registers[0]),
                               ZYM_ReadRegister(hwMgr, select.registers[1])};
    WM_Result result = WM_Result_OK;
    uint32_t instance;
    uint32_t i;
    for (instance = 0; instance < select.instances; ++instance) {
        WM_Result waited;
        for (i = 0; i < 2; ++i) {
            ZYM_WriteRegisterField(hwMgr, select.registers[i], select.mask,
                                   instance << select.shift);
        }
        waited = ZYM_WaitOnRegister(hwMgr, kSequencerCommand,
                                    (uint32_t)command << kSequencerAckShift, kSequencerAckBits);
        result = result != WM_Result_OK ? result : waited;
    }
    for (i = 0; i < 2; ++i) {
        ZYM_WriteRegister(hwMgr, select.registers[i], saved[i]);
    }
    return result;
}

WM_Result ZylOrlin_WaitForVBlank(ZYM_HwMgr* hwMgr, uint32_t controllerMask)
{
    static const uint32_t kBases[kControllers] = {0, 0x300, 0x2600, 0x2900, 0x2C00, 0x2F00};
    uint32_t i;
    if (controllerMask > kAllControllers) {
        WM_REPORT("controllerMask >= 0 && controllerMask <= 0x3F", "Bad controller mask.");
        return WM_Result_BadInput;
    }
    for (i = 0; i < kControllers; ++i) {
        if ((controllerMask & (1u << i)) != 0 &&
            (ZYM_ReadRegister(hwMgr, kBases[i] + kCrtcEnable) & 1u) != 0) {
            return ZYM_WaitOnRegister(hwMgr, kBases[i] + kCrtcVBlank, 1, 1);
        }
    }
    return WM_Result_OK;
}

static uint32_t BootStrobe(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* boot)
{
    return ZYM_DpmRecordOf(hwMgr)->gddr5
               ? (uint32_t)ZylOrlin_GetStrobeModeFlags(hwMgr, boot->low.memoryClock) << 24
               : 0;
}

static WM_Result Keep(WM_Result first, WM_Result next)
{
    return first != WM_Result_OK ? first : next;
}

/* Idle memory, all channels, a vertical blank, then the sequencer takes the settings. */
static WM_Result StartRegisterSetSwitch(ZYM_HwMgr* hwMgr)
{
    const ChannelSelect select = ChannelSelectOf(hwMgr);
    WM_Result result = KIVO_WaitForMCIdle(hwMgr->pKIVO);
    ZYM_WriteRegister(hwMgr, select.registers[0], kChannelBroadcast);
    ZYM_WriteRegister(hwMgr, select.registers[1], kChannelBroadcast);
    result = Keep(result, ZylOrlin_WaitForVBlank(hwMgr, kAllControllers));
    ZYM_WriteRegister(hwMgr, kSequencerCommand, kSetRegisters);
    return Keep(result, ZylOrlin_WaitForMCSequencer(hwMgr, kSetRegisters));
}

static WM_Result SwitchRegisterSet(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* boot,
                                   uint32_t command, uint32_t setBit)
{
    const uint32_t strobe = BootStrobe(hwMgr, boot);
    WM_Result result = StartRegisterSetSwitch(hwMgr);
    ZYM_WriteRegister(hwMgr, kSequencerCommand, strobe | command);
    result = Keep(result, ZYM_WaitOnRegister(hwMgr, kRegisterSetInUse, setBit, kRegisterSetBit));
    ZYM_WriteRegister(hwMgr, kSequencerCommand, strobe | kSequencerDone);
    return Keep(result, ZylOrlin_WaitForMCSequencer(hwMgr, kSequencerDone));
}

ZYLJOSTRA_TASK(TF_ZylOrlin_SelectMCRegisterSet0)
{
    const ZYM_MCRegisterTable* table = &ZYM_StateTableRecordOf(hwMgr)->mcRegisterTable;
    uint32_t i;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    for (i = 0; i < table->addressCount; ++i) {
        ZYM_WriteRegister(hwMgr, table->addresses[i].smc,
                          ZYM_ReadRegister(hwMgr, table->addresses[i].live));
    }
    return SwitchRegisterSet(
        hwMgr, cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf((const ZYM_PowerState*)input)),
        kSwitchToSet0, 0);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_SelectMCRegisterSet1)
{
    const ZylJostraPowerState* boot;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (input == NULL) {
        return WM_Result_BadInput;
    }
    if ((ZYM_ReadRegister(hwMgr, kRegisterSetInUse) & kRegisterSetBit) != 0) {
        return WM_Result_OK;
    }
    boot = cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf((const ZYM_PowerState*)input));
    WM_VantaCtrl_ProgramMemorySettings(hwMgr, boot->low.memoryClock);
    return SwitchRegisterSet(hwMgr, boot, kSwitchToSet1, kRegisterSetBit);
}

/* Memory timing. */

uint32_t ZylOrlin_CalculateBurstTime(uint32_t gddr5, uint32_t engineClock, uint32_t memoryClock)
{
    uint32_t t;
    if (memoryClock / 2 == 0) {
        return 0;
    }
    t = (uint32_t)((uint64_t)engineClock * (gddr5 ? 4u : 8u) / (memoryClock / 2));
    if (t < 5) {
        return 0;
    }
    if (t < 8) {
        return t - 4;
    }
    return t / 2 < 18 ? t / 2 : 18;
}

WM_Result ZylHemro_ProgramMemoryTimingParameters(ZYM_HwMgr* hwMgr, const ZylJostraPowerState* state)
{
    const ZylJostraPerformanceLevel* levels[ZylJostra_LevelCount] = {&state->high, &state->medium,
                                                                     &state->low};
    static const uint32_t kTargets[ZylJostra_LevelCount][2] = {
        {0x9FE, 0xA01}, {0x9FD, 0xA00}, {0x9FC, 0x9FF}};
    const uint32_t saved = ZYM_ReadRegister(hwMgr, kTimingSource);
    const uint32_t saved2 = ZYM_ReadRegister(hwMgr, kTimingSource2);
    WM_Result result = WM_Result_OK;
    uint32_t i;
    ZYM_WriteRegisterField(
        hwMgr, kRefreshRegister, 0xFFFFFF00u,
        (uint32_t)ZylJostra_CalculateMemoryRefreshRate(hwMgr, state->low.engineClock) << 8 |
            (uint32_t)ZylJostra_CalculateMemoryRefreshRate(hwMgr, state->medium.engineClock) << 16 |
            (uint32_t)ZylJostra_CalculateMemoryRefreshRate(hwMgr, state->high.engineClock) << 24);
    for (i = 0; i < ZylJostra_LevelCount && result == WM_Result_OK; ++i) {
        result = WM_VantaCtrl_SetDRAMTiming(hwMgr, levels[i]->engineClock, levels[i]->memoryClock);
        if (result != WM_Result_OK) {
            WM_REPORT("result == WM_Result_OK", "Error calling VBIOS to set DRAM_TIMING.");
            break;
        }
        ZYM_WriteRegister(hwMgr, kTargets[i][0], ZYM_ReadRegister(hwMgr, kTimingSource));
        ZYM_WriteRegister(hwMgr, kTargets[i][1], ZYM_ReadRegister(hwMgr, kTimingSource2));
    }
    ZYM_WriteRegister(hwMgr, kTimingSource, saved);
    ZYM_WriteRegister(hwMgr, kTimingSource2, saved2);
    return result;
}

ZYLJOSTRA_TASK(TF_ZylOrlin_ProgramMemoryTimingParameters)
{
    const ZYM_PowerStatePair* pair = (const ZYM_PowerStatePair*)input;
    const uint32_t gddr5 = ZYM_DpmRecordOf(hwMgr)->gddr5;
    const ZylJostraPowerState* state;
    WM_Result result;
    ZYLORLIN_INPUT_TASK_ARGUMENTS();
    if (pair == NULL) {
        return WM_Result_BadInput;
    }
    state = cast_const_ZylJostraPowerState(ZYM_ConstBackEndPartOf(pair->newState));
    result = ZylHemro_ProgramMemoryTimingParameters(hwMgr, state);
    ZYM_WriteRegisterField(
        hwMgr, kBurstRegister, 0xFFFFFu << 5,
        ZylOrlin_CalculateBurstTime(gddr5, state->low.engineClock, state->low.memoryClock) << 5 |
            ZylOrlin_CalculateBurstTime(gddr5, state->medium.engineClock, state->medium.memoryClock)
                << 10 |
            ZylOrlin_CalculateBurstTime(gddr5, state->high.engineClock, state->high.memoryClock)
                << 15);
    return result;
}

/* MC firmware. */

WM_Result ZylOrlin_LoadMCFirmware(ZYM_HwMgr* hwMgr, const ZYM_MCFirmware* firmware)
{
    const ZYM_StateTableRecord* data = ZYM_StateTableRecordOf(hwMgr);
    const ZYM_MCLoad load = {data->mcProgrammingFlags, data->jostra.highestMemoryClock,
                             ZYM_WaitMCFirmwareLoaded};
    return ZYM_LoadMCFirmware(hwMgr, firmware, &load);
}

ZYLJOSTRA_TASK(TF_ZylOrlin_UploadMCFirmware)
{
    uint32_t version;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    if (hwMgr->hwRevision >= 60) {
        return WM_Result_OK;
    }
    ZYM_WriteRegister(hwMgr, kMCIndex, kMCUcodeVersionIndex);
    version = ZYM_ReadRegister(hwMgr, kMCData) & 0xFFFFu;
    if (version >= kFirstFirmwareVersion ||
        ((ZYM_ReadRegister(hwMgr, kMemoryType) >> 28) & 0xFu) != kGDDR5) {
        return WM_Result_OK;
    }
    return ZylOrlin_LoadMCFirmware(hwMgr, ZylOrlin_GetMCFirmware());
}
