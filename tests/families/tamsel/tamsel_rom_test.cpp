// The ROM control the Tamsel device builds (the Ravo family's) through the ROM exports on a
// simulated Tamsel board with a flash behind the ROM controller and an EEPROM on DDC line 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/families/tamsel/tamsel_board.h"
#include "tests/support/rom_storage_checks.h"
#include "tests/support/sim_machine.h"

namespace pravik::test {
namespace {

TEST(TamselRom, TheFlashAndTheDdcEepromAreReachedThroughTheRomControl)
{
    TamselBoard board;
    board.block = {{"rom_flash", FlashWithBytes()}, {"ddc_storage", EepromOnLine("0")}};
    const DeviceHandle handle = board.Start();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(LogLines("== ROM Control ==").size(), 1u);
    ExerciseFlash(handle, *TamselBoard::Registers().RomStorage().Flash());
    ASSERT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_DDCSTORAGE, 0), PRAVIK_RESULT_OK);
    std::vector<std::uint8_t> bytes(256);
    std::uint32_t length = 256;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0, &length, bytes.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(bytes[1], 0x5B);
}

}  // namespace
}  // namespace pravik::test
