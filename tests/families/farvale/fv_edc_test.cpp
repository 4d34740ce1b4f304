// The EDC exports over the Farvale EDC control on simulated Farvale boards: the tiles of each
// chip group, the fourteen counters a tile banked by the MCD selection, the latch with its
// error rates, the reset, the training and quality-check words, error injection, the
// training time in SMC RAM and the outlier tests; every call gives both selects back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pravik/families/farvale/fv_edc_control.h"
#include "pravik/frame/pravik.h"
#include "tests/families/farvale/farvale_board.h"
#include "tests/support/edc_queries.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

// The select that picks a tile on each chip group tested here. For tile n the control writes (n <<
// 4) | (1 << n), for example 0x38 for tile 3.
constexpr std::uint32_t kMcConfig = 0x800;
// The second select, written on a Quist alone. Here the tile number sits from bit 8 up: (3 << 8) |
// (1 << 3) = 0x308 for tile 3.
constexpr std::uint32_t kQuistSelect = 0x828;
constexpr std::uint32_t kPerfMonitorControl = 0x9F6;
constexpr std::uint32_t kPerfMonitorEvents = 0x9F7;
// Counter 4 is read here and counter 5 from the next index.
constexpr std::uint32_t kArbCount0 = 0x9F8;
constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kSeqEvents = 0xA78;
constexpr std::uint32_t kSeqMisc0 = 0xA80;
constexpr std::uint32_t kErrorInjection = 0xACB;
// Neither starting value equals the select of a single tile, so a select that is not put back
// shows up in the comparison.
constexpr std::uint32_t kInitialMcConfig = 0x2F;
constexpr std::uint32_t kInitialQuistSelect = 0x23F;
// The export's id of a counter without an event (the control's 99).
constexpr std::uint32_t kNoEvent = 8;

// The sequencer counters of counters 6 to 13.
constexpr std::uint32_t kSequencerCounters[] = {0xA79, 0xA7A, 0xA7B, 0xA7C,
                                                0xAD9, 0xADA, 0xADB, 0xADC};

// Packs two event numbers as the register holds them, counter 4 from bit 18 and counter 5 from bit
// 24. Events(0x13, 0x2A) is 0x004C0000 | 0x2A000000 = 0x2A4C0000. Nothing is masked, so a counter
// 4 event above 0x3F would run into counter 5's field.
constexpr std::uint32_t Events(std::uint32_t counter4, std::uint32_t counter5)
{
    return (counter4 << 18) | (counter5 << 24);
}

// A board of the chip with counters (MC_SEQ_MISC0 bits 31:28 = 5) unless told otherwise; tile 0
// counts ARB RCNT_CH0 and an unnamed event 0x2A, tile 1 ARB WEDC_CH1 twice.
FarvaleBoard EdcBoard(std::uint16_t chip = kQuistId, bool counters = true)
{
    FarvaleBoard board = FarvaleChipBoard(chip);
    // The assignment replaces whatever registers the chip board preset. A test that needs more
    // adds its own after this call and before Start().
    board.registers = {{RegisterKey(kSeqMisc0), counters ? 0x5000000Au : 0x4000000Au},
                       {RegisterKey(kMcConfig), kInitialMcConfig},
                       {RegisterKey(kQuistSelect), kInitialQuistSelect}};
    // One value for each tile, in tile order. Tiles 2 and 3 hold event 0, which has no name
    // either.
    board.block["mc"]["mcd_registers"][RegisterKey(kPerfMonitorEvents)] = {
        Events(0x13, 0x2A), Events(0x19, 0x19), 0, 0};
    return board;
}

// Direct access to the state of the simulated chip, past the device and its selects; the tests use
// it once the board has started.
sim::FarvaleRegisterBlock& Sim()
{
    return FarvaleBoard::Registers();
}

