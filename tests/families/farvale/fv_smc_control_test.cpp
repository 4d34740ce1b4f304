// The Farvale SMC control through the SMC exports on simulated Quist, Nambre and Morvane boards:
// messages on a stopped timestamp, refused or clearing the old response, SMC RAM and the
// firmware header, the counters it points to, start and stop, the switching delay, TDP limits
// and CAC power.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/farvale/fv_smc_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using sim::Mailbox;
using Answer = Mailbox::Answer;
using Words = std::vector<std::uint32_t>;

// The register numbers here are dword indexes. The sim trace gives byte offsets instead, so
// message register 0x83 appears there as 0x83 * 4 = 0x20C.
constexpr std::uint32_t kRamIndex = 0x80;
constexpr std::uint32_t kSmcControl = 0x82;
constexpr std::uint32_t kMessageRegister = 0x83;
constexpr std::uint32_t kSwitchingDelay = 0x207;
// Bits 13:0 hold the power divisor. On Morvane, setting bit 21 makes the CAC status read as
// disabled.
constexpr std::uint32_t kPowerRegister = 0x223;
// Reads of the message register, by the sim trace.
const std::string kMessageReads = " READ direct offset=0x20C ";

// On a GPU whose timestamp stands still the 3000 polls end at once, and the message writes two
// Error lines: the stopped timestamp (by the first wait) and its time-out.
TEST(FVSmc, AMessageTimedOutOnAStoppedTimestampLogsOneLineOfEach)
{
    FarvaleBoard board = SmcBoard(kNambreId);
    board.block["counter_stopped"] = true;
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    FarvaleBoard::Registers().Smc().SetScript(0x5C, {Answer::kNever, {}, {}});
    const std::string stopped =
        "(Error) CFVGraphicsDevice::MicroSecondDelay() - GPU timestamp does not advance";
    // Counted after the start, so errors logged while the board came up do not disturb the total
    // of two checked at the end.
    const std::size_t errorsBefore = LogLines("(Error) ").size();
    const std::size_t reads = TraceLines(kMessageReads).size();

    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5C, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    // The 3000 polls and one read before the message is written; that read supplies the upper bits
    // which go back unchanged with the message.
    EXPECT_EQ(TraceLines(kMessageReads).size() - reads, 3001u);
    EXPECT_EQ(LogLines("Timed out waiting for SMC response, command id = 0x5c").size(), 1u);
    EXPECT_EQ(LogLines(stopped).size(), 1u);
    EXPECT_EQ(LogLines("(Error) ").size() - errorsBefore, 2u);
}

TEST(FVSmc, MessagesOutOfRangeOrToAStoppedSmcNeverReachTheMessageRegister)
{
    // Bit 0 is set but bit 11 is clear, unlike kSmcRunning (0x801), so this SMC does not count as
    // running.
    const DeviceHandle handle = SmcBoard(kQuistId, 0x1).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x0F, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x100, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    // The range is checked before the run state: on this stopped SMC, 0x0F and 0x100 are reported
    // as invalid, and 0x10, the lowest id let through, is the one reported as not running.
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::send_cmd() - Invalid SMC command").size(), 2u);
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x10, nullptr, nullptr), PRAVIK_RESULT_FAILED)
        << "bit 11 of the control register is clear";
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::send_cmd() - SMC not running").size(), 1u);
    EXPECT_TRUE(RegisterWrites(kMessageRegister).empty());
    EXPECT_TRUE(SmcMessages().empty());
}

