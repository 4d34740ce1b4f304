// The CAC and DPM monitors of the Tamsel SMC control through the SMC exports, on a simulated
// Tamsel GPU whose SMC RAM holds a history table written by the test: the messages of each
// option, the records pulled from the ring (wrap, overflow, valid-only) and the CSV logs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"
#include "tests/support/smc_test_support.h"

namespace pravik::test {
namespace {

using Words = std::vector<std::uint32_t>;

// Plays the SMC's part by writing a history table into simulated SMC RAM, then checks what the
// monitor exports make of it. A test enables a monitor, sets the table's header to say how many
// records have been produced and where the next one goes, calls Update() to pull the new ones, and
// reads the entry count or the CSV log. Other tests look at the messages the enable and disable
// calls send, taken from the simulated SMC's log. The fixture's handle and the board's static
// registers are shared by all these steps.
constexpr std::uint32_t kHistory = 0x4000;
// The records start after the three header words. CAC and DPM records both use this address but
// differ in size, 16 and 24 bytes, so a test fills the ring for one kind only.
constexpr std::uint32_t kRing = kHistory + 12;

class SmcMonitors : public testing::Test {
protected:
    void SetUp() override
    {
        TamselBoard board;
        board.registers = {{"130", 0x801}};
        // The word at 0x124 tells the control where the history table lies. A later test changes
        // this pointer to move the table to the end of RAM.
        board.block = {{"counter_mhz", 10000}, {"smc_ram", {{"0x124", kHistory}}}};
        m_handle = board.Start();
        // A failed assertion here keeps the test body from running with a handle of 0.
        ASSERT_NE(m_handle, 0u);
    }

    static sim::IndexedStore& Ram() { return TamselBoard::Registers().Smc().Memory(); }

    // Keeps only the message numbers, in the order the SMC received them, so that a test can
    // compare a whole sequence at once.
    static Words Messages()
    {
        Words messages;
        for (const auto& message : TamselBoard::Registers().Smc().Log()) {
            messages.push_back(message.message);
        }
        return messages;
    }

    // Packs the two ring sizes into the word at offset 4 and the running count with the write
    // position into the word at offset 8. The fields are 16 bits wide, so a larger value for the
    // low half would spill into its neighbour.
    static void HistoryHeader(std::uint32_t dpmMax, std::uint32_t cacMax, std::uint32_t cycle,
                              std::uint32_t current)
    {
        Ram().Write(kHistory + 4, (dpmMax << 16) | cacMax);
        Ram().Write(kHistory + 8, (cycle << 16) | current);
    }

    // CAC record i of the ring: power 0x1000 + i, cac 0x2000 + i, timestamp 500 + 10 i,
    // cs_out 0x30 + i, valid as given.
    static void CacRecord(std::uint32_t i, std::uint32_t valid = 1)
    {
        // The fourth word below packs cs_out in bits 31:16, valid in bits 15:8 and a padding byte
        // of 7, which the log prints as 0x07.
        const std::uint32_t at = kRing + 16 * i;
        Ram().Write(at, 0x1000 + i);
        Ram().Write(at + 4, 0x2000 + i);
        Ram().Write(at + 8, 500 + 10 * i);
        Ram().Write(at + 12, ((0x30 + i) << 16) | (valid << 8) | 0x7);
    }

    std::uint32_t Update(std::uint32_t flags = 0) { return UpdateSmcHistory(m_handle, flags); }
    std::uint32_t CacEntries() { return CacHistoryEntries(m_handle); }

    DeviceHandle m_handle = 0;
};

// Script for a message that the simulated SMC answers with a refusal.
sim::Mailbox::Script NotOk()
{
    sim::Mailbox::Script script;
    script.answer = sim::Mailbox::Answer::kNotOk;
    return script;
}

// One enable or disable call and the exact messages it has to send. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct OptionCase {
    const char* name;
    std::uint32_t enable;
    std::uint32_t options;
    Words messages;
};

// GoogleTest finds this overload by the argument's type, and PrintToStringParamName() takes the
// test name from what it prints. Without it the name would come from a dump of the struct, which
// is no valid test name.
void PrintTo(const OptionCase& test, std::ostream* out)
{
    *out << test.name;
}

class SmcMonitorOptions : public SmcMonitors, public testing::WithParamInterface<OptionCase> {};

TEST_P(SmcMonitorOptions, SendTheirMessagesInOrder)
{
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, GetParam().enable, GetParam().options),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(Messages(), GetParam().messages);
}

