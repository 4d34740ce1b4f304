#include "tests/support/reset_status_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "pravik/frame/pravik_controls.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {

void ExpectResetStatusItems(DeviceHandle handle, std::span<const ResetStatusItem> items)
{
    constexpr std::uint32_t kGraphicsEngine = 1;
    for (const ResetStatusItem& item : items) {
        char name[PRAVIK_RESET_NAME_SIZE] = {};
        std::uint32_t value = 7;
        ASSERT_EQ(PRAVIK_RESET_GetStatus(handle, kGraphicsEngine, item.index, name, &value),
                  PRAVIK_RESULT_OK)
            << item.index;
        EXPECT_STREQ(name, item.name) << item.index;
        EXPECT_EQ(value, item.value) << item.index;
    }
}

void ExpectResetPulses(DeviceHandle handle, std::span<const ResetPulse> pulses, std::uint32_t kept)
{
    constexpr std::uint32_t kGraphicsEngine = 1;
    constexpr std::uint32_t kSoftReset = 0x2008;
    constexpr std::uint32_t kKeptAcrossReset = 0x2418;
    std::vector<std::uint32_t> written;
    for (const ResetPulse& each : pulses) {
        ASSERT_EQ(PRAVIK_RESET_ResetDevice(handle, kGraphicsEngine, each.mask), PRAVIK_RESULT_OK)
            << std::hex << each.mask;
        written.insert(written.end(), {each.pulse, 0});
    }
    EXPECT_EQ(RegisterWrites(kSoftReset), written);
    EXPECT_EQ(RegisterWrites(kKeptAcrossReset), std::vector<std::uint32_t>(pulses.size(), kept));

    EXPECT_NE(PRAVIK_RESET_ResetDevice(handle, 2, 0xFFFFFFFF), PRAVIK_RESULT_OK);
    EXPECT_EQ(RegisterWrites(kSoftReset).size(), written.size()) << "another type writes nothing";
    EXPECT_EQ(RegisterWrites(kKeptAcrossReset).size(), pulses.size());
}

}  // namespace pravik::test
