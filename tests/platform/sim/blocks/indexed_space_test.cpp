// The indexed store: what was written at addresses near and far apart, on and across the edges
// of the pages it keeps them in, and scripted reads (a word that changes while it is read).
#include <gtest/gtest.h>

#include <cstddef>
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

TEST(IndexedStore, ReadsBackEachAddressAndTheFillWhereNothingWasWritten)
{
    sim::IndexedStore store(0xDEADBEEF);
    const std::vector<std::uint32_t> addresses = {0,          0x3FC,      0x400,      0x1000,
                                                  0x1001,     0xC0500140, 0x80000000, 0x7FFFFFFC,
                                                  0xFFFFFFFC, 0xFFFFFFFF};
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        store.Write(addresses[i], static_cast<std::uint32_t>(i + 1));
    }
    store.Write(0x400, 0x44);  // again, after other pages
    for (std::size_t i = addresses.size(); i-- > 0;) {
        EXPECT_EQ(store.Read(addresses[i]), addresses[i] == 0x400 ? 0x44u : i + 1)
            << std::hex << addresses[i];
    }
    for (const std::uint32_t unwritten :
         {4u, 0x3F8u, 0x404u, 0xFFCu, 0x1002u, 0x80000004u, 0xFFFFFFFEu, 0x12345678u}) {
        EXPECT_EQ(store.Read(unwritten), 0xDEADBEEFu) << std::hex << unwritten;
    }
}

}  // namespace
}  // namespace pravik::test
