// The shared index/data pair block on a simulated GPU: plain, auto-incrementing, holding its
// address and with index bits that select a space.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "tests/platform/sim/sim_gpu_fixture.h"

namespace pravik::test {
namespace {

using sim::IndexDataPair;

// Drives an index/data register pair on a simulated GPU and checks where data written through it
// ends up. A value written to the index register picks an address and, in some layouts, a space;
// data writes then go to the store registered for that space. The stores are inspected directly,
// so the landing place is checked apart from the pair's own read path. The parameterized cases
// then rewrite the index and read the values back through the pair.
constexpr std::uint32_t kIndexDataPairIndex = 0x40;
constexpr std::uint32_t kIndexDataPairData = 0x44;

// The entries of landing run parallel to written: the test looks up landing[i] for each
// written[i], so both lists need the same length.
struct PairCase {
    const char* name;
    IndexDataPair::Layout layout;
    std::uint32_t index;
    std::vector<std::uint32_t> written;
    // Where each written value lands: the space (select value) and its address.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> landing;
    // The full register value, select and hold bits included: 0x20010 after two steps of 4 is
    // 0x20018.
    std::uint32_t indexAfter;
};

class IndexDataPairBlock : public testing::TestWithParam<PairCase> {};

TEST_P(IndexDataPairBlock, WritesLandWhereTheIndexPointsAndReadBackTheSameWay)
{
    const PairCase& test = GetParam();
    SimGpu gpu;
    sim::IndexedStore spaces[2];
    IndexDataPair& pair = gpu.Model().AddBlock<IndexDataPair>(test.layout);
    pair.AddSpace(0, spaces[0]);
    // Spaces are keyed by the select bits shifted down: 0x20010 masked with 0x30000 is 0x20000,
    // which is select 2.
    pair.AddSpace(2, spaces[1]);

    gpu.Write(kIndexDataPairIndex, test.index);
    for (const std::uint32_t value : test.written) {
        gpu.Write(kIndexDataPairData, value);
    }
    EXPECT_EQ(gpu.Read(kIndexDataPairIndex), test.indexAfter);
    for (std::size_t i = 0; i < test.written.size(); ++i) {
        const auto [select, address] = test.landing[i];
        // Select 0 maps to the first store and any other value to the second, so a case can use
        // just the two selects registered above.
        EXPECT_EQ(spaces[select == 0 ? 0 : 1].Read(address), test.written[i]) << "value " << i;
    }

    // The data writes may have moved the address on, so the index is set again; otherwise the
    // wrapping case would start reading at 0x04 instead of 0xF8.
    gpu.WriteByIoPair(kIndexDataPairIndex, test.index);
    for (std::size_t i = 0; i < test.written.size(); ++i) {
        EXPECT_EQ(gpu.ReadByIoPair(kIndexDataPairData), test.written[i])
            << "value " << i << " read back";
    }
}

// In the wrapping case 0xFC + 4 = 0x100 is cut by the mask 0xFF to 0x00, while the upper bits
// 0xA0000000 stay. In the hold case bit 0x10000 is set in 0x10104, so the step of 4 is not
// applied.
INSTANTIATE_TEST_SUITE_P(
    Layouts, IndexDataPairBlock,
    testing::Values(
        PairCase{
            "Plain", {kIndexDataPairIndex, kIndexDataPairData}, 0x1234, {7}, {{0, 0x1234}}, 0x1234},
        PairCase{"AutoIncrementWrapsInsideTheAddressBits",
                 {kIndexDataPairIndex, kIndexDataPairData, 0xFF, 0, 4},
                 0xA00000F8,
                 {1, 2, 3},
                 {{0, 0xF8}, {0, 0xFC}, {0, 0x00}},
                 0xA0000004},
        PairCase{"SelectBitsChooseTheSpace",
                 {kIndexDataPairIndex, kIndexDataPairData, 0xFFFF, 0x30000, 4},
                 0x20010,
                 {5, 6},
                 {{2, 0x10}, {2, 0x14}},
                 0x20018},
        PairCase{"HoldBitKeepsTheAddress",
                 {kIndexDataPairIndex, kIndexDataPairData, 0xFFFC, 0, 4, 0x10000},
                 0x10104,
                 {8},
                 {{0, 0x104}},
                 0x10104}),
    [](const testing::TestParamInfo<PairCase>& param) { return std::string(param.param.name); });

TEST(IndexDataPairBlock, SelectWithoutASpaceReadsAllOnesAndDropsWrites)
{
    SimGpu gpu;
    sim::IndexedStore space;
    gpu.Model()
        .AddBlock<IndexDataPair>(
            IndexDataPair::Layout{kIndexDataPairIndex, kIndexDataPairData, 0xFFFF, 0x30000, 4})
        .AddSpace(0, space);
    // The select bits of 0x10010 give 1, for which no space was added.
    gpu.Write(kIndexDataPairIndex, 0x10010);
    gpu.Write(kIndexDataPairData, 9);
    EXPECT_EQ(gpu.Read(kIndexDataPairData), 0xFFFFFFFFu);
    // The dropped write and the all-ones read each advance by 4: 0x10010, 0x10014, 0x10018.
    EXPECT_EQ(gpu.Read(kIndexDataPairIndex), 0x10018u) << "the address still moves on";
    // Address 0x10 of space 0 is where the write would land if the select bits were ignored.
    EXPECT_EQ(space.Read(0x10), 0u);
    EXPECT_EQ(gpu.Model().Peek(kIndexDataPairData), 0u) << "nothing reaches the GPU's own register";
}

}  // namespace
}  // namespace pravik::test
