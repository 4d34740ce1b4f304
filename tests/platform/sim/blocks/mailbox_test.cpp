// The shared mailbox block: the answers of its message scripts, poll by poll, its log and its
// message memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using Values = std::vector<std::uint32_t>;

// Checks a scripted mailbox, in which a message register write is logged with its arguments and
// answered in a response register. The script for the message id decides the answer, and the
// layout decides how many response reads pass before it shows and whether sending clears the old
// response. Further tests cover the message memory, reached by an index/data pair or a direct
// window, and layouts that pack fields, run bits or a request bit into registers.
constexpr std::uint32_t kMailboxMessage = 0x500;
constexpr std::uint32_t kArgument0 = 0x504;
constexpr std::uint32_t kArgument1 = 0x508;
constexpr std::uint32_t kMailboxResponse = 0x50C;
// Differs from the default answers 1 and 0xFF and from the cleared value 0, so a leftover response
// can be told apart from a new one.
constexpr std::uint32_t kOldResponse = 0x5A;
constexpr std::uint32_t kMessageId = 0x26;

// With polls at 2, the first two reads of the response show 0 or the old value, depending on
// clears, and the third shows the answer.
Mailbox::Layout MailboxLayout(std::uint32_t polls, bool clears)
{
    Mailbox::Layout layout{kMailboxMessage, {kArgument0, kArgument1}, kMailboxResponse};
    layout.polls = polls;
    layout.messageClearsResponse = clears;
    return layout;
}

// An empty response means the default code of the answer: 1 for success, 0xFF for not ok. Results
// replace the argument registers on success alone, and just as many as are given, so one result
// leaves the second argument at 0x20.
struct ScriptCase {
    const char* name;
    Mailbox::Answer answer;
    std::optional<std::uint32_t> response;
    Values results;
    bool clears;
    // Its length also sets how often the test polls, so it must reach past the two waiting reads
    // for the answer to be seen.
    Values responses;  // the response register, poll by poll
    Values arguments;  // the argument registers after the last poll
};

class MailboxBlock : public testing::TestWithParam<ScriptCase> {};

TEST_P(MailboxBlock, AnswersAfterItsPollsAsTheScriptSays)
{
    const ScriptCase& test = GetParam();
    SimGpu gpu;
    Mailbox& mailbox = gpu.Model().AddBlock<Mailbox>(gpu.Model(), MailboxLayout(2, test.clears));
    mailbox.SetScript(kMessageId, Mailbox::Script{test.answer, test.response, test.results});
    // The old response and the arguments go in before the message, because the message write is
    // what clears the response and captures the arguments.
    gpu.Write(kMailboxResponse, kOldResponse);
    gpu.Write(kArgument0, 0x10);
    gpu.Write(kArgument1, 0x20);
    gpu.Write(kMailboxMessage, kMessageId);

    Values responses;
    for (std::size_t poll = 0; poll < test.responses.size(); ++poll) {
        responses.push_back(gpu.Read(kMailboxResponse));
    }
    EXPECT_EQ(responses, test.responses);
    // Read after the polling, since by then a successful answer has put its results in these
    // registers.
    EXPECT_EQ((Values{gpu.Read(kArgument0), gpu.Read(kArgument1)}), test.arguments);
    ASSERT_EQ(mailbox.Log().size(), 1u);
    EXPECT_EQ(mailbox.Log()[0].message, kMessageId);
    // The log keeps the arguments as sent, even when results have since overwritten the registers.
    EXPECT_EQ(mailbox.Log()[0].arguments, (Values{0x10, 0x20}));
    EXPECT_EQ(gpu.Read(kMailboxMessage), kMessageId);
}

using Answer = Mailbox::Answer;

