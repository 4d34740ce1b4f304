// The Gorvale SMC's monitors through the SMC exports on simulated Borrak and Ziben boards: the DPM
// history ring (the vote of its three header reads, overflow, wrap), its CSV log, the DPM
// counters, the soft-register counters and the time in ULV.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/gorvale/gv_smc_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using Ring = sim::SmcHistoryRing;
using Words = std::vector<std::uint32_t>;

// The ring header gets this as the capacity for both kinds of record, DPM and CAC; it is kept
// small so that a few appends wrap it.
constexpr std::uint16_t kSlots = 16;

// A record's five words as the data register reads them: transit time, timestamp, level, valid
// and activity, temperature and its high mark, its low mark.
std::array<std::uint32_t, 5> Record(std::uint32_t n)
{
    // For n = 3 the first three words are 0x103, 0x1030 and 0x02010043: level 2, valid 1, activity
    // 0x43. The last two words are the same in each record: temperature 0x37, high mark 0x40, low
    // mark 0x30.
    return {0x100 + n, 0x1000 + 0x10 * n, 0x02010000 | (0x40 + n), 0x00370040, 0x00300000};
}

// The numbering starts at 0 on each call, so a second batch repeats the contents of the first and
// only its place in the ring differs.
void AppendRecords(std::uint32_t count)
{
    for (std::uint32_t n = 0; n < count; ++n) {
        GorvaleSmcSim().Ring().Append(Ring::Kind::kDpm, Record(n));
    }
}

// Starts the board, gives the ring a header and switches the monitor on, in that order, so the
// header is in place before the first update. A cycleCount other than 0 makes the ring look as if
// that many records had been written already.
DeviceHandle MonitoredBoard(GorvaleBoard board, std::uint16_t cycleCount = 0)
{
    const DeviceHandle handle = board.Start();
    GorvaleSmcSim().Ring().SetHeader({kSlots, kSlots, cycleCount, 0, true, false});
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(handle, 1), PRAVIK_RESULT_OK);
    return handle;
}

TEST(GVSmcMonitors, WithTheMonitorOffNothingIsReadAndTheOverflowFlagStays)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    // The 7 is a value that an update would not store, so finding it afterwards proves that the
    // flag was left alone.
    std::uint32_t overflow = 7;
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(overflow, 7u);
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_FAILED);
    // Just the two switches reach the SMC, 0x55 for on and 0x56 for off; the refused updates send
    // nothing.
    EXPECT_EQ(GorvaleSmcMessages(), (Words{0x55, 0x56}));
}

TEST(GVSmcMonitors, AFailedSwitchLeavesTheMonitorAsItWas)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    // The SMC answers the switch-on message with a refusal.
    GorvaleSmcSim().Smc().SetScript(0x55, {sim::Mailbox::Answer::kNotOk, 3, {}});
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CGVSMCControl::enable_dpm_monitor() - Failed to enable DPM Monitor")
                  .size(),
              1u);
    std::uint32_t overflow = 0;
    // The update is still refused, so the control records the monitor as on only after the SMC has
    // accepted the message.
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_FAILED);
}

// The three cycle counts are what successive header reads return. On a first update the voted
// count is also the number of new records, so records shows which read won.
struct VoteCase {
    const char* name;
    Words cycleCounts;
    std::uint32_t records;
    std::size_t warnings;
};

class GVSmcRingVote : public testing::TestWithParam<VoteCase> {};

