// The Orlin outlier test through the outlier exports on a simulated Orlin board: the phase
// training words captured per present MCD and sub-channel, the distances of each lane against
// its clock reference as the detail dump shows them, and the batches of 10,000 records in runs
// of 10,001.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pravik/device/mc_outlier.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAreArray;
using testing::SizeIs;

constexpr std::uint32_t kSharedChannelMap = 2049;
constexpr std::uint32_t kSharedChannelRemap = 2050;
constexpr std::uint32_t kTrainingIndex = 2705;
constexpr std::uint32_t kMcds = 4;
constexpr std::size_t kSummaryLines = 54;

// Channels entries: the count as bits 13:12 of the channel map, the entries in the remap.
DeviceHandle StartWithChannels(const std::vector<std::uint32_t>& entries)
{
    std::uint32_t code = 0;
    while ((1u << code) < entries.size()) {
        ++code;
    }
    std::uint32_t remap = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        remap |= entries[i] << (3 * i);
    }
    return OrlinMcBoard({{std::to_string(kSharedChannelMap), code << 12},
                         {std::to_string(kSharedChannelRemap), remap}})
        .Start();
}

// The training word whose fields are the phases, each with bits 7:6 set (not part of a phase).
std::uint32_t PhaseWord(std::uint32_t f0, std::uint32_t f1, std::uint32_t f2, std::uint32_t f3)
{
    return 0xC0C0C0C0u | f0 | (f1 << 8) | (f2 << 16) | (f3 << 24);
}

// Every phase word of the MCD: field f of word w holds (w + f + 7 m) mod 64.
void SeedPhases(std::uint32_t mcd)
{
    for (std::uint32_t w = 256; w < 320; ++w) {
        const auto phase = [&](std::uint32_t f) { return (w + f + 7 * mcd) % 64; };
        TamselBoard::Registers().PokeTrainingWord(
            mcd, w, PhaseWord(phase(0), phase(1), phase(2), phase(3)));
    }
}

// Field f of the MCD's training word w set to the phase.
void SetPhase(std::uint32_t mcd, std::uint32_t w, unsigned f, std::uint32_t phase)
{
    const std::uint32_t word = TamselBoard::Registers().PeekTrainingWord(mcd, w);
    TamselBoard::Registers().PokeTrainingWord(mcd, w,
                                              (word & ~(0x3Fu << (8 * f))) | (phase << (8 * f)));
}

std::uint32_t Phase(std::uint32_t mcd, std::uint32_t w, unsigned f)
{
    return (TamselBoard::Registers().PeekTrainingWord(mcd, w) >> (8 * f)) & 0x3F;
}

void Capture(DeviceHandle handle, std::uint32_t id, std::uint32_t runs = 1)
{
    for (std::uint32_t i = 0; i < runs; ++i) {
        ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, id), PRAVIK_RESULT_OK);
    }
}

// Where the dump's sample lines show a lane: transmit or receive lines, and the column.
std::pair<bool, std::size_t> Column(OutlierGroup group, std::uint32_t lane)
{
    const std::uint32_t g = static_cast<std::uint32_t>(group);
    const std::uint32_t first = g < 8 ? 0 : 8;
    std::size_t column = lane;
    for (std::uint32_t before = first; before < g; ++before) {
        column += OutlierLanes(static_cast<OutlierGroup>(before));
    }
    return {g >= 8, column};
}

// The distances of the dump's only record, by MCD, group and lane.
class DumpedRecord {
public:
    explicit DumpedRecord(const std::string& file) : m_lines(LinesOf(file))
    {
        EXPECT_THAT(m_lines, SizeIs(kMcds * kSummaryLines + 2 * kMcds * 4)) << "one record";
    }

    std::uint32_t At(std::uint32_t mcd, OutlierGroup group, std::uint32_t lane) const
    {
        const auto [transmit, column] = Column(group, lane);
        const std::size_t line = kMcds * kSummaryLines + (transmit ? kMcds * 4 : 0) + mcd * 4 + 2;
        std::istringstream values(m_lines.at(line));
        std::uint32_t value = 0;
        for (std::size_t i = 0; i <= column; ++i) {
            values >> value;
        }
        return value;
    }

private:
    std::vector<std::string> m_lines;
};

using Expected = std::map<std::pair<OutlierGroup, std::uint32_t>, std::uint32_t>;

// Every lane of the MCD's record is as expected, 0 where nothing is.
void ExpectDistances(const DumpedRecord& record, std::uint32_t mcd, const Expected& expected)
{
    for (std::uint32_t g = 0; g < kOutlierGroups; ++g) {
        const auto group = static_cast<OutlierGroup>(g);
        for (std::uint32_t lane = 0; lane < OutlierLanes(group); ++lane) {
            const auto found = expected.find({group, lane});
            EXPECT_EQ(record.At(mcd, group, lane), found == expected.end() ? 0 : found->second)
                << "MCD " << mcd << ", group " << g << ", lane " << lane;
        }
    }
}

