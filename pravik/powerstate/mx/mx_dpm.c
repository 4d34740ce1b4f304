/* Engine-clock and multimedia DPM of the Mx APUs: the level records of the DPM table, the level
 * range of each new state and the forced levels. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmmastertables.h"
#include "pravik/powerstate/common/wmtrace.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "pravik/powerstate/mx/mx_smu.h"

/* Builds the DPM table as a byte image in the private data and copies pieces of it to the SMC,
   mostly through tasks listed in master tables. Enabling fills the graphics records from the
   engine-clock source, marks a boot level and writes the multimedia blocks. A state change turns
   the state's clocks into lowestValid and highestValid, and the tasks after that set per-level
   bytes for the range, upload the records and send the matching enable mask. Tasks hand results to
   each other through the image and the private data, so their order in the tables matters. */
static const char kModule[] = "mx_hwmgr";

/* TASK supplies the common task signature; the bodies rely on its parameter names hwMgr, input,
   output, scratch and resultSoFar. */
#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS

/* kTopSetLevel is the highest bit the forcing functions look at in the enable mask, so levels 0 to
   7 can be forced. */
enum { kTopSetLevel = 7, kBatteryUpHysteresis = 40, kFewDisplays = 3 };

#define kDeepSleepCap ZYM_CAP(2, 6)
#define kDfsBypassCap ZYM_CAP(3, 20)
#define kQvxDpmCap ZYM_CAP(2, 28)

/* Bypass codes. */

uint32_t ZylMx_GetDfsBypassCode(ZYM_HwMgr* hwMgr, uint32_t clock)
{
    /* Rows pair a clock with its bypass code, in descending clock order. The multimedia table
       below gives other codes to some clocks: 20000 is code 6 here and 7 there, so the two tables
       cannot stand in for each other. */
    static const WM_BypassCode kCodes[] = {
        {40000, 3}, {30000, 2}, {26600, 7}, {20000, 6}, {10000, 8}};
    return ZYM_IsCapSet(hwMgr, kDfsBypassCap) ? WM_DfsBypassCode(clock, kCodes, WM_COUNT(kCodes))
                                              : 0;
}

uint32_t ZylMx_GetMultimediaDfsBypassCode(ZYM_HwMgr* hwMgr, uint32_t clock)
{
    static const WM_BypassCode kCodes[] = {
        {40000, 3}, {30000, 2}, {20000, 7}, {15000, 6}, {10000, 8}};
    return ZYM_IsCapSet(hwMgr, kDfsBypassCap) ? WM_DfsBypassCode(clock, kCodes, WM_COUNT(kCodes))
                                              : 0;
}

/* The post divider the video BIOS gives a clock; 2 when it gives none. */
static WM_Result PostDivider(ZYM_HwMgr* hwMgr, uint32_t clock, uint8_t* divider)
{
    WM_VantaCtrl_EngineClockDividers dividers = {0, 0, 0, 0, 0};
    const WM_Result result = WM_VantaCtrl_ComputeEngineClockDividers(hwMgr, clock, &dividers);
    *divider = (uint8_t)dividers.postDivider;
    /* The result is passed back for the caller to judge: graphics levels ignore it, while
       multimedia levels give up on their block. */
    return result;
}

/* The engine-clock source: the dependency table on the engine clock (VIDs) where it has
 * entries, else the system info's mapping table (voltage indices). */

static const ZYM_ClockVoltageEntry* DependencyEntries(ZYM_HwMgr* hwMgr)
{
    /* The entries lie directly behind the table header, hence table + 1. An empty table counts as
       absent, so callers need only test the returned pointer for NULL. */
    const ZYM_ClockVoltageDependencyTable* table =
        hwMgr->dynamicStateInformation.VddcDependencyOnSCLK;
    return table != NULL && table->count != 0
               ? (const ZYM_ClockVoltageEntry*)(const void*)(table + 1)
               : NULL;
}

/* Count, clock and VID are each looked up through DependencyEntries, so an index below this count
   addresses the same source in SourceClock and SourceVid. */
static uint32_t SourceCount(ZYM_HwMgr* hwMgr)
{
    return DependencyEntries(hwMgr) != NULL
               ? hwMgr->dynamicStateInformation.VddcDependencyOnSCLK->count
               : ZylMx_PrivateDataOf(hwMgr)->sysinfo.sclkVoltageMappingTable.numMaxDPMEntries;
}

static uint32_t SourceClock(ZYM_HwMgr* hwMgr, uint32_t i)
{
    const ZYM_ClockVoltageEntry* dependency = DependencyEntries(hwMgr);
    return dependency != NULL
               ? dependency[i].clock
               : ZylMx_PrivateDataOf(hwMgr)->sysinfo.sclkVoltageMappingTable.entries[i].engineClock;
}

/* Gives a VID from either source: the dependency entry's low byte directly, or the mapping entry's
   voltage index after conversion. Callers can then treat both alike. */
static uint32_t SourceVid(ZYM_HwMgr* hwMgr, uint32_t i)
{
    const ZYM_ClockVoltageEntry* dependency = DependencyEntries(hwMgr);
    const ApuSclkVoltageTable* map = &ZylMx_PrivateDataOf(hwMgr)->sysinfo.sclkVoltageMappingTable;
    return dependency != NULL ? dependency[i].voltage & 0xFFu
                              : ZylMx_ConvertVoltageIndexToVid(hwMgr, map->entries[i].voltageIndex);
}

/* A dependency VID goes through its voltage index to the VID the map holds for it. */
static uint32_t SourceMinNbVoltage(ZYM_HwMgr* hwMgr, uint32_t i)
{
    uint32_t vid = SourceVid(hwMgr, i);
    /* Only dependency VIDs need the round trip; a VID from the mapping table already came out of a
       voltage index. */
    if (DependencyEntries(hwMgr) != NULL) {
        vid = ZylMx_ConvertVoltageIndexToVid(hwMgr, ZylMx_ConvertVidToVoltageIndex(hwMgr, vid));
    }
    return ZylMx_VoltageOfVid(vid);
}

