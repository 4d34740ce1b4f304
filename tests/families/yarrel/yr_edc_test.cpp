// The EDC exports over the Yarrel EDC control on simulated Yarrel DDR3 and GDDR5 boards: four
// tiles of fourteen counters, the names, the latch of each tile's DCT bank with its error rates
// and fold, the reset, the event choice, error injection, the quality-check and training words,
// the training time and the end of the outlier captures; every call gives the DCT select,
// MC_CONFIG and the MCD select back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pravik/device/controls/edc_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/pravik_register.h"
#include "pravik/platform/sim/yarrel/yarrel_dram_controller_blocks.h"
#include "tests/families/yarrel/yarrel_board.h"
#include "tests/support/captured_stdout.h"
#include "tests/support/edc_queries.h"
#include "tests/support/mc_board_test.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::SizeIs;

constexpr std::uint32_t kEdcEnables = 0xC9C;
constexpr std::uint32_t kReplayEnables = 0x9F3;
constexpr std::uint32_t kSeqControl = 0xDDC;
constexpr std::uint32_t kSeqEvents = 0xDE0;
constexpr std::uint32_t kSeqEventsHigh = 0xFF4;
constexpr std::uint32_t kInjection = 0xF2C;
constexpr std::uint32_t kCapture = 0xF9C;
constexpr std::uint32_t kStandardEvents = 0xA291A291;
// The DCT bank of each tile: its ChannelCode {2, 0, 6, 4} in bits 2:1.
constexpr std::uint32_t kBankOfTile[] = {1, 0, 3, 2};
// The sequencer counters 6 to 13 in counter order.
constexpr std::uint32_t kSeqCounters[] = {0xDE4, 0xDEC, 0xF64, 0xF6C, 0xDE8, 0xDF0, 0xF68, 0xF70};

class YREdc : public McBoardTest<YarrelBoard, YarrelBoards> {
protected:
    void SetUp() override
    {
        YarrelBoard board = Board();
        board.block["d18f2"] = {{"0xDE0", kStandardEvents}};
        handle = board.Start();
        ASSERT_NE(handle, 0u);
        ASSERT_EQ(Tiles(handle), 4u);
    }
    static sim::YarrelDramControllerBlocks& Dram()
    {
        return YarrelBoard::Registers().Blocks<sim::YarrelDramControllerBlocks>();
    }
    static CEDCControl& Control() { return *YarrelBoard::Device().GetEDCControl(); }
    static std::uint32_t F2(std::uint32_t tile, std::uint32_t reg)
    {
        return Dram().Function2().Peek(kBankOfTile[tile], reg);
    }
    static void SetF2(std::uint32_t tile, std::uint32_t reg, std::uint32_t value)
    {
        Dram().Function2().Poke(kBankOfTile[tile], reg, value);
    }
    static void SetIndexed(std::uint32_t tile, std::uint32_t index, std::uint32_t value)
    {
        Dram().Function2().PokeIndexed(kBankOfTile[tile], index, value);
    }
    static void SetSeqCounts(std::uint32_t tile, const std::uint32_t (&counts)[8])
    {
        for (std::uint32_t k = 0; k < 8; ++k) {
            SetF2(tile, kSeqCounters[k], counts[k]);
        }
    }
    // Odd values in the three selection registers, which every operation gives back.
    void SetOddSelection() const
    {
        Dram().Function1().SetDword(kYrDctSelect, 0x284);
        SetReg(kYrMcConfig, 0x21);
        SetReg(kYrTileSelect, 0x204);
    }
    void ExpectOddSelection() const
    {
        EXPECT_EQ(Dram().Function1().Dword(kYrDctSelect), 0x284u);
        EXPECT_EQ(Reg(kYrMcConfig), 0x21u);
        EXPECT_EQ(Reg(kYrTileSelect), 0x204u);
    }
};

