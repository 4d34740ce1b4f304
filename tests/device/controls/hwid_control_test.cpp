// The hardware-id control base: part number and PCI data of the video BIOS image, leakage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "pravik/device/controls/hwid_control.h"
#include "tests/support/graphics_test_family.h"
#include "tests/support/sim_machine.h"

namespace {

using namespace pravik::test;

constexpr std::size_t kImage = 0x20000;

std::vector<std::uint8_t> ImageWithText(std::size_t offset, const std::string& text)
{
    std::vector<std::uint8_t> image(kImage, 0);
    std::memcpy(image.data() + offset, text.data(), text.size());
    return image;
}

CHWIDControl& ControlWithImage(const std::vector<std::uint8_t>& image)
{
    StartWithGpu();
    auto& device = static_cast<CRegisterTestDevice&>(DeviceAt());
    device.LoadImage(image);
    return *device.GetHWIDControl();
}

// The buffer after the call, as text up to its first zero.
std::string PartNumber(CHWIDControl& control, std::uint32_t size, bool expected = true)
{
    std::array<char, 32> buffer{};
    EXPECT_EQ(control.GetBiosPN(buffer.data(), size), expected);
    return buffer.data();
}

TEST(HWIDControl, PartNumberAtItsDefaultPlaceInLowerCase)
{
    CHWIDControl& control = ControlWithImage(ImageWithText(0x80, "113-B20501-XT"));
    EXPECT_EQ(PartNumber(control, 32), "113-b20501-xt");
    EXPECT_EQ(PartNumber(control, 13), "113-b20501-xt");
    EXPECT_EQ(PartNumber(control, 4), "");
}

TEST(HWIDControl, PartNumberThroughItsPointer)
{
    std::vector<std::uint8_t> image = ImageWithText(0xA0, "PN-2");
    image[0x6E] = 0xA0;
    image[0x2F] = 1;
    EXPECT_EQ(PartNumber(ControlWithImage(image), 32), "pn-2");
}

TEST(HWIDControl, PointerWithoutThePresenceByteMeansNoPartNumber)
{
    std::vector<std::uint8_t> image = ImageWithText(0xA0, "PN-2");
    image[0x6E] = 0xA0;
    EXPECT_EQ(PartNumber(ControlWithImage(image), 32), "");
}

TEST(HWIDControl, PartNumberThatRunsToTheEndOfTheImageIsRefused)
{
    std::vector<std::uint8_t> image(kImage, 'A');
    image[0x6E] = 0;
    EXPECT_EQ(PartNumber(ControlWithImage(image), 32, false), "");
    EXPECT_THAT(LogLines("GetBiosPN"), testing::ElementsAre(testing::HasSubstr("runs past the end of the image")));
}

TEST(HWIDControl, ROMInfoCopiesThePCIDataAsTextOfAtMostSizeBytes)
{
    std::vector<std::uint8_t> image(kImage, 0);
    const std::array<std::uint8_t, 12> pcir = {'P', 'C', 'I', 'R', 0x02, 0x10, 0xE0, 0x0F, 0, 0, 0x18, 0};
    std::copy(pcir.begin(), pcir.end(), image.begin() + 0x1C0);
    image[0x18] = 0xC0;
    image[0x19] = 0x01;
    CHWIDControl& control = ControlWithImage(image);

    std::array<char, 40> text;
    text.fill('#');
    std::uint16_t vendor = 0;
    std::uint16_t device = 0;
    EXPECT_TRUE(control.GetROMInfo(text.data(), 6, &vendor, &device));
    EXPECT_EQ(vendor, 0x1002);
    EXPECT_EQ(device, 0x0FE0);
    EXPECT_EQ(std::string(text.data(), 7), "PCIR\x02\x10#");

    text.fill('#');
    EXPECT_TRUE(control.GetROMInfo(text.data(), 0, &vendor, &device));
    EXPECT_EQ(text[0], '#');
    EXPECT_TRUE(control.GetROMInfo(text.data(), 32, &vendor, &device));
    EXPECT_EQ(std::string(text.data(), 8), "PCIR\x02\x10\xE0\x0F");
    EXPECT_TRUE(std::all_of(text.begin() + 8, text.begin() + 24, [](char c) { return c == 0; }));
    EXPECT_TRUE(std::all_of(text.begin() + 24, text.end(), [](char c) { return c == '#'; }))
        << "nothing written past the 24 bytes of the structure";
}

TEST(HWIDControl, LeakageAnswersFromTheDevice)
{
    StartWithGpu();
    CHWIDControl& control = *DeviceAt().GetHWIDControl();
    std::uint32_t id = 7;
    float current = 1.0f;
    EXPECT_FALSE(control.GetLeakageID(&id));
    EXPECT_FALSE(control.GetLeakageCurrentValue(&current));
    EXPECT_EQ(id, 0u);
    std::uint32_t value = 0;
    EXPECT_FALSE(control.GetHWConfigRegister(&value));
}

}  // namespace
