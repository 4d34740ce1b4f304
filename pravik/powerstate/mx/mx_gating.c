/* Power gating of the Mx APUs' multimedia blocks (QVX, QVN, SAMU, ACP) through SMU messages,
 * each with its DPM, and the display PHYs' use told to the SMU in its soft registers. */
#include <stddef.h>

#include "pravik/powerstate/common/apu_phy_walk.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/mx/mx_hwmgr.h"
#include "pravik/powerstate/mx/mx_smu.h"

#define TASK ZYLJOSTRA_TASK
#define UNUSED ZYLJOSTRA_UNUSED_TASK_ARGUMENTS

/* Byte offsets into a KIVO_DisplayEntry, which the code below reads as raw bytes, so they must
   follow any change of that structure's layout. */
enum { kPrimaryId = 20, kSecondaryId = 22, kSignalType = 28 };

#define kQvxGatingCap ZYM_CAP(2, 25)
#define kQvnGatingCap ZYM_CAP(2, 26)
#define kSamuGatingCap ZYM_CAP(2, 27)
#define kAcpGatingCap ZYM_CAP(3, 16)
#define kHighestForcedCap ZYM_CAP(3, 18)

/* The SMU's answer is dropped, so a gating slot reports OK and keeps its stored request whether or
   not the message was accepted. Without the capability nothing is sent at all. */
static void SendWhen(ZYM_HwMgr* hwMgr, uint32_t cap, uint32_t message)
{
    if (ZYM_IsCapSet(hwMgr, cap)) {
        (void)ZylMx_NotifyMessageToSmu(hwMgr, message);
    }
}

/* A block gated with its DPM: the DPM off before the power, on after it. */
typedef struct GatedBlock {
    /* A byte offset made with offsetof, which lets one constant descriptor name the request word
       in whichever private data RequestOf is given. */
    size_t request; /* of the private data */
    uint32_t cap;
    uint32_t powerOff;
    uint32_t powerOn;
    /* Takes the same sense as the slot: 1 when the block is to be gated, 0 when it is to run. */
    WM_Result (*updateDpm)(ZYM_HwMgr* hwMgr, uint32_t gate);
} GatedBlock;

static const GatedBlock kQvx = {offsetof(ZylMxPrivateData, qvxPowerGated), kQvxGatingCap,
                                MxSmu_QvxPowerOff, MxSmu_QvxPowerOn, ZylMx_UpdateQvxDPM};
static const GatedBlock kSamu = {offsetof(ZylMxPrivateData, samuPowerGated), kSamuGatingCap,
                                 MxSmu_SamuPowerOff, MxSmu_SamuPowerOn, ZylMx_UpdateSamuDPM};
static const GatedBlock kAcp = {offsetof(ZylMxPrivateData, acpPowerGated), kAcpGatingCap,
                                MxSmu_AcpPowerOff, MxSmu_AcpPowerOn, ZylMx_UpdateAcpDPM};

/* The offset counts bytes, hence the step through uint8_t before the addition; it must be that of
   a uint32_t field. */
static uint32_t* RequestOf(ZYM_HwMgr* hwMgr, size_t request)
{
    return (uint32_t*)(void*)((uint8_t*)ZylMx_PrivateDataOf(hwMgr) + request);
}

/* Shared path of QVX, SAMU and ACP. The stored word is the last request, not a reading of the
   hardware, and it is updated before the SMU is told. */
static WM_Result GateBlock(ZYM_HwMgr* hwMgr, const GatedBlock* block, uint32_t gate)
{
    uint32_t* stored = RequestOf(hwMgr, block->request);
    /* Compares values, not truth: with 1 stored, a second 1 sends nothing, while a 2 counts as a
       change and runs the gating steps again. */
    if (gate == *stored) {
        return WM_Result_OK;
    }
    *stored = gate;
    /* The two branches mirror each other, so that DPM is not run on a block without power: gating
       stops DPM and then cuts the power, ungating restores the power and then starts DPM. */
    if (gate != 0) {
        (void)block->updateDpm(hwMgr, 1);
        SendWhen(hwMgr, block->cap, block->powerOff);
    } else {
        SendWhen(hwMgr, block->cap, block->powerOn);
        (void)block->updateDpm(hwMgr, 0);
    }
    return WM_Result_OK;
}

