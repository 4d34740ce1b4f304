// The EDC exports over the Varrow EDC control on simulated Varrow GDDR5 boards: the tiles of the
// channel codes (at most four), the fourteen counters of a tile, the event choice, the latch
// with its error rates, the reset, the quality-check, training and failure fields,
// error injection and the training time; every call gives both selects back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/families/varrow/varrow_edc_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/varrow/vr_edc_boards.h"
#include "tests/support/edc_queries.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

using namespace vr_edc;

constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kSeqEventsHigh = 0xAFD;
constexpr std::uint32_t kErrorInjection = 0xACB;
constexpr std::uint32_t kTrainingMax = 0x3FF5C;
// The export's id of a counter whose event index is past the eight events.
constexpr std::uint32_t kNoEvent = 8;

// The sequencer counters 6 to 13 in counter order.
constexpr std::uint32_t kSeqCountRegisters[] = {0xA79, 0xA7B, 0xAD9, 0xADB,
                                                0xA7A, 0xA7C, 0xADA, 0xADC};

// Sequencer counter 6 + k of the tile at base + k.
void SeedSeqCounts(std::uint32_t tile, std::uint32_t base)
{
    for (std::uint32_t k = 0; k < 8; ++k) {
        Sim().PokeMcdRegister(tile, kSeqCountRegisters[k], base + k);
    }
}

struct CodeTiles {
    std::uint32_t code;
    std::uint32_t tiles;
};

class VREDCTiles : public testing::TestWithParam<CodeTiles> {};

// A tile per two channels of the code; codes without a channel count count eight.
TEST_P(VREDCTiles, TheChannelCodeGivesTheTiles)
{
    const CodeTiles& c = GetParam();
    const DeviceHandle handle = EdcBoard(c.code).Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Tiles(handle), c.tiles);
    std::uint32_t subChannels = kUntouched;
    ASSERT_EQ(PRAVIK_MC_GetSubChannels(handle, &subChannels), PRAVIK_RESULT_OK);
    EXPECT_EQ(subChannels, 2 * c.tiles);
    ExpectSequencerTileCounts(handle);
    EXPECT_THAT(LogLines("== EDC Control =="), SizeIs(1));
    ExpectSelectsGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Codes, VREDCTiles,
                         testing::Values(CodeTiles{1, 1}, CodeTiles{2, 2}, CodeTiles{3, 4},
                                         CodeTiles{4, 1}, CodeTiles{5, 3}, CodeTiles{9, 4},
                                         CodeTiles{15, 4}));

// Code 0 is one channel and no tile: every tile operation is refused.
TEST(VREDCExports, OneChannelHasNoTile)
{
    const DeviceHandle handle = EdcBoard(0).Start();
    EXPECT_EQ(Tiles(handle), 0u);
    char text[16] = {};
    ExpectRefused(PRAVIK_EDC_GetMCTileName(handle, 0, text, sizeof text),
                  "CVarrowEDCControl::GetMCTileName() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_LatchCounters(handle, 0),
                  "VarrowEDCControl::SelectMCTile() - MC tile ID invalid");
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "vr_no_tile.txt", 0), PRAVIK_RESULT_FAILED);
}

class VREDCTooManyTiles : public testing::TestWithParam<std::uint32_t> {};