void Expect(Expected& expected, OutlierGroup group, std::uint32_t firstLane, std::uint32_t lanes,
            std::uint32_t distance)
{
    for (std::uint32_t lane = firstLane; lane < firstLane + lanes; ++lane) {
        expected[{group, lane}] = distance;
    }
}

TEST(OrlinMcOutlier, TheFirstRunOfACycleOnlySetsTheReference)
{
    const DeviceHandle handle = StartWithChannels({0, 1, 2, 3});
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "once.txt", 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 2, "twice.txt", 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 3, "none.txt", 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 2, "again.txt", 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 4), PRAVIK_RESULT_FAILED);
    Capture(handle, 1);
    Capture(handle, 2, 2);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_FALSE(std::filesystem::exists("once.txt")) << "no record, and the flag set";
    EXPECT_FALSE(std::filesystem::exists("again.txt"));
    EXPECT_THAT(LinesOf("none.txt"), SizeIs(kMcds * kSummaryLines)) << "the summary alone";
    ExpectDistances(DumpedRecord("twice.txt"), 0, {});
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_FAILED) << "ended";
}

// Channels 0-3 are both sub-channels of MCDs 0 and 1; MCDs 2 and 3 are neither selected nor
// read, and their phases count as zero whatever their words hold.
TEST(OrlinMcOutlier, EachLaneMovesAgainstItsClockReference)
{
    const DeviceHandle handle = StartWithChannels({0, 1, 2, 3});
    for (std::uint32_t mcd = 0; mcd < kMcds; ++mcd) {
        SeedPhases(mcd);
    }
    SetPhase(0, 258, 1, 62);  // Rx0Dq lane 9
    SetPhase(0, 314, 2, 62);  // Tx1Wck lane 2
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 5, "moves.txt", 1), PRAVIK_RESULT_OK);
    const std::size_t selects = RegisterWrites(kMcConfig).size();
    const std::size_t indices = RegisterWrites(kTrainingIndex).size();
    Capture(handle, 5);
    const std::vector<std::uint32_t> allSelects = RegisterWrites(kMcConfig);
    EXPECT_THAT(std::vector<std::uint32_t>(allSelects.begin() + selects, allSelects.end()),
                ElementsAreArray({0x01u, 0x12u, 0x0Fu}));
    std::vector<std::uint32_t> order;
    for (std::uint32_t w = 256; w < 320; ++w) {
        if ((w >= 267 && w <= 271) || (w >= 283 && w <= 287)) {
            continue;
        }
        order.push_back(w);
    }
    for (auto [first, second] : {std::pair{265u, 266u}, {281u, 282u}, {297u, 298u}, {313u, 314u}}) {
        std::swap(*std::find(order.begin(), order.end(), first),
                  *std::find(order.begin(), order.end(), second));
    }
    ASSERT_THAT(order, SizeIs(54));
    std::vector<std::uint32_t> twice = order;
    twice.insert(twice.end(), order.begin(), order.end());
    const std::vector<std::uint32_t> allIndices = RegisterWrites(kTrainingIndex);
    EXPECT_THAT(std::vector<std::uint32_t>(allIndices.begin() + indices, allIndices.end()),
                ElementsAreArray(twice));

    // A DQ lane and its WCK reference both 5 steps on: the lane did not move, the other lanes
    // of its byte and the lanes on the same WCK did.
    SetPhase(0, 288, 0, Phase(0, 288, 0) + 5);  // Tx0Dq lane 0
    SetPhase(0, 298, 0, Phase(0, 298, 0) + 5);  // Tx0Wck lane 0
    SetPhase(0, 258, 1, 1);                     // Rx0Dq lane 9 alone, 62 to 1
    SetPhase(0, 314, 2, 1);                     // the reference Tx1Wck lane 2, 62 to 1
    SetPhase(0, 299, 1, Phase(0, 299, 1) + 7);  // Tx0Ck lane 1
    TamselBoard::Registers().PokeTrainingWord(
        0, 300, TamselBoard::Registers().PeekTrainingWord(0, 300) ^ 0xC0);
    for (std::uint32_t w = 256; w < 320; ++w) {
        TamselBoard::Registers().PokeTrainingWord(2, w, PhaseWord(w % 64, 1, 2, 3));
    }
    Capture(handle, 5);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);

    using G = OutlierGroup;
    Expected mcd0;
    Expect(mcd0, G::Tx0Dq, 1, 7, 5);
    Expect(mcd0, G::Rx0Dq, 0, 8, 5);
    Expect(mcd0, G::Tx0Wck, 0, 1, 5);
    for (G group : {G::Rx0Dbi, G::Rx0Edc, G::Tx0Dbi, G::Tx0Edc}) {
        Expect(mcd0, group, 0, 1, 5);
    }
    Expect(mcd0, G::Rx0Dq, 9, 1, 3);
    Expect(mcd0, G::Tx1Wck, 2, 1, 3);
    Expect(mcd0, G::Tx1Dq, 16, 8, 3);
    Expect(mcd0, G::Rx1Dq, 16, 8, 3);
    for (G group : {G::Rx1Dbi, G::Rx1Edc, G::Tx1Dbi, G::Tx1Edc}) {
        Expect(mcd0, group, 2, 1, 3);
    }
    Expect(mcd0, G::Tx0Ck, 1, 1, 7);
    for (std::uint32_t lane : {2u, 3u, 6u, 7u}) {
        Expect(mcd0, G::Tx0Adr, lane, 1, 7);
    }
    Expect(mcd0, G::Tx0ACmd, 2, 2, 7);
    Expect(mcd0, G::Tx0Cmd, 2, 2, 7);
    const DumpedRecord record("moves.txt");
    ExpectDistances(record, 0, mcd0);
    for (std::uint32_t mcd = 1; mcd < kMcds; ++mcd) {
        ExpectDistances(record, mcd, {});
    }
}

