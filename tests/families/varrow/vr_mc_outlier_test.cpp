// The Varrow outlier tests through the PRAVIK_MC_Outlier exports on simulated GDDR5 boards: the
// tiles a sample reads by the channel code and remap, the drift of every lane against its
// reference between two samples (the sim's scripted phase drift), the keys, the cycle of 10001
// samples and the report file, which is written without following a link at its path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/varrow/varrow_mc_blocks.h"
#include "tests/families/varrow/vr_edc_boards.h"
#include "tests/support/outlier_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using namespace vr_edc;
using testing::IsEmpty;
using testing::SizeIs;

// The heading lines of a tile's records in a report with them; each record adds two lines.
constexpr std::size_t kRecordLines = 6;

VarrowBoard BoardWithRemap(std::uint32_t code, std::uint32_t remap)
{
    VarrowBoard board = EdcBoard(code);
    board.registers[Index(kChannelRemap)] = remap;
    return board;
}

constexpr std::uint32_t kInOrder = 0xFAC688;

struct PassCase {
    VarrowBoard board;
    std::uint32_t tiles;
    std::vector<std::uint32_t> mcdSelects;  // of the tiles read, then the one given back
};

class VRMcOutlierPass : public testing::TestWithParam<PassCase> {};

// A sample reads the tiles with a present channel and gives both selects back; a second key
// start fails, a sample of an unknown key reads nothing, and the end writes the report of every
// tile of the control.
TEST_P(VRMcOutlierPass, ReadsTheTilesOfThePresentChannels)
{
    const PassCase& c = GetParam();
    const DeviceHandle handle = c.board.Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "vr_pass.txt", 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "again.txt", 0), PRAVIK_RESULT_FAILED);
    std::size_t line = TraceLines().size();
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kMcdSelect, line), c.mcdSelects);
    EXPECT_EQ(RegisterWrites(kMcConfig, line).back(), kInitialMcConfig);
    ExpectSelectsGivenBack();
    line = TraceLines().size();
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 8), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(RegisterWrites(kMcdSelect, line), IsEmpty());
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(LinesOf("vr_pass.txt"), SizeIs(kOutlierSummaryLines * c.tiles));
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK) << "none left";
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "vr_pass.txt", 0), PRAVIK_RESULT_OK)
        << "the key is free again";
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
}

// Channels 2 and 3 absent leave tile 1 unread; codes 4 and above count no channel, so no tile
// is read.
INSTANTIATE_TEST_SUITE_P(
    Boards, VRMcOutlierPass,
    testing::Values(PassCase{BoardWithRemap(3, kInOrder), 4, {0x001, 0x102, 0x204, 0x308, 0x23F}},
                    PassCase{BoardWithRemap(3, ChannelRemap({0, 1, 4, 5, 6, 7, 0, 1})),
                             4,
                             {0x001, 0x204, 0x308, 0x23F}},
                    PassCase{BoardWithRemap(1, kInOrder), 1, {0x001, 0x23F}},
                    PassCase{BoardWithRemap(2, kInOrder), 2, {0x001, 0x102, 0x23F}},
                    PassCase{BoardWithRemap(4, kInOrder), 1, {0x23F}},
                    PassCase{BoardWithRemap(9, kInOrder), 4, {0x23F}}));

TEST(VRMcOutlier, OnlyAGddr5BoardStartsATest)
{
    VarrowBoard board = EdcBoard();
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 0), PRAVIK_RESULT_OK) << "the control is built";
    Sim().PokeIndex(kSeqMisc0, 0x3000000A);
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "vr_ddr3.txt", 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_FALSE(std::filesystem::exists("vr_ddr3.txt"));
}

