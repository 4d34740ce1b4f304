#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "pravik/platform/clock.h"
#include "pravik/platform/files.h"

// What the families' EDC monitor tests read back: a whole text file and the samples of a run.
namespace pravik::test {

inline std::string FileText(const char* name)
{
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(name, 1 << 20, &text, nullptr)) << name;
    return text;
}

// The samples of a monitor run: each ends with its line of '='.
inline std::size_t MonitorSamples(const std::string& text)
{
    std::size_t samples = 0;
    for (std::size_t at = text.find("==================\n"); at != std::string::npos;
         at = text.find("==================\n", at + 1)) {
        ++samples;
    }
    return samples;
}

// A run of 1 s at the 50 ms default begun at tick start: 21 samples, twenty sleeps of 50 ms and
// the register accesses (none after the last sample), the keyboard not looked at, and
// "edctool.log" holding what the console showed.
inline void ExpectOneSecondRun(const std::string& text, std::uint32_t start, std::size_t keyPolls)
{
    EXPECT_EQ(MonitorSamples(text), 21u) << text;
    const std::uint32_t elapsed = platform::TickCount() - start;
    EXPECT_GE(elapsed, 1000u);
    EXPECT_LT(elapsed, 1050u);
    EXPECT_EQ(keyPolls, 0u) << "the keyboard is not looked at";
    EXPECT_EQ(FileText("edctool.log"), text);
}

}  // namespace pravik::test
