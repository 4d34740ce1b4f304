// The exception boundaries of the exports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/base/settings.h"
#include "pravik/device/tool_exception.h"
#include "pravik/frame/export_frame.h"
#include "tests/support/discovery_fixture.h"

namespace {

using pravik::test::LogLines;
using testing::ElementsAre;

enum class Thrown { Nothing, ToolException, LogicError, Integer };

ExportResult Body(Thrown thrown)
{
    switch (thrown) {
    case Thrown::ToolException:
        throw CToolException("tool failure");
    case Thrown::LogicError:
        throw std::logic_error("GetThing() not available");
    case Thrown::Integer:
        throw 7;
    case Thrown::Nothing:
        break;
    }
    return PRAVIK_RESULT_NOT_SUPPORTED;
}

struct HandlerCase {
    const char* name;
    std::function<ExportResult(Thrown)> handler;
    Thrown thrown;
    ExportResult result;
    std::vector<std::string> lines;
};

TEST(ExportFrame, HandlerKindsCatchLogAndReturnAsSpecified)
{
    using namespace pravik;
    const auto kindA = [](Thrown t) { return HandleKindA("PRAVIK_X() : ", [t] { return Body(t); }); };
    const auto kindB = [](Thrown t) { return HandleKindB([t] { return Body(t); }); };
    const auto kindBNamed = [](Thrown t) {
        return HandleKindB([t] { return Body(t); }, "PRAVIK_MC_Inject");
    };
    const auto kindC = [](Thrown t) { return HandleKindC([t] { return Body(t); }); };
    const auto kindD = [](Thrown t) { return HandleKindD("PRAVIK_X() - ", [t] { return Body(t); }); };
    const auto kindE = [](Thrown t) {
        return HandleKindE("PRAVIK_SYSCLOCK_QuerySupport() id = 4 : ", PRAVIK_RESULT_NOT_SUPPORTED,
                           [t] { return Body(t); });
    };
    const auto kindF = [](Thrown t) {
        return HandleKindF("PRAVIK_GetISRNumber() - failed", [t] { return Body(t); });
    };
    const auto kindG = [](Thrown t) {
        const bool completed = HandleKindG("PRAVIK_SMBUS_DetectGPU : ", [t] { Body(t); });
        return completed ? PRAVIK_RESULT_OK : PRAVIK_RESULT_FAILED;
    };
    const std::vector<HandlerCase> cases = {
        {"A passes a result", kindA, Thrown::Nothing, PRAVIK_RESULT_NOT_SUPPORTED, {}},
        {"A", kindA, Thrown::ToolException, 1, {"(Error) PRAVIK_X() : tool failure"}},
        {"B", kindB, Thrown::LogicError, 1, {"(Error) GetThing() not available"}},
        {"B, other", kindB, Thrown::Integer, 1, {}},
        {"B, other, named", kindBNamed, Thrown::Integer, 1, {"(Error) Unknown error in PRAVIK_MC_Inject()"}},
        {"C", kindC, Thrown::Integer, 1, {}},
        {"D", kindD, Thrown::LogicError, 1, {"(Warning) PRAVIK_X() - GetThing() not available"}},
        {"E", kindE, Thrown::ToolException, 3,
         {"(Debug) PRAVIK_SYSCLOCK_QuerySupport() id = 4 : tool failure"}},
        {"F", kindF, Thrown::Integer, 1, {"(Error) PRAVIK_GetISRNumber() - failed"}},
        {"G completes", kindG, Thrown::Nothing, 0, {}},
        {"G", kindG, Thrown::LogicError, 1, {"(Error) PRAVIK_SMBUS_DetectGPU : GetThing() not available"}},
    };
    CToolLog::Instance()->SetVerbosity(3);
    CToolLog::Instance()->SetTimestamp(false);
    std::size_t seen = 0;
    for (const HandlerCase& c : cases) {
        EXPECT_EQ(c.handler(c.thrown), c.result) << c.name;
        const std::vector<std::string> lines = ToolLogLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(seen), lines.end()),
                  c.lines)
            << c.name;
        seen = lines.size();
    }
}

TEST(ExportFrame, KindsThatCatchOnlyStandardExceptionsLetOthersThrough)
{
    EXPECT_THROW(pravik::HandleKindA("x", [] { return Body(Thrown::Integer); }), int);
    EXPECT_THROW(pravik::HandleKindD("x", [] { return Body(Thrown::Integer); }), int);
    EXPECT_THROW(pravik::HandleKindE("x", 1, [] { return Body(Thrown::Integer); }), int);
    EXPECT_THROW(pravik::HandleKindG("x", [] { Body(Thrown::Integer); }), int);
}

// Shaped like an export: its body behind the barrier, with the failure result it is given.
ExportResult PRAVIK_Barred(Thrown thrown, ExportResult failure)
try {
    return Body(thrown);
}
PRAVIK_EXPORT_BARRIER(failure)

TEST(ExportFrame, BarrierReportsWhatEscapesAndGivesTheFailure)
{
    struct BarrierCase {
        Thrown thrown;
        ExportResult failure;
        ExportResult result;
        std::vector<std::string> lines;
        std::string lastError;
    };
    const std::vector<BarrierCase> cases = {
        {Thrown::Nothing, PRAVIK_RESULT_FAILED, PRAVIK_RESULT_NOT_SUPPORTED, {}, ""},
        {Thrown::ToolException, PRAVIK_RESULT_FAILED, PRAVIK_RESULT_FAILED,
         {"(Error) PRAVIK_ERROR : PRAVIK_Barred() : tool failure"}, "PRAVIK_Barred() : tool failure"},
        {Thrown::Integer, PRAVIK_RESULT_NOT_SUPPORTED, PRAVIK_RESULT_NOT_SUPPORTED,
         {"(Error) PRAVIK_ERROR : PRAVIK_Barred() : unknown exception"}, "PRAVIK_Barred() : unknown exception"},
        {Thrown::Nothing, PRAVIK_RESULT_FAILED, PRAVIK_RESULT_NOT_SUPPORTED, {}, "PRAVIK_Barred() : unknown exception"},
    };
    CToolLog::Instance()->SetTimestamp(false);
    std::size_t seen = 0;
    for (const BarrierCase& c : cases) {
        EXPECT_EQ(PRAVIK_Barred(c.thrown, c.failure), c.result);
        const std::vector<std::string> lines = ToolLogLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(seen), lines.end()), c.lines);
        EXPECT_EQ(g_LastErrorMessage, c.lastError);
        seen = lines.size();
    }
}

}  // namespace
