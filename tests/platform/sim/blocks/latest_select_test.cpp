// The shared latest-select block: two select registers of one set of banked copies, each with
// its own encoding; the one written last chooses the copies.
#include <gtest/gtest.h>

#include <cstdint>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/latest_select.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::BankedRegisters;
using sim::LatestSelect;

// Checks how two select registers with different bit layouts share control of one bank of four
// register copies. LatestSelect decodes whichever select register was written last into a copy to
// read and a mask of copies to write, and the bank asks for that selection through a callback.
// Tests fill and inspect single copies with Poke and Peek, and use GPU accesses where the
// selection should apply.
constexpr std::uint32_t kConfig = 0x100;  // copy in bits 5:4, copies written in bits 3:0
constexpr std::uint32_t kTile = 0x104;    // copy in bits 9:8, copies written in bits 3:0
constexpr std::uint32_t kLatestSelectSet = 0x300;

// Member order matters: the model must exist before the blocks are added, and select before the
// bank that queries it. The callback captures this, so the object must stay where it was built.
struct BankedPair {
    SimGpu gpu;
    LatestSelect& select = gpu.Model().AddBlock<LatestSelect>(
        gpu.Model(), std::vector<LatestSelect::Encoding>{{kConfig, {4, 0x3}, {0, 0xF}},
                                                         {kTile, {8, 0x3}, {0, 0xF}}});
    BankedRegisters& bank = gpu.Model().AddBlock<BankedRegisters>(
        [this] { return select.Selection(); },
        BankedRegisters::Layout{0, kLatestSelectSet, 1, 4, LatestSelect::kCopy,
                                LatestSelect::kWrittenCopies});
};

TEST(LatestSelect, TheRegisterWrittenLastChoosesTheCopies)
{
    BankedPair pair;
    for (std::uint32_t copy = 0; copy < 4; ++copy) {
        pair.bank.Poke(copy, kLatestSelectSet, 0x10 + copy);
    }
    pair.gpu.Write(kConfig, 0x24);  // copy 2
    pair.gpu.Write(kTile, 0x108);   // copy 1, written last
    EXPECT_EQ(pair.gpu.Read(kLatestSelectSet), 0x11u);
    EXPECT_EQ(pair.gpu.Read(kConfig), 0x24u) << "each select register reads back";
    pair.gpu.Write(kConfig, 0x24);
    EXPECT_EQ(pair.gpu.Read(kLatestSelectSet), 0x12u)
        << "rewriting the first one puts it in force again";
    // With 0x24 in force the write mask in bits 3:0 is 0x4, which is bit 2, so the value reaches
    // copy 2 and leaves copy 1 at 0x11.
    pair.gpu.Write(kLatestSelectSet, 0xAB);
    EXPECT_EQ(pair.bank.Peek(2, kLatestSelectSet), 0xABu);
    EXPECT_EQ(pair.bank.Peek(1, kLatestSelectSet), 0x11u);
}

TEST(LatestSelect, AllCopiesSelectedWritesEveryCopyAndReadsTheFirst)
{
    BankedPair pair;
    // Bits 3:0 select four copies for writing, while bits 9:8 are 0, so reads come from copy 0.
    pair.gpu.Write(kTile, 0xF);
    pair.gpu.Write(kLatestSelectSet, 0x5A);
    for (std::uint32_t copy = 0; copy < 4; ++copy) {
        EXPECT_EQ(pair.bank.Peek(copy, kLatestSelectSet), 0x5Au) << "copy " << copy;
    }
    // The copies are equal after the shared write; changing copy 0 alone shows which one a read
    // returns.
    pair.bank.Poke(0, kLatestSelectSet, 0x77);
    EXPECT_EQ(pair.gpu.Read(kLatestSelectSet), 0x77u);
}

TEST(LatestSelect, BeforeAnyWriteTheFirstRegisterIsInForce)
{
    BankedPair pair;
    pair.gpu.Model().Poke(kConfig, 0x38);  // copy 3
    // A Poke does not count as a select write: although this register is set later, kConfig stays
    // in force and its bits 5:4 (0x38 gives 3) choose the copy.
    pair.gpu.Model().Poke(kTile, 0x101);
    pair.bank.Poke(3, kLatestSelectSet, 0x33);
    EXPECT_EQ(pair.gpu.Read(kLatestSelectSet), 0x33u);
}

}  // namespace
}  // namespace pravik::test
