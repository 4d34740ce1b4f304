// The DPM and CAC monitors of the Farvale SMC control through the SMC exports on simulated Quist
// and Nambre boards whose SMC RAM holds a history ring the test writes as the firmware does: the
// messages of the flags, the records drained from the ring (wrap, overflow, vote, valid-only) and
// the CSV logs.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/smc_history_ring.h"
#include "tests/families/farvale/fv_smc_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;
using Ring = sim::SmcHistoryRing;

class FVSmcMonitors : public testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override
    {
        m_handle = SmcBoard(GetParam()).Start();
        ASSERT_NE(m_handle, 0u);
    }

    static Ring HistoryRing() { return Ring(SmcRam(), kHistory); }

    // Messages after those sent before the call.
    static Words MessagesSince(std::size_t before)
    {
        const Words all = SmcMessages();
        return Words(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    ExportResult EnableCac(std::uint32_t enable, std::uint32_t flags)
    {
        return PRAVIK_SMC_EnableCACMonitor(m_handle, enable, flags);
    }

    std::uint32_t Update(std::uint32_t flags = 0) { return UpdateSmcHistory(m_handle, flags); }
    std::uint32_t CacEntries() { return CacHistoryEntries(m_handle); }
    std::uint32_t DpmEntries() { return DpmHistoryEntries(m_handle); }

    // A CAC record: data words 0x100 * (word + 1) + n, timestamp 0x1000 + 0x10 n, samples 0xA0 + n
    // and 0xB0 + n, status, currPskip 4, GPIO 5.
    static std::array<std::uint32_t, 11> CacRecord(std::uint32_t n, std::uint32_t status = 0x03)
    {
        std::array<std::uint32_t, 11> words{};
        for (std::uint32_t word = 0; word < 8; ++word) {
            words[word] = 0x100 * (word + 1) + n;
        }
        words[8] = 0x1000 + 0x10 * n;
        words[9] = ((0xA0 + n) << 16) | (0xB0 + n);
        words[10] = (status << 24) | (0x04 << 16) | (0x05 << 8);
        return words;
    }

    // A DPM record: transit time 0x50 + n, timestamp 0x2000 + 0x100 n, level n, activity valid 1,
    // activity 0x300 + n, ADC 0x11/0x22, temperatures 0x33, 0x44, 0x55.
    static std::array<std::uint32_t, 6> DpmRecord(std::uint32_t n)
    {
        return {0x50 + n,   0x2000 + 0x100 * n, (n << 24) | (1 << 16) | (0x300 + n),
                0x00110022, 0x00330044,         0x00550000};
    }

    DeviceHandle m_handle = 0;
};

struct FlagCase {
    const char* name;
    std::uint32_t enable;
    std::uint32_t flags;
    Words messages;
};

class FVSmcMonitorFlags : public FVSmcMonitors {};

// Mode 1 first, so that no DPM state is forced.
TEST_P(FVSmcMonitorFlags, EachFlagSendsItsMessages)
{
    const FlagCase cases[] = {
        {"HistoryAndMonitorInMode1", 1, 0x1030, {0x7A, 0x57, 0x53}},
        {"Mode2WinsOverMode3", 1, 0xC020, {0x7C, 0x57}},
        {"Mode3", 1, 0x10000 | 0x8010, {0x7D, 0x57, 0x53}},
        {"ClampOnAndOffBothSent", 1, 0x000C, {0x59, 0x5A}},
        {"ClampOptionsStaySet", 1, 0, {0x59, 0x5A}},
        {"Dpm2TableOnlyLogs", 1, 0x200, {0x59, 0x5A}},
        {"OffStopsHistoryAndMonitor", 0, 0x30, {0x58, 0x54}},
    };
    ASSERT_EQ(EnableCac(1, 0x1000), PRAVIK_RESULT_OK) << "mode 1";
    for (const FlagCase& test : cases) {
        const std::size_t before = SmcMessages().size();
        EXPECT_EQ(EnableCac(test.enable, test.flags), PRAVIK_RESULT_OK) << test.name;
        EXPECT_EQ(MessagesSince(before), test.messages) << test.name;
    }
    EXPECT_EQ(LogLines("(Debug) CFVSMCControl::enable_cac_monitor() - dpm2table is not "
                       "supported on Farvale.")
                  .size(),
              1u);
}

// Mode 0 (by its flag, winning over mode 1) asks the power-state control for DPM state 2 first,
// when the device has one.
TEST_P(FVSmcMonitorFlags, Mode0SendsItsCollectionMessage)
{
    ASSERT_EQ(EnableCac(1, 0x3030), PRAVIK_RESULT_OK);
    const Words messages = SmcMessages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(Words(messages.end() - 3, messages.end()), (Words{0x7B, 0x57, 0x53}));
    EXPECT_EQ(LogLines("(Debug) CFVSMCControl::enable_cac_monitor() - enable = 1").size(), 1u);
}

TEST_P(FVSmcMonitorFlags, AFailedMessageEndsTheSwitchWithItsLine)
{
    FarvaleBoard::Registers().Smc().SetScript(0x57, {sim::Mailbox::Answer::kNotOk, {}, {}});
    EXPECT_EQ(EnableCac(1, 0x1030), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::enable_cac_monitor() - Failed to enable CAC "
                       "history recording")
                  .size(),
              1u);
    EXPECT_EQ(SmcMessages().back(), 0x57u) << "no monitor message after it";

    FarvaleBoard::Registers().Smc().SetScript(0x55, {sim::Mailbox::Answer::kNotOk, {}, {}});
    EXPECT_EQ(PRAVIK_SMC_EnableDPMMonitor(m_handle, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CFVSMCControl::enable_dpm_monitor() - Failed to "
                       "enable DPM Monitor")
                  .size(),
              1u);
    std::uint32_t overflow = 0;
    HistoryRing().SetHeader({4, 4, 2, 2});
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(m_handle, &overflow, 0), PRAVIK_RESULT_FAILED)
        << "new records and neither monitor on";
}