/* A threshold of 0 means no limit, and a voltage equal to the threshold still passes. */
static int AboveThreshold(const ZylMxPrivateData* data, uint32_t voltage)
{
    return data->highVoltageThreshold != 0 && voltage > data->highVoltageThreshold;
}

/* Graphics levels of the image. */

static uint32_t LevelField(uint32_t level, uint32_t field)
{
    /* Byte offset from the start of the DPM table, not an address: for level 2 it is the start of
       the records plus two record sizes plus the field. Adding dpmTableStart gives the place in
       SMC RAM. */
    return MxDpm_GraphicsLevels + MxDpm_GraphicsLevelSize * level + field;
}

static uint8_t* LevelByte(ZylMxPrivateData* data, uint32_t level, uint32_t field)
{
    return &data->dpmTable[LevelField(level, field)];
}

/* Read back from the image, so it holds the number of filled records only after
   TF_ZylMx_InitGraphicsLevels has run. */
static uint32_t LevelCount(const ZylMxPrivateData* data)
{
    return data->dpmTable[MxDpm_GraphicsLevelCount];
}

/* Levels past the eighth have no record, targets past the fifth take the fifth's. */
static void FillGraphicsLevel(ZYM_HwMgr* hwMgr, uint32_t i)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t target = data->activityTarget[i < ZylMx_MaxLevels ? i : ZylMx_MaxLevels - 1];
    const uint32_t clock = SourceClock(hwMgr, i);
    (void)PostDivider(hwMgr, clock, LevelByte(data, i, MxLevel_SclkDivider));
    ZylMx_PutDpmDword(data, LevelField(i, MxLevel_SclkFrequency), clock);
    *LevelByte(data, i, MxLevel_VoltageDownHysteresis) = (uint8_t)data->keys.voltageDropThreshold;
    ZylMx_PutDpmDword(data, LevelField(i, MxLevel_MinNbVoltage), SourceMinNbVoltage(hwMgr, i));
    ZylMx_PutDpmWord(data, LevelField(i, MxLevel_ActivityTarget), (uint16_t)target);
    *LevelByte(data, i, MxLevel_EnabledForThrottle) = 1;
}

static TASK(TF_ZylMx_InitGraphicsLevels)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t sources = SourceCount(hwMgr);
    uint32_t count = 0;
    uint32_t i;
    UNUSED();
    /* Levels are taken in source order until the source ends, the records run out or a voltage
       passes the threshold. The first entry that is too high ends the loop, so later entries are
       dropped even if they would fit, and level i always matches source entry i. */
    while (count < sources && count < ZylMx_GraphicsLevels &&
           !AboveThreshold(data, ZylMx_VoltageOfVid(SourceVid(hwMgr, count)))) {
        FillGraphicsLevel(hwMgr, count);
        ++count;
    }
    data->dpmTable[MxDpm_GraphicsLevelCount] = (uint8_t)count;
    /* An empty set of levels is reported but does not stop the master table;
       TF_ZylMx_FindValidLevelRange is the task that later fails on it. */
    if (count == 0) {
        WM_REPORT("(pData->GraphicsDpmLevelCount > 0)", "Invalid number of hardware powerlevel!");
    }
    /* Every record is cleared, not just the filled ones, so that no level is active until
       TF_ZylMx_ProgramBootupState enables the boot level. */
    for (i = 0; i < ZylMx_GraphicsLevels; ++i) {
        *LevelByte(data, i, MxLevel_EnabledForActivity) = 0;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylMx_ProgramBootupState)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t boot = 0;
    uint32_t i;
    UNUSED();
    if (SourceCount(hwMgr) == 0) {
        WM_REPORT("(pTable->numMaxDPMEntries > 0)", "Invalid number of hardware powerlevel!");
    }
    /* Searches downwards for a level whose clock equals the boot clock exactly. With levels 30000,
       40000 and 50000 and a boot clock of 40000, i stops at 2 and boot becomes 1; without a match
       boot stays 0. */
    for (i = LevelCount(data); i > 0; --i) {
        if (SourceClock(hwMgr, i - 1) == data->bootLevel.engineClock) {
            boot = i - 1;
            break;
        }
    }
    /* Goes into the image only. TF_ZylMx_UploadGraphicsLevels does not cover this byte, which
       TF_ZylMx_ProgramGraphicsBootLevel writes separately. */
    data->dpmTable[MxDpm_GraphicsBootLevel] = (uint8_t)boot;
    *LevelByte(data, boot, MxLevel_EnabledForActivity) = 1;
    return WM_Result_OK;
}

static TASK(TF_ZylMx_SetDfsBypassForLevels)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t i;
    UNUSED();
    /* Needs the level count from TF_ZylMx_InitGraphicsLevels and must come before the upload, or
       the codes stay in the image. */
    for (i = 0; i < LevelCount(data); ++i) {
        *LevelByte(data, i, MxLevel_ClkBypassCntl) =
            (uint8_t)ZylMx_GetDfsBypassCode(hwMgr, SourceClock(hwMgr, i));
    }
    return WM_Result_OK;
}

static TASK(TF_ZylMx_UploadGraphicsLevels)
{
    WM_Result result;
    UNUSED();
    /* Sends all the records, used or not, and the count only once they have arrived, so a failed
       record upload leaves the old count in place. */
    result = ZylMx_UploadDpmTable(hwMgr, MxDpm_GraphicsLevels,
                                  MxDpm_GraphicsLevelSize * ZylMx_GraphicsLevels);
    return result == WM_Result_OK ? ZylMx_UploadDpmTable(hwMgr, MxDpm_GraphicsLevelCount, 1)
                                  : result;
}

/* Multimedia levels. */

/* Where a block's levels go in the DPM table. */
typedef struct MultimediaPlace {
    /* The count, interval and levels fields are offsets into the DPM table; recordSize is in
       bytes. */
    uint32_t count;
    uint32_t interval;
    uint32_t levels;
    uint32_t recordSize;
} MultimediaPlace;

