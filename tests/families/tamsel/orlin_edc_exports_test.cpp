// The EDC exports over the Orlin EDC control of a simulated Orlin board: counters banked per
// tile by the tile select, the latch with its overflow accumulation, the training and
// quality-check words per tile and sub-channel, error injection and the training time in SMC RAM.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "pravik/families/tamsel/orlin_edc_control.h"
#include "pravik/families/tamsel/orlin_mc_registers.h"
#include "pravik/frame/pravik.h"
#include "tests/families/tamsel/orlin_mc_fixture.h"
#include "tests/support/edc_queries.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Written once for an accepted event choice, which restarts the monitor. Not written for a refused
// choice or for a status counter.
constexpr std::uint32_t kPerfMonitorControl = 2550;
// Banked per tile; selects what counters 4 and 5 of that tile count, packed as Events() does.
constexpr std::uint32_t kPerfMonitorEvents = 2551;
// Hardware count behind counter 4 of a tile; the next register is behind counter 5.
constexpr std::uint32_t kPerfCount0 = 2552;
constexpr std::uint32_t kPerfCount1 = 2553;
// The low half holds the write injection and the high half the read injection. In each half bit 0
// enables and bits 10:1 hold the setting divided by 32.
constexpr std::uint32_t kErrorInjection = 2763;
// Most operations must leave the tile select at this value; the tests below name those that leave
// it on the tile they used.
constexpr std::uint32_t kInitialTileSelect = 0x204;

// Events of counters 4 and 5 in MC_ARB_PERF_MON_CNTL1.
constexpr std::uint32_t Events(std::uint32_t counter4, std::uint32_t counter5)
{
    // Counter 4 has bits 23:18, directly below counter 5, so its event must not exceed 63.
    // Events(63, 25) is 0xFC0000 | 0x19000000 = 0x19FC0000, the value expected in the log further
    // down.
    return (counter4 << 18) | (counter5 << 24);
}

// Tile 0 counts REDC_CH0 and RCNT_CH0, tile 1 an event without a name and WEDC_CH1; the tile
// select starts on tile 2.
TamselBoard EdcBoard(nlohmann::json registers = nlohmann::json::object(),
                     nlohmann::json mc = nlohmann::json::object())
{
    // Set after the caller's registers, so a tile select passed in is replaced. The parameters are
    // copies, and the caller's objects stay as they were.
    registers[std::to_string(kTileSelect)] = kInitialTileSelect;
    // One value for each of the four tiles. The other per-tile registers of the caller are kept;
    // this one is overwritten.
    mc["mcd_registers"][std::to_string(kPerfMonitorEvents)] = {Events(21, 1), Events(63, 25), 0, 0};
    return OrlinMcBoard(registers, mc);
}

DeviceHandle StartOrlin(nlohmann::json registers = nlohmann::json::object(),
                        nlohmann::json mc = nlohmann::json::object())
{
    // The board description is a temporary. The tests go on through the returned handle and the
    // static accessors of TamselBoard.
    return EdcBoard(std::move(registers), std::move(mc)).Start();
}

std::uint32_t TileSelect()
{
    // Looks into the simulator directly, so checking the selection neither goes through the
    // control nor changes it.
    return TamselBoard::Registers().PeekIndex(kTileSelect);
}

TEST(OrlinEDCExports, OnlyOrlinDevicesHaveTheControl)
{
    // The device builds its EDC control while it starts, so the log lines checked here come from
    // Start() alone.
    const DeviceHandle orlin = StartOrlin();
    ASSERT_NE(orlin, 0u);
    EXPECT_THAT(LogLines("CTamselGraphicsDevice:: instantiating CEDCControl member"), SizeIs(1));
    EXPECT_THAT(LogLines("pEDCControl = 0x"), SizeIs(1));
    std::uint32_t tiles = 0;
    ASSERT_EQ(PRAVIK_EDC_GetMCTiles(orlin, &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, 4u);
    EXPECT_EQ(TileSelect(), kInitialTileSelect) << "the construction gives the tile select back";
}

// The other members count with the Sorlen generation's control over two tiles.
TEST(OrlinEDCExports, KettarDevicesCountOverTwoTiles)
{
    const DeviceHandle kettar = TamselBoard(kKettarId).Start();
    ASSERT_NE(kettar, 0u);
    // Starts from a value the export would not return, so that a missing write shows.
    std::uint32_t tiles = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(kettar, &tiles), PRAVIK_RESULT_OK);
    EXPECT_EQ(tiles, 2u);
    EXPECT_THAT(LogLines("pEDCControl = "), SizeIs(1));
}

