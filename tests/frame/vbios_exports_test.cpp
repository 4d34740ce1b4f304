// The video BIOS dump and retrieval exports on a device of the test family.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"
#include "pravik/platform/sim/vbios/vbios_image_builder.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;

std::vector<std::uint8_t> FileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The family's device with an image of 80 KB loaded.
std::vector<std::uint8_t> StartWithImage()
{
    StartWithGpu();
    std::vector<std::uint8_t> image =
        pravik::sim::VbiosImageBuilder().SetSizeBlocks(0xA0).SetPciIds(0x1002, kRegisterTestId).Build();
    static_cast<CRegisterTestDevice&>(DeviceAt()).LoadImage(image);
    image.resize(0x10000);
    return image;
}

TEST(DumpVBIOSImage, EmptyNameDumpsToTheDefaultNameAndHandsItBack)
{
    const std::vector<std::uint8_t> first64KB = StartWithImage();
    char name[32] = "";
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(HandleAt(), name, sizeof name), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "vanta0fe0.bin");
    EXPECT_EQ(FileBytes("vanta0fe0.bin"), first64KB);
}

TEST(DumpVBIOSImage, GivenNameIsWrittenAndLeftAsItIs)
{
    const std::vector<std::uint8_t> first64KB = StartWithImage();
    char name[32] = "image.rom";
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(HandleAt(), name, 4), PRAVIK_RESULT_OK);
    EXPECT_STREQ(name, "image.rom");
    EXPECT_EQ(FileBytes("image.rom"), first64KB);
}

TEST(DumpVBIOSImage, FileThatCannotBeWrittenGivesOne)
{
    StartWithImage();
    std::filesystem::create_directory("vanta0fe0.bin");
    char empty[32] = "";
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(HandleAt(), empty, sizeof empty), PRAVIK_RESULT_FAILED);
    EXPECT_STREQ(empty, "");
    char missing[] = "no/such/directory/image.rom";
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(HandleAt(), missing, sizeof missing), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("(Error) PRAVIK_DumpVBIOSImage() - failed to dump VBIOS image to a file : "),
              (std::vector<std::string>{
                  "(Error) PRAVIK_DumpVBIOSImage() - failed to dump VBIOS image to a file : ",
                  "(Error) PRAVIK_DumpVBIOSImage() - failed to dump VBIOS image to a file : "
                  "no/such/directory/image.rom"}));
}

TEST(DumpVBIOSImage, NoDeviceOrNoNameGivesOne)
{
    StartWithImage();
    char name[32] = "";
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(0, name, sizeof name), PRAVIK_RESULT_FAILED);
    EXPECT_EQ(PRAVIK_DumpVBIOSImage(HandleAt(), nullptr, 0), PRAVIK_RESULT_FAILED);
    EXPECT_FALSE(std::filesystem::exists("vanta0fe0.bin"));
}

// A size of 0 gives the name no room: it is not read, and nothing is dumped or handed back.
TEST(DumpVBIOSImage, SizeZeroIsRefused)
{
    StartWithImage();
    for (const std::string given : {"", "image.rom"}) {
        char name[32] = {};
        given.copy(name, sizeof name - 1);
        EXPECT_EQ(PRAVIK_DumpVBIOSImage(HandleAt(), name, 0), PRAVIK_RESULT_FAILED) << given;
        EXPECT_EQ(std::string(name), given);
    }
    EXPECT_FALSE(std::filesystem::exists("image.rom"));
    EXPECT_FALSE(std::filesystem::exists("vanta0fe0.bin"));
    EXPECT_THAT(LogLines("PRAVIK_DumpVBIOSImage"),
                testing::Each("(Error) PRAVIK_ERROR : PRAVIK_DumpVBIOSImage() - a buffer of size 0 "
                              "holds no text"));
    EXPECT_EQ(LogLines("PRAVIK_DumpVBIOSImage").size(), 2u);
}

TEST(RetrieveVBIOSImage, ADeviceWithoutAnImageGivesOneAndNothingElse)
{
    StartWithGpu();
    std::vector<std::uint8_t> buffer(0x10000, 0x5A);
    std::uint32_t written = 0xCAFEF00D;
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(HandleAt(), buffer.data(), 0x10000, &written, 0),
              PRAVIK_RESULT_FAILED);
    EXPECT_TRUE(LogLines("PRAVIK_RetrieveVBIOSImage").empty()) << "source 0 reads nothing new";

    // The family has no ROM reader of its own, and no other source holds an image either.
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(HandleAt(), buffer.data(), 0x10000, &written, 3),
              PRAVIK_RESULT_FAILED);
    EXPECT_EQ(LogLines("PRAVIK_RetrieveVBIOSImage"),
              (std::vector<std::string>{
                  "(Error) PRAVIK_RetrieveVBIOSImage - failed to read VBIOS image from ROM device.",
                  "(Error) PRAVIK_RetrieveVBIOSImage - failed to recover VBIOS image with default "
                  "sequence."}));
    EXPECT_EQ(written, 0xCAFEF00Du);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(0x10000, 0x5A));
}

TEST(RetrieveVBIOSImage, AnImageShorterThan64KBIsGivenWith64KB)
{
    StartWithGpu();
    std::vector<std::uint8_t> image = pravik::sim::VbiosImageBuilder()
                                          .SetSizeBlocks(0x40)
                                          .SetPciIds(0x1002, kRegisterTestId)
                                          .Build();
    static_cast<CRegisterTestDevice&>(DeviceAt()).LoadImage(image);
    std::vector<std::uint8_t> buffer(0x10000, 0x5A);
    std::uint32_t written = 0;
    EXPECT_EQ(PRAVIK_RetrieveVBIOSImage(HandleAt(), buffer.data(), 0x10000, &written, 0),
              PRAVIK_RESULT_OK);
    EXPECT_EQ(written, 0x10000u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), buffer.begin()));
}

}  // namespace
