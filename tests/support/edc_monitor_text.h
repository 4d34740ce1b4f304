#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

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

}  // namespace pravik::test
