// A Tamsel board's controls through the display driver: built only where the driver runs the
// device's power states from its own copy of the device's power-state table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"
#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

void ExpectNoDriverControls()
{
    EXPECT_EQ(TamselBoard::Device().GetWattmodeClockControl(), nullptr);
    EXPECT_EQ(TamselBoard::Device().GetWattmodeVoltageControl(), nullptr);
    EXPECT_THAT(LogLines("Driver support not detected, this = 0x"), SizeIs(1));
    EXPECT_THAT(LogLines("Using CTamselClockControl."), SizeIs(1));
    EXPECT_THAT(LogLines("CTamselGraphicsDevice - wattmode via DPM supported"), IsEmpty());
}

TEST(TamselDriverControls, WithoutTheDisplayDriverNoneAreBuilt)
{
    ASSERT_NE(TamselBoard().Start(), 0u);
    ExpectNoDriverControls();
}

// The driver knows the board and hands over its table, but the device keeps no power-state
// table to take it: the driver does not run its power states for the library.
TEST(TamselDriverControls, DriverTableWithoutADeviceTableBuildsNone)
{
    nlohmann::json machine = TamselBoard().Machine();
    machine["display_driver"] = {{"adapters",
                                  {{{"index", 3},
                                    {"bus", 1},
                                    {"power_states", {{"levels", 2}, {"table", "0C 00 01 01"}}}}}}};
    InstallTestMachine(machine);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), PRAVIK_RESULT_OK);
    EXPECT_THAT(TraceLines("yadx SEND adapter=3 code=0xC08003"), Not(IsEmpty()));
    ExpectNoDriverControls();
}

}  // namespace
}  // namespace pravik::test
