// The storage exports over a simulated board: the video BIOS flash and the EEPROM on the GPU's
// pads through the ROM control, EEPROMs on the display I2C lines, the image dump and the
// hardware identity.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/i2c/bit_banged_i2c.h"
#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "pravik/platform/sim/spi/spi_flash.h"
#include "tests/support/gpio_rom_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::BitBangedI2C;
using pravik::sim::Eeprom24Cxx;
using pravik::sim::SpiFlash;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint32_t kSelBios = 1;
constexpr std::uint32_t kSelDdc = 2;
constexpr std::uint32_t kCategory = 1001;
constexpr std::uint32_t kDevType = 1002;
constexpr std::uint32_t kSize = 1003;
constexpr std::uint32_t kMinRead = 1004;
constexpr std::uint32_t kEraseRequired = 1007;
constexpr std::uint32_t kFlashSize = 0x10000;

nlohmann::json Pads(const std::string& kind, nlohmann::json device)
{
    return {{"gpio",
             {{"output", kPadsDriven * 4},
              {"input", kPadsRead * 4},
              {"access_ns", 1000},
              {kind, std::move(device)}}}};
}

// An M25P05 on the pads.
nlohmann::json Flash()
{
    return Pads("spi_flash", {{"size", kFlashSize},
                              {"page", 256},
                              {"sector", 0x8000},
                              {"id_command", 0x9F},
                              {"id_skip", 0},
                              {"id", "20 20 10"},
                              {"chip_erase_us", 5000},
                              {"sector_erase_us", 2000},
                              {"program_us", 500},
                              {"bytes", {{"0x200", "AA BB CC"}}}});
}

nlohmann::json Eeprom()
{
    return Pads("i2c", {{"scl", 4},
                        {"sda", 5},
                        {"chips",
                         {{{"chip", "eeprom_24cxx"},
                           {"address", kEepromAddress},
                           {"page", 8},
                           {"bytes", {{"0", "10 11 12 13 14 15 16 17"}}}}}}});
}

class StorageExports : public testing::Test {
protected:
    DeviceHandle Start(const nlohmann::json& gpuParams, bool withRomControl = true)
    {
        FamilyScript().withRomControl = withRomControl;
        TestGpu gpu;
        gpu.gpuParams = gpuParams;
        StartWithGpu(gpu);
        return HandleAt();
    }
    static SpiFlash& SimFlash() { return *GpuOn().Gpio()->DeviceOf<SpiFlash>(); }

    static std::string InfoText(DeviceHandle handle, std::uint32_t item)
    {
        char text[PRAVIK_ROM_TEXT_SIZE] = "untouched";
        return PRAVIK_ROM_GetInfoStr(handle, item, text) == PRAVIK_RESULT_OK
                   ? text
                   : std::string("(1) ") + text;
    }
    static std::uint32_t InfoValue(DeviceHandle handle, std::uint32_t item)
    {
        std::uint32_t value = 0xCAFE;
        return PRAVIK_ROM_GetInfoVal(handle, item, &value) == PRAVIK_RESULT_OK ? value : ~0u;
    }
    static std::vector<std::uint8_t> Pattern(std::uint32_t length, std::uint8_t seed)
    {
        std::vector<std::uint8_t> bytes(length);
        for (std::uint32_t i = 0; i < length; ++i) {
            bytes[i] = static_cast<std::uint8_t>(seed + i * 13);
        }
        return bytes;
    }
};

