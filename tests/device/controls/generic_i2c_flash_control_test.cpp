// Programming, erasing and dumping EEPROMs on the simulated display lines, and the GPIO toggle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "pravik/base/tool_log.h"
#include "pravik/device/controls/generic_i2c_flash_control.h"
#include "pravik/platform/sim/i2c/eeprom_24cxx.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;
using pravik::sim::Eeprom24Cxx;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::uint8_t kSmall = 0xA0;  // 256 bytes, one address byte, on line code 2
constexpr std::uint8_t kLarge = 0xA8;  // 4 KB, two address bytes, on line code 3

nlohmann::json Eeproms(std::uint32_t writeCycleMicroseconds = 5000)
{
    return {{"i2c",
             {{"2", {{"chips", {{{"chip", "eeprom_24cxx"}, {"address", kSmall}, {"write_cycle_us", writeCycleMicroseconds}}}}}},
              {"3", {{"chips", {{{"chip", "eeprom_24cxx"}, {"address", kLarge}, {"size", 4096}, {"address_bytes", 2}, {"page", 32}}}}}}}}};
}

class GenericI2CFlash : public testing::Test {
protected:
    void Start(const nlohmann::json& gpuParams = Eeproms())
    {
        TestGpu gpu;
        gpu.gpuParams = gpuParams;
        m_machine = &StartWithGpu(gpu);
    }

    static CGenericI2CFlashControl& Flash() { return *DeviceAt().GetI2CFlashControl(); }

    static Eeprom24Cxx& Eeprom(std::uint32_t line, std::uint8_t address)
    {
        return static_cast<Eeprom24Cxx&>(*GpuOn().I2C().ChipAt(line, address));
    }

    static std::vector<std::uint8_t> Bytes(std::uint32_t count, std::uint8_t first)
    {
        std::vector<std::uint8_t> bytes(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            bytes[i] = static_cast<std::uint8_t>(first + 3 * i);
        }
        return bytes;
    }

    static void WriteBytes(const std::string& file, const std::vector<std::uint8_t>& bytes)
    {
        WriteFile(file, std::string(bytes.begin(), bytes.end()));
    }

    static std::vector<std::uint8_t> Stored(std::uint32_t line, std::uint8_t address, std::uint32_t start,
                                            std::uint32_t count)
    {
        const auto contents = Eeprom(line, address).Contents();
        return {contents.begin() + start, contents.begin() + start + count};
    }

    pravik::sim::Machine* m_machine = nullptr;
};

TEST_F(GenericI2CFlash, ProgramsReadsBackAndErasesAOneByteAddressPart)
{
    Start();
    const std::vector<std::uint8_t> image = Bytes(40, 0x11);
    WriteBytes("image.bin", image);
    const std::uint64_t start = m_machine->Clock().Now();
    ASSERT_TRUE(Flash().GenericI2CFlash(2, kSmall, 0x10, "image.bin", 0));
    EXPECT_GE(m_machine->Clock().Now() - start, 40u * 50000u);
    EXPECT_EQ(Stored(2, kSmall, 0x10, 40), image);
    EXPECT_EQ(Stored(2, kSmall, 0x0F, 1), std::vector<std::uint8_t>{0xFF});

    ASSERT_TRUE(Flash().GenericI2CRead(2, kSmall, 0x10, "back.bin", 40, 0));
    EXPECT_EQ(ReadFile("back.bin"), std::string(image.begin(), image.end()));

    ASSERT_TRUE(Flash().GenericI2CErase(2, kSmall, 0x18, 8, 0));
    EXPECT_EQ(Stored(2, kSmall, 0x18, 8), std::vector<std::uint8_t>(8, 0xFF));
    EXPECT_EQ(Stored(2, kSmall, 0x20, 1), std::vector<std::uint8_t>{image[16]});
    EXPECT_THAT(TraceLines("line=2 S A0+ 10+ 11+ P"), testing::SizeIs(1));
}

TEST_F(GenericI2CFlash, TwoByteAddressesReachTheWholeLargerPart)
{
    Start();
    const std::vector<std::uint8_t> image = Bytes(4, 0x40);
    WriteBytes("image.bin", image);
    ASSERT_TRUE(Flash().GenericI2CFlash(3, kLarge, 0xFFC, "image.bin", 1));
    EXPECT_EQ(Stored(3, kLarge, 0xFFC, 4), image);
    ASSERT_TRUE(Flash().GenericI2CRead(3, kLarge, 0xFFC, "back.bin", 4, 1));
    EXPECT_EQ(ReadFile("back.bin"), std::string(image.begin(), image.end()));
    EXPECT_THAT(TraceLines("line=3 S A8+ 0F+ FC+ Sr A9+ r:40 P"), testing::SizeIs(1));
}

struct RangeCase {
    const char* name;
    std::uint32_t start;
    std::uint32_t count;
    std::uint32_t flags;