// Both selects as the board started them.
void ExpectSelectsGivenBack()
{
    EXPECT_EQ(Sim().PeekIndex(kMcConfig), kInitialMcConfig);
    EXPECT_EQ(Sim().PeekIndex(kQuistSelect), kInitialQuistSelect);
}

// A chip and the number of memory tiles that its control must report.
struct ChipTiles {
    std::uint16_t chip;
    std::uint32_t tiles;
};

// Runs once for each chip group, as the tile count depends on the device ID.
class FVEDCTiles : public testing::TestWithParam<ChipTiles> {};

TEST_P(FVEDCTiles, EachChipGroupHasItsTiles)
{
    const ChipTiles& c = GetParam();
    const DeviceHandle handle = EdcBoard(c.chip).Start();
    ASSERT_NE(handle, 0u);
    std::uint32_t tiles = 0;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(handle, &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, c.tiles);
    std::uint32_t counters = 0;
    std::uint32_t fields = 0;
    std::uint32_t events = 0;
    ASSERT_EQ(PRAVIK_EDC_GetNoOfCounters(handle, &counters, &fields, &events), PRAVIK_RESULT_OK);
    EXPECT_EQ(counters, 14u);
    EXPECT_EQ(fields, 4u);
    // The eight events have the IDs 0 to 7, which leaves 8 free to mean that a counter has no
    // event.
    EXPECT_EQ(events, 8u);
    ASSERT_EQ(PRAVIK_MC_GetSubChannels(handle, &counters), PRAVIK_RESULT_OK);
    // Each tile has two sub-channels; the variable is reused here and no longer holds a count of
    // counters.
    EXPECT_EQ(counters, 2 * c.tiles);
    // Three exports have asked for the control by now, and a single banner shows that they share
    // one instance.
    EXPECT_THAT(LogLines("== EDC Control =="), SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(Chips, FVEDCTiles,
                         testing::Values(ChipTiles{kMorvaneId, 4}, ChipTiles{kQuistId, 4},
                                         ChipTiles{kFelvoId, 2}, ChipTiles{kSaquelId, 2},
                                         ChipTiles{kNambreId, 1}));

// With one tile, ID 1 is already out of range. Each export must refuse it with its own line, and
// the class prefixes in those lines differ, so they are matched as logged.
TEST(FVEDCExports, ANambreHasOneTile)
{
    const DeviceHandle handle = EdcBoard(kNambreId).Start();
    char text[16] = {};
    ASSERT_EQ(PRAVIK_EDC_GetMCTileName(handle, 0, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "MCD0");
    ExpectRefused(PRAVIK_EDC_GetMCTileName(handle, 1, text, sizeof text),
                  "CFVEDCControl::GetMCTileName() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_LatchCounters(handle, 1),
                  "FVEDCControl::SelectMCTile() - MC tile ID invalid");
    // The sentinel shows later that the failed call left the caller's variable alone.
    std::uint32_t value = kUntouched;
    // Sub-channels map to tiles by halves: 3 / 2 = 1, a tile this chip lacks.
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, 3, 1, &value), PRAVIK_RESULT_FAILED)
        << "sub-channel 3 is tile 1's";
    // The second such line; the refused latch above logged the first.
    EXPECT_THAT(LogLines("FVEDCControl::SelectMCTile() - MC tile ID invalid"), SizeIs(2));
    EXPECT_EQ(value, kUntouched);
    ExpectRefused(PRAVIK_MC_GetChannelName(handle, 1, text, sizeof text),
                  "FVEDCControl::GetMCChannelName() - MC channel ID invalid");
    ExpectRefused(PRAVIK_MC_GetSubChannelName(handle, 2, text, sizeof text),
                  "FVEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
    // Sub-channel 1 is the last valid one here, being the odd half of tile 0.
    ASSERT_EQ(PRAVIK_MC_GetSubChannelName(handle, 1, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "A1");
}

TEST(FVEDCExports, TheFourteenCountersOfATileAndTheirEvents)
{
    const DeviceHandle handle = EdcBoard().Start();
    // The expected answers of three exports for one counter of one tile.
    struct Case {
        std::uint32_t tile;
        std::uint32_t counter;
        const char* name;
        std::uint32_t property;
        std::uint32_t eventId;
    };
    // Counters 4 and 5 take their name and property from the event their tile has selected: 0x13
    // and 0x19 have names, while 0x2A and 0 are shown as hex and report no event. The names of
    // counters 6 to 13 are fixed, and those report no event either.
    const Case cases[] = {
        {0, 0, "WEDC(0:DIS 1:EN)", 1, 0}, {3, 3, "Read REPLAY", 1, 0},
        {0, 4, "ARB RCNT_CH0", 6, 0},     {0, 5, "EVENT ID = 0x2a", 2, kNoEvent},
        {1, 4, "ARB WEDC_CH1", 2, 7},     {2, 4, "EVENT ID = 0x0", 2, kNoEvent},
        {2, 6, "RCNT_CH0", 2, kNoEvent},  {2, 9, "REDC_CH1", 2, kNoEvent},
        {3, 13, "WEDC_CH1", 2, kNoEvent},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterName(handle, c.tile, c.counter), c.name) << c.tile << " " << c.counter;
        EXPECT_EQ(Property(handle, c.tile, c.counter), c.property) << c.tile << " " << c.counter;
        EXPECT_EQ(EventId(handle, c.tile, c.counter), c.eventId) << c.tile << " " << c.counter;
    }
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetErrorRateFieldName(handle, 1, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "WRITE ERROR RATE CH1");
    // The four rate fields are numbered 0 to 3, so 4 is the first to be refused.
    ExpectRefused(PRAVIK_EDC_GetErrorRateFieldName(handle, 0, 4, text, sizeof text),
                  "CFVEDCControl::GetErrorRateFieldName() - Counter ID invalid");
    // The same edge for the counters: 13 is the last, 14 the first to be refused.
    ExpectRefused(PRAVIK_EDC_GetCounterName(handle, 0, 14, text, sizeof text),
                  "CFVEDCControl::GetCounterName() - Counter ID invalid");
    // The records of all tiles lie in one array with 14 to a tile, so tile 3, counter 13 is at 3 *
    // 14 + 13 = 55, the last of four tiles.
    EXPECT_THAT(LogLines("GetCounterProperty mc_tile_id = 3, counter_id = 13, index = 55, "
                         "prop = 2"),
                SizeIs(1));
    std::uint32_t flag = kUntouched;
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &flag), PRAVIK_RESULT_OK);
    EXPECT_EQ(flag, 0u);
    ExpectSelectsGivenBack();
}