// Ten, twelve and sixteen channels would give tiles past the names, MC_CONFIG's four MCCs and
// the eight sub-channels: the board has no EDC control.
TEST_P(VREDCTooManyTiles, LeaveNoControl)
{
    const std::uint32_t code = GetParam();
    std::uint32_t tiles = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(EdcBoard(code).Start(), &tiles), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(tiles, kUntouched);
    EXPECT_THAT(LogLines("Exception occurred while setting up EDC control : "
                         "CVarrowEDCControl - channel code " +
                         std::to_string(code) + " gives more than 4 MC tiles"),
                SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(Codes, VREDCTooManyTiles, testing::Values(6u, 7u, 8u));

TEST(VREDCExports, ADdr3BoardHasNoControl)
{
    VarrowBoard board = EdcBoard();
    board.registers[Index(kSeqMisc0)] = 0x3000000Au;
    std::uint32_t tiles = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(board.Start(), &tiles), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(tiles, kUntouched);
    EXPECT_THAT(LogLines("== EDC Control =="), SizeIs(1));
}

TEST(VREDCExports, CounterNamesEventsAndProperties)
{
    const DeviceHandle handle = EdcBoard().Start();
    ExpectCounterRows(handle, 3,
                      {
                          {0, "SEQ_DRAM_WDAT_EDC", "WEDC(0:DIS 1:EN)", 1, 0},
                          {1, "ARB_REPLAY_ENABLE_WR", "Write REPLAY", 1, 1},
                          {3, "ARB_REPLAY_ENABLE_RD", "Read REPLAY", 1, 3},
                          {4, "ARB_COUNTER_0", "", 0, 0},
                          {5, "ARB_COUNTER_1", "", 0, 0},
                          {6, "SEQ_CH0_COUNTER_A", "SEQ_READ", 2, 6},
                          {7, "SEQ_CH0_COUNTER_B", "SEQ_READ_EDC", 2, 7},
                          {9, "SEQ_CH0_COUNTER_D", "SEQ_WRITE_EDC", 2, kNoEvent},
                          {12, "SEQ_CH1_COUNTER_C", "SEQ_WRITE", 2, kNoEvent},
                          {13, "SEQ_CH1_COUNTER_D", "SEQ_WRITE_EDC", 2, kNoEvent},
                      });
    EXPECT_THAT(
        LogLines("GetCounterProperty mc_tile_id = 3, counter_id = 6, index = 48, prop = 42"),
        SizeIs(1));
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetMCTileName(handle, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MCD3");
    ASSERT_EQ(PRAVIK_EDC_GetErrorRateFieldName(handle, 3, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "SEQ_ERROR_RATE_WRITE_CH1");
    ExpectRefused(PRAVIK_EDC_GetErrorRateFieldName(handle, 0, 4, text, sizeof text),
                  "CVarrowEDCControl::GetErrorRateFieldName() - Counter ID invalid");
    ExpectRefused(PRAVIK_EDC_GetCounterEventName(handle, 0, 14, text, sizeof text),
                  "CVarrowEDCControl::GetCounterName() - Counter ID invalid");
    ExpectRefused(PRAVIK_EDC_GetMCTileName(handle, 4, text, sizeof text),
                  "CVarrowEDCControl::GetMCTileName() - MC tile ID invalid");
    std::uint32_t flag = kUntouched;
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &flag), PRAVIK_RESULT_OK);
    EXPECT_EQ(flag, 0u);
    ExpectSelectsGivenBack();
}

// The construction names a sequencer event without a name by its id; the select of tile 1 holds
// 0xF in the nibble of counter 6.
TEST(VREDCExports, AnUnnamedEventIsNamedByItsId)
{
    VarrowBoard board = EdcBoard(2);
    board.block["mc"]["mcd_registers"][Index(kSeqEvents)] = {
        kStandardSeqEvents, 0xA291A29Fu, 0u, 0u, 0u, 0u};
    const DeviceHandle handle = board.Start();
    EXPECT_EQ(EventName(handle, 1, 6), "SEQ_RS_STALL");
    EXPECT_EQ(EventName(handle, 0, 6), "SEQ_READ");
}

TEST(VREDCExports, ChannelAndSubChannelNames)
{
    const DeviceHandle handle = EdcBoard().Start();
    const char* const subChannels[] = {"A0", "A1", "B0", "B1", "C0", "C1", "D0", "D1"};
    char text[8] = {};
    for (std::uint32_t s = 0; s < 8; ++s) {
        ASSERT_EQ(PRAVIK_MC_GetSubChannelName(handle, s, text, sizeof text), PRAVIK_RESULT_OK);
        EXPECT_STREQ(text, subChannels[s]) << s;
    }
    ASSERT_EQ(PRAVIK_MC_GetChannelName(handle, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "D");
    ExpectRefused(PRAVIK_MC_GetChannelName(handle, 4, text, sizeof text),
                  "VarrowEDCControl::GetMCChannelName() - MC channel ID invalid");
    ExpectRefused(PRAVIK_MC_GetSubChannelName(handle, 8, text, sizeof text),
                  "VarrowEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
}

// Event 17 on counter 6 writes 1 into its nibble and its fifth bit into bit 8 of the high
// select, in a restart of the counters, on its tile only; the property and the reported event
// index stay.
TEST(VREDCExports, AnEventChoiceProgramsItsTileOnly)
{
    const DeviceHandle handle = EdcBoard().Start();
    testing::internal::CaptureStdout();
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 1, 6, 17), PRAVIK_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Before counter_id =6, counter.prop =42, event_id = 11\n"
              "After counter_id =6, counter.prop =42, event_id = 11\n");
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEvents), 0xA291A291u) << "17 is 1 below";
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEventsHigh), 1u << 8);
    EXPECT_EQ(Sim().PeekMcdRegister(0, kSeqEventsHigh), 0u);
    EXPECT_EQ(EventName(handle, 1, 6), "SEQ_ACT_COMMAND");
    EXPECT_EQ(Property(handle, 1, 6), 2u);
    EXPECT_EQ(EventId(handle, 1, 6), 6u);
    EXPECT_EQ(RegisterWrites(kSeqCounterControl), (std::vector<std::uint32_t>{0x80000000u, 0}));
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 13, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekMcdRegister(2, kSeqEvents), 0x3291A291u);
    ExpectSelectsGivenBack();
}

