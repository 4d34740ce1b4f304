// The task-table engine with fixture master tables, on a manager made on a simulated device.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/powerstate/common/hardwaremanager.h"
#include "pravik/powerstate/common/tasktables.h"
#include "tests/powerstate/power_state_fixture.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using testing::ElementsAre;
using testing::IsEmpty;

// The tasks log here in the order they run, each but TaskStop with the result it was handed: "A1"
// means TaskA ran while the result so far was 1, which is WM_Result_OK.
std::vector<std::string> g_ran;
WM_Result g_answerOfB = WM_Result_OK;
std::uint32_t g_predicateCalls = 0;

WM_Result TaskA(ZYM_HwMgr*, void*, void*, void*, WM_Result resultSoFar)
{
    g_ran.push_back("A" + std::to_string(resultSoFar));
    return WM_Result_OK;
}
WM_Result TaskB(ZYM_HwMgr*, void*, void*, void*, WM_Result resultSoFar)
{
    g_ran.push_back("B" + std::to_string(resultSoFar));
    return g_answerOfB;
}
// Adds "s" when it was given scratch memory and "i" when it was given an input, so the log also
// shows what the dispatcher passed on.
WM_Result TaskC(ZYM_HwMgr*, void* input, void*, void* scratch, WM_Result resultSoFar)
{
    g_ran.push_back("C" + std::to_string(resultSoFar) + (scratch != nullptr ? "s" : "") +
                    (input != nullptr ? "i" : ""));
    return WM_Result_Failed;
}
WM_Result TaskStop(ZYM_HwMgr*, void*, void*, void*, WM_Result)
{
    g_ran.push_back("stop");
    return WM_Result_StopTable;
}
std::uint32_t Never(ZYM_HwMgr*)
{
    return 0;
}
// Keeps its task on the first pass only when called an odd number of times.
std::uint32_t FirstNoThenYes(ZYM_HwMgr*)
{
    // The count is tested before it is raised, so from 0 the answers are 0, 1, 0, 1. Both
    // alternating predicates share this counter and need it even at the start.
    return g_predicateCalls++ % 2;
}
std::uint32_t FirstYesThenNo(ZYM_HwMgr*)
{
    return ++g_predicateCalls % 2;
}

// Runs the engine on a bare, zeroed manager that holds only the host context, without
// WM_Initialize, so no capability is set unless a test sets it.
class TaskTables : public PowerStateDevice {
protected:
    void SetUp() override
    {
        StartDevice();
        instance = TakeInstance();
        hwMgr = static_cast<ZYM_HwMgr*>(
            KIVO_AllocateMemory(&instance->hostContext, sizeof(ZYM_HwMgr), 2));
        ASSERT_NE(hwMgr, nullptr);
        *hwMgr = ZYM_HwMgr{};
        // Has to follow the zeroing above, which would wipe it.
        hwMgr->pKIVO = &instance->hostContext;
        // The globals outlive a test, so they are put back before each one.
        g_ran.clear();
        g_answerOfB = WM_Result_OK;
        g_predicateCalls = 0;
    }
    // Takes a table through its whole life: construct, dispatch, destroy. A construction error is
    // returned at once, with nothing dispatched or destroyed, so a caller sees either that error
    // or the dispatch result. The destroy check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    WM_Result BuildAndRun(const ZYM_MasterTableEntry* list, std::uint32_t flags,
                          std::uint32_t storage = 0)
    {
        const ZYM_MasterTable master{storage, flags, list};
        ZYM_RuntimeTable table{};
        const WM_Result built = ZYM_ConstructTable(hwMgr, &master, &table);
        if (built != WM_Result_OK) {
            return built;
        }
        int input = 0;
        const WM_Result result = ZYM_DispatchTable(hwMgr, &table, &input, nullptr);
        EXPECT_EQ(ZYM_DestroyTable(hwMgr, &table), WM_Result_OK);
        return result;
    }

    WM_Instance* instance = nullptr;
    ZYM_HwMgr* hwMgr = nullptr;
};

TEST_F(TaskTables, TasksRunInOrderAndTheFirstFailureStays)
{
    const ZYM_MasterTableEntry list[] = {{nullptr, TaskA}, {nullptr, TaskC}, {nullptr, TaskB},
                                         {Never, TaskA},   {nullptr, TaskC}, {}};
    // A failure code other than TaskC's 2 shows which failure is kept: the second TaskC still sees
    // 2, not 3. The entry behind Never leaves no trace in the log.
    g_answerOfB = 3;
    EXPECT_EQ(BuildAndRun(list, 0), WM_Result_Failed);
    EXPECT_THAT(g_ran, ElementsAre("A1", "C1i", "B2", "C2i"));

    g_ran.clear();
    // With the flag set, the first failure also ends the run, so TaskB is not reached.
    EXPECT_EQ(BuildAndRun(list, ZYM_TableFlag_ExitOnError), WM_Result_Failed);
    EXPECT_THAT(g_ran, ElementsAre("A1", "C1i"));
}

