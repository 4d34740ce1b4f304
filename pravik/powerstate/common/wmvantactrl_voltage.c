/* The voltage services: the voltage objects of data table 32 in their three layouts, and the
 * SetVoltage command table (67) for SMIO settings, the highest VDDC and leakage. */
#include <stddef.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmtableview.h"
#include "pravik/powerstate/common/wmvantactrl.h"

/* Answers voltage questions from two sources: the objects in a BIOS data table and the answers of
   the SetVoltage command. On the table side a service fetches a copy, FindObject walks from object
   to object by size, the fields are read through a bounded view, and the copy is given back on
   each way out. On the command side RunSetVoltage builds a request and the answer is picked out of
   the same block. WM_VantaCtrl_GetVoltageTable_V2 joins the two, taking voltages from the table
   and SMIO values from the command. */
static const char kModule[] = "wmvantactrl";

/* The three object layouts. */
typedef enum { kLayout1 = 1, kLayout2 = 2, kLayout3 = 3 } ObjectLayout;

/* Byte offsets from the start of an object. Layout 1 describes its levels by base, step and count.
   Layout 2 lists 4-byte entries with the voltage at byte 2, and layout 3 lists 6-byte entries with
   a SMIO dword followed by the voltage at byte 4. */
enum {
    kLayout1Fixed = 26,
    kLayout1Base = 18,
    kLayout1Step = 20,
    kLayout1Count = 22,
    kLayout1Flags = 23,
    kLayout2Fixed = 22,
    kLayout2ControlKind = 2,
    kLayout2Count = 18,
    kLayout2Entries = 22,
    kLayout3Header = 4,
    kLayout3Count = 5,
    kLayout3PhaseDelay = 6,
    kLayout3Mask = 8,
    kLayout3Entries = 12,
    kLayout3EntrySize = 6,
    kGPIOControl = 0x80,
    kHalfSteps = 0x1
};

/* Command 67 requests: voltage type, mode. */
enum {
    kSMIOValueMode = 1,
    kSMIOMaskMode = 2,
    kLeakageVoltageMode = 6,
    kLeakageIdMode = 8,
    /* Unlike the constants above it, this goes into the type byte of the request, together with
       mode 0. */
    kMaximumVDDCType = 6
};

/* Selects whether a missing table raises both messages or just the first one; the return value is
   the same either way. */
typedef enum { kReportBoth, kReportFirst } MissingReport;

/* Data table 32; a missing table is reported. */
static int FetchVoltageObjects(ZYM_HwMgr* hwMgr, WM_TableView* table, MissingReport report)
{
    /* From here on the caller owns the fetched copy and has to hand it to WM_ReturnBiosTable on
       each of its paths. After a 0 there is nothing to hand back. */
    if (WM_FetchBiosTable(hwMgr, WM_VantaCtrl_VoltageObjectTable, table) == WM_Result_OK) {
        return 1;
    }
    WM_AssertionFailed("((WM_Result_OK == result) && (NULL != tableAddress))",
                       "Error retrieving BIOS Table Address!", kModule, __LINE__,
                       "getVoltageInfoTable");
    if (report == kReportBoth) {
        WM_AssertionFailed("(NULL != pVoltageInfo)", "Could not find Voltage Table in BIOS.",
                           kModule, __LINE__, __func__);
    }
    return 0;
}

/* The size of the object at position, 0 when its fixed part does not lie in the table. */
static uint32_t ObjectSize(const WM_TableView* table, uint32_t position, ObjectLayout layout)
{
    /* Layouts 1 and 2 derive the size from the count byte: a count of 10 makes a layout-1 object
       26 + 10 = 36 bytes, and 3 entries make a layout-2 object 22 + 12 = 34. Layout 3 stores its
       own size in bytes 2 and 3, so that size need not agree with its entry count and can be 0
       even when the header fits. */
    switch (layout) {
        case kLayout1:
            return WM_ViewHolds(table, position, kLayout1Fixed)
                       ? kLayout1Fixed + WM_ViewByte(table, position + kLayout1Count)
                       : 0;
        case kLayout2:
            return WM_ViewHolds(table, position, kLayout2Fixed)
                       ? kLayout2Fixed + 4u * WM_ViewByte(table, position + kLayout2Count)
                       : 0;
        default:
            return WM_ViewHolds(table, position, kLayout3Header)
                       ? WM_ViewWord(table, position + 2)
                       : 0;
    }
}