// The flash is found by its identification, erased whole, programmed and read back.
TEST_F(StorageExports, IdentifyEraseProgramAndVerifyTheBiosFlash)
{
    const DeviceHandle handle = Start(Flash());
    ASSERT_EQ(PRAVIK_ROM_Select(handle, kSelBios, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(InfoText(handle, kCategory), "SPI");
    EXPECT_EQ(InfoText(handle, kDevType), "M25P05");
    EXPECT_EQ(InfoValue(handle, kSize), kFlashSize);
    EXPECT_EQ(InfoValue(handle, kEraseRequired), 1u);
    EXPECT_EQ(InfoValue(handle, 1008), ~0u) << "no such item";

    std::vector<std::uint8_t> buffer(256);
    std::uint32_t length = 256;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0x200, &length, buffer.data()), PRAVIK_RESULT_OK);
    EXPECT_THAT(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + 3),
                ElementsAre(0xAA, 0xBB, 0xCC));

    length = kFlashSize;
    ASSERT_EQ(PRAVIK_ROM_Erase(handle, 0, &length), PRAVIK_RESULT_OK);
    EXPECT_EQ(SimFlash().CommandCount(0xC7), 1u) << "the whole chip at once";
    const std::vector<std::uint8_t> image = Pattern(512, 0x31);
    length = 512;
    ASSERT_EQ(PRAVIK_ROM_Write(handle, 0x100, &length, image.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(length, 512u);
    const auto contents = SimFlash().Contents();
    EXPECT_EQ(std::vector<std::uint8_t>(contents.begin() + 0x100, contents.begin() + 0x300), image);
    EXPECT_EQ(contents[0x300], 0xFF);

    std::vector<std::uint8_t> back(512);
    length = 512;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0x100, &length, back.data()), PRAVIK_RESULT_OK);
    EXPECT_EQ(back, image);
    EXPECT_EQ(PRAVIK_ROM_MiscFunc(handle, 2001, 0), PRAVIK_RESULT_FAILED);
}