TEST(FVEDCExports, AnEventChoiceProgramsTheTileAndAnUnknownOneSelectsNothing)
{
    const DeviceHandle handle = EdcBoard().Start();
    // Event ID 0 stands for the hardware event 0x13. The call must change counter 4's field and
    // leave counter 5's 0x19, which shares the register.
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 1, 4, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekMcdRegister(1, kPerfMonitorEvents), Events(0x13, 0x19));
    // The register is banked by tile, so an event written under the wrong select would show up in
    // tile 0.
    EXPECT_EQ(Sim().PeekMcdRegister(0, kPerfMonitorEvents), Events(0x13, 0x2A));
    // Name and property follow the new choice at once: counter 4 of tile 1 was ARB WEDC_CH1 with
    // property 2 before.
    EXPECT_EQ(CounterName(handle, 1, 4), "ARB RCNT_CH0");
    EXPECT_EQ(Property(handle, 1, 4), 6u);
    // The last write to the monitor control, which must hold this value once the event is set.
    EXPECT_EQ(RegisterWrites(kPerfMonitorControl).back(), 0x01FFF000u);
    // 0x102 is tile 1 in the second select: (1 << 8) | (1 << 1).
    EXPECT_THAT(RegisterWrites(kQuistSelect), Contains(0x102u)) << "a Quist selects both ways";
    ExpectSelectsGivenBack();

    // Both counts are taken here so that the checks below see the writes of the next calls alone.
    const std::size_t selects = RegisterWrites(kMcConfig).size();
    const std::size_t eventWrites = RegisterWrites(kPerfMonitorEvents).size();
    // 8 comes back from the event query as the sign for no event, but it is not accepted as a
    // choice.
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 2, 4, 8),
                  "CFVEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    EXPECT_EQ(RegisterWrites(kMcConfig).size(), selects) << "refused before the selection";
    // Counter 6 has a fixed meaning, so the call succeeds without writing an event; callers can't
    // tell from the result that nothing was programmed.
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 6, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPerfMonitorEvents).size(), eventWrites) << "no event on counter 6";
    ExpectSelectsGivenBack();
}

