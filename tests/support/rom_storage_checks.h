#pragma once

// The storage of the ROM controls on a simulated board, and the flash round every family that
// builds the Ravo ROM control must pass through the ROM exports.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/device/controls/rom_control.h"
#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/spi/spi_flash.h"

namespace pravik::test {

// A 64 KB M25P05 as the video BIOS flash (id 20 20 10), bytes 10-17 at 0x1000.
inline nlohmann::json FlashWithBytes()
{
    return {{"size", "0x10000"},    {"id", "20 20 10"},      {"program_us", 10},
            {"sector_erase_us", 100}, {"chip_erase_us", 1000},
            {"bytes", {{"0x1000", "10 11 12 13 14 15 16 17"}}}};
}

// A 24C02 holding 5A 5B 5C on the DDC line.
inline nlohmann::json EepromOnLine(const char* line)
{
    return {{line,
             {{"chips",
               {{{"chip", "eeprom_24cxx"}, {"address", "0xA0"}, {"bytes", {{"0", "5A 5B 5C"}}}}}}}}};
}

inline std::uint32_t InfoValue(DeviceHandle handle, std::uint32_t item)
{
    std::uint32_t value = 0;
    EXPECT_EQ(PRAVIK_ROM_GetInfoVal(handle, item, &value), PRAVIK_RESULT_OK) << item;
    return value;
}

// Identify, read, erase and program the flash on whichever board is running.
inline void ExerciseFlash(DeviceHandle handle, sim::SpiFlash& flash)
{
    ASSERT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 0), PRAVIK_RESULT_OK);
    char name[32] = {};
    ASSERT_EQ(PRAVIK_ROM_GetInfoStr(handle, ROM_INFOS_DEVTYPE, name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "M25P05");
    EXPECT_EQ(InfoValue(handle, ROM_INFOV_SIZE), 0x10000u);
    EXPECT_EQ(InfoValue(handle, ROM_INFOV_MINREADSIZE), 256u);
    EXPECT_EQ(InfoValue(handle, ROM_INFOV_MINERASESIZE), 0x8000u);

    std::uint8_t bytes[2] = {};
    std::uint32_t length = 2;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0x1003, &length, bytes), PRAVIK_RESULT_OK);
    EXPECT_EQ(bytes[0], 0x13);
    EXPECT_EQ(bytes[1], 0x14);
    EXPECT_EQ(length, 2u);

    length = 0x8000;
    ASSERT_EQ(PRAVIK_ROM_Erase(handle, 0, &length), PRAVIK_RESULT_OK);
    EXPECT_EQ(flash.Contents()[0x1000], 0xFF);
    std::vector<std::uint8_t> page(256);
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = static_cast<std::uint8_t>(i ^ 0x3C);
    }
    length = 256;
    ASSERT_EQ(PRAVIK_ROM_Write(handle, 0x200, &length, page.data()), PRAVIK_RESULT_OK);
    EXPECT_TRUE(std::equal(page.begin(), page.end(), flash.Contents().begin() + 0x200));
    std::vector<std::uint8_t> back(256);
    length = 256;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0x200, &length, back.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(back, page);
}

}  // namespace pravik::test