// History with the wait flag and no CAC monitor message waits for the CAC to come up or the stop
// file, a bounded number of 1 ms tries.
TEST_P(FVSmcMonitorFlags, TheWaitForTheStopFileEndsWhenItIsThere)
{
    WriteFile("cac_dpm_monitor_stop", "");
    EXPECT_EQ(EnableCac(1, 0x11000), PRAVIK_RESULT_OK);
    EXPECT_EQ(SmcMessages(), (Words{0x7A, 0x57}));
    std::filesystem::remove("cac_dpm_monitor_stop");
    EXPECT_EQ(EnableCac(1, 0x11010), PRAVIK_RESULT_OK) << "no wait with the monitor message";
    EXPECT_TRUE(LogLines("CAC not enabled after").empty());
}

INSTANTIATE_TEST_SUITE_P(Boards, FVSmcMonitorFlags, testing::Values(kQuistId, kNambreId));

class FVSmcRing : public FVSmcMonitors {};

TEST_P(FVSmcRing, CycleCountsWrapAt65536AndOverflowsKeepTheNewest)
{
    ASSERT_EQ(EnableCac(1, 0x1020), PRAVIK_RESULT_OK);
    HistoryRing().SetHeader({0x10, 0x400, 0x500, 0});
    EXPECT_EQ(Update(), 1u);
    EXPECT_EQ(LogLines("(Error) SMC buffer overflow!! cycle_count = 1280, numRecords = 1280, "
                       "dpm_max_index = 16, cac_max_index = 1024")
                  .size(),
              1u);
    EXPECT_EQ(CacEntries(), 0x400u);

    HistoryRing().SetHeader({0x10, 0x40, 0xFFF0, 0});
    Update();
    const std::uint32_t before = CacEntries();
    HistoryRing().SetHeader({0x10, 0x40, 0x0010, 0x20});
    EXPECT_EQ(Update(), 0u);
    EXPECT_EQ(CacEntries() - before, 32u);
}

struct VoteCase {
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
    std::uint32_t used;
    std::size_t warnings;
};

