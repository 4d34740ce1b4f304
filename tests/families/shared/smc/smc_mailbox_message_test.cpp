// A message to the SMC mailbox of the Tamsel, Farvale and Gorvale GPUs through the SMC export:
// the message register written once with the old response cleared, the response polled until
// it decides or the family's polls run out, and the family's log lines of each outcome.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/frame/pravik_smc.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/families/gorvale/gorvale_board.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using Answer = Mailbox::Answer;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kMessage = 0x5C;

// Tamsel and Farvale: SMC control 130 running, the delays between polls one counter latch.
template <typename Board>
GpuBoard RunningSmcBoard(Board board)
{
    board.registers = {{"130", 0x801}};
    board.block = {{"counter_mhz", 10000}};
    return board;
}

// What the test sees of a family's mailbox.
struct SmcFamily {
    const char* name;
    const char* className;
    DeviceHandle (*start)(std::uint16_t chip);
    Mailbox& (*mailbox)();
    std::uint32_t messageRegister;
    // The response's own register, cleared before the message; 0: the message register's
    // bits 15:8.
    std::uint32_t responseRegister;
    // Reads of the register polled for the response, and how many of them start the message.
    const char* pollReads;
    std::size_t startReads;
    // The line of every message, and the Error line of a time-out.
    const char* sendingLine;
    const char* timeoutError;
    std::size_t timeoutPolls;
};

const SmcFamily kTamselSmc = {
    "Tamsel",
    "CTamselSMCControl",
    [](std::uint16_t chip) { return RunningSmcBoard(TamselBoard(chip)).Start(); },
    []() -> Mailbox& { return TamselBoard::Registers().Smc(); },
    131,
    0,
    " READ direct offset=0x20C ",
    1,
    "CTamselSMCControl::send_cmd() - Sending SMC cmd 0x5c",
    "(Error) CTamselSMCControl::send_cmd() - Timed out waiting for SMC response",
    3000,
};

const SmcFamily kFarvaleSmc = {
    "Farvale",
    "CFVSMCControl",
    [](std::uint16_t chip) {
        return RunningSmcBoard(DiscreteChipBoard<FarvaleBoard>(chip)).Start();
    },
    []() -> Mailbox& { return FarvaleBoard::Registers().Smc(); },
    0x83,
    0,
    " READ direct offset=0x20C ",
    1,
    "(Debug) CFVSMCControl::send_cmd() - Sending SMC cmd 0x5c",
    "(Error) CFVSMCControl::send_cmd() - Timed out waiting for SMC response, command id = 0x5c",
    3000,
};

// Gorvale: a response of 1 left by an earlier message.
const SmcFamily kGorvaleSmc = {
    "Gorvale",
    "CGVSMCControl",
    [](std::uint16_t chip) {
        const DeviceHandle handle = GorvaleChipBoard(chip).Start();
        if (handle != 0) {
            GorvaleBoard::Registers().PokeIndex(0x8C, 1);
        }
        return handle;
    },
    []() -> Mailbox& { return GorvaleBoard::Registers().Blocks<sim::GorvaleSmcBlocks>().Smc(); },
    0x8B,
    0x8C,
    " READ direct offset=0x230 ",
    0,
    "(Debug) CGVSMCControl::send_cmd() - Sending SMC cmd 0x5c completed. ",
    "(Error) CGVSMCControl::send_cmd() - Timed out waiting for SMC response, command id = 0x5c",
    30000,
};

struct MessageCase {
    const char* name;
    const SmcFamily* family;
    std::uint16_t chip;
    Mailbox::Script script;
    bool accepted;
    // After the family's class and "::send_cmd() - "; none: no Error line. A time-out's is the
    // family's.
    const char* error;
    std::size_t polls;  // 0: the family's time-out
};

void PrintTo(const MessageCase& test, std::ostream* out)
{
    *out << test.family->name << test.name;
}

class SmcMailboxMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(SmcMailboxMessage, TheResponseDecidesAndAMissingOneEndsAfterTheFamilysPolls)
{
    const MessageCase& test = GetParam();
    const SmcFamily& family = *test.family;
    const DeviceHandle handle = family.start(test.chip);
    ASSERT_NE(handle, 0u);
    family.mailbox().SetScript(kMessage, test.script);
    const std::size_t reads = TraceLines(family.pollReads).size();
    const std::size_t from = TraceLines().size();

    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, kMessage, nullptr, nullptr) == PRAVIK_RESULT_OK,
              test.accepted);
    const std::size_t polls = test.polls != 0 ? test.polls : family.timeoutPolls;
    EXPECT_EQ(TraceLines(family.pollReads).size() - reads, family.startReads + polls);
    EXPECT_EQ(RegisterWrites(family.messageRegister, from), Words{kMessage});
    if (family.responseRegister != 0) {
        EXPECT_EQ(RegisterWrites(family.responseRegister, from), Words{0});
    }
    EXPECT_EQ(LogLines(family.sendingLine).size(), 1u);
    const std::string classErrors = std::string("(Error) ") + family.className;
    if (test.polls == 0) {
        EXPECT_EQ(LogLines(family.timeoutError).size(), 1u);
    } else if (test.error != nullptr) {
        EXPECT_EQ(LogLines(classErrors + "::send_cmd() - " + test.error).size(), 1u);
    } else {
        EXPECT_TRUE(LogLines(classErrors).empty());
    }
    ASSERT_EQ(family.mailbox().Log().size(), 1u);
    EXPECT_EQ(family.mailbox().Log()[0].message, kMessage);
}

std::vector<MessageCase> Outcomes(const SmcFamily& family, std::uint16_t chip, std::uint16_t other)
{
    return {
        {"Success", &family, chip, {Answer::kSuccess, 1, {}}, true, nullptr, 1},
        {"SuccessWith2", &family, other, {Answer::kSuccess, 2, {}}, true, nullptr, 1},
        {"NotOkEndsAtOnce",
         &family,
         chip,
         {Answer::kNotOk, 3, {}},
         false,
         "SMC response not OK",
         1},
        {"NoResponse", &family, other, {Answer::kNever, {}, {}}, false, nullptr, 0},
    };
}

std::vector<MessageCase> AllOutcomes()
{
    std::vector<MessageCase> cases = Outcomes(kTamselSmc, kOrlinId, kOrlinId);
    for (const MessageCase& test : Outcomes(kFarvaleSmc, kQuistId, kNambreId)) {
        cases.push_back(test);
    }
    for (const MessageCase& test : Outcomes(kGorvaleSmc, kBorrakId, kZibenId)) {
        cases.push_back(test);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SmcMailboxMessage, testing::ValuesIn(AllOutcomes()),
                         [](const testing::TestParamInfo<MessageCase>& param) {
                             return std::string(param.param.family->name) + param.param.name;
                         });

}  // namespace
}  // namespace pravik::test
