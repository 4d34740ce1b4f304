// The walk over the image records of a VFCT table, every offset and length checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pravik/platform/acpi_vfct.h"
#include "pravik/platform/byte_fields.h"
#include "pravik/platform/sim/acpi/acpi_table_builder.h"

namespace {

using pravik::platform::FindVfctImage;
using pravik::platform::VfctLocation;
using pravik::sim::BuildVfct;
using pravik::sim::VfctImage;

const std::vector<VfctImage> kTwoImages = {
    {1, 0, 0, 0x1002, 0x0FE8, {0x55, 0xAA, 1}, std::nullopt},
    {3, 0, 1, 0x1002, 0x0FE9, {0x55, 0xAA, 2, 9}, std::nullopt},
};

TEST(AcpiVfct, FindsTheRecordOfTheLocationBehindTheOthers)
{
    const std::vector<std::uint8_t> table = BuildVfct(kTwoImages);
    std::string problem;
    const auto image = FindVfctImage(table, VfctLocation{3, 0, 1}, &problem);
    ASSERT_TRUE(image.has_value()) << problem;
    EXPECT_EQ(std::vector<std::uint8_t>(image->begin(), image->end()), kTwoImages[1].image);
    EXPECT_EQ(image->data(), table.data() + 76 + 28 + 3 + 28);

    EXPECT_FALSE(FindVfctImage(table, VfctLocation{3, 0, 0}, &problem).has_value());
    EXPECT_EQ(problem, "") << "no record for the location is no fault of the table";
}

TEST(AcpiVfct, OffsetsAndLengthsOutsideTheTableAreRefused)
{
    struct Case {
        const char* name;
        std::size_t patchAt;  // 0: no patch
        std::uint32_t value;
        std::size_t keep;  // bytes of the table kept
        const char* problem;
    };
    const std::vector<std::uint8_t> whole = BuildVfct(kTwoImages);
    const Case cases[] = {
        {"offset past the end", 52, 0x10000, whole.size(),
         "the image offset 0x10000 lies past the table of 139 bytes"},
        {"record header cut off", 52, 120, whole.size(),
         "the image record at 0x78 runs past the table of 139 bytes"},
        {"first length too long", 76 + 24, 0x100, whole.size(),
         "the image of 256 bytes at 0x4C runs past the table of 139 bytes"},
        {"table ends in the header", 0, 0, 54, "the table of 54 bytes holds no image offset"},
        {"table ends in the second image", 0, 0, whole.size() - 1,
         "the image of 4 bytes at 0x6B runs past the table of 138 bytes"},
    };
    for (const Case& test : cases) {
        std::vector<std::uint8_t> table(whole.begin(),
                                        whole.begin() + static_cast<std::ptrdiff_t>(test.keep));
        if (test.patchAt != 0) {
            pravik::platform::Put32(table, test.patchAt, test.value);
        }
        std::string problem;
        EXPECT_FALSE(FindVfctImage(table, VfctLocation{3, 0, 1}, &problem).has_value())
            << test.name;
        EXPECT_EQ(problem, test.problem) << test.name;
    }
}

}  // namespace
