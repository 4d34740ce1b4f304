#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/blocks/routed_space.h"

namespace pravik::sim {

// Register blocks in a routed space whose addresses are byte offsets (the register space of an
// SMC behind its index/data pair): every run a block claims is routed to it, and the blocks keep
// their plain bits in the space's plain words, the store they are built on. The blocks and their
// routes live as long as this object.
class SpaceBlocks final : public RegisterStore {
public:
    explicit SpaceBlocks(RoutedSpace& space) : m_space(space) {}

    template <class Block, class... Args>
    Block& Add(Args&&... args)
    {
        // A block given the plain words (this store) only shows its own bits in place of theirs.
        constexpr bool seesPlainWords =
            (std::is_convertible_v<std::remove_cvref_t<Args>*, RegisterStore*> || ...);
        auto block = std::make_unique<Block>(std::forward<Args>(args)...);
        Block& added = *block;
        Route(std::move(block), seesPlainWords);
        return added;
    }

    std::uint32_t Peek(std::uint32_t offset) override { return m_space.Plain().Read(offset); }
    void Poke(std::uint32_t offset, std::uint32_t value) override
    {
        m_space.Plain().Write(offset, value);
    }

private:
    // A block's registers as the space that serves its routes.
    class BlockSpace : public IndexedSpace {
    public:
        BlockSpace(std::unique_ptr<RegisterBlock> block, bool seesPlainWords)
            : m_block(std::move(block)), m_seesPlainWords(seesPlainWords)
        {
        }

        std::uint32_t Read(std::uint32_t address) override { return m_block->Read(address); }
        void Write(std::uint32_t address, std::uint32_t value) override
        {
            m_block->Write(address, value);
        }
        std::uint32_t HiddenBits(std::uint32_t address) const override
        {
            return m_seesPlainWords ? m_block->HiddenBits(address) : kAllBits;
        }
        const RegisterBlock& Block() const { return *m_block; }

    private:
        std::unique_ptr<RegisterBlock> m_block;
        bool m_seesPlainWords;
    };

    void Route(std::unique_ptr<RegisterBlock> block, bool seesPlainWords)
    {
        m_blocks.push_back(std::make_unique<BlockSpace>(std::move(block), seesPlainWords));
        for (const RegisterBlock::Run& run : m_blocks.back()->Block().Claims()) {
            m_space.Route(run.first, run.last, *m_blocks.back());
        }
    }

    RoutedSpace& m_space;
    std::vector<std::unique_ptr<BlockSpace>> m_blocks;
};

}  // namespace pravik::sim
