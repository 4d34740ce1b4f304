#include "pravik/asicinit/nexil_vbios.h"

#include <string.h>

#include "pravik/asicinit/nexil_context.h"
#include "pravik/asicinit/nexil_generation.h"
#include "pravik/asicinit/nexil_host_calls.h"

enum {
    kSizeBlocksByte = 2,
    kBlockSize = 512,
    kRomHeaderOffsetField = 0x48,
    kRomHeaderReadSize = 36,
    kCommandTableList = 0x1E,
    kDataTableList = 0x20,
    kMasterHeaderSize = 4,
    kTableHeaderSize = 4,
    kStringFlagByte = 0x2F,
    kStringPointerField = 0x6E,
    kStringBlockSize = 80,
    kDefaultStringsOffset = 0x94,
    kDefaultStringsSize = 60,
    kTextLimit = 19,
    kLocalImageType = 1,
    kFirmwareInfoTable = 4,
    kReservedMemoryTable = 11,
    kPresenceTable = 2,
    kFirmwareInfoSize = 84,
    kPostTable = 0,
    kRevisionTable = 55,
    kPostFinishTable = 57,
    kDebugInterpreter = 2,
    kPlatformInterpreterDebug = 0x80,
    kCapTablePresent = 65,
    kCapFirmwareFlag = 2,
    kCapFirmwareArea = 192,
    kCapPciBus = 204,
    kCapBusBit221 = 221,
    kCapBusBit248 = 248,
    kCapBoardNumber = 294,
    kWorkingValue = 40000
};

/* The maker's board number that the board check compares (a placeholder). */
static const char kBoardNumber[] = "NXB-0000";

static uint32_t ReadBytes(Nexil_Context* context, uint32_t offset, void* out, uint32_t length)
{
    memset(out, 0, length);
    return Nexil_ReadRom(context, out, offset, length);
}

static uint32_t ReadWord(Nexil_Context* context, uint32_t offset, uint32_t* value)
{
    uint8_t bytes[2];
    const uint32_t result = ReadBytes(context, offset, bytes, sizeof bytes);
    *value = (uint32_t)(bytes[0] | bytes[1] << 8);
    return result;
}