static WM_Result UploadMultimedia(ZYM_HwMgr* hwMgr, const MultimediaPlace* place, uint32_t count)
{
    /* Count and interval are single-byte writes, followed by the whole array of
       ZylMx_MultimediaLevels records, including those past count. The first failure skips the
       remaining writes. */
    WM_Result result = ZylMx_WriteDpmByte(hwMgr, place->count, (uint8_t)count);
    if (result == WM_Result_OK) {
        result = ZylMx_WriteDpmByte(hwMgr, place->interval, 1);
    }
    return result == WM_Result_OK ? ZylMx_UploadDpmTable(hwMgr, place->levels,
                                                         place->recordSize * ZylMx_MultimediaLevels)
                                  : result;
}

/* Reports the message and returns the result unchanged, so a caller can report and return in one
   statement. */
static WM_Result DividerFailed(WM_Result result, const char* message)
{
    WM_REPORT("(WM_Result_OK == result)", message);
    return result;
}

/* One record of a single-clock block: frequency, minimum NB voltage, divider, bypass code. */
static WM_Result FillClockLevel(ZYM_HwMgr* hwMgr, uint32_t record, uint32_t clock, uint32_t voltage,
                                int bypass)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    /* A record is eight bytes: clock at 0, voltage at 4, divider at 6 and bypass code at 7. The
       other fields are filled even when the divider lookup fails, but the caller then returns
       before any upload. */
    const WM_Result result = PostDivider(hwMgr, clock, &data->dpmTable[record + 6]);
    ZylMx_PutDpmDword(data, record, clock);
    ZylMx_PutDpmWord(data, record + 4, (uint16_t)voltage);
    data->dpmTable[record + 7] =
        bypass ? (uint8_t)ZylMx_GetMultimediaDfsBypassCode(hwMgr, clock) : 0;
    return result;
}

static const ZYM_QVXClockVoltageEntry* QvxEntries(const ZYM_CountedTable* table)
{
    return (const ZYM_QVXClockVoltageEntry*)(const void*)(table + 1);
}

/* A record for two clocks: vclk at 0, dclk at 4, their shared voltage at 8, the dividers at 10 and
   11 and the bypass codes at 12 and 13. Each clock needs its own divider, and the message tells
   which lookup failed. */
static WM_Result FillQvxLevel(ZYM_HwMgr* hwMgr, uint32_t i, const ZYM_QVXClockVoltageEntry* entry)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t record = MxDpm_QvxLevels + MxDpm_QvxLevelSize * i;
    WM_Result result;
    ZylMx_PutDpmDword(data, record, entry->vclk);
    ZylMx_PutDpmDword(data, record + 4, entry->dclk);
    ZylMx_PutDpmWord(data, record + 8, (uint16_t)entry->voltage);
    data->dpmTable[record + 12] = (uint8_t)ZylMx_GetMultimediaDfsBypassCode(hwMgr, entry->vclk);
    data->dpmTable[record + 13] = (uint8_t)ZylMx_GetMultimediaDfsBypassCode(hwMgr, entry->dclk);
    result = PostDivider(hwMgr, entry->vclk, &data->dpmTable[record + 10]);
    if (result != WM_Result_OK) {
        return DividerFailed(result, "can not find divide id for Vclk clock");
    }
    result = PostDivider(hwMgr, entry->dclk, &data->dpmTable[record + 11]);
    return result != WM_Result_OK ? DividerFailed(result, "can not find divide id for Dclk clock")
                                  : result;
}

static TASK(TF_ZylMx_PopulateQVXTable)
{
    static const MultimediaPlace kPlace = {MxDpm_QvxLevelCount, MxDpm_QvxInterval, MxDpm_QvxLevels,
                                           MxDpm_QvxLevelSize};
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.qvxClockVoltageTable;
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t count = 0;
    UNUSED();
    /* A board without such a table is not an error: the task succeeds and writes nothing to the
       SMC. */
    if (table == NULL || table->count == 0) {
        return WM_Result_OK;
    }
    /* The table's voltage is compared with the threshold as it stands, without the VID conversion
       graphics levels need. As there, the first entry over the limit ends the list. */
    for (; count < table->count && count < ZylMx_MultimediaLevels &&
           !AboveThreshold(data, QvxEntries(table)[count].voltage);
         ++count) {
        /* One failed level abandons the block: the image may hold some new records, but neither
           they nor a count are uploaded. */
        const WM_Result result = FillQvxLevel(hwMgr, count, &QvxEntries(table)[count]);
        if (result != WM_Result_OK) {
            return result;
        }
    }
    return UploadMultimedia(hwMgr, &kPlace, count);
}

/* A single-clock block's table: the clock and voltage of entry i. */
typedef struct ClockTable {
    uint32_t count;
    const uint32_t* words; /* the first entry's first word */
    uint32_t stride;       /* words per entry */
    /* This and voltageWord are word positions within an entry, so one loop can read tables whose
       entries differ in size. */
    uint32_t clockWord;
    uint32_t voltageWord;
} ClockTable;

/* Constant description of one block, letting QVN, SAMU and ACP share PopulateSingleClock. Each
   task keeps its own static instance with its offsets and message. */
typedef struct SingleClockBlock {
    MultimediaPlace place;
    int limitedAndBypassed; /* ACP: every entry, no bypass code */
    const char* dividerFailure;
} SingleClockBlock;

static WM_Result PopulateSingleClock(ZYM_HwMgr* hwMgr, const SingleClockBlock* block,
                                     const ClockTable* table)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    uint32_t count = 0;
    for (; count < table->count && count < ZylMx_MultimediaLevels; ++count) {
        /* Steps by words rather than by a struct type: with a stride of 2, entry 3 starts at word
           6, and its clock and voltage are found at clockWord and voltageWord from there. */
        const uint32_t* entry = table->words + table->stride * count;
        const uint32_t record = block->place.levels + block->place.recordSize * count;
        WM_Result result;
        /* With the flag at 0 the threshold is not consulted, and entries are limited only by the
           table's end and ZylMx_MultimediaLevels. */
        if (block->limitedAndBypassed && AboveThreshold(data, entry[table->voltageWord])) {
            break;
        }
        result = FillClockLevel(hwMgr, record, entry[table->clockWord], entry[table->voltageWord],
                                block->limitedAndBypassed);
        if (result != WM_Result_OK) {
            return DividerFailed(result, block->dividerFailure);
        }
    }
    return UploadMultimedia(hwMgr, &block->place, count);
}

