/* The data-table services: firmware information, internal spread spectrum, VRAM information
 * with its memory-controller register block, ASIC profiling and the GPIO pin look-up. */
#include "pravik/powerstate/common/wmvantactrl.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmtableview.h"

static const char kModule[] = "wmvantactrl";

/* Offsets are in bytes. kModuleSizeField, kModuleTypeByte, kModuleVendorByte and
   kModuleRangesStart count from the start of a module; kFirstModule and the two module count bytes
   count from the start of the VRAM table. kMCRegisterListEnd is a flag bit tested in a register's
   kind byte, while the two data kinds are compared with its low four bits. */
enum {
    kFirmwareCapabilityByte = 80,
    kReferenceClockField = 82,
    kMemoryReferenceClockField = 84,
    kBacklightLevelByte = 45,
    kFirmwareInfoV2Size = 92,
    kSpreadSpectrumEntrySize = 12,
    kQuilletModuleCountByte = 19,
    kModuleCountByte = 16,
    kMCRegisterInfoField = 6,
    kFirstModule = 20,
    kModuleSizeField = 4,
    kModuleTypeByte = 11,
    kModuleVendorByte = 28,
    kModuleRangesStart = 32,
    kMCRegisterEntrySize = 3,
    kMCRegisterListEnd = 0x80,
    kMCDataKindInBlock = 4,
    kMCDataKindPrevious = 0,
    kGPIOPinEntrySize = 4
};

/* Firmware information. */

static int IsFirmwareInfoV2(const WM_TableView* table)
{
    return WM_ViewFormatRevision(table) == 2 && table->size >= kFirmwareInfoV2Size;
}

/* The default clock stands when the table cannot be fetched or is shorter than 84 bytes. With
   memoryClockFirst, a format 2 table of at least 92 bytes gives its word at 84; any other table
   falls back to the word at 82, so the memory query can answer the general reference clock. */
static uint32_t ReferenceClockAt(ZYM_HwMgr* hwMgr, int memoryClockFirst)
{
    WM_TableView table;
    uint32_t clock = WM_VantaCtrl_DefaultReferenceClock;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &table) != WM_Result_OK) {
        return clock;
    }
    if (memoryClockFirst && IsFirmwareInfoV2(&table)) {
        clock = WM_ViewWord(&table, kMemoryReferenceClockField);
    } else if (WM_ViewHolds(&table, kReferenceClockField, 2)) {
        clock = WM_ViewWord(&table, kReferenceClockField);
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return clock;
}

uint32_t WM_VantaCtrl_GetReferenceClock(ZYM_HwMgr* hwMgr)
{
    return ReferenceClockAt(hwMgr, 0);
}

uint32_t WM_VantaCtrl_GetMemoryReferenceClock(ZYM_HwMgr* hwMgr)
{
    return ReferenceClockAt(hwMgr, 1);
}

WM_Result WM_VantaCtrl_GetBacklightLevel(ZYM_HwMgr* hwMgr, uint32_t* level)
{
    WM_TableView table;
    *level = 0;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &table) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    /* Another format or a shorter table still answers OK with the level left at 0, so 0 does not
       tell a missing level from a stored one. */
    if (IsFirmwareInfoV2(&table)) {
        *level = WM_ViewByte(&table, kBacklightLevelByte);
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

uint32_t WM_VantaCtrl_GetFirmwareCapabilityBit5(ZYM_HwMgr* hwMgr)
{
    WM_TableView table;
    uint32_t bit;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_FirmwareInfoTable, &table) != WM_Result_OK) {
        return 0;
    }
    /* A table too short for this byte reads as 0, so a bit that cannot be read counts as clear. */
    bit = (WM_ViewByte(&table, kFirmwareCapabilityByte) >> 5) & 1u;
    WM_ReturnBiosTable(hwMgr, &table);
    return bit;
}

/* Internal spread spectrum. */

