/* The per-generation function table inside the context: 80 entries that an ASIC generation
 * may replace, with the defaults of a generation that replaces nothing, and the shared
 * routines the generations' function sets call. */
#ifndef PRAVIK_ASICINIT_NEXIL_FUNCTION_TABLE_H
#define PRAVIK_ASICINIT_NEXIL_FUNCTION_TABLE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Nexil_Context Nexil_Context;
typedef struct NexilChipInfo NexilChipInfo;

/* A descriptor of the graphics controller's save/restore list. */
typedef struct NexilSaveRestoreList {
    uint32_t size;
    uint32_t cleared[2];
    uint32_t saveAreaSize; /* bytes */
    const void* tableSet;  /* sections of the register save list (nexil_clear_state.h) */
    uint32_t count;
    const uint32_t* registerList;
    uint32_t listLength; /* bytes */
} NexilSaveRestoreList;

/* A save list of 16-byte records {word 0, word 1, register, value}. */
typedef struct NexilSaveRecord {
    uint32_t words[2];
    uint32_t reg;
    uint32_t value;
} NexilSaveRecord;

enum { NEXIL_POWER_GATING_RECORDS = 3 };

typedef struct NexilSaveList {
    NexilSaveRecord* records;
    uint32_t count;
} NexilSaveList;

/* A memory-window request of the video engines: n windows over a 64-bit base. */
typedef struct NexilVideoWindow {
    uint32_t address;
    uint32_t reserved;
    uint32_t size;
    uint32_t reserved2;
} NexilVideoWindow;

enum { NEXIL_VIDEO_WINDOWS = 8 };

typedef struct NexilVideoRequest {
    uint32_t count; /* at most NEXIL_VIDEO_WINDOWS */
    uint64_t base;
    uint8_t byte;
    NexilVideoWindow windows[NEXIL_VIDEO_WINDOWS];
    uint32_t startWord;
} NexilVideoRequest;

struct NexilIdleCondition;

/* A soft reset of the blocks of a kind (0: the busy ones), and what it reset and left busy. */
typedef struct NexilResetRequest {
    uint32_t kind;
    uint32_t value; /* set D's kind 1: the value for 0x3045, 0xFFFFFFFF for none */
} NexilResetRequest;

typedef struct NexilResetResult {
    uint32_t resetMask;
    uint32_t stillBusy;
} NexilResetResult;

/* SAMU reset request: {word 0 (unused), mode}. */
typedef struct NexilSamuReset {
    uint32_t unused;
    uint32_t mode;
} NexilSamuReset;

/* An engine set-up request: engine (0, 1 DMA, 2 gfx ring, 3, 4 compute queues), operation
 * (0 start, 1 run, 2 stop, 3 query) and the engine's words 4 to 27. */
enum { NEXIL_ENGINE_REQUEST_WORDS = 28, NEXIL_ENGINE_QUERY_WORDS = 28 };

typedef struct NexilEngineRequest {
    uint32_t words[NEXIL_ENGINE_REQUEST_WORDS];
} NexilEngineRequest;

/* An entry that only the function sets call. */
typedef uint32_t (*NexilEntry)(Nexil_Context* context);

