// The Calvik display-controller counters through the DC exports on a simulated Calvik board:
// the list of the construction's six controllers, and the Calvik enumeration of controllers 0
// to 3 with their Tamsel-style records.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/families/calvik/calvik_dc_counter_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_dc_counter.h"
#include "tests/families/calvik/calvik_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(CVCounters, CounterListIsTheBaseEnumerationUntilTheCalvikOneRuns)
{
    CalvikBoard board = CalvikApuBoard();
    // Controllers 1, 3 and 4 enabled; controller 3's data underflow bit set.
    board.registers = {{"0x1E9C", 1}, {"0x449C", 1}, {"0x479C", 1}, {"0x43F0", 1}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(LogLines("== DC Counter Control ==").size(), 0u) << "built on first use";
    std::uint32_t controllers = 0;
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 3u);
    auto& counters =
        dynamic_cast<CCalvikDCCounterControl&>(*CalvikBoard::Device().GetDCCounterControl());
    counters.EnumerateControllers();
    ASSERT_EQ(PRAVIK_DC_GetNoOfControllers(handle, &controllers), PRAVIK_RESULT_OK);
    EXPECT_EQ(controllers, 2u) << "controller 4 lies beyond the APU's four";
    std::uint32_t value = 0;
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 1, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 1u) << "the second record is controller 3's";
    ASSERT_EQ(PRAVIK_DC_ReadCounter(handle, 0, 0, &value), PRAVIK_RESULT_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_NE(PRAVIK_DC_ReadCounter(handle, 2, 0, &value), PRAVIK_RESULT_OK);
}

}  // namespace
}  // namespace pravik::test
