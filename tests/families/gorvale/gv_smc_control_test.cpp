// The Gorvale SMC control through the SMC exports on simulated Borrak and Ziben boards: messages
// to a halted SMC, SMC memory through the auto-incrementing pair and the firmware header,
// CAC and Loadtrim, the TDP limits, the switching delay and range, the DPM level table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/gorvale/gv_smc_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using Answer = Mailbox::Answer;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kSmcIndex = 0x82;
// Bit 8, 0x100, is the auto-increment bit that the tests below look for.
constexpr std::uint32_t kAccessControl = 0x8A;
constexpr std::uint32_t kMessage = 0x8B;
constexpr std::uint32_t kResponse = 0x8C;
constexpr std::uint32_t kCacRegister = 0x190;
constexpr std::uint32_t kArgument = 0x221;
// Reads of the data register, by the sim trace.
const std::string kDataReads = " READ direct offset=0x20C ";

// The parameter is the address of an SMC memory word; a 1 in it makes the SMC count as halted.
class GVSmcHalted : public testing::TestWithParam<std::uint32_t> {};

TEST_P(GVSmcHalted, AHaltedSmcGetsNoMessageAndNoRegisterWrite)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    GorvaleSmcSim().Memory().Write(GetParam(), 0x1);
    // Trace lines from before this point are left out, so the register writes of Start don't count
    // against the send.
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x55, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CGVSMCControl::send_cmd() - SMC not running").size(), 1u);
    EXPECT_TRUE(RegisterWrites(kMessage, from).empty());
    EXPECT_TRUE(RegisterWrites(kResponse, from).empty());
    EXPECT_TRUE(GorvaleSmcMessages().empty());
    EXPECT_FALSE(GorvaleSmc().IsDpmInfoAvailable());
}

// Each word is set alone, so a control that looks at just one of the two fails one of the cases.
INSTANTIATE_TEST_SUITE_P(EitherWord, GVSmcHalted, testing::Values(0x80000000u, 0x80000004u));

TEST(GVSmc, SingleWordsLeaveAutoIncrementOffAndBlocksTurnItOn)
{
    ASSERT_NE(ZibenBoard().Start(), 0u);
    CGVSMCControl& smc = GorvaleSmc();
    // With bit 8 and the eight bits below it set, the test sees both that a single access clears
    // bit 8 and that it keeps the others.
    GorvaleBoard::Registers().PokeIndex(kAccessControl, 0x1FF);
    const std::size_t from = TraceLines().size();
    EXPECT_TRUE(smc.WriteSMCRAM(0x30000, 0x11223344));
    std::uint32_t value = 0;
    EXPECT_TRUE(smc.ReadSMCRAM(0x30000, &value));
    EXPECT_EQ(value, 0x11223344u);
    EXPECT_EQ(GorvaleSmcSim().Memory().Read(0x30000), 0x11223344u);
    // One write comes from the SMC memory write and one from the read: the read clears the bit
    // again without relying on the earlier access.
    EXPECT_EQ(RegisterWrites(kAccessControl, from), (Words{0xFF, 0xFF}));

    std::array<std::uint32_t, CGVSMCControl::kHeaderWords> header{};
    EXPECT_TRUE(smc.get_firmware_header(header.data(), CGVSMCControl::kHeaderBytes));
    EXPECT_EQ(RegisterWrites(kAccessControl, from).back(), 0x1FFu);
    // The last index written is the header's first address, so the words after it arrive through
    // auto-increment and not by an index write for each.
    EXPECT_EQ(RegisterWrites(kSmcIndex, from).back(), 0x10000u);
    EXPECT_EQ(header[0], GorvaleSmcMap::kVersion);
    EXPECT_EQ(header[3], GorvaleSmcMap::kSoftRegisters);
    // Word 19 is the last of the 20 words in 80 bytes, so this also shows that the block read
    // reaches its end.
    EXPECT_EQ(header[19], GorvaleSmcMap::kPpmStatus);
}