// Counts per tile: every counter from 4 on at base + counter.
void SeedCounts(std::uint32_t tile, std::uint32_t base)
{
    // The two arbiter counters have neighbouring registers and are seeded one by one; the loop
    // covers the sequencer's eight.
    Sim().PokeMcdRegister(tile, kArbCount0, base + 4);
    Sim().PokeMcdRegister(tile, kArbCount0 + 1, base + 5);
    // Entry k belongs to counter 6 + k: SeedCounts(1, 10) gives counter 6 of tile 1 the value 16.
    for (std::uint32_t k = 0; k < 8; ++k) {
        Sim().PokeMcdRegister(tile, kSequencerCounters[k], base + 6 + k);
    }
}

TEST(FVEDCExports, ErrorRatesNeedEveryTransferCount)
{
    const DeviceHandle handle = EdcBoard().Start();
    // RCNT_CH0, RCNT_CH1, REDC_CH0, REDC_CH1, WCNT_CH0, WCNT_CH1, WEDC_CH0, WEDC_CH1.
    const std::uint32_t counts[] = {200, 400, 1, 2, 1000, 50, 10, 5};
    for (std::uint32_t k = 0; k < 8; ++k) {
        Sim().PokeMcdRegister(1, kSequencerCounters[k], counts[k]);
    }
    // The rates are worked out from the latched counts, so the tile must be latched before a rate
    // is read.
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    // A rate is errors per hundred transfers. Read CH0 is 1 / 200 = 0.5, read CH1 2 / 400 = 0.5,
    // write CH0 10 / 1000 = 1.0 and write CH1 5 / 50 = 10.0.
    EXPECT_DOUBLE_EQ(Rate(handle, 1, 0), 0.5);
    EXPECT_DOUBLE_EQ(Rate(handle, 1, 1), 0.5);
    EXPECT_DOUBLE_EQ(Rate(handle, 1, 2), 1.0);
    EXPECT_DOUBLE_EQ(Rate(handle, 1, 3), 10.0);
    EXPECT_EQ(Rate(handle, 0, 0), 0.0) << "tile 0 not latched";

    // Entry 5 is WCNT_CH1. With that one transfer count at zero all four rates become 0, including
    // the three whose own divisor is still good.
    Sim().PokeMcdRegister(1, kSequencerCounters[5], 0);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t field = 0; field < 4; ++field) {
        EXPECT_EQ(Rate(handle, 1, field), 0.0) << field;
    }
    // A starting value that no rate can have.
    double rate = -1.0;
    ExpectRefused(PRAVIK_EDC_ReadErrorRateField(handle, 1, 4, &rate),
                  "CFVEDCControl::ReadErrorRateField() - Counter ID invalid");
    ExpectSelectsGivenBack();
}

