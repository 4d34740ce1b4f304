#include "pravik/powerstate/common/processwmtables.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables_internal.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_frontend.h"

static const char kModule[] = "processwmtables";

static const char kInvalidTable[] = "Invalid Wattmode Table!";

/* Shared with the extensions. */

uint32_t WM_Tables_HeaderSizeOf(const WM_TableView* table)
{
    return WM_ViewWord(table, WM_Table_HeaderSize);
}

static int HeaderCovers(const WM_TableView* table, uint32_t offset, uint32_t width)
{
    return offset + width <= WM_Tables_HeaderSizeOf(table);
}

uint8_t WM_Tables_HeaderByte(const WM_TableView* table, uint32_t offset)
{
    return HeaderCovers(table, offset, 1) ? WM_ViewByte(table, offset) : 0;
}

uint16_t WM_Tables_HeaderWord(const WM_TableView* table, uint32_t offset)
{
    return HeaderCovers(table, offset, 2) ? WM_ViewWord(table, offset) : 0;
}

uint32_t WM_Tables_HeaderDword(const WM_TableView* table, uint32_t offset)
{
    return HeaderCovers(table, offset, 4) ? WM_ViewDword(table, offset) : 0;
}

WM_Result WM_Tables_Invalid(const char* condition, uint32_t line, const char* function)
{
    WM_AssertionFailed(condition, kInvalidTable, kModule, line, function);
    return WM_Result_Failed;
}

void* WM_Tables_AllocateZeroed(ZYM_HwMgr* hwMgr, uint32_t size, uint32_t kind)
{
    void* block = KIVO_AllocateMemory(hwMgr->pKIVO, size, kind);
    if (block != NULL) {
        KIVO_ZeroMemory(hwMgr->pKIVO, block, size);
    }
    return block;
}

#define INVALID(condition) WM_Tables_Invalid(condition, __LINE__, __func__)

/* Entries of the tables the manager keeps. */

ZYM_BackEndState* ZYM_BackEndPartOf(ZYM_PowerState* state)
{
    return (ZYM_BackEndState*)(void*)(state + 1);
}

const ZYM_BackEndState* ZYM_ConstBackEndPartOf(const ZYM_PowerState* state)
{
    return (const ZYM_BackEndState*)(const void*)(state + 1);
}

void* ZYM_CountedEntries(const ZYM_CountedTable* table)
{
    return (void*)(uintptr_t)(table + 1);
}

ZYM_ClockVoltageEntry* ZYM_DependencyEntries(const ZYM_ClockVoltageDependencyTable* table)
{
    return (ZYM_ClockVoltageEntry*)(uintptr_t)(table + 1);
}

uint32_t* ZYM_ClockArrayEntries(const ZYM_ClockArray* array)
{
    return (uint32_t*)(uintptr_t)(array + 1);
}

ZYM_CACLeakageEntry* ZYM_CACLeakageEntries(const ZYM_CACLeakageTable* table)
{
    return (ZYM_CACLeakageEntry*)(uintptr_t)(table + 1);
}

ZYM_PhaseSheddingLimitsEntry* ZYM_PhaseSheddingEntries(const ZYM_PhaseSheddingLimitsTable* table)
{
    return (ZYM_PhaseSheddingLimitsEntry*)(uintptr_t)(table + 1);
}

ZYM_ClockVoltageEntry* ZYM_MMClockVoltageEntries(const ZYM_MMClockVoltageTable* table)
{
    return (ZYM_ClockVoltageEntry*)(uintptr_t)(table + 1);
}

/* The table copy. */

static void UseTable(ZYM_HwMgr* hwMgr, void* table)
{
    hwMgr->wattmodeTable = table;
}

/* A private copy of bytes the caller or the registry gave; null after no memory. */
static void* CopyOfTable(ZYM_HwMgr* hwMgr, const void* bytes, uint32_t size)
{
    void* copy = KIVO_AllocateMemory(hwMgr->pKIVO, size, 1);
    if (copy != NULL) {
        KIVO_CopyMemory(hwMgr->pKIVO, bytes, copy, size);
    }
    return copy;
}