// A response left from an earlier message goes out as 0, so an SMC that never answers is not taken
// to have answered.
TEST(FVSmc, AMessageClearsTheOldResponse)
{
    const DeviceHandle handle = SmcBoard(kQuistId).Start();
    ASSERT_NE(handle, 0u);
    // Stands for an earlier exchange: message 0x17 in the low byte and response 0x01 in bits 15:8.
    // The next message must replace both and keep the upper bits, so 0xAB0117 becomes 0xAB005B.
    FarvaleBoard::Registers().PokeIndex(kMessageRegister, 0xAB0117);
    FarvaleBoard::Registers().Smc().SetScript(0x5B, {Answer::kNever, {}, {}});
    EXPECT_EQ(PRAVIK_SMC_SendMsg(handle, 0x5B, nullptr, nullptr), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(RegisterWrites(kMessageRegister), Words{0xAB005B});
    EXPECT_EQ(LogLines("Timed out waiting for SMC response, command id = 0x5b").size(), 1u);
}

TEST(FVSmc, SmcRamWordsTheHeaderAndTheVersion)
{
    const DeviceHandle handle = SmcBoard(kNambreId).Start();
    ASSERT_NE(handle, 0u);
    CFVSMCControl& smc = FarvaleSmc();
    EXPECT_TRUE(smc.WriteSMCRAM(0x5000, 0x11223344));
    // Bit 16 marks the single access: 0x10000 | 0x5000. The block read of the header further down
    // leaves 0x100 in the index register, without that bit.
    EXPECT_EQ(RegisterWrites(kRamIndex).back(), 0x15000u) << "a single access";
    std::uint32_t value = 0;
    EXPECT_TRUE(smc.ReadSMCRAM(0x5000, &value));
    EXPECT_EQ(value, 0x11223344u);

    // One word more than the 14 words (56 bytes) of the header. The fill of 7 shows in word 0 that
    // the 55-byte call wrote nothing, and in word 14 that the full read stops in time.
    std::array<std::uint32_t, 15> header{};
    header.fill(7);
    EXPECT_FALSE(smc.get_firmware_header(header.data(), 55));
    EXPECT_EQ(header[0], 7u);
    EXPECT_TRUE(smc.get_firmware_header(header.data(), 56));
    EXPECT_EQ(RegisterWrites(kRamIndex).back(), 0x100u) << "one block read from 0x100";
    EXPECT_EQ(header[0], kSmcVersion);
    // Word n of the header is at 0x100 + 4 * n, so word 2 comes from 0x108 and word 13 from 0x134.
    EXPECT_EQ(header[2], kSoftRegisters);
    EXPECT_EQ(header[13], 0x13131313u) << "the fourteenth word";
    EXPECT_EQ(header[14], 7u);

    char text[16] = {};
    EXPECT_EQ(PRAVIK_SMC_GetUcodeVersion(handle, text, sizeof text), PRAVIK_RESULT_OK);
    // The version 0x0002002A is printed low half first: 2A, then the high half as four digits,
    // 0002.
    EXPECT_STREQ(text, "2A.0002");
}

TEST(FVSmc, DpmCountersAreTheBigEndianHalvesOfTheCounterTable)
{
    ASSERT_NE(SmcBoard(kQuistId).Start(), 0u);
    for (std::uint32_t word = 0; word < 8; ++word) {
        // Two counters share a word, the even one in the high half. Word 3 becomes 0x01060107, so
        // counter 6 reads 0x106 and counter n reads 0x100 + n in general.
        SmcRam().Write(kDpmCounters + 4 * word, ((0x100 + 2 * word) << 16) | (0x101 + 2 * word));
    }
    std::uint32_t value = 0;
    for (const std::uint32_t index : {0u, 1u, 6u, 15u}) {
        EXPECT_TRUE(FarvaleSmc().GetDPMCounter(index, &value));
        EXPECT_EQ(value, 0x100 + index) << "counter " << index;
    }
    value = 5;
    // Eight words hold 16 counters, so 15 is the last index. A refused index leaves the output as
    // it was.
    EXPECT_FALSE(FarvaleSmc().GetDPMCounter(16, &value));
    EXPECT_EQ(value, 5u);
}

TEST(FVSmc, SoftRegistersGiveTheCountersAndTheGpioDebugBit)
{
    ASSERT_NE(SmcBoard(kNambreId).Start(), 0u);
    CFVSMCControl& smc = FarvaleSmc();
    // Both counters share this word: 0x1234 in the low half and 0xABCD in the high half. The flag
    // true clears the whole word after the read, so the low counter is read first, with false.
    SmcRam().Write(kSoftRegisters + 0x94, 0xABCD1234);
    SmcRam().Write(kSoftRegisters + 0x84, 77);
    SmcRam().Write(kSoftRegisters + 0x6C, 0x5);
    std::uint32_t value = 0;
    EXPECT_TRUE(smc.GetSMCCounter(&value, false));
    EXPECT_EQ(value, 0x1234u);
    EXPECT_TRUE(smc.GetSMCCounterHigh(&value, true));
    EXPECT_EQ(value, 0xABCDu);
    EXPECT_EQ(SmcRam().Read(kSoftRegisters + 0x94), 0u) << "cleared after the read";
    EXPECT_TRUE(smc.GetSMCStatusWord(&value));
    EXPECT_EQ(value, 77u) << "the ULV counter";

    // GPIO debug is bit 16 of the word at 0x6C. The 0x5 written above must survive both calls: 0x5
    // | 0x10000 = 0x10005, then 0x5 again.
    EXPECT_TRUE(smc.enable_gpio_debug(true));
    EXPECT_EQ(SmcRam().Read(kSoftRegisters + 0x6C), 0x10005u);
    EXPECT_TRUE(smc.enable_gpio_debug(false));
    EXPECT_EQ(SmcRam().Read(kSoftRegisters + 0x6C), 0x5u);
    EXPECT_EQ(LogLines("(Debug) SOFTREG.GPIO_DEBUG = 10005").size(), 1u);
}

// What the clock control the family takes from Tamsel reads through the shared mailbox class.
TEST(FVSmc, TheClockControlsDpmMonitorIsTheCountersOfThisSmc)
{
    ASSERT_NE(SmcBoard(kQuistId).Start(), 0u);
    CSMCMailboxControl& smc = FarvaleSmc();
    // The second word holds counters 2 and 3, so field 2 is its high half, 0x22.
    SmcRam().Write(kDpmCounters + 4, 0x00220033);
    SmcRam().Write(kSoftRegisters + 0x94, 0xABCD1234);
    SmcRam().Write(kSoftRegisters + 0x84, 77);
    SmcRam().Write(kSoftRegisters + 0x88, 99);
    std::uint32_t value = 0;
    EXPECT_TRUE(smc.GetDPMStatusField(2, &value));
    EXPECT_EQ(value, 0x22u);
    // Reads the high half and, with false, keeps the word. Param2 below takes the low half of the
    // same word and then clears it; clearing here would leave it 0 to read.
    EXPECT_TRUE(smc.AccessDPMMonitorParam1(&value, false));
    EXPECT_EQ(value, 0xABCDu);
    EXPECT_TRUE(smc.GetDPMMonitorValue(&value));
    EXPECT_EQ(value, 77u);
    EXPECT_TRUE(smc.AccessDPMMonitorParam2(&value, true));
    EXPECT_EQ(value, 0x1234u);
    EXPECT_EQ(SmcRam().Read(kSoftRegisters + 0x94), 0u);
    // Restarting zeroes the ULV count and the ULV tick counter, which held 77 and 99 until now.
    EXPECT_TRUE(smc.RestartDPMMonitor());
    EXPECT_EQ(SmcRam().Read(kSoftRegisters + 0x84), 0u);
    EXPECT_EQ(SmcRam().Read(kSoftRegisters + 0x88), 0u);
}

// The image's reference clock is 100 MHz: 10^5 ticks of 10 kHz in a millisecond.
TEST(FVSmc, TimeInUlvCountsRollOversOfItsTickCounter)
{
    ASSERT_NE(SmcBoard(kQuistId).Start(), 0u);
    CFVSMCControl& smc = FarvaleSmc();
    // One count is 16 ticks, hence count * 16 / 100000 milliseconds. The control remembers the
    // previous count and the roll-overs between calls, so the order of the calls below matters.
    const auto timeAt = [&smc](std::uint32_t ticksBy16) {
        SmcRam().Write(kSoftRegisters + 0x88, ticksBy16);
        std::uint32_t milliseconds = 0;
        EXPECT_TRUE(smc.get_time_in_ulv(&milliseconds));
        return milliseconds;
    };
    EXPECT_EQ(timeAt(0xFFFFFFF0), 0xFFFFFFF0ull * 16 / 100000);
    // Both results are 687194 ms, because the counts lie only 32 apart across the 2^32 limit.
    // Without the roll-over, 0x10 would give 0.
    EXPECT_EQ(timeAt(0x10), ((1ull << 32) + 0x10) * 16 / 100000) << "one roll-over";
    EXPECT_EQ(LogLines("roll over, curr = 16, prev = 4294967280, count = 1").size(), 1u);

    // Must also drop the roll-over counted so far, or 0x100 would still come out as 687194 ms
    // instead of 0.
    EXPECT_TRUE(smc.ResetTimeInULV());
    EXPECT_EQ(timeAt(0x100), 0x100u * 16 / 100000);
    // A small step back is logged as an error, not counted as a roll-over. The expected time is 0
    // ms, as 0x80 * 16 = 2048 is less than 100000, while a false roll-over would give 687194.
    EXPECT_EQ(timeAt(0x80), 0x80u * 16 / 100000) << "no roll-over when it goes back a little";
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::get_time_in_ulv - detected time in ULV count not "
                       "counting up, curr = 128, prev = 256")
                  .size(),
              1u);
    EXPECT_EQ(timeAt(0x90), 0x90u * 16 / 100000) << "0x80 was taken as the previous value";
    EXPECT_TRUE(LogLines("count = 2").empty());
}