TEST_P(YREdc, FourTilesOfFourteenCountersAndTheirNames)
{
    ExpectSequencerTileCounts(handle);
    EXPECT_THAT(LogLines("== EDC Control =="), SizeIs(1));
    // The DCT select keeps bits 7 and 9 set and bit 0 clear from the construction on.
    EXPECT_EQ(Dram().Function1().Dword(kYrDctSelect) & 0x281, 0x280u);
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        EXPECT_EQ(TileName(handle, tile), "MCD" + std::to_string(tile));
    }
    EXPECT_EQ(Control().GetMCChannels(), 4u);
    const char* const subChannels[] = {"A0", "A1", "B0", "B1", "C0", "C1", "D0", "D1"};
    for (std::uint32_t s = 0; s < 8; ++s) {
        EXPECT_EQ(Control().GetMCChannelName(s / 2),
                  std::string(1, static_cast<char>('A' + s / 2)));
        EXPECT_EQ(Control().GetMCSubChannelName(s), subChannels[s]);
    }
    EXPECT_THROW(Control().GetMCChannelName(4), std::range_error);
    EXPECT_THROW(Control().GetMCSubChannelName(8), std::range_error);
    ExpectCounterRows(handle, 2,
                      {{0, "SEQ_DRAM_WDAT_EDC", "WEDC(0:DIS 1:EN)", 1, 0},
                       {3, "ARB_REPLAY_ENABLE_RD", "Read REPLAY", 1, 3},
                       {4, "ARB_COUNTER_0", "", 0, 4},
                       {5, "ARB_COUNTER_1", "", 0, 5},
                       {6, "SEQ_CH0_COUNTER_A", "SEQ_READ", 2, 6},
                       {7, "SEQ_CH0_COUNTER_B", "SEQ_READ_EDC", 2, 7}});
    EXPECT_EQ(Control().GetCounterProperty(1, 13), 0x42u);
    std::uint32_t id = 0;
    ASSERT_TRUE(Control().GetEventID(1, 13, &id));
    EXPECT_EQ(id, 13u);
    EXPECT_EQ(Control().GetCounterEventName(1, 13), "SEQ_WRITE_EDC");
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetErrorRateFieldName(handle, 3, 2, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "SEQ_ERROR_RATE_READ_CH1");
    uint32_t bug = 7;
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &bug), PRAVIK_RESULT_OK);
    EXPECT_EQ(bug, 0u);

    struct Refusal {
        ExportResult result;
        const char* text;
    };
    std::uint64_t value = 0;
    double rate = 0;
    const Refusal refusals[] = {
        {PRAVIK_EDC_GetMCTileName(handle, 4, text, sizeof text),
         "CYarrelEDCControl::GetMCTileName() - MC tile ID invalid"},
        {PRAVIK_EDC_ReadCounter(handle, 0, 14, &value),
         "CYarrelEDCControl::ReadCounter() - Counter ID invalid"},
        {PRAVIK_EDC_ReadErrorRateField(handle, 0, 4, &rate),
         "CYarrelEDCControl::ReadErrorRateField() - Counter ID invalid"},
        {PRAVIK_EDC_GetCounterEventName(handle, 4, 0, text, sizeof text),
         "CYarrelEDCControl::GetCounterName() - MC tile ID invalid"},
        {PRAVIK_EDC_LatchCounters(handle, 4),
         "YarrelEDCControl::SelectMCTile() - MC tile ID invalid"},
        {PRAVIK_EDC_SetEventID(handle, 0, 14, 1),
         "CYarrelEDCControl::SetEventID() - Counter ID invalid"},
    };
    for (const Refusal& r : refusals) {
        ExpectRefused(r.result, r.text);
    }
}

