#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pravik/device/controls/board_id_control.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace {

using pravik::sim::VbiosImageBuilder;
using pravik::sim::VbiosStrings;
using pravik::test::LogLines;

using Image = std::vector<std::uint8_t>;

Image ImageWith(const VbiosStrings& strings)
{
    Image image = VbiosImageBuilder().SetStrings(strings).Build();
    image.resize(kVBIOSImageBufferSize, 0);
    return image;
}

VbiosStrings Strings(const char* partNumber, const char* asicType = "SIMGPU")
{
    VbiosStrings strings;
    strings.partNumber = partNumber;
    strings.asicType = asicType;
    return strings;
}

struct BoardNameCase {
    const char* name;
    const char* partNumber;
    const char* asicType;
    const char* overrideText;
    const char* boardName;
    std::uint32_t boardNumber;
    bool valid;
};

void PrintTo(const BoardNameCase& test, std::ostream* out)
{
    *out << test.name;
}

class BoardIdName : public testing::TestWithParam<BoardNameCase> {};

TEST_P(BoardIdName, FromPartNumberOrOverride)
{
    const BoardNameCase& param = GetParam();
    pravik::test::InstallImageMachine({});
    const Image image = ImageWith(Strings(param.partNumber, param.asicType));
    const std::string overrideText = param.overrideText;
    CBoardIDControl control(image.data(), &overrideText);
    EXPECT_EQ(control.GetBoardName(), param.boardName);
    EXPECT_EQ(control.IsValid(), param.valid);
    EXPECT_EQ(LogLines("(Debug) CBoardIDControl::CBoardIDControl() - Board number = " +
                       std::to_string(param.boardNumber))
                  .size(),
              1u);
    EXPECT_EQ(control.GetASICType(), param.asicType);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardIdName,
    testing::Values(
        BoardNameCase{"LeadingBoardLetter", "b29801-001", "SIMGPU", "", "B29801", 298, true},
        BoardNameCase{"ThirdCharacterOn", "11C55601-100", "SIMGPU", "", "C55601", 556, true},
        BoardNameCase{"NotABoardName", "113-B0000A-100", "SIMGPU", "", "3-B000", 0, false},
        BoardNameCase{"OrlinSecondIsC", "1C2345678", "ORLIN", "", "C23456", 234, true},
        BoardNameCase{"OrlinSecondIsNotC", "12C34567", "PRX ORLIN", "", "C34567", 345, true},
        BoardNameCase{"ShortPartNumber", "12", "SIMGPU", "", "", 0, false},
        BoardNameCase{"Override", "11C55601-100", "SIMGPU", "b200ab", "B200AB", 200, true},
        BoardNameCase{"LongOverride", "b29801", "SIMGPU", "c12345678", "C12345", 123, true}),
    [](const testing::TestParamInfo<BoardNameCase>& test) { return test.param.name; });

TEST(BoardIdStrings, ProductNameAndVersionFromTheStringBlock)
{
    pravik::test::InstallImageMachine({});
    VbiosStrings strings = Strings("B29801-001", "SIMGPU");
    strings.productName = "Sim  graphics   board";
    strings.biosVersion = "015.012.000.007";
    const Image image = ImageWith(strings);
    CBoardIDControl control(image.data(), nullptr);
    EXPECT_EQ(control.GetProductName(), "Sim graphics board");
    EXPECT_EQ(control.GetBIOSVersion(), "015.012.000.007");
    EXPECT_EQ(LogLines("(Debug) CBoardIDControl::CBoardIDControl() - BIOS Filename = B29801-001")
                  .size(),
              1u);
    EXPECT_EQ(LogLines("(Debug) CBoardIDControl::CBoardIDControl() - ASIC type = SIMGPU").size(),
              1u);
}

TEST(BoardIdStrings, BoundedCopies)
{
    pravik::test::InstallImageMachine({});
    VbiosStrings strings = Strings("B29801-00123456789", "ASICTYPEOF20CHARSXXX");
    strings.productName = std::string(300, 'p');
    strings.biosVersion = std::string(100, '7');
    const Image image = ImageWith(strings);
    CBoardIDControl control(image.data(), nullptr);
    EXPECT_EQ(control.GetASICType(), "ASICTYPEOF20CHA");
    EXPECT_EQ(control.GetProductName(), std::string(255, 'p'));
    EXPECT_EQ(control.GetBIOSVersion(), std::string(65, '7'));
    EXPECT_EQ(LogLines("BIOS Filename"),
              (std::vector<std::string>{
                  "(Debug) CBoardIDControl::CBoardIDControl() - BIOS Filename = B29801-00123"}));
}

// A zero word at 0x6E puts the ASIC type at 0x94; a version without "VER" in its first 21
// positions starts at the string itself.
TEST(BoardIdStrings, AsicTypeAt94WithoutStringPointer)
{
    pravik::test::InstallImageMachine({});
    Image image = ImageWith(Strings("B29801"));
    image[0x6E] = 0;
    image[0x6F] = 0;
    constexpr char kBlock[] = "R94\0S1\0S2\0\r\nProduct 94\r\n\0S5\0S6\0version 1.2";
    std::copy(kBlock, kBlock + sizeof kBlock, image.begin() + 0x94);
    CBoardIDControl control(image.data(), nullptr);
    EXPECT_EQ(control.GetASICType(), "R94");
    EXPECT_EQ(control.GetProductName(), "Product 94");
    EXPECT_EQ(control.GetBIOSVersion(), "version 1.2");
    EXPECT_EQ(LogLines("(Debug) CBoardIDControl::CBoardIDControl() - value @ offset 0x6E = 0")
                  .size(),
              1u);
}

// A string block without any zero byte ends the scans with a log line instead of running on.
TEST(BoardIdStrings, StringBlockWithoutTerminator)
{
    pravik::test::InstallImageMachine({});
    Image image(kVBIOSImageBufferSize, 'A');
    image[0x6E] = 0x10;
    image[0x6F] = 0x10;
    CBoardIDControl control(image.data(), nullptr);
    EXPECT_FALSE(control.IsValid());
    EXPECT_EQ(control.GetASICType(), "");
    EXPECT_EQ(control.GetProductName(), "");
    EXPECT_EQ(LogLines("(Error) CBoardIDControl::CBoardIDControl() - string block without "
                       "terminating zero byte")
                  .size(),
              1u);
}

}  // namespace
