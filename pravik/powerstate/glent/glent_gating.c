/* Clock and power gating of the Glent APUs: the graphics clock and power gating tasks, QVX
 * power gating, the multimedia clock tables and the display PHYs. */
#include <stddef.h>

#include "pravik/powerstate/common/apu_phy_walk.h"
#include "pravik/powerstate/common/tasktables.h"
#include "pravik/powerstate/common/wmarithmetic.h"
#include "pravik/powerstate/common/wmregaccess.h"
#include "pravik/powerstate/glent/glent_smu.h"

/* Switches clock and power gating of the graphics and QVX blocks and powers the display PHYs up
   and down. Graphics gating is mostly done with direct register changes, while the power gating
   sequences and PHYs go through the SMU. The enable list sets up thresholds and sequences before
   it turns gating on. For the PHYs, ZylGlent_GetDisplayPhyAccessInfo must first record which exist
   and which lanes they use, as the power functions work from that record. Revisions 33 to 64 take
   different counts and delays. */
enum {
    kReferenceClock = 10000,
    kGfxIdle = 0x1B6,
    kCgcgRamp = 0x1A3,
    kGfxClockGating = 0x191,
    kVoltageDrop = 0x1DC,
    kGfxPowerGating = 0x1EB,
    kMGClockOverride0 = 0x1F4,
    kMGClockOverride1 = 0x1F5,
    kGfxPowerGatingParameter = 0x209,
    kFlushRead = 0x263E,
    kPowerGatingSeq0 = 0x408,
    kPowerGatingSeq1 = 0x40C,
    kPowerGatingControl = 0x410,
    kPowerUpDelay = 0x4A0,
    kDownUpDelay = 0x4A4,
    kIdleResetTime = 0x4A8,
    kQvxBusyArgument = 0x504,
    kLateRevisionBusy = 0xA02,
    kDisplayPhyTarget = 1,
    kPCIeTarget2 = 2,
    kDisplayPhyOnCode = 1,
    kDisplayPhyUpCode = 6
};

static int IsLateRevision(const ZYM_HwMgr* hwMgr)
{
    return hwMgr->hwRevision >= 33 && hwMgr->hwRevision <= 64;
}

/* True when graphics power gating has to be suspended while QVX runs. Where capability (1, 10) is
   set there is nothing to suspend, as the gating tasks and ZylGlent_EnableGfxPowerGating leave it
   alone too. */
static int GatesGfxPowerInQvx(ZYM_HwMgr* hwMgr)
{
    return ZylGlent_PrivateDataOf(hwMgr)->disableGfxPowerGatingInQvx &&
           !ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 10));
}

static void ChangeRegister(ZYM_HwMgr* hwMgr, uint32_t index, uint32_t clear, uint32_t set)
{
    ZYM_ChangeRegisterBy(hwMgr, NULL, index, clear, set);
}

/* The interval in 10 kHz steps as period * 4^unit, periods below 2^shift. */
static void PeriodAndUnit(uint32_t interval, uint32_t shift, uint32_t* period, uint32_t* unit)
{
    WM_CalculatePeriodAndUnit(interval, kReferenceClock, shift, period, unit);
}

/* (unit & 0xF) << 16 | period, periods below 2^16. */
static uint32_t PeriodField(uint32_t interval)
{
    uint32_t period;
    uint32_t unit;
    PeriodAndUnit(interval, 16, &period, &unit);
    return (unit & 0xF) << 16 | (period & 0xFFFF);
}

/* The multimedia clocks. */

ZYLJOSTRA_TASK(TF_ZylGlent_QvxClockOn)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Graphics power gating is turned off before QVX is powered up, and the register read after it
       flushes the write. The busy flags come last, once the block has power. */
    if (GatesGfxPowerInQvx(hwMgr)) {
        ChangeRegister(hwMgr, kGfxPowerGating, 1, 0);
        ZYM_ReadRegister(hwMgr, kFlushRead);
    }
    ZylGlent_SMU_PowerUpQvx(hwMgr);
    return ZylGlent_SetQvxBusyFlags(hwMgr, 1, 1);
}