// Traced with two polls: Stale clears the response to 0 for two reads, then shows the old 0x5A
// again instead of a new code. Never stays at 0, or at 0x5A where sending does not clear it,
// however often it is read.
const ScriptCase kScripts[] = {
    ScriptCase{"Success", Answer::kSuccess, std::nullopt, {0xAA, 0xBB}, true, {0, 0, 1, 1}, {0xAA, 0xBB}},
    ScriptCase{"SuccessWithOneResult", Answer::kSuccess, std::nullopt, {0xAA}, true, {0, 0, 1}, {0xAA, 0x20}},
    ScriptCase{"SuccessKeepingTheOldResponseUntilAnswered", Answer::kSuccess, std::nullopt, {0xAA}, false,
               {kOldResponse, kOldResponse, 1}, {0xAA, 0x20}},
    ScriptCase{"NotOk", Answer::kNotOk, std::nullopt, {0xAA}, true, {0, 0, 0xFF}, {0x10, 0x20}},
    ScriptCase{"NotOkWithItsOwnResponse", Answer::kNotOk, 0xFE, {}, true, {0, 0, 0xFE}, {0x10, 0x20}},
    ScriptCase{"Never", Answer::kNever, std::nullopt, {0xAA}, true, {0, 0, 0, 0, 0}, {0x10, 0x20}},
    ScriptCase{"NeverKeepingTheOldResponse", Answer::kNever, std::nullopt, {}, false,
               {kOldResponse, kOldResponse, kOldResponse}, {0x10, 0x20}},
    ScriptCase{"Stale", Answer::kStale, std::nullopt, {0xAA}, true, {0, 0, kOldResponse}, {0x10, 0x20}},
};

INSTANTIATE_TEST_SUITE_P(
    Scripts, MailboxBlock, testing::ValuesIn(kScripts),
    [](const testing::TestParamInfo<ScriptCase>& param) { return std::string(param.param.name); });

TEST(MailboxBlock, WithoutPollsTheAnswerIsThereAtOnceAndEveryMessageIsLogged)
{
    SimGpu gpu;
    Mailbox& mailbox = gpu.Model().AddBlock<Mailbox>(gpu.Model(), MailboxLayout(0, true));
    mailbox.SetScript(7, Mailbox::Script{Answer::kNotOk, std::nullopt, {}});
    gpu.Write(kArgument0, 3);
    gpu.WriteByIoPair(kMailboxMessage, 5);
    // Peek looks at the stored value without a GPU read, so the answer must already be there.
    // Message 5 has no script and gets the default success code 1.
    EXPECT_EQ(gpu.Model().Peek(kMailboxResponse), 1u);
    gpu.Write(kArgument0, 4);
    gpu.WriteByMmPair(kMailboxMessage, 7);
    EXPECT_EQ(gpu.ReadByIoPair(kMailboxResponse), 0xFFu);
    ASSERT_EQ(mailbox.Log().size(), 2u);
    EXPECT_EQ(mailbox.Log()[1].message, 7u);
    // The second argument was never written, so it is logged as 0.
    EXPECT_EQ(mailbox.Log()[1].arguments, (Values{4, 0}));
}

TEST(MailboxBlock, ANewMessageReplacesOneNotYetAnswered)
{
    SimGpu gpu;
    Mailbox& mailbox = gpu.Model().AddBlock<Mailbox>(gpu.Model(), MailboxLayout(1, true));
    mailbox.SetScript(1, Mailbox::Script{Answer::kSuccess, 0x11, {}});
    mailbox.SetScript(2, Mailbox::Script{Answer::kSuccess, 0x22, {}});
    gpu.Write(kMailboxMessage, 1);
    EXPECT_EQ(gpu.Read(kMailboxResponse), 0u);
    // Message 1 has used its one waiting read and would answer on the next. Sending message 2
    // starts the wait afresh, so another 0 comes first and 0x11 is never seen.
    gpu.Write(kMailboxMessage, 2);
    EXPECT_EQ(gpu.Read(kMailboxResponse), 0u);
    EXPECT_EQ(gpu.Read(kMailboxResponse), 0x22u);
}

TEST(MailboxBlock, MessageMemoryThroughItsPairAndItsWindow)
{
    SimGpu gpu;
    Mailbox::Layout layout = MailboxLayout(0, true);
    // The pair steps by 4 after each access, so the two data writes below land at 0x10 and 0x14.
    layout.memoryPair = sim::IndexDataPair::Layout{0x580, 0x584, 0xFFFF, 0, 4};
    layout.memoryWindow = Mailbox::Window{0x1000, 0x100};
    Mailbox& mailbox = gpu.Model().AddBlock<Mailbox>(gpu.Model(), layout);

    gpu.Write(0x580, 0x10);
    gpu.Write(0x584, 0xA1);
    gpu.Write(0x584, 0xA2);
    EXPECT_EQ(mailbox.Memory().Read(0x10), 0xA1u);
    EXPECT_EQ(mailbox.Memory().Read(0x14), 0xA2u);
    // The window starts at 0x1000, so register 0x1014 is memory address 0x14, the second word
    // written through the pair.
    EXPECT_EQ(gpu.Read(0x1014), 0xA2u);
    // 0x10FC is the last dword of the 0x100-byte window; 0x1100 below is the first register
    // outside it.
    gpu.WriteByIoPair(0x10FC, 0xB0);
    EXPECT_EQ(mailbox.Memory().Read(0xFC), 0xB0u);
    gpu.Write(0x1100, 0xC0);
    EXPECT_EQ(gpu.Model().Peek(0x1100), 0xC0u) << "past the window is a plain register";
    gpu.Write(0x580, 0xFC);
    EXPECT_EQ(gpu.Read(0x584), 0xB0u);
}