static WM_Result UseSoftTable(ZYM_HwMgr* hwMgr, const void* softTable, uint32_t softTableSize)
{
    WM_TableView view;
    void* copy;
    if (!WM_ViewOfTable(softTable, softTableSize, &view)) {
        WM_REPORT("(softTableSize >= pSoftTable->usStructureSize)",
                  "The soft Wattmode Table is shorter than its structure size.");
        return WM_Result_Failed;
    }
    copy = CopyOfTable(hwMgr, softTable, softTableSize);
    if (copy == NULL) {
        return WM_Result_OutOfMemory;
    }
    UseTable(hwMgr, copy);
    return WM_Result_OK;
}

static WM_Result readWattmodeTableFromRegistry(ZYM_HwMgr* hwMgr)
{
    static const char kKey[] = "WM_ZymSoftWattmodeTable";
    WM_TableView view;
    uint32_t size = 0;
    void* buffer;
    if (KIVO_GetRegistrySize(hwMgr->pKIVO, kKey, &size) != WM_Result_OK) {
        return WM_Result_OK;
    }
    if (size <= WM_Table_BasicHeaderSize) {
        WM_REPORT("(keySize > sizeof(VANTA_WMLIB_WATTMODETABLE))",
                  "WM_ZymSoftWattmodeTable value is too short to be a Wattmode Table.");
        return WM_Result_Failed;
    }
    buffer = KIVO_AllocateMemory(hwMgr->pKIVO, size, 1);
    if (buffer == NULL) {
        return WM_Result_OutOfMemory;
    }
    if (KIVO_ReadRegistryBytes(hwMgr->pKIVO, kKey, buffer, size) != WM_Result_OK ||
        !WM_ViewOfTable(buffer, size, &view)) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, buffer);
        return WM_Result_Failed;
    }
    UseTable(hwMgr, buffer);
    return WM_Result_OK;
}

/* getWattmodeTable: the manager's table, fetched from the video BIOS when it has none. */
int WM_Tables_GetTableView(ZYM_HwMgr* hwMgr, WM_TableView* view)
{
    const uint8_t* table = (const uint8_t*)hwMgr->wattmodeTable;
    if (table == NULL) {
        if (WM_FetchBiosTable(hwMgr, WM_WattmodeTableIndex, view) != WM_Result_OK) {
            WM_REPORT("((WM_Result_OK == result) && (NULL != tableAddress))",
                      "Could not retrieve Wattmode table address!");
            return 0;
        }
        UseTable(hwMgr, (void*)(uintptr_t)view->bytes);
        return 1;
    }
    /* Every copy the manager keeps holds its structure size. */
    view->bytes = table;
    view->size = (uint32_t)table[0] | (uint32_t)table[1] << 8;
    return 1;
}

static int TableOrReport(ZYM_HwMgr* hwMgr, WM_TableView* view, const char* condition,
                         uint32_t line, const char* function)
{
    if (WM_Tables_GetTableView(hwMgr, view)) {
        return 1;
    }
    WM_AssertionFailed(condition, "Missing Wattmode Table!", kModule, line, function);
    return 0;
}

#define TABLE_OR_REPORT(view) \
    TableOrReport(hwMgr, view, "(NULL != pWattmodeTable)", __LINE__, __func__)

/* Where the arrays of the table lie. */

typedef struct Layout {
    int variable;
    uint32_t stateCount;
    uint32_t statesStart;
    uint32_t clocksStart; /* the first entry */
    uint32_t clockSize;
    uint32_t nonClocksStart;
    uint32_t nonClockSize;
} Layout;

static int IsVariableLayout(const WM_TableView* table)
{
    return WM_ViewByte(table, WM_Table_FormatRevision) >= WM_Table_VariableLayoutRevision;
}