// A reset has two scopes: the stored records are cleared for all tiles, but the hardware counters
// are restarted on the tile named in the call alone.
TEST(FVEDCExports, AResetZeroesEveryTileButRestartsOne)
{
    const DeviceHandle handle = EdcBoard().Start();
    for (std::uint32_t tile = 0; tile < 3; ++tile) {
        // The bases 0, 10 and 20 keep the tiles apart, and latching turns the seeded registers
        // into stored records.
        SeedCounts(tile, 10 * tile);
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
    }
    // The two top bits are set beforehand, so the test can tell whether the restart clears them
    // and keeps the rest.
    Sim().PokeMcdRegister(1, kSeqCounterControl, 0xC0000123);
    const std::size_t pulses = RegisterWrites(kSeqCounterControl).size();
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t tile = 0; tile < 3; ++tile) {
        // Counter 6 was seeded with 6, 16 and 26, so zero on each tile can't be a leftover.
        EXPECT_EQ(Counter(handle, tile, 6), 0u) << tile;
    }
    // The restart is a pulse of two writes. The second leaves 0x123: bits 31 and 30 are cleared
    // and the lower bits of 0xC0000123 survive.
    EXPECT_THAT(RegisterWrites(kSeqCounterControl), SizeIs(pulses + 2));
    EXPECT_EQ(RegisterWrites(kSeqCounterControl).back(), 0x123u);
    // The reset also selects the sequencer's events, under the select of tile 1; tile 0 keeps its
    // 0.
    EXPECT_EQ(Sim().PeekMcdRegister(1, kSeqEvents), 0xA291A291u);
    EXPECT_EQ(Sim().PeekMcdRegister(0, kSeqEvents), 0u) << "on tile 1 only";
    EXPECT_EQ(RegisterWrites(kPerfMonitorControl).back(), 0x01FFF000u);
    // A second reset finds the events already in place and must not write them again.
    const std::size_t eventWrites = RegisterWrites(kSeqEvents).size();
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kSeqEvents).size(), eventWrites) << "already selected";
    ExpectSelectsGivenBack();
}

TEST(FVEDCExports, ARefusedResetKeepsTheRecords)
{
    // A Felvo has two tiles, so tile 2 is the first to be refused.
    const DeviceHandle handle = EdcBoard(kFelvoId).Start();
    SeedCounts(1, 10);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 1), PRAVIK_RESULT_OK);
    ExpectRefused(PRAVIK_EDC_ResetCounters(handle, 2),
                  "FVEDCControl::SelectMCTile() - MC tile ID invalid");
    // The record still holds 10 + 6 = 16. The tile must therefore be checked before the records
    // are cleared, or a refused call would lose them.
    EXPECT_EQ(Counter(handle, 1, 6), 16u);
}

// The parameter is the chip; both have four tiles, so tile 3 is valid on each.
class FVEDCSecondSelect : public testing::TestWithParam<std::uint16_t> {};

