/*
 * Filters constant lists of tasks into allocated, null-terminated runtime lists and runs these,
 * directly or through the host's synchronised execution. Construction walks the master list twice,
 * to count the kept tasks and then to store them, so predicates run at build time and not at
 * dispatch. Dispatch gives each task the same input, output and scratch block, and the first
 * failure becomes the table's result. Destruction releases the list and nulls its pointer, the
 * state in which construction accepts the table again. Ready-made tables and capability predicates
 * for use in master lists follow at the end.
 */
#include "pravik/powerstate/common/tasktables.h"

#include <stddef.h>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/host.h"
#include "pravik/powerstate/common/wmdiagnostics.h"

static const char kModule[] = "tasktables";

/* Line and function come from the operation that was called wrongly; __LINE__ and __func__
   expanded here would name this helper instead. */
static void ReportInvalid(const char* condition, uint32_t line, const char* function)
{
    WM_AssertionFailed(condition, "Invalid Parameter!", kModule, line, function);
}

/* The checks every operation starts with; the destroy checks the table first. */
static int ArgumentsValid(ZYM_HwMgr* hwMgr, ZYM_RuntimeTable* runtimeTable, int tableFirst,
                          uint32_t line, const char* function)
{
    /* Decides which fault is reported when both pointers are null: the table with tableFirst,
       otherwise the manager. */
    if (tableFirst && runtimeTable == NULL) {
        ReportInvalid("(NULL != pRTTable)", line, function);
        return 0;
    }
    if (hwMgr == NULL) {
        ReportInvalid("(NULL != pHwMgr)", line, function);
        return 0;
    }
    if (runtimeTable == NULL) {
        ReportInvalid("(NULL != pRTTable)", line, function);
        return 0;
    }
    /* Comes last because it reads through hwMgr, which must be known to be non-null by now. */
    if (hwMgr->pKIVO == NULL) {
        ReportInvalid("(NULL != pHwMgr->pKIVO)", line, function);
        return 0;
    }
    return 1;
}

static int Kept(ZYM_HwMgr* hwMgr, const ZYM_MasterTableEntry* entry)
{
    return entry->predicate == NULL || entry->predicate(hwMgr) != 0;
}

static uint32_t CountKeptTasks(ZYM_HwMgr* hwMgr, const ZYM_MasterTableEntry* list)
{
    uint32_t count = 0;
    /* A null list counts as an empty one, so the table built from it holds just the end mark. */
    for (; list != NULL && list->task != NULL; ++list) {
        count += Kept(hwMgr, list) ? 1u : 0u;
    }
    return count;
}

/* The second pass; 0 when the predicates now keep more tasks than the first pass counted
 * (the list has room for one more, its end mark). */
static int StoreKeptTasks(ZYM_HwMgr* hwMgr, const ZYM_MasterTableEntry* list,
                          ZYM_TaskFunction* runtimeList, uint32_t functionCount)
{
    uint32_t stored = 0;
    for (; list != NULL && list->task != NULL; ++list) {
        /* The end mark's slot can take one surplus task, and this test stops the walk before a
           write past the allocation. With a count of 2 the slots are 0..2: a third kept task fills
           slot 2, stored becomes 3, and the next entry ends the walk. */
        if (stored > functionCount) {
            return 0;
        }
        if (Kept(hwMgr, list)) {
            runtimeList[stored++] = list->task;
        }
    }
    /* Catches a surplus task that was the last of the list, where the loop ended before its own
       test ran. Without this the end mark would land one slot beyond the allocation. */
    if (stored > functionCount) {
        return 0;
    }
    runtimeList[stored] = NULL;
    return 1;
}

