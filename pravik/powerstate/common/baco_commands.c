/*
 * Runs tables of register commands that take the chip into and out of BACO, through either the
 * memory or the IO accessors of the host. An entry or exit first checks whether it should be
 * skipped, then runs its tables command by command; each command may carry a check of its register
 * that ends its table on a mismatch. The flags choose the access path, tracing and the fake
 * transition, and are passed down through the helpers. The chip's own control register, not a
 * stored variable, tells whether it is in BACO.
 */
#include "pravik/powerstate/common/baco_commands.h"

#include <stddef.h>

#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "baco_commands";

enum {
    kInBaco = 1u << 6,
    kStrap = 0x14D7,
    kCommandWord = 4,
    kIOSpaceEnable = 1u << 0,
    kBacoControl = 0x14E5,
    /* With the unlimited count below this makes 10 * 300000 = 3000000 delay units, the three
       seconds being in microseconds. */
    kPollDelay = 10,
    /* A poll without a limit gives up after about three seconds. */
    kUnlimitedPolls = 300000
};

#define kNoLimit 0xFFFFFFFFu

uint32_t BACO_ReadRegister(uint32_t flags, KIVO_Context* host, uint32_t index)
{
    return (flags & BACO_Flag_UseIOAccess) != 0 ? KIVO_IOReadRegister(host, index)
                                                : KIVO_ReadRegister(host, index);
}

void BACO_WriteRegister(uint32_t flags, KIVO_Context* host, uint32_t index, uint32_t value)
{
    if ((flags & BACO_Flag_UseIOAccess) != 0) {
        KIVO_IOWriteRegister(host, index, value);
    } else {
        KIVO_WriteRegister(host, index, value);
    }
}

/* Gives the low 16 bits of the command word as it was before the enable, so a caller can put it
   back. 0xFFFFFFFF cannot be such a value and means this call changed nothing: the read or write
   failed, or the bit was already set. A word of 0x00100006 is written as 0x00100007 and gives
   0x0006. */
uint32_t BACO_EnableIOSpaceEn(KIVO_Context* host)
{
    uint32_t command = 0;
    uint32_t enabled;
    if (KIVO_ReadPCIeConfigDword(host, 0, kCommandWord, &command) != WM_Result_OK ||
        (command & kIOSpaceEnable) != 0) {
        return 0xFFFFFFFFu;
    }
    enabled = command | kIOSpaceEnable;
    if (KIVO_WritePCIeConfigDwords(host, 0, kCommandWord, &enabled, 1) != WM_Result_OK) {
        WM_Warning("FALSE", "Failed to Enable IOSpaceEn.", kModule, __LINE__, __func__);
        return 0xFFFFFFFFu;
    }
    return command & 0xFFFFu;
}

static void Poll(KIVO_Context* host, uint32_t flags, const BACO_Command* command, uint32_t value)
{
    /* Count 3 gives three reads, each followed by a delay, with no read after the last delay;
       count 0 gives a single read and no delay. Running out is not reported here, so a command
       that must succeed needs its own check. */
    uint32_t left = command->count == kNoLimit ? kUnlimitedPolls : command->count;
    for (;;) {
        if ((BACO_ReadRegister(flags, host, command->registerIndex) & command->mask) == value ||
            left == 0) {
            return;
        }
        KIVO_Delay(host, kPollDelay);
        if (--left == 0) {
            return;
        }
    }
}

static void Run(KIVO_Context* host, uint32_t flags, const BACO_Command* command)
{
    /* The value is shifted into place but the mask is already in register position, so the value
       must fit the mask. With mask 0xF0, shift 4 and value 3, a read-modify-write turns 0xAB into
       0x3B. */
    const uint32_t value = command->value << command->shift;
    switch (command->type) {
    case BACO_Command_Write:
        BACO_WriteRegister(flags, host, command->registerIndex, value);
        break;
    case BACO_Command_ReadModifyWrite:
        BACO_WriteRegister(
            flags, host, command->registerIndex,
            (BACO_ReadRegister(flags, host, command->registerIndex) & ~command->mask) | value);
        break;
    case BACO_Command_Poll:
        Poll(host, flags, command, value);
        break;
    case BACO_Command_Delay:
        if (command->count != 0) {
            /* The count is in milliseconds, while the host's delay takes microseconds: 20 waits
               20000. */
            KIVO_Delay(host, command->count * 1000);
        }
        break;
    default:
        WM_AssertionFailed("FALSE", "Invalid BACO command.", kModule, __LINE__, __func__);
        break;
    }
}

static void Trace(KIVO_Context* host, uint32_t flags, const BACO_Command* command)
{
    WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Information,
                  "%.52s", command->text);
    /* A command on the control register also logs what it reads afterwards, which shows how far
       the transition has come. */
    if (command->registerIndex == kBacoControl) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule,
                      WM_Severity_Information, "BACO_CNTL = 0x%x\n",
                      (unsigned)BACO_ReadRegister(flags, host, kBacoControl));
    }
}