// On enable, options 0x34 turn the first message from 0x5A into 0x59 and add 0x53 and then 0x57.
// On disable the first message stays 0x5A, followed by 0x58 and then 0x54. The order matters,
// since the whole vectors are compared.
INSTANTIATE_TEST_SUITE_P(
    Options, SmcMonitorOptions,
    testing::Values(OptionCase{"EnableNothing", 1, 0, {0x5A}},
                    OptionCase{"EnableMonitorAndHistory", 1, 0x34, {0x59, 0x53, 0x57}},
                    OptionCase{"EnableHistoryAndWait", 1, 0x10000, {0x5A, 0x57}},
                    OptionCase{"DisableNothing", 0, 0, {0x5A}},
                    OptionCase{"DisableMonitorAndHistory", 0, 0x34, {0x5A, 0x58, 0x54}}),
    testing::PrintToStringParamName());

TEST_F(SmcMonitors, AFailedMessageEndsTheEnableButNotTheBareDisable)
{
    TamselBoard::Registers().Smc().SetScript(0x5A, NotOk());
    // With no options the disable reports success although its only message was refused.
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 0, 0), PRAVIK_RESULT_OK);
    TamselBoard::Registers().Smc().SetScript(0x53, NotOk());
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x30), PRAVIK_RESULT_FAILED);
    // The enable gets past 0x5A, but the refused 0x53 ends it: no 0x57 follows, though the
    // successful enable with 0x34 sends one there.
    EXPECT_EQ(Messages(), (Words{0x5A, 0x5A, 0x53}));
    EXPECT_EQ(LogLines("(Error) CTamselSMCControl::enable_cac_monitor() - Failed to enable CAC "
                       "Monitor")
                  .size(),
              1u);
}

TEST_F(SmcMonitors, TheTablesOptionLoadsAndDumpsTheCacTable)
{
    // No cactable.txt exists yet, so loading fails before any message goes out.
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x80), PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(LogLines("(Error) CTamselSMCControl::enable_cac_monitor() - failed to program CAC "
                       "tables.")
                  .size(),
              1u);
    std::string values;
    for (int i = 0; i < 58; ++i) {
        // The decimal digits of i are read as hexadecimal, so i = 10 gives 0x10. The 58 values
        // fill the whole table.
        values += "0x" + std::to_string(i) + ",";
    }
    WriteFile("cactable.txt", values);
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x80), PRAVIK_RESULT_OK);
    // A raw dump line has ten characters and a newline, so 22 characters are the first two words.
    EXPECT_EQ(ReadFile("cactable_dump_raw.log").substr(0, 22), "0x00000000\n0x00000001\n");
    EXPECT_FALSE(ReadFile("cactable_dump.log").empty());
}

TEST_F(SmcMonitors, TheWaitForTheCacEndsWhenItIsUpOrTheStopFileExists)
{
    // Bit 21 of register 554 set means that CAC is off, so the wait runs out.
    TamselBoard::Registers().PokeIndex(554, 1u << 21);
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x10000), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) CTamselSMCControl::enable_cac_monitor() - CAC not enabled after "
                       "10000 ms")
                  .size(),
              1u);
    WriteFile("cac_dpm_monitor_stop", "");
    // The bit is still set here; the stop file alone turns the result into success.
    EXPECT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x10000), PRAVIK_RESULT_OK);
}

TEST_F(SmcMonitors, CacRecordsComeOldestFirstAcrossTheRingsEnd)
{
    for (std::uint32_t i = 0; i < 8; ++i) {
        CacRecord(i);
    }
    ASSERT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x20), PRAVIK_RESULT_OK);
    // The count went from 0 to 3 and the next write position is 1, so the new records are the
    // three before it: 6, 7 and 0.
    HistoryHeader(4, 8, 3, 1);
    EXPECT_EQ(Update(), 0u);
    EXPECT_EQ(CacEntries(), 3u);
    ASSERT_EQ(PRAVIK_SMC_GetCACMonitorLog(m_handle, "cac.csv", 0), PRAVIK_RESULT_OK);
    // Timestamps are relative to the first record logged. Record 6 has 560 and prints 0, record 7
    // prints 10, and record 0 with 500 gives -60, shown as 0xFFFFFFC4.
    EXPECT_EQ(ReadFile("cac.csv"),
              "power, cac, timestamp, cs_out, valid, padding, current_index, cac_max_index, "
              "cycle_count\n"
              "0x00001006, 0x00002006, 0x00000000, 0x0036, 0x01, 0x07, 0x0006, 0x0008, 0x0000\n"
              "0x00001007, 0x00002007, 0x0000000A, 0x0037, 0x01, 0x07, 0x0007, 0x0008, 0x0001\n"
              "0x00001000, 0x00002000, 0xFFFFFFC4, 0x0030, 0x01, 0x07, 0x0000, 0x0008, 0x0002\n");
    ASSERT_EQ(PRAVIK_SMC_GetCACMonitorLog(m_handle, "cac_decimal.csv", 0x800), PRAVIK_RESULT_OK);
    // The same second row in decimal: 0x1007 is 4103, 0x2007 is 8199 and cs_out 0x37 is 55.
    EXPECT_NE(ReadFile("cac_decimal.csv").find("\n4103, 8199, 10, 55, 1, 7, 7, 8, 1\n"),
              std::string::npos);

    // The cycle count wraps from 0x0003 on to 0x0001: 0xFFFE new records, more than the ring.
    HistoryHeader(4, 8, 0x0001, 2);
    EXPECT_EQ(Update(), 1u);
    // Just one ring's worth, 8 records, is added to the 3 already held, and Update() reports the
    // loss with 1.
    EXPECT_EQ(CacEntries(), 3u + 8u);
}

