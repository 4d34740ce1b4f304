#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "pravik/regdb/regrw_direct.h"
#include "pravik/regdb/regrw_indirect.h"
#include "tests/regdb/test_regrw.h"

namespace {

using pravik::test::MemoryRegRW;
using testing::ElementsAre;

TEST(RegRWDirect, ForwardsToItsTargetWithTheTargetsKindAndAnUpperCaseName)
{
    MemoryRegRW io(CREGRW::kIo);
    CREGRWDirect direct(&io, "gpuBlockIo");
    EXPECT_EQ(direct.GetKind(), CREGRW::kIo);
    EXPECT_EQ(direct.GetName(), "GPUBLOCKIO");
    std::uint32_t value = 0;
    EXPECT_TRUE(direct.Write(0x10, 0xAB));
    EXPECT_TRUE(direct.Read(0x10, &value));
    EXPECT_EQ(value, 0xABu);
    EXPECT_THAT(io.trace, ElementsAre("W 0x10=0xAB", "R 0x10"));
}

struct IndirectSpace {
    MemoryRegRW mm{CREGRW::kMemoryMapped};
    CREGRWIndirect indirect;

    IndirectSpace(RegisterField index, RegisterField data) : indirect("testind", &mm, &mm, index, data) {}
};

TEST(RegRWIndirect, ReadSelectsThroughTheIndexFieldAndKeepsTheOtherIndexBits)
{
    IndirectSpace space({0x38, 8, 15}, {0x3C, 0, 31});
    space.mm.registers = {{0x38, 0xFFFF00FF}, {0x3C, 0xDEADBEEF}};
    std::uint32_t value = 0;
    ASSERT_TRUE(space.indirect.Read(0x123, &value));
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(space.indirect.GetKind(), CREGRW::kIndirect);
    EXPECT_EQ(space.indirect.GetName(), "TESTIND");
    EXPECT_THAT(space.mm.trace, ElementsAre("R 0x38", "W 0x38=0xFFFF23FF", "R 0x3C"));
}

TEST(RegRWIndirect, WriteReplacesOnlyTheDataFieldAndCutsTheValue)
{
    IndirectSpace space({0x38, 0, 7}, {0x3C, 4, 7});
    space.mm.registers = {{0x3C, 0x12345600}};
    ASSERT_TRUE(space.indirect.Write(0x5, 0x1F));
    EXPECT_THAT(space.mm.trace, ElementsAre("R 0x38", "W 0x38=0x5", "R 0x3C", "W 0x3C=0x123456F0"));
    std::uint32_t value = 0;
    ASSERT_TRUE(space.indirect.Read(0x5, &value));
    EXPECT_EQ(value, 0xFu);
}

TEST(RegRWIndirect, FailedIndexReadWritesNothing)
{
    IndirectSpace space({0x38, 0, 7}, {0x3C, 0, 31});
    space.mm.failingReadOffset = 0x38;
    std::uint32_t value = 7;
    EXPECT_FALSE(space.indirect.Read(0x1, &value));
    EXPECT_FALSE(space.indirect.Write(0x1, 2));
    EXPECT_EQ(value, 7u);
    EXPECT_THAT(space.mm.trace, ElementsAre("R 0x38", "R 0x38"));
}

}  // namespace
