/*
 * Walks the host's display paths and hands each PHY found to a callback, stopping at the first
 * invalid id. Separate helpers pack a PHY, its lanes and a code into an SMU argument.
 */
#include "pravik/powerstate/common/apu_phy_walk.h"

#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "apu_phy_walk";

enum {
    kPrimaryId = 20, /* its lane mask follows */
    kSecondaryId = 22,
    kUnusedLanesCode = 2,
    kNoLaneCode = 4
};

static WM_Result VisitPhy(const KIVO_DisplayEntry* path, uint32_t idByte, ApuPhy_Visit visit,
                          void* records, const char* invalidText)
{
    const uint8_t* bytes = (const uint8_t*)path;
    const uint32_t phy = bytes[idByte];
    if (phy >= ApuPhy_Count) {
        WM_AssertionFailed("phyID < MAX_DISPLAYPHY_IDS", invalidText, kModule, __LINE__, __func__);
        return WM_Result_Failed;
    }
    /* The lane mask is the byte right after the id, for the primary and the secondary alike. */
    visit(records, phy, bytes[idByte + 1], path, idByte == kSecondaryId);
    return WM_Result_OK;
}

static int HasPhy(const KIVO_DisplayEntry* path, uint32_t idByte)
{
    /* Read as signed, so 0x80 to 0xFF mean no PHY; ids 8 to 127 pass here and are refused by
       VisitPhy. */
    return (int8_t)((const uint8_t*)path)[idByte] >= 0;
}

WM_Result ApuPhy_WalkDisplayPaths(const KIVO_Context* host, ApuPhy_Visit visit, void* records)
{
    for (uint32_t i = 0; i < host->displayCount; ++i) {
        const KIVO_DisplayEntry* path = &host->displayList[i];
        if (!HasPhy(path, kPrimaryId)) {
            continue;
        }
        if (VisitPhy(path, kPrimaryId, visit, records, "Invalid primary PhyID") != WM_Result_OK) {
            return WM_Result_Failed;
        }
        if (HasPhy(path, kSecondaryId) && VisitPhy(path, kSecondaryId, visit, records,
                                                   "Invalid secondary PhyID") != WM_Result_OK) {
            return WM_Result_Failed;
        }
    }
    return WM_Result_OK;
}

uint32_t ApuPhy_Argument(uint32_t phy, uint32_t lanes, uint32_t code)
{
    /* PHY 3 with all lanes and code 2 gives 0x030F0002. */
    return phy << 24 | (lanes & ApuPhy_AllLanes) << 16 | code;
}

uint32_t ApuPhy_UnusedLanesArgument(uint32_t phy, uint32_t laneMask)
{
    /* For PHY 1, mask 0x3 gives 0x010C0002, and mask 0 gives 0x010F0006. */
    const uint32_t code = kUnusedLanesCode | (laneMask == 0 ? kNoLaneCode : 0);
    return ApuPhy_Argument(phy, ApuPhy_AllLanes & ~laneMask, code);
}
