/*
 * Describes BACO entry and exit on Gorvale as tables of register commands, and passes them to the
 * shared ZYM functions that carry them out. Entry uses five tables in a fixed order, from the GPIO
 * pads to power-off; exit uses one. The functions here keep no state and hand the host and flags
 * through unchanged.
 */
#include "pravik/powerstate/gorvale/gorvale_baco.h"

#include <stddef.h>

/* The mask 0x20, handed to the shared capability check. */
enum { kBacoCapable = 1u << 5 };

/* GPIO pads off. */
static const BACO_Command kGpioPads[] = {
    BACO_WRITE(0x5E8, 0, "Set GPIOPAD_EN=0"),
    BACO_WRITE(0x5F4, 0, "Set GPIOPAD_PD_EN=0"),
    BACO_WRITE(0x5F3, 0, "Set GPIOPAD_PU_EN=0"),
    BACO_WRITE(0x5E6, 0xFF77FFFFu, "Set GPIOPAD_MASK=0xFF77FFFF"),
    BACO_DC_GPIO_OFF_COMMANDS,
};

/* Hang protection on, frame buffer access off. */
static const BACO_Command kBusAccess[] = {
    BACO_MODIFY(0x14E5, 0x20, 5, 1, "Set BACO_CNTL.BACO_HANG_PROTECTION_EN=1"),
    BACO_WRITE(0x1524, 0, "Set BIF_FB_EN.FB_WRITE_EN=0 and FB_READ_EN=0"),
};