WM_Result ZYM_ConstructTable(ZYM_HwMgr* hwMgr, const ZYM_MasterTable* masterTable,
                             ZYM_RuntimeTable* runtimeTable)
{
    uint32_t functionCount;
    ZYM_TaskFunction* runtimeList;
    if (!ArgumentsValid(hwMgr, runtimeTable, 0, __LINE__, __func__)) {
        return WM_Result_BadInput;
    }
    /* The table must be zeroed or destroyed before it is built; replacing a list that is still
       there would leak it. */
    if (runtimeTable->functionList != NULL) {
        ReportInvalid("(NULL == pRTTable->functionList)", __LINE__, __func__);
        return WM_Result_BadInput;
    }
    functionCount = CountKeptTasks(hwMgr, masterTable->list);
    /* The extra slot holds the end mark, so even a table that keeps no task has a list and differs
       from one that is not built. */
    runtimeList = (ZYM_TaskFunction*)KIVO_AllocateMemory(
        hwMgr->pKIVO, (functionCount + 1) * (uint32_t)sizeof(ZYM_TaskFunction), 2);
    if (runtimeList == NULL) {
        return WM_Result_OutOfMemory;
    }
    if (!StoreKeptTasks(hwMgr, masterTable->list, runtimeList, functionCount)) {
        WM_AssertionFailed("((rtf - runtimeList) <= functionCount)",
                           "Check function results have changed.", kModule, __LINE__, __func__);
        KIVO_ReleaseMemory(hwMgr->pKIVO, runtimeList);
        return WM_Result_TableChanged;
    }
    /* The runtime table is written only from here on, so each failure above leaves it as it was. */
    runtimeTable->functionList = runtimeList;
    runtimeTable->exitOnError = masterTable->flags & ZYM_TableFlag_ExitOnError;
    /* The high flag alone is enough to synchronise: flags 0x4 set both fields to 1, flags 0x2 set
       only this one. */
    runtimeTable->useSyncExecution =
        (masterTable->flags & (ZYM_TableFlag_SyncExecution | ZYM_TableFlag_SyncExecutionHigh)) != 0;
    runtimeTable->syncLevelHigh = (masterTable->flags & ZYM_TableFlag_SyncExecutionHigh) != 0;
    runtimeTable->storageSize = masterTable->storageSize;
    return WM_Result_OK;
}

static WM_Result RunTasks(ZYM_HwMgr* hwMgr, const ZYM_RuntimeTable* runtimeTable, void* input,
                          void* output, void* scratch)
{
    WM_Result result = WM_Result_OK;
    const ZYM_TaskFunction* task;
    for (task = runtimeTable->functionList; *task != NULL; ++task) {
        const WM_Result taskResult = (*task)(hwMgr, input, output, scratch, result);
        /* Ends the run early without counting as a failure; a failure kept from an earlier task is
           still returned. */
        if (taskResult == WM_Result_StopTable) {
            break;
        }
        if (taskResult == WM_Result_OK) {
            continue;
        }
        /* Only the first failure is kept. If three tasks answer 1, 2 and 3, the table answers 2,
           and the third has seen 2 as its resultSoFar; with exitOnError the third does not run. */
        if (result == WM_Result_OK) {
            result = taskResult;
        }
        if (runtimeTable->exitOnError) {
            break;
        }
    }
    return result;
}

static void RunSynchronised(void* argument)
{
    ZYM_SyncRecord* record = (ZYM_SyncRecord*)argument;
    record->result = RunTasks(record->hwMgr, record->runtimeTable, record->input, record->output,
                              record->scratch);
}

WM_Result ZYM_DispatchTable(ZYM_HwMgr* hwMgr, ZYM_RuntimeTable* runtimeTable, void* input,
                            void* output)
{
    void* scratch = NULL;
    WM_Result result;
    if (!ArgumentsValid(hwMgr, runtimeTable, 0, __LINE__, __func__)) {
        return WM_Result_BadInput;
    }
    if (runtimeTable->functionList == NULL) {
        ReportInvalid("(NULL != pRTTable->functionList)", __LINE__, __func__);
        return WM_Result_BadInput;
    }
    if (runtimeTable->storageSize != 0) {
        scratch = KIVO_AllocateMemory(hwMgr->pKIVO, runtimeTable->storageSize, 2);
        if (scratch == NULL) {
            WM_AssertionFailed("(NULL != tempStorage)",
                               "Could not allocate table temporary storage.", kModule, __LINE__,
                               __func__);
            return WM_Result_OutOfMemory;
        }
    }
    if (runtimeTable->useSyncExecution) {
        /* The record lives in this stack frame, so the callback must be finished when
           KIVO_SyncExecution returns. Its result starts as failed, so a callback that never ran is
           not taken for a success. */
        ZYM_SyncRecord record = {hwMgr, runtimeTable, input, output, scratch, WM_Result_Failed};
        result = KIVO_SyncExecution(hwMgr->pKIVO, RunSynchronised, &record,
                                    runtimeTable->syncLevelHigh ? 4u : 3u);
        /* An error of the synchronised call itself wins; the table's own result counts only when
           that call succeeded. */
        if (result == WM_Result_OK) {
            result = record.result;
        }
    } else {
        result = RunTasks(hwMgr, runtimeTable, input, output, scratch);
    }
    /* Both paths end here, and the scratch block lasts for one dispatch only: a task must not keep
       a pointer into it. */
    if (scratch != NULL) {
        KIVO_ReleaseMemory(hwMgr->pKIVO, scratch);
    }
    return result;
}