TEST_P(YREdc, ALatchTakesTheTilesBankAndGivesTheSelectionBack)
{
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        const std::uint32_t counts[8] = {1000 * (tile + 1), tile, 1, 2, 3, 4, 5, 6};
        SetSeqCounts(tile, counts);
        SetF2(tile, kEdcEnables, tile == 2 ? 0x20 : 0x40);
        Dram().PokeMc(tile, kReplayEnables, tile == 2 ? 1 : 2);
    }
    SetOddSelection();
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
        ExpectOddSelection();
        EXPECT_EQ(Counter(handle, tile, 6), 1000u * (tile + 1)) << tile;
        EXPECT_EQ(Counter(handle, tile, 7), tile) << tile;
        EXPECT_EQ(Counter(handle, tile, 13), 6u) << tile;
        EXPECT_EQ(Counter(handle, tile, 4), 0u) << "no hardware";
        // WEDC, write replay, REDC, read replay.
        const bool two = tile == 2;
        EXPECT_EQ(Counter(handle, tile, 0), two ? 1u : 0u) << tile;
        EXPECT_EQ(Counter(handle, tile, 1), two ? 0u : 1u) << tile;
        EXPECT_EQ(Counter(handle, tile, 2), two ? 0u : 1u) << tile;
        EXPECT_EQ(Counter(handle, tile, 3), two ? 1u : 0u) << tile;
    }
    // 5 read errors of 1000 reads: 0.5 %; none without reads.
    SetSeqCounts(1, {1000, 5, 0, 7, 0, 3, 50, 1});
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_DOUBLE_EQ(Rate(handle, 1, 0), 0.5);
    EXPECT_EQ(Rate(handle, 1, 1), 0.0);
    EXPECT_EQ(Rate(handle, 1, 2), 0.0);
    EXPECT_DOUBLE_EQ(Rate(handle, 1, 3), 2.0);
    SetSeqCounts(3, kErrorRateCounts);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 3), PRAVIK_RESULT_OK);
    ExpectErrorRatesOfTheCounts(handle, 3);
}

TEST_P(YREdc, ACountFromTheFoldThresholdFoldsAllEightAndRestartsThem)
{
    struct FoldCase {
        std::uint32_t count;
        bool folds;
    };
    for (const FoldCase c : {FoldCase{0xBFFFFFFF, false}, FoldCase{0xC0000000, true}}) {
        ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 2), PRAVIK_RESULT_OK);
        SetSeqCounts(2, {10, 1, 20, 2, 30, 3, 40, c.count});
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
        EXPECT_EQ(Counter(handle, 2, 6), 10u);
        EXPECT_EQ(Counter(handle, 2, 13), c.count);
        EXPECT_THAT(LogLines("CYarrelEDCControl::LatchCounters(2 ) - overflow occurred"),
                    SizeIs(c.folds ? 1 : 0));
        EXPECT_EQ(F2(2, kSeqCounters[0]), c.folds ? 0u : 10u) << "the reset pulse";
    }
    EXPECT_THAT(LogLines("CYarrelEDCControl::LatchCounters(2) - event "), SizeIs(8));
    EXPECT_THAT(LogLines("CYarrelEDCControl::LatchCounters(2) - event 2 accum = 10"), SizeIs(1));
    EXPECT_THAT(LogLines("CYarrelEDCControl::LatchCounters(2) - event 9 accum = 3221225472"),
                SizeIs(1));
    // The accumulators stand beside the new counts.
    SetF2(2, kSeqCounters[0], 5);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, 2, 6), 15u);
    EXPECT_EQ(Counter(handle, 2, 13), 0xC0000000u);
}

TEST_P(YREdc, AResetClearsEveryTileAndSetsTheStandardEvents)
{
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        SetSeqCounts(tile, {7, 7, 7, 7, 7, 7, 7, 7});
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
    }
    SetF2(1, kSeqEvents, 0x12345678);
    SetF2(1, kSeqControl, 0x40000123);
    SetOddSelection();
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    ExpectOddSelection();
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        EXPECT_EQ(Counter(handle, tile, 6), 0u) << tile;
    }
    EXPECT_EQ(F2(1, kSeqEvents), kStandardEvents);
    EXPECT_EQ(F2(1, kSeqControl), 0x123u) << "bits 31:30 cleared after the pulse";
    EXPECT_EQ(F2(1, kSeqCounters[3]), 0u);
    EXPECT_EQ(F2(0, kSeqCounters[3]), 7u) << "another tile's hardware keeps counting";
}

