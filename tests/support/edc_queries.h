#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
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

// The export fails with the control's text on the Error stream.
inline void ExpectRefused(ExportResult result, const std::string& text)
{
    EXPECT_EQ(result, PRAVIK_RESULT_FAILED) << text;
    EXPECT_THAT(LogLines(text), testing::SizeIs(1)) << text;
}

}  // namespace pravik::test
