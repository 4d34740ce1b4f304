// The training, quality-check and failure fields of the EDC controls over their tiles' IO-debug
// items, on a simulated board of each layout: the MCD controls of Gorvale and Varrow and the
// tile control of Farvale. Every item of every tile holds its own word; each export reads and
// resets only its field, a field that fills its item is cleared without a read, and the selects
// are given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/families/shared/mc/edc_layout_boards.h"
#include "tests/support/edc_queries.h"
#include "tests/support/mc_io_debug.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using namespace edc_layouts;

constexpr std::uint32_t kItems = 12;

// Bits high:low of a tile's item.
struct Field {
    std::uint32_t item;
    unsigned high;
    unsigned low;
};

struct TrainingLayout {
    EdcBoard board;
    // Kinds 1 and 2 of the training counts.
    Field counts[2];
    // Kinds 1 to 4 of the quality-check counters: the failure count, the data, EDC and DBI
    // failure bits, of sub-channel 0 and of sub-channel 1 of a tile.
    Field evenCounters[4];
    Field oddCounters[4];
};

std::uint32_t TrainingWord(std::uint32_t tile, std::uint32_t item)
{
    return 0x9E3779B1u * (16 * tile + item + 1);
}

std::uint32_t FieldOf(std::uint32_t word, const Field& field)
{
    const unsigned width = field.high - field.low + 1;
    const std::uint32_t mask = width == 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    return (word >> field.low) & mask;
}

std::uint32_t Cleared(std::uint32_t word, const Field& field)
{
    return word & ~(FieldOf(0xFFFFFFFFu, field) << field.low);
}

class EDCTrainingItems : public testing::TestWithParam<TrainingLayout> {
protected:
    void SetUp() override
    {
        m_handle = GetParam().board.start(nlohmann::json::object());
        ASSERT_NE(m_handle, 0u);
        for (std::uint32_t tile = 0; tile < GetParam().board.tiles; ++tile) {
            for (std::uint32_t item = 0; item < kItems; ++item) {
                Sim().PokeTrainingWord(tile, item, TrainingWord(tile, item));
            }
        }
    }

    sim::TamselGenerationModel& Sim() const { return GetParam().board.sim(); }
    std::uint32_t LastTile() const { return GetParam().board.tiles - 1; }
    void ExpectSelectsGivenBack() { edc_layouts::ExpectSelectsGivenBack(Sim()); }

    DeviceHandle m_handle = 0;
};

TEST_P(EDCTrainingItems, EachFieldReadsItsBitsOfItsTilesItem)
{
    const TrainingLayout& layout = GetParam();
    const std::uint32_t tile = LastTile();
    std::uint32_t value = kUntouched;
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(m_handle, 1, tile, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, FieldOf(TrainingWord(tile, 4), {4, 15, 8})) << "the size";
    for (std::uint32_t kind = 1; kind <= 2; ++kind) {
        ASSERT_EQ(PRAVIK_MC_GetTrainingCount(m_handle, tile, kind, &value), PRAVIK_RESULT_OK);
        const Field& field = layout.counts[kind - 1];
        EXPECT_EQ(value, FieldOf(TrainingWord(tile, field.item), field)) << "count " << kind;
    }
    for (std::uint32_t half = 0; half < 2; ++half) {
        for (std::uint32_t kind = 1; kind <= 4; ++kind) {
            ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(m_handle, 2 * tile + half, kind, &value),
                      PRAVIK_RESULT_OK);
            const Field& field = (half == 0 ? layout.evenCounters : layout.oddCounters)[kind - 1];
            EXPECT_EQ(value, FieldOf(TrainingWord(tile, field.item), field))
                << "half " << half << " counter " << kind;
        }
    }
    ExpectSelectsGivenBack();
}

// A reset clears its field and keeps the rest of the item; a field spanning the whole item is
// written 0 without a read.
TEST_P(EDCTrainingItems, AResetClearsOnlyItsField)
{
    const TrainingLayout& layout = GetParam();
    const std::uint32_t tile = LastTile();
    const auto expectReset = [&](const Field& field, const std::string& what) {
        const bool whole = field.high == 31 && field.low == 0;
        EXPECT_EQ(Sim().PeekTrainingWord(tile, field.item),
                  Cleared(TrainingWord(tile, field.item), field))
            << what;
        Sim().PokeTrainingWord(tile, field.item, TrainingWord(tile, field.item));
        return whole ? 0u : 1u;
    };
    for (std::uint32_t kind = 1; kind <= 2; ++kind) {
        const std::size_t from = TraceLines().size();
        ASSERT_EQ(PRAVIK_MC_ResetTrainingCount(m_handle, tile, kind), PRAVIK_RESULT_OK);
        const std::size_t reads = expectReset(layout.counts[kind - 1], "count");
        EXPECT_EQ(RegisterReads(kIoDebugData, from), reads) << "count " << kind;
    }
    for (std::uint32_t half = 0; half < 2; ++half) {
        for (std::uint32_t kind = 1; kind <= 4; ++kind) {
            const std::size_t from = TraceLines().size();
            ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(m_handle, 2 * tile + half, kind),
                      PRAVIK_RESULT_OK);
            const Field& field = (half == 0 ? layout.evenCounters : layout.oddCounters)[kind - 1];
            const std::size_t reads = expectReset(field, "counter");
            EXPECT_EQ(RegisterReads(kIoDebugData, from), reads)
                << "half " << half << " kind " << kind;
        }
    }
    ExpectSelectsGivenBack();
}