ZYLJOSTRA_TASK(TF_ZylGlent_QvxClockOff)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* The reverse of TF_ZylGlent_QvxClockOn: flags down, power off, and only then may graphics
       power gating resume. */
    ZylGlent_SetQvxBusyFlags(hwMgr, 0, 1);
    ZylGlent_SMU_PowerDownQvx(hwMgr, 0);
    if (GatesGfxPowerInQvx(hwMgr)) {
        ChangeRegister(hwMgr, kGfxPowerGating, 0, 1);
    }
    return WM_Result_OK;
}

static const ZYM_MasterTableEntry kQvxClockOn[] = {{ZYM_IfCap_0_23, TF_ZylGlent_QvxClockOn},
                                                   {NULL, NULL}};
static const ZYM_MasterTableEntry kQvxClockOff[] = {{ZYM_IfCap_0_23, TF_ZylGlent_QvxClockOff},
                                                    {NULL, NULL}};
static const ZYM_MasterTableEntry kNoClockChange[] = {{ZYM_IfCap_0_23, ZYM_EmptyTask},
                                                      {NULL, NULL}};
static const ZYM_MasterTable kAvpClockOnTable = {0, 0, kQvxClockOn};
static const ZYM_MasterTable kAvpClockOffTable = {0, 0, kQvxClockOff};
static const ZYM_MasterTable kOtherClockTable = {0, 0, kNoClockChange};

/* Only the first two tables do any work, QVX on and off. The other four share a table whose single
   task is empty. */
const ZYM_MasterTable* const ZylGlent_MultimediaMasters[6] = {&kAvpClockOnTable, &kAvpClockOffTable,
                                                              &kOtherClockTable, &kOtherClockTable,
                                                              &kOtherClockTable, &kOtherClockTable};

/* Block 1 the multimedia clocks, 2 to 5 the video decoder, 6 the IDCT; action 1 turns off. */
WM_Result ZylGlent_UpdateClockGating(ZYM_HwMgr* hwMgr, uint32_t block, uint32_t action)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    /* Action 1 turns off; any other value turns on. */
    const int off = action == 1;
    ZYM_RuntimeTable* table;
    if (block == 1) {
        table = off ? &data->mmClockOffTable : &data->mmClockOnTable;
    } else if (block >= 2 && block <= 5) {
        table = off ? &data->avpClockOffTable : &data->avpClockOnTable;
    } else if (block == 6) {
        table = off ? &data->idctClockOffTable : &data->idctClockOnTable;
    } else {
        /* A block without a table is accepted and ignored, not reported as an error. */
        return WM_Result_OK;
    }
    return ZYM_DispatchTable(hwMgr, table, NULL, NULL);
}

/* Graphics clock gating. */

ZYLJOSTRA_TASK(TF_ZylGlent_InitializeGfxClockGating)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    uint32_t period;
    uint32_t unit;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* Only the period is stored for the idle threshold; the unit is not written. The ramp delay
       below uses both, with a 14-bit period in bits 22:9, the unit in bits 26:23 and the
       percentage in bits 8:0. */
    PeriodAndUnit(data->gfxIdleThreshold, 16, &period, &unit);
    ChangeRegister(hwMgr, kGfxIdle, 0xFFFF, period & 0xFFFF);
    PeriodAndUnit(data->cgcgRampDelay, 14, &period, &unit);
    ZYM_WriteRegister(
        hwMgr, kCgcgRamp,
        (unit & 0xF) << 23 | (period & 0x3FFF) << 9 | (data->cgcgRampPercent & 0x1FF));
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_EnableMGClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* These are override bits, so clearing them lets the gating work. The inverted constants name
       the bits to leave alone: ~0x1A400000 is 0xE5BFFFFF, the same mask that
       TF_ZylGlent_DisableMGClockGating sets. */
    ChangeRegister(hwMgr, kMGClockOverride0, ~0x1A400000u, 0);
    ChangeRegister(hwMgr, kMGClockOverride1, ~0x1000F800u, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_DisableMGClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ChangeRegister(hwMgr, kMGClockOverride0, 0, 0xE5BFFFFFu);
    ChangeRegister(hwMgr, kMGClockOverride1, 0, 0xEFFF07FFu);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_EnableGfxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ChangeRegister(hwMgr, kGfxClockGating, 0, 1u << 7);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_DisableGfxClockGating)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    /* After the enable bit is cleared, bit 8 is pulsed, and the final read flushes the writes. The
       register also holds the activity monitor bits that glent_dpm.c uses, so only single bits are
       changed. */
    ChangeRegister(hwMgr, kGfxClockGating, 1u << 7, 0);
    ChangeRegister(hwMgr, kGfxClockGating, 0, 1u << 8);
    ChangeRegister(hwMgr, kGfxClockGating, 1u << 8, 0);
    ZYM_ReadRegister(hwMgr, kFlushRead);
    return WM_Result_OK;
}