TEST(FVSmc, MorvaneHasNoUlvCountersButItsCacStatusBit)
{
    const DeviceHandle handle = SmcBoard(kMorvaneId).Start();
    ASSERT_NE(handle, 0u);
    CFVSMCControl& smc = FarvaleSmc();
    // A nonzero count in RAM shows that the 0 returned below does not come from this register. On
    // this chip the two reads succeed with 0, and the reset is refused.
    SmcRam().Write(kSoftRegisters + 0x84, 77);
    std::uint32_t value = 9;
    EXPECT_TRUE(smc.GetSMCStatusWord(&value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(smc.get_time_in_ulv(&value));
    EXPECT_EQ(value, 0u);
    EXPECT_FALSE(smc.ResetTimeInULV());

    std::uint8_t enabled = 7;
    EXPECT_EQ(PRAVIK_SMC_IsCACSMCEnabled(handle, &enabled), PRAVIK_RESULT_OK);
    EXPECT_TRUE(smc.IsCACSMCEnabled());
    FarvaleBoard::Registers().PokeIndex(kPowerRegister, 1u << 21);
    EXPECT_FALSE(smc.IsCACSMCEnabled());
}

// Comes to 2983. The +3 fills the two low bits, which the shift must drop to leave 745, and the +5
// keeps 745 / 37 / 2 from being a whole number.
constexpr std::uint32_t kAveragePower = (37 * 2 * 10 + 5) * 4 + 3;

// A board of the chip whose CAC table holds kAveragePower, with the divisor 2.
DeviceHandle StartWithAveragePower(std::uint16_t chip)
{
    const DeviceHandle handle = SmcBoard(chip).Start();
    FarvaleBoard::Registers().PokeIndex(kPowerRegister, 2);
    // Entry 284 is one of the table's 288 entries, at 0x4000 + 4 * 284 = 0x4470.
    SmcRam().Write(kCacTable + 4 * 284, kAveragePower);
    return handle;
}

// The average TDP power is dword 284 of the CAC table: (raw >> 2) / 37 / the divisor, unrounded.
TEST(FVSmc, CacPowerOnMorvane)
{
    const DeviceHandle handle = StartWithAveragePower(kMorvaneId);
    ASSERT_NE(handle, 0u);
    float power = 0;
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &power), PRAVIK_RESULT_OK);
    EXPECT_FLOAT_EQ(power, static_cast<float>(745 / 37.0 / 2)) << "10.07 W, not 10";

    // A zero divisor must be reported as a failure rather than used in the division.
    FarvaleBoard::Registers().PokeIndex(kPowerRegister, 0);
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &power), PRAVIK_RESULT_FAILED)
        << "a divisor of 0";
}