TEST_F(StorageExports, MisalignedFlashRequestsAreRefusedWithoutTraffic)
{
    const DeviceHandle handle = Start(Flash());
    ASSERT_EQ(PRAVIK_ROM_Select(handle, kSelBios, 0), PRAVIK_RESULT_OK);
    const std::size_t sent = TraceLines("spi ").size();
    std::vector<std::uint8_t> buffer(256, 0x5A);
    std::uint32_t length = 256;
    EXPECT_EQ(PRAVIK_ROM_Write(handle, 0x10, &length, buffer.data()), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(length, 0u);
    length = 0x100;
    EXPECT_EQ(PRAVIK_ROM_Erase(handle, 0x100, &length), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(TraceLines("spi ").size(), sent);
}

// Select clears the selection first: a failed one leaves none, whatever came before.
TEST_F(StorageExports, EveryRomExportNeedsASelection)
{
    const DeviceHandle handle = Start(Flash());
    EXPECT_EQ(InfoValue(handle, kSize), ~0u) << "nothing selected yet";
    ASSERT_EQ(PRAVIK_ROM_Select(handle, kSelBios, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, kSelBios, 1), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(InfoValue(handle, kSize), ~0u);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, kSelDdc, 3), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_Select(handle, 3, 0), PRAVIK_RESULT_FAILED);
    std::uint32_t length = 256;
    std::vector<std::uint8_t> buffer(256);
    EXPECT_EQ(PRAVIK_ROM_Read(handle, 0, &length, buffer.data()), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(InfoText(handle, kCategory), "(1) untouched");
}

TEST_F(StorageExports, DdcStorageIsAnI2CEepromWithoutErase)
{
    const DeviceHandle handle = Start(Eeprom());
    ASSERT_EQ(PRAVIK_ROM_Select(handle, kSelDdc, 2), PRAVIK_RESULT_OK);
    EXPECT_EQ(InfoText(handle, kCategory), "I2C");
    EXPECT_EQ(InfoText(handle, kDevType), "(1) untouched");
    EXPECT_EQ(InfoValue(handle, kSize), 256u);
    EXPECT_EQ(InfoValue(handle, kEraseRequired), 0u);
    const std::uint32_t unit = InfoValue(handle, kMinRead);
    ASSERT_EQ(unit, 8u);

    std::uint32_t length = unit;
    EXPECT_EQ(PRAVIK_ROM_Erase(handle, 0, &length), PRAVIK_RESULT_FAILED);
    std::vector<std::uint8_t> buffer(unit, 0);
    length = unit;
    EXPECT_EQ(PRAVIK_ROM_Read(handle, 1, &length, buffer.data()), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(length, 0u) << "misaligned";
    length = unit;
    ASSERT_EQ(PRAVIK_ROM_Read(handle, 0, &length, buffer.data()), PRAVIK_RESULT_OK);
    EXPECT_THAT(buffer, ElementsAre(0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17));

    const std::vector<std::uint8_t> bytes = Pattern(unit, 0x70);
    length = unit;
    ASSERT_EQ(PRAVIK_ROM_Write(handle, 0x40, &length, bytes.data()), PRAVIK_RESULT_OK);
    const auto stored =
        GpuOn().Gpio()->DeviceOf<BitBangedI2C>()->ChipAt<Eeprom24Cxx>(kEepromAddress)->Contents();
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin() + 0x40, stored.begin() + 0x48), bytes);
}

// The codes callers read from the library are the ones the ROM control takes.
TEST_F(StorageExports, ExportedCodesSelectAndNameTheStorage)
{
    EXPECT_THAT((std::vector<std::uint32_t>{
                    ROM_SEL_BIOSSTORAGE, ROM_SEL_DDCSTORAGE, ROM_INFOS_CATEGORY, ROM_INFOS_DEVTYPE,
                    ROM_INFOV_SIZE, ROM_INFOV_MINREADSIZE, ROM_INFOV_MINWRITESIZE,
                    ROM_INFOV_MINERASESIZE, ROM_INFOV_ERASEREQUIRED, ROM_MISC_FLASHREADID,
                    ROM_MISC_FLASHREADSTAT, ROM_MISC_FLASHWRITESTAT}),
                ElementsAre(1, 2, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 2001, 2002, 2003));
    const DeviceHandle handle = Start(Flash());
    ASSERT_EQ(PRAVIK_ROM_Select(handle, ROM_SEL_BIOSSTORAGE, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(InfoText(handle, ROM_INFOS_CATEGORY), "SPI");
    EXPECT_EQ(InfoValue(handle, ROM_INFOV_SIZE), kFlashSize);
    EXPECT_EQ(PRAVIK_ROM_MiscFunc(handle, ROM_MISC_FLASHREADID, 0), PRAVIK_RESULT_FAILED);
}

TEST_F(StorageExports, DeviceWithoutAControlGivesOne)
{
    FamilyScript().withFlashControl = false;
    const DeviceHandle handle = Start(Flash(), false);
    std::uint32_t length = 8;
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(PRAVIK_ROM_Select(handle, kSelBios, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_Read(handle, 0, &length, buffer), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_MiscFunc(handle, 2001, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_GenericI2CErase(handle, 0, 0xA0, 0, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_ToggleGPIO(handle, 1, 0), PRAVIK_RESULT_FAILED);
    std::uint32_t value = 0xCAFE;
    EXPECT_EQ(PRAVIK_ReadEfuseByIndex(handle, 0, 7, &value), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(value, 0xCAFEu);
    EXPECT_THAT(TraceLines("spi "), IsEmpty());
}

// Line number 4 is line code 8; line number 9 has no line and reaches nothing.
TEST_F(StorageExports, GenericI2CFlashMapsTheLineNumber)
{
    const DeviceHandle handle =
        Start({{"i2c", {{"8", {{"chips", {{{"chip", "eeprom_24cxx"}, {"address", 0xA0}}}}}}}}});
    WriteFile("image.bin", "\x01\x02\x03");
    ASSERT_EQ(PRAVIK_ROM_GenericI2CFlash(handle, 4, 0xA0, 0x20, "image.bin", 0), PRAVIK_RESULT_OK);
    const auto& chip = static_cast<Eeprom24Cxx&>(*GpuOn().I2C().ChipAt(8, 0xA0));
    EXPECT_THAT(
        std::vector<std::uint8_t>(chip.Contents().begin() + 0x20, chip.Contents().begin() + 0x23),
        ElementsAre(1, 2, 3));
    ASSERT_EQ(PRAVIK_ROM_GenericI2CRead(handle, 4, 0xA0, 0x20, "back.bin", 3, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(ReadFile("back.bin"), "\x01\x02\x03");
    ASSERT_EQ(PRAVIK_ROM_GenericI2CErase(handle, 4, 0xA0, 0x21, 1, 0), PRAVIK_RESULT_OK);
    EXPECT_EQ(chip.Contents()[0x21], 0xFF);

    const std::size_t sent = TraceLines("i2c ").size();
    EXPECT_EQ(PRAVIK_ROM_GenericI2CFlash(handle, 9, 0xA0, 0, "image.bin", 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_GenericI2CErase(handle, 9, 0xA0, 0, 1, 0), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_ROM_GenericI2CRead(handle, 9, 0xA0, 0, "none.bin", 1, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_FALSE(std::filesystem::exists("none.bin"));
    EXPECT_EQ(PRAVIK_ROM_GenericI2CErase(handle, 4, 0xA0, 0xFF, 2, 0), PRAVIK_RESULT_FAILED)
        << "past offset 255 of a one-byte part";
    EXPECT_EQ(TraceLines("i2c ").size(), sent);
}

TEST_F(StorageExports, ToggleGPIOWritesTheInvertedLevel)
{
    const DeviceHandle handle = Start(nlohmann::json::object());
    GpuOn().Poke(1513 * 4, 0x4);
    GpuOn().Poke(1511 * 4, 0xFF);
    ASSERT_EQ(PRAVIK_ROM_ToggleGPIO(handle, 34, 7), PRAVIK_RESULT_OK);
    EXPECT_EQ(GpuOn().Peek(1511 * 4), 0xFBu) << "pad 2 was high, so it is driven low";
    EXPECT_EQ(GpuOn().Peek(1510 * 4) & 0x4, 0x4u);
    EXPECT_EQ(GpuOn().Peek(1512 * 4) & 0x4, 0x4u);
}

TEST_F(StorageExports, RompointerReadWritesTheImageItsLengthByteNames)
{
    const DeviceHandle handle = Start(nlohmann::json::object());
    std::vector<std::uint8_t> image(0x20000, 0x5C);
    image[0] = 0x55;
    image[1] = 0xAA;
    image[2] = 0x80;
    static_cast<CRegisterTestDevice&>(DeviceAt()).LoadImage(image);
    ASSERT_EQ(PRAVIK_ROM_RompointerRead(handle, "rom.bin"), PRAVIK_RESULT_OK);
    const std::string written = ReadFile("rom.bin");
    EXPECT_EQ(written.size(), 65536u);
    EXPECT_EQ(written.substr(0, 3), "\x55\xAA\x80");
    EXPECT_EQ(PRAVIK_ROM_RompointerRead(handle, "no/such/dir/rom.bin"), PRAVIK_RESULT_FAILED);
}

TEST_F(StorageExports, RompointerReadWithoutAnImageGivesOne)
{
    const DeviceHandle handle = Start(nlohmann::json::object());
    EXPECT_EQ(PRAVIK_ROM_RompointerRead(handle, "rom.bin"), PRAVIK_RESULT_FAILED);
    EXPECT_FALSE(std::filesystem::exists("rom.bin"));
}

// A leakage id of 0 fails the export: the id 0 is written, the current is not.
TEST_F(StorageExports, LeakageIdOfZeroLeavesTheCurrent)
{
    const DeviceHandle handle = Start(nlohmann::json::object());
    std::uint32_t id = 0xCAFE;
    float current = -1.0f;
    EXPECT_EQ(PRAVIK_GetLeakageID(handle, &id, &current), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(current, -1.0f);
}

// The first count bytes of the 24-byte structure, and not one byte past them or past 24.
TEST_F(StorageExports, RomInfoCopiesAtMostThePciDataStructure)
{
    const DeviceHandle handle = Start(nlohmann::json::object());
    std::vector<std::uint8_t> image(0x10000, 0);
    image[0] = 0x55;
    image[1] = 0xAA;
    image[0x18] = 0x40;
    const char pcir[] = "PCIR\x02\x10\xE0\x0F";
    std::memcpy(&image[0x40], pcir, 8);
    std::fill(image.begin() + 0x48, image.begin() + 0x58, 0x41);
    static_cast<CRegisterTestDevice&>(DeviceAt()).LoadImage(image);
    const std::vector<std::uint8_t> structure(image.begin() + 0x40, image.begin() + 0x58);
    for (const std::uint32_t count : {0u, 6u, 24u, 25u, 40u}) {
        SCOPED_TRACE(count);
        std::vector<std::uint8_t> buffer(48, 0xEE);
        std::uint16_t vendor = 0;
        std::uint16_t device = 0;
        ASSERT_EQ(PRAVIK_GetROMInfo(handle, buffer.data(), count, &vendor, &device),
                  PRAVIK_RESULT_OK);
        EXPECT_EQ(vendor, 0x1002);
        EXPECT_EQ(device, 0x0FE0);
        const std::size_t copied = std::min<std::size_t>(count, structure.size());
        std::vector<std::uint8_t> expected(structure.begin(), structure.begin() + copied);
        expected.resize(buffer.size(), 0xEE);
        EXPECT_EQ(buffer, expected);
    }
}

}  // namespace
