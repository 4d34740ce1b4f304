// The Calvik SMC control through the SMC exports on a simulated Calvik board: messages in MM
// 0x8D answered in 0x8E and their outcomes, the short form only, the option of the next
// message in SMU 0xE000302C and the fixed answers of everything else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/calvik/calvik_smc_control.h"
#include "pravik/frame/pravik_smc.h"
#include "pravik/platform/sim/calvik/calvik_smc_blocks.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using testing::SizeIs;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kMessage = 0x8D;
constexpr std::uint32_t kResponse = 0x8E;
const std::string kResponseReads = " READ direct offset=0x238 ";

Mailbox& CalvikMailbox()
{
    return CalvikBoard::Registers().Blocks<sim::CalvikSmcBlocks>().Smc();
}

Words MessagesSent()
{
    Words messages;
    for (const Mailbox::Message& sent : CalvikMailbox().Log()) {
        messages.push_back(sent.message);
    }
    return messages;
}

class CVSmcMessage : public testing::TestWithParam<SmcMessageCase> {};

// The answer left by an earlier message (1) is cleared first, so it never passes for this
// message's; any id goes out whole.
TEST_P(CVSmcMessage, TheResponseDecidesAndAMissingOneEndsAfter3000Polls)
{
    const SmcMessageCase& test = GetParam();
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    CalvikBoard::Registers().PokeIndex(kResponse, 1);
    CalvikMailbox().SetScript(0x1005D, test.script);
    const std::size_t reads = TraceLines(kResponseReads).size();
    const std::size_t from = TraceLines().size();

    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x1005D, nullptr, nullptr), test.result);
    EXPECT_EQ(TraceLines(kResponseReads).size() - reads, test.polls);
    EXPECT_EQ(RegisterWrites(kResponse, from), Words{0});
    EXPECT_EQ(RegisterWrites(kMessage, from), Words{0x1005D});
    if (test.error != nullptr) {
        const std::string line =
            std::string("(Error) CCalvikSMCControl::send_cmd() - ") + test.error;
        ASSERT_THAT(LogLines(line), SizeIs(1));
        EXPECT_EQ(LogLines(line)[0].substr(LogLines(line)[0].find(line)), line)
            << "nothing follows";
    } else {
        EXPECT_THAT(LogLines("(Error) CCalvikSMCControl"), SizeIs(0));
    }
    EXPECT_EQ(MessagesSent(), Words{0x1005D});
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CVSmcMessage,
                         testing::ValuesIn(FirmwareAnswerCases(kCalvikId, "Unknown message!")),
                         CaseName);

// The machine file's answers: an answer on the 3000th read is still heard, and the ones it
// names decide (0xFE unknown).
TEST(CVSmc, MachineAnswersAndAnAnswerOnTheLastPoll)
{
    CalvikBoard board = CalvikApuBoard();
    board.block["mailbox_polls"] = 2999;
    board.block["mailbox_answers"] = {{"0x10E", "0xFE"}, {"0x41", 2}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    const std::size_t reads = TraceLines(kResponseReads).size();
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x41, nullptr, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(TraceLines(kResponseReads).size() - reads, 3000u);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x10E, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("CCalvikSMCControl::send_cmd() - Unknown message!"), SizeIs(1));
}

// The family has no message with an argument: the long form fails and sends nothing.
TEST(CVSmc, MessageWithAnArgumentFailsAndSendsNothing)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t argument = 5;
    std::uint32_t response = 0xAAAA;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x104, &argument, &response), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(response, 0xAAAAu);
    EXPECT_TRUE(CalvikMailbox().Log().empty());
}

TEST(CVSmc, CommandOptionGoesToTheSmuAndTheGetterBuildsOnce)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    CSMCControl* control = CalvikBoard::Device().GetSMCControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(CalvikBoard::Device().GetSMCControl(), control);
    EXPECT_THAT(LogLines("== SMC Control =="), SizeIs(1));
    auto& calvik = dynamic_cast<CCalvikSMCControl&>(*control);
    EXPECT_TRUE(calvik.set_cmd_option(5));
    EXPECT_EQ(SmuWord(0xE000302C), 5u);
    EXPECT_TRUE(CalvikMailbox().Log().empty());
}

// Nothing but the mailbox is there: the CAC and loadtrim saves succeed doing nothing, CAC is
// off, the RAM reads 0, the rest fails with its outputs untouched.
TEST(CVSmc, EverythingElseAnswersFixedValues)
{
    const DeviceHandle handle = CalvikApuBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_RestoreCACAndLoadtrim(handle), PRAVIK_RESULT_OK);
    std::uint8_t enabled = 1;
    EXPECT_EQ(PRAVIK_SMC_IsCACSMCEnabled(handle, &enabled), PRAVIK_RESULT_OK);
    EXPECT_EQ(enabled, 0u);
    std::uint32_t count = 7;
    EXPECT_EQ(PRAVIK_SMC_GetCACHistoryNumEntries(handle, &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_GetTdpLimit(handle, &count), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(count, 7u);
    CSMCControl& control = *CalvikBoard::Device().GetSMCControl();
    EXPECT_TRUE(control.IsSMCRunning());
    std::uint32_t word = 0xAAAA;
    EXPECT_TRUE(control.ReadSMCRAM(0x100, &word));
    EXPECT_EQ(word, 0u);
    word = 0xAAAA;
    EXPECT_FALSE(control.get_time_in_ulv(&word));
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(TraceLines().size() - from, 0u) << "no register touched";
}

}  // namespace
}  // namespace pravik::test
