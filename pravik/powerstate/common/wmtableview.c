/*
 * Reads little-endian fields out of BIOS tables and other table bytes without leaving their
 * bounds. The readers build on one range check, and a failed check yields 0, so a caller that must
 * tell a missing field from a zero one tests the range first. A view borrows its bytes: a fetched
 * one stays usable until it is returned to the host, and parts cut from it end with it.
 */
#include "pravik/powerstate/common/wmtableview.h"

#include <stddef.h>

#include "pravik/powerstate/common/host.h"

/* Subtracting from the size, once the offset is known not to exceed it, avoids the wrap that
   offset + length could have. With size 20, offset 18 and length 4, 4 <= 2 fails; length 0 at
   offset 20 holds. */
int WM_ViewHolds(const WM_TableView* view, uint32_t offset, uint32_t length)
{
    return view->bytes != NULL && offset <= view->size && length <= view->size - offset;
}

uint8_t WM_ViewByte(const WM_TableView* view, uint32_t offset)
{
    return WM_ViewHolds(view, offset, 1) ? view->bytes[offset] : 0;
}

uint16_t WM_ViewWord(const WM_TableView* view, uint32_t offset)
{
    if (!WM_ViewHolds(view, offset, 2)) {
        return 0;
    }
    return (uint16_t)(view->bytes[offset] | view->bytes[offset + 1] << 8);
}

uint32_t WM_ViewDword(const WM_TableView* view, uint32_t offset)
{
    if (!WM_ViewHolds(view, offset, 4)) {
        return 0;
    }
    /* The cast before the shift keeps a high word of 0x8000 or more out of signed int. */
    return (uint32_t)WM_ViewWord(view, offset) | (uint32_t)WM_ViewWord(view, offset + 2) << 16;
}

uint32_t WM_ViewClock24(const WM_TableView* view, uint32_t offset)
{
    if (!WM_ViewHolds(view, offset, 3)) {
        return 0;
    }
    return (uint32_t)WM_ViewWord(view, offset) | (uint32_t)view->bytes[offset + 2] << 16;
}

int WM_ViewPart(const WM_TableView* view, uint32_t offset, uint32_t length, WM_TableView* part)
{
    if (!WM_ViewHolds(view, offset, length)) {
        return 0;
    }
    part->bytes = view->bytes + offset;
    part->size = length;
    return 1;
}

uint32_t WM_ViewFormatRevision(const WM_TableView* view)
{
    return WM_ViewByte(view, 2);
}

uint32_t WM_ViewContentRevision(const WM_TableView* view)
{
    return WM_ViewByte(view, 3);
}

static uint32_t StructureSizeOf(const uint8_t* table)
{
    return (uint32_t)table[0] | (uint32_t)table[1] << 8;
}

int WM_ViewOfTable(const void* table, uint32_t bufferSize, WM_TableView* view)
{
    uint32_t size;
    view->bytes = NULL;
    view->size = 0;
    if (table == NULL || bufferSize < WM_TableHeaderSize) {
        return 0;
    }
    size = StructureSizeOf((const uint8_t*)table);
    if (size < WM_TableHeaderSize || size > bufferSize) {
        return 0;
    }
    view->bytes = (const uint8_t*)table;
    view->size = size;
    return 1;
}

WM_Result WM_FetchBiosTable(ZYM_HwMgr* hwMgr, uint32_t index, WM_TableView* view)
{
    void* table = NULL;
    WM_Result result = KIVO_RetrieveBiosDataTable(hwMgr->pKIVO, index, &table);
    view->bytes = NULL;
    view->size = 0;
    if (result != WM_Result_OK || table == NULL) {
        /* An OK result without a table becomes a failure, so OK from here means the view has
           bytes. */
        return result == WM_Result_OK ? WM_Result_Failed : result;
    }
    /* The host's copy holds the table's header and as many bytes as its structure size. */
    if (StructureSizeOf((const uint8_t*)table) < WM_TableHeaderSize) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, table);
        return WM_Result_Failed;
    }
    view->bytes = (const uint8_t*)table;
    view->size = StructureSizeOf(view->bytes);
    return WM_Result_OK;
}

void WM_ReturnBiosTable(ZYM_HwMgr* hwMgr, WM_TableView* view)
{
    if (view->bytes != NULL) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, (void*)(uintptr_t)view->bytes);
    }
    /* Clearing the view makes a second call release nothing. */
    view->bytes = NULL;
    view->size = 0;
}