/* Returns 0 for a missing or empty table and then leaves out untouched, so the descriptor may be
   used only after a nonzero return. */
static int ClockTableOf(const ZYM_CountedTable* table, uint32_t stride, uint32_t clockWord,
                        ClockTable* out)
{
    if (table == NULL || table->count == 0) {
        return 0;
    }
    out->count = table->count;
    out->words = (const uint32_t*)(const void*)(table + 1);
    out->stride = stride;
    out->clockWord = clockWord;
    /* Takes the voltage to be the last word of an entry; a table laid out otherwise cannot be
       described by this helper. */
    out->voltageWord = stride - 1;
    return 1;
}

static TASK(TF_ZylMx_PopulateQVNTable)
{
    static const SingleClockBlock kBlock = {
        {MxDpm_QvnLevelCount, MxDpm_QvnInterval, MxDpm_QvnLevels, MxDpm_MultimediaLevelSize},
        1,
        "can not find divide id for Vclk clock"};
    ClockTable table;
    UNUSED();
    /* The clock is taken from word 1 of the entry, unlike the SAMU and ACP tables, which keep it
       in word 0. */
    return ClockTableOf(hwMgr->dynamicStateInformation.qvnClockVoltageTable,
                        sizeof(ZYM_QVNClockVoltageEntry) / 4, 1, &table)
               ? PopulateSingleClock(hwMgr, &kBlock, &table)
               : WM_Result_OK;
}

static int MmClockTableOf(const ZYM_MMClockVoltageTable* table, ClockTable* out)
{
    /* The cast relies on the table beginning with its count and the entries following at once, as
       in ZYM_CountedTable. */
    return ClockTableOf((const ZYM_CountedTable*)(const void*)table,
                        sizeof(ZYM_ClockVoltageEntry) / 4, 0, out);
}

static TASK(TF_ZylMx_PopulateSAMUTable)
{
    static const SingleClockBlock kBlock = {
        {MxDpm_SamuLevelCount, MxDpm_SamuInterval, MxDpm_SamuLevels, MxDpm_MultimediaLevelSize},
        1,
        "can not find divide id for Vclk clock"};
    ClockTable table;
    UNUSED();
    return MmClockTableOf(hwMgr->dynamicStateInformation.samuClockVoltageTable, &table)
               ? PopulateSingleClock(hwMgr, &kBlock, &table)
               : WM_Result_OK;
}

static TASK(TF_ZylMx_PopulateACPTable)
{
    static const SingleClockBlock kBlock = {
        {MxDpm_AcpLevelCount, MxDpm_AcpInterval, MxDpm_AcpLevels, MxDpm_MultimediaLevelSize},
        0,
        "can not find divide id for ACP clock"};
    ClockTable table;
    UNUSED();
    return MmClockTableOf(hwMgr->dynamicStateInformation.acpClockVoltageTable, &table)
               ? PopulateSingleClock(hwMgr, &kBlock, &table)
               : WM_Result_OK;
}

/* State changes; the input is a ZYM_PowerStatePair. */

static const ZylMxPowerState* NewState(const void* input)
{
    return ZylMx_ConstStateOf(((const ZYM_PowerStatePair*)input)->newState);
}

/* None before the first change. */
static const ZylMxPowerState* CurrentState(const void* input)
{
    const ZYM_PowerState* current = ((const ZYM_PowerStatePair*)input)->currentState;
    return current != NULL ? ZylMx_ConstStateOf(current) : NULL;
}

static uint32_t TopLevelClock(const ZylMxPowerState* state)
{
    /* The count is clamped to the size of the levels array. A state with no levels yields the
       clock of entry 0 instead of indexing at -1. */
    const uint32_t count =
        state->levelCount < ZylMx_MaxLevels ? state->levelCount : ZylMx_MaxLevels;
    return state->levels[count > 0 ? count - 1 : 0].engineClock;
}

/* The range of source levels the state's clocks span; a state between two levels takes the
 * nearer one. The state is kept as the last one set. */
static TASK(TF_ZylMx_FindValidLevelRange)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const ZylMxPowerState* next = NewState(input);
    const uint32_t count = LevelCount(data);
    const uint32_t low = next->levels[0].engineClock;
    const uint32_t high = TopLevelClock(next);
    uint32_t lowest = 0;
    uint32_t highest = count;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Copied before the checks below, so the state is remembered even when the task fails. */
    data->lastState = *next;
    /* Also protects the loop below, where count - 1 would wrap around for an unsigned count of 0. */
    if (count == 0) {
        WM_REPORT("(pData->GraphicsDpmLevelCount > 0)", "Invalid number of hardware powerlevel!");
        return WM_Result_Failed;
    }
    /* Finds the first level at or above the low clock, stopping at the last level when all are
       slower. Both scans expect source clocks in ascending order. */
    while (lowest < count - 1 && SourceClock(hwMgr, lowest) < low) {
        ++lowest;
    }
    /* While scanning, highest is one past the candidate level, so the unsigned value can reach 0
       without wrapping; the step after the loop turns it into an index. If every level is faster
       than the high clock, it becomes level 0. */
    while (highest > 0 && SourceClock(hwMgr, highest - 1) > high) {
        --highest;
    }
    highest = highest > 0 ? highest - 1 : 0;
    /* The scans cross when the state falls between two levels. With levels 30000, 40000 and 50000
       and both clocks at 43000, lowest is 2 and highest is 1; the distances are 3000 and 7000, so
       both become 1. A tie goes to the lower level. */
    if (lowest > highest) {
        if (low - SourceClock(hwMgr, highest) <= SourceClock(hwMgr, lowest) - high) {
            lowest = highest;
        } else {
            highest = lowest;
        }
    }
    data->lowestValid = lowest;
    data->highestValid = highest;
    return WM_Result_OK;
}

