#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "pravik/regdb/tovrel/text_pool.h"

namespace {

TEST(TovrelTextPool, StoredAndInternedTextsStayIntactAcrossBlocks)
{
    TextPool texts;
    EXPECT_FALSE(texts.store("").isSet());
    EXPECT_FALSE(texts.intern("").isSet());

    std::string source = "FIELD";
    const PoolText stored = texts.store(source);
    source[0] = 'X';
    EXPECT_STREQ(stored.text(), "FIELD");
    EXPECT_FALSE(texts.store("FIELD").sameAs(stored));

    // Enough names to fill many blocks and regrow the table of kept names several times.
    std::vector<PoolText> first;
    for (int i = 0; i < 5000; ++i) {
        first.push_back(texts.intern("NAME_" + std::to_string(i)));
    }
    const std::string large(300 * 1024, 'L');
    const PoolText big = texts.store(large);
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "NAME_" + std::to_string(i);
        ASSERT_EQ(first[i].view(), name);
        ASSERT_TRUE(texts.intern(name).sameAs(first[i])) << name;
    }
    EXPECT_EQ(big.view(), large);
    // A prefix or an extension of a kept name is a name of its own.
    EXPECT_FALSE(texts.intern("NAME_1").sameAs(texts.intern("NAME_12")));
    EXPECT_EQ(texts.intern("NAME_").view(), "NAME_");
}

// Large blocks are taken into use a piece at a time: texts smaller and larger than a piece,
// and ones that fit a block only with the part not yet in use, keep apart.
TEST(TovrelTextPool, TextsOfEverySizeKeepApartAcrossTheBlocks)
{
    TextPool texts;
    const std::size_t sizes[] = {1, 7, 100, 4095, 70000, 200000, 65536, 3};
    std::vector<std::pair<PoolText, std::string>> stored;
    for (int i = 0; i < 40; ++i) {
        std::string text(sizes[i % std::size(sizes)], static_cast<char>('a' + i % 26));
        stored.emplace_back(texts.store(text), std::move(text));
    }
    for (const auto& [kept, text] : stored) {
        ASSERT_EQ(kept.view(), text) << text.size();
    }
}

TEST(TovrelTextPool, KeptPathsOutliveTheirReader)
{
    TextPool texts;
    auto path = std::make_shared<const std::string>("sub/regs.tovrel");
    const std::string* kept = texts.keepPath(path);
    EXPECT_EQ(texts.keepPath(path), kept);
    path.reset();
    EXPECT_EQ(*kept, "sub/regs.tovrel");
}

}  // namespace
