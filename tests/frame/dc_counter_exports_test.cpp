// The display-controller counter exports on a device of the test family, which has no counters.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "pravik/frame/pravik.h"
#include "tests/support/graphics_test_family.h"

namespace pravik::test {
namespace {

constexpr std::uint32_t kUntouchedCounterValue = 0xCAFE;

TEST(DCCounterExports, ADeviceWithoutCountersAnswersThreeToEveryExport)
{
    StartWithGpu();
    const DeviceHandle handle = HandleAt();
    std::uint32_t out = kUntouchedCounterValue;
    char text[8] = "keep";
    const std::vector<std::function<ExportResult()>> calls = {
        [&] { return PRAVIK_DC_GetNoOfControllers(handle, &out); },
        [&] { return PRAVIK_DC_GetNoOfCounters(handle, &out); },
        [&] { return PRAVIK_DC_GetNoOfCommonCounters(handle, &out); },
        [&] { return PRAVIK_DC_GetCounterName(handle, 0, text, sizeof text); },
        [&] { return PRAVIK_DC_ReadCounter(handle, 0, 0, &out); },
        [&] { return PRAVIK_DC_EnableCommonCounter(handle, 1); },
        [&] { return PRAVIK_DC_SetSWCounterStatus(handle, 1); },
        [&] { return PRAVIK_DC_GetSWCounterStatus(handle, &out); },
    };
    for (std::size_t call = 0; call < calls.size(); ++call) {
        EXPECT_EQ(calls[call](), PRAVIK_RESULT_NOT_SUPPORTED) << call;
    }
    EXPECT_EQ(out, kUntouchedCounterValue);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(PRAVIK_DC_GetNoOfControllers(0, &out), PRAVIK_RESULT_FAILED) << "the NULL handle";
}

}  // namespace
}  // namespace pravik::test