static TASK(TF_ZylMx_ProgramBootLevelDfsBypass)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t boot = data->dpmTable[MxDpm_GraphicsBootLevel];
    /* A state that does not need the bypass gets code 0 for the boot level, which leaves the code
       in the image as it was. */
    const uint8_t code =
        NewState(input)->needDfsBypass ? *LevelByte(data, boot, MxLevel_ClkBypassCntl) : 0;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    if (!ZYM_IsCapSet(hwMgr, kDfsBypassCap)) {
        return WM_Result_OK;
    }
    /* Writes this one byte straight to SMC RAM, so dpmTableStart has to be added to the table
       offset. */
    return ZylMx_CopyBytesToSmc(hwMgr,
                                data->dpmTableStart + LevelField(boot, MxLevel_ClkBypassCntl),
                                &code, 1, data->smcRamLimit);
}

static int RangeValid(const ZylMxPrivateData* data)
{
    /* The range is inclusive at both ends, so equal bounds are valid and mean a single level. */
    if (data->lowestValid > data->highestValid) {
        WM_REPORT("pData->lowestValid <= pData->highestValid", "Invalid power level range.");
        return 0;
    }
    return 1;
}

static KIVO_ConfigDefaults ConfigDefaults(ZYM_HwMgr* hwMgr)
{
    /* Starts from zeros because the result of the call is ignored. */
    KIVO_ConfigDefaults defaults = {0, 0, 0, 0};
    (void)KIVO_LoadConfigDefaults(hwMgr->pKIVO, &defaults);
    return defaults;
}

static uint32_t ActiveDisplays(ZYM_HwMgr* hwMgr)
{
    uint32_t displays = 0;
    (void)KIVO_GetNumberOfActiveDisplays(hwMgr->pKIVO, &displays);
    return displays;
}

static uint32_t SleepDividerId(ZYM_HwMgr* hwMgr, uint32_t clock, uint32_t minimum)
{
    int tooLow = 0;
    const uint32_t id = WM_SleepDividerIdFromClock(clock, minimum, &tooLow);
    /* A clock too low for the self-refresh minimum is only reported; the divider is still used.
       Without the deep sleep capability the check still runs, but the returned id is 0. */
    if (tooLow) {
        WM_REPORT("(engineClock >= min)", "Engine clock can't satisfy stutter requirement!");
    }
    return ZYM_IsCapSet(hwMgr, kDeepSleepCap) ? id : 0;
}

static TASK(TF_ZylMx_CalculateDeepSleepDivider)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t minimum = ConfigDefaults(hwMgr).minEngineClockInSR;
    uint32_t i;
    UNUSED();
    if (!RangeValid(data)) {
        return WM_Result_Failed;
    }
    /* Works on the range from TF_ZylMx_FindValidLevelRange, so records outside it keep their
       previous divider. */
    for (i = data->lowestValid; i <= data->highestValid; ++i) {
        const uint8_t* clock = LevelByte(data, i, MxLevel_SclkFrequency);
        /* The image holds the clock with its most significant byte first, so it is assembled byte
           by byte rather than read as a native word. The bytes 00 00 75 30 give 0x7530, or 30000. */
        const uint32_t value = (uint32_t)clock[0] << 24 | (uint32_t)clock[1] << 16 |
                               (uint32_t)clock[2] << 8 | clock[3];
        *LevelByte(data, i, MxLevel_DeepSleepDividerId) =
            (uint8_t)SleepDividerId(hwMgr, value, minimum);
    }
    return WM_Result_OK;
}

static void SetLevelBytes(ZylMxPrivateData* data, uint32_t first, uint32_t last, uint32_t field,
                          uint8_t value)
{
    uint32_t i;
    /* Includes last, and the second condition keeps a bound past the final record from writing
       outside the graphics levels. */
    for (i = first; i <= last && i < ZylMx_GraphicsLevels; ++i) {
        *LevelByte(data, i, field) = value;
    }
}

static void LaterRevisionNbPStates(ZYM_HwMgr* hwMgr, ZylMxPrivateData* data)
{
    const KIVO_ConfigDefaults defaults = ConfigDefaults(hwMgr);
    /* With a low memory clock and fewer than three displays, fixed levels are set whatever the
       valid range is: level 1 loses its slow flag, then on battery level 0 is forced, and
       otherwise levels 2 to 4 lose the flag too. */
    if (defaults.minMemoryClock < data->sysinfo.nbPStateMemoryClock[3] &&
        ActiveDisplays(hwMgr) < kFewDisplays) {
        *LevelByte(data, 1, MxLevel_NbSlowAllowed) = 0;
        if (data->onBattery) {
            *LevelByte(data, 0, MxLevel_ForceNbPState1) = 1;
        } else {
            SetLevelBytes(data, 2, 4, MxLevel_NbSlowAllowed, 0);
        }
        return;
    }
    /* With a high memory clock or three or more displays, no level of the valid range may use the
       slow NB state. */
    SetLevelBytes(data, data->lowestValid, data->highestValid, MxLevel_NbSlowAllowed, 0);
}

static TASK(TF_ZylMx_CalculateNBPSLevelSettings)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const uint32_t lowest = data->lowestValid;
    UNUSED();
    if (!RangeValid(data)) {
        return WM_Result_Failed;
    }
    /* Resets the range to neutral values first, because the image still holds what an earlier
       state set and the branches below change only some of the bytes. */
    SetLevelBytes(data, lowest, data->highestValid, MxLevel_NbSlowAllowed, 1);
    SetLevelBytes(data, lowest, data->highestValid, MxLevel_ForceNbPState1, 0);
    SetLevelBytes(data, lowest, data->highestValid, MxLevel_UpHysteresis, 0);
    if (!data->nbPStateSupported) {
        return WM_Result_OK;
    }
    if (ZylMx_IsLaterRevision(hwMgr)) {
        /* Relies on the reset above, which has just set the slow flag across the range; this call
           only takes it away or forces a level. */
        LaterRevisionNbPStates(hwMgr, data);
    } else if (data->onBattery) {
        *LevelByte(data, lowest, MxLevel_UpHysteresis) = kBatteryUpHysteresis;
        *LevelByte(data, lowest, MxLevel_NbSlowAllowed) = 0;
        *LevelByte(data, lowest, MxLevel_ForceNbPState1) = lowest != data->highestValid;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylMx_CalculateDPMSettings)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    UNUSED();
    if (!RangeValid(data)) {
        return WM_Result_Failed;
    }
    /* Clears the whole range and then marks the top level, so exactly one level in the range has
       the watermark. In a range of 1 to 3 that is level 3. */
    SetLevelBytes(data, data->lowestValid, data->highestValid, MxLevel_DisplayWatermark, 0);
    *LevelByte(data, data->highestValid, MxLevel_DisplayWatermark) = 1;
    return WM_Result_OK;
}