static Layout LayoutOf(const WM_TableView* table)
{
    Layout layout;
    const uint32_t states = WM_ViewWord(table, WM_Table_StateArray);
    const uint32_t clocks = WM_ViewWord(table, WM_Table_ClockInfoArray);
    const uint32_t nonClocks = WM_ViewWord(table, WM_Table_NonClockArray);
    layout.variable = IsVariableLayout(table);
    if (layout.variable) {
        layout.stateCount = WM_ViewByte(table, states);
        layout.statesStart = states + 1;
        layout.clocksStart = clocks + 2;
        layout.clockSize = WM_ViewByte(table, clocks + 1);
        layout.nonClocksStart = nonClocks + 2;
        layout.nonClockSize = WM_ViewByte(table, nonClocks + 1);
    } else {
        layout.stateCount = WM_ViewByte(table, WM_Table_NumStates);
        layout.statesStart = states;
        layout.clocksStart = clocks;
        layout.clockSize = WM_ViewByte(table, WM_Table_ClockInfoSize);
        layout.nonClocksStart = nonClocks;
        layout.nonClockSize = WM_ViewByte(table, WM_Table_NonClockSize);
    }
    return layout;
}

/* One state entry: its non-clock-info index and levelCount clock-info indices. */
typedef struct StateEntry {
    uint32_t nonClockIndex;
    uint32_t levelCount;
    WM_TableView clockIndices;
} StateEntry;

/* The entry at position; 0 when it does not lie in the table. */
static int StateEntryAt(const WM_TableView* table, const Layout* layout, uint32_t position,
                        StateEntry* entry)
{
    const uint32_t stateEntrySize = WM_ViewByte(table, WM_Table_StateEntrySize);
    if (layout->variable) {
        if (!WM_ViewHolds(table, position, 2)) {
            return 0;
        }
        entry->levelCount = WM_ViewByte(table, position);
        entry->nonClockIndex = WM_ViewByte(table, position + 1);
        return WM_ViewPart(table, position + 2, entry->levelCount, &entry->clockIndices);
    }
    if (stateEntrySize == 0 || !WM_ViewHolds(table, position, stateEntrySize)) {
        return 0;
    }
    entry->nonClockIndex = WM_ViewByte(table, position);
    entry->levelCount = stateEntrySize - 1;
    return WM_ViewPart(table, position + 1, entry->levelCount, &entry->clockIndices);
}

/* The structure checks. */

typedef struct Range {
    uint32_t start;
    uint32_t end;
} Range;

static int InOrder(Range a, Range b)
{
    return (a.start < b.start && a.end < b.end) || (a.start > b.start && a.end > b.end);
}

/* The states' range and their highest indices; 0 after the report of a malformed array. */
static WM_Result ScanStates(const WM_TableView* table, const Layout* layout, Range* states,
                            uint32_t* highestClock, uint32_t* highestNonClock)
{
    uint32_t position = layout->statesStart;
    uint32_t i;
    *highestClock = 0;
    *highestNonClock = 0;
    for (i = 0; i < layout->stateCount; ++i) {
        StateEntry entry;
        uint32_t k;
        if (!StateEntryAt(table, layout, position, &entry)) {
            return INVALID("(statesEnd <= tablesEnd)");
        }
        for (k = 0; k < entry.levelCount; ++k) {
            const uint32_t index = WM_ViewByte(&entry.clockIndices, k);
            *highestClock = index > *highestClock ? index : *highestClock;
        }
        *highestNonClock =
            entry.nonClockIndex > *highestNonClock ? entry.nonClockIndex : *highestNonClock;
        position += layout->variable ? entry.levelCount + 2 : entry.levelCount + 1;
    }
    states->start = layout->statesStart;
    states->end = position;
    return WM_Result_OK;
}

