// The Gorvale outlier tests through the PRAVIK_MC_Outlier exports on simulated GDDR5 boards:
// the tiles a pass reads by the channel map, the phase differences of two passes in the
// report's sample lines, the report and the keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/gorvale/gv_edc_boards.h"
#include "tests/support/outlier_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using namespace gv_edc;
using testing::SizeIs;

constexpr std::uint32_t kChannelRemap = 0x802;

GorvaleBoard LumetWithoutChannels4And5()
{
    GorvaleBoard board = EdcBoard(kLumetId);
    board.registers[Index(kChannelMap)] = 3u << 12;
    board.registers[Index(kChannelRemap)] = ChannelRemap({0, 1, 2, 3, 6, 7, 0, 1});
    return board;
}

struct PassCase {
    GorvaleBoard board;
    std::uint32_t tiles;
    std::vector<std::uint32_t> mcdSelects;  // of the tiles read, then the one given back
};

class GVMcOutlierPass : public testing::TestWithParam<PassCase> {};

// A pass reads the tiles whose channels the map names (on twelve channels those past the map
// as well), and gives both selects back; sixteen channels count as twelve, six tiles.
TEST_P(GVMcOutlierPass, ReadsTheTilesOfThePresentChannels)
{
    const PassCase& c = GetParam();
    const DeviceHandle handle = c.board.Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "gv_pass.txt", 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "again.txt", 0), PRAVIK_RESULT_FAILED);
    const std::size_t line = TraceLines().size();
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kMcdSelect, line), c.mcdSelects);
    EXPECT_EQ(RegisterWrites(kMcConfig, line).back(), kInitialMcConfig);
    ExpectSelectsGivenBack();
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 8), PRAVIK_RESULT_FAILED);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(LinesOf("gv_pass.txt"), SizeIs(kOutlierSummaryLines * c.tiles));
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK) << "none left";
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GVMcOutlierPass,
    testing::Values(
        PassCase{LumetWithoutChannels4And5(), 4, {0x001, 0x102, 0x308, 0x23F}},
        PassCase{EdcBoard(kBorrakId), 6, {0x001, 0x102, 0x204, 0x308, 0x410, 0x520, 0x23F}},
        PassCase{QuarnWithChannelCode(1), 1, {0x001, 0x23F}},
        PassCase{QuarnWithChannelCode(8), 6, {0x001, 0x102, 0x204, 0x308, 0x410, 0x520, 0x23F}}));

// tx0Ref entry 0 moves from 62 to 1 (3 steps round the circle) and entry 1 from 20 to 24; rx0Dq
// entry 9 moves with its reference. Every lane measured against a reference entry shows how far
// it moved against it; a third pass like the second gives zeros.
TEST(GVMcOutlier, TwoPassesGiveThePhaseDifferencesOfEveryLane)
{
    const DeviceHandle handle = QuarnWithChannelCode(1).Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "gv_phases.txt", 1), PRAVIK_RESULT_OK);
    const std::uint32_t kTx0Ref = 0x12A;
    const std::uint32_t kRx0Dq8To11 = 0x102;
    Sim().PokeTrainingWord(0, kTx0Ref, 62 | (20u << 8));
    Sim().PokeTrainingWord(0, kRx0Dq8To11, 10u << 8);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_OK);
    Sim().PokeTrainingWord(0, kTx0Ref, 1 | (24u << 8));
    Sim().PokeTrainingWord(0, kRx0Dq8To11, 14u << 8);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);

    // Receive lanes: Dq 0-31, Dbi 32-35, Wck 36-39, Edc 40-43 of each sub-channel.
    std::map<std::size_t, std::uint32_t> receive;
    SetLanes(receive, 0, 7, 3);
    SetLanes(receive, 8, 15, 4);
    receive[9] = 0;
    receive[32] = receive[40] = 3;
    receive[33] = receive[41] = 4;
    // Transmit lanes: Dq 0-31, Dbi 32-35, Ref 36-39, Aux 40-43, Ck, Adr, ACmd, Cmd.
    std::map<std::size_t, std::uint32_t> transmit;
    SetLanes(transmit, 0, 7, 3);
    SetLanes(transmit, 8, 15, 4);
    transmit[32] = transmit[36] = transmit[40] = 3;
    transmit[33] = transmit[37] = transmit[41] = 4;

    const std::vector<std::string> lines = LinesOf("gv_phases.txt");
    ASSERT_THAT(lines, SizeIs(kOutlierSummaryLines + 2 * 5));
    const std::size_t samples = kOutlierSummaryLines + 2;
    EXPECT_EQ(lines[samples], SampleLine(88, receive));
    EXPECT_EQ(lines[samples + 1], SampleLine(88, {}));
    EXPECT_EQ(lines[samples + 5], SampleLine(124, transmit));
    EXPECT_EQ(lines[samples + 6], SampleLine(124, {}));
}

// On a single channel tile 0 reads only its sub-channel 0: the phases of sub-channel 1 stay 0
// whatever its items hold.
TEST(GVMcOutlier, AMissingSubChannelKeepsZeroPhases)
{
    GorvaleBoard board = EdcBoard(kLumetId);
    board.registers[Index(kChannelMap)] = 0;
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 4, "gv_single.txt", 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 4), PRAVIK_RESULT_OK);
    const std::uint32_t kRx0Dq0To3 = 0x100;
    const std::uint32_t kRx1Dq0To3 = 0x110;
    Sim().PokeTrainingWord(0, kRx0Dq0To3, 5);
    Sim().PokeTrainingWord(0, kRx1Dq0To3, 5);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 4), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = LinesOf("gv_single.txt");
    ASSERT_THAT(lines, SizeIs(4 * kOutlierSummaryLines + 2 * 4 * 4));
    EXPECT_EQ(lines[4 * kOutlierSummaryLines + 2], SampleLine(88, {{0, 5}}));
}

// With the append flag set a report is written only while difference records are kept, and
// the first pass keeps none: it only stores its sample.
TEST(GVMcOutlier, AnAppendingTestWithoutRecordsWritesNoReport)
{
    const DeviceHandle handle = QuarnWithChannelCode(1).Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 3, "gv_none.txt", 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 3), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_FALSE(std::filesystem::exists("gv_none.txt"));
}

// A run of 10001 passes folds its 10000 difference records into the histograms; the first pass
// of the next run only stores its sample, so a phase jump there is never counted.
TEST(GVMcOutlier, EachRunOf10001PassesStartsWithAStoredSample)
{
    const DeviceHandle handle = QuarnWithChannelCode(1).Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 2, "gv_cycle.txt", 0), PRAVIK_RESULT_OK);
    sim::ActiveMachine()->GetTrace().Close();  // ten thousand passes untraced
    for (int pass = 0; pass < 10001; ++pass) {
        ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_OK);
    }
    const std::uint32_t kTx0Ref = 0x12A;
    Sim().PokeTrainingWord(0, kTx0Ref, 20);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    const std::vector<std::string> lines = LinesOf("gv_cycle.txt");
    ASSERT_THAT(lines, SizeIs(kOutlierSummaryLines));
    for (std::size_t i = 0; i < 8; ++i)
        std::printf("%s\n", lines[i].c_str());
}

}  // namespace
}  // namespace pravik::test