/* The first object of the type (and, in the third layout, the mode). The walk ends without a
 * match at an object of size 0 and, with a report, at one that runs past the table. */
static int FindObject(const WM_TableView* table, ObjectLayout layout, uint32_t type,
                      uint32_t mode, WM_TableView* object)
{
    uint32_t position = WM_TableHeaderSize;
    while (position < table->size) {
        const uint32_t size = ObjectSize(table, position, layout);
        /* A stored size of 0 is a regular end of the list in layout 3, so it ends the walk
           silently. A 0 that means the header did not fit falls through to the warning below. */
        if (size == 0 && layout == kLayout3 && WM_ViewHolds(table, position, kLayout3Header)) {
            return 0;
        }
        /* Refusing size 0 also guarantees progress, as position would otherwise never move. Once
           the part is known to lie in the table, adding its size cannot carry position past the
           end. */
        if (size == 0 || !WM_ViewPart(table, position, size, object)) {
            WM_Warning("(objectEnd <= tableEnd)", "Voltage object runs past the table!", kModule,
                       __LINE__, __func__);
            return 0;
        }
        /* Layouts 1 and 2 have no mode to compare, so the mode argument is ignored for them. */
        if (WM_ViewByte(object, 0) == type &&
            (layout != kLayout3 || WM_ViewByte(object, 1) == mode)) {
            return 1;
        }
        position += size;
    }
    return 0;
}

