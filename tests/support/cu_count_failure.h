#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "pravik/device/graphics_device.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

// The family's HWID control with a compute-unit count that fails: the stream-processor count and
// the CU text refuse, each with an Error line that names the class.
template <class Control>
void ExpectCUCountFailuresNamed(CGraphicsDevice* device, const std::string& className)
{
    class Uncounted : public Control {
    public:
        using Control::Control;
        bool GetCUCount(std::uint32_t* /*count*/) override { return false; }
    };
    Uncounted control(device);
    std::uint32_t count = 7;
    EXPECT_FALSE(control.GetStreamProcessorCount(&count));
    EXPECT_EQ(count, 7u);
    char text[32] = "x";
    EXPECT_FALSE(control.GetCUConfig(text, sizeof text));
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(
        LogLines(className + "::GetStreamProcessorCount - failed to determine CU count").size(),
        1u);
    EXPECT_EQ(LogLines(className + "::GetCUConfig - failed to determine CU count").size(), 1u);
}

}  // namespace pravik::test
