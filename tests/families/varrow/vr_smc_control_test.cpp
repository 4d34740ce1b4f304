// The Varrow SMC control through the SMC exports on a simulated Varrow board: messages in
// 0x96/0x97 with the argument in 0xA5 and their outcomes, the firmware header at SMC 0x20000,
// the version, the switching delay and range, the near-TDP limit, the running test and the
// DPM and fan tables the header names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/base/tool_log.h"
#include "pravik/families/varrow/varrow_smc_control.h"
#include "pravik/frame/pravik_smc.h"
#include "pravik/platform/sim/varrow/varrow_power_blocks.h"
#include "tests/families/varrow/vr_smc_board.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using Answer = Mailbox::Answer;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kResponse = 0x97;
constexpr std::uint32_t kArgument = 0xA5;
constexpr std::uint32_t kDpmTable = 0x3F000;
// The trace prints byte offsets: register 0x97 times 4 is 0x25C. The space at the end keeps longer
// offsets such as 0x25C0 from matching.
const std::string kResponseReads = " READ direct offset=0x25C ";

// The three header words are the version (word 5 of the header at 0x20000), the DPM table's
// address (word 13) and the fan table's (word 14). They are written after the caller's words and
// so override the same keys there. The map is taken by value, which leaves the caller's copy
// alone.
DeviceHandle StartWithSmcTables(nlohmann::json smc = nlohmann::json::object(),
                                const nlohmann::json& block = nlohmann::json::object())
{
    smc["0x20014"] = "0x00070203";
    smc["0x20034"] = kDpmTable;
    smc["0x20038"] = kVrFanTable;
    return StartRunningVarrow(smc, block);
}

// The cast to a reference throws std::bad_cast if the device built another kind of SMC control, so
// a wrong family fails here and not in a later check.
CVarrowSMCControl& VarrowSmcControl()
{
    return dynamic_cast<CVarrowSMCControl&>(*VarrowBoard::Device().GetSMCControl());
}

Words MessageIdsSent()
{
    Words messages;
    for (const auto& [message, argument] : MailboxMessages()) {
        messages.push_back(message);
    }
    return messages;
}

class VRSmcMessage : public testing::TestWithParam<SmcMessageCase> {};

TEST_P(VRSmcMessage, TheResponseDecidesAndAMissingOneEndsAfter3000Polls)
{
    const DeviceHandle handle = StartWithSmcTables();
    ASSERT_NE(handle, 0u);
    ExpectSmcMessageOutcome(handle, VarrowBoard::Registers(), VarrowMailbox(), GetParam(),
                            "CVarrowSMCControl");
}

// The builder supplies the outcomes; the family id and the wording for an unknown message are
// passed in, as is the class name in the test body.
INSTANTIATE_TEST_SUITE_P(Outcomes, VRSmcMessage,
                         testing::ValuesIn(FirmwareAnswerCases(kVarrowId,
                                                               "Unknown message!, id = 0x1005d")),
                         CaseName);

// A firmware that answers on the 3000th read is heard; the sim keeps the old response unless
// told, so a message that did not clear it would stop at the stale 1 at once.
TEST(VRSmc, AnAnswerOnTheLastPollCountsAndAStaleOneIsNeverTaken)
{
    const DeviceHandle handle = StartWithSmcTables({}, {{"mailbox_polls", 2999}});
    ASSERT_NE(handle, 0u);
    VarrowBoard::Registers().PokeIndex(kResponse, 1);
    // Reads of the response register made during start-up are already in the trace, so just the
    // difference across the call is compared with 3000.
    const std::size_t reads = TraceLines(kResponseReads).size();
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5D, nullptr, nullptr), PRAVIK_RESULT_OK);
    EXPECT_EQ(TraceLines(kResponseReads).size() - reads, 3000u);
}

TEST(VRSmc, TheArgumentGoesFirstAndTheAnswerByteComesBack)
{
    const DeviceHandle handle = StartWithSmcTables();
    ASSERT_NE(handle, 0u);
    // The scripted answer is wider than a byte to show the cut: 0x12345678 & 0xFF = 0x78 reaches
    // both the caller and the log line.
    VarrowMailbox().SetScript(0x90, {Answer::kSuccess, 1, {0x12345678}});
    CToolLog::Instance()->SetVerbosity(4);
    std::uint32_t argument = 0xC0DE;
    std::uint32_t response = 0;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x90, &argument, &response), PRAVIK_RESULT_OK);
    EXPECT_EQ(response, 0x78u);
    ASSERT_EQ(VarrowMailbox().Log().size(), 1u);
    EXPECT_EQ(VarrowMailbox().Log()[0].arguments, Words{0xC0DE});
    EXPECT_EQ(LogLines("(Debug) CVarrowSMCControl::send_cmd() - sending message id = 0x90").size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) CVarrowSMCControl::send_cmd() - input argument = 0xc0de").size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) CVarrowSMCControl::send_cmd() - output argument = 0x78").size(),
              1u);

    VarrowMailbox().SetScript(0x90, {Answer::kNotOk, 0xFF, {}});
    response = 7;
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x90, &argument, &response), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(response, 7u) << "a refused message leaves the answer untouched";
}

