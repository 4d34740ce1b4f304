// The SMC's answers a machine file scripts by message ("smc_answers") through PRAVIK_SMC_SendMsg,
// on the first board of the shipped Farvale, Gorvale and Varrow machines: on the first two, 2
// counts as done as 1 does and any other answer is "not OK"; the Varrow library's mailbox (0x96)
// takes them too, with its own codes of failure; a message the SMC never answers times out.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_smc.h"
#include "tests/machines/shipped_machines_fixture.h"
#include "tests/support/family_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kMessage = 0x5B;

struct AnswerCase {
    const char* name;
    const char* machine;
    const char* model;
    std::uint32_t answer;
    ExportResult result;
    const char* errorLine;  // the control's Error line, "" for none
    // The change of the GPU's parameters that leaves its SMC running, as a loaded driver
    // leaves it (the shipped boards start with the SMC stopped for the power-state manager).
    const char* smcRunning;
};

// The machine file with the answer scripted for kMessage on its first GPU.
nlohmann::json WithAnswer(const AnswerCase& given)
{
    std::ifstream in(MachineFile(given.machine));
    nlohmann::json machine = nlohmann::json::parse(in);
    for (nlohmann::json& function : machine["pci"]) {
        if (!function.contains("bars")) {
            continue;
        }
        for (nlohmann::json& bar : function["bars"]) {
            if (bar.value("model", "") == given.model) {
                nlohmann::json& params = bar["params"];
                params.merge_patch(nlohmann::json::parse(given.smcRunning));
                params["smc_answers"] = {{std::to_string(kMessage), given.answer}};
                return machine;
            }
        }
    }
    throw std::logic_error("the machine has no such GPU");
}

constexpr const char* kFarvaleRuns = R"({"dwords": {"0x208": "0x801"}})";
constexpr const char* kGorvaleRuns = R"({"smc_in_reset": null})";

class ScriptedSmcAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(ScriptedSmcAnswer, DecidesTheMessagesResult)
{
    const DeviceHandle handle = StartMachine(WithAnswer(GetParam()));
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, kMessage, nullptr, nullptr), GetParam().result);
    const std::string line = GetParam().errorLine;
    if (line.empty()) {
        EXPECT_TRUE(LogLines(" - SMC response not OK").empty());
    } else {
        EXPECT_EQ(LogLines(line).size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ScriptedSmcAnswer,
    testing::Values(AnswerCase{"FarvaleOk", "farvale", "farvale_registers", 1, PRAVIK_RESULT_OK, "",
                               kFarvaleRuns},
                    AnswerCase{"FarvaleTwo", "farvale", "farvale_registers", 2, PRAVIK_RESULT_OK,
                               "", kFarvaleRuns},
                    AnswerCase{"FarvaleThree", "farvale", "farvale_registers", 3,
                               PRAVIK_RESULT_FAILED, " - SMC response not OK", kFarvaleRuns},
                    AnswerCase{"FarvaleNever", "farvale", "farvale_registers", 0,
                               PRAVIK_RESULT_FAILED, " - Timed out waiting for SMC response",
                               kFarvaleRuns},
                    AnswerCase{"GorvaleTwo", "gorvale", "gorvale_registers", 2, PRAVIK_RESULT_OK,
                               "", kGorvaleRuns},
                    AnswerCase{"GorvaleThree", "gorvale", "gorvale_registers", 3,
                               PRAVIK_RESULT_FAILED, " - SMC response not OK", kGorvaleRuns},
                    AnswerCase{"VarrowNotOk", "varrow", "varrow_registers", 0xFF,
                               PRAVIK_RESULT_FAILED, " - SMC response not OK", "{}"},
                    AnswerCase{"VarrowUnknown", "varrow", "varrow_registers", 0xFE,
                               PRAVIK_RESULT_FAILED, " - Unknown message!", "{}"},
                    AnswerCase{"VarrowNever", "varrow", "varrow_registers", 0, PRAVIK_RESULT_FAILED,
                               " - Timed out waiting for SMC response", "{}"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pravik::test
