// The video BIOS flash control over a simulated GPU's general-purpose pads: a serial flash of
// each part of the table, and an I2C EEPROM, both driven bit by bit through the pad registers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/rom_control.h"
#include "pravik/platform/sim/i2c/bit_banged_i2c.h"
#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "pravik/platform/sim/spi/spi_flash.h"
#include "tests/support/gpio_rom_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using pravik::sim::BitBangedI2C;
using pravik::sim::Eeprom24Cxx;
using pravik::sim::SpiFlash;
using pravik::test::CGpioRomControl;
using pravik::test::kEepromAddress;
using pravik::test::kPadsDriven;
using pravik::test::kPadsRead;
using pravik::test::GpuOn;
using pravik::test::TraceLines;
using testing::ElementsAre;
using testing::IsEmpty;

// A serial flash as its datasheet has it: the command that reads its identification, the
// bytes between the command and the answer, and the answer.
struct FlashPart {
    const char* name;
    std::uint32_t size;
    std::uint32_t page;
    std::uint32_t sector;
    std::uint8_t idCommand;
    std::uint32_t idSkip;
    const char* id;
};

nlohmann::json FlashDescription(const FlashPart& part)
{
    return {{"size", part.size},      {"page", part.page},
            {"sector", part.sector},  {"id_command", part.idCommand},
            {"id_skip", part.idSkip}, {"id", part.id},
            {"chip_erase_us", 5000},  {"sector_erase_us", 2000},
            {"program_us", 500}};
}

const FlashPart kM25P05 = {"M25P05", 0x10000, 256, 0x8000, 0x9F, 0, "20 20 10"};
const FlashPart kSST25VF512 = {"SST25VF512", 0x10000, 1, 0x8000, 0x90, 3, "BF 48"};

class RomControlTest : public testing::Test {
protected:
    void Start(const nlohmann::json& gpio)
    {
        pravik::test::TestGpu gpu;
        gpu.gpuParams = {{"gpio", gpio}};
        pravik::test::StartWithGpu(gpu);
        control = std::make_unique<CGpioRomControl>(&pravik::test::DeviceAt(0));
    }
    void StartWithFlash(nlohmann::json flash, std::uint64_t accessNanoseconds = 1000)
    {
        Start({{"output", kPadsDriven * 4},
               {"input", kPadsRead * 4},
               {"access_ns", accessNanoseconds},
               {"spi_flash", std::move(flash)}});
    }
    void StartWithEeprom(const nlohmann::json& bytes)
    {
        Start({{"output", kPadsDriven * 4},
               {"input", kPadsRead * 4},
               {"i2c",
                {{"scl", 4},
                 {"sda", 5},
                 {"chips",
                  {{{"chip", "eeprom_24cxx"},
                    {"address", kEepromAddress},
                    {"page", 8},
                    {"bytes", bytes}}}}}}});
    }
    SpiFlash& Flash() { return *GpuOn().Gpio()->DeviceOf<SpiFlash>(); }
    BitBangedI2C& Bus() { return *GpuOn().Gpio()->DeviceOf<BitBangedI2C>(); }
    Eeprom24Cxx& Eeprom() { return *Bus().ChipAt<Eeprom24Cxx>(kEepromAddress); }

    std::vector<std::uint8_t> Read(std::uint32_t offset, std::uint32_t length,
                                   std::uint32_t expected = 0)
    {
        std::vector<std::uint8_t> bytes(length);
        std::uint32_t done = length;
        EXPECT_EQ(control->Read(offset, &done, bytes.data()), expected);
        EXPECT_EQ(done, expected == 0 ? length : 0u);
        return bytes;
    }
    std::string InfoText(std::uint32_t id)
    {
        char text[16] = "untouched";
        return control->GetInfoStr(id, text, sizeof text) == 0 ? text : std::string("(1) ") + text;
    }
    std::vector<std::uint8_t> Memory(std::uint32_t offset, std::uint32_t length)
    {
        const auto contents = Flash().Contents();
        return {contents.begin() + offset, contents.begin() + offset + length};
    }

    std::unique_ptr<CGpioRomControl> control;
};