// The SMC writes while the ring's header is read three times: the last two reads win when they
// agree, else the first.
TEST_P(GVSmcRingVote, TheCycleCountOfThreeReadsIsVoted)
{
    const VoteCase& test = GetParam();
    const DeviceHandle handle = MonitoredBoard(BorrakBoard());
    ASSERT_NE(handle, 0u);
    // Six records are really in the ring, so the highest count in the cases, 6, has data behind
    // it.
    AppendRecords(6);
    GorvaleSmcSim().Ring().ScriptCycleReads(test.cycleCounts, test.cycleCounts);
    std::uint32_t overflow = 7;
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(overflow, 0u);
    EXPECT_EQ(DpmHistoryEntries(handle), test.records);
    // The warnings are counted by their common prefix: two lines when one read stands apart, four
    // when all three differ.
    EXPECT_EQ(LogLines("(Warning) wm_gv_dpmcachisttable.").size(), test.warnings);
    if (test.warnings > 0) {
        // The message lists the three counts in the order they were read, not the voted one.
        const std::string seen = std::to_string(test.cycleCounts[0]) + ", " +
                                 std::to_string(test.cycleCounts[1]) + ", " +
                                 std::to_string(test.cycleCounts[2]);
        EXPECT_EQ(LogLines("wm_gv_dpmcachisttable.cycle_count inconsistent!! : " + seen).size(),
                  1u);
    }
}

// In 5, 6, 6 the last two agree and 6 wins. In 5, 5, 6 they don't, so the first read, 5, is taken,
// as is the 4 of 4, 5, 6.
INSTANTIATE_TEST_SUITE_P(Copies, GVSmcRingVote,
                         testing::Values(VoteCase{"Agreeing", {6, 6, 6}, 6, 0},
                                         VoteCase{"LastTwoAgree", {5, 6, 6}, 6, 2},
                                         VoteCase{"FirstTwoAgree", {5, 5, 6}, 5, 2},
                                         VoteCase{"AllDiffer", {4, 5, 6}, 4, 4}),
                         [](const testing::TestParamInfo<VoteCase>& param) {
                             // The name becomes part of the test's name, where GoogleTest allows
                             // no spaces or punctuation, hence the run-together words.
                             return std::string(param.param.name);
                         });

TEST(GVSmcMonitors, AnOverflowReadsTheRingsCapacityAndACountWrapsAt65536)
{
    // The control's own count starts at 0 and not at the header's 65530. After four appends it
    // sees 65534 new records in a ring of 16, which is an overflow.
    const DeviceHandle handle = MonitoredBoard(ZibenBoard(), 65530);
    ASSERT_NE(handle, 0u);
    AppendRecords(4);
    std::uint32_t overflow = 0;
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(overflow, 1u);
    // Of the 65534 records counted, just the 16 that the ring can hold are read.
    EXPECT_EQ(DpmHistoryEntries(handle), kSlots);
    EXPECT_EQ(LogLines("(Error) SMC buffer overflow!! cycle_count = 65534, numRecords = 65534, "
                       "dpm_max_index = 16, cac_max_index = 16")
                  .size(),
              1u);

    // The 16-bit count goes from 65534 to 3. The difference taken modulo 65536 is 5, so these
    // records are new and no overflow is reported; a plain subtraction would give -65531.
    AppendRecords(5);
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(overflow, 0u);
    // New records are added to the history, which keeps the 16 from the first update.
    EXPECT_EQ(DpmHistoryEntries(handle), kSlots + 5u);
}

// The second update's four records lie in slots 14 and 15 and, wrapping, 0 and 1.
TEST(GVSmcMonitors, RecordsAreReadOldestFirstAcrossTheWrapIntoTheCsvLog)
{
    const DeviceHandle handle = MonitoredBoard(BorrakBoard());
    ASSERT_NE(handle, 0u);
    AppendRecords(14);
    std::uint32_t overflow = 0;
    ASSERT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_OK);
    AppendRecords(4);
    ASSERT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(DpmHistoryEntries(handle), 18u);
    // Slot 15, f in hex, is read by the second update alone, as the first stopped at slot 13.
    EXPECT_EQ(LogLines("(Debug) index = f").size(), 1u);
    // The records start 80 bytes into the table, and slot 14 is 14 * 20 = 280 bytes further: 360
    // in all, or 0x168, the end of the hex offset in the log.
    EXPECT_EQ(LogLines("(Debug) offset = 23168").size(), 1u) << "80 bytes in, 20 a record";

    const std::string log = (MakeScratchDir() / "dpm.csv").string();
    ASSERT_EQ(PRAVIK_SMC_GetDPMMonitorLog(handle, log.c_str()), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = LinesOf(log);
    // One header line and 14 + 4 records.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0],
              "transit_time, timestamp, dpm_level, activity_valid, activity, temp, temp_high, "
              "temp_low");
    // The log gives timestamps relative to the first record: 0x1000 becomes 0, and the 0x1030 of
    // the last line becomes 0x30.
    EXPECT_EQ(lines[1], "0x00000100, 0x00000000, 0x02, 0x01, 0x0040, 0x0037, 0x0040, 0x0030, ");
    // The last line is record 3 of the second batch, from slot 1. Had the slots been read in
    // ascending order, record 1 of that batch would stand here.
    EXPECT_EQ(lines[18], "0x00000103, 0x00000030, 0x02, 0x01, 0x0043, 0x0037, 0x0040, 0x0030, ");
}

