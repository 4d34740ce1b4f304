// The Yarrel outlier test on simulated Yarrel DDR3 and GDDR5 boards: the MCDs a capture selects
// and reads by the channel map and remap, the phase words of each MCD's DCT bank, the drift of
// every lane against its WCK or CK reference, the blocks of 10,001 captures and the report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "pravik/families/yarrel/yarrel_mc_outlier.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/outlier_report.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

constexpr std::uint32_t kInOrder = 0xFAC688;
// The heading lines of an MCD's records in a report with them; each record adds two lines.
constexpr std::size_t kRecordLines = 6;

YarrelBoard OutlierBoard(YarrelMemory memory, std::uint32_t code, std::uint32_t remap)
{
    YarrelBoard board = YarrelApuBoard(memory);
    board.block["mc_registers"] = {{"0x801", code << 12}, {"0x802", remap}};
    return board;
}

class YROutlier : public YarrelBoards {
protected:
    CYarrelGraphicsDevice& Start(std::uint32_t code, std::uint32_t remap = kInOrder)
    {
        return StartedYarrel(OutlierBoard(GetParam(), code, remap));
    }
    static sim::YarrelDramControllerBlocks& Dram()
    {
        return YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>();
    }
    // The line of an MCD's first receive or transmit record in a report of two records.
    static std::size_t ReceiveRecord(std::uint32_t mcd, std::size_t records = 2)
    {
        return 4 * kOutlierSummaryLines + mcd * (records + 3) + 2;
    }
    static std::size_t TransmitRecord(std::uint32_t mcd, std::size_t records = 2)
    {
        return ReceiveRecord(mcd, records) + 4 * (records + 3);
    }
    static void PokePhase(std::uint32_t mcd, std::uint32_t index, std::uint32_t value)
    {
        Dram().Function2().PokeIndexed(kYrBankOfMcd[mcd], index, value);
    }
    // Captures and ends a test with the detail flag; the report's lines.
    static std::vector<std::string> Report(CGraphicsDevice& device, const std::string& file,
                                           int captures, void (*between)(int capture))
    {
        {
            CYarrelMcOutlier outlier(&device, file, true);
            for (int capture = 0; capture < captures; ++capture) {
                between(capture);
                EXPECT_TRUE(outlier.BuildOutlierTable());
            }
        }
        return LinesOf(file);
    }
};

struct SelectCase {
    std::uint32_t code;
    std::uint32_t remap;
    std::vector<std::uint32_t> mcdSelects;  // of the MCDs read, then of the end
    std::vector<std::uint32_t> mcConfigs;
};

class YROutlierSelect : public testing::TestWithParam<std::tuple<YarrelMemory, SelectCase>> {};

// Each present MCD is selected (MC_CONFIG, MCD select, its DCT) before its words are read; a
// capture ends with every MCD selected for writes and the DCT of MCD 0 with all-MCD writes.
TEST_P(YROutlierSelect, ACaptureSelectsThePresentMcds)
{
    const auto& [memory, c] = GetParam();
    CYarrelGraphicsDevice& device = StartedYarrel(OutlierBoard(memory, c.code, c.remap));
    YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>().Function1().SetDword(
        kYrDctSelect, 0x205);
    CYarrelMcOutlier outlier(&device, "yr_select.txt", false);
    const std::size_t line = TraceLines().size();
    EXPECT_TRUE(outlier.BuildOutlierTable());
    EXPECT_EQ(RegisterWrites(kYrTileSelect, line), c.mcdSelects);
    EXPECT_EQ(RegisterWrites(kYrMcConfig, line), c.mcConfigs);
    EXPECT_EQ(YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>().Function1().Dword(
                  kYrDctSelect),
              0x282u)
        << "bit 9 kept, bit 0 cleared";
}

INSTANTIATE_TEST_SUITE_P(
    Boards, YROutlierSelect,
    testing::Combine(kYarrelBoards,
                     testing::Values(SelectCase{3,
                                                kInOrder,
                                                {0x001, 0x102, 0x204, 0x308, 0x03F},
                                                {0x01, 0x12, 0x24, 0x38, 0x0F}},
                                     // Channels 2 and 3 absent: MCD 1 is not read.
                                     SelectCase{3,
                                                ChannelRemap({0, 1, 4, 5, 6, 7, 0, 1}),
                                                {0x001, 0x204, 0x308, 0x03F},
                                                {0x01, 0x24, 0x38, 0x0F}},
                                     SelectCase{1, kInOrder, {0x001, 0x03F}, {0x01, 0x0F}},
                                     // Codes 4 and up count no channel.
                                     SelectCase{4, kInOrder, {0x03F}, {0x0F}},
                                     SelectCase{9, kInOrder, {0x03F}, {0x0F}})));