std::vector<std::uint8_t> Pattern(std::uint32_t length, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

void PrintTo(const FlashPart& part, std::ostream* out)
{
    *out << part.name;
}

class RomControlPart : public RomControlTest, public testing::WithParamInterface<FlashPart> {};

// Each part answers only its own identification command; the table shares one transfer per
// command, in the order 9F, 90, AB, 15.
TEST_P(RomControlPart, IsIdentifiedByItsOwnCommand)
{
    const FlashPart& part = GetParam();
    StartWithFlash(FlashDescription(part));
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);
    EXPECT_EQ(InfoText(ROM_INFOS_CATEGORY), "SPI");
    EXPECT_EQ(InfoText(ROM_INFOS_DEVTYPE), part.name);
    std::uint32_t value = 0;
    EXPECT_EQ(control->GetInfoVal(ROM_INFOV_SIZE, &value), 0u);
    EXPECT_EQ(value, part.size);
    EXPECT_EQ(control->GetInfoVal(ROM_INFOV_MINWRITESIZE, &value), 0u);
    EXPECT_EQ(value, part.page);
    EXPECT_EQ(control->GetInfoVal(ROM_INFOV_MINERASESIZE, &value), 0u);
    EXPECT_EQ(value, part.sector);
    EXPECT_EQ(control->GetInfoVal(ROM_INFOV_ERASEREQUIRED, &value), 0u);
    EXPECT_EQ(value, 1u);

    const std::vector<std::uint8_t> order = {0x9F, 0x90, 0xAB, 0x15};
    const auto sent = std::find(order.begin(), order.end(), part.idCommand) - order.begin() + 1;
    EXPECT_EQ(TraceLines("spi ").size(), static_cast<std::size_t>(sent))
        << "one transfer per command";
    EXPECT_EQ(Flash().CommandCount(part.idCommand), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPartOfTheTable, RomControlPart,
    testing::Values(FlashPart{"M25P05", 0x10000, 256, 0x8000, 0x9F, 0, "20 20 10"},
                    FlashPart{"M25P10", 0x20000, 256, 0x8000, 0x9F, 0, "20 20 11"},
                    FlashPart{"M25P20", 0x40000, 256, 0x8000, 0x9F, 0, "20 20 12"},
                    FlashPart{"M25P40", 0x80000, 256, 0x8000, 0x9F, 0, "20 20 13"},
                    FlashPart{"S25FL001", 0x20000, 256, 0x10000, 0x9F, 0, "01 02 10"},
                    FlashPart{"S25FL002", 0x40000, 256, 0x10000, 0x9F, 0, "01 02 11"},
                    FlashPart{"S25FL004", 0x80000, 256, 0x10000, 0x9F, 0, "01 02 12"},
                    FlashPart{"MX25L512", 0x10000, 256, 0x10000, 0x9F, 0, "C2 20 10"},
                    FlashPart{"MX25L1005", 0x20000, 256, 0x10000, 0x9F, 0, "C2 20 11"},
                    FlashPart{"MX25L2005", 0x40000, 256, 0x10000, 0x9F, 0, "C2 20 12"},
                    FlashPart{"W25X10", 0x20000, 256, 0x10000, 0x9F, 0, "EF 30 10"},
                    FlashPart{"W25X20", 0x40000, 256, 0x10000, 0x9F, 0, "EF 30 11"},
                    FlashPart{"W25X40", 0x80000, 256, 0x10000, 0x9F, 0, "EF 30 12"},
                    FlashPart{"W25P10", 0x20000, 256, 0x10000, 0x90, 3, "EF 10"},
                    FlashPart{"W25P20", 0x40000, 256, 0x10000, 0x90, 3, "EF 11"},
                    FlashPart{"W25P40", 0x80000, 256, 0x10000, 0x90, 3, "EF 12"},
                    FlashPart{"SST25VF512", 0x10000, 1, 0x8000, 0x90, 3, "BF 48"},
                    FlashPart{"SST25VF010", 0x20000, 1, 0x8000, 0x90, 3, "BF 49"},
                    FlashPart{"SST25VF020", 0x40000, 1, 0x8000, 0x90, 3, "BF 43"},
                    FlashPart{"SST25VF040", 0x80000, 1, 0x8000, 0x90, 3, "BF 44"},
                    FlashPart{"PM25LV512", 0x10000, 256, 0x8000, 0xAB, 3, "9D 7B 7F"},
                    FlashPart{"PM25LV010", 0x20000, 256, 0x8000, 0xAB, 3, "9D 7C 7F"},
                    FlashPart{"M25P05/c", 0x10000, 256, 0x8000, 0xAB, 3, "05"},
                    FlashPart{"M25P10/c", 0x20000, 256, 0x8000, 0xAB, 3, "10"},
                    FlashPart{"M25P20/c", 0x40000, 256, 0x8000, 0xAB, 3, "11"},
                    FlashPart{"M25P40/c", 0x80000, 256, 0x8000, 0xAB, 3, "12"},
                    FlashPart{"AT25F512", 0x10000, 128, 0x8000, 0x15, 0, "1F 65 65"},
                    FlashPart{"AT25F1024", 0x20000, 128, 0x8000, 0x15, 0, "1F 60 60"},
                    FlashPart{"AT25F2048", 0x40000, 128, 0x8000, 0x15, 0, "1F 63 63"},
                    FlashPart{"AT25F4096", 0x80000, 128, 0x8000, 0x15, 0, "1F 64 64"}),
    [](const testing::TestParamInfo<FlashPart>& param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

TEST_F(RomControlTest, UnknownPartIsNotSelectedAndGivesNoName)
{
    StartWithFlash({{"id_command", "0x9F"}, {"id", "C8 40 13"}});
    EXPECT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 1u);
    EXPECT_EQ(TraceLines("spi ").size(), 4u) << "9F, 90, AB and 15 were tried";
    EXPECT_EQ(InfoText(ROM_INFOS_DEVTYPE), "(1) untouched");
    std::uint32_t length = 16;
    std::vector<std::uint8_t> buffer(16);
    EXPECT_EQ(control->Read(0, &length, buffer.data()), 1u);
    EXPECT_EQ(control->Erase(0, &length), 1u);
    EXPECT_EQ(control->Write(0, &length, buffer.data()), 1u);
    std::uint32_t value = 7;
    EXPECT_EQ(control->GetInfoVal(ROM_INFOV_SIZE, &value), 1u);
    EXPECT_EQ(value, 7u);
    EXPECT_EQ(control->Select(7, 0), 1u);
    EXPECT_EQ(control->MiscFunc(ROM_MISC_FLASHREADID, nullptr), 1u);
}

TEST_F(RomControlTest, ReadsSendTheReadCommandPerUnit)
{
    nlohmann::json flash = FlashDescription(kM25P05);
    flash["bytes"] = {{"0", "00 11 22 33 44 55"}};
    StartWithFlash(flash);
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 1), 0u);
    EXPECT_THAT(Read(3, 1), ElementsAre(0x33));
    EXPECT_THAT(TraceLines("spi "), testing::Contains("spi pci[0].bars[1] 03 00 00 03 r:33"));
    EXPECT_THAT(Read(2, 3), ElementsAre(0x22, 0x33, 0x44));
    EXPECT_EQ(TraceLines("spi pci[0].bars[1] 03").size(), 4u) << "one command per byte";

    EXPECT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 4), 0u);
    Read(2, 4, 1);
    EXPECT_EQ(TraceLines("spi pci[0].bars[1] 03").size(), 4u) << "a misaligned read sends nothing";
}

