/* BACO (bus active, chip off) services every back end shares: register access through I/O
 * space instead of memory space, the PCI I/O-space enable around it, and the table-driven BACO
 * command processor. Registers are dword indices; all access goes to the host directly. */
#ifndef PRAVIK_POWERSTATE_BACO_COMMANDS_H
#define PRAVIK_POWERSTATE_BACO_COMMANDS_H

#include <stdint.h>

#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    BACO_Flag_UseIOAccess = 1u << 0,
    BACO_Flag_SkipHardware = 1u << 1,
    BACO_Flag_Requested = 1u << 2,
    BACO_Flag_BootGen2 = 1u << 3,
    /* Of the command processor's flags: trace every step. */
    BACO_Flag_Trace = 1u << 15
};

enum {
    BACO_Command_Write = 0,
    BACO_Command_ReadModifyWrite = 1,
    BACO_Command_Poll = 2,
    BACO_Command_Delay = 3
};

enum { BACO_CommandTextSize = 52 };

typedef struct BACO_Command {
    uint32_t type;
    uint32_t registerIndex;
    uint32_t mask;
    uint32_t shift;
    uint32_t check; /* 0 or 1 */
    uint32_t checkMask;
    uint32_t checkValue;
    uint32_t count; /* poll attempts, 0xFFFFFFFF for no limit; or a delay in milliseconds */
    uint32_t value;
    char text[BACO_CommandTextSize];
} BACO_Command;

/* A command table and its length. */
typedef struct BACO_CommandTable {
    uint32_t count;
    const BACO_Command* commands;
} BACO_CommandTable;

/* Records of the command tables. */
#define BACO_NO_POLL_LIMIT 0xFFFFFFFFu
#define BACO_WRITE(reg, value, text)                           \
    {                                                          \
        BACO_Command_Write, reg, 0, 0, 0, 0, 0, 0, value, text \
    }
#define BACO_MODIFY(reg, mask, shift, value, text)                              \
    {                                                                           \
        BACO_Command_ReadModifyWrite, reg, mask, shift, 0, 0, 0, 0, value, text \
    }
#define BACO_POLL(reg, mask, value, count, text)                     \
    {                                                                \
        BACO_Command_Poll, reg, mask, 0, 0, 0, 0, count, value, text \
    }
#define BACO_DELAY(ms, text)                              \
    {                                                     \
        BACO_Command_Delay, 0, 0, 0, 0, 0, 0, ms, 0, text \
    }
#define BACO_TABLE(commands)                           \
    {                                                  \
        sizeof commands / sizeof commands[0], commands \
    }
/* The display block's GPIOs off: six records. */
#define BACO_DC_GPIO_OFF_COMMANDS                                                     \
    BACO_WRITE(0x194A, 0, "Set DC_GPIO_DVODATA_EN=0"),                                \
        BACO_WRITE(0x1948, 0xFFFFFFFFu, "Set DC_GPIO_DVODATA_MASK=0xFFFFFFFF"),       \
        BACO_WRITE(0x1946, 0, "Set DC_GPIO_GENERIC_EN=0"),                            \
        BACO_MODIFY(0x1944, 0, 0, 0x3333333, "Set DC_GPIO_GENERIC_MASK|=0x03333333"), \
        BACO_WRITE(0x1966, 0, "Set DC_GPIO_SYNCA_EN=0"),                              \
        BACO_MODIFY(0x1964, 0, 0, 0x1111, "Set DC_GPIO_SYNCA_MASK|=0x00001111")
/* The chip powered off by BACO_CNTL (0x14E5), waiting for the mode bit at the end: ten records. */
#define BACO_POWER_OFF_COMMANDS                                                         \
    BACO_MODIFY(0x14E5, 0x1, 0, 1, "Set BACO_CNTL.BACO_EN[0x01]"),                      \
        BACO_MODIFY(0x14E5, 0x2, 1, 1, "Set BACO_CNTL.BACO_BCLK_OFF[0x02]"),            \
        BACO_POLL(0x14E5, 0x2, 0x2, 1000, "Wait for BACO_CNTL.BACO_BCLK_OFF[0x02]=1"),  \
        BACO_MODIFY(0x14E5, 0x4, 2, 0, "Clr BACO_CNTL.BACO_ISO_DIS[0x04]"),             \
        BACO_POLL(0x14E5, 0x4, 0, 1000, "Wait for BACO_ISO_DIS[0x04]=0"),               \
        BACO_MODIFY(0x14E5, 0x80, 7, 0, "Clr BACO_CNTL.BACO_ANA_ISO_DIS[0x80]"),        \
        BACO_POLL(0x14E5, 0x80, 0, 1000, "Wait for BACO_ANA_ISO_DIS[0x80]=0"),          \
        BACO_MODIFY(0x14E5, 0x8, 3, 1, "Set BACO_CNTL.BACO_POWER_OFF[0x08]"),           \
        BACO_POLL(0x14E5, 0x8, 0x8, 1000, "Wait for BACO_CNTL.BACO_POWER_OFF[0x08]=1"), \
        BACO_POLL(0x14E5, 0x40, 0x40, BACO_NO_POLL_LIMIT, "Wait for BACO_CNTL.BACO_MODE[0x40]=1")

uint32_t BACO_ReadRegister(uint32_t flags, KIVO_Context* host, uint32_t index);
void BACO_WriteRegister(uint32_t flags, KIVO_Context* host, uint32_t index, uint32_t value);
/* Sets the I/O-space enable of the GPU's command word; the word as it was, or 0xFFFFFFFF when
 * it was set already or cannot be changed. */
uint32_t BACO_EnableIOSpaceEn(KIVO_Context* host);
/* 1 done, 0 stopped by a failed check. */
uint32_t BACO_ProcessCommandTable(KIVO_Context* host, uint32_t count, const BACO_Command* commands,
                                  uint32_t flags);
/* The tables in turn; 1 when the last one is done (earlier stops are not counted). */
uint32_t BACO_ProcessCommandTables(KIVO_Context* host, uint32_t count,
                                   const BACO_CommandTable* tables, uint32_t flags);

/* 1 while BACO_CNTL's mode bit (6) reads set. */
uint32_t ZYM_IsInBaco(KIVO_Context* host, uint32_t flags);
/* 1 when the strap register 0x14D7 has the capable bit; else reported and 0. */
uint32_t ZYM_IsBacoCapablePart(KIVO_Context* host, uint32_t capableBit);
/* Entry: the tables but the last with only the trace flag, the last with all, then the settle
 * delay (microseconds, none for 0); 1, or 2 when the last table stopped. A fake entry (the skip-
 * hardware flag) or one while in BACO is reported and touches nothing. */
WM_Result ZYM_EnterBacoByTables(KIVO_Context* host, uint32_t flags, const BACO_CommandTable* tables,
                                uint32_t count, uint32_t settleDelay);
/* Exit: the exit table with all flags, then (when given) the after table with only the trace
 * flag; 1, or 2 when the exit table stopped. A fake exit or one while not in BACO is reported and
 * touches nothing. */
WM_Result ZYM_ExitBacoByTables(KIVO_Context* host, uint32_t flags, const BACO_CommandTable* exit,
                               const BACO_CommandTable* after);

#ifdef __cplusplus
}
#endif

#endif