TEST(VRSmc, TheHeaderNeeds256BytesAndIsDumpedAtVerbosity3Only)
{
    ASSERT_NE(StartWithSmcTables({{"0x200FC", "0xFEED"}, {"0x2001C", "0x11"}}), 0u);
    CVarrowSMCControl& smc = VarrowSmcControl();
    // One word more than the 64 of the header, as a guard: after a successful read header[64] must
    // still hold the fill pattern.
    std::vector<std::uint32_t> header(65, 0xAAAAAAAA);
    EXPECT_FALSE(smc.get_firmware_header(header.data(), 255));
    EXPECT_EQ(header[0], 0xAAAAAAAAu) << "a short buffer is left untouched";

    // The size argument is in bytes and is just a minimum: 1000 passes although the vector holds
    // 260, since 256 are written. Both verbosities run before the log is searched, so a count of 1
    // for each line means that one of the two calls printed the dump and the other did not.
    for (const int verbosity : {4, 3}) {
        CToolLog::Instance()->SetVerbosity(verbosity);
        EXPECT_TRUE(smc.get_firmware_header(header.data(), 1000));
    }
    // Word n of the header is at 0x20000 + 4 * n: word 5 at 0x20014 and word 63, the last, at
    // 0x200FC.
    EXPECT_EQ(header[5], 0x00070203u);
    EXPECT_EQ(header[63], 0xFEEDu);
    EXPECT_EQ(header[64], 0xAAAAAAAAu) << "exactly 256 bytes are written";
    EXPECT_EQ(LogLines("CVarrowSMCControl::get_firmware_header() - Smc_Firmware_Header").size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) " + std::string(87, '=')).size(), 1u);
    for (const char* line : {"version = 70203", "flags = 11", "softRegisters = 0",
                             "dpmTable = 3f000", "fanTable = 3fd04", "cacStatusTable = 0"}) {
        EXPECT_EQ(LogLines(std::string("(Debug) ") + line).size(), 1u) << line;
    }
}

// The header word 0x00070203 splits into halves: 7 from the upper 16 bits, and 0x0203 from the
// lower, shown as four digits with the leading zero kept.
TEST(VRSmc, TheVersionIsMajorDotMinorOfTheHeader)
{
    const DeviceHandle handle = StartWithSmcTables();
    ASSERT_NE(handle, 0u);
    char text[16] = {};
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "7.0203");
}

// One delay with its unit and what must be left in SMC space. For a refused delay the ticks are
// the 0xDEAD written before the call.
struct DelayCase {
    std::uint32_t delay;
    std::uint32_t unit;
    ExportResult result;
    std::uint32_t ticks;  // at SMC 0x80000400 afterwards
};

class VRSmcSwitchingDelay : public testing::TestWithParam<DelayCase> {};

// 2700 units of 10 kHz: a 27 MHz reference clock; 32 bits of ticks hold 159 s.
TEST_P(VRSmcSwitchingDelay, TheDelayGoesToSmcSpaceInReferenceClockTicks)
{
    const DelayCase& test = GetParam();
    const DeviceHandle handle = StartWithSmcTables();
    ASSERT_NE(handle, 0u);
    // A seed other than 0 tells a delay of zero, which does write 0, from a refusal, which writes
    // nothing.
    VarrowBoard::Registers().Blocks<sim::VarrowPowerBlocks>().OwnWords().Write(0x80000400, 0xDEAD);
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingDelay(handle, test.delay, test.unit), test.result);
    EXPECT_EQ(PeekSmcOwnWord(0x80000400), test.ticks);
    EXPECT_TRUE(MessageIdsSent().empty());
}

// Unit 3 is seconds, 4 milliseconds and 5 microseconds: 159 * 27000000 = 4293000000 still fits in
// 32 bits, while 160 s would need 4320000000 and is refused. 7 ms give 7 * 27000 = 189000 ticks,
// and 100 us give 100 * 27 = 2700. Units 2 and 9 are refused whatever the delay.
INSTANTIATE_TEST_SUITE_P(Units, VRSmcSwitchingDelay,
                         testing::Values(DelayCase{159, 3, PRAVIK_RESULT_OK, 4293000000u},
                                         DelayCase{160, 3, PRAVIK_RESULT_FAILED, 0xDEAD},
                                         DelayCase{7, 4, PRAVIK_RESULT_OK, 189000},
                                         DelayCase{100, 5, PRAVIK_RESULT_OK, 2700},
                                         DelayCase{0, 5, PRAVIK_RESULT_OK, 0},
                                         DelayCase{1, 2, PRAVIK_RESULT_FAILED, 0xDEAD},
                                         DelayCase{1, 9, PRAVIK_RESULT_FAILED, 0xDEAD}));