// Programming only clears bits, so a page written twice without an erase holds the AND of both;
// after an erase the pages read back as written.
TEST_F(RomControlTest, ProgramsPagesAndVerifiesThemAfterAnErase)
{
    StartWithFlash(FlashDescription(kM25P05));
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);
    const std::vector<std::uint8_t> first = Pattern(512, 0x35);
    const std::vector<std::uint8_t> second = Pattern(512, 0xC3);
    std::uint32_t length = 512;
    EXPECT_EQ(control->Write(0x100, &length, first.data()), 0u);
    EXPECT_EQ(length, 512u);
    EXPECT_EQ(Read(0x100, 512), first);
    EXPECT_EQ(control->Write(0x100, &length, second.data()), 0u);
    std::vector<std::uint8_t> both(512);
    for (std::size_t i = 0; i < both.size(); ++i) {
        both[i] = first[i] & second[i];
    }
    EXPECT_EQ(Read(0x100, 512), both);
    EXPECT_EQ(control->OpenAccesses(), 0u);

    length = kM25P05.size;
    EXPECT_EQ(control->Erase(0, &length), 0u);
    EXPECT_EQ(length, kM25P05.size);
    EXPECT_EQ(Flash().CommandCount(0xC7), 1u) << "the whole chip, at once";
    length = 512;
    EXPECT_EQ(control->Write(0x100, &length, second.data()), 0u);
    EXPECT_EQ(Read(0x100, 512), second) << "verified";
    EXPECT_EQ(Read(0, 256), std::vector<std::uint8_t>(256, 0xFF));
    EXPECT_EQ(Flash().CommandCount(0x02), 6u) << "one program command per page";
}