// The Sorlen generation's control packs the injection register as the Orlin one does.
TEST(OrlinEDCExports, KettarErrorInjectionIsSetOnBothTilesAndReadFromTileZero)
{
    TamselBoard board(kKettarId);
    // Both enable bits are set at first (bits 0 and 16), along with bits 15 and 31, which lie
    // outside the setting fields.
    board.block["mc"] = {{"mcd_registers", {{std::to_string(kErrorInjection), 0x80018001u}}}};
    const DeviceHandle kettar = board.Start();
    ASSERT_NE(kettar, 0u);
    // 0x40 / 32 is 2, which shifted by one with the enable bit gives 5 in the low half. The read
    // setting 0x7FE0 / 32 is 0x3FF, which gives 0x07FE in the high half with the enable bit clear.
    // Together they make 0x07FE0005.
    ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(kettar, 0, 0x40, 1), PRAVIK_RESULT_OK);
    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(kettar, 0, 0x7FE0, 0), PRAVIK_RESULT_OK);
    for (std::uint32_t tile = 0; tile < 2; ++tile) {
        EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(tile, kErrorInjection), 0x07FE0005u)
            << tile;
    }
    std::uint32_t setting = 0;
    std::uint32_t enable = 0;
    // Reads back in the units of the setter: the field 2 comes out as 0x40.
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(kettar, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x40u);
    EXPECT_EQ(enable, 1u);
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(kettar, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x7FE0u);
    EXPECT_EQ(enable, 0u);
}