static TASK(TF_ZylMx_EnableLevelsForActivity)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    UNUSED();
    /* Changes only the image, so it has to run before TF_ZylMx_UploadGraphicsLevels for the SMC to
       see the flags. */
    SetLevelBytes(data, data->lowestValid, data->highestValid, MxLevel_EnabledForActivity, 1);
    return WM_Result_OK;
}

static uint32_t EnableMask(const ZylMxPrivateData* data)
{
    uint32_t mask = 0;
    uint32_t i;
    /* One bit per level in the range: 1 to 3 gives 0x2 | 0x4 | 0x8 = 0xE. The bound of 32 keeps
       the shift defined, and a range with lowest above highest gives 0. */
    for (i = data->lowestValid; i <= data->highestValid && i < 32; ++i) {
        mask |= 1u << i;
    }
    return mask;
}

static TASK(TF_ZylMx_SetEnabledLevels)
{
    UNUSED();
    /* Sends the same range whose per-level flags were uploaded with the records, so mask and
       records agree. */
    if (ZylMx_SendMessageWithArgument(hwMgr, MxSmu_SclkDpmMask,
                                      EnableMask(ZylMx_PrivateDataOf(hwMgr))) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Set Sclk Dpm enable Mask failed");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static TASK(TF_ZylMx_ProgramNbDpmConfig)
{
    const ZylMxPowerState* next = NewState(input);
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Later revisions express their NB choice through the level flags of LaterRevisionNbPStates
       and do not use this register here. */
    if (ZylMx_IsLaterRevision(hwMgr) || !ZylMx_PrivateDataOf(hwMgr)->nbPStateSupported) {
        return WM_Result_OK;
    }
    /* One byte per p-state, with low0 in the lowest. The values 1, 0, 2, 1 pack to 0x01020001. */
    ZylMx_WriteSmu(hwMgr, MxSmu_NbDpmConfig,
                   (uint32_t)next->nbPStateLow0 | (uint32_t)next->nbPStateHigh0 << 8 |
                       (uint32_t)next->nbPStateLowX << 16 | (uint32_t)next->nbPStateHighX << 24);
    return WM_Result_OK;
}

static WM_Result WriteBootLevel(ZYM_HwMgr* hwMgr, uint32_t offset, uint32_t level)
{
    /* Turns whatever error the write gave into WM_Result_Failed, after reporting it. */
    if (ZylMx_WriteDpmByte(hwMgr, offset, (uint8_t)level) != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Could not set SMC dpm table!");
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

/* The first QVN level up to the requested encoder clock; the count when none is. */
static uint32_t QvnBootLevel(ZYM_HwMgr* hwMgr)
{
    const ZYM_CountedTable* table = hwMgr->dynamicStateInformation.qvnClockVoltageTable;
    const ZYM_QVNClockVoltageEntry* entries;
    uint32_t i;
    if (table == NULL) {
        return 0;
    }
    entries = (const ZYM_QVNClockVoltageEntry*)(const void*)(table + 1);
    /* Picks the first entry whose evclk is at least the requested clock. With entries 20000, 40000
       and 60000 and a request of 30000, the result is 1. The table has to ascend for this to be
       the slowest sufficient level. */
    for (i = 0; i < table->count; ++i) {
        if (entries[i].evclk >= hwMgr->mmClockRequest[0]) {
            return i;
        }
    }
    return table->count;
}

static TASK(TF_ZylMx_UpdateQvnDPM)
{
    const ZylMxPowerState* next = NewState(input);
    const ZylMxPowerState* current = CurrentState(input);
    /* A missing current state counts as an idle encoder, so the first change with a nonzero clock
       switches DPM on. */
    const uint32_t currentEvclk = current != NULL ? current->qvnEvclk : 0;
    WM_Result result;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    /* Acts only on the step from idle to running. The boot level is written before the message, so
       that it is in the table when DPM starts, and a failed write keeps DPM off. */
    if (next->qvnEvclk != 0 && currentEvclk == 0) {
        result = WriteBootLevel(hwMgr, MxDpm_QvnBootLevel, QvnBootLevel(hwMgr));
        return result == WM_Result_OK ? ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_QvnDpmOn) : result;
    }
    /* The opposite step. A change from one nonzero clock to another reaches the final return and
       sends nothing. */
    if (next->qvnEvclk == 0 && currentEvclk != 0) {
        return ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_QvnDpmOff);
    }
    return WM_Result_OK;
}

/* Forcing. */

static WM_Result EnableMaskOf(ZYM_HwMgr* hwMgr, uint32_t* mask)
{
    /* Asks for the mask now in force instead of using lowestValid and highestValid, so forcing
       follows what has actually been enabled. */
    const WM_Result result = ZylMx_GetSclkDpmEnableMask(hwMgr, mask);
    if (result != WM_Result_OK) {
        WM_REPORT("(WM_Result_OK == result)", "Get enable mask return error");
    }
    return result;
}

WM_Result ZylMx_ForceDPMHighest(ZYM_HwMgr* hwMgr)
{
    uint32_t mask = 0;
    uint32_t level = kTopSetLevel;
    const WM_Result result = EnableMaskOf(hwMgr, &mask);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Walks down from bit 7 to the first set bit: a mask of 0x0E gives level 3. Level 0 is taken
       without testing its bit, so an empty mask also ends there. */
    while (level > 0 && (mask & (1u << level)) == 0) {
        --level;
    }
    return ZylMx_ForceSclkDpmLevel(hwMgr, level);
}

/* Level 0 while no level is enabled. */
WM_Result ZylMx_ForceDPMLowest(ZYM_HwMgr* hwMgr)
{
    uint32_t mask = 0;
    uint32_t level = 0;
    const WM_Result result = EnableMaskOf(hwMgr, &mask);
    if (result != WM_Result_OK) {
        return result;
    }
    /* Walks up to the first set bit, so 0x0E gives level 1. With no bit set, level ends at 8, and
       the call below replaces it with 0. */
    while (level <= kTopSetLevel && (mask & (1u << level)) == 0) {
        ++level;
    }
    return ZylMx_ForceSclkDpmLevel(hwMgr, level <= kTopSetLevel ? level : 0);
}

/* Undoes either forcing function; the one message needs no level, because it releases whichever
   was forced. */
WM_Result ZylMx_UnforceDPMLevels(ZYM_HwMgr* hwMgr)
{
    return ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_UnforceLevel);
}

static TASK(TF_ZylMx_ForceLowest)
{
    UNUSED();
    return ZylMx_ForceDPMLowest(hwMgr);
}

static TASK(TF_ZylMx_Unforce)
{
    UNUSED();
    return ZylMx_UnforceDPMLevels(hwMgr);
}

/* Multimedia DPM around the gating of a block. */

static uint32_t CountOf(const void* table)
{
    /* The cast needs the count at the start of the table, as in ZYM_CountedTable; a missing table
       counts as empty. */
    return table != NULL ? ((const ZYM_CountedTable*)table)->count : 0;
}

WM_Result ZylMx_UpdateQvxDPM(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    const uint32_t count = CountOf(hwMgr->dynamicStateInformation.qvxClockVoltageTable);
    const int qvxDpm = ZYM_IsCapSet(hwMgr, kQvxDpmCap) != 0;
    /* With the capability, DPM boots at level 0 and can move from there. Without it the block is
       pinned to its last table entry, and an empty table falls back to 0 so that count - 1 does
       not wrap. */
    const uint32_t boot = qvxDpm || count == 0 ? 0 : count - 1;
    WM_Result result;
    if (gate) {
        return ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_QvxDpmOff);
    }
    result = WriteBootLevel(hwMgr, MxDpm_QvxBootLevel, boot);
    /* Restricts the mask to the boot level, which does the pinning: four entries give boot 3 and
       mask 0x8. It is sent before the on message, so DPM does not start with other levels enabled. */
    if (result == WM_Result_OK && !qvxDpm) {
        result = ZylMx_SendMessageWithArgument(hwMgr, MxSmu_QvxDpmMask, 1u << boot);
    }
    return result == WM_Result_OK ? ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_QvxDpmOn) : result;
}

