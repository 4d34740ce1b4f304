// The shipped Yarrel machine file: its DDR3 board (revision 4) and its GDDR5 board (revision 6),
// each a Yarrel device with a video BIOS image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/families/yarrel/yarrel_graphics_device.h"
#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_device.h"
#include "pravik/frame/tool.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "pravik/platform/sim/yarrel/yarrel_registers.h"
#include "tests/support/shipped_machine.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

struct ShippedBoard {
    std::uint64_t registerBar;
    std::uint32_t memoryType;
    std::uint32_t revision;
};

TEST(YRMachine, BothBoardsOfTheMachineFileAreYarrelDevices)
{
    InstallShippedMachine("yarrel");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), 0u);
    ASSERT_EQ(count, 2u);
    const ShippedBoard boards[] = {{0xFE000000, 3, 4}, {0xFD000000, 5, 6}};
    for (std::uint32_t index = 0; index < count; ++index) {
        SCOPED_TRACE(index);
        DeviceHandle handle = 0;
        ASSERT_EQ(PRAVIK_GetDevice(index, &handle), 0u);
        std::uint32_t family = 0;
        ASSERT_EQ(PRAVIK_GetDeviceInfo(handle, PRAVIK_DEVICE_INFO_FAMILY, &family), 0u);
        EXPECT_EQ(family, 23u);
        std::uint32_t revision = 0;
        ASSERT_EQ(PRAVIK_GetASICRevisionId(handle, &revision), 0u);
        EXPECT_EQ(revision, boards[index].revision);
        const auto* model =
            sim::FindModel<sim::YarrelRegisters>(*sim::ActiveMachine(), boards[index].registerBar);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->MemoryType(), boards[index].memoryType);
        auto* device = dynamic_cast<CYarrelGraphicsDevice*>(CTool::Instance().GetDevice(index));
        ASSERT_NE(device, nullptr);
        EXPECT_TRUE(device->IsROMImageAvailable());
        EXPECT_EQ(device->GetReferenceClock(), 10000u);
    }
    EXPECT_TRUE(LogLines("cannot obtain reference clock frequency.").empty());
}

}  // namespace
}  // namespace pravik::test