TEST(OrlinEDCExports, CountsAndNamesOfTilesChannelsAndSubChannels)
{
    const DeviceHandle handle = StartOrlin();
    std::uint32_t counters = 0;
    // Nonzero at first, so the zeros expected below must have been written by the export.
    std::uint32_t fields = kUntouched;
    std::uint32_t events = kUntouched;
    ASSERT_EQ(PRAVIK_EDC_GetNoOfCounters(handle, &counters, &fields, &events), PRAVIK_RESULT_OK);
    EXPECT_EQ(counters, 6u);
    EXPECT_EQ(fields, 0u);
    EXPECT_EQ(events, 0u);
    EXPECT_EQ(TileName(handle, 3), "MCD3");
    EXPECT_THAT(LogLines("GetMCTileName() - id = 3, name = MCD3"), SizeIs(1));
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_MC_GetChannels(handle, &count), PRAVIK_RESULT_OK);
    EXPECT_EQ(count, 4u);
    ASSERT_EQ(PRAVIK_MC_GetSubChannels(handle, &count), PRAVIK_RESULT_OK);
    // Two sub-channels to a channel. A sub-channel's name is the letter of channel id / 2 followed
    // by id % 2: 7 gives D1 and 2 gives B0.
    EXPECT_EQ(count, 8u);
    char text[8] = {};
    ASSERT_EQ(PRAVIK_MC_GetChannelName(handle, 3, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "D");
    ASSERT_EQ(PRAVIK_MC_GetSubChannelName(handle, 7, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "D1");
    ASSERT_EQ(PRAVIK_MC_GetSubChannelName(handle, 2, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "B0");
    // Ids start at 0, so the count itself is the first one refused: 4 for tiles and channels, 8
    // for sub-channels.
    ExpectRefused(PRAVIK_EDC_GetMCTileName(handle, 4, text, sizeof text),
                  "COrlinEDCControl::GetMCTileName() - MC tile ID invalid");
    ExpectRefused(PRAVIK_MC_GetChannelName(handle, 4, text, sizeof text),
                  "OrlinEDCControl::GetMCChannelName() - MC channel ID invalid");
    ExpectRefused(PRAVIK_MC_GetSubChannelName(handle, 8, text, sizeof text),
                  "OrlinEDCControl::GetMCSubChannelName() - MC sub channel ID invalid");
    EXPECT_STREQ(text, "B0") << "a refused name writes nothing";
    std::uint32_t flag = 0;
    ASSERT_EQ(PRAVIK_EDC_HasEDCHardwareCountBug(handle, &flag), PRAVIK_RESULT_OK);
    EXPECT_EQ(flag, 1u);
    // Not zero at first, so that the 0.0 expected below shows the export wrote its result.
    double rate = 1.5;
    ASSERT_EQ(PRAVIK_EDC_ReadErrorRateField(handle, 0, 0, &rate), PRAVIK_RESULT_OK);
    EXPECT_EQ(rate, 0.0);
}

TEST(OrlinEDCExports, TheCountersOfEachTileAreTheEventsTheHardwareCounts)
{
    const DeviceHandle handle = StartOrlin();
    // Counters 0 to 3 are status counters with fixed names. They are read on different tiles here
    // because no tile's event register changes them.
    EXPECT_EQ(CounterName(handle, 0, 0), "WEDC(0:DIS 1:EN)");
    EXPECT_EQ(CounterName(handle, 2, 1), "Write REPLAY");
    EXPECT_EQ(CounterName(handle, 3, 2), "REDC(0:DIS 1:EN)");
    EXPECT_EQ(CounterName(handle, 1, 3), "Read REPLAY");
    EXPECT_EQ(Property(handle, 1, 3), 1u);
    EXPECT_EQ(EventId(handle, 1, 3), 8u) << "no event counted";

    // Tile 0 was started with Events(21, 1): hardware event 21 is event ID 4, REDC_CH0, and
    // hardware event 1 is event ID 0, RCNT_CH0.
    EXPECT_EQ(CounterName(handle, 0, 4), "REDC_CH0");
    EXPECT_EQ(Property(handle, 0, 4), 2u);
    EXPECT_EQ(EventId(handle, 0, 4), 4u);
    EXPECT_EQ(CounterName(handle, 0, 5), "RCNT_CH0");
    EXPECT_EQ(Property(handle, 0, 5), 6u);
    EXPECT_EQ(EventId(handle, 0, 5), 0u);
    // Hardware event 63 has no name, so the name is built from its number in hex. Its event ID is
    // 8, one past the valid range of 0 to 7, the same answer a status counter gives.
    EXPECT_EQ(CounterName(handle, 1, 4), "EVENT ID = 0x3f");
    EXPECT_EQ(Property(handle, 1, 4), 2u);
    EXPECT_EQ(EventId(handle, 1, 4), 8u) << "the control's 99";
    char text[32] = {};
    ASSERT_EQ(PRAVIK_EDC_GetCounterEventName(handle, 1, 5, text, sizeof text), PRAVIK_RESULT_OK);
    EXPECT_STREQ(text, "WEDC_CH1");
    // An event register of 0 is not event ID 0: hardware event 0 has no name either.
    EXPECT_EQ(CounterName(handle, 2, 4), "EVENT ID = 0x0");
    // The whole event register of tile 1 as the control read it, Events(63, 25).
    EXPECT_THAT(LogLines("mc_tile_id = 1, MC_ARB_PERF_MON_CNTL1 = 0x19fc0000"), SizeIs(1));
    // The index runs over all tiles with six counters each: tile * 6 + counter. Tile 0, counter 5
    // gives 5, and tile 1, counter 5 gives 11 in the next check.
    EXPECT_THAT(LogLines("GetCounterProperty mc_tile_id = 0, counter_id = 5, index = 5, prop = 6"),
                SizeIs(1));
    EXPECT_THAT(LogLines("GetCounterName mc_tile_id = 1, counter_id = 5, index = 11, name = "
                         "WEDC_CH1"),
                SizeIs(1));

    std::uint32_t property = kUntouched;
    // The tile and the counter are checked separately, each with its own line: the first invalid
    // tile is 4, the first invalid counter 6.
    ExpectRefused(PRAVIK_EDC_GetCounterProperty(handle, 4, 0, &property),
                  "COrlinEDCControl::GetCounterProperty() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_GetCounterProperty(handle, 0, 6, &property),
                  "COrlinEDCControl::GetCounterProperty() - Counter ID invalid");
    EXPECT_EQ(property, kUntouched);
    ExpectRefused(PRAVIK_EDC_GetCounterName(handle, 0, 6, text, sizeof text),
                  "COrlinEDCControl::GetCounterName() - Counter ID invalid");
    ExpectRefused(PRAVIK_EDC_GetCounterEventName(handle, 4, 0, text, sizeof text),
                  "CGVEDCControl::GetCounterName() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_GetCounterEventName(handle, 0, 6, text, sizeof text),
                  "CGVEDCControl::GetCounterName() - Counter ID invalid");
    std::uint64_t value = kUntouched;
    ExpectRefused(PRAVIK_EDC_ReadCounter(handle, 0, 6, &value),
                  "COrlinEDCControl::ReadCounter() - Counter ID invalid");
    ExpectRefused(PRAVIK_EDC_GetEventID(handle, 4, 4, &property),
                  "COrlinEDCControl::GetEventID() - MC tile ID invalid");
}

TEST(OrlinEDCExports, AnEventChoiceProgramsTheTilesMonitorAndRestartsIt)
{
    const DeviceHandle handle = StartOrlin();
    // Baseline after the start, which may have written the register already.
    const std::size_t restarts = RegisterWrites(kPerfMonitorControl).size();
    // Event ID 0 becomes hardware event 1 in the field of counter 4. Counter 5 shares the register
    // and must keep its 25.
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 1, 4, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(1, kPerfMonitorEvents), Events(1, 25));
    // The register is banked, so a choice for tile 1 must not reach tile 0.
    EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(0, kPerfMonitorEvents), Events(21, 1));
    // Name, property and event ID follow the new choice at once, without a latch or a restart of
    // the device.
    EXPECT_EQ(CounterName(handle, 1, 4), "RCNT_CH0");
    EXPECT_EQ(Property(handle, 1, 4), 6u);
    EXPECT_EQ(EventId(handle, 1, 4), 0u);
    EXPECT_EQ(RegisterWrites(kPerfMonitorControl).back(), 0x01FFF000u);
    EXPECT_THAT(LogLines("COrlinEDCControl::SetEventID() - tile_id = 1, counter id = 4, "
                         "perf_id = 0"),
                SizeIs(1));
    // Event ID 7 becomes hardware event 25. Tile 3 started with an empty register, so counter 4
    // stays at 0.
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 3, 5, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(3, kPerfMonitorEvents), Events(0, 25));
    EXPECT_EQ(CounterName(handle, 3, 5), "WEDC_CH1");
    EXPECT_EQ(TileSelect(), kInitialTileSelect);

    // A status counter takes no event: nothing but the tile selection changes, and it is
    // given back.
    const std::size_t eventWrites = RegisterWrites(kPerfMonitorEvents).size();
    ASSERT_EQ(PRAVIK_EDC_SetEventID(handle, 2, 2, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kPerfMonitorEvents).size(), eventWrites);
    // One restart each for tiles 1 and 3; the call for the status counter added none.
    EXPECT_EQ(RegisterWrites(kPerfMonitorControl).size(), restarts + 2);
    EXPECT_EQ(CounterName(handle, 2, 2), "REDC(0:DIS 1:EN)");
    EXPECT_EQ(TileSelect(), kInitialTileSelect);

    // An event past 7 is refused after the tile was selected; the selection stays.
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 2, 4, 8),
                  "COrlinEDCControl::ConvertToEventID() - invalid ENUM_COUNTER_ID");
    // Unlike the accepted calls above, a refused event leaves the selection on tile 2. Code that
    // runs after such a failure cannot count on the earlier selection.
    EXPECT_EQ(TileSelect(), orlin_mc::TileSelectOf(2));
    EXPECT_EQ(RegisterWrites(kPerfMonitorEvents).size(), eventWrites);
    // A bad tile or counter is refused with a line of its own, before the event is looked at.
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 4, 4, 0),
                  "COrlinEDCControl::SetEventID() - MC tile ID invalid");
    ExpectRefused(PRAVIK_EDC_SetEventID(handle, 0, 6, 0),
                  "COrlinEDCControl::SetEventID() - Counter ID invalid");
}

