// The shipped Yarrel machine files, one APU each: the DDR3 board (revision 4, its video BIOS in
// the C000 shadow) and the GDDR5 board (revision 6, its video BIOS in the ACPI VFCT), each a
// Yarrel device with a video BIOS image.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "pravik/families/yarrel/yarrel_graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/yarrel/yarrel_register_block.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

// The test boots a machine file through the public entry points, then looks behind them at the
// simulator's register model and the concrete device class. The model is found by its register
// BAR, so a wrong address in the file shows up as a null model.
struct ShippedBoard {
    const char* machine;
    std::uint64_t registerBar;
    std::uint32_t memoryType;
    std::uint32_t revision;
};

// googletest finds this by argument lookup and prints the machine name in failures instead of the
// raw bytes.
void PrintTo(const ShippedBoard& board, std::ostream* out)
{
    *out << board.machine;
}

class YRMachine : public testing::TestWithParam<ShippedBoard> {};

TEST_P(YRMachine, TheBoardOfTheMachineFileIsAYarrelDevice)
{
    const ShippedBoard& board = GetParam();
    // The machine has to be in place before PRAVIK_Initialize looks for devices.
    InstallShippedMachine(board.machine);
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), 0u);
    ASSERT_EQ(count, 1u);
    DeviceHandle handle = 0;
    ASSERT_EQ(PRAVIK_GetDevice(0, &handle), 0u);
    std::uint32_t family = 0;
    ASSERT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_FAMILY, &family), 0u);
    EXPECT_EQ(family, 23u);
    std::uint32_t revision = 0;
    ASSERT_EQ(PRAVIK_GetASICRevisionId(handle, &revision), 0u);
    EXPECT_EQ(revision, board.revision);
    const auto* model =
        sim::FindModel<sim::YarrelRegisterBlock>(*sim::ActiveMachine(), board.registerBar);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->MemoryType(), board.memoryType);
    // The cast gives null for a device of another class, which the next check catches before the
    // pointer is used.
    auto* device = dynamic_cast<CYarrelGraphicsDevice*>(CTool::Instance().GetDevice(0));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsROMImageAvailable());
    EXPECT_EQ(device->GetReferenceClock(), 10000u);
    // The right clock value is not enough: the message about failing to obtain it must be absent
    // too.
    EXPECT_TRUE(LogLines("cannot obtain reference clock frequency.").empty());
}

INSTANTIATE_TEST_SUITE_P(Files, YRMachine,
                         testing::Values(ShippedBoard{"yarrel", 0xFE000000, 3, 4},
                                         ShippedBoard{"yarrel_gddr5", 0xFD000000, 5, 6}),
                         [](const testing::TestParamInfo<ShippedBoard>& test) {
                             // Used as part of the test name, so machine names must be unique and
                             // hold just letters, digits and underscores.
                             return std::string(test.param.machine);
                         });

}  // namespace
}  // namespace pravik::test
