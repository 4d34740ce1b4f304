/*
 * Reads the integrated system info table through a caller-supplied layout: the table is fetched,
 * measured against the layout's minimum, decoded into the record and released, so the record is
 * written only when the size check passes.
 */
#include "pravik/powerstate/common/wmsysteminfo.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "wmsysteminfo";

WM_Result WM_ReadSystemInfo(ZYM_HwMgr* hwMgr, const WM_SystemInfoLayout* layout, void* record)
{
    WM_TableView table;
    if (WM_FetchBiosTable(hwMgr, WM_IntegratedSystemInfoTable, &table) != WM_Result_OK) {
        WM_REPORT("(NULL != pSysInfo)", "Could not retrieve the Integrated System Info Table!");
        return WM_Result_Failed;
    }
    if (table.size < layout->minimumSize) {
        WM_REPORT("(sizeof(INTEGRATED_SYSTEM_INFO) <= pSysInfo->usStructureSize)",
                  "Invalid Integrated System Info Table!");
        WM_ReturnBiosTable(hwMgr, &table);
        return WM_Result_Failed;
    }
    layout->decode(&table, record);
    /* The release comes after decoding because the view points into the host's copy. */
    return KIVO_ReleaseMemory(hwMgr->pKIVO, (void*)(uintptr_t)table.bytes);
}
