#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "pravik/frame/pravik.h"
#include "tests/support/sim_machine.h"

// The EDC export queries the families' tests make: each expects the export to succeed and gives
// its value (kUntouched where the export left it).
namespace pravik::test {

inline constexpr std::uint32_t kUntouched = 0xCAFE;

inline std::string TileName(DeviceHandle handle, std::uint32_t tile)
{
    char text[16] = {};
    EXPECT_EQ(PRAVIK_EDC_GetMCTileName(handle, tile, text, sizeof text), PRAVIK_RESULT_OK);
    return text;
}

inline std::string CounterName(DeviceHandle handle, std::uint32_t tile, std::uint32_t counter)
{
    char text[32] = {};
    EXPECT_EQ(PRAVIK_EDC_GetCounterName(handle, tile, counter, text, sizeof text),
              PRAVIK_RESULT_OK);
    return text;
}

inline std::uint32_t Property(DeviceHandle handle, std::uint32_t tile, std::uint32_t counter)
{
    std::uint32_t property = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetCounterProperty(handle, tile, counter, &property), PRAVIK_RESULT_OK);
    return property;
}

inline std::uint32_t EventId(DeviceHandle handle, std::uint32_t tile, std::uint32_t counter)
{
    std::uint32_t event = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetEventID(handle, tile, counter, &event), PRAVIK_RESULT_OK);
    return event;
}

inline std::uint64_t Counter(DeviceHandle handle, std::uint32_t tile, std::uint32_t counter)
{
    std::uint64_t value = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_ReadCounter(handle, tile, counter, &value), PRAVIK_RESULT_OK);
    return value;
}

inline std::string EventName(DeviceHandle handle, std::uint32_t tile, std::uint32_t counter)
{
    char text[32] = {};
    EXPECT_EQ(PRAVIK_EDC_GetCounterEventName(handle, tile, counter, text, sizeof text),
              PRAVIK_RESULT_OK);
    return text;
}

inline double Rate(DeviceHandle handle, std::uint32_t tile, std::uint32_t field)
{
    double rate = -1.0;
    EXPECT_EQ(PRAVIK_EDC_ReadErrorRateField(handle, tile, field, &rate), PRAVIK_RESULT_OK);
    return rate;
}

inline std::uint32_t Tiles(DeviceHandle handle)
{
    std::uint32_t tiles = kUntouched;
    EXPECT_EQ(PRAVIK_EDC_GetMCTiles(handle, &tiles), PRAVIK_RESULT_OK);
    return tiles;
}

// The fourteen counters, four error-rate fields and eight events a tile of the memory
// controllers with sequencer counters has.
inline void ExpectSequencerTileCounts(DeviceHandle handle)
{
    std::uint32_t counters = 0;
    std::uint32_t fields = 0;
    std::uint32_t events = 0;
    ASSERT_EQ(PRAVIK_EDC_GetNoOfCounters(handle, &counters, &fields, &events), PRAVIK_RESULT_OK);
    EXPECT_EQ(counters, 14u);
    EXPECT_EQ(fields, 4u);
    EXPECT_EQ(events, 8u);
}

// A counter of a tile as the exports give it: its name, event name, the low three bits of its
// property and its event id.
struct CounterRow {
    std::uint32_t counter;
    const char* name;
    const char* event;
    std::uint32_t property;
    std::uint32_t eventId;
};

inline void ExpectCounterRows(DeviceHandle handle, std::uint32_t tile,
                              std::initializer_list<CounterRow> rows)
{
    for (const CounterRow& row : rows) {
        EXPECT_EQ(CounterName(handle, tile, row.counter), row.name) << row.counter;
        EXPECT_EQ(EventName(handle, tile, row.counter), row.event) << row.counter;
        EXPECT_EQ(Property(handle, tile, row.counter), row.property) << row.counter;
        EXPECT_EQ(EventId(handle, tile, row.counter), row.eventId) << row.counter;
    }
}

// Counts of the sequencer counters 6 to 13 (read and read EDC, write and write EDC of each
// half), and the error rates of a tile that latched them: 1.5 %, 1 %, none without reads, 2 %.
inline constexpr std::uint32_t kErrorRateCounts[] = {200, 3, 1000, 10, 0, 5, 50, 1};

inline void ExpectErrorRatesOfTheCounts(DeviceHandle handle, std::uint32_t tile)
{
    EXPECT_DOUBLE_EQ(Rate(handle, tile, 0), 1.5);
    EXPECT_DOUBLE_EQ(Rate(handle, tile, 1), 1.0);
    EXPECT_EQ(Rate(handle, tile, 2), 0.0) << "no reads on half 1";
    EXPECT_DOUBLE_EQ(Rate(handle, tile, 3), 2.0) << "the other rates stand without it";
}

// The export fails with the control's text on the Error stream.
inline void ExpectRefused(ExportResult result, const std::string& text)
{
    EXPECT_EQ(result, PRAVIK_RESULT_FAILED) << text;
    EXPECT_THAT(LogLines(text), testing::SizeIs(1)) << text;
}

}  // namespace pravik::test
