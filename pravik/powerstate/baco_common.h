/* BACO (bus active, chip off) services every back end shares: register access through I/O
 * space instead of memory space, the PCI I/O-space enable around it, and the table-driven BACO
 * command processor. Registers are dword indices; all access goes to the host directly. */
#ifndef PRAVIK_POWERSTATE_BACO_COMMON_H
#define PRAVIK_POWERSTATE_BACO_COMMON_H

#include <stdint.h>

#include "pravik/powerstate/host.h"
#include "pravik/powerstate/wm_results.h"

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

#ifdef __cplusplus
}
#endif

#endif
