// The EDC exports over the Gorvale EDC control on simulated Gorvale GDDR5 boards: the tiles of
// each chip, the fourteen counters of a tile with their event tables, the event choice, the
// latch with its error rates, the reset, the quality-check, training and failure
// fields, error injection and the training time; every call gives the selects back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/families/gorvale/gv_edc_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/gorvale/gorvale_smc_blocks.h"
#include "tests/families/gorvale/gv_edc_boards.h"
#include "tests/support/edc_queries.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::SizeIs;

using namespace gv_edc;

constexpr std::uint32_t kPerfMonitorControl = 0x9F6;
constexpr std::uint32_t kArbCount0 = 0x9F8;
constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kSeqEventsHigh = 0xAFD;
constexpr std::uint32_t kErrorInjection = 0xACB;
// The export's id of a counter whose event index is past the arbiter's table.
constexpr std::uint32_t kNoEvent = 8;

// Counters 4 to 13 in counter order.
constexpr std::uint32_t kCountRegisters[] = {0x9F8, 0x9F9, 0xA79, 0xA7B, 0xAD9,
                                             0xADB, 0xA7A, 0xA7C, 0xADA, 0xADC};

struct ChipTiles {
    GorvaleBoard board;
    std::uint32_t tiles;
};

class GVEDCTiles : public testing::TestWithParam<ChipTiles> {};

TEST_P(GVEDCTiles, EachChipHasItsTiles)
{
    const ChipTiles& c = GetParam();
    const DeviceHandle handle = c.board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Tiles(handle), c.tiles);
    std::uint32_t channels = 0;
    ASSERT_EQ(PRAVIK_MC_GetSubChannels(handle, &channels), PRAVIK_RESULT_OK);
    EXPECT_EQ(channels, 2 * c.tiles);
    ExpectSequencerTileCounts(handle);
    EXPECT_THAT(LogLines("== EDC Control =="), SizeIs(1));
}

// Quarn and Ziben count a tile per two memory channels; sixteen channels count as twelve.
INSTANTIATE_TEST_SUITE_P(
    Chips, GVEDCTiles,
    testing::Values(ChipTiles{EdcBoard(kBorrakId), 6}, ChipTiles{EdcBoard(kLumetId), 4},
                    ChipTiles{EdcBoard(kOstrelId), 2}, ChipTiles{QuarnWithChannelCode(2), 2},
                    ChipTiles{QuarnWithChannelCode(7), 6}, ChipTiles{QuarnWithChannelCode(8), 6},
                    ChipTiles{QuarnWithChannelCode(15), 6}, ChipTiles{EdcBoard(kZibenId), 6}));

TEST(GVEDCExports, OnlyAGddr5BoardHasTheControl)
{
    GorvaleBoard board = EdcBoard();
    board.registers[Index(kSeqMisc0)] = 0x3000000Au;
    std::uint32_t tiles = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(board.Start(), &tiles), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(tiles, kUntouched);
}

// Borrak selects its tiles through the MCD select alone.
TEST(GVEDCExports, BorrakNeverWritesMcConfig)
{
    const DeviceHandle handle = EdcBoard(kBorrakId).Start();
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 5), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 64, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 1, 4, 3), PRAVIK_RESULT_OK);
    EXPECT_THAT(RegisterWrites(kMcConfig), IsEmpty());
    EXPECT_THAT(RegisterWrites(kMcdSelect), Contains(0x520u));
    EXPECT_EQ(RegisterWrites(kMcdSelect).back(), kInitialMcdSelect);
}

