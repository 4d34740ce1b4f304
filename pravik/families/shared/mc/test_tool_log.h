#pragma once

#include <cstdint>
#include <string_view>

// The counts the memory-controller EDC report takes from an external test tool's log
// ("testid.log"): read in pieces of at most 89 characters (a line ends a piece; a longer line
// is several pieces), a piece with "Scaler underflow detected" is an underflow, otherwise one
// with " Fail " is a failure.
struct TestLogCounts {
    std::uint32_t fails = 0;
    std::uint32_t underflows = 0;
};

TestLogCounts CountTestLog(std::string_view content);
