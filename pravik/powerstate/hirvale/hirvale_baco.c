/*
 * Takes the chip into and out of BACO with fixed register sequences and keeps the settings that
 * steer them. ZylHirvale_ReadBacoSettings has to run first: it packs the keys into the flags word,
 * stores the BACO clocks and, where the capability allows, installs the slots through which the
 * other functions are reached. Entry and exit then hand that flags word and the tables to the
 * shared command processor. ZylHirvale_PatchBACOState unpacks the same word into a one-level power
 * state, so the packing and unpacking must change together.
 */
#include "pravik/powerstate/hirvale/hirvale_baco.h"

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/processwmtables.h"
#include "pravik/powerstate/common/wmdiagnostics.h"
#include "pravik/powerstate/common/wmkeys.h"
#include "pravik/powerstate/orlin/orlin_hwmgr.h"

static const char kModule[] = "hvbaco_hwmgr";

enum {
    kBacoCapable = 1u << 1,
    kSettleDelay = 20000,
    kHighestKeyGen = 2,
    kClocksFromKeys = 0x20000
};

/* An SMC register selected for the records on 0x81 that follow. */
#define SELECT(address, name) BACO_WRITE(0x80, address, "Set GCK_SMC_IND=ix" name)

static const BACO_Command kEnterGpio[] = {
    BACO_WRITE(0x184, 0, "Set GPIOPAD_EN=0"),
    BACO_WRITE(0x193, 0, "Set GPIOPAD_PD_EN=0"),
    BACO_WRITE(0x192, 0, "Set GPIOPAD_PU_EN=0"),
    BACO_WRITE(0x182, 0xFF77FFFFu, "Set GPIOPAD_MASK=0xFF77FFFF"),
    BACO_DC_GPIO_OFF_COMMANDS,
};

/* A record on 0x81 acts on whichever SMC register was last selected through 0x80, so a SELECT has
   to stand before the records that depend on it. Records for directly addressed registers, such as
   0x14E5, need no selection. */
static const BACO_Command kEnterPrepare[] = {
    SELECT(0xC0300024, "THM_TMON0_CTRL"),
    BACO_MODIFY(0x81, 0x1, 0, 1, "Set THM_TMON0_CTRL.POWER_DOWN=1"),
    BACO_MODIFY(0x14E5, 0x20, 5, 1, "Set BACO_CNTL.BACO_HANG_PROTECTION_EN=1"),
    BACO_WRITE(0x1524, 0, "Set BIF_FB_EN.FB_WRITE_EN=0 and FB_READ_EN=0"),
};

/* Moves the clocks onto their bypasses, which must happen before kEnterPowerDown resets the same
   PLLs. The SPLL change is a handshake done twice: raise the request bit, poll the status bit,
   drop the request. The register is selected anew after each poll because the poll moved the
   selection to CG_SPLL_STATUS. In the modify records the value is given unshifted: 2 with mask
   0xFF00 and shift 8 puts 0x200 into the register. */