// The size keeps its low eight bits in bits 15:8 of item 4; the enable sets or clears bits 16
// and 24 of item 0 by bit 0 and reads 1 only with both set.
TEST_P(EDCTrainingItems, TheSizeAndTheEnableOfTheQualityCheck)
{
    const std::uint32_t tile = LastTile();
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(m_handle, 1, tile, 0x1A5), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(tile, 4), (TrainingWord(tile, 4) & ~0xFF00u) | 0xA500u);
    Sim().PokeTrainingWord(tile, 0, 0x00010000);
    std::uint32_t value = kUntouched;
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(m_handle, 2, tile, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u) << "bit 16 alone";
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(m_handle, 2, tile, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(tile, 0), 0x01010000u);
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(m_handle, 2, tile, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(m_handle, 2, tile, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(tile, 0), 0u) << "only bit 0 of the enable counts";
    ExpectSelectsGivenBack();
}

// A tile or sub-channel past the last is refused with the value untouched and no item written.
TEST_P(EDCTrainingItems, APlacePastTheLastTileIsRefused)
{
    const std::uint32_t tiles = GetParam().board.tiles;
    std::uint32_t value = kUntouched;
    EXPECT_EQ(PRAVIK_MC_GetTrainingCount(m_handle, tiles, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckCounter(m_handle, 2 * tiles, 1, &value),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouched);
    EXPECT_EQ(PRAVIK_MC_ResetQualityCheckCounter(m_handle, 2 * tiles + 1, 2), PRAVIK_RESULT_FAILED);
    for (std::uint32_t tile = 0; tile < tiles; ++tile) {
        for (std::uint32_t item = 0; item < kItems; ++item) {
            EXPECT_EQ(Sim().PeekTrainingWord(tile, item), TrainingWord(tile, item));
        }
    }
}

// The MCD controls: the train count in the upper half of item 8, the retrain count in bits
// 23:16 of item 5, one byte of failure count a half in item 8.
constexpr Field kMcdCounts[] = {{8, 31, 16}, {5, 23, 16}};
constexpr Field kMcdEven[] = {{8, 7, 0}, {6, 31, 0}, {11, 23, 20}, {11, 19, 16}};
constexpr Field kMcdOdd[] = {{8, 15, 8}, {7, 31, 0}, {11, 31, 28}, {11, 27, 24}};
// The tile control: the whole of item 8, the upper half of item 5, the failure count a half of
// item 10.
constexpr Field kTileCounts[] = {{8, 31, 0}, {5, 31, 16}};
constexpr Field kTileEven[] = {{10, 15, 0}, {6, 31, 0}, {11, 23, 20}, {11, 19, 16}};
constexpr Field kTileOdd[] = {{10, 31, 16}, {7, 31, 0}, {11, 31, 28}, {11, 27, 24}};

TrainingLayout MakeLayout(EdcBoard board, const Field (&counts)[2], const Field (&even)[4],
                          const Field (&odd)[4])
{
    TrainingLayout layout{std::move(board), {}, {}, {}};
    std::copy(std::begin(counts), std::end(counts), layout.counts);
    std::copy(std::begin(even), std::end(even), layout.evenCounters);
    std::copy(std::begin(odd), std::end(odd), layout.oddCounters);
    return layout;
}

std::vector<TrainingLayout> Layouts()
{
    return {MakeLayout(GorvaleEdcBoard(), kMcdCounts, kMcdEven, kMcdOdd),
            MakeLayout(VarrowEdcBoard(), kMcdCounts, kMcdEven, kMcdOdd),
            MakeLayout(FarvaleEdcBoard(), kTileCounts, kTileEven, kTileOdd)};
}

INSTANTIATE_TEST_SUITE_P(Layouts, EDCTrainingItems, testing::ValuesIn(Layouts()),
                         [](const testing::TestParamInfo<TrainingLayout>& row) {
                             return std::string(row.param.board.name);
                         });

}  // namespace
}  // namespace pravik::test