uint32_t WM_VantaCtrl_IsSpreadSpectrumTablePresent(ZYM_HwMgr* hwMgr)
{
    WM_TableView table;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_InternalSSTable, &table) != WM_Result_OK) {
        return 0;
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return 1;
}

/* Rates of format 3 tables, and of format 2 from content revision 2, are in hundredths. */
static int RateInHundredths(const WM_TableView* table)
{
    /* The masks keep the low six bits of each revision, so a format byte of 0x43 counts as 3. */
    const uint32_t format = WM_ViewFormatRevision(table) & 0x3Fu;
    const uint32_t content = WM_ViewContentRevision(table) & 0x3Fu;
    return format == 3 || (format == 2 && content >= 2);
}

static void TakeSpreadSpectrumEntry(const WM_TableView* table, uint32_t entry,
                                    WM_VantaCtrl_SpreadSpectrum* spread)
{
    /* An entry holds a clock limit at 0, the percentage at 4, the rate at 6, the clock kind at 8
       and the mode at 9. A stored rate of 3300 becomes 33 in a table with rates in hundredths and
       stays 3300 otherwise; the division drops the remainder. */
    const uint32_t rate = WM_ViewWord(table, entry + 6);
    const uint8_t mode = WM_ViewByte(table, entry + 9);
    spread->percentage = WM_ViewWord(table, entry + 4);
    spread->rate = RateInHundredths(table) ? rate / 100 : rate;
    if (mode > 1) {
        WM_REPORT("0", "Spread spectrum mode not supported");
    }
    /* A mode above 1 is reported and then treated as 0, so the entry still counts as found. */
    spread->mode = mode == 1 ? 1 : 0;
}

WM_Result WM_AsicInternalSS_GetSSAssignment(ZYM_HwMgr* hwMgr, uint8_t clockKind, uint32_t clock,
                                            WM_VantaCtrl_SpreadSpectrum* spread)
{
    WM_TableView table;
    WM_Result result = WM_Result_NotImplemented;
    uint32_t entry;
    KIVO_ZeroMemory(hwMgr->pKIVO, spread, (uint32_t)sizeof *spread);
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_InternalSSTable, &table) != WM_Result_OK) {
        return WM_Result_NotImplemented;
    }
    /* The first entry of the wanted kind whose limit reaches the clock wins, so the table's order
       decides. With limits 40000 and 80000 for one kind, a clock of 50000 takes the second, and
       90000 finds none and leaves the record zeroed with NotImplemented. A trailing piece shorter
       than an entry is not read. */
    for (entry = WM_TableHeaderSize; WM_ViewHolds(&table, entry, kSpreadSpectrumEntrySize);
         entry += kSpreadSpectrumEntrySize) {
        if (WM_ViewByte(&table, entry + 8) == clockKind && WM_ViewDword(&table, entry) >= clock) {
            TakeSpreadSpectrumEntry(&table, entry, spread);
            result = WM_Result_OK;
            break;
        }
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return result;
}

WM_Result WM_VantaCtrl_GetEngineClockSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                    WM_VantaCtrl_SpreadSpectrum* spread)
{
    return WM_AsicInternalSS_GetSSAssignment(hwMgr, WM_SpreadSpectrum_Engine, clock, spread);
}

WM_Result WM_VantaCtrl_GetMemoryClockSpreadSpectrum(ZYM_HwMgr* hwMgr, uint32_t clock,
                                                    WM_VantaCtrl_SpreadSpectrum* spread)
{
    return WM_AsicInternalSS_GetSSAssignment(hwMgr, WM_SpreadSpectrum_Memory, clock, spread);
}

/* VRAM information. */

/* The module of an index, walking the modules by their sizes; 0 after the report of a module
 * of size 0 or one that runs past the table. */
