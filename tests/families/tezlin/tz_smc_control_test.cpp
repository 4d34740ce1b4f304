// The Tezlin SMC control through the SMC exports on a simulated Tezlin APU: messages in
// 0x96/0x97 with the argument in 0xA5 and their outcomes, the firmware header at SMU 0x20000,
// the version, the running test, the switching delay and the near-TDP limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/families/tezlin/tezlin_smc_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_smc.h"
#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"
#include "tests/families/tezlin/tezlin_board.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using Answer = Mailbox::Answer;
using Words = std::vector<std::uint32_t>;

// The two defaults are written over the caller's smu entries, so a value passed in for 0x20014 or
// 0x80000370 is replaced; a test that needs another value there writes the register after the
// start.
DeviceHandle StartSmcBoard(nlohmann::json smu = nlohmann::json::object(),
                           const nlohmann::json& block = nlohmann::json::object())
{
    TezlinBoard board = TezlinApuBoard();
    smu["0x20014"] = "0x00020105";
    smu["0x80000370"] = "0x20101";
    // The caller's block is copied first and its "smu" key then replaced, so SMU words have to
    // come through the first argument.
    board.block = block;
    board.block["smu"] = smu;
    return board.Start();
}

Mailbox& TezlinMailbox()
{
    return TezlinBoard::Registers().Blocks<sim::TezlinSmcBlocks>().Smc();
}

CTezlinSMCControl& TezlinSmcControl()
{
    // A cast to a reference throws std::bad_cast when the device carries another control type, so
    // a wrong family ends the test instead of calling through a bad pointer.
    return dynamic_cast<CTezlinSMCControl&>(*TezlinBoard::Device().GetSMCControl());
}

// Flattens the mailbox log into pairs in log order, so one comparison checks the messages, their
// arguments, their order and the absence of extras.
std::vector<std::pair<std::uint32_t, Words>> MessagesWithArguments()
{
    std::vector<std::pair<std::uint32_t, Words>> messages;
    for (const Mailbox::Message& message : TezlinMailbox().Log()) {
        messages.emplace_back(message.message, message.arguments);
    }
    return messages;
}

class TZSmcMessage : public testing::TestWithParam<SmcMessageCase> {};

// A silent firmware is given up after 3000 polls.
TEST_P(TZSmcMessage, TheResponseDecidesAndAMissingOneEndsAfter3000Polls)
{
    const DeviceHandle handle = StartSmcBoard();
    ASSERT_NE(handle, 0u);
    ExpectSmcMessageOutcome(handle, TezlinBoard::Registers(), TezlinMailbox(), GetParam(),
                            "CTezlinSMCControl");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, TZSmcMessage,
                         testing::ValuesIn(FirmwareAnswerCases(kTezlinId, "Unknown message!")),
                         CaseName);

// Any non-zero response other than 0xFF and 0xFE is success; the result is the argument
// register's low byte. The argument register is read before the argument goes in.
TEST(TZSmc, TheArgumentGoesFirstAndTheAnswerByteComesBack)
{
    const DeviceHandle handle = StartSmcBoard();
    ASSERT_NE(handle, 0u);
    // Response 2 rather than 1 shows that success is not tied to one value, and the answer word
    // 0x12345678 must come back cut to 0x78.
    TezlinMailbox().SetScript(0x90, {Answer::kSuccess, 2, {0x12345678}});
    std::uint32_t argument = 0xC0DE;
    std::uint32_t response = 0;
    // Taken just before the call, so register accesses from start-up stay out of the comparison.
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x90, &argument, &response), PRAVIK_RESULT_OK);
    EXPECT_EQ(response, 0x78u);
    EXPECT_EQ(MessagesWithArguments(),
              (std::vector<std::pair<std::uint32_t, Words>>{{0x90, {0xC0DE}}}));
    // 0xA5 is read before the argument is written, and read again for the answer.
    const std::vector<std::string> trace = TraceLines();
    std::vector<std::string> argumentAccesses;
    for (std::size_t i = from; i < trace.size(); ++i) {
        // Register 0xA5 appears in the trace as byte offset 0xA5 x 4 = 0x294; the blanks around it
        // keep a longer offset such as 0x2940 from matching.
        if (trace[i].find(" offset=0x294 ") != std::string::npos) {
            argumentAccesses.push_back(trace[i].find(" WRITE ") != std::string::npos ? "write"
                                                                                     : "read");
        }
    }
    EXPECT_EQ(argumentAccesses, (std::vector<std::string>{"read", "write", "read"}));
}