TEST(OrlinEDCExports, ALatchCarriesOverflowingCountsIntoTheAccumulator)
{
    // The two registers feed the status counters checked below. The second one is banked and set
    // for tile 2 alone.
    const DeviceHandle handle =
        StartOrlin({{"2547", "0x2"}}, {{"mcd_registers", {{"2599", {0, 0, 0x60, 0}}}}});
    sim::TamselRegisterBlock& sim = TamselBoard::Registers();
    EXPECT_EQ(Counter(handle, 2, 4), 0u) << "nothing latched yet";
    // One below the mark of 0xC0000000: the highest count that a latch takes without touching the
    // hardware counter.
    sim.PokeMcdRegister(2, kPerfCount0, 0xBFFFFFFF);
    sim.PokeMcdRegister(2, kPerfCount1, 5);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, 2, 4), 0xBFFFFFFFu);
    EXPECT_EQ(Counter(handle, 2, 5), 5u);
    EXPECT_EQ(sim.PeekMcdRegister(2, kPerfCount0), 0xBFFFFFFFu) << "below the overflow mark";
    EXPECT_THAT(LogLines("overflow occurred"), IsEmpty());
    // The status counters of tile 2: write and read EDC on, write replay on.
    EXPECT_EQ(Counter(handle, 2, 0), 1u);
    EXPECT_EQ(Counter(handle, 2, 1), 1u);
    EXPECT_EQ(Counter(handle, 2, 2), 1u);
    EXPECT_EQ(Counter(handle, 2, 3), 0u);

    // Exactly the mark, so this latch must carry the count into the accumulator and restart the
    // hardware.
    sim.PokeMcdRegister(2, kPerfCount0, 0xC0000000);
    sim.PokeMcdRegister(2, kPerfCount1, 7);
    // Tile 1 gets a count of its own to show that the restart below stays on tile 2.
    sim.PokeMcdRegister(1, kPerfCount0, 11);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(Counter(handle, 2, 4), 0xC0000000u);
    // 7 and not 5 + 7 = 12: a latch below the mark leaves the hardware running, so its count is
    // replaced by the next latch and not added.
    EXPECT_EQ(Counter(handle, 2, 5), 7u);
    EXPECT_EQ(sim.PeekMcdRegister(2, kPerfCount0), 0u) << "the hardware counts restarted";
    // Counter 5 was far below the mark, but both counts restart together. Its 7 therefore has to
    // go into the accumulator too, or it would be lost.
    EXPECT_EQ(sim.PeekMcdRegister(2, kPerfCount1), 0u);
    EXPECT_EQ(sim.PeekMcdRegister(1, kPerfCount0), 11u) << "on the latched tile only";
    EXPECT_THAT(LogLines("COrlinEDCControl::LatchCounters(2 ) - overflow occurred"), SizeIs(1));
    // 3221225472 is 0xC0000000 in decimal.
    EXPECT_THAT(LogLines("COrlinEDCControl::LatchCounters(2) - event 0 accum = 3221225472"),
                SizeIs(1));
    EXPECT_THAT(LogLines("COrlinEDCControl::LatchCounters(2) - event 1 accum = 7"), SizeIs(1));

    // Counting goes on above 32 bits.
    sim.PokeMcdRegister(2, kPerfCount0, 0xC0000001);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    // Accumulator plus new count: 0xC0000000 + 0xC0000001 = 0x180000001, which needs the 64-bit
    // counter value. This count is past the mark too and is carried in turn.
    EXPECT_EQ(Counter(handle, 2, 4), 0x180000001u);
    sim.PokeMcdRegister(2, kPerfCount0, 3);
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 2), PRAVIK_RESULT_OK);
    // 3 is below the mark and is added to the accumulator for the reading: 0x180000001 + 3.
    EXPECT_EQ(Counter(handle, 2, 4), 0x180000004u);
    EXPECT_EQ(TileSelect(), kInitialTileSelect);
    ExpectRefused(PRAVIK_EDC_LatchCounters(handle, 4),
                  "OrlinEDCControl::SelectMCTile() - MC tile ID invalid");
}

