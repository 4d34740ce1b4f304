// The shared banked-registers block: which copy a read sees and which copies a write reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::BankedRegisters;

// Each test builds a simulated GPU, adds banked-register blocks to its model and drives them
// through ordinary register writes and reads. The select register decides where the next accesses
// to the set go, so it has to be written before them. Peek and Poke take a copy number and go
// round the select, which lets a test seed and inspect copies that the select does not name. One
// parameterized body covers both layouts, and separate tests cover two sets under one select and
// the constructor's checks.
constexpr std::uint32_t kBankedRegistersSelect = 0x200;
constexpr std::uint32_t kBankedRegistersSet = 0x300;
constexpr std::uint32_t kBankedRegistersCopies = 4;
constexpr std::uint32_t kBroadcast = 0x80000000;

// Copy in bits 3:0, broadcast in bit 31.
const BankedRegisters::Layout kByCopy{kBankedRegistersSelect,
                                      kBankedRegistersSet,
                                      2,
                                      kBankedRegistersCopies,
                                      {0, 0xF},
                                      {},
                                      kBroadcast};
// Copy reads see in bits 3:0, copies writes reach in bits 15:8 (of which only four exist).
const BankedRegisters::Layout kByMask{
    kBankedRegistersSelect, kBankedRegistersSet, 2, kBankedRegistersCopies, {0, 0xF}, {8, 0xFF}};

struct BankCase {
    const char* name;
    BankedRegisters::Layout layout;
    std::uint32_t select;
    std::uint32_t copiesWritten;  // a bit per copy
    bool readable;                // the select names a copy for reads
};

class BankedRegistersBlock : public testing::TestWithParam<BankCase> {};

TEST_P(BankedRegistersBlock, SelectChoosesTheCopiesAWriteReachesAndTheOneAReadSees)
{
    const BankCase& test = GetParam();
    SimGpu gpu;
    BankedRegisters& bank = gpu.Model().AddBlock<BankedRegisters>(gpu.Model(), test.layout);
    // Every copy starts with a value of its own, so a later read shows which copy answered and an
    // untouched copy still holds 0x100 + copy.
    for (std::uint32_t copy = 0; copy < kBankedRegistersCopies; ++copy) {
        bank.Poke(copy, kBankedRegistersSet + 4, 0x100 + copy);
    }
    gpu.Write(kBankedRegistersSelect, test.select);
    EXPECT_EQ(gpu.Read(kBankedRegistersSelect), test.select) << "the select register reads back";
    gpu.WriteByIoPair(kBankedRegistersSet + 4, 0xCAFE);
    for (std::uint32_t copy = 0; copy < kBankedRegistersCopies; ++copy) {
        // The shift binds tighter than the mask: with copiesWritten 0b0101, copy 2 gives 0b01 & 1,
        // so it counts as written, and copy 1 does not.
        const bool written = (test.copiesWritten >> copy & 1u) != 0;
        EXPECT_EQ(bank.Peek(copy, kBankedRegistersSet + 4), written ? 0xCAFE : 0x100 + copy)
            << "copy " << copy;
        // The write went to the second register of the set, so the first must stay 0 in the copies
        // it reached as well.
        EXPECT_EQ(bank.Peek(copy, kBankedRegistersSet), 0u) << "copy " << copy;
    }
    const std::uint32_t copy = test.select & 0xF;
    // A select that names no copy reads as all ones. The condition also keeps Peek from being
    // called with a copy number such as 7, past the four that exist.
    const std::uint32_t seen =
        !test.readable ? 0xFFFFFFFF : bank.Peek(copy, kBankedRegistersSet + 4);
    EXPECT_EQ(gpu.Read(kBankedRegistersSet + 4), seen);
    EXPECT_EQ(gpu.Model().Peek(kBankedRegistersSet + 4), 0u)
        << "nothing lands in the plain register";
}

// Reads and writes can go to different copies. 0x0501 reads copy 1, which keeps 0x101, while mask
// 0x05 writes copies 0 and 2. In 0xF802 the mask 0xF8 has bits 3 to 7 set, of which only bit 3 has
// a copy, and reads see copy 2.
INSTANTIATE_TEST_SUITE_P(
    Selects, BankedRegistersBlock,
    testing::Values(BankCase{"OneCopy", kByCopy, 2, 0b0100, true},
                    BankCase{"Broadcast", kByCopy, kBroadcast | 1, 0b1111, true},
                    BankCase{"CopyThatDoesNotExist", kByCopy, 7, 0, false},
                    BankCase{"WriteMask", kByMask, 0x0501, 0b0101, true},
                    BankCase{"WriteMaskBitsPastTheCopiesAreIgnored", kByMask, 0xF802, 0b1000, true},
                    BankCase{"EmptyWriteMaskReachesNoCopy", kByMask, 0x0003, 0, true}),
    [](const testing::TestParamInfo<BankCase>& param) { return std::string(param.param.name); });

TEST(BankedRegistersBlock, SetsShareTheirSelectRegister)
{
    SimGpu gpu;
    BankedRegisters& first = gpu.Model().AddBlock<BankedRegisters>(gpu.Model(), kByCopy);
    // The second set has its own register at 0x400 but the same select offset, so the single
    // select write below must steer both blocks.
    BankedRegisters& second = gpu.Model().AddBlock<BankedRegisters>(
        gpu.Model(),
        BankedRegisters::Layout{
            kBankedRegistersSelect, 0x400, 1, kBankedRegistersCopies, {0, 0xF}, {}, kBroadcast});
    gpu.Write(kBankedRegistersSelect, 3);
    gpu.Write(kBankedRegistersSet, 0x11);
    gpu.Write(0x400, 0x22);
    EXPECT_EQ(first.Peek(3, kBankedRegistersSet), 0x11u);
    EXPECT_EQ(second.Peek(3, 0x400), 0x22u);
    // 0x22 went to copy 3 alone, so once the shared select names copy 0 the read finds 0.
    gpu.Write(kBankedRegistersSelect, 0);
    EXPECT_EQ(gpu.Read(0x400), 0u);
}

TEST(BankedRegistersBlock, LayoutsThatCannotWorkAreRefused)
{
    SimGpu gpu;
    // The bank is a local built straight from the layout, so a refused layout throws out of the
    // lambda and the model is given no block.
    const auto make = [&gpu](const BankedRegisters::Layout& layout) { BankedRegisters bank(gpu.Model(), layout); };
    EXPECT_THROW(make({kBankedRegistersSelect, kBankedRegistersSet, 2, 0, {0, 0xF}}),
                 std::invalid_argument);
    EXPECT_THROW(make({kBankedRegistersSelect, kBankedRegistersSet, 2, 33, {0, 0xF}}),
                 std::invalid_argument);
    EXPECT_THROW(make({kBankedRegistersSelect, kBankedRegistersSet, 0, 2, {0, 0xF}}),
                 std::invalid_argument);
    // A set of two registers covers 0x300 and 0x304, and this select sits on the second of them.
    EXPECT_THROW(make({kBankedRegistersSet + 4, kBankedRegistersSet, 2, 2, {0, 0xF}}),
                 std::invalid_argument)
        << "select inside the set";
    // 32 copies are the most accepted, as 33 is refused above, and the field 0x1F can name each of
    // them, 0 to 31.
    EXPECT_NO_THROW(make({kBankedRegistersSelect, kBankedRegistersSet, 2, 32, {0, 0x1F}}));
}

}  // namespace
}  // namespace pravik::test