TEST(FVSmc, NoCacPowerButOnMorvane)
{
    // Divisor and table entry are the same as in the Morvane test, so the chip alone makes the
    // call fail.
    const DeviceHandle handle = StartWithAveragePower(kQuistId);
    ASSERT_NE(handle, 0u);
    float power = 5;
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &power), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(power, 5.0f) << "the export leaves it";
    float exact = 5;
    // Called directly, the method fails too but sets its output to 0, whereas the export above
    // keeps the caller's 5.
    EXPECT_FALSE(FarvaleSmc().GetCACVDDCPowerConsumption(&exact));
    EXPECT_EQ(exact, 0.0f);
}

// Without a divisor or without the EDC control's tick length there is no conversion.
TEST(FVSmc, TdpLimitsNeedTheirDivisorAndTheTickLength)
{
    const DeviceHandle handle = SmcBoard(kNambreId).Start();
    ASSERT_NE(handle, 0u);
    SmcRam().Write(kStateTable + 0xB8, 0x1234);
    std::uint32_t limit = 3;
    EXPECT_EQ(PRAVIK_SMC_GetTdpLimit(handle, &limit), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::GetTdpLimit() - the power divisor (bits 13:0 of "
                       "0x223) is 0")
                  .size(),
              1u);
    EXPECT_EQ(limit, 3u);
    // Bits 13:0 give the divisor 5. The bits above are all set, so a divisor read without the mask
    // would be far off.
    FarvaleBoard::Registers().PokeIndex(kPowerRegister, 0xFFFFC005);
    // A device without an EDC control gives no tick length. The write must then fail and leave the
    // state table as it was, and the conversions below do not apply.
    if (FarvaleBoard::Device().GetEDCControl() == nullptr) {
        EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 9), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(LogLines("(Error) CFVSMCControl::SetNearTdpLimit() - no reference-clock tick "
                           "length from the EDC control")
                      .size(),
                  1u);
        EXPECT_EQ(SmcRam().Read(kStateTable + 0xBC), 0u) << "nothing written";
        return;
    }
    // Divisor 5 and 10 ns ticks of the 100 MHz reference clock.
    EXPECT_EQ(PRAVIK_SMC_SetNearTdpLimit(handle, 9), PRAVIK_RESULT_OK);
    // The table keeps limits with two fraction bits: 9 * 5 * 10 = 450, shifted up by two, is 1800.
    // Reading goes the other way: 0x1234 >> 2 = 1165, and 1165 / 50 = 23.
    EXPECT_EQ(SmcRam().Read(kStateTable + 0xBC), 9u * 5 * 10 * 4);
    EXPECT_EQ(PRAVIK_SMC_GetTdpLimit(handle, &limit), PRAVIK_RESULT_OK);
    EXPECT_EQ(limit, (0x1234u >> 2) / 50);
}