TEST(OrlinEDCExports, AResetZeroesEveryTileButRestartsTheHardwareOfOne)
{
    const DeviceHandle handle = StartOrlin();
    sim::TamselRegisterBlock& sim = TamselBoard::Registers();
    // Two latches per tile fill both parts of a count. The first passes the mark and goes into the
    // accumulator, the second stays in the latched value. A reset that missed either part would
    // leave a counter nonzero.
    for (std::uint32_t tile : {0u, 1u, 2u}) {
        sim.PokeMcdRegister(tile, kPerfCount0, 0xC0000000 + tile);
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
        sim.PokeMcdRegister(tile, kPerfCount0, 100 + tile);
        sim.PokeMcdRegister(tile, kPerfCount1, 200 + tile);
        ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, tile), PRAVIK_RESULT_OK);
    }
    // Tile 0: 0xC0000000 carried plus 100 latched, and 100 is 0x64.
    ASSERT_EQ(Counter(handle, 0, 4), 0xC0000064u);
    // The tile given picks the hardware to restart; the stored counts go to zero on all three
    // tiles.
    ASSERT_EQ(PRAVIK_EDC_ResetCounters(handle, 1), PRAVIK_RESULT_OK);
    for (std::uint32_t tile : {0u, 1u, 2u}) {
        EXPECT_EQ(Counter(handle, tile, 4), 0u) << tile;
        EXPECT_EQ(Counter(handle, tile, 5), 0u) << tile;
    }
    EXPECT_EQ(sim.PeekMcdRegister(1, kPerfCount0), 0u);
    EXPECT_EQ(sim.PeekMcdRegister(1, kPerfCount1), 0u);
    // The hardware of tiles 0 and 2 still holds its counts, so their next latch brings them back,
    // as the latch of tile 0 below shows with 100.
    EXPECT_EQ(sim.PeekMcdRegister(0, kPerfCount0), 100u);
    EXPECT_EQ(sim.PeekMcdRegister(2, kPerfCount1), 202u);
    EXPECT_EQ(TileSelect(), kInitialTileSelect);

    // A refused tile drops no count.
    ASSERT_EQ(PRAVIK_EDC_LatchCounters(handle, 0), PRAVIK_RESULT_OK);
    // Tile 4 does not exist. The call must fail before any stored count is dropped.
    EXPECT_EQ(PRAVIK_EDC_ResetCounters(handle, 4), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(Counter(handle, 0, 4), 100u);
}