// Counters 0 to 5 take no event (the control says no, the export does not fail) and get no
// write but the selects; an event past 21 on a sequencer counter is refused with the selects
// given back and nothing changed.
TEST(VREDCExports, RefusedEventsChangeNothing)
{
    const DeviceHandle handle = EdcBoard().Start();
    for (const std::uint32_t counter : {0u, 3u, 4u, 5u}) {
        const std::size_t from = TraceLines().size();
        EXPECT_EQ(PRAVIK_EDC_SetEventID(handle, 2, counter, 1), PRAVIK_RESULT_OK) << counter;
        EXPECT_THAT(RegisterWrites(kSeqEvents, from), IsEmpty());
        EXPECT_THAT(RegisterWrites(kSeqCounterControl, from), IsEmpty());
        ExpectSelectsGivenBack();
    }
    for (const std::uint32_t event : {22u, 31u}) {
        EXPECT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 6, event), PRAVIK_RESULT_FAILED) << event;
        ExpectSelectsGivenBack();
    }
    EXPECT_THAT(LogLines("CVarrowEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID"),
                SizeIs(2));
    EXPECT_THAT(RegisterWrites(kSeqEvents), IsEmpty());
    EXPECT_THAT(RegisterWrites(kSeqEventsHigh), IsEmpty());
    EXPECT_EQ(EventName(handle, 2, 6), "SEQ_READ");
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 4, 6, 1),
                  "CVarrowEDCControl::SetEventID() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 0, 14, 1),
                  "CVarrowEDCControl::SetEventID() - Counter ID invalid");
}

// The flags come from MC_SEQ_DRAM_2 bits 5/6 and MC_ARB_REPLAY bits 1/0; counters 4 and 5 are
// never latched.
TEST(VREDCExports, TheLatchTakesTheFlagsOfItsTile)
{
    VarrowBoard board = EdcBoard();
    board.block["mc"]["mcd_registers"]["2599"] = {0, 0x40, 0, 0, 0, 0};  // MC_SEQ_DRAM_2
    board.block["mc"]["mcd_registers"]["2547"] = {0, 0x2, 0, 0, 0, 0};   // MC_ARB_REPLAY
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    const std::uint64_t expected[] = {0, 1, 1, 0, 0, 0};
    for (std::uint32_t counter = 0; counter < 6; ++counter) {
        EXPECT_EQ(Counter(handle, 1, counter), expected[counter]) << counter;
    }
}

TEST(VREDCExports, ErrorRatesOfEachHalfAndDirection)
{
    const DeviceHandle handle = EdcBoard().Start();
    for (std::uint32_t k = 0; k < 8; ++k) {
        Sim().PokeMcdRegister(1, kSeqCountRegisters[k], kErrorRateCounts[k]);
    }
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    ExpectErrorRatesOfTheCounts(handle, 1);
    double rate = -1.0;
    ExpectRefused(PRAVIK_EDC_ReadErrorRateField(handle, 1, 4, &rate),
                  "CVarrowEDCControl::ReadErrorRateField() - Counter ID invalid");
}