TEST(GVEDCExports, LumetSelectsBothWaysAndRefusesTileFive)
{
    const DeviceHandle handle = EdcBoard(kLumetId).Start();
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 3), PRAVIK_RESULT_OK);
    EXPECT_THAT(RegisterWrites(kMcConfig), Contains(0x38u));
    EXPECT_THAT(RegisterWrites(kMcdSelect), Contains(0x308u));
    ExpectSelectsGivenBack();
    char text[16] = {};
    ExpectRefused(PRAVIK_EDC_GetMCTileName(handle, 5, text, sizeof text),
                  "CGVEDCControl::GetMCTileName() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_LatchCounters(handle, 5),
                  "GVEDCControl::SelectMCTile() - MC tile ID invalid");
    ASSERT_EQ(PRAVIK_EDC_GetMCTileName(handle, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MCD3");
}

TEST(GVEDCExports, CounterNamesEventsAndProperties)
{
    const DeviceHandle handle = EdcBoard().Start();
    ExpectCounterRows(handle, 0,
                      {
                          {0, "SEQ_DRAM_WDAT_EDC", "WEDC(0:DIS 1:EN)", 1, 0},
                          {3, "ARB_REPLAY_ENABLE_RD", "Read REPLAY", 1, 3},
                          {4, "ARB_COUNTER_0", "ARB_RCNT_CH0", 4, 4},
                          {5, "ARB_COUNTER_1", "EVENT ID = 0x12", 2, 5},
                          {6, "SEQ_CH0_COUNTER_A", "SEQ_READ", 2, 6},
                          {7, "SEQ_CH0_COUNTER_B", "SEQ_READ_EDC", 2, 7},
                          {9, "SEQ_CH0_COUNTER_D", "SEQ_WRITE_EDC", 2, kNoEvent},
                          {12, "SEQ_CH1_COUNTER_C", "SEQ_WRITE", 2, kNoEvent},
                      });
    EXPECT_THAT(LogLines("GetCounterProperty mc_tile_id = 0, counter_id = 5, index = 5, prop = 22"),
                SizeIs(1));
    EXPECT_THAT(LogLines("GetCounterProperty mc_tile_id = 0, counter_id = 4, index = 4, prop = 24"),
                SizeIs(1));
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetErrorRateFieldName(handle, 3, 2, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "SEQ_ERROR_RATE_READ_CH1");
    ExpectRefused(PRAVIK_EDC_GetErrorRateFieldName(handle, 0, 4, text, sizeof text),
                  "CGVEDCControl::GetErrorRateFieldName() - Counter ID invalid");
    ExpectRefused(PRAVIK_EDC_GetCounterEventName(handle, 0, 14, text, sizeof text),
                  "CGVEDCControl::GetCounterName() - Counter ID invalid");
    std::uint32_t flag = kUntouched;
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &flag), PRAVIK_RESULT_OK);
    EXPECT_EQ(flag, 0u);
    ExpectSelectsGivenBack();
}

TEST(GVEDCExports, ChannelAndSubChannelNames)
{
    const DeviceHandle handle = EdcBoard(kBorrakId).Start();
    const char* const subChannels[] = {"A0", "A1", "B0", "B1", "C0", "C1",
                                       "E1", "D0", "D1", "F0", "F1", "E0"};
    char text[8] = {};
    for (std::uint32_t s = 0; s < 12; ++s) {
        ASSERT_EQ(PRAVIK_MC_GetSubChannelName(handle, s, text, sizeof text), PRAVIK_RESULT_OK);
        EXPECT_STREQ(text, subChannels[s]) << s;
    }
    ASSERT_EQ(PRAVIK_MC_GetChannelName(handle, 5, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "F");
    ExpectRefused(PRAVIK_MC_GetChannelName(handle, 6, text, sizeof text),
                  "GVEDCControl::GetMCChannelName() - MC channel ID invalid");
    ExpectRefused(PRAVIK_MC_GetSubChannelName(handle, 12, text, sizeof text),
                  "GVEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
}

TEST(GVEDCExports, AnEventChoiceProgramsItsTileOnly)
{
    const DeviceHandle handle = EdcBoard().Start();
    testing::internal::CaptureStdout();
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 1, 6, 17), PRAVIK_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Before counter_id =6, counter.prop =42, event_id = 11\n"
              "After counter_id =6, counter.prop =42, event_id = 11\n");
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEvents), kStandardSeqEvents) << "event 17 is 1 below";
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEventsHigh), 1u << 8);
    EXPECT_EQ(Sim().PeekMcdRegister(0, kSeqEvents), kStandardSeqEvents);
    EXPECT_EQ(EventName(handle, 1, 6), "SEQ_ACT_COMMAND");
    EXPECT_EQ(RegisterWrites(kPerfMonitorControl).back(), 0x1FFF000u);
    EXPECT_EQ(RegisterWrites(kSeqCounterControl), (std::vector<std::uint32_t>{0x80000000u, 0}));

    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 4, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(EventId(handle, 2, 4), 2u);
    EXPECT_EQ(EventName(handle, 2, 4), "ARB_WCNT_CH0");
    EXPECT_EQ(Property(handle, 2, 4), 4u);
    EXPECT_EQ(Sim().PeekMcdRegister(2, kArbEvents), 17u << 18);
    ExpectSelectsGivenBack();

    const std::size_t eventWrites = RegisterWrites(kArbEvents).size();
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 2, 1), PRAVIK_RESULT_OK) << "the control says no";
    ExpectSelectsGivenBack();
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 2, 4, 8),
                  "CGVEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    EXPECT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 6, 22), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("CGVEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID"), SizeIs(2));
    EXPECT_EQ(RegisterWrites(kArbEvents).size(), eventWrites);
    EXPECT_EQ(Sim().PeekIndex(kMcdSelect), 0x204u) << "a refused event leaves its tile selected";
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 4, 4, 1),
                  "CGVEDCControl::SetEventID() - MC tile ID invalid");
}