TEST(GVSmcMonitors, TheLogOfAnEmptyHistoryHoldsTheHeaderLine)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    const std::string log = (MakeScratchDir() / "empty.csv").string();
    // Writing the log needs neither the monitor on nor an update before it.
    ASSERT_EQ(PRAVIK_SMC_GetDPMMonitorLog(handle, log.c_str()), PRAVIK_RESULT_OK);
    EXPECT_EQ(LinesOf(log).size(), 1u);
    std::uint32_t count = 9;
    EXPECT_EQ(PRAVIK_SMC_GetCACHistoryNumEntries(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 0u);
    // This control refuses the CAC monitor, and its CAC history stays empty while the count can
    // still be asked for.
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(handle, 1, 0), PRAVIK_RESULT_FAILED);
}

TEST(GVSmcMonitors, DpmCountersSoftCountersAndStatusWords)
{
    const DeviceHandle handle = BorrakBoard().Start();
    ASSERT_NE(handle, 0u);
    CGVSMCControl& smc = GorvaleSmc();
    sim::IndexedStore& memory = GorvaleSmcSim().Memory();
    // The counters are 16 words, so 15 is the last valid index, 60 bytes in, and 16 is refused
    // below.
    memory.Write(GorvaleSmcMap::kDpmCounters + 15 * 4, 0xC15);
    memory.Write(GorvaleSmcMap::kSoftRegisters + 0x80, 0x80);
    memory.Write(GorvaleSmcMap::kSoftRegisters + 0xA0, 0xA0);
    memory.Write(GorvaleSmcMap::kPpmStatus + 0x10, 0x5A5A);
    std::uint32_t value = 0;
    EXPECT_TRUE(smc.GetDPMStatusField(15, &value));
    EXPECT_EQ(value, 0xC15u);
    EXPECT_FALSE(smc.GetDPMStatusField(16, &value));
    EXPECT_TRUE(smc.GetDPMMonitorValue(&value));
    EXPECT_EQ(value, 0x80u);
    // The true asks for the counter to be cleared once read: the caller gets 0xA0 and the word in
    // SMC memory becomes 0.
    EXPECT_TRUE(smc.AccessDPMMonitorParam1(&value, true));
    EXPECT_EQ(value, 0xA0u);
    EXPECT_EQ(memory.Read(GorvaleSmcMap::kSoftRegisters + 0xA0), 0u) << "cleared after the read";

    EXPECT_EQ(PRAVIK_SMC_IsPPMStatusAvailable(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_SMC_GetPPMStatus(handle, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x5A5Au);
    // The value follows the name in hex with no space between them, and the expected text keeps to
    // that.
    EXPECT_EQ(LogLines("(Debug) CGVSMCControl::GetPPMStatus() - WM_Gorvale_PAPMStatus5a5a").size(),
              1u);
}

TEST(GVSmcMonitors, CacPowerNeedsCacOn)
{
    const DeviceHandle handle = ZibenBoard().Start();
    ASSERT_NE(handle, 0u);
    // The SMC gives the power in milliwatts: 87654 comes out as 87.654 W.
    GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kCacStatus + 0x14, 87654);
    float watts = 0;
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &watts), PRAVIK_RESULT_FAILED);
    // Bit 0 of this register says that CAC is on. Until it is set the call fails, although the
    // power word already holds a value.
    GorvaleBoard::Registers().PokeIndex(0x190, 1);
    EXPECT_EQ(PRAVIK_SMC_GetCACVDDCPowerConsumption(handle, &watts), PRAVIK_RESULT_OK);
    EXPECT_FLOAT_EQ(watts, 87.654f);
}

