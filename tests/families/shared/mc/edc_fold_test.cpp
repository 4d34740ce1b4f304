// The fold of the EDC controls' latch on a simulated board of each layout: a count at
// 0xC0000000 or more of a folded counter adds every folded count of its tile to the records,
// logs each, restarts the tile's hardware and leaves the next latch to add the new counts; one
// below folds nothing. Every latch gives the selects back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "pravik/frame/pravik.h"
#include "tests/families/shared/mc/edc_layout_boards.h"
#include "tests/support/edc_queries.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

using namespace edc_layouts;

constexpr std::uint32_t kPerfMonitorControl = 0x9F6;
constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kTile = 2;
constexpr std::uint32_t kBase = 100;
constexpr std::uint32_t kFirstCounter = 4;
constexpr std::uint32_t kFirstSequencerCounter = 6;
constexpr std::uint32_t kLastCounter = 13;

struct FoldLayout {
    EdcBoard board;
    // The parameters of the board's memory controller.
    nlohmann::json mc;
    // The count registers of counters 4 to 13.
    std::uint32_t countRegisters[10];
    // The first counter a fold takes.
    std::uint32_t firstFolded;
    // A register a fold's restart writes last, with its value (0: none).
    std::uint32_t restartRegister;
    std::uint32_t restartValue;
};

struct FoldCase {
    const FoldLayout* layout;
    std::uint32_t counter;
    std::uint32_t count;
    bool folds;
};

std::uint32_t CountRegister(const FoldLayout& layout, std::uint32_t counter)
{
    return layout.countRegisters[counter - kFirstCounter];
}

// Counts of the tile: each folded counter at base + its number.
void SeedCounts(const FoldLayout& layout, std::uint32_t base)
{
    for (std::uint32_t counter = layout.firstFolded; counter <= kLastCounter; ++counter) {
        layout.board.sim().PokeMcdRegister(kTile, CountRegister(layout, counter), base + counter);
    }
}

class EDCFold : public testing::TestWithParam<FoldCase> {};

TEST_P(EDCFold, ACountAtTheMarkFoldsEveryCountOfTheTile)
{
    const FoldCase& c = GetParam();
    const FoldLayout& layout = *c.layout;
    const DeviceHandle handle = layout.board.start(layout.mc);
    ASSERT_NE(handle, 0u);
    sim::TamselGenerationModel& registers = layout.board.sim();
    SeedCounts(layout, kBase);
    registers.PokeMcdRegister(kTile, CountRegister(layout, c.counter), c.count);
    const std::size_t pulses = RegisterWrites(kSeqCounterControl).size();
    if (layout.restartRegister == 0) {
        EXPECT_EQ(pulses, 0u) << "the start resets no counters";
    }
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, kTile), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, kTile, c.counter), c.count);
    EXPECT_EQ(Counter(handle, kTile, 7), kBase + 7);
    const std::string owner = layout.board.owner;
    EXPECT_THAT(LogLines(owner + "::LatchCounters(2 ) - overflow occurred"),
                SizeIs(c.folds ? 1 : 0));
    EXPECT_EQ(RegisterWrites(kSeqCounterControl).size(), pulses + (c.folds ? 2 : 0));
    ExpectSelectsGivenBack(registers);
    if (!c.folds) {
        return;
    }
    // The lines number the events from counter 4 on.
    const std::string accumulated = owner + "::LatchCounters(2) - event ";
    EXPECT_THAT(LogLines(accumulated), SizeIs(kLastCounter - layout.firstFolded + 1));
    EXPECT_THAT(LogLines(accumulated + "3 accum = 107"), SizeIs(1));
    EXPECT_THAT(LogLines(accumulated + "9 accum = "), SizeIs(1));
    if (layout.restartRegister != 0) {
        EXPECT_EQ(RegisterWrites(layout.restartRegister).back(), layout.restartValue);
    } else {
        for (std::uint32_t counter = kFirstSequencerCounter; counter <= kLastCounter; ++counter) {
            EXPECT_EQ(registers.PeekMcdRegister(kTile, CountRegister(layout, counter)), 0u)
                << "the hardware of counter " << counter << " restarted";
        }
    }
    EXPECT_EQ(registers.PeekMcdRegister(1, CountRegister(layout, 7)), 0u) << "tile 1 held none";
    // The next latch adds the restarted hardware's count.
    SeedCounts(layout, 0);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, kTile), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, kTile, 7), kBase + 7 + 7);
}

