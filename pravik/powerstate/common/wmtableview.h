/* Bounded views of the library's table copies (video BIOS data tables, the power-state table).
 * A view is the bytes and how many of them belong to the table; every field read goes
 * through it, so no offset or length that a table gives reaches outside the table. */
#ifndef PRAVIK_POWERSTATE_WMTABLEVIEW_H
#define PRAVIK_POWERSTATE_WMTABLEVIEW_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct WM_TableView {
    const uint8_t* bytes;
    uint32_t size;
} WM_TableView;

/* Every data table starts with its structure size, its format and its content revision. */
enum { WM_TableHeaderSize = 4 };

/* Whether length bytes from offset on lie inside the view. */
int WM_ViewHolds(const WM_TableView* view, uint32_t offset, uint32_t length);
/* Little-endian fields; a field that does not lie inside the view reads 0. */
uint8_t WM_ViewByte(const WM_TableView* view, uint32_t offset);
uint16_t WM_ViewWord(const WM_TableView* view, uint32_t offset);
uint32_t WM_ViewDword(const WM_TableView* view, uint32_t offset);
/* A 24-bit clock: a u16 low part, then a u8 high part. */
uint32_t WM_ViewClock24(const WM_TableView* view, uint32_t offset);
/* The length bytes from offset on as a view of their own; 0 when they do not lie inside. */
int WM_ViewPart(const WM_TableView* view, uint32_t offset, uint32_t length, WM_TableView* part);

uint32_t WM_ViewFormatRevision(const WM_TableView* view);
uint32_t WM_ViewContentRevision(const WM_TableView* view);

/* A view of table bytes whose own structure size (the u16 at 0) the caller's buffer holds:
 * the view ends there. 0 for a table shorter than its header or than its structure size. */
int WM_ViewOfTable(const void* table, uint32_t bufferSize, WM_TableView* view);

/* A private copy of data table index from the host, viewed up to its structure size (the
 * host's copy holds at least that). Not 1 when the host has none or it is malformed; the
 * view is then empty. */
WM_Result WM_FetchBiosTable(ZYM_HwMgr* hwMgr, uint32_t index, WM_TableView* view);
/* Returns the copy of a fetched view to the host and empties the view. */
void WM_ReturnBiosTable(ZYM_HwMgr* hwMgr, WM_TableView* view);

#ifdef __cplusplus
}
#endif

#endif
