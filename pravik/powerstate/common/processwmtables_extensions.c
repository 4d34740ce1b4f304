/* The power-state table's extensions: platform capability flags, the thermal controller and
 * its fan curve, the firmware-info limits, the clock/voltage dependency tables and the blocks
 * of the extended header, battery limits, TDP and leakage data, phase shedding and the custom
 * thermal policies. Packed table entries become plain 32-bit records in host memory; a block
 * that does not lie inside the table ends start-up with 2. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/processwmtables_internal.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/common/wmvantactrl.h"
#include "pravik/powerstate/common/zym_families.h"

static const char kModule[] = "processwmtables";

#define INVALID(condition) WM_Tables_Invalid(condition, __LINE__, __func__)

enum { kTableKind = 2, kCopyKind = 1 };

/* The first failure of a sequence of steps. */
static WM_Result Keep(WM_Result soFar, WM_Result next)
{
    return soFar == WM_Result_OK ? next : soFar;
}

/* Platform capability flags. */

WM_Result WM_Tables_InitPlatformCaps(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    static const struct {
        uint32_t flag;
        uint32_t cap;
    } kFlags[] = {
        {0x1, ZYM_CAP(0, 18)},      {0x2, ZYM_CAP(0, 1)},       {0x4, ZYM_CAP(0, 5)},
        {0x8, ZYM_CAP(0, 10)},      {0x10, ZYM_CAP(0, 11)},     {0x20, ZYM_CAP(0, 24)},
        {0x40, ZYM_CAP(0, 25)},     {0x80, ZYM_CAP(0, 28)},     {0x100, ZYM_CAP(1, 0)},
        {0x200, ZYM_CAP(1, 1)},     {0x400, ZYM_CAP(1, 3)},     {0x800, ZYM_CAP(1, 4)},
        {0x1000, ZYM_CAP(1, 22)},   {0x8000, ZYM_CAP(1, 23)},   {0x10000, ZYM_CAP(2, 2)},
        {0x2000, ZYM_CAP(1, 27)},   {0x4000, ZYM_CAP(1, 28)},   {0x20000, ZYM_CAP(2, 3)},
        {0x40000, ZYM_CAP(3, 10)},  {0x80000, ZYM_CAP(3, 26)},  {0x100000, ZYM_CAP(3, 27)},
    };
    const uint32_t flags = WM_ViewDword(table, WM_Table_PlatformCaps);
    uint32_t host[3] = {1, 1, 1};
    size_t i;
    for (i = 0; i < sizeof kFlags / sizeof kFlags[0]; ++i) {
        ZYM_PutCap(hwMgr, kFlags[i].cap, (flags & kFlags[i].flag) != 0);
    }
    if (KIVO_QueryPlatformCaps(hwMgr->pKIVO, host) == WM_Result_OK) {
        if (host[0] == 0) {
            ZYM_ClearCap(hwMgr, ZYM_CAP(0, 10));
        }
        if (host[1] == 0) {
            ZYM_ClearCap(hwMgr, ZYM_CAP(0, 11));
        }
        if (host[2] == 0 || !ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 3))) {
            ZYM_ClearCap(hwMgr, ZYM_CAP(1, 3));
        }
    }
    return WM_Result_OK;
}

/* The thermal controller and its fan table. */

enum {
    kBootcampController = 16,
    kNoFanBit = 0x80,
    kTachPulsesMask = 0x0F,
    kDefaultTMax = 10900,
    kFanTableRevision1Size = 14,
    kFanTableRevision2Size = 16
};

static WM_Result ReadFanTable(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    ZYM_ThermalController* controller = &hwMgr->thermalController;
    const uint32_t offset = WM_Tables_HeaderWord(table, WM_Table_FanTable);
    WM_TableView fan;
    uint32_t revision;
    if (WM_Tables_HeaderSizeOf(table) < WM_Table_ExtendedHeaderSize || offset == 0) {
        return WM_Result_OK;
    }
    /* A fan table past the end is no fan table of revision 0. */
    if (!WM_ViewHolds(table, offset, 1)) {
        return INVALID("(fanTableEnd <= tablesEnd)");
    }
    revision = WM_ViewByte(table, offset);
    if (revision < 1) {
        return WM_Result_OK;
    }
    if (!WM_ViewPart(table, offset, revision >= 2 ? kFanTableRevision2Size : kFanTableRevision1Size,
                     &fan)) {
        return INVALID("(fanTableEnd <= tablesEnd)");
    }
    controller->tHyst = WM_ViewByte(&fan, 1);
    controller->tMin = WM_ViewWord(&fan, 2);
    controller->tMed = WM_ViewWord(&fan, 4);
    controller->tHigh = WM_ViewWord(&fan, 6);
    controller->pwmMin = WM_ViewWord(&fan, 8);
    controller->pwmMed = WM_ViewWord(&fan, 10);
    controller->pwmHigh = WM_ViewWord(&fan, 12);
    controller->tMax = revision >= 2 ? WM_ViewWord(&fan, 14) : kDefaultTMax;
    controller->fanControlCycleDelay = ZYM_ReadKey(hwMgr, "WM_FanControlCycleDelay", 100000);
    ZYM_SetCap(hwMgr, ZYM_CAP(1, 30));
    return WM_Result_OK;
}