// Counts of a tile: counter n from 4 on at base + n.
void SeedCounts(std::uint32_t tile, std::uint32_t base)
{
    for (std::uint32_t k = 0; k < 10; ++k) {
        Sim().PokeMcdRegister(tile, kCountRegisters[k], base + 4 + k);
    }
}

TEST(GVEDCExports, ErrorRatesOfEachChannelAndDirection)
{
    const DeviceHandle handle = EdcBoard().Start();
    for (std::uint32_t k = 0; k < 8; ++k) {
        Sim().PokeMcdRegister(1, kCountRegisters[2 + k], kErrorRateCounts[k]);
    }
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    ExpectErrorRatesOfTheCounts(handle, 1);
    double rate = -1.0;
    ExpectRefused(PRAVIK_EDC_ReadErrorRateField(handle, 1, 4, &rate),
                  "CGVEDCControl::ReadErrorRateField() - Counter ID invalid");
}

TEST(GVEDCExports, AResetZeroesEveryTileAndRestartsOne)
{
    GorvaleBoard board = EdcBoard();
    board.block["mc"]["mcd_registers"][Index(kSeqEvents)] = {kStandardSeqEvents, 0, 0, 0, 0, 0};
    const DeviceHandle handle = board.Start();
    for (std::uint32_t tile = 0; tile < 2; ++tile) {
        SeedCounts(tile, 10);
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
    }
    Sim().PokeIndex(kSeqCounterControl, 0xC0000123);
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, 0, 6), 0u);
    EXPECT_EQ(RegisterWrites(kSeqCounterControl),
              (std::vector<std::uint32_t>{0x80000123u, 0x123u}));
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEvents), kStandardSeqEvents);
    EXPECT_EQ(Sim().PeekMcdRegister(1, kArbCount0), 0u) << "restarted by 0x9F6";
    EXPECT_EQ(Sim().PeekMcdRegister(0, kArbCount0), 14u);
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 0), PRAVIK_RESULT_OK);
    EXPECT_THAT(RegisterWrites(kSeqEvents), SizeIs(1)) << "tile 0 holds the standard events";
    ExpectSelectsGivenBack();

    SeedCounts(0, 10);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 0), PRAVIK_RESULT_OK);
    ExpectRefused(PRAVIK_EDC_ResetCounters(handle, 4),
                  "GVEDCControl::SelectMCTile() - MC tile ID invalid");
    EXPECT_EQ(Counter(handle, 0, 6), 16u) << "a refused reset keeps the records";
}