static WM_Result CheckBootOffset(uint32_t boot, Range entries, uint32_t entrySize, int aligned,
                                 const char* rangeCondition, const char* rangeMessage,
                                 const char* alignCondition, const char* alignMessage)
{
    if (boot == 0) {
        return WM_Result_OK;
    }
    if (!(boot >= entries.start && boot < entries.end)) {
        WM_REPORT(rangeCondition, rangeMessage);
        return WM_Result_Failed;
    }
    if (aligned && entrySize != 0 && (boot - entries.start) % entrySize != 0) {
        WM_REPORT(alignCondition, alignMessage);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

static WM_Result initWattmodeTables(const WM_TableView* table)
{
    const Layout layout = LayoutOf(table);
    const uint32_t tablesEnd = table->size;
    Range states;
    Range clocks;
    Range nonClocks;
    uint32_t highestClock;
    uint32_t highestNonClock;
    WM_Result result;
    if (WM_Tables_HeaderSizeOf(table) < WM_Table_BasicHeaderSize ||
        tablesEnd < WM_Table_BasicHeaderSize) {
        return INVALID("(pWattmodeTable->usTableSize >= sizeof(VANTA_WMLIB_WATTMODETABLE))");
    }
    if (WM_Tables_HeaderSizeOf(table) > tablesEnd) {
        return INVALID("(pWattmodeTable->usTableSize <= tablesEnd)");
    }
    if (!layout.variable && WM_ViewByte(table, WM_Table_StateEntrySize) == 0) {
        return INVALID("(0 < pWattmodeTable->ucStateEntrySize)");
    }
    if (layout.variable) {
        if (!WM_ViewHolds(table, layout.statesStart - 1, 1)) {
            return INVALID("(statesEnd <= tablesEnd)");
        }
        if (layout.stateCount == 0) {
            return INVALID("(0 < pStateArrays->ucNumEntries)");
        }
        if (!WM_ViewHolds(table, layout.clocksStart - 2, 2)) {
            return INVALID("(clocksEnd <= tablesEnd)");
        }
        if (!WM_ViewHolds(table, layout.nonClocksStart - 2, 2)) {
            return INVALID("(nonClocksEnd <= tablesEnd)");
        }
    }
    result = ScanStates(table, &layout, &states, &highestClock, &highestNonClock);
    if (result != WM_Result_OK) {
        return result;
    }
    clocks.start = WM_ViewWord(table, WM_Table_ClockInfoArray);
    clocks.end = layout.clocksStart + (highestClock + 1) * layout.clockSize;
    nonClocks.start = WM_ViewWord(table, WM_Table_NonClockArray);
    nonClocks.end = layout.nonClocksStart + (highestNonClock + 1) * layout.nonClockSize;
    if (states.end > tablesEnd) {
        return INVALID("(statesEnd <= tablesEnd)");
    }
    if (clocks.end > tablesEnd) {
        return INVALID("(clocksEnd <= tablesEnd)");
    }
    if (nonClocks.end > tablesEnd) {
        return INVALID("(nonClocksEnd <= tablesEnd)");
    }
    if (!InOrder(states, clocks)) {
        return INVALID("checkForNotOverlap(statesStart, statesEnd, clocksStart, clocksEnd)");
    }
    if (!InOrder(states, nonClocks)) {
        return INVALID("checkForNotOverlap(statesStart, statesEnd, nonClocksStart, nonClocksEnd)");
    }
    if (!InOrder(clocks, nonClocks)) {
        return INVALID("checkForNotOverlap(clocksStart, clocksEnd, nonClocksStart, nonClocksEnd)");
    }
    result = CheckBootOffset(WM_ViewWord(table, WM_Table_BootClockInfo), clocks, layout.clockSize,
                             !layout.variable, "boot >= clocksStart && boot < clocksEnd",
                             "Boot clock info is not in the clock entry table.",
                             "(boot - clocksStart) % pWattmodeTable->ucClockInfoSize == 0",
                             "Boot clock info is misaligned.");
    if (result != WM_Result_OK) {
        return result;
    }
    return CheckBootOffset(WM_ViewWord(table, WM_Table_BootNonClockInfo), nonClocks,
                           layout.nonClockSize, !layout.variable,
                           "boot >= nonClocksStart && boot < nonClocksEnd",
                           "Boot nonclock info is not in the clock entry table.",
                           "(boot - nonClocksStart) % pWattmodeTable->ucNonClockSize == 0",
                           "Boot nonclock info is misaligned.");
}

/* Start-up and tear-down. */

WM_Result WM_Tables_Initialize(ZYM_HwMgr* hwMgr, const void* softTable, uint32_t softTableSize)
{
    typedef WM_Result (*Step)(ZYM_HwMgr* hwMgr, const WM_TableView* table);
    static const Step kSteps[] = {
        WM_Tables_InitPlatformCaps,         WM_Tables_InitThermalController,
        WM_Tables_InitFirmwareInfoLimits,   WM_Tables_InitClockVoltageDependency,
        WM_Tables_InitTDPAndLeakage,        WM_Tables_InitPhaseShedding,
    };
    WM_TableView table;
    WM_Result result;
    size_t i;
    if (softTable != NULL) {
        result = UseSoftTable(hwMgr, softTable, softTableSize);
        if (result != WM_Result_OK) {
            return result;
        }
    } else {
        readWattmodeTableFromRegistry(hwMgr);
    }
    if (!TABLE_OR_REPORT(&table)) {
        return WM_Result_Failed;
    }
    result = initWattmodeTables(&table);
    for (i = 0; i < sizeof kSteps / sizeof kSteps[0] && result == WM_Result_OK; ++i) {
        result = kSteps[i](hwMgr, &table);
    }
    return result;
}

WM_Result WM_Tables_Uninitialize(ZYM_HwMgr* hwMgr)
{
    if (hwMgr->wattmodeTable != NULL) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, hwMgr->wattmodeTable);
        hwMgr->wattmodeTable = NULL;
    }
    WM_Tables_ReleaseExtensions(hwMgr);
    return WM_Result_OK;
}