static const BACO_Command kEnterBypass[] = {
    SELECT(0xC0500140, "CG_SPLL_FUNC_CNTL"),
    BACO_MODIFY(0x81, 0x8, 3, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_BYPASS_EN=1"),
    SELECT(0xC0500144, "CG_SPLL_FUNC_CNTL_2"),
    BACO_MODIFY(0x81, 0x400000, 22, 1, "Set CG_SPLL_FUNC_CNTL_2.SPLL_BYPASS_CHG=1"),
    SELECT(0xC050015C, "CG_SPLL_STATUS"),
    BACO_POLL(0x81, 0x2, 0x2, BACO_NO_POLL_LIMIT, "Poll till CG_SPLL_STATUS.SPLL_CHG_STATUS=1"),
    SELECT(0xC0500144, "CG_SPLL_FUNC_CNTL_2"),
    BACO_MODIFY(0x81, 0x400000, 22, 0, "Set CG_SPLL_FUNC_CNTL_2.SPLL_BYPASS_CHG=0"),
    BACO_MODIFY(0x81, 0x800000, 23, 1, "Set CG_SPLL_FUNC_CNTL_2.SPLL_CTLREQ_CHG=1"),
    SELECT(0xC050015C, "CG_SPLL_STATUS"),
    BACO_POLL(0x81, 0x2, 0x2, BACO_NO_POLL_LIMIT, "Poll till CG_SPLL_STATUS.SPLL_CHG_STATUS=1"),
    SELECT(0xC0500144, "CG_SPLL_FUNC_CNTL_2"),
    BACO_MODIFY(0x81, 0x800000, 23, 0, "Set CG_SPLL_FUNC_CNTL_2.SPLL_CTLREQ_CHG=0"),
    SELECT(0xC0500170, "GCK_GPUPLL_DGCK_CNTL"),
    BACO_MODIFY(0x81, 0x4000000, 26, 1, "Set GCK_GPUPLL_DGCK_CNTL.GPUPLL_BYPASS_EN=1"),
    SELECT(0xC050019C, "MPLL_BYPASSCLK_SEL"),
    BACO_MODIFY(0x81, 0xFF00, 8, 2, "Set MPLL_BYPASSCLK_SEL.MPLL_CLKOUT_SEL=2"),
    BACO_MODIFY(0xAEC, 0x100, 8, 1, "Set MPLL_CNTL_MODE.MPLL_SW_DIR_CONTROL=1"),
    BACO_MODIFY(0xAEC, 0x800, 11, 0, "Set MPLL_CNTL_MODE.MPLL_MCLK_SEL=0"),
};

/* Resets the bypassed PLLs and takes away their power, the reset coming before the power bit for
   the SPLL and the GPUPLL. MPLL_CLKOUT_SEL, set to 2 by kEnterBypass, moves on to 4 here.
   Consecutive 0x81 records share the selection above them, so a record put between them must not
   select another register. */
static const BACO_Command kEnterPowerDown[] = {
    BACO_MODIFY(0x13C, 0x1, 0, 1, "Set DISPPLL_BG_CNTL.DISPPLL_BG_PDN=1"),
    SELECT(0xC0500204, "CG_CLKPIN_CNTL_DC"),
    BACO_MODIFY(0x81, 0x1, 0, 0, "Set CG_CLKPIN_CNTL_DC.OSC_EN=0"),
    BACO_MODIFY(0x81, 0x1C00, 10, 0, "Set CG_CLKPIN_CNTL_DC.XTALIN_SEL=0"),
    BACO_MODIFY(0x1707, 0x1, 0, 1, "Set PLL_CNTL.PLL_RESET=1"),
    BACO_MODIFY(0x1707, 0x2, 1, 1, "Set PLL_CNTL.PLL_POWER_DOWN=1"),
    BACO_MODIFY(0x1707, 0x4, 2, 1, "Set PLL_CNTL.PLL_BYPASS_CAL=1"),
    SELECT(0xC0500140, "CG_SPLL_FUNC_CNTL"),
    BACO_MODIFY(0x81, 0x1, 0, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_RESET=1"),
    BACO_MODIFY(0x81, 0x2, 1, 0, "Set CG_SPLL_FUNC_CNTL.SPLL_PWRON=0"),
    SELECT(0xC0500170, "GCK_GPUPLL_DGCK_CNTL"),
    BACO_MODIFY(0x81, 0x2000000, 25, 1, "Set GCK_GPUPLL_DGCK_CNTL.GPUPLL_RESET=1"),
    BACO_MODIFY(0x81, 0x8000000, 27, 0, "Set GCK_GPUPLL_DGCK_CNTL.GPPLL_PWRON=0"),
    BACO_MODIFY(0xAEC, 0x80000000u, 31, 1, "Set MPLL_CNTL_MODE.GLOBAL_MPLL_RESET=1"),
    BACO_WRITE(0xAF5, 6, "Set MPLL_CONTROL=6"),
    BACO_WRITE(0xA4C, 0x7740, "Set MC_IO_RXCNTL_DPHY0_D0=0x7740"),
    BACO_WRITE(0xA52, 0x7740, "Set MC_IO_RXCNTL_DPHY0_D1=0x7740"),
    BACO_WRITE(0xA4D, 0x7740, "Set MC_IO_RXCNTL_DPHY1_D0=0x7740"),
    BACO_WRITE(0xA53, 0x7740, "Set MC_IO_RXCNTL_DPHY1_D1=0x7740"),
    BACO_MODIFY(0xAE8, 0x100, 8, 0, "Set MCLK_PWRMGT_CNTL.MRDCK0_PDNB=0"),
    BACO_MODIFY(0xAE8, 0x200, 9, 0, "Set MCLK_PWRMGT_CNTL.MRDCK1_PDNB=0"),
    BACO_MODIFY(0xAD4, 0x10, 4, 0, "Set MC_SEQ_CNTL_2.DRST_PU=0"),
    BACO_MODIFY(0xAD4, 0x20, 5, 0, "Set MC_SEQ_CNTL_2.DRST_PD=0"),
    SELECT(0xC05001A4, "CG_CLKPIN_CNTL_2"),
    BACO_MODIFY(0x81, 0x8, 3, 0, "Set CG_CLKPIN_CNTL_2.FORCE_BIF_REFCLK_EN=0"),
    SELECT(0xC050019C, "MPLL_BYPASSCLK_SEL"),
    BACO_MODIFY(0x81, 0xFF00, 8, 4, "Set MPLL_BYPASSCLK_SEL.MPLL_CLKOUT_SEL=4"),
    SELECT(0xC05001AC, "MISC_CLK_CTRL"),
    BACO_MODIFY(0x81, 0xFF, 0, 2, "Set MISC_CLK_CTRL.DEEP_SLEEP_CLK_SEL=2"),
    BACO_MODIFY(0x81, 0xFF00, 8, 2, "Set MISC_CLK_CTRL.ZCLK_SEL=2"),
    BACO_MODIFY(0x81, 0xFF0000, 16, 2, "Set MISC_CLK_CTRL.DFT_SMS_PG_CLK_SEL=2"),
    SELECT(0xC05001A8, "THM_CLK_CNTL"),
    BACO_MODIFY(0x81, 0xFF, 0, 2, "Set THM_CLK_CNTL.CMON_CLK_SEL=2"),
    BACO_MODIFY(0x81, 0xFF00, 8, 2, "Set THM_CLK_CNTL.TMON_CLK_SEL=2"),
};

/* Holds just the shared power-off sequence and has to stay the last entry table, after the clocks
   and PLLs have been dealt with. */
static const BACO_Command kEnter[] = {
    BACO_POWER_OFF_COMMANDS,
};

/* Undoes the entry in dependency order: power comes back and is reported good before isolation is
   lifted, and reset is released before the configuration is awaited. The mask 0x1C00 covers bits
   10 to 12, so GPIO, MEM and DVO must all report good before the poll passes. Hang protection,
   switched on in kEnterPrepare, stays on until the configuration is done. The last poll has no
   limit, unlike the three before it. */
static const BACO_Command kExit[] = {
    BACO_MODIFY(0x14E5, 0x10, 4, 1, "Set BACO_CNTL.BACO_RESET_EN[0x10]"),
    BACO_MODIFY(0x14E5, 0x2, 1, 0, "Clr BACO_CNTL.BACO_BCLK_OFF[0x02]"),
    BACO_MODIFY(0x14E5, 0x8, 3, 0, "Clr BACO_CNTL.BACO_POWER_OFF[0x08]"),
    BACO_POLL(0x14E5, 0x200, 0x200, 1000, "Wait for BACO_CNTL.PWRGOOD_BF[0x200]=1"),
    BACO_MODIFY(0x14E5, 0x4, 2, 1, "Set BACO_CNTL.BACO_ISO_DIS[0x04]"),
    BACO_POLL(0x14E5, 0x1C00, 0x1C00, 1000, "Wait for GPIO, MEM, DVO POWERGOOD[0x1C00]=1"),
    BACO_MODIFY(0x14E5, 0x80, 7, 1, "Set BACO_CNTL.BACO_ANA_ISO_DIS[0x80]"),
    BACO_MODIFY(0x14E5, 0x10, 4, 0, "Clr BACO_CNTL.BACO_RESET_EN[0x10]"),
    BACO_POLL(0x14E5, 0x100, 0x100, 1000, "Wait for RCU_BIF_CONFIG_DONE[0x100]=1"),
    BACO_MODIFY(0x14E5, 0x20, 5, 0, "Clr BACO_CNTL.BACO_HANG_PROTECTION_EN[0x20]"),
    BACO_MODIFY(0x14E5, 0x1, 0, 0, "Clr BACO_CNTL.BACO_EN[0x01]"),
    BACO_POLL(0x14E5, 0x40, 0, BACO_NO_POLL_LIMIT, "Wait for BACO_CNTL.BACO_MODE[0x40]=0"),
};

/* The scratch registers are consecutive, so SCRATCH(15) writes 0x5C9 + 15 = 0x5D8. */
#define SCRATCH(n) BACO_WRITE(0x5C9 + (n), 0, "Clr BIOS_SCRATCH_" #n)
static const BACO_Command kExitScratch[] = {
    SCRATCH(0),
    SCRATCH(1),
    SCRATCH(2),
    SCRATCH(3),
    SCRATCH(4),
    SCRATCH(5),
    SCRATCH(6),
    SCRATCH(7),
    SCRATCH(8),
    SCRATCH(9),
    SCRATCH(10),
    SCRATCH(11),
    SCRATCH(12),
    SCRATCH(13),
    SCRATCH(14),
    SCRATCH(15),
    BACO_WRITE(0x3054, 0, "Clr CP_PFP_UCODE_ADD"),
};
#undef SCRATCH

/* The number of tables listed must match ZylHirvale_BacoEntryTableCount; with fewer, C would fill
   the rest with zeroed tables. */
const BACO_CommandTable ZylHirvale_BacoEntryTables[ZylHirvale_BacoEntryTableCount] = {
    BACO_TABLE(kEnterGpio), BACO_TABLE(kEnterPrepare), BACO_TABLE(kEnterBypass),
    BACO_TABLE(kEnterPowerDown), BACO_TABLE(kEnter)};
const BACO_CommandTable ZylHirvale_BacoExitTable = BACO_TABLE(kExit);
const BACO_CommandTable ZylHirvale_BacoExitScratchTable = BACO_TABLE(kExitScratch);

static ZylHirvaleBacoState* Baco(ZYM_HwMgr* hwMgr)
{
    return &ZylHirvale_PrivateDataOf(hwMgr)->BACOS;
}

/* Keys. */

static uint32_t Key(ZYM_HwMgr* hwMgr, const char* key, uint32_t defaultValue)
{
    return ZYM_ReadKey(hwMgr, key, defaultValue);
}

/* Any nonzero key switches its flag on, so a key of 5 acts like 1. */
static uint32_t FlagWhen(uint32_t flag, uint32_t key)
{
    return key != 0 ? flag : 0;
}

static const ZYM_HwMgrFunctions kBacoFunctions = {
    .enterBACOState = ZylHirvale_EnterBACOState,
    .exitBACOState = ZylHirvale_ExitBACOState,
    .patchBACOState = ZylHirvale_PatchBACOState,
    .isInBACOState = ZylHirvale_IsInBACOState,
    .isHwBACOPresent = ZylHirvale_IsHwBACOPresent,
    .setBACOFlag = ZylHirvale_SetBACOFlag,
};

void ZylHirvale_ReadBacoSettings(ZYM_HwMgr* hwMgr)
{
    ZylHirvaleBacoState* baco = Baco(hwMgr);
    uint32_t gen = Key(hwMgr, "WM_BACOPcieGen", 0);
    uint32_t memoryClock;
    uint32_t engineClock;
    /* A generation key above 2 is treated like the default 0 before the host chooses one from the
       PCIe capabilities. */
    if (gen > kHighestKeyGen) {
        gen = 0;
    }
    gen = KIVO_SelectPCIeGen(hwMgr->pKIVO, ZylHirvale_PrivateDataOf(hwMgr)->pcieCapabilities,
                             (uint16_t)gen);
    /* This assignment starts the word afresh, so a request flag set earlier by
       ZylHirvale_SetBACOFlag is lost. Generation 2 with 8 lanes gives 0x03000000 | 0x00080000 =
       0x03080000. */
    baco->flags = (gen + 1) << 24;
    baco->flags |= Key(hwMgr, "WM_BACOPcieLanes", 1) << 16;
    baco->flags |= FlagWhen(BACO_Flag_UseIOAccess, Key(hwMgr, "WM_BACOUseIOAccess", 0));
    baco->flags |= FlagWhen(BACO_Flag_SkipHardware, Key(hwMgr, "WM_BACOSkipHardware", 0));
    memoryClock = Key(hwMgr, "WM_BACOMemoryClock", 0);
    /* Both clocks must be given: the engine key is read only when the memory key is nonzero, and
       if either is 0 the state is marked as having no clocks. */
    engineClock = memoryClock != 0 ? Key(hwMgr, "WM_BACOEngineClock", 0) : 0;
    if (memoryClock != 0 && engineClock != 0) {
        baco->bestMatch = kClocksFromKeys;
        baco->memoryClock = memoryClock;
        baco->engineClock = engineClock;
    } else {
        baco->bestMatch = ZylHirvale_NoBacoClocks;
    }
    baco->flags |= FlagWhen(BACO_Flag_Trace, Key(hwMgr, "WM_BACOShowDBGInfo", 0));
    /* Without the capability the settings are still stored, but the BACO slots are not installed
       from here. */
    if (ZYM_IsCapSet(hwMgr, ZYM_CAP(2, 3))) {
        ZYM_InstallFunctions(hwMgr, &kBacoFunctions);
    }
}

/* Entry and exit. */

WM_Result ZylHirvale_EnterBACOState(ZYM_HwMgr* hwMgr)
{
    return ZYM_EnterBacoByTables(hwMgr->pKIVO, Baco(hwMgr)->flags, ZylHirvale_BacoEntryTables,
                                 ZylHirvale_BacoEntryTableCount, kSettleDelay);
}

WM_Result ZylHirvale_ExitBACOState(ZYM_HwMgr* hwMgr)
{
    return ZYM_ExitBacoByTables(hwMgr->pKIVO, Baco(hwMgr)->flags, &ZylHirvale_BacoExitTable,
                                &ZylHirvale_BacoExitScratchTable);
}

/* The BACO state and the queries. */

WM_Result ZylHirvale_PatchBACOState(ZYM_HwMgr* hwMgr, ZYM_PowerState* state)
{
    ZylHirvaleBacoState* baco = Baco(hwMgr);
    ZylHirvalePowerState* part = (ZylHirvalePowerState*)(void*)ZYM_BackEndPartOf(state);
    ZylHirvalePerformanceLevel* level = &part->performanceLevels[0];
    part->magic = ZylHirvale_Magic;
    state->pcieLanes = (baco->flags >> 16) & 0xFFu;
    /* Takes back the 1 added when the flags were packed: a top byte of 3 is generation 2. */
    baco->pcieGen = (uint16_t)(((baco->flags >> 24) & 0xFFu) - 1);
    baco->pcieLanes = (uint16_t)state->pcieLanes;
    /* Leaves before the level count and the level are written, so the caller must not use the
       state after this answer. */
    if (baco->bestMatch == ZylHirvale_NoBacoClocks) {
        WM_AssertionFailed("(pPrivate->BACOS.bestMatch != 0xffff)",
                           "Failed to find a suitable state.", kModule, __LINE__, __func__);
        return WM_Result_BadInput;
    }
    part->performanceLevelCount = 1;
    level->memoryClock = baco->memoryClock;
    level->engineClock = baco->engineClock;
    level->pcieGen = baco->pcieGen;
    level->pcieLane = baco->pcieLanes;
    return WM_Result_OK;
}

WM_Result ZylHirvale_IsInBACOState(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsInBaco(hwMgr->pKIVO, 0);
}

WM_Result ZylHirvale_IsHwBACOPresent(ZYM_HwMgr* hwMgr)
{
    return ZYM_IsBacoCapablePart(hwMgr->pKIVO, kBacoCapable);
}

WM_Result ZylHirvale_SetBACOFlag(ZYM_HwMgr* hwMgr, uint32_t flag)
{
    ZylHirvaleBacoState* baco = Baco(hwMgr);
    /* Changes the request bit alone and touches no hardware; generation, lanes and the other flags
       are kept. */
    baco->flags = flag != 0 ? baco->flags | BACO_Flag_Requested
                            : baco->flags & ~(uint32_t)BACO_Flag_Requested;
    return WM_Result_OK;
}