static int FindModule(const WM_TableView* table, uint32_t index, WM_TableView* module)
{
    /* Modules vary in size, so reaching one means stepping over those before it. With sizes 64 and
       80, index 2 lies at 20 + 64 + 80 = 164. The index is not compared with the table's module
       count here; the callers do that first. */
    uint32_t position = kFirstModule;
    uint32_t i;
    for (i = 0;; ++i) {
        uint32_t size;
        if (!WM_ViewHolds(table, position, kModuleSizeField + 2)) {
            WM_REPORT("0", "Invalid VramInfo table.");
            return 0;
        }
        size = WM_ViewWord(table, position + kModuleSizeField);
        /* Without this test a size of 0 would keep the walk at the same position until the index
           was reached and hand out an empty module. */
        if (size == 0) {
            WM_Warning("0 != moduleSize", "Zero size module.", kModule, __LINE__, __func__);
            return 0;
        }
        if (i == index) {
            if (!WM_ViewPart(table, position, size, module)) {
                WM_REPORT("0", "Invalid VramInfo table.");
                return 0;
            }
            return 1;
        }
        position += size;
    }
}

WM_Result WM_VantaCtrl_Quillet_GetMClKRangeTable(ZYM_HwMgr* hwMgr, uint32_t wideEntries,
                                                 uint8_t moduleIndex,
                                                 WM_VantaCtrl_MClkRangeTable* ranges)
{
    /* The entry size only sets the step from one range to the next: the first four bytes of an
       entry are taken either way. A module of 140 bytes has 108 left after offset 32, which makes
       4 narrow or 3 wide entries. */
    const uint32_t entrySize = wideEntries != 0 ? 36 : 24;
    WM_TableView table;
    WM_TableView module;
    WM_Result result = WM_Result_Failed;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_VRAMInfoTable, &table) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    if (moduleIndex < WM_ViewByte(&table, kQuilletModuleCountByte) &&
        FindModule(&table, moduleIndex, &module)) {
        if (module.size < kModuleRangesStart) {
            WM_REPORT("0", "Invalid VramInfo table.");
        } else {
            uint32_t count = (module.size - kModuleRangesStart) / entrySize;
            uint32_t i;
            /* The caller's record holds WM_VANTACTRL_MAX_MCLK_RANGES words. */
            count = count < WM_VANTACTRL_MAX_MCLK_RANGES ? count : WM_VANTACTRL_MAX_MCLK_RANGES;
            ranges->count = (uint8_t)count;
            for (i = 0; i < count; ++i) {
                ranges->rangeWords[i] = WM_ViewDword(&module, kModuleRangesStart + i * entrySize);
            }
            result = WM_Result_OK;
        }
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return result;
}