static uint32_t Dword(const uint8_t* at)
{
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

static uint32_t Word(const uint8_t* at)
{
    return (uint32_t)(at[0] | at[1] << 8);
}

uint32_t Nexil_CheckTableFormat(Nexil_Context* context)
{
    static const char kSignature[] = NEXIL_TABLE_FORMAT_SIGNATURE;
    uint8_t header[kRomHeaderReadSize];
    uint32_t offset = 0;
    int forwards = 1;
    int reversed = 1;
    if (ReadWord(context, kRomHeaderOffsetField, &offset) != NEXIL_OK ||
        ReadBytes(context, offset, header, sizeof header) != NEXIL_OK) {
        return NEXIL_NO_TABLE_FORMAT;
    }
    for (int i = 0; i < 4; ++i) {
        forwards = forwards && header[4 + i] == (uint8_t)kSignature[i];
        reversed = reversed && header[4 + i] == (uint8_t)kSignature[3 - i];
    }
    if (!forwards && !reversed) {
        return NEXIL_NO_TABLE_FORMAT;
    }
    context->bios.romHeaderOffset = offset;
    Nexil_SetCap(context, NEXIL_CAP_TABLE_FORMAT);
    return NEXIL_OK;
}

static uint32_t CopyRom(Nexil_Context* context)
{
    void* copy = NULL;
    if (context->bios.romSize == 0 ||
        Nexil_Allocate(context, context->bios.romSize, kLocalImageType, 1, &copy) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if (Nexil_ReadRom(context, copy, 0, context->bios.romSize) != NEXIL_OK) {
        (void)Nexil_Free(context, copy, 1);
        return NEXIL_FAILED;
    }
    context->localImage = copy;
    context->chip.image = copy;
    return NEXIL_OK;
}

uint32_t Nexil_SetupRomTables(Nexil_Context* context)
{
    uint8_t blocks = 0;
    void* buffer = NULL;
    if (context->romTableBuffer != NULL) {
        return NEXIL_OK;
    }
    if (ReadWord(context, kRomHeaderOffsetField, &context->bios.romHeaderOffset) != NEXIL_OK ||
        ReadBytes(context, kSizeBlocksByte, &blocks, 1) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    context->bios.romSize = (uint32_t)blocks * kBlockSize;
    context->chip.romLengthLimit = context->bios.romSize;
    if (context->chip.image == NULL && CopyRom(context) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if (Nexil_Allocate(context, NEXIL_ROM_TABLE_BUFFER_SIZE, 0, 1, &buffer) != NEXIL_OK) {
        return NEXIL_BAD_CONTEXT;
    }
    context->romTableBuffer = buffer;
    context->romTableSize = NEXIL_ROM_TABLE_BUFFER_SIZE;
    return NEXIL_OK;
}

/* Entry n of the master list at the ROM header field: the table's offset, 0 when absent. */
static uint32_t ListEntry(Nexil_Context* context, uint32_t listField, uint32_t index,
                          uint32_t* offset)
{
    uint32_t list = 0;
    uint32_t listSize = 0;
    *offset = 0;
    if (ReadWord(context, context->bios.romHeaderOffset + listField, &list) != NEXIL_OK ||
        list == 0 || ReadWord(context, list, &listSize) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if (listSize < kMasterHeaderSize || index >= (listSize - kMasterHeaderSize) / 2) {
        return NEXIL_OK;
    }
    return ReadWord(context, list + kMasterHeaderSize + 2 * index, offset);
}

static uint32_t ReadTableHeader(Nexil_Context* context, uint32_t offset, NexilBiosTable* table)
{
    uint8_t header[kTableHeaderSize];
    if (ReadBytes(context, offset, header, sizeof header) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    table->offset = offset;
    table->size = Word(header);
    table->formatRevision = header[2];
    table->contentRevision = header[3];
    if (context->bios.romSize != 0 && offset + table->size > context->bios.romSize) {
        return NEXIL_FAILED;
    }
    return NEXIL_OK;
}

uint32_t Nexil_FindDataTable(Nexil_Context* context, uint32_t index, NexilBiosTable* table)
{
    uint32_t offset = 0;
    if (ListEntry(context, kDataTableList, index, &offset) != NEXIL_OK || offset == 0) {
        return NEXIL_FAILED;
    }
    return ReadTableHeader(context, offset, table);
}

uint32_t Nexil_CommandTableRevision(Nexil_Context* context, uint32_t index, uint32_t* format,
                                    uint32_t* content)
{
    uint32_t offset = 0;
    NexilBiosTable table;
    if (ListEntry(context, kCommandTableList, index, &offset) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if (offset == 0) {
        return NEXIL_TABLE_ABSENT;
    }
    if (ReadTableHeader(context, offset, &table) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    if (format != NULL) {
        *format = table.formatRevision & 0x3Fu;
    }
    if (content != NULL) {
        *content = table.contentRevision & 0x3Fu;
    }
    return NEXIL_OK;
}

static uint32_t InterpreterResult(uint32_t result)
{
    switch (result) {
        case 0:
            return NEXIL_OK;
        case 131:
            return NEXIL_TABLE_ABSENT;
        case 132:
            return NEXIL_BAD_ARGUMENT;
        case 133:
            return NEXIL_TABLE_INTERPRETER_FAILED;
        default:
            return NEXIL_FAILED;
    }
}

uint32_t Nexil_RunCommandTable(Nexil_Context* context, uint32_t index, uint32_t* parameters,
                               uint32_t parameterDwords)
{
    uint32_t format = 0;
    uint32_t result = 0;
    uint32_t flags = 0;
    if (context->chip.image == NULL) {
        return NEXIL_BAD_CONTEXT;
    }
    result = Nexil_CommandTableRevision(context, index, &format, NULL);
    if (result != NEXIL_OK) {
        return result;
    }
    if (format > 4) {
        return NEXIL_TABLE_REVISION_UNSUPPORTED;
    }
    if ((context->platformOptions & kPlatformInterpreterDebug) != 0) {
        flags = kDebugInterpreter;
    }
    return InterpreterResult(Nexil_HostCommandTable(context, context->chip.image,
                                                    context->bios.romSize, index, parameters,
                                                    parameterDwords, flags));
}

static uint32_t ReadFirmwareInfo(Nexil_Context* context, uint8_t* info)
{
    NexilBiosTable table;
    if (Nexil_FindDataTable(context, kFirmwareInfoTable, &table) != NEXIL_OK ||
        table.size < kFirmwareInfoSize) {
        return NEXIL_FAILED;
    }
    return ReadBytes(context, table.offset, info, kFirmwareInfoSize);
}

static uint32_t RunFinishTable(Nexil_Context* context)
{
    uint32_t format = 0;
    uint32_t content = 0;
    uint32_t parameters[2] = {0, 0};
    uint32_t result = 0;
    if (Nexil_CommandTableRevision(context, kRevisionTable, &format, &content) != NEXIL_OK ||
        !(format == 0 || (format == 1 && content < 2))) {
        return NEXIL_OK;
    }
    if (content < 2) {
        context->runFlags |= NEXIL_RUN_POSTING_TABLE_57;
    }
    result = Nexil_RunCommandTable(context, kPostFinishTable, parameters, 2);
    context->runFlags &= ~(uint32_t)NEXIL_RUN_POSTING_TABLE_57;
    return result;
}

uint32_t Nexil_PostAsic(Nexil_Context* context)
{
    uint8_t info[kFirmwareInfoSize];
    uint32_t parameters[2];
    uint32_t result = 0;
    if (ReadFirmwareInfo(context, info) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    parameters[0] = Dword(info + 8);
    parameters[1] = Dword(info + 12);
    result = Nexil_RunCommandTable(context, kPostTable, parameters, 2);
    if (result == NEXIL_OK || result == NEXIL_TABLE_ABSENT) {
        result = RunFinishTable(context);
    }
    return result == NEXIL_TABLE_ABSENT ? NEXIL_OK : result;
}

/* The n-th (0 first) zero-terminated string of the bytes, at most kTextLimit characters;
 * empty when the bytes end first. */
static void NthString(const uint8_t* bytes, uint32_t size, uint32_t n, char* text)
{
    uint32_t at = 0;
    uint32_t length = 0;
    for (uint32_t skipped = 0; skipped < n && at < size; ++at) {
        if (bytes[at] == 0) {
            ++skipped;
        }
    }
    while (at + length < size && bytes[at + length] != 0 && length < kTextLimit) {
        text[length] = (char)bytes[at + length];
        ++length;
    }
    text[length] = '\0';
}

static int IsBoardNumber(const uint8_t* bytes)
{
    const uint32_t length = sizeof kBoardNumber - 1;
    return memcmp(bytes, kBoardNumber, length) == 0 && bytes[10] == '0' && bytes[11] >= '0' &&
           bytes[11] <= '9';
}

static void ReadBoardTexts(Nexil_Context* context)
{
    uint8_t flag = 0;
    uint8_t bytes[kStringBlockSize];
    uint32_t pointer = 0;
    (void)ReadBytes(context, kStringFlagByte, &flag, 1);
    if (flag != 0) {
        (void)ReadWord(context, kStringPointerField, &pointer);
        (void)ReadBytes(context, pointer, bytes, kStringBlockSize);
        if (Nexil_HasCap(context, NEXIL_CAP_SET_C) && IsBoardNumber(bytes)) {
            Nexil_SetCap(context, kCapBoardNumber);
        }
        NthString(bytes, kStringBlockSize, 2, context->bios.busTypeText);
        NthString(bytes, kStringBlockSize, 3, context->bios.partText);
    } else {
        (void)ReadBytes(context, kDefaultStringsOffset, bytes, kDefaultStringsSize);
        NthString(bytes, kDefaultStringsSize, 1, context->bios.busTypeText);
        NthString(bytes, kDefaultStringsSize, 2, context->bios.partText);
    }
    if (strcmp(context->bios.busTypeText, "PCI") == 0) {
        Nexil_SetCap(context, kCapPciBus);
        Nexil_ClearCap(context, kCapBusBit221);
        Nexil_ClearCap(context, kCapBusBit248);
    }
}

static void CountReservedEntries(Nexil_Context* context)
{
    NexilBiosTable table;
    uint32_t count = 0;
    if (Nexil_FindDataTable(context, kReservedMemoryTable, &table) == NEXIL_OK &&
        (table.contentRevision & 0x3F) >= 2 && table.size >= 4) {
        count = (table.size - 4) / 8;
    }
    context->bios.reservedTableEntries = count;
    context->chip.reservedEntryCount = count;
}

static void KeepFirmwareValues(Nexil_Context* context, const uint8_t* info)
{
    NexilBiosValues* bios = &context->bios;
    const uint32_t word40 = Word(info + 80);
    bios->referenceClock = Word(info + 82);
    bios->firmwareWord36 = Word(info + 72);
    bios->firmwareWord40 = word40;
    bios->defaultEngineClock = Dword(info + 8);
    bios->defaultMemoryClock = Dword(info + 12);
    bios->firmwareDword6 = Dword(info + 24);
    bios->firmwareDword7 = Dword(info + 28);
    if ((info[80] & 0x4) == 0) {
        Nexil_ClearCap(context, kCapFirmwareFlag);
    }
    if ((info[81] & 0x1) != 0) {
        const uint32_t k = (word40 >> 9) & 0xFu;
        Nexil_SetCap(context, kCapFirmwareArea);
        bios->firmwareAreaSize = k == 0 ? 0 : 1ull << (k + 20);
    }
}

uint32_t Nexil_ReadBiosValues(Nexil_Context* context)
{
    NexilBiosTable table;
    uint8_t info[kFirmwareInfoSize];
    CountReservedEntries(context);
    Nexil_SetCapTo(context, kCapTablePresent,
                   Nexil_FindDataTable(context, kPresenceTable, &table) == NEXIL_OK);
    (void)ReadWord(context, context->bios.romHeaderOffset, &context->bios.romHeaderWord);
    if (ReadFirmwareInfo(context, info) != NEXIL_OK) {
        return NEXIL_FAILED;
    }
    KeepFirmwareValues(context, info);
    context->chip.referenceClock = Nexil_Generation(context)->GetReferenceClock(context);
    context->bios.workingValue = kWorkingValue;
    ReadBoardTexts(context);
    return NEXIL_OK;
}