TEST_F(TaskTables, StopEndsTheTableQuietlyKeepingAnEarlierFailure)
{
    const ZYM_MasterTableEntry stopAfterSuccess[] = {
        {nullptr, TaskA}, {nullptr, TaskStop}, {nullptr, TaskC}, {}};
    // WM_Result_StopTable is not passed to the caller: the result is the one reached before the
    // stop, OK here and Failed in the second table.
    EXPECT_EQ(BuildAndRun(stopAfterSuccess, 0), WM_Result_OK);
    EXPECT_THAT(g_ran, ElementsAre("A1", "stop"));

    g_ran.clear();
    const ZYM_MasterTableEntry stopAfterFailure[] = {
        {nullptr, TaskC}, {nullptr, TaskStop}, {nullptr, TaskA}, {}};
    EXPECT_EQ(BuildAndRun(stopAfterFailure, 0), WM_Result_Failed);
    EXPECT_THAT(g_ran, ElementsAre("C1i", "stop"));
}

TEST_F(TaskTables, ATableWhosePredicatesAllFailIsEmptyAndSucceeds)
{
    const ZYM_MasterTableEntry list[] = {{Never, TaskA}, {Never, TaskC}, {}};
    EXPECT_EQ(BuildAndRun(list, 0), WM_Result_OK);
    EXPECT_THAT(g_ran, IsEmpty());
    // Only the list of the built-in table is used; flags and storage are the zeros BuildAndRun
    // supplies.
    EXPECT_EQ(BuildAndRun(ZYM_EmptyMasterTable.list, 0), WM_Result_OK);
    EXPECT_EQ(BuildAndRun(ZYM_StayInBootMasterTable.list, 0), WM_Result_Failed);
}

TEST_F(TaskTables, PredicatesThatKeepMoreOnTheSecondPassFailConstructionFewerAreAccepted)
{
    // Construction asks the predicates twice, first to count the tasks and then to fill the list.
    // Here it counts 0 and then meets 1 task to keep, which would overrun the list, so it gives
    // up.
    const ZYM_MasterTableEntry more[] = {{FirstNoThenYes, TaskA}, {}};
    EXPECT_EQ(BuildAndRun(more, 0), WM_Result_TableChanged);
    EXPECT_THAT(LogLines("Assertion"),
                ElementsAre("(Debug) KIVO_LOG : Assertion '((rtf - runtimeList) <= functionCount)' "
                            "has failed: Check function results have changed."));
    g_predicateCalls = 0;
    // The count is 2, but the second pass keeps only TaskB. The list is merely shorter than
    // planned, and TaskB runs first with the initial result 1.
    const ZYM_MasterTableEntry fewer[] = {{FirstYesThenNo, TaskA}, {nullptr, TaskB}, {}};
    EXPECT_EQ(BuildAndRun(fewer, 0), WM_Result_OK);
    EXPECT_THAT(g_ran, ElementsAre("B1"));
}

// Predicates are asked when the table is built: a capability changed later changes nothing.
TEST_F(TaskTables, PredicatesAreEvaluatedOnlyWhenBuilt)
{
    const ZYM_MasterTableEntry list[] = {{ZYM_IfCap_0_4, TaskA}, {ZYM_IfNotCap_2_4, TaskB}, {}};
    const ZYM_MasterTable master{0, 0, list};
    ZYM_RuntimeTable table{};
    ZYM_SetCap(hwMgr, ZYM_CAP(0, 4));
    ASSERT_EQ(ZYM_ConstructTable(hwMgr, &master, &table), WM_Result_OK);
    // Both capabilities are now the reverse of what the predicates want, so asking again at
    // dispatch would drop both tasks.
    ZYM_ClearCap(hwMgr, ZYM_CAP(0, 4));
    ZYM_SetCap(hwMgr, ZYM_CAP(2, 4));
    EXPECT_EQ(ZYM_DispatchTable(hwMgr, &table, nullptr, nullptr), WM_Result_OK);
    EXPECT_THAT(g_ran, ElementsAre("A1", "B1"));

    // A table that still holds its function list cannot be constructed again; it has to be
    // destroyed first, and after that it can no longer be dispatched.
    EXPECT_EQ(ZYM_ConstructTable(hwMgr, &master, &table), WM_Result_BadInput);
    EXPECT_THAT(LogLines("Assertion"),
                ElementsAre(testing::HasSubstr(
                    "'(NULL == pRTTable->functionList)' has failed: Invalid Parameter!")));
    ZYM_DestroyTable(hwMgr, &table);
    EXPECT_EQ(ZYM_DispatchTable(hwMgr, &table, nullptr, nullptr), WM_Result_BadInput);
}

TEST_F(TaskTables, ScratchComesFromThePoolAndSynchronisedTablesGoThroughTheHost)
{
    const ZYM_MasterTableEntry list[] = {{nullptr, TaskC}, {}};
    // The 64 bytes of storage give TaskC a scratch pointer, hence the "s" that is absent when
    // storage is 0. Its failure still comes back through the host's synchronised call.
    EXPECT_EQ(BuildAndRun(list, ZYM_TableFlag_SyncExecutionHigh, 64), WM_Result_Failed);
    EXPECT_THAT(g_ran, ElementsAre("C1si"));
    EXPECT_THAT(LogLines("KIVO_SyncExecution : "), testing::SizeIs(1));
    EXPECT_THAT(LogLines("KIVO_AllocateMemory size = 64,"), testing::SizeIs(1));
}

}  // namespace
