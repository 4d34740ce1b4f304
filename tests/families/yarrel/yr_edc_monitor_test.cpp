// The Yarrel MC control's EDC monitor on simulated Yarrel DDR3 and GDDR5 boards: the samples of
// a duration, the latched counts and rates of the four MCDs, the threshold, the log that cannot
// be created, and the settings it refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/families/yarrel/yarrel_mc_control.h"
#include "pravik/platform/clock.h"
#include "pravik/platform/files.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/console_keys_fake.h"
#include "tests/support/edc_monitor_text.h"
#include "tests/support/log_file.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

// The DCT bank of MCD 1 (ChannelCode 0) and its read and read-EDC counters of CH0.
constexpr std::uint32_t kMcd1Bank = 0;
constexpr std::uint32_t kCh0Reads = 0xDE4;
constexpr std::uint32_t kCh0ReadErrors = 0xDEC;

class YREdcMonitor : public YarrelBoards {
protected:
    void SetUp() override
    {
        std::filesystem::current_path(MakeScratchDir());
        ASSERT_NE(Board().Start(), 0u);
    }
    static CYarrelMcControl& Control()
    {
        return static_cast<CYarrelMcControl&>(*YarrelBoard::Device().GetMCControl());
    }
    static pravik::mc::EdcMonitorSettings& Settings() { return Control().EdcMonitorSettings(); }
    // What the monitor printed, its result in *passed.
    static std::string Monitor(bool* passed)
    {
        return CapturedStdout([&] { *passed = Control().EDCMonitor(); });
    }
    // Between the samples MCD 1's CH0 counts a million reads, errors of them with an EDC error.
    static std::function<void()> CountReads(std::uint32_t errors)
    {
        return [errors] {
            sim::DramControllerBanks& banks =
                YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>().Function2();
            banks.Poke(kMcd1Bank, kCh0Reads, 1000000);
            banks.Poke(kMcd1Bank, kCh0ReadErrors, errors);
        };
    }
};

TEST_P(YREdcMonitor, ASecondOfFiftyMillisecondsPrintsTwentyOneSamples)
{
    const QueuedConsoleKeys keys({true});
    Settings().durationS = 1;
    const std::uint32_t start = platform::TickCount();
    bool passed = false;
    const std::string text = Monitor(&passed);
    EXPECT_TRUE(passed);
    ExpectOneSecondRun(text, start, keys.Polls());
    const std::vector<std::string> lines = ReadLines("edctool.log");
    ASSERT_EQ(lines.size(), 1u + 21 * 13);
    EXPECT_EQ(lines[0], "Counter                   MCD0        MCD1        MCD2        MCD3");
    EXPECT_EQ(lines[1], "SEQ_CH0_READ                 0           0           0           0");
    EXPECT_EQ(lines[8].substr(0, 18), "SEQ_CH1_WRITE_EDC ");
    EXPECT_EQ(lines[12], "SEQ_CH1_W_EDC_PPM            0           0           0           0");
    EXPECT_EQ(lines[13], "==================");
}

TEST_P(YREdcMonitor, WithoutADurationItRunsUntilEscIsReleased)
{
    const QueuedConsoleKeys keys({false, false, true, false});
    bool passed = false;
    EXPECT_EQ(MonitorSamples(Monitor(&passed)), 3u);
    EXPECT_EQ(keys.Polls(), 3u);
    EXPECT_TRUE(passed);
}

TEST_P(YREdcMonitor, ARateAtTheThresholdFailsTheRunAndOneBelowPasses)
{
    struct ThresholdCase {
        std::uint32_t errors;  // of a million reads: the PPM figure
        std::uint32_t threshold;
        bool passes;
    };
    const ThresholdCase cases[] = {{50, 50, false}, {49, 50, true}, {0, 0, false}};
    for (const ThresholdCase& c : cases) {
        const QueuedConsoleKeys keys({false, true}, CountReads(c.errors));
        Settings().thresholdPpm = c.threshold;
        bool passed = !c.passes;
        const std::string text = Monitor(&passed);
        EXPECT_EQ(passed, c.passes) << c.errors << " ppm, threshold " << c.threshold;
        const std::vector<std::string> lines = ReadLines("edctool.log");
        ASSERT_EQ(lines.size(), 27u) << text;
        EXPECT_EQ(lines[14], "SEQ_CH0_READ                 0     1000000           0           0");
        EXPECT_EQ(lines[22], "SEQ_CH0_R_EDC_PPM            0" +
                                 std::string(12 - std::to_string(c.errors).size(), ' ') +
                                 std::to_string(c.errors) + "           0           0");
    }
}

TEST_P(YREdcMonitor, RefusedSettingsAndALogThatCannotBeCreated)
{
    bool passed = true;
    // No console: a run without a duration would never end.
    const std::function<bool()> attached = mc::ConsoleAttached();
    mc::ConsoleAttached() = [] { return false; };
    EXPECT_EQ(Monitor(&passed), "");
    mc::ConsoleAttached() = attached;
    EXPECT_FALSE(passed);
    EXPECT_THAT(LogLines("CYarrelMcControl::EDCMonitor() - no console to end the run"), SizeIs(1));
    Settings().durationS = 1;
    Settings().intervalMs = 0;
    passed = true;
    EXPECT_EQ(Monitor(&passed), "");
    EXPECT_FALSE(passed);
    EXPECT_THAT(LogLines("CYarrelMcControl::EDCMonitor() - an interval of 0 ms is refused"),
                SizeIs(1));
    EXPECT_FALSE(std::filesystem::exists("edctool.log"));

    Settings().intervalMs = 50;
    std::filesystem::create_directory("edctool.log");
    passed = true;
    EXPECT_EQ(Monitor(&passed), "Fail to create log file, program aborted.\n");
    EXPECT_FALSE(passed);

    // A link planted at the log's name is not followed: the file it names keeps its text.
    std::filesystem::remove("edctool.log");
    ASSERT_TRUE(platform::WriteWholeFile("other.txt", "kept\n", nullptr));
    std::filesystem::create_symlink("other.txt", "edctool.log");
    passed = true;
    EXPECT_EQ(Monitor(&passed), "Fail to create log file, program aborted.\n");
    EXPECT_FALSE(passed);
    EXPECT_EQ(FileText("other.txt"), "kept\n");
}

INSTANTIATE_TEST_SUITE_P(Boards, YREdcMonitor, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