// Between the first two samples the sim moves the WCK phases of half 0 (0x12A) and the data
// phases 0-3 (0x100) on by 2 and the CK phases (0x12B) back by 1, then nothing: DQ 62 with WCK 1
// to DQ 0 with WCK 3 is no drift; every other lane of half 0 drifts 2 against its WCK, the
// address and command lanes 1 against their CK; the clocks show how far they moved; half 1 and
// the third sample show none.
TEST(VRMcOutlier, TheDriftOfEveryLaneAgainstItsReference)
{
    const DeviceHandle handle = EdcBoard(1).Start();
    Sim().PokeTrainingWord(0, 0x100, 62);
    Sim().PokeTrainingWord(0, 0x12A, 1);
    sim::DriftingPhases& phases = Sim().Blocks<sim::VarrowMcBlocks>().Phases();
    phases.Script(0x100, {2, 0});
    phases.Script(0x12A, {2, 0});
    phases.Script(0x12B, {63, 0});
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "vr_phases.txt", 1), PRAVIK_RESULT_OK);
    for (int sample = 0; sample < 3; ++sample) {
        ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_OK);
    }
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);

    // Receive lanes: Dq 0-31, Dbi 32-35, Wck 36-39, Edc 40-43 of each sub-channel.
    std::map<std::size_t, std::uint32_t> receive;
    SetLanes(receive, 4, 35, 2);
    SetLanes(receive, 40, 43, 2);
    // Transmit lanes: Dq 0-31, Dbi 32-35, Wck 36-39, Edc 40-43, Ck 44-45, Adr 46-53, ACmd
    // 54-57, Cmd 58-61.
    std::map<std::size_t, std::uint32_t> transmit;
    SetLanes(transmit, 0, 43, 2);
    SetLanes(transmit, 44, 61, 1);

    const std::vector<std::string> lines = LinesOf("vr_phases.txt");
    ASSERT_THAT(lines, SizeIs(kOutlierSummaryLines + kRecordLines + 2 * 2));
    const std::size_t samples = kOutlierSummaryLines + 2;
    EXPECT_EQ(lines[samples], SampleLine(88, receive));
    EXPECT_EQ(lines[samples + 1], SampleLine(88, {}));
    EXPECT_EQ(lines[samples + 5], SampleLine(124, transmit));
    EXPECT_EQ(lines[samples + 6], SampleLine(124, {}));
}

// One channel is no tile: no test starts.
TEST(VRMcOutlier, OneChannelStartsNoTest)
{
    const DeviceHandle handle = BoardWithRemap(0, kInOrder).Start();
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 4, "vr_single.txt", 1), PRAVIK_RESULT_FAILED)
        << "one channel is no tile";
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
}

// A tile with only its half-0 channel present reads zeros for half 1 whatever it holds.
TEST(VRMcOutlier, OnlyThePresentHalfOfATileIsSampled)
{
    // Two channels mapped to physical channels 0 and 2: of the one tile only half 0.
    const DeviceHandle handle = BoardWithRemap(1, ChannelRemap({0, 2, 0, 0, 0, 0, 0, 0})).Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 4, "vr_half.txt", 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 4), PRAVIK_RESULT_OK);
    Sim().PokeTrainingWord(0, 0x100, 5);
    Sim().PokeTrainingWord(0, 0x110, 5);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 4), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = LinesOf("vr_half.txt");
    ASSERT_THAT(lines, SizeIs(kOutlierSummaryLines + kRecordLines + 2));
    EXPECT_EQ(lines[kOutlierSummaryLines + 2], SampleLine(88, {{0, 5}}));
}

// With the report at each cycle, the 10001st sample writes the report of its 10000 records and
// drops them; the next sample only takes a baseline, so the end has nothing left to write.
TEST(VRMcOutlier, EachCycleOf10001SamplesReportsAndStartsAgain)
{
    const DeviceHandle handle = EdcBoard(1).Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 2, "vr_cycle.txt", 1), PRAVIK_RESULT_OK);
    sim::ActiveMachine()->GetTrace().Close();  // ten thousand samples untraced
    for (int sample = 0; sample < 10000; ++sample) {
        ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_OK);
    }
    EXPECT_FALSE(std::filesystem::exists("vr_cycle.txt"));
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_OK);
    const std::size_t reported = LinesOf("vr_cycle.txt").size();
    EXPECT_EQ(reported, kOutlierSummaryLines + kRecordLines + 2 * 10000);
    Sim().PokeTrainingWord(0, 0x12A, 20);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(LinesOf("vr_cycle.txt"), SizeIs(reported));
}

// Without the report at each cycle the end writes the one report, even of no sample; a link at
// the report's path is not followed: the file it names keeps its contents.
TEST(VRMcOutlier, TheEndWritesTheReportWithoutFollowingALink)
{
    const DeviceHandle handle = EdcBoard(2).Start();
    std::filesystem::remove("vr_target.txt");
    std::filesystem::remove("vr_link.txt");
    std::ofstream("vr_target.txt") << "kept\n";
    std::filesystem::create_symlink("vr_target.txt", "vr_link.txt");
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 5, "vr_link.txt", 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 6, "vr_plain.txt", 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(LinesOf("vr_target.txt"), (std::vector<std::string>{"kept"}));
    EXPECT_THAT(LinesOf("vr_plain.txt"), SizeIs(2 * kOutlierSummaryLines));
}

// A test still open when the process ends writes its report as the device goes, after an
// earlier report of the process: the process ends cleanly.
TEST(VRMcOutlier, ATestOpenAtTheEndOfTheProcessReportsThen)
{
    const DeviceHandle handle = EdcBoard(3).Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "vr_open.txt", 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 7), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "vr_open.txt", 0), PRAVIK_RESULT_OK);
}

}  // namespace
}  // namespace pravik::test