TEST_F(SmcMonitors, AWrappedCycleCountAndTheValidOnlyOption)
{
    for (std::uint32_t i = 0; i < 8; ++i) {
        CacRecord(i, i == 1 ? 0 : 1);
    }
    ASSERT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x20), PRAVIK_RESULT_OK);
    HistoryHeader(4, 8, 0xFFFE, 0);
    // Sets the starting count to 0xFFFE. The entries it pulls are subtracted through before.
    Update();
    const std::uint32_t before = CacEntries();
    // The 16-bit difference 0x0001 - 0xFFFE is 3, so a wrapped count is no overflow.
    HistoryHeader(4, 8, 0x0001, 3);
    EXPECT_EQ(Update(0x2), 0u);
    // Records 0, 1 and 2 are new; record 1 is not valid.
    EXPECT_EQ(CacEntries() - before, 2u);
}

TEST_F(SmcMonitors, DpmRecordsWrapAtTheDpmRing)
{
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t at = kRing + 24 * i;
        Ram().Write(at, 0x100 + i);
        Ram().Write(at + 4, 1000 + i);
        // Level 2, valid 1 and activity 0x8000 + i share this word.
        Ram().Write(at + 8, 0x02018000 + i);
        Ram().Write(at + 12, 0x00110022);
        Ram().Write(at + 16, 0x00330044);
        Ram().Write(at + 20, 0x00550000);
    }
    ASSERT_EQ(PRAVIK_SMC_EnableDPMMonitor(m_handle, 1), PRAVIK_RESULT_OK);
    // Two new records before position 1 in a ring of 4 are records 3 and 0. Their times 1003 and
    // 1000 print as 0 and -3.
    HistoryHeader(4, 8, 2, 1);
    EXPECT_EQ(Update(), 0u);
    std::uint32_t count = 0;
    EXPECT_EQ(PRAVIK_SMC_GetDPMHistoryNumEntries(m_handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(PRAVIK_SMC_GetDPMMonitorLog(m_handle, "dpm.csv"), PRAVIK_RESULT_OK);
    EXPECT_EQ(
        ReadFile("dpm.csv"),
        "transit_time, timestamp, dpm_level, activity_valid, activity, adc_high, adc_low, "
        "temp, temp_high, temp_low\n"
        "0x00000103, 0x00000000, 0x02, 0x01, 0x8003, 0x0011, 0x0022, 0x0033, 0x0044, 0x0055\n"
        "0x00000100, 0xFFFFFFFD, 0x02, 0x01, 0x8000, 0x0011, 0x0022, 0x0033, 0x0044, 0x0055\n");
    EXPECT_EQ(Messages(), (Words{0x55}));
}

TEST_F(SmcMonitors, AHistoryTheRingCannotHoldIsRefused)
{
    ASSERT_EQ(PRAVIK_SMC_EnableCACMonitor(m_handle, 1, 0x20), PRAVIK_RESULT_OK);
    // Positions run from 0 to 7 in a ring of 8, so a write position of 8 is refused.
    HistoryHeader(4, 8, 2, 8);
    std::uint32_t overflow = 0;
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(m_handle, &overflow, 0), PRAVIK_RESULT_FAILED);
    // With the table at 0xFFF0 the ring would start at 0xFFFC, leaving 4 bytes of RAM for 8
    // records of 16 bytes.
    Ram().Write(0x124, 0xFFF0);
    Ram().Write(0xFFF8, (4u << 16) | 1);
    Ram().Write(0xFFF4, 8);
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(m_handle, &overflow, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(CacEntries(), 0u);
}

TEST_F(SmcMonitors, WithoutAHistoryOnNewRecordsAreNotRead)
{
    HistoryHeader(4, 8, 2, 1);
    std::uint32_t overflow = 0;
    EXPECT_EQ(PRAVIK_SMC_UpdateDPMCACHistory(m_handle, &overflow, 0), PRAVIK_RESULT_FAILED);
    // The failed update leaves nothing to log, yet writing the log succeeds and gives the heading
    // alone.
    EXPECT_EQ(PRAVIK_SMC_GetCACMonitorLog(m_handle, "empty.csv", 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(ReadFile("empty.csv"),
              "power, cac, timestamp, cs_out, valid, padding, current_index, cac_max_index, "
              "cycle_count\n");
}

}  // namespace
}  // namespace pravik::test