/* Queries. */

WM_Result WM_Tables_GetNumberOfWattmodeTableEntries(ZYM_HwMgr* hwMgr, uint32_t* count)
{
    WM_TableView table;
    if (!TABLE_OR_REPORT(&table)) {
        return WM_Result_Failed;
    }
    *count = LayoutOf(&table).stateCount;
    return WM_Result_OK;
}

WM_Result WM_Tables_GetResponseTimes(ZYM_HwMgr* hwMgr, uint32_t* voltageTime,
                                     uint32_t* backBiasTime)
{
    WM_TableView table;
    if (!TABLE_OR_REPORT(&table)) {
        return WM_Result_Failed;
    }
    *voltageTime = WM_ViewWord(&table, WM_Table_VoltageTime);
    *backBiasTime = WM_ViewWord(&table, WM_Table_BackBiasTime);
    return WM_Result_OK;
}

/* Reading one entry. */

static const struct {
    uint32_t from;
    uint32_t to;
} kClassificationBits[] = {
    {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 7}, {9, 8}, {10, 9}, {12, 11}, {13, 12}, {14, 13},
    {15, 14},
};
static const struct {
    uint32_t from;
    uint32_t to;
} kSecondClassificationBits[] = {{0, 18}, {1, 19}, {2, 20}};

enum {
    kRefreshRateIndexOf50Hz = 1,
    kNonClockSecondClassification = 9,
    kNonClockExtraClock1 = 11,
    kNonClockExtraClock2 = 15
};

static uint32_t Bit(uint32_t value, uint32_t bit)
{
    return (value >> bit) & 1u;
}

static uint32_t InternalClassification(uint32_t flags, uint32_t secondFlags)
{
    uint32_t bits = 0;
    size_t i;
    for (i = 0; i < sizeof kClassificationBits / sizeof kClassificationBits[0]; ++i) {
        bits |= Bit(flags, kClassificationBits[i].from) << kClassificationBits[i].to;
    }
    for (i = 0; i < sizeof kSecondClassificationBits / sizeof kSecondClassificationBits[0]; ++i) {
        bits |= Bit(secondFlags, kSecondClassificationBits[i].from)
                << kSecondClassificationBits[i].to;
    }
    return bits;
}

