/*
 * Parses small register descriptions from text and checks the object tree that comes back, from
 * the chip down to its blocks, registers, offsets, fields and value names. Each test asserts that
 * the parse opened, printing its output if not, before it follows outcome.chip. One test looks at
 * the tree's shape, the other at whether recurring text is stored once.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "tests/regdb/tovrel/tovrel_files.h"

namespace {

using pravik::test::ParseText;
using testing::HasSubstr;

TEST(TovrelParser, MinimalChipBuildsTheObjectTree)
{
    const auto outcome = ParseText(pravik::test::kMinimalChip);
    ASSERT_TRUE(outcome.opened) << outcome.output;
    EXPECT_THAT(outcome.output, HasSubstr("'chip.tovrel' opened successfully!!!\n"));
    const cCHIP& chip = *outcome.chip;
    ASSERT_EQ(chip.getAddrSpaces().size(), 2u);
    ASSERT_EQ(chip.getBlocks().size(), 1u);
    const cBLOCK& block = *chip.getBlocks()[0];
    EXPECT_EQ(block.nameView(), "B");
    ASSERT_EQ(block.getRegisters().size(), 4u);
    const cREGISTER& reg = *block.getRegisters()[0];
    EXPECT_EQ(reg.nameView(), "REG_A");
    ASSERT_EQ(reg.getOffsets().size(), 1u);
    EXPECT_EQ(reg.getOffsets()[0].offset, 0x1234u);
    ASSERT_EQ(reg.getFields().size(), 2u);
    const cFIELD& field = reg.getFields()[0];
    EXPECT_EQ(field.high, 15u);
    EXPECT_EQ(field.low, 8u);
    EXPECT_STREQ(field.getAlpha().getAlpha(1), "ON");
}

TEST(TovrelParser, RecurringNamesAreKeptOnce)
{
    // The two registers differ in offset, bit range and list length; the space name, the field
    // name and the values "OFF" and "ON" recur.
    const auto outcome = ParseText(pravik::test::ChipWithRegisters(R"(
R1 <GPUF0REG:0x10> 32 { EN 0:0 ALPHA { "OFF", "ON" }; };
R2 <GPUF0REG:0x14> 32 { EN 1:0 ALPHA { "OFF", "ON", "AUTO" }; };
)"));
    ASSERT_TRUE(outcome.opened) << outcome.output;
    const auto& regs = outcome.chip->getBlocks()[0]->getRegisters();
    const cFIELD& first = regs[0]->getFields()[0];
    const cFIELD& second = regs[1]->getFields()[0];
    EXPECT_TRUE(first.nameText().sameAs(second.nameText()));
    EXPECT_TRUE(regs[0]->getOffsets()[0].spaceName.sameAs(regs[1]->getOffsets()[0].spaceName));
    // EXPECT_EQ on two C strings compares addresses, so this needs one stored "ON" behind both
    // fields. EXPECT_STREQ would also accept two equal copies.
    EXPECT_EQ(first.getAlpha().getAlpha(1), second.getAlpha().getAlpha(1));
    EXPECT_STREQ(second.getAlpha().getAlpha(2), "AUTO");
    EXPECT_EQ(regs[1]->getOffsets()[0].getName(), regs[1]->getName());
}

}  // namespace
