/* The integrated system info of the APUs (video BIOS data table 30): one reader, with the
 * layout each back end decodes. */
#ifndef PRAVIK_POWERSTATE_WMSYSTEMINFO_H
#define PRAVIK_POWERSTATE_WMSYSTEMINFO_H

#include <stdint.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/wm_results.h"
#include "pravik/powerstate/common/wmtableview.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { WM_IntegratedSystemInfoTable = 30 };

typedef void (*WM_SystemInfoDecoder)(const WM_TableView* table, void* record);

typedef struct WM_SystemInfoLayout {
    uint32_t minimumSize; /* bytes the table's structure size must reach */
    WM_SystemInfoDecoder decode;
} WM_SystemInfoLayout;

/* Fetches the table, decodes it into the record and returns it to the host: 2 with its report
 * when the host has no table or it is shorter than the layout, else the release's result. */
WM_Result WM_ReadSystemInfo(ZYM_HwMgr* hwMgr, const WM_SystemInfoLayout* layout, void* record);

#ifdef __cplusplus
}
#endif

#endif