// A reset clears the sums of every tile, pulses the counter reset of its tile with the other
// control bits kept, and sets the standard events where they are not.
TEST(VREDCExports, AResetZeroesEveryTileAndRestartsOne)
{
    VarrowBoard board = EdcBoard();
    board.block["mc"]["mcd_registers"][Index(kSeqEvents)] = {kStandardSeqEvents, 0, 0, 0, 0, 0};
    const DeviceHandle handle = board.Start();
    for (std::uint32_t tile = 0; tile < 2; ++tile) {
        SeedSeqCounts(tile, 10);
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
    }
    Sim().PokeIndex(kSeqCounterControl, 0xC0000123);
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, 0, 6), 0u);
    EXPECT_EQ(Counter(handle, 1, 6), 0u);
    EXPECT_EQ(RegisterWrites(kSeqCounterControl),
              (std::vector<std::uint32_t>{0x80000123u, 0x123u}));
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEvents), kStandardSeqEvents);
    EXPECT_EQ(Sim().PeekMcdRegister(1, 0xA79), 0u) << "restarted";
    EXPECT_EQ(Sim().PeekMcdRegister(0, 0xA79), 10u);
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(RegisterWrites(kSeqEvents), SizeIs(1)) << "tile 0 holds the standard events";
    ExpectSelectsGivenBack();

    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    SeedSeqCounts(0, 10);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 0), PRAVIK_RESULT_OK);
    ExpectRefused(PRAVIK_EDC_ResetCounters(handle, 4),
                  "VarrowEDCControl::SelectMCTile() - MC tile ID invalid");
    EXPECT_EQ(Counter(handle, 0, 6), 10u) << "a refused reset keeps the records";
}

TEST(VREDCExports, QualityCheckTrainingAndFailureFields)
{
    VarrowBoard board = EdcBoard();
    board.block["mc"]["training_words"] = {{"0", {0, 0x00010000, 0, 0, 0, 0}},
                                           {"5", {0, 0, 0x12345678, 0, 0, 0}},
                                           {"7", {0, 0, 0, 0xDEADBEEF, 0, 0}},
                                           {"8", {0, 0x002A0503, 0, 0, 0, 0}},
                                           {"11", {0, 0xABCD0000u, 0, 0, 0, 0}}};
    const DeviceHandle handle = board.Start();
    std::uint32_t value = kUntouched;
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 1, 3, 0x1FF), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 1, 3, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 255u);
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 2, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u) << "bit 16 alone";
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 2, 2, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(2, 0), 0x01010000u);

    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 1, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x2Au);
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 2, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0x34u);
    ASSERT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 2, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(2, 5), 0x12005678u);
    struct Case {
        std::uint32_t subChannel;
        std::uint32_t kind;
        std::uint32_t value;
    };
    // Sub-channel 3 is half 1 of tile 1: bits 15:8 of item 8.
    for (const Case c : {Case{2, 1, 3}, Case{3, 1, 5}, Case{7, 2, 0xDEADBEEF}, Case{3, 3, 0xA},
                         Case{2, 3, 0xC}, Case{3, 4, 0xB}, Case{2, 4, 0xD}}) {
        ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, c.subChannel, c.kind, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.value) << c.subChannel << " " << c.kind;
    }
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 3, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(1, 11), 0x0BCD0000u) << "EDC bits of the odd half";
    const std::size_t field = TraceLines().size();
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(1, 8), 0x002A0003u);
    EXPECT_EQ(RegisterReads(0xA92, field), 1u) << "a field is read, changed and written";
    const std::size_t from = TraceLines().size();
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 7, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(3, 7), 0u);
    EXPECT_EQ(RegisterReads(0xA92, from), 0u) << "written without a read";
    value = kUntouched;
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, 8, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("VarrowEDCControl::SelectMCTile() - MC tile ID invalid"), SizeIs(1));
    EXPECT_EQ(value, kUntouched);
    ExpectSelectsGivenBack();
}