/* Shared by SAMU and ACP, which differ only in table offset and message numbers. A nonzero gate
   just stops DPM; otherwise boot level 0 is written first, and the on message is sent only if that
   succeeded. */
static WM_Result UpdateBlockDpm(ZYM_HwMgr* hwMgr, uint32_t gate, uint32_t bootLevel, uint32_t on,
                                uint32_t off)
{
    WM_Result result;
    if (gate) {
        return ZylMx_NotifyMessageToSmu(hwMgr, off);
    }
    result = WriteBootLevel(hwMgr, bootLevel, 0);
    return result == WM_Result_OK ? ZylMx_NotifyMessageToSmu(hwMgr, on) : result;
}

WM_Result ZylMx_UpdateSamuDPM(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return UpdateBlockDpm(hwMgr, gate, MxDpm_SamuBootLevel, MxSmu_SamuDpmOn, MxSmu_SamuDpmOff);
}

WM_Result ZylMx_UpdateAcpDPM(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return UpdateBlockDpm(hwMgr, gate, MxDpm_AcpBootLevel, MxSmu_AcpDpmOn, MxSmu_AcpDpmOff);
}

/* Tables. */

static const ZYM_MasterTableEntry kResetAsic[] = {
    {ZYM_IfNotCap_2_4, TF_ZylMx_ForceLowest},
    {ZYM_IfNotCap_2_4, TF_ZylMx_InitGraphicsLevels},
    {ZYM_IfNotCap_2_4, TF_ZylMx_ProgramBootupState},
    {ZYM_IfNotCap_2_4, TF_ZylMx_UploadGraphicsLevels},
    {ZYM_IfNotCap_2_4, TF_ZylMx_ForceLowest},
    {ZYM_IfNotCap_2_4, TF_ZylMx_Unforce},
    {NULL, NULL},
};

/* The range comes first because the calculations read it. The level is forced low before the
   records are uploaded and released before the new mask is sent. The second force then reads that
   new mask and moves to its lowest level, after which the SMC may choose again. Encoder DPM has no
   condition, so it is handled even where the engine-clock tasks are skipped. */
static const ZYM_MasterTableEntry kSetPowerState[] = {
    {ZYM_IfNotCap_2_4, TF_ZylMx_FindValidLevelRange},
    {ZYM_IfNotCap_2_4, TF_ZylMx_ProgramBootLevelDfsBypass},
    {ZYM_IfNotCap_2_4, TF_ZylMx_CalculateDeepSleepDivider},
    {ZYM_IfNotCap_2_4, TF_ZylMx_CalculateNBPSLevelSettings},
    {ZYM_IfNotCap_2_4, TF_ZylMx_CalculateDPMSettings},
    {ZYM_IfNotCap_2_4, TF_ZylMx_ForceLowest},
    {ZYM_IfNotCap_2_4, TF_ZylMx_EnableLevelsForActivity},
    {ZYM_IfNotCap_2_4, TF_ZylMx_UploadGraphicsLevels},
    {ZYM_IfNotCap_2_4, TF_ZylMx_ProgramNbDpmConfig},
    {ZYM_IfNotCap_2_4, TF_ZylMx_Unforce},
    {ZYM_IfNotCap_2_4, TF_ZylMx_SetEnabledLevels},
    {ZYM_IfNotCap_2_4, TF_ZylMx_ForceLowest},
    {ZYM_IfNotCap_2_4, TF_ZylMx_Unforce},
    {NULL, TF_ZylMx_UpdateQvnDPM},
    {NULL, NULL},
};