/* The layout-1 object of the type, from a fetched table. */
static WM_Result FindFormula(ZYM_HwMgr* hwMgr, uint32_t type, WM_TableView* table,
                             WM_TableView* object)
{
    /* On success the table stays fetched and the caller must return it after reading the object;
       on failure it has already been returned, so the caller must not return it again. */
    if (!FetchVoltageObjects(hwMgr, table, kReportBoth)) {
        return WM_Result_Failed;
    }
    if (!FindObject(table, kLayout1, type, 0, object)) {
        WM_ReturnBiosTable(hwMgr, table);
        return WM_Result_Failed;
    }
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_GetMaximumVoltage(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage)
{
    WM_TableView table;
    WM_TableView object;
    uint32_t count;
    uint32_t steps;
    if (FindFormula(hwMgr, type, &table, &object) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    count = WM_ViewByte(&object, kLayout1Count);
    /* With base 900, step 25 and count 9, whole steps give 900 + 25 * 8 = 1100 mV. With the
       half-step flag set, count >> 1 is 4 and the result is 900 + 25 * 4 = 1000 mV. */
    if ((WM_ViewByte(&object, kLayout1Flags) & kHalfSteps) != 0) {
        steps = count >> 1;
    } else {
        /* An object without levels has only its base voltage. */
        steps = count != 0 ? count - 1 : 0;
    }
    *voltage = WM_ViewWord(&object, kLayout1Base) + WM_ViewWord(&object, kLayout1Step) * steps;
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

/* The base voltage is the lowest level in layout 1, so neither the count nor the half-step flag
   plays a part. */
WM_Result WM_VantaCtrl_GetMinimumVoltage(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage)
{
    WM_TableView table;
    WM_TableView object;
    if (FindFormula(hwMgr, type, &table, &object) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    *voltage = WM_ViewWord(&object, kLayout1Base);
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_GetVoltageStep(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* step)
{
    WM_TableView table;
    WM_TableView object;
    uint32_t value;
    if (FindFormula(hwMgr, type, &table, &object) != WM_Result_OK) {
        return WM_Result_Failed;
    }
    /* Under the half-step flag the step is halved and rounded up, so a stored 25 is reported as
       13. */
    value = WM_ViewWord(&object, kLayout1Step);
    *step = (WM_ViewByte(&object, kLayout1Flags) & kHalfSteps) != 0 ? (value + 1) >> 1 : value;
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

/* The voltage of entry `last ? count - 1 : 0` of the type's object: of the second layout
 * before table format 3 content 1, of the third layout's GPIO look-up objects from then on. */
static WM_Result EndVoltage(ZYM_HwMgr* hwMgr, uint32_t type, int last, uint32_t* voltage)
{
    WM_TableView table;
    WM_TableView object;
    ObjectLayout layout;
    uint32_t count;
    uint32_t entries;
    uint32_t entrySize;
    uint32_t entry;
    if (!FetchVoltageObjects(hwMgr, &table, kReportFirst)) {
        return WM_Result_Failed;
    }
    /* Both revisions must reach their minimum: 3.1 selects the third layout, while 2.x and also
       3.0 select the second. */
    layout = WM_ViewFormatRevision(&table) < 3 || WM_ViewContentRevision(&table) < 1 ? kLayout2
                                                                                    : kLayout3;
    if (!FindObject(&table, layout, type, WM_VoltageMode_GPIOLookup, &object)) {
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    count = WM_ViewByte(&object, layout == kLayout2 ? kLayout2Count : kLayout3Count);
    /* This is the offset of the first voltage word rather than of the first entry: 24 in layout 2
       and 16 in layout 3. */
    entries = layout == kLayout2 ? kLayout2Entries + 2 : kLayout3Entries + 4;
    entrySize = layout == kLayout2 ? 4 : kLayout3EntrySize;
    /* An object without entries still yields WM_Result_OK and leaves the output alone, so a caller
       should set it to a known value beforehand. */
    if (count != 0) {
        /* With four entries the last voltage lies at 24 + 4 * 3 = 36 in layout 2 and at 16 + 6 * 3
           = 34 in layout 3. */
        entry = entries + entrySize * (last ? count - 1 : 0);
        /* Needed for layout 3, whose stored size may be too small for its count. In layout 2 the
           size follows from the count, so the last entry fits. A voltage outside the object is not
           read, and the result is still WM_Result_OK. */
        if (WM_ViewHolds(&object, entry, 2)) {
            *voltage = WM_ViewWord(&object, entry);
        }
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_GetMaximumVoltage_V2(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage)
{
    return EndVoltage(hwMgr, type, 1, voltage);
}

WM_Result WM_VantaCtrl_GetMinimumVoltage_V2(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t* voltage)
{
    return EndVoltage(hwMgr, type, 0, voltage);
}

uint32_t WM_VantaCtrl_IsVoltageControlledByGPIO_V2(ZYM_HwMgr* hwMgr, uint32_t type)
{
    WM_TableView table;
    WM_TableView object;
    uint32_t gpio = 0;
    if (!FetchVoltageObjects(hwMgr, &table, kReportBoth)) {
        return 0;
    }
    if (FindObject(&table, kLayout2, type, 0, &object)) {
        /* Compares the whole byte, not a single bit, so 0x81 does not count as GPIO control. A
           missing table or object also gives 0. */
        gpio = (uint32_t)(WM_ViewByte(&object, kLayout2ControlKind) == kGPIOControl);
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return gpio;
}

uint32_t WM_VantaCtrl_IsVoltageControlledByGPIO_V3(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t mode)
{
    WM_TableView table;
    WM_TableView object;
    uint32_t found;
    if (!FetchVoltageObjects(hwMgr, &table, kReportBoth)) {
        return 0;
    }
    /* Finding an object with this type and mode is the whole answer; none of its other fields are
       consulted. */
    found = (uint32_t)FindObject(&table, kLayout3, type, mode, &object);
    WM_ReturnBiosTable(hwMgr, &table);
    return found;
}

/* Rebuilds all of the block each time, so a caller may reuse one that still holds an earlier
   answer. The block must have KIVO_BIOS_PARAMETER_BYTES bytes. Level is a voltage in some modes
   and a virtual id in the leakage mode. */
static WM_Result RunSetVoltage(KIVO_Context* host, uint8_t type, uint8_t mode, uint16_t level,
                               uint8_t* block)
{
    uint32_t i;
    for (i = 0; i < KIVO_BIOS_PARAMETER_BYTES; ++i) {
        block[i] = 0;
    }
    block[0] = type;
    block[1] = mode;
    block[2] = (uint8_t)level;
    block[3] = (uint8_t)(level >> 8);
    return KIVO_ExecuteBiosCmdTable(host, WM_VantaCtrl_SetVoltageCommand, block);
}

static uint16_t AnswerWord(const uint8_t* block)
{
    return (uint16_t)(block[2] | block[3] << 8);
}

/* Lowest byte first: the bytes 01 02 03 04 give 0x04030201. */
static uint32_t AnswerDword(const uint8_t* block)
{
    return (uint32_t)block[0] | (uint32_t)block[1] << 8 | (uint32_t)AnswerWord(block) << 16;
}

WM_Result getVoltageSMIOSetting(KIVO_Context* host, uint16_t voltage, uint8_t type,
                                uint32_t* smio, uint32_t* mask)
{
    uint8_t block[KIVO_BIOS_PARAMETER_BYTES];
    /* Two requests with the same type and voltage, first for the mask and then for the value. The
       mask is stored as soon as its own request succeeds. */
    WM_Result result = RunSetVoltage(host, type, kSMIOMaskMode, voltage, block);
    if (result != WM_Result_OK) {
        return result;
    }
    *mask = AnswerDword(block);
    result = RunSetVoltage(host, type, kSMIOValueMode, voltage, block);
    if (result != WM_Result_OK) {
        return result;
    }
    *smio = AnswerDword(block);
    return WM_Result_OK;
}

WM_Result WM_VantaCtrl_GetVoltageTable_V2(ZYM_HwMgr* hwMgr, uint32_t type,
                                          WM_VantaCtrl_VoltageTable* out)
{
    WM_TableView table;
    WM_TableView object;
    WM_Result result = WM_Result_OK;
    uint32_t count;
    uint32_t i;
    if (!FetchVoltageObjects(hwMgr, &table, kReportBoth)) {
        return WM_Result_Failed;
    }
    if (!FindObject(&table, kLayout2, type, 0, &object)) {
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    count = WM_ViewByte(&object, kLayout2Count);
    /* The output array has 32 entries while the count byte can say up to 255, so this check must
       come before the loop. */
    if (count > WM_VANTACTRL_MAX_VOLTAGE_ENTRIES) {
        WM_AssertionFailed("(formula->ucNumOfVoltageEntries <= WM_VANTACTRL_MAX_VOLTAGE_ENTRIES)",
                           "Too many voltage entries!", kModule, __LINE__, __func__);
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    for (i = 0; i < count && result == WM_Result_OK; ++i) {
        /* The entries need no further bounds check, because the object's size was computed from
           this same count. */
        out->entries[i].voltage = WM_ViewWord(&object, kLayout2Entries + 2 + 4 * i);
        /* Narrowing the type loses nothing, since it has just matched a single byte of the object.
           Each pass writes the shared mask again, so the last entry's mask remains, and the first
           failure ends the loop. */
        result = getVoltageSMIOSetting(hwMgr->pKIVO, out->entries[i].voltage, (uint8_t)type,
                                       &out->entries[i].smio, &out->mask);
        if (result != WM_Result_OK) {
            WM_AssertionFailed("(result == WM_Result_OK)", "Failed to retrieve SMIO setting.",
                               kModule, __LINE__, __func__);
        }
    }
    /* The count is published only when each entry has its SMIO setting. With zero entries it
       becomes 0 while the mask keeps its old value, and phaseDelay is not written in any case. */
    if (result == WM_Result_OK) {
        out->count = count;
    }
    WM_ReturnBiosTable(hwMgr, &table);
    return result;
}

WM_Result WM_VantaCtrl_GetVoltageTable_V3(ZYM_HwMgr* hwMgr, uint32_t type, uint32_t mode,
                                          WM_VantaCtrl_VoltageTable* out)
{
    WM_TableView table;
    WM_TableView object;
    uint32_t count;
    uint32_t i;
    if (!FetchVoltageObjects(hwMgr, &table, kReportBoth)) {
        return WM_Result_Failed;
    }
    if (!FindObject(&table, kLayout3, type, mode, &object)) {
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    count = WM_ViewByte(&object, kLayout3Count);
    if (count > WM_VANTACTRL_MAX_VOLTAGE_ENTRIES) {
        WM_AssertionFailed(
            "(pVoltageObject->asGpioVoltageObj.ucGpioEntryNum <= WM_VANTACTRL_MAX_VOLTAGE_ENTRIES)",
            "Too many voltage entries!", kModule, __LINE__, __func__);
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    /* The stored object size and the entry count are independent here, so the entries are checked
       as a block: 32 of them need 12 + 6 * 32 = 204 bytes. The output is first written after this
       point, so a failure leaves it untouched. */
    if (!WM_ViewHolds(&object, kLayout3Entries, kLayout3EntrySize * count)) {
        WM_Warning("(objectEnd <= tableEnd)", "Voltage object runs past the table!", kModule,
                   __LINE__, __func__);
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    for (i = 0; i < count; ++i) {
        /* Entry 2 starts at 12 + 6 * 2 = 24, with its SMIO value at 24 and its voltage at 28. */
        const uint32_t entry = kLayout3Entries + kLayout3EntrySize * i;
        out->entries[i].smio = WM_ViewDword(&object, entry);
        out->entries[i].voltage = WM_ViewWord(&object, entry + 4);
    }
    out->mask = WM_ViewDword(&object, kLayout3Mask);
    out->count = count;
    out->phaseDelay = WM_ViewByte(&object, kLayout3PhaseDelay);
    WM_ReturnBiosTable(hwMgr, &table);
    return WM_Result_OK;
}

/* One SetVoltage request whose answer is the u16 at byte 2. */
static WM_Result AskWord(ZYM_HwMgr* hwMgr, uint8_t type, uint8_t mode, uint16_t level,
                         uint16_t* answer)
{
    uint8_t block[KIVO_BIOS_PARAMETER_BYTES];
    /* The answer lands in a local block and is copied out only on success, so a failed request
       leaves the caller's value alone. */
    const WM_Result result = RunSetVoltage(hwMgr->pKIVO, type, mode, level, block);
    if (result == WM_Result_OK) {
        *answer = AnswerWord(block);
    }
    return result;
}

WM_Result WM_VantaCtrl_GetMaximumVDDC(ZYM_HwMgr* hwMgr, uint16_t* vddc)
{
    return AskWord(hwMgr, kMaximumVDDCType, 0, 0, vddc);
}

WM_Result WM_VantaCtrl_GetLeakageVDDC(ZYM_HwMgr* hwMgr, uint16_t* vddc, uint16_t virtualId)
{
    /* The virtual id travels in the level field, where the SMIO requests put a voltage. */
    return AskWord(hwMgr, WM_VoltageType_VDDC, kLeakageVoltageMode, virtualId, vddc);
}

WM_Result WM_VantaCtrl_GetLeakageId(ZYM_HwMgr* hwMgr, uint16_t* leakageId)
{
    /* Type and level are not used to select anything here and go out as 0; the mode alone marks
       the question. */
    return AskWord(hwMgr, 0, kLeakageIdMode, 0, leakageId);
}