WM_Result WM_Tables_InitThermalController(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    ZYM_ThermalController* controller = &hwMgr->thermalController;
    const uint32_t record = WM_Table_ThermalController;
    const uint8_t fanParameters = WM_ViewByte(table, record + 3);
    if (ZYM_ReadKey(hwMgr, "WM_Apple_Bootcamp_Enable", 0) == 1 &&
        hwMgr->chipFamily == ZYM_Family_Gorvale) {
        controller->type = kBootcampController;
        controller->noFan = 1;
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 4));
        return WM_Result_OK;
    }
    controller->type = WM_ViewByte(table, record);
    controller->i2cLine = WM_ViewByte(table, record + 1);
    controller->i2cAddress = WM_ViewByte(table, record + 2);
    controller->noFan = (fanParameters & kNoFanBit) != 0;
    controller->tachPulsesPerRevolution = fanParameters & kTachPulsesMask;
    controller->fanMinRPM = WM_ViewByte(table, record + 4) * 100u;
    controller->fanMaxRPM = WM_ViewByte(table, record + 5) * 100u;
    ZYM_PutCap(hwMgr, ZYM_CAP(0, 4), controller->type != 0);
    return ReadFanTable(hwMgr, table);
}

/* The firmware-info limits. */

enum {
    kFaskoDeviceId = 0x950F,
    kFaskoUprateEngineClock = 87800,
    kFaskoUprateMemoryClock = 95500,
    kFirmwareInfoV1Size = 89,
    kFirmwareInfoV2Size = 92,
    kUprateEngineClock = 36,
    kUprateMemoryClock = 40,
    kBootVddc = 46,
    kMaximumVddcWord = 52,
    kMaximumVddcMask = 0x7FF,
    kExtendedHeaderFixedSize = 10,
    kV2VoltageStep = 5
};

/* The extended header as a view of its own size; 0 when the table has none. */
static int ExtendedHeader(const WM_TableView* table, WM_TableView* header, WM_Result* result)
{
    const uint32_t offset = WM_Tables_HeaderWord(table, WM_Table_ExtendedHeader);
    *result = WM_Result_OK;
    if (WM_Tables_HeaderSizeOf(table) < WM_Table_ExtendedHeaderSize || offset == 0) {
        return 0;
    }
    if (!WM_ViewHolds(table, offset, 2) ||
        !WM_ViewPart(table, offset, WM_ViewWord(table, offset), header)) {
        *result = INVALID("(extendedHeaderEnd <= tablesEnd)");
        return 0;
    }
    return 1;
}

static void FormatOneLimits(ZYM_HwMgr* hwMgr, const WM_TableView* firmwareInfo)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    ZYM_VoltageRange* range = &platform->voltageRange;
    uint32_t maximum = WM_ViewDword(firmwareInfo, kMaximumVddcWord) & kMaximumVddcMask;
    WM_Result result = WM_Result_OK;
    platform->uprateLimitEngineClock = WM_ViewDword(firmwareInfo, kUprateEngineClock);
    platform->uprateLimitMemoryClock = WM_ViewDword(firmwareInfo, kUprateMemoryClock);
    if (hwMgr->chipId == kFaskoDeviceId && platform->uprateLimitEngineClock == 0 &&
        platform->uprateLimitMemoryClock == 0) {
        platform->uprateLimitEngineClock = kFaskoUprateEngineClock;
        platform->uprateLimitMemoryClock = kFaskoUprateMemoryClock;
    }
    if (maximum == 0) {
        result = WM_VantaCtrl_GetMaximumVoltage(hwMgr, WM_VoltageType_VDDC, &maximum);
    }
    if (result == WM_Result_OK) {
        result = WM_VantaCtrl_GetMinimumVoltage(hwMgr, WM_VoltageType_VDDC, &range->minimum);
    }
    if (result == WM_Result_OK) {
        result = WM_VantaCtrl_GetVoltageStep(hwMgr, WM_VoltageType_VDDC, &range->step);
    }
    range->maximum = maximum;
    if (result != WM_Result_OK) {
        range->minimum = range->maximum = WM_ViewWord(firmwareInfo, kBootVddc);
        range->step = 0;
    }
}