TEST_F(RomControlTest, EraseHonoursItsRangeAndALengthOfZeroErasesNothing)
{
    nlohmann::json flash = FlashDescription(kM25P05);
    flash["bytes"] = {{"0x7FFF", "11 22"}};
    StartWithFlash(flash);
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);

    std::uint32_t length = 0;
    EXPECT_EQ(control->Erase(0x8000, &length), 0u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Memory(0x7FFF, 2), (std::vector<std::uint8_t>{0x11, 0x22}));
    EXPECT_THAT(TraceLines("spi pci[0].bars[1] 06"), IsEmpty()) << "not even a write enable";

    length = 0x8000;
    EXPECT_EQ(control->Erase(0x8000, &length), 0u);
    EXPECT_EQ(length, 0x8000u);
    EXPECT_EQ(Memory(0x7FFF, 2), (std::vector<std::uint8_t>{0x11, 0xFF}))
        << "only the second sector";
    EXPECT_THAT(TraceLines("spi pci[0].bars[1] D8"), ElementsAre("spi pci[0].bars[1] D8 00 80 00"));
    EXPECT_EQ(Flash().CommandCount(0xC7), 0u);

    for (const auto& [offset, asked] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {0x4000, 0x8000}, {0, 0x4000}, {0x8000, 0x10000}}) {
        length = asked;
        EXPECT_EQ(control->Erase(offset, &length), 1u) << offset << "+" << asked;
        EXPECT_EQ(length, 0u);
    }
    EXPECT_EQ(Memory(0x7FFF, 1), std::vector<std::uint8_t>{0x11});
}

TEST_F(RomControlTest, ProtectedPartRefusesTheChipErase)
{
    nlohmann::json flash = FlashDescription(kM25P05);
    flash["status"] = "0x0C";
    flash["bytes"] = {{"0", "5A"}};
    StartWithFlash(flash);
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);
    std::uint32_t length = kM25P05.size;
    EXPECT_EQ(control->Erase(0, &length), 1u);
    EXPECT_EQ(length, kM25P05.size) << "a failed erase leaves the length";
    EXPECT_EQ(Memory(0, 1), std::vector<std::uint8_t>{0x5A});
    EXPECT_THAT(TraceLines("spi pci[0].bars[1] C7"), ElementsAre("spi pci[0].bars[1] C7 refused"));
}