/* Graphics and QVX power gating: the SMU's sequence registers, then message 1 per stage. */

/* 0x410: the enable bit, bits 2:1 clear, the count in bits 7:3, 0x77 in bits 15:8 on
 * revisions 33 to 64 and the stage in bits 31:28. */
static void SetPowerGatingStage(ZYM_HwMgr* hwMgr, uint32_t count, uint32_t stage)
{
    /* Count 4 and stage 1 on a late revision give 0x10007721; count 16 and stage 1 elsewhere give
       0x10000081. The count has five bits, so it must not exceed 31, and the stage must fit in
       four. */
    const int late = IsLateRevision(hwMgr);
    ZylGlent_SMU_ChangeRegister(hwMgr, kPowerGatingControl, 0xF00000FFu | (late ? 0xFF00u : 0),
                                1 | count << 3 | (late ? 0x7700u : 0) | stage << 28);
}

static void SetPowerGatingDelays(ZYM_HwMgr* hwMgr, uint32_t powerUp, uint32_t downUp)
{
    ZylGlent_SMU_WriteRegister(hwMgr, kPowerUpDelay, powerUp);
    ZylGlent_SMU_WriteRegister(hwMgr, kDownUpDelay, downUp);
}

/* The stages share one set of registers, so a stage must be completely written before this message
   and the next one may be written only after it. */
static void StartPowerGatingStage(ZYM_HwMgr* hwMgr)
{
    ZylGlent_SMU_SendMessage(hwMgr, GlentSmu_PowerGatingStart);
}

/* Sets the idle thresholds and then runs stages 1, 4 and 5 through the SMU. Outside the late
   revisions, stages 4 and 5 keep the delays written for stage 1; late ones get new delays for each
   stage. */
ZYLJOSTRA_TASK(TF_ZylGlent_InitializeGfxPowerGating)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    const int late = IsLateRevision(hwMgr);
    const uint32_t count = late ? 4 : 16;
    const uint32_t delay = late ? 10 : 50; /* down and up */
    const uint32_t idleTime = late ? 4 : 50;
    const uint32_t resetTime = late ? 10 : 50;
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZYM_WriteRegister(hwMgr, kGfxPowerGatingParameter, data->gfxPowerGatingParameter);
    ChangeRegister(hwMgr, kGfxPowerGating, 0x0FFFFF00u,
                   PeriodField(data->gfxPowerGatingThreshold) << 8);
    ChangeRegister(hwMgr, kVoltageDrop, 0x0FFFFF00u, PeriodField(data->voltageDropThreshold) << 8);
    ZylGlent_SMU_WriteRegister(hwMgr, kPowerGatingSeq0, data->rcuPowerGatingSeq0);
    ZylGlent_SMU_WriteRegister(hwMgr, kPowerGatingSeq1, data->rcuPowerGatingSeq1);

    SetPowerGatingStage(hwMgr, count, 1);
    /* The upper half is 0x32 in both words. Late revisions write 0x3200F7 and 0x32000A, others
       0x320071 and 0x320032. */
    SetPowerGatingDelays(hwMgr, 0x320000u | (late ? 247 : 113), 0x320000u | delay);
    ZylGlent_SMU_WriteRegister(hwMgr, kIdleResetTime, idleTime << 16 | resetTime);
    if (late) {
        ZylGlent_SMU_WriteRegister(hwMgr, kQvxBusyArgument, kLateRevisionBusy);
    }
    StartPowerGatingStage(hwMgr);

    SetPowerGatingStage(hwMgr, count, 4);
    if (late) {
        SetPowerGatingDelays(hwMgr, 0x320071, 0x320010);
    }
    StartPowerGatingStage(hwMgr);

    SetPowerGatingStage(hwMgr, late ? 4 : 11, 5);
    if (late) {
        SetPowerGatingDelays(hwMgr, 0x320071, 0x320016);
    }
    StartPowerGatingStage(hwMgr);
    return WM_Result_OK;
}

