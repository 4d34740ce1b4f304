// The table of the blocks' claims against a plain scan of the claims, at the edges of every run
// and of the 4 KB pages the table looks up first, also far above the pages it indexes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/block_table.h"

namespace {

using pravik::sim::BlockTable;
using pravik::sim::RegisterBlock;

class Claiming : public RegisterBlock {
public:
    explicit Claiming(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs)
    {
        for (const auto& [first, last] : runs) {
            Claim(first, last);
        }
    }
    std::uint32_t Read(std::uint32_t) override { return 0; }
    void Write(std::uint32_t, std::uint32_t) override {}
};

// The first overlay that claims the offset, else the first block.
RegisterBlock* Scan(const BlockTable::Blocks& overlays, const BlockTable::Blocks& blocks,
                    std::uint32_t offset)
{
    for (const BlockTable::Blocks* kind : {&overlays, &blocks}) {
        for (const auto& block : *kind) {
            if (block->Serves(offset)) {
                return block.get();
            }
        }
    }
    return nullptr;
}

TEST(BlockTable, FindsWhatAScanOfTheClaimsFinds)
{
    BlockTable::Blocks blocks;
    // Runs inside a page, across page edges, over many pages, and far past 64 MB.
    blocks.push_back(std::make_unique<Claiming>(
        std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x10, 0x10}, {0xFFC, 0x1004}}));
    blocks.push_back(std::make_unique<Claiming>(
        std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x2000, 0x5FFC}, {0x6000, 0x6000}}));
    blocks.push_back(
        std::make_unique<Claiming>(std::vector<std::pair<std::uint32_t, std::uint32_t>>{
            {0x3FFFFFC, 0x4000FFC}, {0xC0030000, 0xC0030FFC}, {0xFFFFFFFC, 0xFFFFFFFC}}));
    BlockTable::Blocks overlays;
    overlays.push_back(std::make_unique<Claiming>(
        std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x1000, 0x1000}, {0x4FFC, 0x5000}}));
    BlockTable table;
    EXPECT_EQ(table.Find(0x10), nullptr);
    table.Build(overlays, blocks);

    std::vector<std::uint32_t> probes = {0, 0xFFFFFFFC, 0xFFFFFFF8};
    for (const BlockTable::Blocks* kind : {&overlays, &blocks}) {
        for (const auto& block : *kind) {
            for (const RegisterBlock::Run& run : block->Claims()) {
                for (const std::uint32_t edge : {run.first, run.last}) {
                    probes.insert(probes.end(), {edge - 4, edge, edge + 4});
                }
            }
        }
    }
    for (std::uint32_t page = 0; page < 0x8000; page += 0xFFF) {
        probes.insert(probes.end(), {page * 0x1000 - 4, page * 0x1000, page * 0x1000 + 4});
    }
    for (const std::uint32_t offset : probes) {
        EXPECT_EQ(table.Find(offset), Scan(overlays, blocks, offset)) << std::hex << offset;
    }
}

}  // namespace
