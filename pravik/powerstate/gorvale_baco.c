#include "pravik/powerstate/gorvale_baco.h"

#include "pravik/powerstate/wattmode.h"

static const char kModule[] = "gorvale_baco";

#define REPORT(message) WM_AssertionFailed("0", message, kModule, __LINE__, __func__)

enum { kBacoControl = 0x14E5, kInBaco = 1u << 6, kStrap = 0x14D7, kBacoCapable = 1u << 5 };

#define kForever 0xFFFFFFFFu
#define WRITE(reg, value, text)                                \
    {                                                          \
        BACO_Command_Write, reg, 0, 0, 0, 0, 0, 0, value, text \
    }
#define MODIFY(reg, mask, shift, value, text)                                   \
    {                                                                           \
        BACO_Command_ReadModifyWrite, reg, mask, shift, 0, 0, 0, 0, value, text \
    }
#define POLL(reg, mask, value, count, text)                          \
    {                                                                \
        BACO_Command_Poll, reg, mask, 0, 0, 0, 0, count, value, text \
    }
#define DELAY(ms, text)                                   \
    {                                                     \
        BACO_Command_Delay, 0, 0, 0, 0, 0, 0, ms, 0, text \
    }
#define TABLE(commands)                                \
    {                                                  \
        sizeof commands / sizeof commands[0], commands \
    }

/* GPIO pads off. */
static const BACO_Command kGpioPads[] = {
    WRITE(0x5E8, 0, "Set GPIOPAD_EN=0"),
    WRITE(0x5F4, 0, "Set GPIOPAD_PD_EN=0"),
    WRITE(0x5F3, 0, "Set GPIOPAD_PU_EN=0"),
    WRITE(0x5E6, 0xFF77FFFFu, "Set GPIOPAD_MASK=0xFF77FFFF"),
    WRITE(0x194A, 0, "Set DC_GPIO_DVODATA_EN=0"),
    WRITE(0x1948, 0xFFFFFFFFu, "Set DC_GPIO_DVODATA_MASK=0xFFFFFFFF"),
    WRITE(0x1946, 0, "Set DC_GPIO_GENERIC_EN=0"),
    MODIFY(0x1944, 0, 0, 0x3333333, "Set DC_GPIO_GENERIC_MASK|=0x03333333"),
    WRITE(0x1966, 0, "Set DC_GPIO_SYNCA_EN=0"),
    MODIFY(0x1964, 0, 0, 0x1111, "Set DC_GPIO_SYNCA_MASK|=0x00001111"),
};

/* Hang protection on, frame buffer access off. */
static const BACO_Command kBusAccess[] = {
    MODIFY(0x14E5, 0x20, 5, 1, "Set BACO_CNTL.BACO_HANG_PROTECTION_EN=1"),
    WRITE(0x1524, 0, "Set BIF_FB_EN.FB_WRITE_EN=0 and FB_READ_EN=0"),
};