// written is 64 bits wide so that -1 cannot collide with a 32-bit register value. error is null
// where a write is expected.
struct DelayCase {
    std::uint32_t delay;
    std::uint32_t unit;
    std::int64_t written;  // -1: refused
    const char* error;
};

class FVSmcSwitchingDelay : public testing::TestWithParam<DelayCase> {};

// A 27 MHz reference clock (2700 in 10 kHz units).
TEST_P(FVSmcSwitchingDelay, TicksOfSixteenReferenceClocks)
{
    const DelayCase& test = GetParam();
    FarvaleBoard board = SmcBoard(kQuistId);
    // Replaces the board's image before the start, and the assertion below confirms that the
    // device took its reference clock from it.
    board.image = FarvaleBoard::Image(kQuistId, 2700);
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(FarvaleBoard::Device().GetReferenceClock(), 2700u);
    const ExportResult result = PRAVIK_SMC_ProgramSwitchingDelay(handle, test.delay, test.unit);
    if (test.written < 0) {
        EXPECT_EQ(result, PRAVIK_RESULT_FAILED);
        EXPECT_TRUE(RegisterWrites(kSwitchingDelay).empty());
        EXPECT_EQ(
            LogLines(std::string("(Error) CFVSMCControl::ProgramSwitchingDelay() - ") + test.error)
                .size(),
            1u);
    } else {
        EXPECT_EQ(result, PRAVIK_RESULT_OK);
        EXPECT_EQ(RegisterWrites(kSwitchingDelay), Words{static_cast<std::uint32_t>(test.written)});
    }
}

