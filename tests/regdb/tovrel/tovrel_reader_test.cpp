#include <gtest/gtest.h>

#include <memory>

#include "pravik/regdb/tovrel/tovrel_reader.h"
#include "tests/support/scratch_dir.h"

namespace {

// An include without its quoted name aborts reading: the tokens left on its line and the
// lines after it are popped by no kind of pop.
TEST(TovrelReader, NothingIsPoppedOnceReadingWasAborted)
{
    pravik::test::WriteFile("chip.tovrel", "#include missing.tovrel DEF = 5 ;\nALPHA NUM\n");
    TovrelReader reader(std::make_unique<TovrelLineReader>("chip.tovrel"));
    EXPECT_FALSE(reader.popToken(TovrelReader::kReportEnd).has_value());
    ASSERT_TRUE(reader.isAborted());

    const KeywordEntry* keyword = nullptr;
    EXPECT_FALSE(reader.popKeyword(keyword));
    EXPECT_EQ(keyword, nullptr);
    EXPECT_FALSE(reader.popToken(0).has_value());
    EXPECT_FALSE(reader.popToken(TovrelReader::kString).has_value());
    EXPECT_EQ(reader.expectKeyword(KeywordId::DEF), nullptr);
    reader.closeAll();
}

}  // namespace