TEST(GVEDCExports, QualityCheckTrainingAndFailureFields)
{
    GorvaleBoard board = EdcBoard(kBorrakId);
    board.block["mc"]["training_words"] = {{"0", {0, 0x00010000, 0, 0, 0, 0}},
                                           {"5", {0, 0, 0x12345678, 0, 0, 0}},
                                           {"7", {0, 0, 0, 0xDEADBEEF, 0, 0}},
                                           {"8", {0, 0, 0, 0, 0x002A0503, 0}},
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
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 2, 2, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(2, 0), 0u) << "only bit 0 of the enable counts";

    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 4, 1, &value), PRAVIK_RESULT_OK);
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
    for (const Case c : {Case{8, 1, 3}, Case{9, 1, 5}, Case{7, 2, 0xDEADBEEF}, Case{3, 3, 0xA},
                         Case{2, 3, 0xC}, Case{3, 4, 0xB}, Case{2, 4, 0xD}}) {
        ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, c.subChannel, c.kind, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.value) << c.subChannel << " " << c.kind;
    }
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 3, 3), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(1, 11), 0x0BCD0000u) << "EDC bits of the odd half";
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 9, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(4, 8), 0x002A0003u);
    ASSERT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 4, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(4, 8), 0x00000003u);
    value = kUntouched;
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, 12, 1, &value), PRAVIK_RESULT_FAILED);
    EXPECT_THAT(LogLines("GVEDCControl::SelectMCTile() - MC tile ID invalid"), SizeIs(1));
    EXPECT_EQ(value, kUntouched);
}

// All fifteen bits of each injection field read back (the narrower read would lose the top five).
TEST(GVEDCExports, InjectionOnEveryTileReadFromTileZero)
{
    GorvaleBoard board = QuarnWithChannelCode(2);
    board.block["mc"]["mcd_registers"][Index(kErrorInjection)] = 0x0000ABCDu;
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 0x60, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t tile = 0; tile < 2; ++tile) {
        EXPECT_EQ(Sim().PeekMcdRegister(tile, kErrorInjection), 0x0007ABCDu) << tile;
    }
    EXPECT_EQ(Sim().PeekMcdRegister(2, kErrorInjection), 0x0000ABCDu) << "two tiles only";
    std::uint32_t setting = 0;
    std::uint32_t enable = 0;
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x60u);
    EXPECT_EQ(enable, 1u);
    ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(handle, 0, 31, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekMcdRegister(1, kErrorInjection), 0x00070001u);
    for (const std::uint32_t wide : {0x8000u, 0xFFFE0u}) {
        ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(handle, 0, wide, 0), PRAVIK_RESULT_OK);
        ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &setting, &enable),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(setting, wide);
        EXPECT_EQ(enable, 0u);
    }
    ExpectSelectsGivenBack();
}

TEST(GVEDCExports, TheLongestTrainingInPeriodsOfTheReferenceClock)
{
    GorvaleBoard board = EdcBoard();
    board.image = GorvaleBoard::Image(kLumetId, 2700);
    const std::uint32_t limit = sim::GorvaleSmcBlocks::kSoftRegisters + 0x6C;
    board.block["smc_ram"] = {{Index(limit), 100}};
    const DeviceHandle handle = board.Start();
    std::uint32_t time = 0;
    std::uint32_t period = 0;
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &period), PRAVIK_RESULT_OK);
    EXPECT_EQ(period, 37u);
    EXPECT_EQ(time, 3700u);
    EXPECT_THAT(LogLines("MCLK_SWITCH_MAX = 100"), SizeIs(1));
    Sim().PokeIndex(0x198, 0x2);
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &period), PRAVIK_RESULT_OK);
    EXPECT_EQ(period, 148u) << "a quarter of the clock";
    ASSERT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().Blocks<sim::GorvaleSmcBlocks>().Memory().Read(limit), 0u);
}

// The control gives back both selects it found when it goes.
TEST(GVEDCControl, ItsEndGivesBackTheSelectsItFound)
{
    ASSERT_NE(EdcBoard().Start(), 0u);
    {
        CGVEDCControl control(&GorvaleBoard::Device(), 4);
        Sim().PokeIndex(kMcConfig, 0x11);
        Sim().PokeIndex(kMcdSelect, 0x101);
    }
    ExpectSelectsGivenBack();
}

}  // namespace
}  // namespace pravik::test