TEST_P(YREdc, AnEventGoesToItsNibbleAndBitFour)
{
    SetF2(3, kSeqEventsHigh, 0x5);
    SetOddSelection();
    const std::size_t start = TraceLines().size();
    const std::string out = CapturedStdout([&] { ASSERT_TRUE(Control().SetEventID(3, 9, 17)); });
    ExpectOddSelection();
    EXPECT_EQ(RegisterWrites(kYrTileSelect, start).size(), 2u) << "the tile selected, given back";
    EXPECT_EQ(F2(3, kSeqEvents), (kStandardEvents & ~0xF000u) | 0x1000u);
    EXPECT_EQ(F2(3, kSeqEventsHigh), 0x805u);
    EXPECT_EQ(F2(3, kSeqControl), 0u);
    EXPECT_EQ(out,
              "Before counter_id =9, counter.prop =42, event_id = 11\n"
              "After counter_id =9, counter.prop =42, event_id = 11\n");
    EXPECT_EQ(Control().GetCounterEventName(3, 9), "SEQ_ACT_COMMAND");
    std::uint32_t id = 0;
    ASSERT_TRUE(Control().GetEventID(3, 9, &id));
    EXPECT_EQ(id, 9u);
    EXPECT_FALSE(Control().SetEventID(3, 2, 5)) << "a flag takes no event";
    ExpectOddSelection();

    // A bad event is refused before the tile is selected: no select is written.
    const std::size_t before = TraceLines().size();
    try {
        Control().SetEventID(3, 9, 22);
        ADD_FAILURE() << "event 22 taken";
    } catch (const std::range_error& error) {
        EXPECT_STREQ(error.what(),
                     "CYarrelEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    }
    EXPECT_TRUE(RegisterWrites(kYrTileSelect, before).empty());
    EXPECT_TRUE(RegisterWrites(kYrMcConfig, before).empty());
    ExpectOddSelection();
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 3, 9, 22),
                  "CYarrelEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    ExpectOddSelection();
    EXPECT_EQ(Control().GetCounterEventName(3, 9), "SEQ_ACT_COMMAND");
}

TEST_P(YREdc, InjectionIsSetOnEveryTileAndReadBackFromTileZero)
{
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        SetF2(tile, kInjection, 0xFFFF0000u | (0xBEE0 + tile));
    }
    SetOddSelection();
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 0x1234, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        EXPECT_EQ(F2(tile, kInjection), (0x91u << 17) | (1u << 16) | (0xBEE0 + tile)) << tile;
    }
    std::uint32_t setting = 0;
    std::uint32_t enable = 0;
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x1220u);
    EXPECT_EQ(enable, 1u);
    ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(handle, 0, 0x1234, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(F2(2, kInjection), (0x91u << 17) | (1u << 16) | 0x123u);
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x1220u);
    EXPECT_EQ(enable, 1u);
    // 32,768 and more do not read back: the getters take ten of the fifteen bits.
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 0x8020, 0), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x20u);
    EXPECT_EQ(enable, 0u);
    ExpectOddSelection();
}

TEST_P(YREdc, QualityCheckAndTrainingWordsOfEachTileAndSubChannel)
{
    struct QualityCase {
        std::uint32_t word0;
        std::uint32_t enabled;
    };
    for (const QualityCase c : {QualityCase{1u << 16, 0}, QualityCase{1u << 24, 0},
                                QualityCase{(1u << 16) | (1u << 24), 1}}) {
        SetIndexed(2, 0, c.word0);
        std::uint32_t value = kUntouched;
        ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 2, 2, &value), PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.enabled) << std::hex << c.word0;
    }
    // Tile 1 (sub-channels 2 and 3): train count 0x1234, failure counts 0x56 and 0x78.
    SetIndexed(1, 8, 0x12347856);
    SetIndexed(1, 11, 0xA5C30000);
    SetIndexed(1, 7, 0xDEADBEEF);
    struct CounterCase {
        std::uint32_t subChannel;
        std::uint32_t kind;
        std::uint32_t value;
    };
    const CounterCase counters[] = {{2, 1, 0x56}, {3, 1, 0x78}, {3, 2, 0xDEADBEEF}, {2, 3, 0xC},
                                    {2, 4, 0x3},  {3, 3, 0xA},  {3, 4, 0x5}};
    for (const CounterCase& c : counters) {
        std::uint32_t value = kUntouched;
        ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, c.subChannel, c.kind, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.value) << c.subChannel << " " << c.kind;
    }
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 1, 1, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 0x1234u);
    SetOddSelection();
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 3, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 3, 2), PRAVIK_RESULT_OK);
    ExpectOddSelection();
    EXPECT_EQ(Dram().Function2().PeekIndexed(kBankOfTile[1], 8), 0x12340056u);
    EXPECT_EQ(Dram().Function2().PeekIndexed(kBankOfTile[1], 7), 0u);
}