// Between the first two captures MCD 0's data lane 0 (62 to 0) and its byte's TX WCK (1 to 3)
// move alike, the TX CK 0 goes from 63 to 0 and the RX WCK 1 of D1 by 32; MCD 2's RX data
// lane 5 moves by 7. The third capture moves nothing.
TEST_P(YROutlier, TheDriftOfEveryLaneAgainstItsReference)
{
    CYarrelGraphicsDevice& device = Start(3);
    const std::vector<std::string> lines = Report(device, "yr_phases.txt", 3, [](int capture) {
        const bool moved = capture > 0;
        PokePhase(0, 0x100, moved ? 0 : 62);
        PokePhase(0, 0x12A, moved ? 3 : 1);
        PokePhase(0, 0x12B, moved ? 0 : 63);
        PokePhase(0, 0x11A, moved ? 32u << 8 : 0);
        PokePhase(2, 0x101, moved ? 7u << 8 : 0);
    });
    // Receive: per sub-channel Dq 0-31, Dbi 32-35, Wck 36-39, Edc 40-43.
    // The D0 lanes of byte 0 but lane 0 (and its DBI and EDC) drift 2 against the TX WCK.
    std::map<std::size_t, std::uint32_t> receive0 = {{32, 2}, {40, 2}, {44 + 37, 32}};
    SetLanes(receive0, 1, 7, 2);
    const std::map<std::size_t, std::uint32_t> receive2 = {{5, 7}};
    // Transmit: Dq 0-31, Dbi 32-35, Wck 36-39, Edc 40-43, Ck 44-45, Adr 46-53, ACmd 54-57,
    // Cmd 58-61. The lanes of byte 0 drift 2 against the WCK, which moved 2 itself; the address
    // lanes 0, 1, 4, 5 and the command lanes of CK 0 by 1, as CK 0 did.
    std::map<std::size_t, std::uint32_t> transmit0;
    SetLanes(transmit0, 0, 7, 2);
    transmit0[32] = 2;
    transmit0[36] = 2;
    transmit0[40] = 2;
    transmit0[44] = 1;
    for (const std::size_t lane : {46, 47, 50, 51, 54, 55, 58, 59}) {
        transmit0[lane] = 1;
    }
    ASSERT_THAT(lines, SizeIs(4 * (kOutlierSummaryLines + kRecordLines + 2 * 2)));
    EXPECT_EQ(lines[ReceiveRecord(0)], SampleLine(88, receive0));
    EXPECT_EQ(lines[ReceiveRecord(0) + 1], SampleLine(88, {}));
    EXPECT_EQ(lines[TransmitRecord(0)], SampleLine(124, transmit0));
    EXPECT_EQ(lines[ReceiveRecord(1)], SampleLine(88, {}));
    EXPECT_EQ(lines[ReceiveRecord(2)], SampleLine(88, receive2));
    EXPECT_EQ(lines[TransmitRecord(2)], SampleLine(124, {}));
}

// One channel, remapped to channel 1: MCD 0 reads only its D1 phases, its D0 entries stay 0.
TEST_P(YROutlier, OnlyThePresentSubChannelIsDecoded)
{
    CYarrelGraphicsDevice& device = Start(0, ChannelRemap({1, 0, 0, 0, 0, 0, 0, 0}));
    const std::vector<std::string> lines = Report(device, "yr_half.txt", 2, [](int capture) {
        PokePhase(0, 0x100, capture == 0 ? 0 : 5);
        PokePhase(0, 0x110, capture == 0 ? 0 : 5);
    });
    ASSERT_THAT(lines, SizeIs(4 * (kOutlierSummaryLines + kRecordLines + 2)));
    EXPECT_EQ(lines[ReceiveRecord(0, 1)], SampleLine(88, {{44, 5}}));
}

// The 10,001st capture writes the report of the block's 10,000 records and drops them; the next
// capture only sets the reference, so the end has nothing left to write.
TEST_P(YROutlier, EachBlockOf10001CapturesReportsAndStartsAgain)
{
    CYarrelGraphicsDevice& device = Start(0, 0);
    std::filesystem::remove("yr_block.txt");
    std::size_t reported = 0;
    {
        CYarrelMcOutlier outlier(&device, "yr_block.txt", true);
        sim::ActiveMachine()->GetTrace().Close();  // ten thousand captures untraced
        for (int capture = 0; capture < 10000; ++capture) {
            ASSERT_TRUE(outlier.BuildOutlierTable());
        }
        EXPECT_FALSE(std::filesystem::exists("yr_block.txt"));
        ASSERT_TRUE(outlier.BuildOutlierTable());
        reported = LinesOf("yr_block.txt").size();
        EXPECT_EQ(reported, 4 * (kOutlierSummaryLines + kRecordLines + 2 * 10000));
        PokePhase(0, 0x12A, 20);
        ASSERT_TRUE(outlier.BuildOutlierTable());
    }
    EXPECT_THAT(LinesOf("yr_block.txt"), SizeIs(reported));
}

// Without the report per block the end writes the one report even of no capture; with it and
// no record, the end writes nothing.
TEST_P(YROutlier, TheEndReportsOnlyWhatIsDue)
{
    CYarrelGraphicsDevice& device = Start(3);
    std::filesystem::remove("yr_end.txt");
    std::filesystem::remove("yr_none.txt");
    {
        CYarrelMcOutlier outlier(&device, "yr_end.txt", false);
    }
    {
        CYarrelMcOutlier outlier(&device, "yr_none.txt", true);
    }
    EXPECT_THAT(LinesOf("yr_end.txt"), SizeIs(4 * kOutlierSummaryLines));
    EXPECT_FALSE(std::filesystem::exists("yr_none.txt"));
}

INSTANTIATE_TEST_SUITE_P(Boards, YROutlier, kYarrelBoards, YarrelBoardName);

}  // namespace
}  // namespace pravik::test