typedef struct NexilAsicFunctionTable {
    NexilEntry RunFinalStepsAfterRestore; /* 0 */
    NexilEntry WaitIdleAndRestoreGating;
    uint32_t (*RunFinalSteps)(Nexil_Context* context);
    NexilEntry HaltGfxController;
    uint32_t (*GetRevisionClass)(Nexil_Context* context, NexilChipInfo* chip);
    uint32_t (*GetPcieLinkCaps)(Nexil_Context* context);
    uint32_t (*SetPcieLinkWidth)(Nexil_Context* context, uint32_t width);
    void (*ReadGfxConfig)(Nexil_Context* context);
    void (*ReadMemoryBusWidth)(Nexil_Context* context);
    uint32_t (*DetectWorkstation)(Nexil_Context* context, NexilChipInfo* chip);
    uint32_t (*GetReferenceClock)(Nexil_Context* context); /* 10 */
    void (*SetupMemorySize)(Nexil_Context* context);
    uint64_t (*GetMemorySize)(Nexil_Context* context);
    uint64_t (*GetFramebufferBase)(Nexil_Context* context);
    uint32_t (*SetupEcc)(Nexil_Context* context);
    uint32_t (*ProbeFunctionLevelReset)(Nexil_Context* context);
    uint32_t (*GetTileModeValue)(Nexil_Context* context, uint32_t index);
    NexilEntry AddFramebufferRegion;
    uint32_t (*SelectShaderEngine)(Nexil_Context* context, uint32_t engine, uint32_t array);
    void (*SetupAdapterHook)(Nexil_Context* context);
    void (*ReadControllerStates)(Nexil_Context* context); /* 20 */
    NexilEntry WaitForGfxIdle;
    NexilEntry IsDisplayStalled;
    NexilEntry IsGfxBusy;
    uint32_t (*GetIdleCondition)(Nexil_Context* context, struct NexilIdleCondition* condition);
    NexilEntry IsGfxIdle;
    NexilEntry ResetAsic;
    uint32_t (*SetBusMasterBlock)(Nexil_Context* context, uint32_t flag);
    uint32_t (*GetBlockBusyStatus)(Nexil_Context* context, uint32_t kind, uint32_t* status,
                                   uint32_t* flags);
    uint32_t (*ProbeReadbackActivity)(Nexil_Context* context, uint32_t* activity);
    uint32_t (*SoftResetBlocks)(Nexil_Context* context, const struct NexilResetRequest* request,
                                struct NexilResetResult* result); /* 30 */
    NexilEntry Unused31;
    uint32_t (*IsGpuHung)(Nexil_Context* context, uint32_t* hung, uint32_t* mask);
    uint32_t (*StartQvx)(Nexil_Context* context, const struct NexilVideoRequest* request);
    NexilEntry StopQvx;
    uint32_t (*SetQvxClocks)(Nexil_Context* context, uint32_t vclk, uint32_t dclk);
    uint32_t (*SetupQvxMemory)(Nexil_Context* context, const struct NexilVideoRequest* request);
    NexilEntry IsQvxIdle;
    uint32_t (*StartQvn)(Nexil_Context* context, const struct NexilVideoRequest* request);
    NexilEntry StopQvn;
    uint32_t (*SetQvnClocks)(Nexil_Context* context, uint32_t evclk, uint32_t ecclk); /* 40 */
    NexilEntry IsQvnIdle;
    NexilEntry SamuNoOp;
    uint32_t (*SetSamuClock)(Nexil_Context* context, uint32_t clock);
    uint32_t (*ResetSamu)(Nexil_Context* context, const NexilSamuReset* request);
    NexilEntry QuerySamuStatus;
    uint32_t (*CloseMemoryWindow)(Nexil_Context* context, uint32_t owner);
    uint32_t (*OpenMemoryWindow)(Nexil_Context* context, uint32_t start, uint32_t owner,
                                 uint32_t size);
    NexilEntry WaitDmaIdle;
    NexilEntry GetDmaMaxCount;
    uint32_t (*StartDmaCopy)(Nexil_Context* context, uint32_t destinationLow,
                             uint32_t destinationHigh, uint32_t sourceLow, uint32_t sourceHigh,
                             uint32_t command); /* 50 */
    uint32_t (*ReadIndirectSpaceA)(Nexil_Context* context, uint32_t address);
    void (*WriteIndirectSpaceA)(Nexil_Context* context, uint32_t address, uint32_t value);
    uint32_t (*ReadIndirectSpaceB)(Nexil_Context* context, uint32_t address);
    void (*WriteIndirectSpaceB)(Nexil_Context* context, uint32_t address, uint32_t value);
    NexilEntry SetupVmApertures;
    NexilEntry ClearVmApertures;
    NexilEntry SetupSystemAperture;
    NexilEntry ClearSystemAperture;
    NexilEntry SetDisplayFetchControl;
    NexilEntry ResetDisplayFetchControl; /* 60 */
    NexilEntry GetAddressConfigFields;
    NexilEntry GetClientAperture;
    NexilEntry ResetHdpBlocks;
    uint32_t (*ReadStrapRegister)(Nexil_Context* context);
    void (*GetSaveRestoreList)(Nexil_Context* context, NexilSaveRestoreList* list);
    void (*GetPowerGatingRegisterList)(Nexil_Context* context, NexilSaveList* list);
    uint32_t (*SetClockGating)(Nexil_Context* context, uint32_t block, uint32_t mode);
    uint32_t (*SetPowerGating)(Nexil_Context* context, uint32_t block, uint32_t mode);
    uint32_t (*SetGfxPowerGatingState)(Nexil_Context* context, uint32_t on);
    uint32_t (*RequestRlcSafeMode)(Nexil_Context* context, uint32_t request); /* 70 */
    uint32_t (*InitEngine)(Nexil_Context* context, const NexilEngineRequest* request,
                           uint32_t* out);
    uint32_t (*ReadIndexedRegister80Hook)(Nexil_Context* context, uint32_t address);
    void (*WriteIndexedRegister80Hook)(Nexil_Context* context, uint32_t address, uint32_t value);
    uint32_t (*ReadIndexedRegisterHook)(Nexil_Context* context, uint32_t address);
    void (*WriteIndexedRegisterHook)(Nexil_Context* context, uint32_t address, uint32_t value);
    uint32_t (*ReadSelectedRegisterHook)(Nexil_Context* context, uint32_t selector, uint32_t reg);
    void (*WriteSelectedRegisterHook)(Nexil_Context* context, uint32_t selector, uint32_t reg,
                                      uint32_t value);
    uint32_t (*ReadGpioPin)(Nexil_Context* context, uint32_t pin, uint8_t* level);
    void (*CheckIntegratedFeature)(Nexil_Context* context);
} NexilAsicFunctionTable;