// The tick period of the reference clock, divided by 4 with bit 1 of the clock generator; the
// maximum is left as the caller passed it, for the family has no source of one.
TEST_P(YREdc, TheTrainingTimeGivesOnlyTheTickPeriod)
{
    struct TickCase {
        std::uint32_t clockGenerator;
        std::uint32_t tick;
    };
    for (const TickCase c : {TickCase{0, 10}, TickCase{2, 40}}) {
        YarrelBoard::Registers().Smu().Write(0xC05001A0, c.clockGenerator);
        std::uint32_t maximum = 77;
        std::uint32_t tick = kUntouched;
        ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &maximum, &tick), PRAVIK_RESULT_OK);
        EXPECT_EQ(tick, c.tick);
        EXPECT_EQ(maximum, 77u);
    }
    EXPECT_THAT(LogLines("MCLK_TRAINING_MAX = 77"), SizeIs(2));
    EXPECT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
}

TEST_P(YREdc, EndingTheCapturesClearsTheEnableWithNoneOpen)
{
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        SetF2(tile, kCapture, 0x104);
    }
    const std::uint32_t bank = Dram().SelectedBank();
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_FAILED) << "no capture open";
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_EQ(Dram().Function2().Peek(bank, kCapture), 0x4u) << "the selected DCT's";
}

// A capture needs GDDR5 and a key not open; its report waits for the capture to finish.
TEST_P(YREdc, OutlierCapturesOpenOnGddr5AndReportOnlyOnceTheCaptureIsDone)
{
    const std::uint32_t bank = Dram().SelectedBank();
    const auto capture = [bank] { return Dram().Function2().Peek(bank, kCapture); };
    if (GetParam() != YarrelMemory::kGddr5) {
        EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "outlier.txt", 0), PRAVIK_RESULT_FAILED);
        EXPECT_EQ(capture(), 0u);
        return;
    }
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "outlier.txt", 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(capture(), 0x100u);
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "outlier.txt", 0), PRAVIK_RESULT_FAILED) << "open";
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 2), PRAVIK_RESULT_FAILED) << "not open";
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_FAILED) << "not done";
    EXPECT_THAT(LogLines("the outlier capture did not finish: no report"), SizeIs(1));
    Dram().Function2().Poke(bank, kCapture, capture() | 4);
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    // The report leaves MCD 0's DCT selected: its enable is the one cleared.
    EXPECT_EQ(Dram().Function2().Peek(Dram().SelectedBank(), kCapture) & 0x100, 0u);
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 1), PRAVIK_RESULT_FAILED) << "ended";
}

INSTANTIATE_TEST_SUITE_P(Boards, YREdc, kYarrelBoards, YarrelBoardName);

class YREdcMachine : public testing::TestWithParam<const char*> {};

// The board of each Yarrel machine file counts reads in each DCT bank, with EDC and replay
// enabled.
TEST_P(YREdcMachine, TheShippedBoardLatchesItsPresetCounts)
{
    InstallShippedMachine(GetParam());
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), 0u);
    ASSERT_EQ(Tiles(handle), 4u);
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
        EXPECT_EQ(Counter(handle, tile, 6), 1000000u * (kBankOfTile[tile] + 1)) << tile;
        for (std::uint32_t flag = 0; flag < 4; ++flag) {
            EXPECT_EQ(Counter(handle, tile, flag), 1u) << tile << " " << flag;
        }
    }
    EXPECT_EQ(Counter(handle, 0, 7), 5u);
    EXPECT_DOUBLE_EQ(Rate(handle, 0, 0), 0.00025);
}

INSTANTIATE_TEST_SUITE_P(Files, YREdcMachine, testing::Values("yarrel", "yarrel_gddr5"),
                         [](const testing::TestParamInfo<const char*>& test) {
                             return std::string(test.param);
                         });

}  // namespace
}  // namespace pravik::test
