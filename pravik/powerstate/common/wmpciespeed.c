/*
 * Splits a link-speed change into a request before the power-state change and one after it.
 * Between calls the caller keeps savedGen, which carries the outcome of a refused request into the
 * next change, and uses notifyAfter to learn whether the later request is due.
 */
#include "pravik/powerstate/common/wmpciespeed.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

enum { kGen1 = 0, kGen2 = 1, kGen3 = 2, kRequestOfGen1 = 2 };

static int Granted(ZYM_HwMgr* hwMgr, uint32_t gen)
{
    return KIVO_PCIEPerformanceRequest(hwMgr->pKIVO, kRequestOfGen1 + gen) == WM_Result_OK;
}

/* Going from Gen1 to Gen3, a refused Gen3 records Gen2 and falls through to ask for Gen2; if that
   is refused too, the link's own gen replaces the record. A granted Gen3 leaves savedGen as the
   caller reset it. */
static void RequestHigher(ZYM_HwMgr* hwMgr, const WM_PcieSpeedLink* link, uint32_t target,
                          uint32_t current, uint16_t* savedGen)
{
    if (target == kGen3) {
        if (Granted(hwMgr, kGen3)) {
            return;
        }
        *savedGen = kGen2;
        if (current == kGen2) {
            return;
        }
    }
    if (Granted(hwMgr, kGen2)) {
        return;
    }
    *savedGen = (uint16_t)link->gen(hwMgr);
}

void WM_RequestPcieSpeedBeforeChange(ZYM_HwMgr* hwMgr, const WM_PcieSpeedLink* link,
                                     uint32_t target, uint32_t currentStateGen, uint16_t* savedGen,
                                     uint32_t* notifyAfter)
{
    /* Must be read before savedGen is reset below. If Gen2 was saved while the state says Gen3, a
       Gen3 target still counts as a rise and is asked for again. */
    const uint32_t current = *savedGen != WM_NoSavedPcieGen ? *savedGen : currentStateGen;
    *savedGen = WM_NoSavedPcieGen;
    *notifyAfter = 0;
    if (target < current) {
        *notifyAfter = 1;
    } else if (target > current) {
        RequestHigher(hwMgr, link, target, current, savedGen);
    }
}

/* Whether a Gen1 target is asked for on the link as it runs now. */
static int AsksGen1(ZYM_HwMgr* hwMgr, const WM_PcieSpeedLink* link)
{
    const int aboveGen1 = link->gen(hwMgr) != kGen1;
    return link->gen1FromAbove ? aboveGen1 : !aboveGen1;
}

void WM_NotifyPcieSpeedAfterChange(ZYM_HwMgr* hwMgr, const WM_PcieSpeedLink* link, uint32_t target)
{
    /* Targets beyond Gen3 are ignored without a report. */
    if (target > kGen3 || (target == kGen1 && !AsksGen1(hwMgr, link))) {
        return;
    }
    if (!Granted(hwMgr, target)) {
        WM_AssertionFailed("0",
                           target == kGen2 ? "PSPP request to switch to Gen2 from Gen3 Failed!"
                                           : "PSPP request to switch to Gen1 from Gen2 Failed!",
                           link->module, __LINE__, __func__);
    }
}