static WM_Result FormatTwoLimits(ZYM_HwMgr* hwMgr, const WM_TableView* table,
                                 const WM_TableView* firmwareInfo)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    ZYM_VoltageRange* range = &platform->voltageRange;
    WM_TableView header;
    WM_Result result;
    if (ExtendedHeader(table, &header, &result)) {
        platform->uprateLimitEngineClock = WM_ViewDword(&header, 2);
        platform->uprateLimitMemoryClock = WM_ViewDword(&header, 6);
    }
    if (result != WM_Result_OK) {
        return result;
    }
    if (platform->uprateLimitEngineClock == 0 && platform->uprateLimitMemoryClock == 0) {
        range->minimum = range->maximum = range->step = 0;
        return WM_Result_OK;
    }
    if (WM_VantaCtrl_GetMinimumVoltage_V2(hwMgr, WM_VoltageType_VDDC, &range->minimum) !=
            WM_Result_OK ||
        WM_VantaCtrl_GetMaximumVoltage_V2(hwMgr, WM_VoltageType_VDDC, &range->maximum) !=
            WM_Result_OK) {
        range->minimum = range->maximum = WM_ViewWord(firmwareInfo, kBootVddc);
    }
    range->step = range->minimum != range->maximum ? kV2VoltageStep : 0;
    return WM_Result_OK;
}

WM_Result WM_Tables_InitFirmwareInfoLimits(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    WM_TableView firmwareInfo;
    WM_Result result = WM_Result_OK;
    uint32_t format;
    platform->uprateLimitEngineClock = 0;
    platform->uprateLimitMemoryClock = 0;
    platform->voltageRange.minimum = 0;
    platform->voltageRange.maximum = 0;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &firmwareInfo) != WM_Result_OK) {
        return WM_Result_OK;
    }
    format = WM_ViewFormatRevision(&firmwareInfo);
    if (format == 1 && firmwareInfo.size >= kFirmwareInfoV1Size) {
        FormatOneLimits(hwMgr, &firmwareInfo);
    } else if (format == 2 && firmwareInfo.size >= kFirmwareInfoV2Size) {
        result = FormatTwoLimits(hwMgr, table, &firmwareInfo);
    } else {
        result = WM_Result_Failed;
    }
    WM_ReturnBiosTable(hwMgr, &firmwareInfo);
    if (platform->uprateLimitEngineClock != 0 && platform->uprateLimitMemoryClock != 0 &&
        !ZYM_IsCapSet(hwMgr, ZYM_CAP(0, 19))) {
        ZYM_SetCap(hwMgr, ZYM_CAP(0, 2));
    }
    return result;
}

/* Table builders. Each reads a count and its entries, all inside the table, into a zeroed
 * block of a u32 count and the converted entries. A count of 0 leaves the table absent. */

typedef struct Block {
    WM_TableView bytes;
    uint32_t count;
    uint32_t first; /* offset of the first entry in bytes */
} Block;

/* The entries of a block of count at countOffset and entrySize bytes each from there on;
 * 0 after the report of a block that does not lie in the table. */
static WM_Result ReadBlock(const WM_TableView* table, uint32_t offset, uint32_t countOffset,
                           uint32_t entrySize, Block* block)
{
    uint32_t count;
    if (!WM_ViewHolds(table, offset + countOffset, 1)) {
        return INVALID("(blockEnd <= tablesEnd)");
    }
    count = WM_ViewByte(table, offset + countOffset);
    if (!WM_ViewPart(table, offset, countOffset + 1 + count * entrySize, &block->bytes)) {
        return INVALID("(blockEnd <= tablesEnd)");
    }
    block->count = count;
    block->first = countOffset + 1;
    return WM_Result_OK;
}