TEST_P(FVSmcRing, DisagreeingCopiesOfTheHeaderAreOutvoted)
{
    const VoteCase cases[] = {{5, 6, 6, 6, 1}, {5, 6, 7, 5, 2}, {6, 5, 6, 6, 1}, {4, 4, 4, 4, 0}};
    for (const VoteCase& test : cases) {
        ASSERT_EQ(PRAVIK_SMC_EnableDPMMonitor(m_handle, 1), PRAVIK_RESULT_OK) << "count from 0";
        const std::size_t warnings = LogLines("(Warning) wm_fv_dpmcachisttable.").size();
        HistoryRing().SetHeader({16, 16, 0, 0});
        const std::array<std::uint32_t, 3> cycles = {test.a, test.b, test.c};
        const std::array<std::uint32_t, 3> indexes = {test.a, test.b, test.c};
        HistoryRing().ScriptCycleReads(cycles, indexes);
        Update();
        EXPECT_EQ(DpmEntries(), test.used) << test.a << test.b << test.c;
        EXPECT_EQ(LogLines("(Warning) wm_fv_dpmcachisttable.").size() - warnings, 2 * test.warnings)
            << "the cycle count and the current slot";
    }
    EXPECT_EQ(LogLines("(Warning) wm_fv_dpmcachisttable.cycle_count "
                       "inconsistent!! : 5, 6, 7")
                  .size(),
              1u);
    EXPECT_EQ(
        LogLines("(Warning) wm_fv_dpmcachisttable.cycle_counts are all inconsistent!!").size(), 1u);
    EXPECT_EQ(LogLines("(Warning) wm_fv_dpmcachisttable.current_index are all "
                       "inconsistent!!")
                  .size(),
              1u);
}

