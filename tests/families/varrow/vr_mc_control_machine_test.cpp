// The Varrow memory-controller control on the shipped machine file: the GDDR5 board (0x6640)
// and the DDR3 board (0x6641) each pick their register table, and the pair walks run on both.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/frame/pravik_mc.h"
#include "tests/support/shipped_machine.h"

namespace pravik::test {
namespace {

// Starts the machine file's boards through the exports, walks the devices by index and checks
// those whose id stands in a small table of expectations, skipping the others. A matching device
// must report its own register count, know or not know a low-power timing register, and answer a
// clock sync and a drive decode. The ids met are collected and compared at the end.
struct ShippedBoard {
    std::uint16_t deviceId;
    std::uint32_t rows;
    bool lowPowerTimings;
};

TEST(VrMcMachine, EachBoardOfTheMachineFilePicksItsTable)
{
    InstallShippedMachine("varrow");
    char errorText[256] = {};
    ASSERT_EQ(PRAVIK_Initialize(errorText), 0u) << errorText;
    std::uint32_t count = 0;
    ASSERT_EQ(PRAVIK_GetDeviceCount(&count), 0u);
    const ShippedBoard boards[] = {{0x6640, 224, true}, {0x6641, 129, false}};
    std::vector<std::uint16_t> seen;
    for (std::uint32_t index = 0; index < count; ++index) {
        DeviceHandle handle = 0;
        std::uint16_t deviceId = 0;
        ASSERT_EQ(PRAVIK_GetDevice(index, &handle), 0u);
        ASSERT_EQ(PRAVIK_GetDeviceID(handle, &deviceId), 0u);
        for (const ShippedBoard& board : boards) {
            if (board.deviceId != deviceId) {
                continue;
            }
            SCOPED_TRACE(deviceId);
            seen.push_back(deviceId);
            std::vector<std::uint32_t> offsets(300);
            std::vector<std::uint32_t> instances(300);
            // Goes in as the room in both vectors and comes back as the number of registers
            // listed; 300 leaves room for the longer table of 224.
            std::uint32_t rows = 300;
            ASSERT_EQ(PRAVIK_MC_GetRegList(handle, offsets.data(), instances.data(), 1, &rows), 0u);
            EXPECT_EQ(rows, board.rows);
            std::uint32_t offset = 0;
            EXPECT_EQ(PRAVIK_MC_RegNameToOff(handle, "MC_SEQ_RAS_TIMING_LP", &offset) == 0,
                      board.lowPowerTimings);
            EXPECT_EQ(PRAVIK_MC_SyncMclkYclk(handle), 0u);
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            EXPECT_EQ(PRAVIK_MC_DecodeDrv(handle, 0x5F, &low, &high), 0u);
            EXPECT_EQ(low, 40u);
        }
    }
    // Without this check a board that never turned up would pass unnoticed, since the loop skips
    // ids it does not find. It also fixes the order and rules out duplicates.
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{0x6640, 0x6641}));
}

}  // namespace
}  // namespace pravik::test