enum { NEXIL_FUNCTION_TABLE_ENTRIES = 80 };

/* Writes the default entries, set A's over them for capability bit 274 or 293, and set D's
 * over those for bit 293. */
void Nexil_InstallFunctionTable(Nexil_Context* context);

/* A step of a set's list: {step id (0xFFFF always), 0, function}. */
typedef struct NexilStep {
    uint16_t id;
    uint16_t zero;
    uint32_t (*function)(Nexil_Context* context);
} NexilStep;

/* Runs the steps in order; the first non-zero result ends the list and is answered. */
uint32_t Nexil_RunStepList(Nexil_Context* context, const NexilStep* steps, uint32_t count);
/* Sets bit 8 of selected register 24 of each known own function; 1 without a display
 * function. */
uint32_t Nexil_SetFunctionBit8Step(Nexil_Context* context);

/* Secondary bus reset of the upstream bridge; returns 1. */
uint32_t Nexil_ResetBusSecondary(Nexil_Context* context);
/* The wait after a reset: mode 0 for the link and the configuration space, mode 1 for the
 * frame-buffer size. 0, or the first failed wait's result; a poll that never sees its value
 * gives NEXIL_WAIT_TIMED_OUT. */
uint32_t Nexil_WaitAfterReset(Nexil_Context* context, uint32_t mode);
/* 256 bytes of the own configuration space (and the audio function's after them when one is
 * known); the buffer holds 512 bytes. */
uint32_t Nexil_SaveConfigSpace(Nexil_Context* context, uint8_t* buffer);
uint32_t Nexil_RestoreConfigSpace(Nexil_Context* context, const uint8_t* buffer);
/* 2^log2Slots slots of 4-bit unit numbers over the enabled units, the first slot in the
 * highest nibble. */
uint32_t Nexil_BuildUnitMap(const Nexil_Context* context, uint32_t log2Slots);
void Nexil_ComputeEnabledUnits(Nexil_Context* context, uint32_t firstBit, uint32_t disabledMask);
uint32_t Nexil_GetEffectiveClockGating(const Nexil_Context* context);
uint32_t Nexil_GetEffectivePowerGating(const Nexil_Context* context);
uint32_t Nexil_GetAllowedLinkSpeeds(const Nexil_Context* context);
/* The 12-byte entry of data table 26 for kind 1 to 4: its values at offsets 6 and 4. */
uint32_t Nexil_QueryBiosTable26Entry(Nexil_Context* context, uint32_t kind, uint32_t* first,
                                     uint32_t* second);
/* Command table 60 for the clock: a 24-bit and an 8-bit answer. */
uint32_t Nexil_QueryCommandTable60(Nexil_Context* context, uint32_t clock, uint32_t* value,
                                   uint32_t* code);
/* The integrated frame-buffer base, all ones when unknown. */
uint64_t Nexil_QueryIntegratedFramebufferBase(Nexil_Context* context);

/* Per-ASIC info accessors. */
const struct NexilAsicInfo* Nexil_AsicInfo(const Nexil_Context* context);
const uint32_t* Nexil_AsicInfoExtraData(const Nexil_Context* context);
uint32_t Nexil_AsicInfoWord25(const Nexil_Context* context);
uint32_t Nexil_AsicInfoInitCount(const Nexil_Context* context);

#ifdef __cplusplus
}
#endif

#endif