static WM_Result TakeMemoryInfo(const WM_TableView* table, uint8_t moduleIndex,
                                WM_VantaCtrl_MemoryInfo* info)
{
    WM_TableView module;
    if (!FindModule(table, moduleIndex, &module)) {
        return WM_Result_Failed;
    }
    if (!WM_ViewHolds(&module, kModuleVendorByte, 1)) {
        WM_REPORT("0", "Invalid VramInfo table.");
        return WM_Result_Failed;
    }
    info->vendor = (uint8_t)(WM_ViewByte(&module, kModuleVendorByte) & 0x0Fu);
    /* The type stays in the upper four bits: a byte of 0x53 gives 0x50, not 5. */
    info->type = (uint8_t)(WM_ViewByte(&module, kModuleTypeByte) & 0xF0u);
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_Quillet_GetMemoryInfo(ZYM_HwMgr* hwMgr, uint8_t moduleIndex,
                                             WM_VantaCtrl_MemoryInfo* info)
{
    WM_TableView table;
    WM_Result result = WM_FetchBiosTable(hwMgr, WM_VantaCtrl_VRAMInfoTable, &table);
    if (result != WM_Result_OK) {
        return result;
    }
    result = moduleIndex < WM_ViewByte(&table, kQuilletModuleCountByte)
                 ? TakeMemoryInfo(&table, moduleIndex, info)
                 : WM_Result_Failed;
    WM_ReturnBiosTable(hwMgr, &table);
    return result;
}

WM_Result WM_VantaCtrl_GetMemoryInfo_V21(ZYM_HwMgr* hwMgr, uint8_t moduleIndex,
                                         WM_VantaCtrl_MemoryInfo* info)
{
    WM_TableView table;
    WM_Result result = WM_FetchBiosTable(hwMgr, WM_VantaCtrl_VRAMInfoTable, &table);
    if (result != WM_Result_OK) {
        return result;
    }
    if (WM_ViewFormatRevision(&table) != 2) {
        WM_REPORT("0", "Invalid VramInfo table.");
    }
    if (moduleIndex < WM_ViewByte(&table, kModuleCountByte)) {
        result = TakeMemoryInfo(&table, moduleIndex, info);
    } else {
        WM_REPORT("0", "Invalid VramInfo table.");
        result = WM_Result_Failed;
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return result;
}

/* The register list of the memory-controller register-info block. */
static WM_Result WM_VantaCtrl_SetMCRegAddressTable(const WM_TableView* block,
                                                   WM_VantaCtrl_MCRegisterTable* table)
{
    const uint32_t listSize = WM_ViewWord(block, 0);
    /* The last slot of the list is not counted as a register: a list of 15 bytes has 5 slots of 3
       bytes and gives 4 entries. */
    const uint8_t entries = (uint8_t)(listSize / kMCRegisterEntrySize - 1);
    uint32_t i;
    if (entries > VBIOS_MC_REGISTER_ARRAY_SIZE) {
        WM_REPORT("(numEntries <= VBIOS_MC_REGISTER_ARRAY_SIZE)", "Invalid VramInfo table.");
        return WM_Result_Failed;
    }
    if (!WM_ViewHolds(block, WM_TableHeaderSize, listSize)) {
        WM_REPORT("0", "Invalid VramInfo table.");
        return WM_Result_Failed;
    }
    for (i = 0; i < entries; ++i) {
        const uint32_t entry = WM_TableHeaderSize + i * kMCRegisterEntrySize;
        const uint8_t kind = WM_ViewByte(block, entry + 2);
        if ((kind & kMCRegisterListEnd) != 0) {
            break;
        }
        table->mc_reg_address[i].s1 = WM_ViewWord(block, entry);
        /* Only the low byte of s0 is replaced by the kind; its high byte keeps what the caller's
           table held. */
        table->mc_reg_address[i].s0 = (uint16_t)((table->mc_reg_address[i].s0 & 0xFF00u) | kind);
    }
    /* After an early end, i is the number of registers before the end mark. TakeValueSet loops up
       to this count, so the list has to be read before the value sets. */
    table->last = (uint8_t)i;
    return WM_Result_OK;
}

/* One data block of the module into value set k. */
static int TakeValueSet(const WM_TableView* block, uint32_t position,
                        WM_VantaCtrl_MCRegisterTable* table, uint32_t k)
{
    WM_VantaCtrl_MCValueSet* set = &table->entries[k];
    /* next moves only for registers whose value is stored in the block. Kinds 4, 0, 4 read the
       first word, repeat it for the second register and read the second word for the third. A
       first register of kind 0 takes the clock instead, having no predecessor, and other kinds
       leave their data slot as it was. */
    uint32_t next = position + 4;
    uint32_t j;
    /* The top byte of this word is the module index, so it is masked off the clock: 0x01013880 is
       module 1 at 0x013880, that is 80000. */
    set->mclk_max = WM_ViewDword(block, position) & 0x00FFFFFFu;
    for (j = 0; j < table->last; ++j) {
        const uint32_t kind = table->mc_reg_address[j].s0 & 0x0Fu;
        if (kind == kMCDataKindInBlock) {
            if (!WM_ViewHolds(block, next, 4)) {
                return 0;
            }
            set->data[j] = WM_ViewDword(block, next);
            next += 4;
        } else if (kind == kMCDataKindPrevious) {
            set->data[j] = j == 0 ? set->mclk_max : set->data[j - 1];
        }
    }
    return 1;
}

static WM_Result WM_VantaCtrl_RetrieveACTiming(WM_VantaCtrl_MCRegisterTable* table,
                                               uint8_t moduleIndex, const WM_TableView* block)
{
    const uint32_t stride = WM_ViewWord(block, 2);
    /* Data blocks follow the register list directly, past the four-byte head: a list size of 15
       puts the first at 19. */
    uint32_t position = WM_TableHeaderSize + WM_ViewWord(block, 0);
    uint32_t k = 0;
    for (;;) {
        uint32_t header;
        if (!WM_ViewHolds(block, position, 4)) {
            WM_REPORT("(*(ULONG *)pRegData == END_OF_REG_DATA_BLOCK)", "Invalid VramInfo table.");
            return WM_Result_Failed;
        }
        header = WM_ViewDword(block, position);
        if (header == 0) {
            break;
        }
        /* Tested before the module index is compared, so once the sets are full only the end mark
           is accepted next; a block of another module fails too. */
        if (k == VBIOS_MAX_AC_TIMING_ENTRIES) {
            WM_REPORT("(*(ULONG *)pRegData == END_OF_REG_DATA_BLOCK)", "Invalid VramInfo table.");
            return WM_Result_Failed;
        }
        if (header >> 24 == moduleIndex) {
            if (!TakeValueSet(block, position, table, k)) {
                WM_REPORT("0", "Invalid VramInfo table.");
                return WM_Result_Failed;
            }
            ++k;
        }
        if (stride == 0) {
            break;
        }
        position += stride;
    }
    table->num_entries = (uint8_t)k;
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_InitializeMCRegTable(ZYM_HwMgr* hwMgr, uint8_t moduleIndex,
                                            WM_VantaCtrl_MCRegisterTable* table)
{
    WM_TableView vramInfo;
    WM_TableView block;
    WM_Result result;
    uint32_t blockOffset;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_VRAMInfoTable, &vramInfo) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    blockOffset = WM_ViewWord(&vramInfo, kMCRegisterInfoField);
    /* An offset past the table makes the length wrap to a huge value, but WM_ViewPart tests the
       offset first and refuses it. block is filled only by that call, so its own check has to come
       last. */
    if (moduleIndex >= WM_ViewByte(&vramInfo, kModuleCountByte) ||
        WM_ViewFormatRevision(&vramInfo) < 2 ||
        !WM_ViewPart(&vramInfo, blockOffset, vramInfo.size - blockOffset, &block) ||
        !WM_ViewHolds(&block, 0, WM_TableHeaderSize)) {
        WM_REPORT("0", "Invalid VramInfo table.");
        WM_ReturnBiosTable(hwMgr, &vramInfo);
        return WM_Result_Failed;
    }
    /* The register list gives the kinds and the count that the timing pass needs, so it comes
       first and its failure skips the second step. Both read from the fetched copy, which goes
       back afterwards on either outcome. */
    result = WM_VantaCtrl_SetMCRegAddressTable(&block, table);
    if (result == WM_Result_OK) {
        result = WM_VantaCtrl_RetrieveACTiming(table, moduleIndex, &block);
    }
    WM_ReturnBiosTable(hwMgr, &vramInfo);
    return result;
}

/* ASIC profiling. */

enum { kProfilingMinimumSize = 17 };

/* The index of id among count u16 values at offset; count when it is not there, or when the
 * array does not lie in the table. */
static uint32_t IndexOfWord(const WM_TableView* table, uint32_t offset, uint32_t count, uint16_t id)
{
    uint32_t i;
    if (!WM_ViewHolds(table, offset, 2 * count)) {
        return count;
    }
    for (i = 0; i < count && WM_ViewWord(table, offset + 2 * i) != id; ++i) {
    }
    return i;
}

/* The first leakage bin whose limit is at least the leakage; the bin count when none is. */
static uint32_t LeakageBin(const WM_TableView* table, uint16_t leakageId)
{
    const uint32_t bins = WM_ViewByte(table, 4);
    const uint32_t offset = WM_ViewWord(table, 5);
    uint32_t b;
    if (!WM_ViewHolds(table, offset, 2 * bins)) {
        return bins;
    }
    /* With limits 100, 200 and 300, a leakage of 150 or 200 stops at bin 1. One of 350 gives 3,
       the bin count, which ProfiledVoltage turns into 0. */
    for (b = 0; b < bins && WM_ViewWord(table, offset + 2 * b) < leakageId; ++b) {
    }
    return b;
}

/* Voltage [bin][i] of an array of rows of rowLength; 0 outside the array or the table. */
static uint16_t ProfiledVoltage(const WM_TableView* table, uint32_t offset, uint32_t bin,
                                uint32_t i, uint32_t rowLength)
{
    const uint32_t bins = WM_ViewByte(table, 4);
    /* The whole array must lie in the table, not just the wanted element. Bin 1, index 2 with rows
       of 4 is element 6, twelve bytes into the array. */
    if (bin >= bins || i >= rowLength || !WM_ViewHolds(table, offset, 2 * bins * rowLength)) {
        return 0;
    }
    return WM_ViewWord(table, offset + 2 * (bin * rowLength + i));
}

WM_Result WM_VantaCtrl_GetProfiledLeakageVoltages(ZYM_HwMgr* hwMgr, uint16_t* vddc,
                                                  uint16_t* vddci, uint16_t virtualId,
                                                  uint16_t leakageId)
{
    WM_TableView table;
    uint32_t vddcIds;
    uint32_t i;
    *vddc = 0;
    *vddci = 0;
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_ASICProfilingTable, &table) != WM_Result_OK) {
        /* A missing table is answered OK with both voltages 0, as is an id that is not listed, so
           a caller sees from the voltages whether something was found. */
        return WM_Result_OK;
    }
    if (WM_ViewFormatRevision(&table) >= 2 && WM_ViewContentRevision(&table) >= 1 &&
        table.size >= kProfilingMinimumSize) {
        const uint32_t bin = LeakageBin(&table, leakageId);
        /* Both voltage arrays have rows as long as the VDDC id list. */
        vddcIds = WM_ViewByte(&table, 7);
        i = IndexOfWord(&table, WM_ViewWord(&table, 8), vddcIds, virtualId);
        if (i < vddcIds) {
            *vddc = ProfiledVoltage(&table, WM_ViewWord(&table, 10), bin, i, vddcIds);
        }
        /* The VDDCI list has its own length, but an index at or beyond vddcIds falls outside the
           row and yields 0. */
        i = IndexOfWord(&table, WM_ViewWord(&table, 13), WM_ViewByte(&table, 12), virtualId);
        if (i < WM_ViewByte(&table, 12)) {
            *vddci = ProfiledVoltage(&table, WM_ViewWord(&table, 15), bin, i, vddcIds);
        }
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

/* GPIO pin look-up. */

uint32_t WM_VantaCtrl_GetWMAssignPin(ZYM_HwMgr* hwMgr, uint32_t pinId, WM_VantaCtrl_GPIOPin* pin)
{
    WM_TableView table;
    const WM_Result result = WM_FetchBiosTable(hwMgr, WM_VantaCtrl_GPIOPinLookupTable, &table);
    uint32_t found = 0;
    uint32_t entry;
    if (result != WM_Result_OK) {
        WM_REPORT("((WM_Result_OK == result) && (NULL != tableAddress))",
                  "Error retrieving BIOS Table Address!");
        WM_REPORT("(NULL != pGPIOLookUpTable)", "Could not find GPIO lookup Table in BIOS.");
        return 0;
    }
    for (entry = WM_TableHeaderSize; WM_ViewHolds(&table, entry, kGPIOPinEntrySize);
         entry += kGPIOPinEntrySize) {
        /* pinId is compared at full width with a single byte, so an id above 255 is never found.
           pin is written only on a match, and of duplicate ids the first wins. */
        if (WM_ViewByte(&table, entry + 3) == pinId) {
            pin->registerIndex = WM_ViewWord(&table, entry);
            pin->bitShift = WM_ViewByte(&table, entry + 2);
            found = 1;
            break;
        }
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return found;
}