/* Runs after the graphics sequence in the enable list, because it overwrites the same sequence,
   delay and control registers. */
ZYLJOSTRA_TASK(TF_ZylGlent_InitializeQvxPowerGating)
{
    const int late = IsLateRevision(hwMgr);
    const uint32_t x = ZylGlent_SMU_ReadRegister(hwMgr, kPowerGatingControl);
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ZylGlent_SMU_WriteRegister(hwMgr, kPowerGatingSeq0, 0);
    ZylGlent_SMU_WriteRegister(hwMgr, kPowerGatingSeq1, 0);
    /* In the layout of SetPowerGatingStage this is stage 2 with a count of 1, but with the enable
       bit clear. Bits 27:16 keep the value read above; bits 15:8 keep it too, except on late
       revisions, where they become 0x77. */
    ZylGlent_SMU_WriteRegister(
        hwMgr, kPowerGatingControl,
        late ? (x & 0x0FFF7708u) | 0x20007708u : (x & 0x0FFFFF08u) | 0x20000008u);
    SetPowerGatingDelays(hwMgr, 0x320071, 0x320032);
    ZylGlent_SMU_WriteRegister(hwMgr, kIdleResetTime, 0x320032);
    if (late) {
        ZylGlent_SMU_WriteRegister(hwMgr, kQvxBusyArgument, kLateRevisionBusy);
    }
    StartPowerGatingStage(hwMgr);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_EnableGfxPowerGatingTask)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ChangeRegister(hwMgr, kGfxPowerGating, 0, 1);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_DisableGfxPowerGatingTask)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    ChangeRegister(hwMgr, kGfxPowerGating, 1, 0);
    return WM_Result_OK;
}

ZYLJOSTRA_TASK(TF_ZylGlent_QvxPowerUp)
{
    ZYLJOSTRA_UNUSED_TASK_ARGUMENTS();
    return ZylGlent_SMU_PowerUpQvx(hwMgr);
}

/* The same bit as the two gating tasks, for callers outside the lists. Any nonzero flag counts as
   on. Only switching off is followed by the flushing read. */
WM_Result ZylGlent_EnableGfxPowerGating(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(1, 10))) {
        return WM_Result_OK;
    }
    ChangeRegister(hwMgr, kGfxPowerGating, 1, flag != 0);
    if (flag == 0) {
        ZYM_ReadRegister(hwMgr, kFlushRead);
    }
    return WM_Result_OK;
}

/* Each initialization stands before the task that enables its gating, with the same condition on
   both. */
static const ZYM_MasterTableEntry kEnableClockPowerGatings[] = {
    {ZYM_IfNotCap_1_7, ZYM_EmptyTask},
    {ZYM_IfCap_0_22, TF_ZylGlent_InitializeGfxClockGating},
    {ZYM_IfNotCap_1_10, TF_ZylGlent_InitializeGfxPowerGating},
    {ZYM_IfCap_2_25, TF_ZylGlent_InitializeQvxPowerGating},
    {ZYM_IfNotCap_1_7, TF_ZylGlent_EnableMGClockGating},
    {ZYM_IfCap_0_22, TF_ZylGlent_EnableGfxClockGating},
    {ZYM_IfNotCap_1_10, TF_ZylGlent_EnableGfxPowerGatingTask},
    {NULL, NULL}};
/* QVX is powered up before the graphics gating is taken down, and the MG overrides are set last. */
static const ZYM_MasterTableEntry kDisableClockPowerGatings[] = {
    {ZYM_IfCap_2_25, TF_ZylGlent_QvxPowerUp},
    {ZYM_IfCap_0_22, TF_ZylGlent_DisableGfxClockGating},
    {ZYM_IfNotCap_1_10, TF_ZylGlent_DisableGfxPowerGatingTask},
    {ZYM_IfNotCap_1_7, TF_ZylGlent_DisableMGClockGating},
    {NULL, NULL}};

const ZYM_MasterTable ZylGlent_EnableClockPowerGatingsMaster = {0, 0, kEnableClockPowerGatings};
const ZYM_MasterTable ZylGlent_DisableClockPowerGatingsMaster = {0, 0, kDisableClockPowerGatings};