constexpr std::uint32_t kArbEvents = 0x9F7;

// The tiles' registers at start: their sequencer and arbiter events.
nlohmann::json McdRegisters(nlohmann::json seqEvents, nlohmann::json arbEvents)
{
    nlohmann::json registers = nlohmann::json::object();
    if (!seqEvents.is_null()) {
        registers[Index(kSeqEvents)] = std::move(seqEvents);
    }
    if (!arbEvents.is_null()) {
        registers[Index(kArbEvents)] = std::move(arbEvents);
    }
    return {{"mcd_registers", registers}};
}

// The MCD controls read the sequencer counts in this order; Gorvale folds from counter 4 on
// (its arbiter counters too), Varrow from the sequencer's on.
const FoldLayout kGorvaleFold = {
    GorvaleEdcBoard(),
    McdRegisters(kStandardSeqEvents, {(19u << 18) | (18u << 24), 0, 0, 0, 0, 0}),
    {0x9F8, 0x9F9, 0xA79, 0xA7B, 0xAD9, 0xADB, 0xA7A, 0xA7C, 0xADA, 0xADC},
    4,
    0,
    0};
const FoldLayout kVarrowFold = {
    VarrowEdcBoard(),
    McdRegisters(kStandardSeqEvents, nullptr),
    {0x9F8, 0x9F9, 0xA79, 0xA7B, 0xAD9, 0xADB, 0xA7A, 0xA7C, 0xADA, 0xADC},
    6,
    0,
    0};
// The tile control counts in register order and restarts the performance monitor.
const FoldLayout kFarvaleFold = {
    FarvaleEdcBoard(kMorvaneId),
    McdRegisters(nullptr, {(0x13u << 18) | (0x2Au << 24), (0x19u << 18) | (0x19u << 24), 0, 0}),
    {0x9F8, 0x9F9, 0xA79, 0xA7A, 0xA7B, 0xA7C, 0xAD9, 0xADA, 0xADB, 0xADC},
    4,
    kPerfMonitorControl,
    0x01FFF000};

INSTANTIATE_TEST_SUITE_P(Counts, EDCFold,
                         testing::Values(FoldCase{&kGorvaleFold, 4, 0xBFFFFFFF, false},
                                         FoldCase{&kGorvaleFold, 4, 0xC0000000, true},
                                         FoldCase{&kGorvaleFold, 11, 0xBFFFFFFF, false},
                                         FoldCase{&kGorvaleFold, 11, 0xC0000000, true},
                                         FoldCase{&kVarrowFold, 6, 0xBFFFFFFF, false},
                                         FoldCase{&kVarrowFold, 6, 0xC0000000, true},
                                         FoldCase{&kVarrowFold, 13, 0xBFFFFFFF, false},
                                         FoldCase{&kVarrowFold, 13, 0xFFFFFFFF, true},
                                         FoldCase{&kFarvaleFold, 4, 0xBFFFFFFF, false},
                                         FoldCase{&kFarvaleFold, 4, 0xC0000000, true},
                                         FoldCase{&kFarvaleFold, 13, 0xBFFFFFFF, false},
                                         FoldCase{&kFarvaleFold, 13, 0xC0000000, true}),
                         [](const testing::TestParamInfo<FoldCase>& row) {
                             return std::string(row.param.layout->board.name) + "Counter" +
                                    std::to_string(row.param.counter) +
                                    (row.param.folds ? "Folds" : "Holds");
                         });

}  // namespace
}  // namespace pravik::test