// Units 3, 4 and 5 work out as seconds, milliseconds and microseconds: 27000000 / 16 = 1687500,
// 81000 / 16 = 5062 and 6750 / 16 = 421, the last two rounded down.
INSTANTIATE_TEST_SUITE_P(Units, FVSmcSwitchingDelay,
                         testing::Values(DelayCase{1, 3, 1687500, nullptr},
                                         DelayCase{3, 4, 2700 * 3 * 10 / 16, nullptr},
                                         DelayCase{250, 5, 27 * 250 / 16, nullptr},
                                         DelayCase{200, 3, -1, "delay value is too big."},
                                         DelayCase{1, 6, -1, "Unsupported time unit."}));

TEST(FVSmc, StartSetsTheRunBitsAndStopReportsTheHaltItCannotSee)
{
    // Bits 0 and 11 start clear. Bit 16 is set to show that starting and stopping leave the other
    // bits alone.
    ASSERT_NE(SmcBoard(kNambreId, 0x10000).Start(), 0u);
    CFVSMCControl& smc = FarvaleSmc();
    EXPECT_FALSE(smc.IsSMCRunning());
    smc.prepare_start();
    EXPECT_FALSE(smc.IsSMCRunning()) << "half-started";
    smc.start();
    // Bit 0 goes in first and bit 11 with the last write. 0x10001 does not yet count as running;
    // 0x10801 does.
    EXPECT_EQ(RegisterWrites(kSmcControl), (Words{0x10001, 0x10001, 0x10801}));
    EXPECT_TRUE(smc.IsSMCRunning());

    // The halt message goes out, but the halt is not seen, so an error is logged. The run bits are
    // cleared regardless: 0x10805 becomes 0x10004.
    smc.stop();
    EXPECT_EQ(SmcMessages(), Words{0x10});
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::stop() - Can't halt SMC ").size(), 1u);
    // Bits 0 and 11 are cleared; the halted bit (2) the SMC set stays as read.
    EXPECT_EQ(RegisterWrites(kSmcControl).back(), 0x10004u);
    // With the run bits clear, a second stop sends no message and adds no error line.
    smc.stop();
    EXPECT_EQ(SmcMessages().size(), 1u) << "a stopped SMC gets no halt message";
    EXPECT_EQ(LogLines("Can't halt SMC").size(), 1u);
}

// The fan table's words are byte-reversed against the data register.
TEST(FVSmc, FanTableIsSetUpWhenItsFirstByteIsOne)
{
    ASSERT_NE(SmcBoard(kQuistId).Start(), 0u);
    // After the byte reversal the top byte of this value is the table's first byte, 0x01. In
    // 0x00000001 the 1 is the fourth byte and the first is 0, so the table counts as not set up.
    SmcRam().Write(kFanTable, 0x01FFFFFF);
    EXPECT_TRUE(FarvaleSmc().DumpFanTable());
    SmcRam().Write(kFanTable, 0x00000001);
    EXPECT_FALSE(FarvaleSmc().DumpFanTable());
}

TEST(FVSmc, TheGetterBuildsTheControlOnce)
{
    ASSERT_NE(SmcBoard(kNambreId).Start(), 0u);
    CSMCControl* smc = FarvaleBoard::Device().GetSMCControl();
    ASSERT_NE(dynamic_cast<CFVSMCControl*>(smc), nullptr);
    EXPECT_EQ(FarvaleBoard::Device().GetSMCControl(), smc);
    // A control built twice would log its heading twice, even if the second one got the same
    // address.
    EXPECT_EQ(LogLines("(Debug) == SMC Control ==").size(), 1u);
}

}  // namespace
}  // namespace pravik::test