static void SetRefreshRate(ZYM_PowerState* state, uint32_t index)
{
    state->explicitRefreshrateKnown = 0;
    if (index == 0) {
        return;
    }
    state->refreshrateLimited = 1;
    state->explicitRefreshrate = index == kRefreshRateIndexOf50Hz ? 50 : 0;
    if (state->explicitRefreshrate == 0) {
        WM_REPORT("pPowerState->display.explicitRefreshrate != 0",
                  "Unknown VBIOS refreshrate index.");
        return;
    }
    state->explicitRefreshrateKnown = 1;
}

/* The generic part from a non-clock-info entry; fields the entry is too short for read 0. */
static void initNonClockFields(ZYM_HwMgr* hwMgr, const WM_TableView* entry, ZYM_PowerState* state)
{
    const uint32_t flags = WM_ViewWord(entry, 0);
    const uint32_t caps = WM_ViewDword(entry, 4);
    uint32_t laneOverride = 0;
    const uint32_t lanes = ((caps >> 3) & 0x1Fu) + 1;
    KIVO_ReadRegistry(hwMgr->pKIVO, "WM_PCIeLaneOverride", &laneOverride, 0);
    state->uiLabel = flags & 7u;
    state->classification =
        InternalClassification(flags, WM_ViewWord(entry, kNonClockSecondClassification));
    state->clearedWords[0] = 0;
    state->clearedWords[1] = 0;
    state->capabilityBit0 = Bit(caps, 0);
    state->capabilityBit14 = Bit(caps, 14);
    state->nonClockByte8 = WM_ViewByte(entry, 8);
    state->pcieLanes = laneOverride > lanes ? laneOverride : lanes;
    state->clearedWord = 0;
    SetRefreshRate(state, (caps >> 8) & 0xFu);
    state->capabilityBit15 = Bit(caps, 15);
    state->nonClockByte6Bit0 = Bit(WM_ViewByte(entry, 6), 0);
    state->capabilityBits17To18 = (caps >> 17) & 3u;
    state->minTemperature = WM_ViewByte(entry, 2) * 1000u;
    state->maxTemperature = WM_ViewByte(entry, 3) * 1000u;
    state->capabilityBit12 = Bit(caps, 12);
    state->capabilityBit13 = Bit(caps, 13);
    state->extraClock1 = WM_ViewDword(entry, kNonClockExtraClock1);
    state->extraClock2 = WM_ViewDword(entry, kNonClockExtraClock2);
}

/* The state entry of an index. */
static int FindStateEntry(const WM_TableView* table, const Layout* layout, uint32_t index,
                          StateEntry* entry)
{
    uint32_t position = layout->statesStart;
    uint32_t i;
    for (i = 0;; ++i) {
        if (!StateEntryAt(table, layout, position, entry)) {
            return 0;
        }
        if (i == index) {
            return 1;
        }
        position += layout->variable ? entry->levelCount + 2 : entry->levelCount + 1;
    }
}

static int EntryOfArray(const WM_TableView* table, uint32_t start, uint32_t size, uint32_t index,
                        WM_TableView* entry)
{
    return WM_ViewPart(table, start + index * size, size, entry);
}

static WM_Result DecodeLevels(ZYM_HwMgr* hwMgr, const WM_TableView* table, const Layout* layout,
                              const StateEntry* entry, ZYM_BackEndState* backEnd,
                              WM_ClockInfoDecoder decoder)
{
    WM_Result result = WM_Result_OK;
    uint32_t k;
    for (k = 0; k < entry->levelCount; ++k) {
        WM_TableView clockInfo;
        WM_Result decoded;
        if (!EntryOfArray(table, layout->clocksStart, layout->clockSize,
                          WM_ViewByte(&entry->clockIndices, k), &clockInfo)) {
            return INVALID("(clocksEnd <= tablesEnd)");
        }
        decoded = decoder(hwMgr, backEnd, k, &clockInfo);
        if (result == WM_Result_OK) {
            result = decoded;
        }
    }
    return result;
}