// The counts are raw values of the SMC's counter, read one after another. The time is the one
// after the last read, and the log line must appear once.
struct UlvCase {
    const char* name;
    Words counts;
    std::uint32_t milliseconds;
    const char* line;
};

class GVSmcUlv : public testing::TestWithParam<UlvCase> {};

// 16 ticks of the 27 MHz reference clock a count: 27000 ticks a millisecond.
TEST_P(GVSmcUlv, TheCountRollsOverOnlyWhenItDropsByHalfItsRange)
{
    const UlvCase& test = GetParam();
    ASSERT_NE(BorrakBoard().Start(), 0u);
    CGVSMCControl& smc = GorvaleSmc();
    std::uint32_t milliseconds = 0;
    // The reads go through one control, which keeps the previous count and the number of
    // roll-overs between calls. Each call succeeds, even when the count runs backwards.
    for (const std::uint32_t count : test.counts) {
        GorvaleSmcSim().Memory().Write(GorvaleSmcMap::kSoftRegisters + 0x84, count);
        EXPECT_TRUE(smc.get_time_in_ulv(&milliseconds));
    }
    EXPECT_EQ(milliseconds, test.milliseconds);
    EXPECT_EQ(LogLines(test.line).size(), 1u);
}

// From 0xFFFFFFF0 to 0x10 the drop is far more than 2^31, so one roll-over is added: (2^32 + 16) *
// 16 / 27000 = 2545165 ms, a product that needs 64 bits. From 10 to 5 the drop is small, so it is
// logged as an error and no roll-over counts: 80 ticks are 0 ms.
INSTANTIATE_TEST_SUITE_P(
    Counts, GVSmcUlv,
    testing::Values(UlvCase{"RollOver",
                            {0xFFFFFFF0, 0x10},
                            2545165,
                            "(Debug) CGVSMCControl::get_time_in_ulv - roll over, curr = 16, "
                            "prev = 4294967280, count = 1"},
                    UlvCase{"Backwards",
                            {10, 5},
                            0,
                            "(Error) CGVSMCControl::get_time_in_ulv - detected time in ULV count "
                            "not counting up, curr = 5, prev = 10"}),
    [](const testing::TestParamInfo<UlvCase>& param) { return std::string(param.param.name); });

TEST(GVSmcMonitors, ResettingTheUlvTimeClearsItsCountersAndTheRollOvers)
{
    ASSERT_NE(ZibenBoard().Start(), 0u);
    CGVSMCControl& smc = GorvaleSmc();
    sim::IndexedStore& memory = GorvaleSmcSim().Memory();
    std::uint32_t milliseconds = 0;
    // The same two counts as in the RollOver case leave the control with one roll-over to forget.
    for (const std::uint32_t count : {0xFFFFFFF0u, 0x10u}) {
        memory.Write(GorvaleSmcMap::kSoftRegisters + 0x84, count);
        smc.get_time_in_ulv(&milliseconds);
    }
    memory.Write(GorvaleSmcMap::kSoftRegisters + 0x80, 9);
    EXPECT_TRUE(smc.RestartDPMMonitor());
    EXPECT_EQ(memory.Read(GorvaleSmcMap::kSoftRegisters + 0x80), 0u);
    // 3375 * 16 = 54000 ticks, which is 2 ms. A roll-over kept across the restart would add more
    // than 2.5 million milliseconds.
    memory.Write(GorvaleSmcMap::kSoftRegisters + 0x84, 3375);
    EXPECT_TRUE(smc.get_time_in_ulv(&milliseconds));
    EXPECT_EQ(milliseconds, 2u) << "54000 ticks";
}

}  // namespace
}  // namespace pravik::test