TEST(OrlinEDCExports, QualityCheckAndTrainingWordsOfEachTile)
{
    // Keyed by word index, with one value for each of the four tiles.
    const DeviceHandle handle = StartOrlin({}, {{"training_words",
                                                 {{"0", {0, 0, 0x00010000, 0x01010000}},
                                                  {"4", {0, 0, 0xAB12CD34, 0}},
                                                  {"5", {0, 0x00071234, 0, 0}},
                                                  {"8", {0, 0, 0, 42}}}}});
    sim::TamselRegisterBlock& sim = TamselBoard::Registers();
    std::uint32_t value = kUntouched;
    // The first number picks the setting and the second the tile: 1 is the size, in bits 15:8 of
    // word 4, so 0xAB12CD34 on tile 2 gives 0xCD. The training count calls below take the tile
    // first.
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 1, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0xCDu);
    // 0x1F7 is cut to 0xF7 before it is merged, so the ninth bit does not spill into the
    // neighbouring byte.
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 1, 2, 0x1F7), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim.PeekTrainingWord(2, 4), 0xAB12F734u) << "the size's low byte, the rest kept";
    EXPECT_EQ(TileSelect(), orlin_mc::TileSelectOf(2)) << "left on the tile";

    // Setting 2 is the enable, kept in bits 16 and 24 of word 0, and it reads as on when both are
    // set: 0x00010000 is off on tile 2, 0x01010000 is on for tile 3.
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 2, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u) << "bit 16 alone";
    ASSERT_EQ(PRAVIK_MC_GetQualityCheckControl(handle, 2, 3, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u);
    // 2 has bit 0 clear, so the call switches the check off and clears both bits.
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 2, 3, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim.PeekTrainingWord(3, 0), 0u) << "only bit 0 of the value enables";
    // Switching on sets both bits in a word that was zero.
    ASSERT_EQ(PRAVIK_MC_SetQualityCheckControl(handle, 2, 0, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim.PeekTrainingWord(0, 0), 0x01010000u);

    // Kind 1 is the whole of word 8.
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 3, 1, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 42u);
    // Kind 2 is the upper half of word 5: 0x00071234 gives 7.
    ASSERT_EQ(PRAVIK_MC_GetTrainingCount(handle, 1, 2, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 7u);
    // Only the upper half belongs to this count, so its reset keeps 0x1234. Kind 1 owns its whole
    // word, which goes to zero.
    ASSERT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 1, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim.PeekTrainingWord(1, 5), 0x1234u);
    ASSERT_EQ(PRAVIK_MC_ResetTrainingCount(handle, 3, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(sim.PeekTrainingWord(3, 8), 0u);

    ExpectRefused(PRAVIK_MC_GetTrainingCount(handle, 4, 1, &value),
                  "OrlinEDCControl::SelectMCTile() - MC tile ID invalid");
}

// One quality-check counter kind of a sub-channel: what it reads from its tile's training word
// and the bits its reset clears there.
struct SubChannelCase {
    // 0 to 7; the tile is subChannel / 2, and the remainder picks the half, the field or the word.
    std::uint32_t subChannel;
    std::uint32_t kind;
    // Index of the training word that holds the counter.
    std::uint32_t word;
    // The counter as returned, shifted down to bit 0.
    std::uint32_t expected;
    // The bits that the reset has to clear; the others in the word belong to other counters and
    // must stay.
    std::uint32_t cleared;
};

TEST(OrlinEDCExports, QualityCheckCountersOfEachSubChannel)
{
    // Neighbouring tiles and halves hold different patterns, so that a read from the wrong tile or
    // field gives a wrong number. Kind 1 splits word 10 into halves: on tile 0, 0x12345678 gives
    // 0x5678 to sub-channel 0 and 0x1234 to sub-channel 1. Kind 2 uses word 6 for even and word 7
    // for odd sub-channels.
    const DeviceHandle handle =
        StartOrlin({}, {{"training_words",
                         {{"6", {0x66666666, 0x66, 0x6, 0x60}},
                          {"7", {0x77777777, 0x77, 0x7, 0x70}},
                          {"10", {0x12345678, 0x9ABCDEF0, 0x1, 0x10000}},
                          {"11", {0xA5C3F00F, 0x5A3CF00F, 0xA5C3F00F, 0x5A3CF00F}}}}});
    // Word 11: EDC bits 23:20 (even) and 31:28 (odd), DBI bits 19:16 and 27:24.
    const SubChannelCase cases[] = {
        {0, 1, 10, 0x5678, 0x0000FFFF}, {1, 1, 10, 0x1234, 0xFFFF0000},
        {3, 1, 10, 0x9ABC, 0xFFFF0000}, {0, 2, 6, 0x66666666, 0xFFFFFFFF},
        {3, 2, 7, 0x77, 0xFFFFFFFF},    {4, 3, 11, 0xC, 0x00F00000},
        {3, 3, 11, 0x5, 0xF0000000},    {6, 4, 11, 0xC, 0x000F0000},
        {5, 4, 11, 0x5, 0x0F000000},    {7, 3, 11, 0x5, 0xF0000000},
    };
    sim::TamselRegisterBlock& sim = TamselBoard::Registers();
    for (const SubChannelCase& c : cases) {
        SCOPED_TRACE("sub-channel " + std::to_string(c.subChannel) + ", kind " +
                     std::to_string(c.kind));
        // Taken anew for each case because the resets add up: the first case leaves 0x12340000 in
        // word 10 of tile 0, and the second starts from there.
        std::uint32_t before[4];
        for (std::uint32_t tile = 0; tile < 4; ++tile) {
            before[tile] = sim.PeekTrainingWord(tile, c.word);
        }
        std::uint32_t value = kUntouched;
        ASSERT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, c.subChannel, c.kind, &value),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(value, c.expected);
        ASSERT_EQ(PRAVIK_MC_ResetQualityCheckCounter(handle, c.subChannel, c.kind),
                  PRAVIK_RESULT_OK);
        // Sub-channels 0 and 1 lie on tile 0, 2 and 3 on tile 1, and so on up to 7 on tile 3.
        const std::uint32_t tile = c.subChannel / 2;
        // All four tiles are compared, so a reset that also reached another tile would show.
        for (std::uint32_t t = 0; t < 4; ++t) {
            EXPECT_EQ(sim.PeekTrainingWord(t, c.word),
                      t == tile ? before[t] & ~c.cleared : before[t])
                << "tile " << t;
        }
        // Reading and resetting leave the tile selected; these calls do not give the selection
        // back.
        EXPECT_EQ(TileSelect(), orlin_mc::TileSelectOf(tile));
    }
    std::uint32_t untouched = kUntouched;
    // Sub-channel 8 would be tile 4, so the refusal comes from the tile selection.
    ExpectRefused(PRAVIK_MC_GetQualityCheckCounter(handle, 8, 1, &untouched),
                  "OrlinEDCControl::SelectMCTile() - MC tile ID invalid");
    EXPECT_EQ(untouched, kUntouched);
    // The kinds end at 4.
    EXPECT_EQ(PRAVIK_MC_GetQualityCheckCounter(handle, 0, 5, &untouched), PRAVIK_RESULT_FAILED);
}