WM_Result WM_Tables_GetWattmodeTableEntry(ZYM_HwMgr* hwMgr, uint32_t index, ZYM_PowerState* state,
                                          WM_ClockInfoDecoder decoder)
{
    WM_TableView table;
    WM_TableView nonClock;
    StateEntry entry;
    Layout layout;
    WM_Result result;
    if (!TABLE_OR_REPORT(&table)) {
        return WM_Result_Failed;
    }
    state->tableIndex = index;
    layout = LayoutOf(&table);
    if (index >= layout.stateCount) {
        WM_REPORT("(entryIndex < numEntries)", "Invalid Wattmode Table Entry.");
        return WM_Result_Failed;
    }
    if (!FindStateEntry(&table, &layout, index, &entry)) {
        return INVALID("(statesEnd <= tablesEnd)");
    }
    if (!EntryOfArray(&table, layout.nonClocksStart, layout.nonClockSize, entry.nonClockIndex,
                      &nonClock)) {
        return INVALID("(nonClocksEnd <= tablesEnd)");
    }
    initNonClockFields(hwMgr, &nonClock, state);
    result = DecodeLevels(hwMgr, &table, &layout, &entry, ZYM_BackEndPartOf(state), decoder);
    if (result == WM_Result_OK && (state->classification & ZYM_Classification_Boot) != 0 &&
        hwMgr->functions.patchBootState != NULL) {
        return hwMgr->functions.patchBootState(hwMgr, ZYM_BackEndPartOf(state));
    }
    return result;
}

/* The boot state from the firmware information. */

enum {
    kBootEngineClock = 8,
    kBootMemoryClock = 12,
    kBootVddc = 46,
    kBootVddci = 78
};

static int IsBootPatchFormat(const WM_TableView* firmwareInfo)
{
    const uint32_t format = WM_ViewFormatRevision(firmwareInfo);
    const uint32_t content = WM_ViewContentRevision(firmwareInfo);
    return (format == 1 && content >= 4) || (format == 2 && content >= 1);
}

WM_Result WM_Tables_PatchBootState(ZYM_HwMgr* hwMgr, ZYM_BackEndState* state)
{
    WM_TableView firmwareInfo;
    ZYM_PerformanceLevel level = {0, 0, 0, 0, {0, 0}};
    int withVddci;
    uint32_t i;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &firmwareInfo) != WM_Result_OK) {
        return WM_Result_OK;
    }
    withVddci = WM_ViewFormatRevision(&firmwareInfo) == 2 && WM_ViewContentRevision(&firmwareInfo) >= 2;
    if (!IsBootPatchFormat(&firmwareInfo) || !WM_ViewHolds(&firmwareInfo, kBootVddc, 2) ||
        (withVddci && !WM_ViewHolds(&firmwareInfo, kBootVddci, 2))) {
        WM_ReturnBiosTable(hwMgr, &firmwareInfo);
        return WM_Result_Failed;
    }
    level.engineClock = WM_ViewDword(&firmwareInfo, kBootEngineClock);
    level.memoryClock = WM_ViewDword(&firmwareInfo, kBootMemoryClock);
    level.vddc = WM_ViewWord(&firmwareInfo, kBootVddc);
    level.vddci = withVddci ? WM_ViewWord(&firmwareInfo, kBootVddci) : 0;
    WM_ReturnBiosTable(hwMgr, &firmwareInfo);
    for (i = 0; i < hwMgr->platformDescriptor.hardwareActivityPerformanceLevels; ++i) {
        const WM_Result result =
            ZYM_SetPerformanceLevel(hwMgr, state, ZYM_PerformanceLevelDesignation_Activity, i, &level);
        if (result != WM_Result_OK) {
            WM_REPORT("(WM_Result_OK == result)", "Could not set clocks/voltage in boot state.");
            return result;
        }
    }
    return WM_Result_OK;
}