TEST(GVSmc, TheHeaderNeeds80BytesAndIsDumpedAtVerbosity3Only)
{
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVSMCControl& smc = GorvaleSmc();
    std::array<std::uint32_t, CGVSMCControl::kHeaderWords> header{};
    const std::size_t reads = TraceLines(kDataReads).size();
    // A buffer one byte short is refused before the data register is touched: the count of reads
    // stays the same.
    EXPECT_FALSE(smc.get_firmware_header(header.data(), CGVSMCControl::kHeaderBytes - 1));
    EXPECT_EQ(TraceLines(kDataReads).size(), reads);

    // Both calls succeed and fill the header, but together they leave a single dump in the log.
    for (const int verbosity : {4, 3}) {
        CToolLog::Instance()->SetVerbosity(verbosity);
        EXPECT_TRUE(smc.get_firmware_header(header.data(), CGVSMCControl::kHeaderBytes));
    }
    EXPECT_EQ(LogLines("CGVSMCControl::get_firmware_header() - Smc_Firmware_Header").size(), 1u);
    // The dump prints its values in hex without a 0x prefix.
    EXPECT_EQ(LogLines("(Debug) softRegisters = 20000").size(), 1u);
    EXPECT_EQ(LogLines("(Debug) dpm2Status = 24100").size(), 1u);
}

TEST(GVSmc, TheVersionIsMajorDotMinor)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    char text[16] = {};
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text), PRAVIK_RESULT_OK);
    // The minor number is padded to four hex digits, 002A, while the major number has no padding.
    EXPECT_STREQ(text, "1.002A");
}

// One call and its outcome. The unit is the export's code: 3 is seconds, 4 milliseconds, 5
// microseconds. The written words are those the argument register gets, none when the call is
// refused.
struct DelayCase {
    std::uint32_t delay;
    std::uint32_t unit;
    ExportResult result;
    Words written;
};

class GVSmcSwitchingDelay : public testing::TestWithParam<DelayCase> {};

// 2700 units of 10 kHz: a 27 MHz reference clock.
TEST_P(GVSmcSwitchingDelay, TheDelayGoesOutInReferenceClockTicks)
{
    const DelayCase& test = GetParam();
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingDelay(handle, test.delay, test.unit), test.result);
    EXPECT_EQ(RegisterWrites(kArgument, from), test.written);
    // The ticks are left in the argument register and no message follows them.
    EXPECT_TRUE(GorvaleSmcMessages().empty());
}

// At 27 MHz, 7 ms is 7 * 27000 = 189000 ticks and 100 us is 100 * 27 = 2700. 160 s would be
// 4320000000 ticks, more than 32 bits hold, so it must fail and not wrap; 159 s would still fit.
// Unit 6 is not a known code.
INSTANTIATE_TEST_SUITE_P(Units, GVSmcSwitchingDelay,
                         testing::Values(DelayCase{1, 3, PRAVIK_RESULT_OK, {27000000}},
                                         DelayCase{7, 4, PRAVIK_RESULT_OK, {189000}},
                                         DelayCase{100, 5, PRAVIK_RESULT_OK, {2700}},
                                         DelayCase{160, 3, PRAVIK_RESULT_FAILED, {}},
                                         DelayCase{1, 6, PRAVIK_RESULT_FAILED, {}}));

TEST(GVSmc, TheSwitchingRangeGoesToTheSoftRegisters)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_ProgramSwitchingRange(handle, 0x1234, 0x5678), PRAVIK_RESULT_OK);
    // The first argument goes to the lower word; different values show up a swap of the two.
    EXPECT_EQ(GorvaleSmcSim().Memory().Read(GorvaleSmcMap::kSoftRegisters + 0xE8), 0x1234u);
    EXPECT_EQ(GorvaleSmcSim().Memory().Read(GorvaleSmcMap::kSoftRegisters + 0xEC), 0x5678u);
}

TEST(GVSmc, TdpLimitsAreStateTableWordsAndTheNearLimitIsSentAs80PercentFirst)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kStateTable + 0xA4, 150);
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kStateTable + 0xA8, 120);
    std::uint32_t limit = 0;
    EXPECT_EQ(PRAVIK_SMC_GetTdpLimit(handle, &limit), PRAVIK_RESULT_OK);
    EXPECT_EQ(limit, 150u);
    EXPECT_EQ(PRAVIK_SMC_GetNearTdpLimit(handle, &limit), PRAVIK_RESULT_OK);
    EXPECT_EQ(limit, 120u);
    EXPECT_EQ(PRAVIK_SMC_SetTdpLimit(handle, 175), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleSmcSim().Memory().Read(GorvaleSmcMap::kStateTable + 0xA4), 175u);

    // The SMC refuses the first of the two messages, to show that the second is sent all the same
    // and that the refusal still decides the result.
    GorvaleSmcSim().Smc().SetScript(0x91, {Answer::kNotOk, 3, {}});
    const std::size_t from = TraceLines().size();
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 101), PRAVIK_RESULT_FAILED);
    // The log runs from the start of the board, so it also shows that reading the limits and
    // setting the TDP limit sent no message.
    EXPECT_EQ(GorvaleSmcMessages(), (Words{0x91, 0x90}));
    // 80 percent of 101 is 80.8, cut to 80. An argument that doesn't divide evenly pins down the
    // rounding.
    EXPECT_EQ(RegisterWrites(kArgument, from), (Words{80, 101}));
    EXPECT_EQ(GorvaleSmcSim().Smc().Log()[1].arguments, Words{101});
}

