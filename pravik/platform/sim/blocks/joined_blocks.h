#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Several register blocks as one, for a block that writes registers of each (a restart of
// counts that lie in two banked sets). Not a block of the model: it serves through the others.
class JoinedBlocks : public RegisterBlock {
public:
    explicit JoinedBlocks(std::vector<RegisterBlock*> blocks) : m_blocks(std::move(blocks)) {}

    bool Serves(std::uint32_t offset) const override;
    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

private:
    RegisterBlock* Owner(std::uint32_t offset) const;

    std::vector<RegisterBlock*> m_blocks;
};

}  // namespace pravik::sim