static WM_Result PowerGateQvx(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return GateBlock(hwMgr, &kQvx, gate);
}

static WM_Result PowerGateSamu(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    return GateBlock(hwMgr, &kSamu, gate);
}

/* The later revisions leave the ACP alone. */
static WM_Result PowerGateAcp(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    /* On a later revision the request is not even stored, so acpPowerGated keeps its value. */
    return ZylMx_IsLaterRevision(hwMgr) ? WM_Result_OK : GateBlock(hwMgr, &kAcp, gate);
}

/* QVN has no DPM step here, so it does not go through GateBlock; the check for a repeated request
   is the same. */
static WM_Result PowerGateQvn(ZYM_HwMgr* hwMgr, uint32_t gate)
{
    ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    if (gate == data->qvnPowerGated) {
        return WM_Result_OK;
    }
    data->qvnPowerGated = gate;
    SendWhen(hwMgr, kQvnGatingCap, gate != 0 ? MxSmu_QvnPowerOff : MxSmu_QvnPowerOn);
    return WM_Result_OK;
}

/* Keeps no record: the message goes out on each call with the capability, and qvxPowerGated is
   neither read nor changed, unlike in PowerGateQvx. */
static WM_Result PowerDownQvx(ZYM_HwMgr* hwMgr, uint32_t unused)
{
    (void)unused;
    SendWhen(hwMgr, kQvxGatingCap, MxSmu_QvxPowerOff);
    return WM_Result_OK;
}

/* Blocks 2 to 5 only: action 1 powers QVX down, any other up. */
static WM_Result PowerUpDownQvxOnRequest(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action)
{
    /* Both bounds are inclusive; a request for another block is answered with OK and sends
       nothing. */
    if (block >= 2 && block <= 5) {
        SendWhen(hwMgr, kQvxGatingCap, action == 1 ? MxSmu_QvxPowerOff : MxSmu_QvxPowerOn);
    }
    return WM_Result_OK;
}

/* Capability 3:18 records that the highest level is forced. It changes only after the SMU call
   succeeded, so a failed force or restore leaves the flag at the earlier state and the caller gets
   the error. */
static WM_Result SetDpmForcedState(ZYM_HwMgr* hwMgr, uint32_t restore)
{
    WM_Result result;
    if (restore != 0) {
        result = ZylMx_NotifyMessageToSmu(hwMgr, MxSmu_UnforceLevel);
        if (result == WM_Result_OK) {
            ZYM_ClearCap(hwMgr, kHighestForcedCap);
        }
        return result;
    }
    result = ZylMx_ForceDPMHighest(hwMgr);
    if (result == WM_Result_OK) {
        ZYM_SetCap(hwMgr, kHighestForcedCap);
    }
    return result;
}

/* Ungate tasks. */

static WM_Result Ungate(ZYM_HwMgr* hwMgr, uint32_t* request, uint32_t cap, uint32_t powerOn)
{
    *request = 0;
    /* There is no comparison with the old request, unlike in GateBlock: the power-on message goes
       out even if the block already counts as ungated. DPM is not touched here. */
    SendWhen(hwMgr, cap, powerOn);
    return WM_Result_OK;
}

static TASK(TF_ZylMx_UngateQVX)
{
    UNUSED();
    return Ungate(hwMgr, &ZylMx_PrivateDataOf(hwMgr)->qvxPowerGated, kQvxGatingCap,
                  MxSmu_QvxPowerOn);
}

static TASK(TF_ZylMx_UngateQVN)
{
    UNUSED();
    return Ungate(hwMgr, &ZylMx_PrivateDataOf(hwMgr)->qvnPowerGated, kQvnGatingCap,
                  MxSmu_QvnPowerOn);
}

