#include "tests/support/reset_status_items.h"

#include <gtest/gtest.h>

#include "pravik/frame/pravik_controls.h"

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

}  // namespace pravik::test