TEST(OrlinEDCExports, ErrorInjectionIsSetOnEveryTileAndReadFromTileZero)
{
    // Both injections start enabled with a setting of 0.
    const DeviceHandle handle =
        StartOrlin({}, {{"mcd_registers", {{std::to_string(kErrorInjection), 0x80018001u}}}});
    ASSERT_EQ(PRAVIK_MC_SetEDCWriteErrorInjection(handle, 0, 0x40, 1), PRAVIK_RESULT_OK);
    // The low half becomes 5 (0x40 / 32 = 2, shifted by one, plus the enable bit) and the old bit
    // 15 goes. The high half 0x8001 belongs to the read injection and stays.
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(tile, kErrorInjection), 0x80010005u)
            << tile;
    }
    std::uint32_t setting = 0;
    std::uint32_t enable = 0;
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x40u);
    EXPECT_EQ(enable, 1u);
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0u) << "bits 26:17 of 0x8001xxxx";
    // Bit 16 of the starting value; setting the write injection did not disturb it.
    EXPECT_EQ(enable, 1u);

    ASSERT_EQ(PRAVIK_MC_SetEDCReadErrorInjection(handle, 0, 0x7FE0, 0), PRAVIK_RESULT_OK);
    // The whole high half is replaced, bit 31 included: 0x7FE0 / 32 = 0x3FF, shifted by one, is
    // 0x07FE with the enable bit clear. The low half keeps its 5.
    for (std::uint32_t tile = 0; tile < 4; ++tile) {
        EXPECT_EQ(TamselBoard::Registers().PeekMcdRegister(tile, kErrorInjection), 0x07FE0005u)
            << tile;
    }
    ASSERT_EQ(PRAVIK_MC_GetEDCReadErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x7FE0u);
    EXPECT_EQ(enable, 0u);
    // Makes the tiles differ, so that the result below shows which one is read.
    TamselBoard::Registers().PokeMcdRegister(1, kErrorInjection, 0);
    ASSERT_EQ(PRAVIK_MC_GetEDCWriteErrorInjection(handle, 0, &setting, &enable), PRAVIK_RESULT_OK);
    EXPECT_EQ(setting, 0x40u) << "read from tile 0";
    EXPECT_EQ(TileSelect(), kInitialTileSelect);
    // The selection did move during these calls, so the check above shows a restore and not a
    // register that was never touched.
    EXPECT_THAT(RegisterWrites(kTileSelect), testing::Contains(0x308u));
}

// The SMC RAM word at 0x108 points at the training statistics; the longest training's count
// lies 0x74 bytes on.
TamselBoard TrainingTimeBoard(std::uint16_t referenceClock)
{
    TamselBoard board = EdcBoard();
    // The reference clock comes from the board's image, so it has to be set before the start.
    board.image = TamselBoard::Image(kOrlinId, referenceClock);
    // The keys are byte addresses in decimal: 264 is 0x108 and 8308 is 0x2074, which is the
    // pointer 0x2000 plus 0x74. The stored count is 5.
    board.block["smc_ram"] = {{"264", 0x2000}, {"8308", 5}};
    return board;
}

