// The indexed store's scripted reads: a word that changes while it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::test {
namespace {

TEST(IndexedStore, ScriptedReadsComeInTurnThenTheStoredValueAgain)
{
    sim::IndexedStore store(0xFFFFFFFF);
    store.Write(0x108, 7);
    store.ScriptReads(0x108, {5, 6});
    store.ScriptReads(0x200, {1});
    EXPECT_EQ(store.Read(0x108), 5u);
    EXPECT_EQ(store.Read(0x104), 0xFFFFFFFFu) << "other addresses read as before";
    EXPECT_EQ(store.Read(0x108), 6u);
    EXPECT_EQ(store.Read(0x108), 7u);
    EXPECT_EQ(store.Read(0x108), 7u);
    EXPECT_EQ(store.Read(0x200), 1u);
    EXPECT_EQ(store.Read(0x200), 0xFFFFFFFFu) << "a word never written reads the fill again";
}

}  // namespace
}  // namespace pravik::test