/* A zeroed table of a u32 count and count entries; null after no memory. */
static ZYM_CountedTable* NewCountedTable(ZYM_HwMgr* hwMgr, uint32_t count, uint32_t entrySize)
{
    ZYM_CountedTable* built = (ZYM_CountedTable*)WM_Tables_AllocateZeroed(
        hwMgr, (uint32_t)sizeof(ZYM_CountedTable) + count * entrySize, kTableKind);
    if (built != NULL) {
        built->count = count;
    }
    return built;
}

static WM_Result ReadDependencyTable(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t offset,
                                     ZYM_ClockVoltageDependencyTable** out)
{
    Block block;
    ZYM_ClockVoltageEntry* entries;
    uint32_t i;
    WM_Result result = ReadBlock(table, offset, 0, 5, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    if (block.count == 0) {
        WM_REPORT("(0 != pClkVoltWMTable->ucNumEntries)", "Invalid Wattmode Table!");
        return WM_Result_OK;
    }
    *out = (ZYM_ClockVoltageDependencyTable*)NewCountedTable(hwMgr, block.count,
                                                             sizeof(ZYM_ClockVoltageEntry));
    if (*out == NULL) {
        return WM_Result_OutOfMemory;
    }
    entries = ZYM_DependencyEntries(*out);
    for (i = 0; i < block.count; ++i) {
        entries[i].clock = WM_ViewClock24(&block.bytes, block.first + 5 * i);
        entries[i].voltage = WM_ViewWord(&block.bytes, block.first + 5 * i + 3);
    }
    return WM_Result_OK;
}

/* QVN and QVX: clock infos {24-bit, 24-bit}, then limits {u16 voltage, u8 clock-info index}.
 * swap: the QVN entries give the second clock first. */
static WM_Result ReadVideoEngineBlock(ZYM_HwMgr* hwMgr, const WM_TableView* table,
                                      uint32_t offset, int swap, ZYM_CountedTable** out)
{
    Block clocks;
    Block limits;
    uint32_t* words;
    uint32_t i;
    WM_Result result = ReadBlock(table, offset, 1, 6, &clocks);
    if (result != WM_Result_OK) {
        return result;
    }
    result = ReadBlock(table, offset + 2 + 6 * clocks.count, 0, 3, &limits);
    if (result != WM_Result_OK) {
        return result;
    }
    if (limits.count == 0) {
        WM_REPORT("(0 != pTable->numEntries)", "Invalid Wattmode Table!");
        return WM_Result_OK;
    }
    for (i = 0; i < limits.count; ++i) {
        if (WM_ViewByte(&limits.bytes, limits.first + 3 * i + 2) >= clocks.count) {
            return INVALID("(clockInfoIndex < pClockInfoArray->numEntries)");
        }
    }
    *out = NewCountedTable(hwMgr, limits.count, 3 * sizeof(uint32_t));
    if (*out == NULL) {
        return WM_Result_OutOfMemory;
    }
    words = (uint32_t*)ZYM_CountedEntries(*out);
    for (i = 0; i < limits.count; ++i) {
        const uint32_t limit = limits.first + 3 * i;
        const uint32_t info = clocks.first + 6 * WM_ViewByte(&limits.bytes, limit + 2);
        const uint32_t first = WM_ViewClock24(&clocks.bytes, info);
        const uint32_t second = WM_ViewClock24(&clocks.bytes, info + 3);
        words[3 * i] = swap ? second : first;
        words[3 * i + 1] = swap ? first : second;
        words[3 * i + 2] = WM_ViewWord(&limits.bytes, limit);
    }
    return WM_Result_OK;
}

/* SAMU and ACP: {u16 voltage, 24-bit clock}. */
static WM_Result ReadMMClockBlock(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t offset,
                                  ZYM_MMClockVoltageTable** out)
{
    Block block;
    ZYM_ClockVoltageEntry* entries;
    uint32_t i;
    WM_Result result = ReadBlock(table, offset, 1, 5, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    if (block.count == 0) {
        WM_REPORT("(0 != pTable->numEntries)", "Invalid Wattmode Table!");
        return WM_Result_OK;
    }
    *out = (ZYM_MMClockVoltageTable*)NewCountedTable(hwMgr, block.count,
                                                     sizeof(ZYM_ClockVoltageEntry));
    if (*out == NULL) {
        return WM_Result_OutOfMemory;
    }
    entries = ZYM_MMClockVoltageEntries(*out);
    for (i = 0; i < block.count; ++i) {
        entries[i].voltage = WM_ViewWord(&block.bytes, block.first + 5 * i);
        entries[i].clock = WM_ViewClock24(&block.bytes, block.first + 5 * i + 2);
    }
    return WM_Result_OK;
}

static WM_Result ReadLoadtrimDefaults(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t offset)
{
    WM_TableView block;
    uint16_t* defaults;
    uint32_t i;
    if (!WM_ViewPart(table, offset, 1 + 7 * 2, &block)) {
        return INVALID("(blockEnd <= tablesEnd)");
    }
    defaults = (uint16_t*)WM_Tables_AllocateZeroed(hwMgr, ZYM_LoadtrimDefaultsCount * 2, kTableKind);
    if (defaults == NULL) {
        return WM_Result_OutOfMemory;
    }
    for (i = 0; i < 7; ++i) {
        defaults[i] = WM_ViewWord(&block, 1 + 2 * i);
    }
    hwMgr->dynamicStateInformation.loadtrimDefaults = defaults;
    return WM_Result_OK;
}

static WM_Result ReadPPMTable(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t offset)
{
    WM_TableView block;
    ZYM_PPMTable* ppm;
    uint32_t i;
    if (!WM_ViewPart(table, offset, 4 + 8 * 4, &block)) {
        return INVALID("(blockEnd <= tablesEnd)");
    }
    ppm = (ZYM_PPMTable*)KIVO_AllocateMemory(hwMgr->pKIVO, sizeof *ppm, kCopyKind);
    if (ppm == NULL) {
        return WM_Result_OutOfMemory;
    }
    ppm->first = WM_ViewByte(&block, 1);
    ppm->second = WM_ViewWord(&block, 2);
    for (i = 0; i < 8; ++i) {
        ppm->values[i] = WM_ViewDword(&block, 4 + 4 * i);
    }
    hwMgr->dynamicStateInformation.ppmTable = ppm;
    ZYM_SetCap(hwMgr, ZYM_CAP(3, 8));
    return WM_Result_OK;
}

/* The offset at byte field of the extended header when its size covers the field; 0 else. */
static uint32_t HeaderOffset(const WM_TableView* header, uint32_t field)
{
    return header->size >= field + 2 ? WM_ViewWord(header, field) : 0;
}

enum {
    kQVNBlock = 10,
    kQVXBlock = 12,
    kSAMUBlock = 14,
    kPPMBlock = 16,
    kACPBlock = 18,
    kLoadtrimBlock = 20
};

static WM_Result ReadExtendedHeaderBlocks(ZYM_HwMgr* hwMgr, const WM_TableView* table,
                                          const WM_TableView* header)
{
    ZYM_DynamicStateInformation* information = &hwMgr->dynamicStateInformation;
    WM_Result result = WM_Result_OK;
    uint32_t offset;
    if ((offset = HeaderOffset(header, kQVNBlock)) != 0) {
        result = Keep(result, ReadVideoEngineBlock(hwMgr, table, offset, 1,
                                                   &information->qvnClockVoltageTable));
    }
    if ((offset = HeaderOffset(header, kQVXBlock)) != 0) {
        result = Keep(result, ReadVideoEngineBlock(hwMgr, table, offset, 0,
                                                   &information->qvxClockVoltageTable));
    }
    if ((offset = HeaderOffset(header, kSAMUBlock)) != 0) {
        result = Keep(result,
                      ReadMMClockBlock(hwMgr, table, offset, &information->samuClockVoltageTable));
    }
    if ((offset = HeaderOffset(header, kACPBlock)) != 0) {
        result = Keep(result,
                      ReadMMClockBlock(hwMgr, table, offset, &information->acpClockVoltageTable));
    }
    if ((offset = HeaderOffset(header, kLoadtrimBlock)) != 0) {
        result = Keep(result, ReadLoadtrimDefaults(hwMgr, table, offset));
    }
    return result;
}

static WM_Result ReadBatteryLimits(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t offset)
{
    ZYM_ClockVoltageLimits* limits = &hwMgr->dynamicStateInformation.maxClockVoltageOnDC;
    Block block;
    WM_Result result = ReadBlock(table, offset, 0, 10, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    if (block.count == 0) {
        WM_REPORT("(0 != pTable->ucNumEntries)", "Invalid Wattmode Table!");
        return WM_Result_OK;
    }
    limits->engineClock = WM_ViewClock24(&block.bytes, block.first);
    limits->memoryClock = WM_ViewClock24(&block.bytes, block.first + 3);
    limits->vddc = WM_ViewWord(&block.bytes, block.first + 6);
    limits->vddci = WM_ViewWord(&block.bytes, block.first + 8);
    return WM_Result_OK;
}

/* The clocks of a dependency table. */
static WM_Result ValidClocks(ZYM_HwMgr* hwMgr, const ZYM_ClockVoltageDependencyTable* dependency,
                             ZYM_ClockArray** out)
{
    const ZYM_ClockVoltageEntry* entries = ZYM_DependencyEntries(dependency);
    uint32_t* clocks;
    uint32_t i;
    if (dependency->count == 0) {
        WM_REPORT("(0 != pClkVoltWMTable->count)", "Invalid Wattmode Table!");
        return WM_Result_Failed;
    }
    *out = (ZYM_ClockArray*)NewCountedTable(hwMgr, dependency->count, sizeof(uint32_t));
    if (*out == NULL) {
        return WM_Result_OutOfMemory;
    }
    clocks = ZYM_ClockArrayEntries(*out);
    for (i = 0; i < dependency->count; ++i) {
        clocks[i] = entries[i].clock;
    }
    return WM_Result_OK;
}

/* A dependency table at the header field, when the field is non-zero. */
static WM_Result ReadDependencyAt(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t field,
                                  ZYM_ClockVoltageDependencyTable** out)
{
    const uint32_t offset = WM_Tables_HeaderWord(table, field);
    return offset != 0 ? ReadDependencyTable(hwMgr, table, offset, out) : WM_Result_OK;
}

WM_Result WM_Tables_InitClockVoltageDependency(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    ZYM_DynamicStateInformation* information = &hwMgr->dynamicStateInformation;
    WM_TableView header;
    WM_Result result;
    information->VddcDependencyOnSCLK = NULL;
    information->VddciDependencyOnMCLK = NULL;
    information->VddcDependencyOnMCLK = NULL;
    information->VddcDependencyOnNORDOPWRL = NULL;
    information->qvnClockVoltageTable = NULL;
    information->qvxClockVoltageTable = NULL;
    information->samuClockVoltageTable = NULL;
    information->acpClockVoltageTable = NULL;
    information->loadtrimDefaults = NULL;
    if (ExtendedHeader(table, &header, &result)) {
        result = ReadExtendedHeaderBlocks(hwMgr, table, &header);
    }
    if (WM_Tables_HeaderSizeOf(table) < WM_Table_DependencyHeaderSize || result != WM_Result_OK) {
        return result;
    }
    result = ReadDependencyAt(hwMgr, table, WM_Table_VddcOnSclk, &information->VddcDependencyOnSCLK);
    if (result == WM_Result_OK) {
        result = ReadDependencyAt(hwMgr, table, WM_Table_VddciOnMclk,
                                  &information->VddciDependencyOnMCLK);
    }
    if (result == WM_Result_OK) {
        result = ReadDependencyAt(hwMgr, table, WM_Table_VddcOnMclk,
                                  &information->VddcDependencyOnMCLK);
    }
    /* A table without this dependency still starts; a failure ends start-up. */
    if (WM_Tables_HeaderWord(table, WM_Table_VddcOnMclk) == 0 || result != WM_Result_OK) {
        WM_Warning("0 != pWattmodeTable4->usVddcDependencyOnMCLKOffset && WM_Result_OK == result",
                   "Could not retrieve VDDC Dependency On MCLK table!", kModule, __LINE__,
                   __func__);
        if (result != WM_Result_OK) {
            return result;
        }
    }
    if (WM_Tables_HeaderWord(table, WM_Table_BatteryLimits) != 0) {
        result = ReadBatteryLimits(hwMgr, table, WM_Tables_HeaderWord(table, WM_Table_BatteryLimits));
    }
    if (result == WM_Result_OK && information->VddcDependencyOnMCLK != NULL) {
        result = ValidClocks(hwMgr, information->VddcDependencyOnMCLK, &information->ValidMclkValues);
    }
    if (result == WM_Result_OK && information->VddcDependencyOnSCLK != NULL) {
        result = ValidClocks(hwMgr, information->VddcDependencyOnSCLK, &information->ValidSclkValues);
    }
    return result;
}

/* TDP and leakage data. */

static WM_Result ReadCACLeakageTable(ZYM_HwMgr* hwMgr, const WM_TableView* table, uint32_t offset)
{
    ZYM_CACLeakageTable* built;
    ZYM_CACLeakageEntry* entries;
    Block block;
    uint32_t i;
    WM_Result result = ReadBlock(table, offset, 0, 6, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    if (block.count == 0) {
        WM_REPORT("(0 != pCACLeakageWMTable->ucNumEntries)", "Invalid CAC Leakage Wattmode Table!");
        return WM_Result_OK;
    }
    built = (ZYM_CACLeakageTable*)NewCountedTable(hwMgr, block.count, sizeof(ZYM_CACLeakageEntry));
    if (built == NULL) {
        WM_REPORT("(NULL != pTable)", "Failed to allocate memory for CAC Leakage Table!");
        return WM_Result_OutOfMemory;
    }
    entries = ZYM_CACLeakageEntries(built);
    for (i = 0; i < block.count; ++i) {
        entries[i].vddc = WM_ViewWord(&block.bytes, block.first + 6 * i);
        entries[i].leakage = WM_ViewDword(&block.bytes, block.first + 6 * i + 2);
    }
    hwMgr->dynamicStateInformation.CACLeakageTable = built;
    return WM_Result_OK;
}

WM_Result WM_Tables_InitTDPAndLeakage(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    ZYM_PlatformDescriptor* platform = &hwMgr->platformDescriptor;
    const uint32_t squareRamping = ZYM_ReadKey(hwMgr, "WM_SQRampingThreshold", 0);
    const uint32_t cacTable = WM_Tables_HeaderWord(table, WM_Table_CACLeakageTable);
    WM_TableView header;
    WM_Result headerResult;
    WM_Result result = WM_Result_OK;
    if (WM_Tables_HeaderSizeOf(table) < WM_Table_TDPHeaderSize) {
        return WM_Result_OK;
    }
    platform->TDPLimit = WM_ViewDword(table, WM_Table_TDPLimit);
    platform->nearTDPLimit = WM_ViewDword(table, WM_Table_NearTDPLimit);
    platform->nearTDPLimitAdjusted = platform->nearTDPLimit;
    platform->TDPUPRLimit = WM_ViewWord(table, WM_Table_TDPAdjustmentLimit);
    if (platform->TDPUPRLimit != 0) {
        ZYM_SetCap(hwMgr, ZYM_CAP(2, 16));
    }
    platform->TDPAdjustment = 0;
    platform->SQRampingThreshold =
        squareRamping != 0 ? squareRamping : WM_ViewDword(table, WM_Table_SQRampingThreshold);
    platform->CACLeakage = WM_ViewDword(table, WM_Table_CACLeakage);
    if (cacTable != 0) {
        result = ReadCACLeakageTable(hwMgr, table, cacTable);
    }
    platform->loadLineSlope = WM_ViewWord(table, WM_Table_LoadLineSlope);
    if (ZYM_ReadKey(hwMgr, "WM_DisablePPM", 0) == 0 &&
        ExtendedHeader(table, &header, &headerResult) && HeaderOffset(&header, kPPMBlock) != 0) {
        result = Keep(result, ReadPPMTable(hwMgr, table, HeaderOffset(&header, kPPMBlock)));
    }
    return result;
}

/* Phase shedding. */

WM_Result WM_Tables_InitPhaseShedding(ZYM_HwMgr* hwMgr, const WM_TableView* table)
{
    const uint32_t offset = WM_Tables_HeaderWord(table, WM_Table_PhaseShedding);
    ZYM_PhaseSheddingLimitsTable* built;
    ZYM_PhaseSheddingLimitsEntry* entries;
    Block block;
    uint32_t i;
    WM_Result result;
    if (WM_Tables_HeaderSizeOf(table) < WM_Table_DependencyHeaderSize || offset == 0) {
        return WM_Result_OK;
    }
    result = ReadBlock(table, offset, 0, 8, &block);
    if (result != WM_Result_OK) {
        return result;
    }
    if (block.count == 0) {
        WM_REPORT("(0 != pWMTable->ucNumEntries)", "Invalid Wattmode Phase Shedding Table!");
        return WM_Result_OK;
    }
    built = (ZYM_PhaseSheddingLimitsTable*)NewCountedTable(hwMgr, block.count,
                                                           sizeof(ZYM_PhaseSheddingLimitsEntry));
    if (built == NULL) {
        WM_REPORT("(NULL != pTable)", "Failed to allocate memory for Phase Shedding Table!");
        return WM_Result_OutOfMemory;
    }
    entries = ZYM_PhaseSheddingEntries(built);
    for (i = 0; i < block.count; ++i) {
        entries[i].voltage = WM_ViewWord(&block.bytes, block.first + 8 * i);
        entries[i].sclk = WM_ViewClock24(&block.bytes, block.first + 8 * i + 2);
        entries[i].mclk = WM_ViewClock24(&block.bytes, block.first + 8 * i + 5);
    }
    hwMgr->dynamicStateInformation.vddcPhaseShedLimitsTable = built;
    return WM_Result_OK;
}

/* Tear-down. */

static void Release(ZYM_HwMgr* hwMgr, void* table)
{
    if (table != NULL) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, table);
    }
}

void WM_Tables_ReleaseExtensions(ZYM_HwMgr* hwMgr)
{
    ZYM_DynamicStateInformation* information = &hwMgr->dynamicStateInformation;
    Release(hwMgr, information->VddcDependencyOnSCLK);
    information->VddcDependencyOnSCLK = NULL;
    Release(hwMgr, information->VddciDependencyOnMCLK);
    information->VddciDependencyOnMCLK = NULL;
    Release(hwMgr, information->VddcDependencyOnMCLK);
    information->VddcDependencyOnMCLK = NULL;
    Release(hwMgr, information->ValidMclkValues);
    information->ValidMclkValues = NULL;
    Release(hwMgr, information->ValidSclkValues);
    information->ValidSclkValues = NULL;
    Release(hwMgr, information->CACLeakageTable);
    information->CACLeakageTable = NULL;
    Release(hwMgr, information->vddcPhaseShedLimitsTable);
    information->vddcPhaseShedLimitsTable = NULL;
    Release(hwMgr, information->qvnClockVoltageTable);
    information->qvnClockVoltageTable = NULL;
    Release(hwMgr, information->qvxClockVoltageTable);
    information->qvxClockVoltageTable = NULL;
    Release(hwMgr, information->samuClockVoltageTable);
    information->samuClockVoltageTable = NULL;
    Release(hwMgr, information->acpClockVoltageTable);
    information->acpClockVoltageTable = NULL;
    Release(hwMgr, information->loadtrimDefaults);
    information->loadtrimDefaults = NULL;
    Release(hwMgr, information->ppmTable);
    information->ppmTable = NULL;
}

/* Custom thermal policies. */

enum { kCustomPolicyCountSize = 38, kCustomPolicyArraySize = 40 };

WM_Result WM_Tables_GetNumberOfCustomThermalPolicyEntry(ZYM_HwMgr* hwMgr, uint32_t* count)
{
    WM_TableView table;
    if (!WM_Tables_GetTableView(hwMgr, &table)) {
        WM_REPORT("(NULL != pWattmodeTable)", "Missing Wattmode Table!");
        return WM_Result_Failed;
    }
    *count = WM_Tables_HeaderSizeOf(&table) >= kCustomPolicyCountSize
                 ? WM_ViewByte(&table, WM_Table_NumCustomThermalPolicies)
                 : 0;
    return WM_Result_OK;
}

WM_Result WM_Tables_GetCustomThermalPolicyEntry(ZYM_HwMgr* hwMgr, uint32_t index,
                                                uint32_t* entry)
{
    WM_TableView table;
    WM_TableView policy;
    uint32_t i;
    if (!WM_Tables_GetTableView(hwMgr, &table)) {
        WM_REPORT("(NULL != pWattmodeTable2)", "Missing Wattmode Table!");
        return WM_Result_Failed;
    }
    if (WM_Tables_HeaderSizeOf(&table) < kCustomPolicyArraySize) {
        WM_REPORT("(pWattmodeTable2->basicTable.usTableSize >= sizeof(VANTA_WMLIB_WATTMODETABLE2))",
                  "Invalid Wattmode Table Format!");
        return WM_Result_Failed;
    }
    if (index >= WM_ViewByte(&table, WM_Table_NumCustomThermalPolicies)) {
        WM_REPORT("(entryIndex < pWattmodeTable2->ucNumCustomThermalPolicy)",
                  "Invalid Thermal Policy Entry!");
        return WM_Result_Failed;
    }
    if (!WM_ViewPart(&table, WM_ViewWord(&table, WM_Table_CustomThermalPolicies) + 3 * index, 3,
                     &policy)) {
        return INVALID("(policyEnd <= tablesEnd)");
    }
    for (i = 0; i < 3; ++i) {
        entry[i] = WM_ViewByte(&policy, i);
    }
    return WM_Result_OK;
}