static TASK(TF_ZylMx_UngateSAMU)
{
    UNUSED();
    return Ungate(hwMgr, &ZylMx_PrivateDataOf(hwMgr)->samuPowerGated, kSamuGatingCap,
                  MxSmu_SamuPowerOn);
}

/* Each row pairs a condition with its task, and the NULL pair ends the table. The tasks apply
   SendWhen's own capability check as well. */
static const ZYM_MasterTableEntry kDisableClockPowerGatings[] = {
    {ZYM_IfCap_2_26, TF_ZylMx_UngateQVN},
    {ZYM_IfCap_2_25, TF_ZylMx_UngateQVX},
    {ZYM_IfCap_2_25, TF_ZylMx_UngateSAMU},
    {NULL, NULL},
};

/* Holds the terminator alone, so enabling runs no task; gating is then asked for through the
   slots. */
static const ZYM_MasterTableEntry kEnableClockPowerGatings[] = {{NULL, NULL}};

const ZYM_MasterTable ZylMx_DisableClockPowerGatingsMaster = {0, 0, kDisableClockPowerGatings};
const ZYM_MasterTable ZylMx_EnableClockPowerGatingsMaster = {0, 0, kEnableClockPowerGatings};

/* Display PHYs. */

static uint32_t BitCount(uint32_t value)
{
    uint32_t count = 0;
    /* Each turn clears the lowest set bit, so the loop runs once per set bit: 12 becomes 8, then
       0, which gives 2. */
    for (; value != 0; value &= value - 1) {
        ++count;
    }
    return count;
}

static void RecordPhy(void* records, uint32_t phy, uint8_t laneMask, const KIVO_DisplayEntry* path,
                      uint32_t secondary)
{
    /* The walk hands back the untyped pointer it was given, here the displayPhy array of the
       private data. */
    ZylMxDisplayPhy* record = &((ZylMxDisplayPhy*)records)[phy];
    (void)secondary;
    record->used = 1;
    /* The mask gathers the lanes of all paths on this PHY, while signal type and lane count are
       those of the latest call: masks 0x3 and then 0xC leave laneMask 0xF and laneCount 2. */
    record->laneMask |= laneMask;
    record->signalType = ((const uint8_t*)path)[kSignalType];
    record->laneCount = (uint8_t)BitCount(laneMask);
}

static WM_Result GetDisplayPhyAccessInfo(ZYM_HwMgr* hwMgr)
{
    ZylMxDisplayPhy* records = ZylMx_PrivateDataOf(hwMgr)->displayPhy;
    uint32_t i;
    /* RecordPhy only adds bits, so lanes of an earlier walk would remain without this. The other
       fields are not reset: a PHY that the walk does not reach keeps them. */
    for (i = 0; i < ZylMx_DisplayPhys; ++i) {
        records[i].laneMask = 0;
    }
    return ApuPhy_WalkDisplayPaths(hwMgr->pKIVO, RecordPhy, records);
}

/* The SMU's code of a PHY's use: by signal type, for four, two or other lane counts; 0 (and 2)
 * for a signal type it does not know. */
static WM_Result GetDisplayPhyConfigCode(uint32_t signalType, uint32_t laneCount, uint8_t* code)
{
    /* The first column is the signal type to match, the next three are the codes for four, two and
       other lane counts. Signal type 2 on two lanes picks column 2 of its row, code 12. */
    static const uint8_t kCodes[][4] = {{1, 2, 3, 4}, {2, 11, 12, 13}, {3, 5, 6, 7},
                                        {5, 8, 8, 8}, {6, 9, 9, 9},    {7, 10, 10, 10}};
    const uint32_t column = laneCount == 4 ? 1 : laneCount == 2 ? 2 : 3;
    uint32_t i;
    for (i = 0; i < sizeof kCodes / sizeof kCodes[0]; ++i) {
        if (kCodes[i][0] == signalType) {
            *code = kCodes[i][column];
            return WM_Result_OK;
        }
    }
    *code = 0;
    /* CodeOfPhy ignores this result and relies on the 0 stored just before. */
    return WM_Result_Failed;
}