/* Display PHYs. */

static void RecordPhy(void* records, uint32_t phy, uint8_t laneMask, const KIVO_DisplayEntry* path,
                      uint32_t secondary)
{
    ZylGlentDisplayPhy* phys = records;
    (void)path;
    (void)secondary;
    phys[phy].present = 1;
    /* The masks are combined, so two display paths on one PHY add up their lanes: 0x3 and 0xC give
       0xF. */
    phys[phy].laneMask |= laneMask;
}

WM_Result ZylGlent_GetDisplayPhyAccessInfo(ZYM_HwMgr* hwMgr)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    /* The records must be cleared first, because RecordPhy only ever adds lanes and never removes
       a PHY. */
    KIVO_ZeroMemory(hwMgr->pKIVO, data->displayPhys, (uint32_t)sizeof data->displayPhys);
    return ApuPhy_WalkDisplayPaths(hwMgr->pKIVO, RecordPhy, data->displayPhys);
}

static void PowerPresentPhys(ZYM_HwMgr* hwMgr, uint32_t up, uint32_t code)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    uint32_t i;
    for (i = 0; i < ZylGlent_DisplayPhys; ++i) {
        if (data->displayPhys[i].present) {
            ZylGlent_SMU_PowerUpDownPCIe(hwMgr, kDisplayPhyTarget, up,
                                         ApuPhy_Argument(i, ApuPhy_AllLanes, code));
        }
    }
}

static void PowerTarget2(ZYM_HwMgr* hwMgr, uint32_t up)
{
    ZylGlent_SMU_PowerUpDownPCIe(hwMgr, kPCIeTarget2, up, 0);
    ZylGlent_SMU_PowerUpDownPCIe(hwMgr, kPCIeTarget2, up, 1);
}

WM_Result ZylGlent_PowerDownDisplayPhys(ZYM_HwMgr* hwMgr)
{
    const ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    uint32_t i;
    for (i = 0; i < ZylGlent_DisplayPhys; ++i) {
        const ZylGlentDisplayPhy* phy = &data->displayPhys[i];
        /* Only the lanes no display path uses are switched off. A PHY with its lanes all in use is
           skipped, and so is one that no path was recorded for. */
        if (phy->present && phy->laneMask != ApuPhy_AllLanes) {
            ZylGlent_SMU_PowerUpDownPCIe(hwMgr, kDisplayPhyTarget, 0,
                                         ApuPhy_UnusedLanesArgument(i, phy->laneMask));
        }
    }
    PowerTarget2(hwMgr, 0);
    return WM_Result_OK;
}

WM_Result ZylGlent_PowerUpDisplayPhys(ZYM_HwMgr* hwMgr)
{
    /* Target 2 comes up before the PHYs, the opposite of the order in
       ZylGlent_PowerDownDisplayPhys. Here the recorded PHYs get all their lanes, not just the used
       ones. */
    PowerTarget2(hwMgr, 1);
    PowerPresentPhys(hwMgr, 1, kDisplayPhyUpCode);
    return WM_Result_OK;
}

/* Gating on means PHYs powered down, hence the inverted argument. Power changes only when the flag
   does, so repeated calls send nothing. With apply at 0 just the flag is updated, and a later call
   with the same value will not touch the PHYs either. */
WM_Result ZylGlent_SetDisplayPhyGating(ZYM_HwMgr* hwMgr, uint32_t on, uint32_t apply)
{
    ZylGlentPrivateData* data = ZylGlent_PrivateDataOf(hwMgr);
    if (on && data->displayPhyGatingOn == 0) {
        data->displayPhyGatingOn = 1;
        if (apply) {
            PowerPresentPhys(hwMgr, 0, kDisplayPhyOnCode);
        }
    } else if (!on && data->displayPhyGatingOn == 1) {
        data->displayPhyGatingOn = 0;
        if (apply) {
            PowerPresentPhys(hwMgr, 1, kDisplayPhyOnCode);
        }
    }
    return WM_Result_OK;
}

/* The slot: the flag with the PHYs powered to match. */
WM_Result ZylGlent_SetDisplayPhyFlag(ZYM_HwMgr* hwMgr, uint32_t on)
{
    return ZylGlent_SetDisplayPhyGating(hwMgr, on, 1);
}