/* Dynamic state management. */

static TASK(TF_ZylMx_ProcessFirmwareHeader)
{
    UNUSED();
    return ZylMx_ProcessFirmwareHeader(hwMgr);
}

static TASK(TF_ZylMx_OpenVotingRights)
{
    /* The voting rights written here are set back to 0 by TF_ZylMx_CloseVotingRights when dynamic
       state management is disabled. */
    UNUSED();
    ZylMx_WriteSmu(hwMgr, MxSmu_VotingRights, 0x3FFFC000u);
    ZylMx_ChangeSmu(hwMgr, MxSmu_DpmConfig, 1u << 4 | 1u << 5, 1u << 21);
    return WM_Result_OK;
}

static TASK(TF_ZylMx_CloseVotingRights)
{
    UNUSED();
    ZylMx_WriteSmu(hwMgr, MxSmu_VotingRights, 0);
    return WM_Result_OK;
}

/* Sits in the enable table behind the condition ZYM_IfCap_2_8, so the byte is written only when
   that condition holds. */
static TASK(TF_ZylMx_EnableThermalThrottle)
{
    UNUSED();
    return ZylMx_WriteDpmByte(hwMgr, MxDpm_ThermalThrottleEnable, 1);
}

static TASK(TF_ZylMx_EnableBapmInTable)
{
    UNUSED();
    return ZylMx_WriteDpmByte(hwMgr, MxDpm_BapmEnable, 1);
}

static TASK(TF_ZylMx_ProgramGraphicsInterval)
{
    UNUSED();
    return ZylMx_WriteDpmByte(hwMgr, MxDpm_GraphicsInterval, 1);
}

static TASK(TF_ZylMx_ProgramGraphicsBootLevel)
{
    /* Takes the level that TF_ZylMx_ProgramBootupState left in the image, so that task has to run
       earlier in the same table. */
    const uint8_t boot = ZylMx_PrivateDataOf(hwMgr)->dpmTable[MxDpm_GraphicsBootLevel];
    UNUSED();
    return ZylMx_WriteDpmByte(hwMgr, MxDpm_GraphicsBootLevel, boot);
}

static TASK(TF_ZylMx_EnableULV)
{
    UNUSED();
    ZYM_TRACE("ULV State Enabled");
    return ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_EnableUlv);
}

static TASK(TF_ZylMx_DisableULV)
{
    UNUSED();
    ZYM_TRACE("ULV State Disabled");
    return ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_DisableUlv);
}

static TASK(TF_ZylMx_DpmOn)
{
    UNUSED();
    /* This register change comes before the enable call, whose result alone decides the outcome of
       the task. */
    ZylMx_ChangeSmu(hwMgr, MxSmu_DpmControl, 0, 1u << 0);
    return ZylMx_EnableDPM(hwMgr, 1);
}

static TASK(TF_ZylMx_DpmOff)
{
    UNUSED();
    return ZylMx_EnableDPM(hwMgr, 0);
}

/* Levels are filled before the boot level is searched among them, and bypass codes are added
   before the upload that carries them. The multimedia blocks and the remaining table bytes follow,
   so the table is complete by the time TF_ZylMx_DpmOn starts DPM. DiDt and CAC are enabled only
   after that. */
static const ZYM_MasterTableEntry kEnableDynamicStateManagement[] = {
    {NULL, TF_ZylMx_ProcessFirmwareHeader},
    {NULL, TF_ZylMx_InitGraphicsLevels},
    {NULL, TF_ZylMx_ProgramBootupState},
    {NULL, TF_ZylMx_SetDfsBypassForLevels},
    {NULL, TF_ZylMx_UploadGraphicsLevels},
    {NULL, TF_ZylMx_PopulateQVXTable},
    {NULL, TF_ZylMx_PopulateQVNTable},
    {NULL, TF_ZylMx_PopulateSAMUTable},
    {NULL, TF_ZylMx_PopulateACPTable},
    {NULL, TF_ZylMx_OpenVotingRights},
    {ZYM_IfCap_2_8, TF_ZylMx_EnableThermalThrottle},
    {NULL, TF_ZylMx_EnableBapmInTable},
    {NULL, TF_ZylMx_ProgramGraphicsInterval},
    {NULL, TF_ZylMx_ProgramGraphicsBootLevel},
    {NULL, TF_ZylMx_EnableULV},
    {NULL, TF_ZylMx_DpmOn},
    {NULL, TF_ZylMx_EnableDiDt},
    {NULL, TF_ZylMx_EnableSmcCac},
    {NULL, NULL},
};

/* Takes things down roughly in reverse: CAC and DiDt stop while DPM still runs, then the voting
   rights go, then DPM and finally ULV. */
static const ZYM_MasterTableEntry kDisableDynamicStateManagement[] = {
    {NULL, TF_ZylMx_DisableSmcCac},     {NULL, TF_ZylMx_DisableDiDt},
    {NULL, TF_ZylMx_CloseVotingRights}, {NULL, TF_ZylMx_DpmOff},
    {NULL, TF_ZylMx_DisableULV},        {NULL, NULL},
};

/* The reset list forces the lowest level, rebuilds and uploads the graphics records with only the
   boot level active, then forces and releases again. */
ZYM_MASTER_TABLE(ZylMx_ResetAsicMaster, kResetAsic);
ZYM_MASTER_TABLE(ZylMx_SetPowerStateMaster, kSetPowerState);
ZYM_MASTER_TABLE(ZylMx_EnableDynamicStateManagementMaster, kEnableDynamicStateManagement);
ZYM_MASTER_TABLE(ZylMx_DisableDynamicStateManagementMaster, kDisableDynamicStateManagement);
#undef MASTER