TEST(TZSmc, TheHeaderNeeds256BytesAndIsDumpedAtVerbosity3)
{
    // Offsets divided by four give the header index: 0xFC is word 63, the last of the 256 bytes,
    // 0x1C is word 7 and 0x34 is word 13.
    ASSERT_NE(StartSmcBoard({{"0x200FC", "0xFEED"}, {"0x2001C", "0x11"}, {"0x20034", "0x3F000"}}),
              0u);
    CTezlinSMCControl& smc = TezlinSmcControl();
    // One word more than the header's 64, all filled with a pattern, so header[64] reveals a write
    // past 256 bytes and header[0] a write by the refused call.
    std::vector<std::uint32_t> header(65, 0xAAAAAAAA);
    const std::size_t from = TraceLines().size();
    EXPECT_FALSE(smc.get_firmware_header(header.data(), 255));
    EXPECT_EQ(header[0], 0xAAAAAAAAu);
    EXPECT_EQ(TraceLines().size(), from) << "no register is read for a short buffer";

    CToolLog::Instance()->SetVerbosity(3);
    EXPECT_TRUE(smc.get_firmware_header(header.data(), 256));
    EXPECT_EQ(header[5], 0x00020105u);
    EXPECT_EQ(header[63], 0xFEEDu);
    EXPECT_EQ(header[64], 0xAAAAAAAAu);
    EXPECT_EQ(LogLines("CTezlinSMCControl::get_firmware_header() - Smc_Firmware_Header").size(),
              1u);
    // The dump prints hex without prefix or leading zeros, so 0x00020105 shows as 20105.
    for (const char* line : {"version = 20105", "flags = 11", "dpmTable = 3f000"}) {
        EXPECT_EQ(LogLines(std::string("(Debug) ") + line).size(), 1u) << line;
    }
}

TEST(TZSmc, TheVersionComesFromTheHeader)
{
    const DeviceHandle handle = StartSmcBoard();
    ASSERT_NE(handle, 0u);
    char text[16] = {};
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text), PRAVIK_RESULT_OK);
    // The header word 0x00020105 splits into halves: the upper gives major 2, the lower minor
    // 0x0105. The text pads the minor to four hex digits, whereas the numeric query returns plain
    // 0x105.
    EXPECT_STREQ(text, "2.0105");
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    EXPECT_TRUE(TezlinSmcControl().GetUcodeVersion(&major, &minor));
    EXPECT_EQ(major, 2u);
    EXPECT_EQ(minor, 0x105u);
}

struct RunningCase {
    std::uint32_t version;  // SMU 0x80000370
    bool running;
    ExportResult status;  // of the device status value
    // Expected content of the output afterwards; 7 is the test's preset, so it means that the
    // refused call left the value alone.
    std::uint32_t percent;
};

class TZSmcRunning : public testing::TestWithParam<RunningCase> {};

// Running above 0x20100 only; the device status value (bits 31:8 of 0x3F918) needs it.
TEST_P(TZSmcRunning, RunningMeansAboveTheFirmwareEntry)
{
    const RunningCase& test = GetParam();
    const DeviceHandle handle =
        StartSmcBoard({{"0x80000370", test.version}, {"0x3F918", "0x00000205"}});
    ASSERT_NE(handle, 0u);
    // Has to follow the start, because StartSmcBoard puts 0x20101 over the version given in its
    // argument.
    TezlinBoard::Registers().Smu().Plain().Write(0x80000370, test.version);
    EXPECT_EQ(TezlinSmcControl().IsSMCRunning(), test.running);
    EXPECT_EQ(TezlinSmcControl().IsSMCAvailable(), !test.running);
    std::uint32_t value = 7;
    // 0x205 shifted right by eight leaves 2, which is reported as 200; the low byte 5 is dropped.
    EXPECT_EQ(PRAVIK_DEVICE_GetStatus(handle, 3, &value), test.status);
    EXPECT_EQ(value, test.percent);
}

// The two versions are neighbours, so they pin the comparison as strict: 0x20100 itself still
// counts as not running.
INSTANTIATE_TEST_SUITE_P(Versions, TZSmcRunning,
                         testing::Values(RunningCase{0x20100, false, PRAVIK_RESULT_NOT_SUPPORTED,
                                                     7},
                                         RunningCase{0x20101, true, PRAVIK_RESULT_OK, 200}));