uint32_t BACO_ProcessCommandTable(KIVO_Context* host, uint32_t count, const BACO_Command* commands,
                                  uint32_t flags)
{
    uint32_t i;
    for (i = 0; i < count; ++i) {
        const BACO_Command* command = &commands[i];
        Run(host, flags, command);
        if ((flags & BACO_Flag_Trace) != 0) {
            Trace(host, flags, command);
        }
        /* The check applies to any command type and reads the register afresh after the command
           ran. A mismatch leaves the rest of the table unrun. */
        if (command->check != 0 && (BACO_ReadRegister(flags, host, command->registerIndex) &
                                    command->checkMask) != command->checkValue) {
            WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Error,
                          "%.52s Failed\n", command->text);
            WM_AssertionFailed("FALSE", "*** BACO process command table failed.", kModule, __LINE__,
                               __func__);
            return 0;
        }
    }
    return 1;
}

uint32_t BACO_ProcessCommandTables(KIVO_Context* host, uint32_t count,
                                   const BACO_CommandTable* tables, uint32_t flags)
{
    uint32_t done = 1;
    uint32_t i;
    for (i = 0; i < count; ++i) {
        /* Only the last table's result is kept; a failure in an earlier one is reported by its own
           run and the next table still starts. No tables at all gives 1. */
        done = BACO_ProcessCommandTable(host, tables[i].count, tables[i].commands, flags);
    }
    return done;
}

uint32_t ZYM_IsInBaco(KIVO_Context* host, uint32_t flags)
{
    /* Reduced to exactly 0 or 1, because Skipped compares it with the wanted state. */
    return (BACO_ReadRegister(flags, host, kBacoControl) & kInBaco) != 0 ? 1 : 0;
}

uint32_t ZYM_IsBacoCapablePart(KIVO_Context* host, uint32_t capableBit)
{
    if ((KIVO_ReadRegister(host, kStrap) & capableBit) != 0) {
        return 1;
    }
    WM_AssertionFailed("0", "Chip is not BACO Capable part.", kModule, __LINE__, __func__);
    return 0;
}

static void Announce(uint32_t flags, const char* text)
{
    if ((flags & BACO_Flag_Trace) != 0) {
        WM_DebugPrint(WM_Source_HardwareManager, __func__, __LINE__, kModule, WM_Severity_Warning,
                      "%s", text);
    }
}

/* The transition is not run: a fake one, or the chip already where it would go. */
static int Skipped(KIVO_Context* host, uint32_t flags, int entering)
{
    /* Tested first, so a fake transition touches no register. Both kinds of skip make the callers
       return OK. */
    if ((flags & BACO_Flag_SkipHardware) != 0) {
        WM_AssertionFailed("0", entering ? "Fake Hardware BACO Entry." : "Fake Hardware BACO Exit.",
                           kModule, __LINE__, __func__);
        return 1;
    }
    if (ZYM_IsInBaco(host, flags) == (entering ? 1u : 0u)) {
        WM_AssertionFailed("0", entering ? "Attempt to re-enter BACO." : "Attempt to re-exit BACO.",
                           kModule, __LINE__, __func__);
        return 1;
    }
    return 0;
}

static uint32_t RunTable(KIVO_Context* host, const BACO_CommandTable* table, uint32_t flags)
{
    return BACO_ProcessCommandTable(host, table->count, table->commands, flags);
}

WM_Result ZYM_EnterBacoByTables(KIVO_Context* host, uint32_t flags, const BACO_CommandTable* tables,
                                uint32_t count, uint32_t settleDelay)
{
    if (Skipped(host, flags, 1)) {
        return WM_Result_OK;
    }
    Announce(flags, "Entering BACO...\n");
    /* The count must be at least 1. Of three tables, the first two run here with their result
       dropped, and the third decides the outcome. Only the trace flag is passed on, so these
       leading tables use the memory accessors even when the caller asked for IO access. */
    BACO_ProcessCommandTables(host, count - 1, tables, flags & BACO_Flag_Trace);
    if (!RunTable(host, &tables[count - 1], flags)) {
        return WM_Result_Failed;
    }
    if (settleDelay != 0) {
        KIVO_Delay(host, settleDelay);
    }
    return WM_Result_OK;
}

WM_Result ZYM_ExitBacoByTables(KIVO_Context* host, uint32_t flags, const BACO_CommandTable* exit,
                               const BACO_CommandTable* after)
{
    if (Skipped(host, flags, 0)) {
        return WM_Result_OK;
    }
    Announce(flags, "Exiting BACO...\n");
    if (!RunTable(host, exit, flags)) {
        return WM_Result_Failed;
    }
    if (after != NULL) {
        /* The follow-up table is optional and cannot fail the exit, since its result is dropped.
           It too runs without the IO access flag. */
        RunTable(host, after, flags & BACO_Flag_Trace);
    }
    return WM_Result_OK;
}