/* Engine and memory PLLs bypassed. */
static const BACO_Command kPllBypass[] = {
    MODIFY(0x180, 0x8, 3, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_BYPASS_EN=1"),
    MODIFY(0x181, 0x800000, 23, 1, "Set CG_SPLL_FUNC_CNTL_2.SPLL_CTLREQ_CHG=1"),
    POLL(0x185, 0x2, 0x2, kForever, "Poll till CG_SPLL_STATUS.SPLL_CHG_STATUS=1"),
    MODIFY(0x181, 0x800000, 23, 0, "Set CG_SPLL_FUNC_CNTL_2.SPLL_CTLREQ_CHG=0"),
    MODIFY(0x197, 0xFF00, 8, 2, "Set MPLL_BYPASSCLK_SEL.MPLL_CLKOUT_SEL=2"),
    MODIFY(0xAEC, 0x100, 8, 1, "Set MPLL_CNTL_MODE.MPLL_SW_DIR_CONTROL=1"),
    MODIFY(0xAEC, 0x800, 11, 0, "Set MPLL_CNTL_MODE.MPLL_MCLK_SEL=0"),
};

/* PLLs powered down. */
static const BACO_Command kPllPowerDown[] = {
    MODIFY(0x13C, 0x1, 0, 1, "Set DISPPLL_BG_CNTL.DISPPLL_BG_PDN=1"),
    MODIFY(0x13E, 0x1, 0, 0, "Set DCCG_CLKPIN_CNTL.OSC_EN=0"),
    MODIFY(0x13E, 0x1C00, 10, 0, "Set DCCG_CLKPIN_CNTL.XTALIN_SEL=0"),
    MODIFY(0x1707, 0x1, 0, 1, "Set PLL_CNTL.PLL_RESET=1"),
    MODIFY(0x1707, 0x2, 1, 1, "Set PLL_CNTL.PLL_POWER_DOWN=1"),
    MODIFY(0x180, 0x1, 0, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_RESET=1"),
    MODIFY(0x180, 0x2, 1, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_SLEEP=1"),
    MODIFY(0x183, 0x400000, 22, 1, "Set CG_SPLL_FUNC_CNTL_4.BG_PDN=1"),
    MODIFY(0xAEC, 0x80000000u, 31, 1, "Set MPLL_CNTL_MODE.GLOBAL_MPLL_RESET=1"),
    MODIFY(0xAE8, 0x100, 8, 0, "Set MCLK_PWRMGT_CNTL.MRDCK0_PDNB=0"),
    MODIFY(0xAE8, 0x200, 9, 0, "Set MCLK_PWRMGT_CNTL.MRDCK1_PDNB=0"),
    MODIFY(0x18D, 0x1, 0, 1, "Set CG_UPLL_FUNC_CNTL.UPLL_RESET=1"),
    MODIFY(0x18D, 0x2, 1, 1, "Set CG_UPLL_FUNC_CNTL.UPLL_SLEEP=1"),
    MODIFY(0x191, 0x400000, 22, 1, "Set CG_UPLL_FUNC_CNTL_4.BG_PDN=1"),
    WRITE(0x23C, 0x600, "Set CG_IND_ADDR=ixCG_QVNPLL_FUNC_CNTL"),
    MODIFY(0x23D, 0x2, 1, 1, "Set CG_QVNPLL_FUNC_CNTL.QVNPLL_SLEEP=1"),
    WRITE(0x23C, 0x603, "Set CG_IND_ADDR=ixCG_QVNPLL_FUNC_CNTL_4"),
    MODIFY(0x23D, 0x400000, 22, 1, "Set CG_QVNPLL_FUNC_CNTL_4.BG_PDN=1"),
    MODIFY(0x199, 0x8, 3, 0, "Set CG_CLKPIN_CNTL_2.FORCE_BIF_REFCLK_EN=0"),
    MODIFY(0x197, 0xFF00, 8, 4, "Set MPLL_BYPASSCLK_SEL.MPLL_CLKOUT_SEL=0x4"),
    MODIFY(0x19C, 0xFF, 0, 2, "Set MISC_CLK_CNTL.DEEP_SLEEP_CLK_SEL=0x2"),
    MODIFY(0x19C, 0xFF00, 8, 2, "Set MISC_CLK_CNTL.ZCLK_SEL=0x2"),
    MODIFY(0x19C, 0xFF0000, 16, 2, "Set MISC_CLK_CNTL.DFT_SMS_PG_CLK_SEL=0x2"),
};

/* The chip powered off by its BACO control register. */
static const BACO_Command kPowerOff[] = {
    MODIFY(0x14E5, 0x1, 0, 1, "Set BACO_CNTL.BACO_EN[0x01]"),
    MODIFY(0x14E5, 0x2, 1, 1, "Set BACO_CNTL.BACO_BCLK_OFF[0x02]"),
    POLL(0x14E5, 0x2, 0x2, 1000, "Wait for BACO_CNTL.BACO_BCLK_OFF[0x02]=1"),
    MODIFY(0x14E5, 0x4, 2, 0, "Clr BACO_CNTL.BACO_ISO_DIS[0x04]"),
    POLL(0x14E5, 0x4, 0, 1000, "Wait for BACO_ISO_DIS[0x04]=0"),
    MODIFY(0x14E5, 0x80, 7, 0, "Clr BACO_CNTL.BACO_ANA_ISO_DIS[0x80]"),
    POLL(0x14E5, 0x80, 0, 1000, "Wait for BACO_ANA_ISO_DIS[0x80]=0"),
    MODIFY(0x14E5, 0x8, 3, 1, "Set BACO_CNTL.BACO_POWER_OFF[0x08]"),
    POLL(0x14E5, 0x8, 0x8, 1000, "Wait for BACO_CNTL.BACO_POWER_OFF[0x08]=1"),
    POLL(0x14E5, 0x40, 0x40, kForever, "Wait for BACO_CNTL.BACO_MODE[0x40]=1"),
    DELAY(20, "Delay 20ms"),
};

static const BACO_Command kPowerOn[] = {
    MODIFY(0x14E5, 0x10, 4, 1, "Set BACO_CNTL.BACO_RESET_EN[0x10]"),
    MODIFY(0x14E5, 0x2, 1, 0, "Clr BACO_CNTL.BACO_BCLK_OFF[0x02]"),
    MODIFY(0x14E5, 0x8, 3, 0, "Clr BACO_CNTL.BACO_POWER_OFF[0x08]"),
    DELAY(20, "Delay 20ms"),
    POLL(0x14E5, 0x200, 0x200, 1000, "Wait for BACO_CNTL.PWRGOOD_BF[0x200]=1"),
    MODIFY(0x14E5, 0x4, 2, 1, "Set BACO_CNTL.BACO_ISO_DIS[0x04]"),
    POLL(0x14E5, 0x1C00, 0x1C00, 1000, "Wait for GPIO, MEM, DVO POWERGOOD[0x1C00]=1"),
    MODIFY(0x14E5, 0x80, 7, 1, "Set BACO_CNTL.BACO_ANA_ISO_DIS[0x80]"),
    DELAY(1, "Delay 1ms"),
    MODIFY(0x14E5, 0x10, 4, 0, "Clr BACO_CNTL.BACO_RESET_EN[0x10]"),
    POLL(0x14E5, 0x100, 0x100, 1000, "Wait for RCU_BIF_CONFIG_DONE[0x100]=1"),
    MODIFY(0x14E5, 0x20, 5, 0, "Clr BACO_CNTL.BACO_HANG_PROTECTION_EN[0x20]"),
    MODIFY(0x14E5, 0x1, 0, 0, "Clr BACO_CNTL.BACO_EN[0x01]"),
    POLL(0x14E5, 0x40, 0, kForever, "Wait for BACO_CNTL.BACO_MODE[0x40]=0"),
};

const BACO_CommandTable ZylGorvale_BacoEntryTables[ZylGorvale_BacoEntryTableCount] = {
    TABLE(kGpioPads), TABLE(kBusAccess), TABLE(kPllBypass), TABLE(kPllPowerDown), TABLE(kPowerOff)};
const BACO_CommandTable ZylGorvale_BacoExitTable = TABLE(kPowerOn);

static int InBaco(KIVO_Context* host, uint32_t flags)
{
    return (BACO_ReadRegister(flags, host, kBacoControl) & kInBaco) != 0;
}

static void Announce(uint32_t flags, const char* text)
{
    if ((flags & BACO_Flag_Trace) != 0) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "%s", text);
    }
}

static WM_Result Outcome(uint32_t done)
{
    return done ? WM_Result_OK : WM_Result_Failed;
}

WM_Result ZylGorvale_EnterBACOWithFlags(KIVO_Context* host, uint32_t flags)
{
    const BACO_CommandTable* last = &ZylGorvale_BacoEntryTables[ZylGorvale_BacoEntryTableCount - 1];
    if ((flags & BACO_Flag_SkipHardware) != 0) {
        REPORT("Fake Hardware BACO Entry.");
        return WM_Result_OK;
    }
    if (InBaco(host, flags)) {
        REPORT("Attempt to re-enter BACO.");
        return WM_Result_OK;
    }
    Announce(flags, "Entering BACO...\n");
    BACO_ProcessCommandTables(host, ZylGorvale_BacoEntryTableCount - 1, ZylGorvale_BacoEntryTables,
                              flags & BACO_Flag_Trace);
    return Outcome(BACO_ProcessCommandTable(host, last->count, last->commands, flags));
}

WM_Result ZylGorvale_ExitBACOWithFlags(KIVO_Context* host, uint32_t flags)
{
    if ((flags & BACO_Flag_SkipHardware) != 0) {
        REPORT("Fake Hardware BACO Exit.");
        return WM_Result_OK;
    }
    if (!InBaco(host, flags)) {
        REPORT("Attempt to re-exit BACO.");
        return WM_Result_OK;
    }
    Announce(flags, "Exiting BACO...\n");
    return Outcome(BACO_ProcessCommandTables(host, 1, &ZylGorvale_BacoExitTable, flags));
}

uint32_t ZylGorvale_IsInBACO(KIVO_Context* host)
{
    return InBaco(host, 0) ? 1 : 0;
}

uint32_t ZylGorvale_IsHwBACOPresentOn(KIVO_Context* host)
{
    if ((KIVO_ReadRegister(host, kStrap) & kBacoCapable) != 0) {
        return 1;
    }
    REPORT("Chip is not BACO Capable part.");
    return 0;
}