// A part of the SST kind with protection bits set gets its status cleared first, behind the
// status-write enable.
TEST_F(RomControlTest, SstPartIsUnprotectedBeforeItsChipErase)
{
    nlohmann::json flash = FlashDescription(kSST25VF512);
    flash["status"] = "0x8C";
    flash["status_write_enable"] = "0x50";
    flash["chip_erase"] = "0x60";
    flash["sector_erase"] = "0x52";
    flash["bytes"] = {{"0x100", "12 34"}};
    StartWithFlash(flash);
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);
    std::uint32_t length = kSST25VF512.size;
    EXPECT_EQ(control->Erase(0, &length), 0u);
    std::vector<std::string> commands;
    for (const std::string& line : TraceLines("spi pci[0].bars[1] ")) {
        if (line.find(" r:") == std::string::npos || line.rfind("spi pci[0].bars[1] 05", 0) != 0) {
            commands.push_back(line);
        }
    }
    EXPECT_THAT(std::vector<std::string>(commands.end() - 4, commands.end()),
                ElementsAre("spi pci[0].bars[1] 50", "spi pci[0].bars[1] 01 00",
                            "spi pci[0].bars[1] 06", "spi pci[0].bars[1] 60"));
    EXPECT_EQ(Memory(0x100, 2), (std::vector<std::uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(Flash().Status(), 0x00);

    const std::vector<std::uint8_t> data = {0xA5, 0x5A, 0x0F};
    length = 3;
    EXPECT_EQ(control->Write(0x200, &length, data.data()), 0u) << "one byte per program";
    EXPECT_EQ(Memory(0x200, 3), data);
}

// A program that stays busy past its second is not counted, and the write stops there.
TEST_F(RomControlTest, ProgramThatNeverFinishesStopsTheWrite)
{
    nlohmann::json flash = FlashDescription(kM25P05);
    flash["program_us"] = 5'000'000;
    StartWithFlash(flash, 100'000);
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);
    const std::vector<std::uint8_t> data = Pattern(512, 1);
    std::uint32_t length = 512;
    EXPECT_EQ(control->Write(0, &length, data.data()), 1u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Flash().CommandCount(0x02), 1u);
    EXPECT_EQ(control->OpenAccesses(), 0u) << "the flash hooks are left";
}

TEST_F(RomControlTest, EepromPagesAreReadAndWrittenWithTheOffsetInTheAddress)
{
    StartWithEeprom({{"0x10", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10"}});
    ASSERT_EQ(control->Select(ROM_SEL_DDCSTORAGE, 0), 0u);
    EXPECT_EQ(InfoText(ROM_INFOS_CATEGORY), "I2C");
    EXPECT_EQ(InfoText(ROM_INFOS_DEVTYPE), "(1) untouched");
    std::uint32_t value = 1;
    EXPECT_EQ(control->GetInfoVal(ROM_INFOV_ERASEREQUIRED, &value), 0u);
    EXPECT_EQ(value, 0u);

    EXPECT_EQ(Read(0x10, 16),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_THAT(
        TraceLines("i2c pci[0].bars[1]"),
        ElementsAre(
            "i2c pci[0].bars[1] S A0+ 10+ Sr A1+ r:01+ r:02+ r:03+ r:04+ r:05+ r:06+ r:07+ r:08- P",
            "i2c pci[0].bars[1] S A0+ 18+ Sr A1+ r:09+ r:0A+ r:0B+ r:0C+ r:0D+ r:0E+ r:0F+ r:10- "
            "P"))
        << "the last byte of each page without an acknowledge";

    const std::vector<std::uint8_t> data = Pattern(24, 0x40);
    std::uint32_t length = 24;
    EXPECT_EQ(control->Write(0x20, &length, data.data()), 0u);
    EXPECT_EQ(length, 24u);
    const auto contents = Eeprom().Contents();
    EXPECT_EQ(std::vector<std::uint8_t>(contents.begin() + 0x20, contents.begin() + 0x38), data);
    EXPECT_EQ(Read(0x20, 24), data);
    EXPECT_EQ(control->Erase(0, &length), 1u) << "an EEPROM is not erased";
    EXPECT_EQ(control->OpenAccesses(), 0u);
}

TEST_F(RomControlTest, MisalignedEepromReadTouchesNoLine)
{
    StartWithEeprom(nlohmann::json::object());
    ASSERT_EQ(control->Select(ROM_SEL_DDCSTORAGE, 0), 0u);
    const std::size_t accesses = TraceLines("offset=0x").size();
    Read(3, 8, 1);
    Read(0, 12, 1);
    EXPECT_EQ(TraceLines("offset=0x").size(), accesses);
}

// A chip that holds SDA low defeats the bus recovery; the transfer still ends with a STOP and
// leaves the access hooks.
TEST_F(RomControlTest, StuckDataLineFailsTheTransferButClosesIt)
{
    StartWithEeprom(nlohmann::json::object());
    Bus().SetDataStuckLow(true);
    ASSERT_EQ(control->Select(ROM_SEL_DDCSTORAGE, 0), 0u);
    std::uint32_t length = 8;
    std::vector<std::uint8_t> buffer(8);
    EXPECT_EQ(control->Read(0, &length, buffer.data()), 1u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(control->OpenAccesses(), 0u);
    EXPECT_THAT(TraceLines("i2c pci[0].bars[1]"), ElementsAre("i2c pci[0].bars[1] S P"))
        << "no address was sent; the closing STOP lowers SDA first, which reads as a START";
}

TEST_F(RomControlTest, CloneCopiesTheSelectionAndThePart)
{
    StartWithFlash(FlashDescription(kM25P05));
    ASSERT_EQ(control->Select(ROM_SEL_BIOSSTORAGE, 0), 0u);
    std::unique_ptr<CRomControl> copy(control->Clone());
    char text[16] = {};
    EXPECT_EQ(copy->GetInfoStr(ROM_INFOS_DEVTYPE, text, 4), 0u);
    EXPECT_STREQ(text, "M25") << "cut to the caller's size";
    EXPECT_EQ(copy->GetInfoStr(ROM_INFOS_DEVTYPE, text, 0), 1u);
}

}  // namespace