/* The code and a zero byte at the PHY's soft register; 2 for a PHY above 7. */
static WM_Result SetDisplayPhyConfigRegister(ZYM_HwMgr* hwMgr, uint32_t phy, uint8_t code)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    /* The registers lie one byte apart but two bytes are written, so writing PHY 3 also zeroes the
       byte of PHY 4. */
    const uint8_t bytes[2] = {code, 0};
    if (phy >= ZylMx_DisplayPhys) {
        return WM_Result_Failed;
    }
    return ZylMx_CopyBytesToSmc(hwMgr, data->softRegistersStart + MxSoft_DisplayPhyConfig + phy,
                                bytes, sizeof bytes, data->smcRamLimit);
}

/* A PHY number of 8 or more leaves the codes alone, which lets the caller pass a secondary id
   without checking it. */
static void CodeOfPhy(const ZylMxPrivateData* data, uint8_t phy, uint8_t* codes)
{
    if (phy < ZylMx_DisplayPhys) {
        (void)GetDisplayPhyConfigCode(data->displayPhy[phy].signalType,
                                      data->displayPhy[phy].laneCount, &codes[phy]);
    }
}

/* Works from the signal types and lane counts that GetDisplayPhyAccessInfo stored, so that walk
   must come first for the codes to match the displays. */
TASK(TF_ZylMx_ProgramDisplayPhyConfig)
{
    const ZylMxPrivateData* data = ZylMx_PrivateDataOf(hwMgr);
    const KIVO_Context* host = hwMgr->pKIVO;
    /* A PHY that no listed display uses stays at 0, and that 0 is written too, which clears a code
       left from an earlier configuration. */
    uint8_t codes[ZylMx_DisplayPhys] = {0};
    uint32_t i;
    UNUSED();
    for (i = 0; i < host->displayCount; ++i) {
        const uint8_t* path = (const uint8_t*)&host->displayList[i];
        /* The secondary PHY is looked at only when the primary one is in range. */
        if (path[kPrimaryId] < ZylMx_DisplayPhys) {
            CodeOfPhy(data, path[kPrimaryId], codes);
            CodeOfPhy(data, path[kSecondaryId], codes);
        }
    }
    /* The order must be ascending: each write zeroes the following PHY's byte, which the next turn
       then fills. Going downwards would wipe the codes just written, all but that of PHY 0. */
    for (i = 0; i < ZylMx_DisplayPhys; ++i) {
        (void)SetDisplayPhyConfigRegister(hwMgr, i, codes[i]);
    }
    return WM_Result_OK;
}

/* The display PHYs' gating flag alone, without touching hardware. */
static WM_Result SetDisplayPhyFlagOnly(ZYM_HwMgr* hwMgr, uint32_t on)
{
    /* Stores 0 or 1, whatever nonzero value came in. */
    ZylMx_PrivateDataOf(hwMgr)->displayPhyGatingOn = on != 0;
    return WM_Result_OK;
}

static const ZYM_HwMgrFunctions kGatingFunctions = {
    .powerGateQVX = PowerDownQvx,
    .powerGateQVN = PowerGateQvn,
    .setQVXPowerGating = PowerGateQvx,
    .setSAMUPowerGating = PowerGateSamu,
    .setACPPowerGating = PowerGateAcp,
    .updateClockGating = PowerUpDownQvxOnRequest,
    .forceHighestOrRestore = SetDpmForcedState,
    .getDisplayPhyAccessInfo = GetDisplayPhyAccessInfo,
    .setDisplayPhyFlag = SetDisplayPhyFlagOnly,
};

/* FillSlots calls this last, after the default, state and DPM slots. */
void ZylMx_FillGatingSlots(ZYM_HwMgr* hwMgr)
{
    ZYM_InstallFunctions(hwMgr, &kGatingFunctions);
}
