#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pravik/device/vbios_command_table.h"
#include "pravik/device/vbios_locators.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/sim_machine.h"
#include "tests/support/vbios_image_fixture.h"

namespace {

using pravik::sim::VbiosImageBuilder;
using pravik::test::LogLines;

using Image = std::vector<std::uint8_t>;
using Locator = const std::uint8_t* (*)(const std::uint8_t*, std::uint32_t);

std::uint16_t WordAt(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// The image in a zero-filled buffer of a device's size.
Image InBuffer(Image image)
{
    image.resize(kVBIOSImageBufferSize, 0);
    return image;
}

struct DataTableCase {
    Locator locator;
    std::uint8_t index;
};

TEST(VbiosLocators, EachDataTableLocatorFindsItsTable)
{
    const DataTableCase cases[] = {
        {VANTABIOS_GetFirmwareInfo, 4},          {VANTABIOS_GetWattmodeInfo, 15},
        {VANTABIOS_GetASICVDDCInfo, 25},         {VANTABIOS_GetASICInternalSSInfo, 26},
        {VANTABIOS_GetMemoryTrainingInfo, 29},   {VANTABIOS_GetIntegratedSystemInfo, 30},
        {VANTABIOS_GetASICProfilingInfo, 31},    {VANTABIOS_GetVoltageObjectInfo, 32},
    };
    VbiosImageBuilder builder;
    for (const DataTableCase& entry : cases) {
        if (entry.index != 4) {
            builder.SetDataTable(entry.index, {8, 0, 1, entry.index, 0xAA, 0xBB, 0xCC, 0xDD});
        }
    }
    const Image image = InBuffer(builder.Build());
    for (const DataTableCase& entry : cases) {
        const std::uint8_t* table = entry.locator(image.data(), kVBIOSImageBufferSize);
        ASSERT_NE(table, nullptr) << unsigned{entry.index};
        const std::uint8_t* list = VANTABIOS_GetMasterDataTableList(image.data());
        EXPECT_EQ(table - image.data(), WordAt(list + 2 * entry.index));
        if (entry.index != 4) {
            EXPECT_EQ(table[3], entry.index);
        }
    }
    EXPECT_EQ(WordAt(VANTABIOS_GetFirmwareInfo(image.data()) + 0x52), 2700u);
}

TEST(VbiosLocators, AbsentTableIsNull)
{
    const Image image = InBuffer(VbiosImageBuilder().RemoveDataTable(4).Build());
    EXPECT_EQ(VANTABIOS_GetFirmwareInfo(image.data()), nullptr);
    EXPECT_EQ(VANTABIOS_GetVoltageObjectInfo(image.data()), nullptr);
    EXPECT_EQ(VANTABIOS_GetFirmwareInfo(nullptr), nullptr);
}

TEST(VbiosLocators, HeadersAndMasterTables)
{
    const Image image = InBuffer(VbiosImageBuilder().Build());
    const std::uint8_t* pciData = VANTABIOS_GetPCIDataStructure(image.data());
    ASSERT_NE(pciData, nullptr);
    EXPECT_EQ(std::memcmp(pciData, "PCIR", 4), 0);
    EXPECT_EQ(WordAt(pciData + 6), VbiosImageBuilder::kDefaultDeviceId);
    const std::uint8_t* romHeader = VANTABIOS_GetRomHeader(image.data());
    ASSERT_NE(romHeader, nullptr);
    EXPECT_EQ(romHeader - image.data(), WordAt(image.data() + 0x48));
    EXPECT_EQ(WordAt(romHeader + 0x14), VbiosImageBuilder::kDefaultBusDevFnCode);

    CommandTableContext context;
    context.image = image.data();
    context.imageSize = static_cast<std::uint32_t>(image.size());
    EXPECT_EQ(VANTABIOS_GetMasterCommandTableList(context),
              image.data() + WordAt(romHeader + 0x1E) + 4);
    EXPECT_EQ(VANTABIOS_GetMasterDataTableListCtx(context),
              VANTABIOS_GetMasterDataTableList(image.data()));
    context.imageSize = WordAt(romHeader + 0x1E);
    EXPECT_EQ(VANTABIOS_GetMasterCommandTableList(context), nullptr)
        << "the master table lies past the size given";
}

// Offsets from the image are followed only inside the size given.
TEST(VbiosLocators, OffsetsLeadingOutsideTheImageGiveNull)
{
    pravik::test::InstallImageMachine({});
    Image image = InBuffer(VbiosImageBuilder().Build());
    const std::uint32_t size = 0x10000;
    image[0x48] = 0xF0;
    image[0x49] = 0xFF;  // ROM header at 0xFFF0, its fields past 64 KB
    EXPECT_EQ(VANTABIOS_GetRomHeader(image.data(), size), nullptr);
    EXPECT_EQ(VANTABIOS_GetFirmwareInfo(image.data(), size), nullptr);
    EXPECT_EQ(VANTABIOS_GetBIOSPartNumber(image.data(), size), nullptr);
    EXPECT_NE(VANTABIOS_GetRomHeader(image.data()), nullptr) << "inside the whole buffer";
    EXPECT_EQ(LogLines("(Error) VANTABIOS_GetRomHeader() - ROM header at 0xfff0 lies outside the "
                       "image of 0x10000 bytes")
                  .size(),
              1u);
}

// A data table whose declared size runs past the image is not handed out.
TEST(VbiosLocators, DataTableMustFitItsDeclaredSize)
{
    Image image = InBuffer(VbiosImageBuilder().Build());
    const std::uint8_t* info = VANTABIOS_GetFirmwareInfo(image.data());
    ASSERT_NE(info, nullptr);
    const auto offset = static_cast<std::size_t>(info - image.data());
    image[offset] = 0xFF;
    image[offset + 1] = 0xFF;
    EXPECT_NE(VANTABIOS_GetFirmwareInfo(image.data()), nullptr);
    EXPECT_EQ(VANTABIOS_GetFirmwareInfo(image.data(), 0x10000), nullptr);
}

TEST(VbiosLocators, PartNumberFollowsTheFourthZeroOfTheBootMessages)
{
    pravik::sim::VbiosStrings strings;
    strings.partNumber = "113-C12345-001";
    Image image = InBuffer(VbiosImageBuilder().SetStrings(strings).Build());
    const char* partNumber = VANTABIOS_GetBIOSPartNumber(image.data());
    ASSERT_NE(partNumber, nullptr);
    EXPECT_STREQ(partNumber, "113-C12345-001");

    const auto start = static_cast<std::size_t>(reinterpret_cast<const std::uint8_t*>(partNumber) -
                                                image.data());
    std::fill(image.begin() + static_cast<long>(start), image.end(), 'x');
    EXPECT_EQ(VANTABIOS_GetBIOSPartNumber(image.data()), nullptr)
        << "a text that runs to the end of the buffer";
}

TEST(VbiosLocators, CommandTableRevisionOfTable11)
{
    pravik::test::InstallImageMachine({});
    pravik::test::WriteBytesFile(
        "vanta0fe8.bin",
        pravik::test::ImageBuilder().SetCommandTableSource(11, ".revision 0x42, 0xC3\nEND").Build());
    pravik::test::CImageTestDevice device;
    std::uint16_t format = 0;
    std::uint16_t content = 0;
    EXPECT_TRUE(VANTABIOS_GetCommandTableRevision(&device, &format, &content));
    EXPECT_EQ(format, 2u);
    EXPECT_EQ(content, 3u);
}

TEST(VbiosLocators, CommandTableRevisionNeedsTheTableAndAnImage)
{
    pravik::test::InstallImageMachine({});
    pravik::test::CImageTestDevice device;
    std::uint16_t format = 9;
    std::uint16_t content = 9;
    EXPECT_FALSE(VANTABIOS_GetCommandTableRevision(&device, &format, &content));
    pravik::test::WriteBytesFile("vanta0fe8.bin", pravik::test::ImageBuilder().Build());
    pravik::test::CImageTestDevice withImage;
    ASSERT_TRUE(withImage.IsROMImageAvailable());
    EXPECT_FALSE(VANTABIOS_GetCommandTableRevision(&withImage, &format, &content));
    EXPECT_EQ(format, 9u);
    EXPECT_EQ(content, 9u);
}

}  // namespace