// Channels 0 and 3: D0 of MCD 0 and D1 of MCD 1. Every phase one step on shows in the
// self-referenced groups of the present halves only.
TEST(OrlinMcOutlier, AnAbsentSubChannelCapturesZeroPhases)
{
    const DeviceHandle handle = StartWithChannels({0, 3});
    SeedPhases(0);
    SeedPhases(1);
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 0, "halves.txt", 1), PRAVIK_RESULT_OK);
    Capture(handle, 0);
    for (std::uint32_t mcd : {0u, 1u}) {
        for (std::uint32_t w = 256; w < 320; ++w) {
            for (unsigned f = 0; f < 4; ++f) {
                SetPhase(mcd, w, f, (Phase(mcd, w, f) + 1) % 64);
            }
        }
    }
    Capture(handle, 0);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    using G = OutlierGroup;
    Expected mcd0;
    Expect(mcd0, G::Rx0Wck, 0, 4, 1);
    Expect(mcd0, G::Tx0Wck, 0, 4, 1);
    Expect(mcd0, G::Tx0Ck, 0, 2, 1);
    Expected mcd1;
    Expect(mcd1, G::Rx1Wck, 0, 4, 1);
    Expect(mcd1, G::Tx1Wck, 0, 4, 1);
    Expect(mcd1, G::Tx1Ck, 0, 2, 1);
    const DumpedRecord record("halves.txt");
    ExpectDistances(record, 0, mcd0);
    ExpectDistances(record, 1, mcd1);
}

std::size_t LineCount(const std::string& file)
{
    std::ifstream in(file);
    std::size_t count = 0;
    for (std::string line; std::getline(in, line);) {
        ++count;
    }
    return count;
}

// The summary row of lanes 0-3 of Tx0's first DQ byte.
std::string FirstByteRow(const std::string& file)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Tx0DqB0L", 0) == 0) {
            return line;
        }
    }
    return "";
}

// 10,001 runs on MCD 0 alone whose Tx0 WCK lane 0 moves 7 steps every run: each of the 10,000
// records counts the first DQ byte's lanes in the range 6-9.
void RunOneCycle(DeviceHandle handle, std::uint32_t id)
{
    sim::ActiveMachine()->GetTrace().Close();
    for (std::uint32_t run = 0; run < CMcOutlier::kReportPeriod; ++run) {
        SetPhase(0, 298, 0, run % 2 == 0 ? 10 : 17);
        ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, id), PRAVIK_RESULT_OK);
    }
}

const std::string kSevens = "Tx0DqB0L" + [] {
    std::string cells;
    for (int lane = 0; lane < 4; ++lane) {
        cells += "     0 10000     0     0     0";
    }
    return cells;
}();

TEST(OrlinMcOutlier, EachCycleHandsTenThousandRecordsToTheDump)
{
    const DeviceHandle handle = StartWithChannels({0});
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "batches.txt", 1), PRAVIK_RESULT_OK);
    RunOneCycle(handle, 1);
    ASSERT_TRUE(std::filesystem::exists("batches.txt")) << "dumped at the end of the cycle";
    const std::size_t lines = kMcds * kSummaryLines + 2 * kMcds * (3 + 10000);
    EXPECT_EQ(LineCount("batches.txt"), lines);
    EXPECT_EQ(FirstByteRow("batches.txt"), kSevens);
    Capture(handle, 1);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(LineCount("batches.txt"), lines) << "the list was emptied: no dump at the end";
    std::filesystem::remove("batches.txt");
}

TEST(OrlinMcOutlier, WithoutTheFlagEachCycleAddsToTheCounts)
{
    const DeviceHandle handle = StartWithChannels({0});
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "counts.txt", 0), PRAVIK_RESULT_OK);
    RunOneCycle(handle, 1);
    EXPECT_FALSE(std::filesystem::exists("counts.txt"));
    Capture(handle, 1);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(LineCount("counts.txt"), kMcds * kSummaryLines);
    EXPECT_EQ(FirstByteRow("counts.txt"), kSevens);
}

}  // namespace
}  // namespace pravik::test
