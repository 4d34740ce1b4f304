#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "pravik/platform/sim/vbios/assembler_text.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"

namespace {

using pravik::sim::VbiosImageBuilder;

std::uint32_t Le(const std::vector<std::uint8_t>& image, std::size_t offset, unsigned width)
{
    std::uint32_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= std::uint32_t{image.at(offset + i)} << (8 * i);
    }
    return value;
}

std::string TextAt(const std::vector<std::uint8_t>& image, std::size_t offset)
{
    return std::string(reinterpret_cast<const char*>(&image.at(offset)));
}

std::size_t SkipStrings(const std::vector<std::uint8_t>& image, std::size_t offset, int count)
{
    for (int i = 0; i < count; ++i) {
        offset += TextAt(image, offset).size() + 1;
    }
    return offset;
}

unsigned ByteSum(const std::vector<std::uint8_t>& image)
{
    return std::accumulate(image.begin(), image.end(), 0u) & 0xFF;
}

// The image read the way the library reads it.
TEST(VbiosImageBuilder, LaysOutHeadersTablesAndRecords)
{
    pravik::sim::VbiosStrings strings;
    strings.partNumber = "113-C3210B-042";
    strings.asicType = "ORLIN";
    strings.productName = "Board  name";
    strings.biosVersion = "015.012.000.003";
    VbiosImageBuilder builder;
    builder.SetPciIds(0x1002, 0x6798)
        .SetBusDevFnCode(0x0300)
        .SetRomHeaderRevision(1, 2)
        .SetFirmwareInfo({2, 2, 85000, 137500, 2700})
        .SetStrings(strings)
        .SetIsrRecord(0x12345678, 0x9ABCDEF0)
        .SetCommandTableSource(10, "END");
    const std::vector<std::uint8_t> image = builder.Build();

    ASSERT_EQ(image.size(), 65536u);
    EXPECT_EQ(image[0], 0x55);
    EXPECT_EQ(image[1], 0xAA);
    EXPECT_EQ(image[2], 0x80);
    EXPECT_EQ(ByteSum(image), 0u);
    EXPECT_EQ(std::string(&image[0x30], &image[0x3A]), " 761295520");

    const std::size_t pcir = Le(image, 0x18, 2);
    EXPECT_EQ(std::string(&image[pcir], &image[pcir + 4]), "PCIR");
    EXPECT_EQ(Le(image, pcir + 6, 2), 0x6798u);

    const std::size_t romHeader = Le(image, 0x48, 2);
    EXPECT_EQ(image[romHeader + 2], 1);
    EXPECT_EQ(image[romHeader + 3], 2);
    EXPECT_EQ(Le(image, romHeader + 0x14, 2), 0x0300u);
    const std::size_t commandList = Le(image, romHeader + 0x1E, 2) + 4;
    const std::size_t dataList = Le(image, romHeader + 0x20, 2) + 4;
    const std::size_t table10 = Le(image, commandList + 2 * 10, 2);
    EXPECT_EQ(Le(image, table10, 2), 7u);
    EXPECT_EQ(image[table10 + 6], 0x5B);
    EXPECT_EQ(Le(image, commandList + 2 * 11, 2), 0u);
    const std::size_t firmware = Le(image, dataList + 2 * 4, 2);
    EXPECT_EQ(Le(image, firmware + 8, 4), 85000u);
    EXPECT_EQ(Le(image, firmware + 12, 4), 137500u);
    EXPECT_EQ(Le(image, firmware + 0x52, 2), 2700u);
    EXPECT_EQ(Le(image, dataList + 2 * 23, 2), 0u);

    const std::size_t asicType = SkipStrings(image, Le(image, 0x6E, 2), 1);
    EXPECT_EQ(TextAt(image, asicType), "ORLIN");
    EXPECT_EQ(TextAt(image, SkipStrings(image, asicType, 3) + 2), "Board  name\r\n");
    EXPECT_EQ(TextAt(image, SkipStrings(image, asicType, 6)).substr(0, 4), " VER");
    EXPECT_EQ(TextAt(image, SkipStrings(image, asicType, 6) + 4), "015.012.000.003");
    std::size_t partNumber = Le(image, romHeader + 0x10, 2);
    for (int zeros = 0; zeros < 4; ++partNumber) {
        zeros += image[partNumber] == 0;
    }
    EXPECT_EQ(TextAt(image, partNumber), "113-C3210B-042");

    EXPECT_EQ(std::string(&image[0xFFF0], &image[0xFFF3]), "ISR");
    EXPECT_EQ(std::string(&image[0xFFFD], &image[0x10000]), "ISR");
    EXPECT_EQ(Le(image, 0xFFF3, 4), 0x12345678u);
    EXPECT_EQ(Le(image, 0xFFF7, 4), 0x9ABCDEF0u);
    EXPECT_EQ(std::accumulate(&image[0xFFF3], &image[0xFFFB], unsigned{image[0xFFFC]}) & 0xFF, 0u);
}

TEST(VbiosImageBuilder, SizeByteSetsLengthAndChecksumSpan)
{
    for (std::uint8_t blocks : {std::uint8_t{0x20}, std::uint8_t{0x80}, std::uint8_t{0xFF}}) {
        SCOPED_TRACE(int{blocks});
        const std::vector<std::uint8_t> image = VbiosImageBuilder().SetSizeBlocks(blocks).Build();
        EXPECT_EQ(image.size(), blocks * 512u);
        EXPECT_EQ(ByteSum(image), 0u);
    }
}

TEST(VbiosImageBuilder, RefusesContentThatDoesNotFit)
{
    EXPECT_THROW(VbiosImageBuilder().SetSizeBlocks(0x20).SetIsrRecord(1, 2).Build(),
                 std::length_error);
    EXPECT_THROW(VbiosImageBuilder().SetSizeBlocks(1).SetDataTable(5, std::vector<std::uint8_t>(600)).Build(),
                 std::length_error);
}

TEST(VbiosImageBuilder, RemovedTableHasEntryZero)
{
    const std::vector<std::uint8_t> image = VbiosImageBuilder().RemoveDataTable(4).Build();
    const std::size_t romHeader = Le(image, 0x48, 2);
    EXPECT_EQ(Le(image, Le(image, romHeader + 0x20, 2) + 4 + 2 * 4, 2), 0u);
}

}  // namespace