TEST_P(FVEDCSecondSelect, OnlyAQuistProgramsTheSecondSelect)
{
    const std::uint16_t chip = GetParam();
    const DeviceHandle handle = EdcBoard(chip).Start();
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 3), PRAVIK_RESULT_OK);
    // Tile 3 in the first select: (3 << 4) | (1 << 3).
    EXPECT_THAT(RegisterWrites(kMcConfig), Contains(0x38u));
    EXPECT_EQ(RegisterWrites(kMcConfig).back(), kInitialMcConfig);
    if (chip == kQuistId) {
        EXPECT_THAT(RegisterWrites(kQuistSelect), Contains(0x308u));
        EXPECT_EQ(RegisterWrites(kQuistSelect).back(), kInitialQuistSelect);
    } else {
        // On other chips there must be no write at all, not even one that puts the old value back.
        EXPECT_THAT(RegisterWrites(kQuistSelect), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Chips, FVEDCSecondSelect, testing::Values(kQuistId, kMorvaneId));

// On a board that reports no counters the control exists all the same. Each call answers in its
// own way, and the count of select writes shows that the hardware is left alone.
TEST(FVEDCExports, WithoutCountersTheCountingCallsTouchNothing)
{
    const DeviceHandle handle = EdcBoard(kQuistId, false).Start();
    std::uint32_t tiles = 0;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(handle, &tiles), PRAVIK_RESULT_OK) << "the control is built";
    const std::size_t selects = RegisterWrites(kMcConfig).size();
    // Latch says that it is not supported, while reset and event choice report success without
    // doing anything, so a caller can't detect missing counters by those two.
    EXPECT_EQ(PRAVIK_EDC_LatchCounters(handle, 0), PRAVIK_RESULT_NOT_SUPPORTED);
    EXPECT_EQ(PRAVIK_EDC_ResetCounters(handle, 0), PRAVIK_RESULT_OK) << "whatever the control says";
    EXPECT_EQ(PRAVIK_EDC_SetEventID(handle, 0, 4, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kMcConfig).size(), selects);
    // Event 1 was asked for just before, yet the name stays that of event 0.
    EXPECT_EQ(CounterName(handle, 0, 4), "ARB RCNT_CH0") << "no event taken";
    // The board does hold the named event 0x13 for this counter, so having no event here shows
    // that the register was not consulted.
    EXPECT_EQ(EventId(handle, 0, 4), kNoEvent) << "no event read";
    std::uint32_t value = kUntouched;
    std::uint32_t enable = kUntouched;
    EXPECT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &value, &enable), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, kUntouched);
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 1, "never.txt", 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(RegisterWrites(kMcConfig).size(), selects);
    // Unlike the matching query, which fails above, the setting goes through to the hardware.
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 64, 1), PRAVIK_RESULT_OK)
        << "a setting needs no counters";
    // The upper half holds the enable in bit 0 and the interval in steps of 32 above it: (64 / 32)
    // << 1 | 1 = 5. It is read on tile 3 because the setting goes to all tiles.
    EXPECT_EQ(Sim().PeekMcdRegister(3, kErrorInjection) >> 16, 0x5u);
    EXPECT_EQ(Counter(handle, 0, 4), 0u) << "the stored values can be read";
}

TEST(FVEDCExports, ReadErrorInjectionOnEveryTileReadFromTileZero)
{
    FarvaleBoard board = EdcBoard(kFelvoId);
    // The lower half belongs to the write injection; a recognisable value there shows whether
    // setting the read half preserves it.
    board.block["mc"]["mcd_registers"][RegisterKey(kErrorInjection)] = {0x0000ABCDu, 0x0000ABCDu, 0,
                                                                        0};
    const DeviceHandle handle = board.Start();
    // 100 is no multiple of 32: 100 / 32 gives 3, so the field becomes 3 << 1 | 1 = 7.
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 100, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t tile = 0; tile < 2; ++tile) {
        EXPECT_EQ(Sim().PeekMcdRegister(tile, kErrorInjection), 0x0007ABCDu) << tile;
    }
    std::uint32_t interval = 0;
    std::uint32_t enable = 0;
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &interval, &enable), PRAVIK_RESULT_OK);
    // Reading back gives 3 * 32 = 96, so an interval is rounded down to a multiple of 32.
    EXPECT_EQ(interval, 96u);
    EXPECT_EQ(enable, 1u);
    ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(handle, 0, 0x41, 1), PRAVIK_RESULT_OK);
    // The write half is coded alike: 0x41 / 32 = 2, which gives 2 << 1 | 1 = 5. It replaces
    // 0xABCD, and the read half keeps its 7.
    EXPECT_EQ(Sim().PeekMcdRegister(1, kErrorInjection), 0x00070005u);
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &interval, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(interval, 0x40u);
    EXPECT_EQ(enable, 1u);
}

