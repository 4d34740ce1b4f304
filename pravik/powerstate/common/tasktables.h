/* Task tables: what a back end does in answer to a front-end request, as an ordered list of
 * task functions, each guarded by an optional predicate on the capability bits. A back end
 * declares constant master tables; ZYM_ConstructTable filters one through its predicates into
 * a runtime table of the hardware manager once, ZYM_DispatchTable runs it. */
#ifndef PRAVIK_POWERSTATE_TASKTABLES_H
#define PRAVIK_POWERSTATE_TASKTABLES_H

#include <stdint.h>

#include "pravik/powerstate/common/wm_results.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ZYM_HwMgr ZYM_HwMgr;

/* resultSoFar is the table's result so far: 1 until a task fails. */
typedef WM_Result (*ZYM_TaskFunction)(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                                      WM_Result resultSoFar);
/* 0 drops the task when the table is built; a null predicate keeps it. */
typedef uint32_t (*ZYM_Predicate)(ZYM_HwMgr* hwMgr);

typedef struct ZYM_MasterTableEntry {
    ZYM_Predicate predicate;
    ZYM_TaskFunction task; /* null ends the list */
} ZYM_MasterTableEntry;

/* Flags of a master table. */
enum {
    ZYM_TableFlag_ExitOnError = 0x1,
    ZYM_TableFlag_SyncExecution = 0x2,
    ZYM_TableFlag_SyncExecutionHigh = 0x4 /* also synchronised, at sync level 4 */
};

typedef struct ZYM_MasterTable {
    uint32_t storageSize; /* scratch bytes for each dispatch; 0 for none */
    uint32_t flags;
    const ZYM_MasterTableEntry* list;
} ZYM_MasterTable;

typedef struct ZYM_RuntimeTable {
    uint32_t storageSize;
    uint32_t exitOnError;
    uint32_t useSyncExecution;
    uint32_t syncLevelHigh;
    ZYM_TaskFunction* functionList; /* null-terminated; null when the table is not built */
} ZYM_RuntimeTable;

/* What a synchronised dispatch hands to KIVO_SyncExecution. */
typedef struct ZYM_SyncRecord {
    ZYM_HwMgr* hwMgr;
    ZYM_RuntimeTable* runtimeTable;
    void* input;
    void* output;
    void* scratch;
    WM_Result result;
} ZYM_SyncRecord;

WM_Result ZYM_ConstructTable(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* masterTable,
                             ZYM_RuntimeTable* runtimeTable);
WM_Result ZYM_DispatchTable(ZYM_HwMgr* hwMgr, ZYM_RuntimeTable* runtimeTable, void* input,
                            void* output);
WM_Result ZYM_DestroyTable(ZYM_HwMgr* hwMgr, ZYM_RuntimeTable* runtimeTable);

WM_Result ZYM_EmptyTask(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                        WM_Result resultSoFar);
WM_Result ZYM_FailTask(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                       WM_Result resultSoFar);

/* One task answering 1, for a required table a back end has nothing to do in. */
extern const ZYM_MasterTable ZYM_EmptyMasterTable;
/* One task answering 2: every state change fails while the boot state is kept. */
extern const ZYM_MasterTable ZYM_StayInBootMasterTable;

/* Predicates on capability bits (w_b is bit b of capability word w). */
uint32_t ZYM_IfCap_0_4(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_0_8(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_0_18(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_0_22(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_0_23(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCapAny_0_26_27(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_0_29(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_1_7(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_1_10(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_1_17(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_1_22(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_1_25(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_1_30(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_2_4(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfDPMAndCap_2_18(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_5(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_6(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_8(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_10(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_2_17(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_22(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_2_23(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_25(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_26(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_2_27(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfCap_3_16(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_3_2(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_3_3(ZYM_HwMgr* hwMgr);
uint32_t ZYM_IfNotCap_3_4(ZYM_HwMgr* hwMgr);

#ifdef __cplusplus
}
#endif

#endif