WM_Result ZYM_DestroyTable(ZYM_HwMgr* hwMgr, ZYM_RuntimeTable* runtimeTable)
{
    WM_Result result;
    if (!ArgumentsValid(hwMgr, runtimeTable, 1, __LINE__, __func__)) {
        return WM_Result_BadInput;
    }
    if (runtimeTable->functionList == NULL) {
        return WM_Result_OK;
    }
    result = KIVO_ReleaseMemory(hwMgr->pKIVO, runtimeTable->functionList);
    /* Cleared whatever the release answered, so a second destroy finds null and answers OK without
       releasing the list twice. */
    runtimeTable->functionList = NULL;
    runtimeTable->storageSize = 0;
    runtimeTable->exitOnError = 0;
    return result;
}

WM_Result ZYM_EmptyTask(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                        WM_Result resultSoFar)
{
    (void)hwMgr;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return WM_Result_OK;
}

WM_Result ZYM_FailTask(ZYM_HwMgr* hwMgr, void* input, void* output, void* scratch,
                       WM_Result resultSoFar)
{
    (void)hwMgr;
    (void)input;
    (void)output;
    (void)scratch;
    (void)resultSoFar;
    return WM_Result_Failed;
}

/* Null predicates keep the single task of each list whatever the capability bits are. */
static const ZYM_MasterTableEntry kEmptyList[] = {{NULL, ZYM_EmptyTask}, {NULL, NULL}};
static const ZYM_MasterTableEntry kStayInBootList[] = {{NULL, ZYM_FailTask}, {NULL, NULL}};

const ZYM_MasterTable ZYM_EmptyMasterTable = {0, 0, kEmptyList};
const ZYM_MasterTable ZYM_StayInBootMasterTable = {0, 0, kStayInBootList};

/* The test is pasted into the generated body, so the hwMgr that IS names is that function's
   parameter; renaming the parameter breaks each use of IS. */
#define CAP_PREDICATE(name, test)   \
    uint32_t name(ZYM_HwMgr* hwMgr) \
    {                               \
        return (test) ? 1u : 0u;    \
    }
#define IS(word, bit) ZYM_IsCapSet(hwMgr, ZYM_CAP(word, bit))

/* The first line becomes a function that answers 1 when bit 4 of capability word 0 is set, else 0.
   As construction calls these, a bit changed later has no effect on a table already built. */
CAP_PREDICATE(ZYM_IfCap_0_4, IS(0, 4))
CAP_PREDICATE(ZYM_IfNotCap_0_8, !IS(0, 8))
CAP_PREDICATE(ZYM_IfCap_0_18, IS(0, 18))
CAP_PREDICATE(ZYM_IfCap_0_22, IS(0, 22))
CAP_PREDICATE(ZYM_IfCap_0_23, IS(0, 23))
CAP_PREDICATE(ZYM_IfCapAny_0_26_27, IS(0, 26) || IS(0, 27))
CAP_PREDICATE(ZYM_IfCap_0_29, IS(0, 29))
CAP_PREDICATE(ZYM_IfNotCap_1_7, !IS(1, 7))
CAP_PREDICATE(ZYM_IfNotCap_1_10, !IS(1, 10))
CAP_PREDICATE(ZYM_IfCap_1_17, IS(1, 17))
CAP_PREDICATE(ZYM_IfCap_1_22, IS(1, 22))
CAP_PREDICATE(ZYM_IfCap_1_25, IS(1, 25))
CAP_PREDICATE(ZYM_IfCap_1_30, IS(1, 30))
CAP_PREDICATE(ZYM_IfNotCap_2_4, !IS(2, 4))
CAP_PREDICATE(ZYM_IfDPMAndCap_2_18, !IS(2, 4) && IS(2, 18))
CAP_PREDICATE(ZYM_IfCap_2_5, IS(2, 5))
CAP_PREDICATE(ZYM_IfCap_2_6, IS(2, 6))
CAP_PREDICATE(ZYM_IfCap_2_8, IS(2, 8))
CAP_PREDICATE(ZYM_IfCap_2_10, IS(2, 10))
CAP_PREDICATE(ZYM_IfNotCap_2_17, !IS(2, 17))
CAP_PREDICATE(ZYM_IfCap_2_22, IS(2, 22))
CAP_PREDICATE(ZYM_IfNotCap_2_23, !IS(2, 23))
CAP_PREDICATE(ZYM_IfCap_2_25, IS(2, 25))
CAP_PREDICATE(ZYM_IfCap_2_26, IS(2, 26))
CAP_PREDICATE(ZYM_IfCap_2_27, IS(2, 27))
CAP_PREDICATE(ZYM_IfCap_3_16, IS(3, 16))
CAP_PREDICATE(ZYM_IfNotCap_3_2, !IS(3, 2))
CAP_PREDICATE(ZYM_IfNotCap_3_3, !IS(3, 3))
CAP_PREDICATE(ZYM_IfNotCap_3_4, !IS(3, 4))