// An SMC's message register: the message in bits 7:0, the response in bits 15:8 of the same
// register, answered only while both run bits of the control register are set.
TEST(MailboxBlock, MessageAndResponseFieldsOfOneRegisterAnsweredOnlyWhileRunning)
{
    SimGpu gpu;
    // Message and response share one register, so the two masks below must not overlap.
    Mailbox::Layout layout{kMailboxMessage, {}, kMailboxMessage};
    layout.messageBits = 0xFF;
    layout.responseBits = 0xFF00;
    layout.running = Mailbox::RunBits{0x510, 0x801};
    Mailbox& mailbox = gpu.Model().AddBlock<Mailbox>(gpu.Model(), layout);
    mailbox.SetScript(0x5C, Mailbox::Script{Answer::kSuccess, 2, {}});

    // Just one of the two bits in 0x801 is set, which does not count as running.
    gpu.Write(0x510, 0x1);
    gpu.Write(kMailboxMessage, 0xAB5C);
    EXPECT_EQ(gpu.Read(kMailboxMessage), 0x5Cu)
        << "a stopped SMC: the old response cleared, no answer";
    gpu.Write(0x510, 0x801);
    // The written 0x77 is discarded and the scripted response 2 goes into bits 15:8: 0x0200 | 0x5C
    // = 0x025C.
    gpu.Write(kMailboxMessage, 0x7700 | 0x5C);
    EXPECT_EQ(gpu.Read(kMailboxMessage), 0x025Cu) << "the written response bits are not the answer";
    // Message 0x10 has no script, so the default 1 replaces the written 2 and the register reads
    // 0x0110.
    gpu.Write(kMailboxMessage, 0x0210);
    EXPECT_EQ(gpu.Read(kMailboxMessage), 0x0110u);
    // A lower bound, because the test leaves open whether the message sent while stopped is
    // logged.
    ASSERT_GE(mailbox.Log().size(), 2u);
    EXPECT_EQ(mailbox.Log().back().message, 0x10u) << "the message field alone";
}

// A handshake mailbox: the message in bits 8:1 with the request in bit 0; acknowledge and done
// in bits 1:0 of the status. Withdrawing the request is no message and leaves the status.
TEST(MailboxBlock, WithARequestBitOnlyARequestSendsAMessage)
{
    SimGpu gpu;
    Mailbox::Layout layout{kMailboxMessage, {}, kMailboxResponse};
    // Replaces the default success code 1, so an unscripted message sets both status bits.
    layout.ok = 3;
    layout.messageBits = 0x1FE;
    layout.requestBits = 1;
    layout.responseBits = 3;
    Mailbox& mailbox = gpu.Model().AddBlock<Mailbox>(gpu.Model(), layout);

    // The value is 0x23: masked with 0x1FE and shifted down by one it gives message 17, and bit 0
    // makes it a request.
    gpu.Write(kMailboxMessage, 17 << 1 | 1);
    EXPECT_EQ(gpu.Read(kMailboxResponse), 3u);
    EXPECT_EQ(gpu.Read(kMailboxMessage), 17u << 1 | 1) << "the request shows";
    gpu.Write(kMailboxMessage, 17 << 1);
    EXPECT_EQ(gpu.Read(kMailboxMessage), 17u << 1);
    EXPECT_EQ(gpu.Read(kMailboxResponse), 3u);
    // Still one entry: the second write had bit 0 clear, so it was not taken as a message.
    ASSERT_EQ(mailbox.Log().size(), 1u);
    EXPECT_EQ(mailbox.Log()[0].message, 17u);
}

}  // namespace
}  // namespace pravik::test