    friend void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedRange : public GenericI2CFlash, public testing::WithParamInterface<RangeCase> {};

// Without the check, the part's address counter would wrap and overwrite its start.
TEST_P(RefusedRange, NothingIsSent)
{
    const RangeCase& c = GetParam();
    Start();
    WriteBytes("image.bin", std::vector<std::uint8_t>(c.count, 0x5A));
    EXPECT_FALSE(Flash().GenericI2CFlash(2, kSmall, c.start, "image.bin", c.flags));
    EXPECT_FALSE(Flash().GenericI2CErase(2, kSmall, c.start, c.count, c.flags));
    EXPECT_FALSE(Flash().GenericI2CRead(2, kSmall, c.start, "back.bin", c.count, c.flags));
    EXPECT_FALSE(std::filesystem::exists("back.bin"));
    EXPECT_THAT(TraceLines("i2c "), IsEmpty());
    EXPECT_THAT(LogLines("pass the end of the part"), testing::SizeIs(3));
}

INSTANTIATE_TEST_SUITE_P(Ranges, RefusedRange,
                         testing::Values(RangeCase{"PastOneByteAddresses", 0xF8, 9, 0},
                                         RangeCase{"StartPastOneByteAddresses", 0x100, 1, 0},
                                         RangeCase{"PastTwoByteAddresses", 0xFFFF, 2, 1},
                                         RangeCase{"WrappingSum", 0xFFFFFFFF, 2, 1}),
                         [](const testing::TestParamInfo<RangeCase>& range) { return range.param.name; });

TEST_F(GenericI2CFlash, EmptyEraseSelectsTheLineAndSendsNothing)
{
    Start();
    EXPECT_TRUE(Flash().GenericI2CErase(5, kSmall, 0, 0, 0));
    EXPECT_EQ(static_cast<CSimI2CControl&>(*DeviceAt().GetI2CControl()).SelectedLine(), 5u);
    EXPECT_THAT(TraceLines("i2c "), IsEmpty());
}

TEST_F(GenericI2CFlash, StopsAtTheFirstFailedTransferKeepingWhatWasWritten)
{
    Start(Eeproms(8000));
    WriteBytes("image.bin", Bytes(4, 0x21));
    EXPECT_FALSE(Flash().GenericI2CFlash(2, kSmall, 0, "image.bin", 0));
    EXPECT_EQ(Stored(2, kSmall, 0, 2), (std::vector<std::uint8_t>{0x21, 0xFF}));
    EXPECT_THAT(TraceLines("i2c "), ElementsAre(testing::EndsWith("S A0+ 00+ 21+ P"), testing::EndsWith("S A0- P")));
}

TEST_F(GenericI2CFlash, MissingFilesAndRefusedLines)
{
    Start();
    EXPECT_FALSE(Flash().GenericI2CFlash(2, kSmall, 0, "absent.bin", 0));
    EXPECT_FALSE(Flash().GenericI2CRead(2, kSmall, 0, "no/such/dir/back.bin", 1, 0));
    EXPECT_THAT(LogLines("Error opening"),
                ElementsAre("(Debug) Error opening ROM file!", "(Debug) Error opening output file!"));
    EXPECT_FALSE(Flash().GenericI2CErase(12, kSmall, 0, 1, 0));
    EXPECT_THAT(TraceLines("i2c "), IsEmpty());
}

TEST_F(GenericI2CFlash, WithoutAnI2CControlEveryOperationFails)
{
    FamilyScript().withI2CControl = false;
    Start();
    WriteBytes("image.bin", Bytes(1, 0));
    EXPECT_FALSE(Flash().GenericI2CFlash(2, kSmall, 0, "image.bin", 0));
    EXPECT_FALSE(Flash().GenericI2CErase(2, kSmall, 0, 1, 0));
    EXPECT_FALSE(Flash().GenericI2CRead(2, kSmall, 0, "back.bin", 1, 0));
}

TEST_F(GenericI2CFlash, ToggleGPIOInvertsThePadsLevelModuloThirtyTwo)
{
    Start();
    GpuOn().Poke(1513 * 4, 0x2);
    GpuOn().Poke(1511 * 4, 0xFFFF);
    GpuOn().Poke(1510 * 4, 0x0);
    GpuOn().Poke(1512 * 4, 0x10);
    CToolLog::Instance()->Debug << std::dec;
    EXPECT_TRUE(Flash().ToggleGPIO(33, 0));
    EXPECT_EQ(GpuOn().Peek(1511 * 4), 0xFFFDu);
    EXPECT_EQ(GpuOn().Peek(1510 * 4), 0x2u);
    EXPECT_EQ(GpuOn().Peek(1512 * 4), 0x12u);
    EXPECT_THAT(LogLines("Toggle GPIO"), ElementsAre(testing::HasSubstr("Toggle GPIO 33 from 1 to 0")));
    EXPECT_THAT(TraceLines("WRITE direct offset=0x17"),
                ElementsAre(testing::HasSubstr("offset=0x179C value=0xFFFD"), testing::HasSubstr("offset=0x1798 value=0x2"),
                            testing::HasSubstr("offset=0x17A0 value=0x12")));
}

}  // namespace