TEST(GVSmc, SaveAndRestoreBringCacAndLoadtrimBack)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    // Both features are switched on by hand, behind the control's back, so that the save has an on
    // state to remember.
    GorvaleBoard::Registers().PokeIndex(kCacRegister, 0x1);
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kDpm2Status, 0x1);

    EXPECT_EQ(PRAVIK_SMC_SaveAndDisableCACAndLoadtrim(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kCacRegister), 0u);
    EXPECT_EQ(GorvaleSmcSim().Memory().Read(GorvaleSmcMap::kDpm2Status), 0u);
    EXPECT_EQ(PRAVIK_SMC_RestoreCACAndLoadtrim(handle), PRAVIK_RESULT_OK);
    // The first two messages switch the features off and the last two switch them on again, in the
    // same order. The simulated SMC changes the register and the status word in answer to them.
    EXPECT_EQ(GorvaleSmcMessages(), (Words{0x54, 0x5A, 0x53, 0x59}));
    EXPECT_EQ(GorvaleBoard::Registers().PeekIndex(kCacRegister), 1u);
    // A restore compares the present state with the saved one and sends a message just where they
    // differ, so repeating it is harmless.
    EXPECT_EQ(PRAVIK_SMC_RestoreCACAndLoadtrim(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(GorvaleSmcMessages().size(), 4u) << "both are in their saved state already";
}

// The level count is a byte from SMC memory; levels past 15 lie outside the state table.
TEST(GVSmc, DpmLevelFieldsOfLevelsBelowTheCountAndInsideTheTable)
{
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVSMCControl& smc = GorvaleSmc();
    const std::uint32_t table = GorvaleSmcMap::kStateTable;
    // The levels lie 148 bytes apart, so the fields of level 2 are 296 bytes past those of level
    // 0.
    const std::uint32_t level2 = 148 * 2;
    // The count is a single byte at an odd offset. Writing it as a field leaves the other three
    // bytes of its word alone.
    WriteSmcField(table + 641, 3, 1);
    WriteSmcField(table + 684 + level2, 0x01020304, 4);
    WriteSmcField(table + 724 + level2, 0xA0B0C0D0, 4);
    // These two fields are 16 bits wide in the upper half of their words: a getter that returned
    // the whole word would give 0xBEEF0000 here.
    WriteSmcField(table + 728 + level2, 0xBEEF, 2);
    WriteSmcField(table + 736 + level2, 0x0765, 2);
    std::uint32_t value = 0;
    EXPECT_TRUE(smc.GetDpmLevelCount(&value));
    EXPECT_EQ(value, 3u);
    const std::array<std::uint32_t, 4> expected = {0x01020304, 0xA0B0C0D0, 0xBEEF, 0x0765};
    EXPECT_TRUE(smc.GetDpmLevelValue0(2, &value));
    EXPECT_EQ(value, expected[0]);
    EXPECT_TRUE(smc.GetDpmLevelValue1(2, &value));
    EXPECT_EQ(value, expected[1]);
    EXPECT_TRUE(smc.GetDpmLevelValue2(2, &value));
    EXPECT_EQ(value, expected[2]);
    EXPECT_TRUE(smc.GetDpmLevelValue3(2, &value));
    EXPECT_EQ(value, expected[3]);
    // With a count of 3 the valid levels are 0 to 2.
    EXPECT_FALSE(smc.GetDpmLevelValue0(3, &value));

    // The count now claims 200 levels, so the table's own limit of 16 has to stop the read: 15
    // passes, and 16 fails though it is below the count.
    WriteSmcField(table + 641, 200, 1);
    EXPECT_TRUE(smc.GetDpmLevelValue3(15, &value));
    EXPECT_FALSE(smc.GetDpmLevelValue3(16, &value));
    EXPECT_TRUE(smc.IsDpmInfoAvailable());
}

}  // namespace
}  // namespace pravik::test