// Ticks of 0xDEAD, the word preset by the test, mean that a refused delay wrote nothing.
struct DelayCase {
    std::uint32_t delay;
    std::uint32_t unit;
    ExportResult result;
    std::uint32_t ticks;  // at SMU 0x80000400 afterwards
};

class TZSmcSwitchingDelay : public testing::TestWithParam<DelayCase> {};

// Ticks of the fixed 100 MHz reference clock; 32 bits hold 42 s, not 43.
TEST_P(TZSmcSwitchingDelay, TheDelayGoesToSmuSpaceInReferenceClockTicks)
{
    const DelayCase& test = GetParam();
    const DeviceHandle handle = StartSmcBoard({{"0x80000400", "0xDEAD"}});
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingDelay(handle, test.delay, test.unit), test.result);
    EXPECT_EQ(TezlinBoard::Registers().Smu().Read(0x80000400), test.ticks);
    EXPECT_TRUE(MessagesWithArguments().empty());
}

// At 100,000,000 ticks a second 42 s gives 4,200,000,000, below the 32-bit top of 4,294,967,295,
// while 43 s would need 4,300,000,000. Unit 4 counts milliseconds (7 x 100,000) and unit 5
// microseconds (100 x 100); unit 9 is refused.
INSTANTIATE_TEST_SUITE_P(Units, TZSmcSwitchingDelay,
                         testing::Values(DelayCase{42, 3, PRAVIK_RESULT_OK, 4200000000u},
                                         DelayCase{43, 3, PRAVIK_RESULT_FAILED, 0xDEAD},
                                         DelayCase{7, 4, PRAVIK_RESULT_OK, 700000},
                                         DelayCase{100, 5, PRAVIK_RESULT_OK, 10000},
                                         DelayCase{1, 9, PRAVIK_RESULT_FAILED, 0xDEAD}));

TEST(TZSmc, TooBigAndUnsupportedDelaysSayWhy)
{
    const DeviceHandle handle = StartSmcBoard();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingDelay(handle, 43, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(
        LogLines("CTezlinSMCControl::ProgramSwitchingDelay() - delay value is too big.").size(),
        1u);
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingDelay(handle, 1, 6), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(
        LogLines("CTezlinSMCControl::ProgramSwitchingDelay() - Unsupported time unit.").size(), 1u);
}

// 0x91 with 80 % first, then 0x90 with the limit even when 0x91 was refused.
TEST(TZSmc, TheNearLimitIsEightyPercentThenTheLimit)
{
    const DeviceHandle handle = StartSmcBoard();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 25), PRAVIK_RESULT_OK);
    TezlinMailbox().SetScript(0x91, {Answer::kNotOk, 0xFF, {}});
    // 80 % of 1 is cut to 0 in whole numbers, so 0x91 carries 0. Its refusal makes the result a
    // failure, although 0x90 still goes out with 1.
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(MessagesWithArguments(), (std::vector<std::pair<std::uint32_t, Words>>{
                                           {0x91, {20}}, {0x90, {25}}, {0x91, {0}}, {0x90, {1}}}));
}

// What the APU's firmware does not offer answers false and writes nothing.
TEST(TZSmc, MissingServicesAnswerFalse)
{
    ASSERT_NE(StartSmcBoard(), 0u);
    CTezlinSMCControl& smc = TezlinSmcControl();
    std::uint32_t value = 9;
    // The address is the start of the header that get_firmware_header reads, yet the general RAM
    // access is refused even there.
    EXPECT_FALSE(smc.ReadSMCRAM(0x20000, &value));
    EXPECT_FALSE(smc.WriteSMCRAM(0x20000, 1));
    EXPECT_FALSE(smc.IsCACSMCEnabled());
    EXPECT_FALSE(smc.DumpFanTable());
    EXPECT_FALSE(smc.get_time_in_ulv(&value));
    EXPECT_FALSE(smc.GetCACHistoryNumEntries(&value));
    EXPECT_FALSE(smc.GetTdpLimit(&value));
    // The same variable went to all four queries that take an output, so 9 shows that none of them
    // wrote it.
    EXPECT_EQ(value, 9u);
    EXPECT_TRUE(MessagesWithArguments().empty());
}

}  // namespace
}  // namespace pravik::test
