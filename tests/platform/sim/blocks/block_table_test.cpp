// The table of the blocks' claims against a plain scan of the claims, at the edges of every run
// and of the 4 KB pages the table looks up first, also far above the pages it indexes, in order
// and jumping about.
#include <gtest/gtest.h>

#include <cstddef>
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

using Runs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct Claims {
    BlockTable::Blocks overlays;
    BlockTable::Blocks blocks;
};

// Runs inside a page, across page edges, over many pages, and far past 64 MB; overlays over two.
Claims SomeClaims()
{
    Claims claims;
    claims.blocks.push_back(std::make_unique<Claiming>(Runs{{0x10, 0x10}, {0xFFC, 0x1004}}));
    claims.blocks.push_back(std::make_unique<Claiming>(Runs{{0x2000, 0x5FFC}, {0x6000, 0x6000}}));
    claims.blocks.push_back(std::make_unique<Claiming>(
        Runs{{0x3FFFFFC, 0x4000FFC}, {0xC0030000, 0xC0030FFC}, {0xFFFFFFFC, 0xFFFFFFFC}}));
    claims.overlays.push_back(std::make_unique<Claiming>(Runs{{0x1000, 0x1000}, {0x4FFC, 0x5000}}));
    return claims;
}

// The edges of every run and of pages up to past the ones the table indexes.
std::vector<std::uint32_t> Probes(const Claims& claims)
{
    std::vector<std::uint32_t> probes = {0, 0xFFFFFFFC, 0xFFFFFFF8};
    for (const BlockTable::Blocks* kind : {&claims.overlays, &claims.blocks}) {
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
    return probes;
}

TEST(BlockTable, FindsWhatAScanOfTheClaimsFinds)
{
    const Claims claims = SomeClaims();
    BlockTable table;
    EXPECT_EQ(table.Find(0x10), nullptr);
    table.Build(claims.overlays, claims.blocks);
    for (const std::uint32_t offset : Probes(claims)) {
        EXPECT_EQ(table.Find(offset), Scan(claims.overlays, claims.blocks, offset))
            << std::hex << offset;
    }
}

// The table keeps the runs or gaps of its last finds at hand: each probe follows one elsewhere
// and one next to it, and what was found before never answers for an offset outside it.
TEST(BlockTable, RunsAndGapsFoundBeforeAnswerOnlyInside)
{
    Claims claims = SomeClaims();
    BlockTable table;
    table.Build(claims.overlays, claims.blocks);
    const std::vector<std::uint32_t> probes = Probes(claims);
    for (std::size_t i = 0; i < probes.size(); ++i) {
        for (const std::uint32_t offset :
             {probes[(i * 7919) % probes.size()], probes[i], probes[i] + 4, probes[i] - 4}) {
            EXPECT_EQ(table.Find(offset), Scan(claims.overlays, claims.blocks, offset))
                << std::hex << offset << " after " << probes[(i * 7919) % probes.size()];
        }
    }

    // A rebuild forgets the gap found before: a block added there is found.
    EXPECT_EQ(table.Find(0x100), nullptr);
    claims.blocks.push_back(std::make_unique<Claiming>(Runs{{0x100, 0x100}}));
    table.Build(claims.overlays, claims.blocks);
    EXPECT_EQ(table.Find(0x100), claims.blocks.back().get());
    EXPECT_EQ(table.Find(0x104), nullptr);
}

}  // namespace