/* Engine and memory PLLs bypassed. */
static const BACO_Command kPllBypass[] = {
    BACO_MODIFY(0x180, 0x8, 3, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_BYPASS_EN=1"),
    BACO_MODIFY(0x181, 0x800000, 23, 1, "Set CG_SPLL_FUNC_CNTL_2.SPLL_CTLREQ_CHG=1"),
    BACO_POLL(0x185, 0x2, 0x2, BACO_NO_POLL_LIMIT, "Poll till CG_SPLL_STATUS.SPLL_CHG_STATUS=1"),
    BACO_MODIFY(0x181, 0x800000, 23, 0, "Set CG_SPLL_FUNC_CNTL_2.SPLL_CTLREQ_CHG=0"),
    BACO_MODIFY(0x197, 0xFF00, 8, 2, "Set MPLL_BYPASSCLK_SEL.MPLL_CLKOUT_SEL=2"),
    BACO_MODIFY(0xAEC, 0x100, 8, 1, "Set MPLL_CNTL_MODE.MPLL_SW_DIR_CONTROL=1"),
    BACO_MODIFY(0xAEC, 0x800, 11, 0, "Set MPLL_CNTL_MODE.MPLL_MCLK_SEL=0"),
};

/* PLLs powered down. */
static const BACO_Command kPllPowerDown[] = {
    BACO_MODIFY(0x13C, 0x1, 0, 1, "Set DISPPLL_BG_CNTL.DISPPLL_BG_PDN=1"),
    BACO_MODIFY(0x13E, 0x1, 0, 0, "Set DCCG_CLKPIN_CNTL.OSC_EN=0"),
    BACO_MODIFY(0x13E, 0x1C00, 10, 0, "Set DCCG_CLKPIN_CNTL.XTALIN_SEL=0"),
    BACO_MODIFY(0x1707, 0x1, 0, 1, "Set PLL_CNTL.PLL_RESET=1"),
    BACO_MODIFY(0x1707, 0x2, 1, 1, "Set PLL_CNTL.PLL_POWER_DOWN=1"),
    BACO_MODIFY(0x180, 0x1, 0, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_RESET=1"),
    BACO_MODIFY(0x180, 0x2, 1, 1, "Set CG_SPLL_FUNC_CNTL.SPLL_SLEEP=1"),
    BACO_MODIFY(0x183, 0x400000, 22, 1, "Set CG_SPLL_FUNC_CNTL_4.BG_PDN=1"),
    BACO_MODIFY(0xAEC, 0x80000000u, 31, 1, "Set MPLL_CNTL_MODE.GLOBAL_MPLL_RESET=1"),
    BACO_MODIFY(0xAE8, 0x100, 8, 0, "Set MCLK_PWRMGT_CNTL.MRDCK0_PDNB=0"),
    BACO_MODIFY(0xAE8, 0x200, 9, 0, "Set MCLK_PWRMGT_CNTL.MRDCK1_PDNB=0"),
    BACO_MODIFY(0x18D, 0x1, 0, 1, "Set CG_UPLL_FUNC_CNTL.UPLL_RESET=1"),
    BACO_MODIFY(0x18D, 0x2, 1, 1, "Set CG_UPLL_FUNC_CNTL.UPLL_SLEEP=1"),
    BACO_MODIFY(0x191, 0x400000, 22, 1, "Set CG_UPLL_FUNC_CNTL_4.BG_PDN=1"),
    BACO_WRITE(0x23C, 0x600, "Set CG_IND_ADDR=ixCG_QVNPLL_FUNC_CNTL"),
    BACO_MODIFY(0x23D, 0x2, 1, 1, "Set CG_QVNPLL_FUNC_CNTL.QVNPLL_SLEEP=1"),
    BACO_WRITE(0x23C, 0x603, "Set CG_IND_ADDR=ixCG_QVNPLL_FUNC_CNTL_4"),
    BACO_MODIFY(0x23D, 0x400000, 22, 1, "Set CG_QVNPLL_FUNC_CNTL_4.BG_PDN=1"),
    BACO_MODIFY(0x199, 0x8, 3, 0, "Set CG_CLKPIN_CNTL_2.FORCE_BIF_REFCLK_EN=0"),
    BACO_MODIFY(0x197, 0xFF00, 8, 4, "Set MPLL_BYPASSCLK_SEL.MPLL_CLKOUT_SEL=0x4"),
    BACO_MODIFY(0x19C, 0xFF, 0, 2, "Set MISC_CLK_CNTL.DEEP_SLEEP_CLK_SEL=0x2"),
    BACO_MODIFY(0x19C, 0xFF00, 8, 2, "Set MISC_CLK_CNTL.ZCLK_SEL=0x2"),
    BACO_MODIFY(0x19C, 0xFF0000, 16, 2, "Set MISC_CLK_CNTL.DFT_SMS_PG_CLK_SEL=0x2"),
};

/* The chip powered off by its BACO control register. */
static const BACO_Command kPowerOff[] = {
    BACO_POWER_OFF_COMMANDS,
    BACO_DELAY(20, "Delay 20ms"),
};

/* Runs the power-up in dependent steps. Reset is asserted before power returns, and isolation is
   lifted only after power is reported good. Reset is released after the second power-good wait,
   and BACO_EN is cleared only once the configuration is done. A modify entry gives register, mask,
   shift and value, so mask and shift must agree: 0x10 goes with 4. The 0x1C00 poll needs all three
   of its bits set. The final poll has no limit, unlike the earlier ones, which stop at 1000. */
static const BACO_Command kPowerOn[] = {
    BACO_MODIFY(0x14E5, 0x10, 4, 1, "Set BACO_CNTL.BACO_RESET_EN[0x10]"),
    BACO_MODIFY(0x14E5, 0x2, 1, 0, "Clr BACO_CNTL.BACO_BCLK_OFF[0x02]"),
    BACO_MODIFY(0x14E5, 0x8, 3, 0, "Clr BACO_CNTL.BACO_POWER_OFF[0x08]"),
    BACO_DELAY(20, "Delay 20ms"),
    BACO_POLL(0x14E5, 0x200, 0x200, 1000, "Wait for BACO_CNTL.PWRGOOD_BF[0x200]=1"),
    BACO_MODIFY(0x14E5, 0x4, 2, 1, "Set BACO_CNTL.BACO_ISO_DIS[0x04]"),
    BACO_POLL(0x14E5, 0x1C00, 0x1C00, 1000, "Wait for GPIO, MEM, DVO POWERGOOD[0x1C00]=1"),
    BACO_MODIFY(0x14E5, 0x80, 7, 1, "Set BACO_CNTL.BACO_ANA_ISO_DIS[0x80]"),
    BACO_DELAY(1, "Delay 1ms"),
    BACO_MODIFY(0x14E5, 0x10, 4, 0, "Clr BACO_CNTL.BACO_RESET_EN[0x10]"),
    BACO_POLL(0x14E5, 0x100, 0x100, 1000, "Wait for RCU_BIF_CONFIG_DONE[0x100]=1"),
    BACO_MODIFY(0x14E5, 0x20, 5, 0, "Clr BACO_CNTL.BACO_HANG_PROTECTION_EN[0x20]"),
    BACO_MODIFY(0x14E5, 0x1, 0, 0, "Clr BACO_CNTL.BACO_EN[0x01]"),
    BACO_POLL(0x14E5, 0x40, 0, BACO_NO_POLL_LIMIT, "Wait for BACO_CNTL.BACO_MODE[0x40]=0"),
};

/* The order is part of the sequence: the PLLs are bypassed before they are reset and put to sleep,
   and the chip is powered off last. Inside the power-down table, each write to 0x23C selects the
   indirect register that the next access to 0x23D changes, first 0x600 and then 0x603, so those
   pairs must stay together. The clock output field in 0x197 is set to 2 for the bypass and to 4
   during power-down. The number of tables must agree with ZylGorvale_BacoEntryTableCount, which is
   passed along as the length. */
const BACO_CommandTable ZylGorvale_BacoEntryTables[ZylGorvale_BacoEntryTableCount] = {
    BACO_TABLE(kGpioPads), BACO_TABLE(kBusAccess), BACO_TABLE(kPllBypass),
    BACO_TABLE(kPllPowerDown), BACO_TABLE(kPowerOff)};
/* A single table rather than an array, so the exit call passes its address. */
const BACO_CommandTable ZylGorvale_BacoExitTable = BACO_TABLE(kPowerOn);

WM_Result ZylGorvale_EnterBACOWithFlags(KIVO_Context* host, uint32_t flags)
{
    return ZYM_EnterBacoByTables(host, flags, ZylGorvale_BacoEntryTables,
                                 ZylGorvale_BacoEntryTableCount, 0);
}

WM_Result ZylGorvale_ExitBACOWithFlags(KIVO_Context* host, uint32_t flags)
{
    return ZYM_ExitBacoByTables(host, flags, &ZylGorvale_BacoExitTable, NULL);
}

/* Asks the shared function each time; no flag is kept here about an earlier entry or exit. */
uint32_t ZylGorvale_IsInBACO(KIVO_Context* host)
{
    return ZYM_IsInBaco(host, 0);
}

/* Answers whether the part is capable of BACO, not whether it is in it; ZylGorvale_IsInBACO is the
   call for that. */
uint32_t ZylGorvale_IsHwBACOPresentOn(KIVO_Context* host)
{
    return ZYM_IsBacoCapablePart(host, kBacoCapable);
}