TEST(VRSmc, TheSwitchingRangeOnlyLoadsTheArgument)
{
    const DeviceHandle handle = StartWithSmcTables();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingRange(handle, 0x12, 0x34), PRAVIK_RESULT_OK);
    // The second value goes into the upper half and the first into the lower: 0x34 << 16 | 0x12 =
    // 0x340012. Counting from the saved trace position leaves out what start-up wrote to the same
    // register.
    EXPECT_EQ(RegisterWrites(kArgument, from), Words{0x340012});
    EXPECT_TRUE(MessageIdsSent().empty());
}

TEST(VRSmc, TheNearLimitIsEightyPercentAndTheLimitIsSentEvenAfterAFailure)
{
    const DeviceHandle handle = StartWithSmcTables();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 1000), PRAVIK_RESULT_OK);
    // The script refuses 0x91 alone. The failed result therefore comes from the near limit, and
    // the 0x90 that still follows shows that the first failure does not end the call.
    VarrowMailbox().SetScript(0x91, {Answer::kNotOk, 0xFF, {}});
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 1), PRAVIK_RESULT_FAILED);
    const std::vector<Mailbox::Message>& log = VarrowMailbox().Log();
    ASSERT_EQ(log.size(), 4u);
    // The near limit goes out before the limit itself. It is a whole number rounded down: 1000 *
    // 80 / 100 = 800, but 80 percent of 1 becomes 0.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {0x91, 800}, {0x90, 1000}, {0x91, 0}, {0x90, 1}};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].message, expected[i].first) << i;
        EXPECT_EQ(log[i].arguments, Words{expected[i].second}) << i;
    }
}

TEST(VRSmc, RunningMeansAboveTheFirmwareEntry)
{
    ASSERT_NE(StartWithSmcTables(), 0u);
    CVarrowSMCControl& smc = VarrowSmcControl();
    // The comparison is strict: one past the entry point 0x20100 counts as running, the entry
    // point itself as halted. IsSMCAvailable gives the opposite answer in both states, so it must
    // not be read as a sign that the firmware can take messages.
    SetSmcProgramCounter(0x20101);
    EXPECT_TRUE(smc.IsSMCRunning());
    EXPECT_FALSE(smc.IsSMCAvailable());
    SetSmcProgramCounter(0x20100);
    EXPECT_FALSE(smc.IsSMCRunning());
    EXPECT_TRUE(smc.IsSMCAvailable()) << "the halted test";
    EXPECT_FALSE(smc.IsCACSMCEnabled());
    // One variable serves both refused reads, so the 9 at the end shows that neither wrote to it.
    std::uint32_t value = 9;
    EXPECT_FALSE(smc.GetTdpLimit(&value));
    EXPECT_FALSE(smc.ReadSMCRAM(0x20000, &value));
    EXPECT_EQ(value, 9u);
}

TEST(VRSmc, TheFirmwareRunsTheFanWhenTheFanTablesModeIsOne)
{
    ASSERT_NE(StartWithSmcTables({{"0x3FD04", "0x00020001"}}), 0u);
    CVarrowSMCControl& smc = VarrowSmcControl();
    EXPECT_TRUE(smc.IsFirmwareFanControlSupported());
    EXPECT_EQ(LogLines("(Debug) SMC_FIRMWARE_HEADER.FANTABLE = ").size(), 1u);
    // The mode is in the low half of the table's first word. 0x00010002 has its 1 in the upper
    // half and 2 as the mode, so it does not count as firmware fan control. ReadFanTable returns
    // the word written here after start-up, so the table is fetched at the call and not kept from
    // an earlier read.
    VarrowSmc().Space().Plain().Write(kVrFanTable, 0x00010002);
    EXPECT_FALSE(smc.DumpFanTable());
    EXPECT_EQ(smc.ReadFanTable()[0], 0x00010002u);
}

TEST(VRSmc, ALevelRecordIs14WordsFromByte296AndLevelsPast29AreRefused)
{
    // A level is 14 words, or 56 bytes. Level 0 starts at 0x3F000 + 296 = 0x3F128. The last word
    // of level 29 is at 296 + 29 * 56 + 13 * 4 = 1972 = 0x7B4, and word 504 of the table at 504 *
    // 4 = 0x7E0, beyond the last level.
    ASSERT_NE(StartWithSmcTables({{"0x3F128", 0x1111}, {"0x3F7B4", 0x2222}, {"0x3F7E0", 0x3333}}),
              0u);
    CVarrowSMCControl& smc = VarrowSmcControl();
    CVarrowSMCControl::DpmLevel level{};
    EXPECT_TRUE(smc.GetDpmTableLevel(&level, 0));
    EXPECT_EQ(level[0], 0x1111u);
    EXPECT_TRUE(smc.GetDpmTableLevel(&level, 29));
    EXPECT_EQ(level[13], 0x2222u);
    // Refilled so that level 30, the first one past the end, can be seen to leave the caller's
    // record as it was.
    level.fill(5);
    EXPECT_FALSE(smc.GetDpmTableLevel(&level, 30));
    EXPECT_EQ(level[0], 5u);
    EXPECT_EQ(smc.ReadDpmTable()[504], 0x3333u) << "the table's last word";
}

}  // namespace
}  // namespace pravik::test
