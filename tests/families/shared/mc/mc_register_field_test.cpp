// Register fields: reads and writes at both ends of a register and over all of it, and the
// slots of a register of fields side by side.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/families/shared/mc/mc_register_field.h"

namespace pravik::test {
namespace {

using mc::RegField;

struct FieldCase {
    RegField field;
    std::uint32_t mask;
    std::uint32_t read;     // of 0x89ABCDEF
    std::uint32_t written;  // 0x89ABCDEF with the field set to 0x12345678
};

TEST(McRegisterField, ReadsAndWritesOnlyItsBits)
{
    constexpr std::uint32_t kValue = 0x89ABCDEF;
    constexpr std::uint32_t kPart = 0x12345678;
    const FieldCase cases[] = {
        {{7, 0, 1}, 0x00000001, 0x1, 0x89ABCDEE},  {{7, 31, 1}, 0x80000000, 0x1, 0x09ABCDEF},
        {{7, 28, 4}, 0xF0000000, 0x8, 0x89ABCDEF}, {{7, 9, 5}, 0x00003E00, 0x6, 0x89ABF1EF},
        {{7, 0, 32}, 0xFFFFFFFF, kValue, kPart},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shift " << c.field.shift << " length " << c.field.length);
        EXPECT_EQ(mc::MaskOf(c.field), c.mask);
        EXPECT_EQ(mc::FieldOf(kValue, c.field), c.read);
        EXPECT_EQ(mc::IsSet(kValue, c.field), c.read != 0);
        EXPECT_EQ(mc::WithField(kValue, c.field, kPart), c.written);
        EXPECT_EQ(mc::InField(c.field, c.read), kValue & c.mask);
    }
}

TEST(McRegisterField, SlotsSideBySideFollowTheFirst)
{
    constexpr RegField kFirst = {0x802, 0, 3};
    std::uint32_t remap = 0;
    for (unsigned i = 0; i < 8; ++i) {
        remap |= mc::InField(mc::Nth(kFirst, i), 7 - i);
    }
    EXPECT_EQ(remap, 0x00053977u);
    EXPECT_EQ(mc::FieldOf(remap, mc::Nth(kFirst, 7)), 0u);
    EXPECT_EQ(mc::FieldOf(remap, mc::Nth(kFirst, 2)), 5u);
}

}  // namespace
}  // namespace pravik::test