// The slots before the current one wrap at the ring of the monitor that is on: the records are read
// where the SMC RAM index register points.
TEST_P(FVSmcRing, SlotsWrapAtTheRingOfTheMonitorThatIsOn)
{
    constexpr std::uint32_t kSmcRamIndex = 0x80;
    const auto recordReads = [](std::size_t count) {
        const Words writes = RegisterWrites(kSmcRamIndex);
        return Words(writes.end() - static_cast<std::ptrdiff_t>(count), writes.end());
    };
    ASSERT_EQ(EnableCac(1, 0x1020), PRAVIK_RESULT_OK);
    Ring ring = HistoryRing();
    ring.SetHeader({4, 8, 0, 6});
    for (std::uint32_t n = 0; n < 5; ++n) {
        ring.Append(Ring::Kind::kCac, CacRecord(n));
    }
    ASSERT_EQ(ring.Current().currentIndex, 3u);
    EXPECT_EQ(Update(), 0u);
    EXPECT_EQ(CacEntries(), 5u);
    Words slots;
    for (const std::uint32_t slot : {6u, 7u, 0u, 1u, 2u}) {
        slots.push_back(kHistory + 12 + 44 * slot);
    }
    EXPECT_EQ(recordReads(5), slots);

    ASSERT_EQ(PRAVIK_SMC_EnableDPMMonitor(m_handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(EnableCac(0, 0x20), PRAVIK_RESULT_OK) << "DPM records from here";
    ring.SetHeader({4, 8, 0, 1});
    for (std::uint32_t n = 0; n < 3; ++n) {
        ring.Append(Ring::Kind::kDpm, DpmRecord(n));
    }
    ASSERT_EQ(ring.Current().currentIndex, 0u) << "1, 2, 3 and round to 0";
    Update();
    EXPECT_EQ(recordReads(3), (Words{kHistory + 12 + 24, kHistory + 12 + 48, kHistory + 12 + 72}));
    const std::string dpmLog = (MakeScratchDir() / "dpm.csv").string();
    ASSERT_EQ(PRAVIK_SMC_GetDPMMonitorLog(m_handle, dpmLog.c_str()), PRAVIK_RESULT_OK);
    const std::vector<std::string> dpm = LinesOf(dpmLog);
    ASSERT_EQ(dpm.size(), 4u);
    EXPECT_EQ(dpm[0],
              "transit_time, timestamp, dpm_level, activity_valid, activity, adc_high, "
              "adc_low, temp, temp_high, temp_low");
    EXPECT_EQ(dpm[1],
              "0x00000050, 0x00000000, 0x00, 0x01, 0x0300, 0x0011, 0x0022, 0x0033, "
              "0x0044, 0x0055")
        << "the first record's timestamp is the reference";
    EXPECT_EQ(dpm[3].substr(0, 24), "0x00000052, 0x00000200, ");
}

TEST_P(FVSmcRing, InvalidCacRecordsAreDroppedOnRequest)
{
    ASSERT_EQ(EnableCac(1, 0x1020), PRAVIK_RESULT_OK);
    Ring ring = HistoryRing();
    ring.SetHeader({4, 8, 0, 0});
    ring.Append(Ring::Kind::kCac, CacRecord(0, 0x06));
    ring.Append(Ring::Kind::kCac, CacRecord(1, 0x07));
    Update();
    EXPECT_EQ(CacEntries(), 2u);
    ring.Append(Ring::Kind::kCac, CacRecord(2, 0x06));
    ring.Append(Ring::Kind::kCac, CacRecord(3, 0x07));
    Update(0x2);
    EXPECT_EQ(CacEntries(), 3u) << "byte 40 without its valid bit 0";
    ring.Append(Ring::Kind::kCac, CacRecord(4, 0x06));
    Update();
    EXPECT_EQ(CacEntries(), 3u) << "the option stays set";
}

INSTANTIATE_TEST_SUITE_P(Boards, FVSmcRing, testing::Values(kQuistId, kNambreId));

// The golden CAC log of mode 1: a record 16 ticks after the first, 10 ns ticks (100 MHz), the
// interval in whole microseconds.
TEST(FVSmcLogs, CacLogOfMode1AndAnEmptyOne)
{
    const DeviceHandle handle = SmcBoard(kQuistId).Start();
    ASSERT_NE(handle, 0u);
    const std::string empty = (MakeScratchDir() / "empty.csv").string();
    ASSERT_EQ(PRAVIK_SMC_EnableCACMonitor(handle, 1, 0x1020), PRAVIK_RESULT_OK);
    if (FarvaleBoard::Device().GetEDCControl() == nullptr) {
        EXPECT_EQ(PRAVIK_SMC_GetCACMonitorLog(handle, empty.c_str(), 0), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(LogLines("(Error) CFVSMCControl::get_cac_monitor_log() - no reference-clock "
                           "tick length from the EDC control")
                      .size(),
                  1u);
        return;
    }
    ASSERT_EQ(PRAVIK_SMC_GetCACMonitorLog(handle, empty.c_str(), 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(LinesOf(empty).size(), 1u);
    EXPECT_EQ(LogLines("get_cac_monitor_log() - time interval lowest = 4.29497e+09, "
                       "time_stamp = 0")
                  .size(),
              1u);

    Ring ring(SmcRam(), kHistory);
    ring.SetHeader({4, 8, 0, 0});
    std::array<std::uint32_t, 11> record{0x11, 0x22, 0x33};
    record[8] = 0x1000;
    record[9] = 0x00AB0000;
    record[10] = 0x03040500;
    ring.Append(sim::SmcHistoryRing::Kind::kCac, record);
    record[8] = 0x1010;
    ring.Append(sim::SmcHistoryRing::Kind::kCac, record);
    std::uint32_t overflow = 0;
    ASSERT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(handle, &overflow, 0), PRAVIK_RESULT_OK);
    const std::string log = (MakeScratchDir() / "cac.csv").string();
    ASSERT_EQ(PRAVIK_SMC_GetCACMonitorLog(handle, log.c_str(), 0), PRAVIK_RESULT_OK);
    const std::string header =
        "timestamp,               power,      power_lta,  cac,        GPIO, adc,   valid, "
        "current_state, currPskip, current_index, cac_max_index, cycle_count\n";
    const std::string columns =
        "0x00000011, 0x00000022, 0x00000033, 0x05, 0x00AB, 1,     1,             0x04,      ";
    EXPECT_EQ(ReadFile(log), header + "0x00001000[    0.00 us], " + columns +
                                 "0x0000,        0x0008,        0x0000\n" +
                                 "0x00001010[    2.00 us], " + columns +
                                 "0x0001,        0x0008,        0x0001\n");
}

}  // namespace
}  // namespace pravik::test