// The setters write every tile's half of 0xACB; the getters read tile 0's field bits 9:0 as
// bits 14:5 of the interval.
TEST(VREDCExports, InjectionRoundTripOnEveryTile)
{
    VarrowBoard board = EdcBoard();
    board.block["mc"]["mcd_registers"][Index(kErrorInjection)] = 0x0000ABCDu;
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(handle, 0, 0x7FE0, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        EXPECT_EQ(Sim().PeekMcdRegister(tile, kErrorInjection), 0x000007FFu) << tile;
    }
    EXPECT_EQ(Sim().PeekMcdRegister(4, kErrorInjection), 0x0000ABCDu) << "four tiles only";
    std::uint32_t interval = 0;
    std::uint32_t half = 0;
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &interval, &half), PRAVIK_RESULT_OK);
    EXPECT_EQ(interval, 0x7FE0u);
    EXPECT_EQ(half, 1u);
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 0x60, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekMcdRegister(3, kErrorInjection), 0x000707FFu);
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &interval, &half), PRAVIK_RESULT_OK);
    EXPECT_EQ(interval, 0x60u);
    EXPECT_EQ(half, 1u);
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 0xFFFE0, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &interval, &half), PRAVIK_RESULT_OK);
    EXPECT_EQ(interval, 0x7FE0u) << "only the field's low ten bits read back";
    EXPECT_EQ(half, 0u);
    ExpectSelectsGivenBack();
}

struct TrainingCase {
    std::uint16_t referenceClock;
    std::uint32_t clockGenerator;
    std::uint32_t tickNs;
};

class VREDCTrainingTime : public testing::TestWithParam<TrainingCase> {};

// The SMU's count as it is and the tick of the reference clock, divided by 4 when the clock
// generator's bit 1 says so.
TEST_P(VREDCTrainingTime, TheCountAndTheTickOfTheReferenceClock)
{
    const TrainingCase& c = GetParam();
    VarrowBoard board = EdcBoard();
    board.image = VarrowImage(kVarrowId, c.referenceClock);
    board.block["smc_registers"] = {{"0x3FF5C", 100}, {"0xC05001A0", c.clockGenerator}};
    const DeviceHandle handle = board.Start();
    std::uint32_t time = 0;
    std::uint32_t tick = 0;
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &tick), PRAVIK_RESULT_OK);
    EXPECT_EQ(tick, c.tickNs);
    EXPECT_EQ(time, 100u);
    EXPECT_THAT(LogLines("MCLK_TRAINING_MAX = 100"), SizeIs(1));
    ASSERT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PeekSmc(kTrainingMax), 0u);
}

INSTANTIATE_TEST_SUITE_P(Clocks, VREDCTrainingTime,
                         testing::Values(TrainingCase{2700, 0, 37}, TrainingCase{2700, 0x2, 148},
                                         TrainingCase{2700, 0x1, 37}, TrainingCase{1000, 0, 100}));

// A reference clock that divides to 0 gives no tick: the query fails with an Error line and
// leaves the outputs.
TEST(VREDCExports, ATrainingTickOfAZeroClockFails)
{
    VarrowBoard board = EdcBoard();
    board.image = VarrowImage(kVarrowId, 3);
    board.block["smc_registers"] = {{"0x3FF5C", 100}, {"0xC05001A0", 0x2}};
    const DeviceHandle handle = board.Start();
    std::uint32_t time = kUntouched;
    std::uint32_t tick = kUntouched;
    EXPECT_NE(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &tick), PRAVIK_RESULT_OK);
    EXPECT_THAT(LogLines("CVarrowEDCControl::GetMaxTrainigTime() - reference clock 3 too low for "
                         "the training-time unit"),
                SizeIs(1));
    EXPECT_EQ(time, kUntouched);
    EXPECT_EQ(tick, kUntouched);
}

// The control gives back both selects it found when it goes.
TEST(VREDCControl, ItsEndGivesBackTheSelectsItFound)
{
    ASSERT_NE(EdcBoard().Start(), 0u);
    {
        CVarrowEDCControl control(&VarrowBoard::Device(), 4);
        Sim().PokeIndex(kMcConfig, 0x11);
        Sim().PokeIndex(kMcdSelect, 0x101);
    }
    ExpectSelectsGivenBack();
}

}  // namespace
}  // namespace pravik::test