TEST(FVEDCExports, TrainingAndQualityCheckWordsGiveTheSelectsBack)
{
    FarvaleBoard board = EdcBoard();
    // Each key is a word number and its array holds that word's value on the four tiles, so every
    // query below finds its value on a single tile.
    board.block["mc"]["training_words"] = {
        {"0", {0, 0, 0x01010000, 0}},  {"4", {0, 0x1234, 0, 0}},
        {"5", {0, 0x00071234, 0, 0}},  {"8", {0, 0, 0, 42}},
        {"10", {0, 0, 0x00050003, 0}}, {"11", {0, 0, 0xABCD0000u, 0}}};
    const DeviceHandle handle = board.Start();
    std::uint32_t value = kUntouched;
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 1, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u) << "the upper half of word 5";
    ASSERT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 1, 2), PRAVIK_RESULT_OK);
    // The count sat in the upper half of 0x00071234. The reset must clear that half and leave the
    // lower one, which belongs to something else.
    EXPECT_EQ(Sim().PeekTrainingWord(1, 5), 0x1234u);
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 3, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 42u);
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 2, 2, &value), PRAVIK_RESULT_OK);
    // Word 0 of tile 2 holds 0x01010000, and the query returns the enable as plain 0 or 1.
    EXPECT_EQ(value, 1u);
    // The value 2 has bit 0 clear, so it switches off and both set bits of the word go.
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 2, 2, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Sim().PeekTrainingWord(2, 0), 0u) << "only bit 0 of the enable counts";
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 1, 1, 0x1FF), PRAVIK_RESULT_OK);
    // 0x1FF is cut to eight bits, 0xFF, and put into bits 15:8; the low byte 0x34 of the old
    // 0x1234 stays.
    EXPECT_EQ(Sim().PeekTrainingWord(1, 4), 0xFF34u);
    struct Case {
        std::uint32_t subChannel;
        std::uint32_t kind;
        std::uint32_t value;
    };
    // Sub-channels 4 and 5 are the even and odd half of tile 2. Kind 1 is the low or high half of
    // word 10, 3 or 5. Kinds 3 and 4 are digits of word 11, 0xABCD0000: A and B for the odd half,
    // C and D for the even one.
    for (const Case c : {Case{4, 1, 3}, Case{5, 1, 5}, Case{4, 3, 0xC}, Case{5, 3, 0xA},
                         Case{4, 4, 0xD}, Case{5, 4, 0xB}}) {
        ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, c.subChannel, c.kind, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.value) << c.subChannel << " " << c.kind;
    }
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 5, 3), PRAVIK_RESULT_OK);
    // Just the digit A is cleared, so the other kind and the other sub-channel keep their counts.
    EXPECT_EQ(Sim().PeekTrainingWord(2, 11), 0x0BCD0000u) << "EDC bits of the odd half";
    ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, 4, 1), PRAVIK_RESULT_OK);
    // The even half is cleared and sub-channel 5 keeps its 5.
    EXPECT_EQ(Sim().PeekTrainingWord(2, 10), 0x00050000u);
    ExpectSelectsGivenBack();
}

TEST(FVEDCExports, TheLongestTrainingInTicksOfTheReferenceClock)
{
    FarvaleBoard board = EdcBoard();
    // The reference clock is in units of 10 kHz, so 2700 is 27 MHz.
    board.image = FarvaleBoard::Image(kQuistId, 2700);
    // The word at 264 holds the base 0x2000 and the training time lies 0x74 above it: 0x2000 +
    // 0x74 = 8308.
    board.block["smc_ram"] = {{"264", 0x2000}, {"8308", 5}};
    board.registers["408"] = 0x200;
    const DeviceHandle handle = board.Start();
    std::uint32_t time = 0;
    std::uint32_t tick = 0;
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &time, &tick), PRAVIK_RESULT_OK);
    // The tick is in nanoseconds and truncated: 4 / 27 MHz is 148.1 ns.
    EXPECT_EQ(tick, 148u) << "27 MHz divided by 4";
    // The stored 5 ticks are multiplied by the truncated tick, which makes 740.
    EXPECT_EQ(time, 5 * 148u);
    ASSERT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
    // The reset clears the word in SMC RAM itself, which is the 8308 seeded above.
    EXPECT_EQ(Sim().Smc().Memory().Read(0x2074), 0u);
}