TEST(OrlinEDCExports, TheLongestTrainingInPeriodsOfTheReferenceClock)
{
    const DeviceHandle handle = TrainingTimeBoard(10000).Start();
    // The unit is 100000 divided by the reference clock, and the clock is divided by 4 first if
    // bit 9 of register 408 is set. 0x1FF has all the bits below it set and changes nothing:
    // 100000 / 10000 = 10. With 0x200 it is 100000 / 2500 = 40. The maximum is the count of 5
    // times the unit.
    struct {
        std::uint32_t divider;
        std::uint32_t unit;
        std::uint32_t maximum;
    } const cases[] = {{0x1FF, 10, 50}, {0x200, 40, 200}};
    for (const auto& c : cases) {
        // Changed on the running device: the divider is read at each call and not kept from the
        // start.
        TamselBoard::Registers().PokeIndex(408, c.divider);
        std::uint32_t maximum = 0;
        std::uint32_t unit = 0;
        ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &maximum, &unit), PRAVIK_RESULT_OK);
        EXPECT_EQ(unit, c.unit) << c.divider;
        EXPECT_EQ(maximum, c.maximum) << c.divider;
    }
    // One line for each of the two cases.
    EXPECT_THAT(LogLines("MCLK_SWITCH_MAX = 5"), SizeIs(2));
    ASSERT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(TamselBoard::Registers().Smc().Memory().Read(0x2074), 5u) << "only reset 1 resets";
    ASSERT_EQ(PRAVIK_MC_MaxTrainigTimeReset(handle, 1), PRAVIK_RESULT_OK);
    EXPECT_EQ(TamselBoard::Registers().Smc().Memory().Read(0x2074), 0u);
    // The reset zeroes the count that the pointer leads to and leaves the pointer itself alone.
    EXPECT_EQ(TamselBoard::Registers().Smc().Memory().Read(0x108), 0x2000u);
}

TEST(OrlinEDCExports, AReferenceClockBelowItsDividerGivesNoTrainingTime)
{
    // With bit 9 set, 3 / 4 is 0 in integer arithmetic, and the unit would need a division by
    // zero.
    const DeviceHandle handle = TrainingTimeBoard(3).Start();
    TamselBoard::Registers().PokeIndex(408, 0x200);
    std::uint32_t maximum = kUntouched;
    std::uint32_t unit = kUntouched;
    EXPECT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &maximum, &unit), PRAVIK_RESULT_NOT_SUPPORTED);
    // Neither result is written when the call is not supported.
    EXPECT_EQ(maximum, kUntouched);
    EXPECT_EQ(unit, kUntouched);
    EXPECT_THAT(LogLines("COrlinEDCControl::GetMaxTrainigTime() - reference clock 3 too low"),
                SizeIs(1));
    // Without the divider the same clock is enough: 100000 / 3 is 33333, rounded down before it is
    // multiplied by the count of 5.
    TamselBoard::Registers().PokeIndex(408, 0);
    ASSERT_EQ(PRAVIK_MC_GetMaxTrainigTime(handle, &maximum, &unit), PRAVIK_RESULT_OK);
    EXPECT_EQ(unit, 33333u);
    EXPECT_EQ(maximum, 5 * 33333u);
}

// The control gives back the tile select it found when it goes.
TEST(OrlinEDCControl, ItsEndRestoresTheTileSelectAndEndsTheOutlierTests)
{
    ASSERT_NE(StartOrlin(), 0u);
    {
        // A second control on the running device, made here so that the end of the block destroys
        // it while the device lives on.
        COrlinEDCControl control(&TamselBoard::Device(), 4);
        ASSERT_TRUE(control.OutlierInit(1, "ended.txt", 0));
        // Called for its side effect: it leaves tile 1 selected, so the destructor has something
        // to restore.
        control.GetMCTrainCount(1);
        ASSERT_EQ(TileSelect(), orlin_mc::TileSelectOf(1));
    }
    EXPECT_EQ(TileSelect(), kInitialTileSelect);
    // The destructor ends the outlier test as well, and the file is complete once the block is
    // left: 54 lines for each MCD, 216 in all.
    EXPECT_EQ(LinesOf("ended.txt").size(), 4 * 54u) << "the summary of four MCDs";
    // Four tiles were accepted above; with five the constructor throws, so no object comes into
    // being.
    EXPECT_THROW(COrlinEDCControl(&TamselBoard::Device(), 5), std::invalid_argument);
}

}  // namespace
}  // namespace pravik::test