TEST(FVEDCExports, AnOutlierSampleGivesBothSelectsBack)
{
    FarvaleBoard board = EdcBoard();
    // Two channels, 0 and 5: tile 0's even and tile 2's odd sub-channel.
    board.registers["2049"] = 1u << 12;
    // The channel numbers are packed three bits each, the first from bit 0 and the second from bit
    // 3.
    board.registers["2050"] = 0u | (5u << 3);
    const DeviceHandle handle = board.Start();
    ASSERT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "quist_outlier.txt", 0), PRAVIK_RESULT_OK);
    // ID 7 is in use until the test is ended, so a second start under it fails even with another
    // file name.
    EXPECT_EQ(PRAVIK_MC_OutlierInit(handle, 7, "again.txt", 0), PRAVIK_RESULT_FAILED);
    // Marks the place in the trace, so that the lists below hold the writes of this sample alone.
    const std::size_t line = TraceLines().size();
    ASSERT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 7), PRAVIK_RESULT_OK);
    // Channel 0 selects tile 0 with 0x01 and channel 5 selects tile 5 / 2 = 2 with (2 << 4) | (1
    // << 2) = 0x24. Then 0x0F addresses four tiles together before the old value returns. The
    // order is part of the check.
    EXPECT_THAT(RegisterWrites(kMcConfig, line),
                ElementsAre(0x01u, 0x24u, 0x0Fu, kInitialMcConfig));
    // The second select goes through the same steps in its own layout: tile 2 is (2 << 8) | (1 <<
    // 2) = 0x204.
    EXPECT_THAT(RegisterWrites(kQuistSelect, line),
                ElementsAre(0x001u, 0x204u, 0x03Fu, kInitialQuistSelect));
    // No test was started under ID 8.
    EXPECT_EQ(PRAVIK_MC_OutlierDumpInfo(handle, 8), PRAVIK_RESULT_FAILED);
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK);
    EXPECT_THAT(LinesOf("quist_outlier.txt"), SizeIs(4 * 54)) << "the summary of four tiles";
    ASSERT_EQ(PRAVIK_MC_OutlierEnd(handle), PRAVIK_RESULT_OK) << "none left";
}

// The control puts back both selects it found at its construction when it goes, and ends its
// outlier tests.
TEST(FVEDCControl, ItsEndGivesBackTheSelectsItFound)
{
    ASSERT_NE(EdcBoard().Start(), 0u);
    std::size_t writes = 0;
    {
        // Built directly beside the device, so that the closing brace of this block runs its
        // destructor. It must be constructed while the selects still hold their starting values,
        // since those are what it saves.
        CFVEDCControl control(&FarvaleBoard::Device(), 4);
        ASSERT_TRUE(control.OutlierInit(3, "ended.txt", 0));
        // Both selects are changed behind the control's back, as if a call had left a tile
        // selected.
        Sim().PokeIndex(kMcConfig, 0x11);
        Sim().PokeIndex(kQuistSelect, 0x101);
        ASSERT_EQ(Sim().PeekIndex(kMcConfig), 0x11u);
        // Taken as the last step of the block, so that any further write comes from the
        // destructor.
        writes = RegisterWrites(kMcConfig).size();
    }
    ExpectSelectsGivenBack();
    // One write is enough to put the select back; ending the open outlier test adds none.
    EXPECT_EQ(RegisterWrites(kMcConfig).size(), writes + 1);
    EXPECT_THAT(LinesOf("ended.txt"), SizeIs(4 * 54)) << "the summary of four tiles";
}

}  // namespace
}  // namespace pravik::test
