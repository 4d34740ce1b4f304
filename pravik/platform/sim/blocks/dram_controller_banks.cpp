/*
 * Routes each config dword access by its offset: shared words first, then the indexed data port,
 * then added blocks, then the bank's plain words. The select is asked anew on each banked access,
 * so one offset can reach different banks over time. Peek and Poke take the bank from the caller
 * instead and pass by both the select and the blocks.
 */
#include "pravik/platform/sim/blocks/dram_controller_banks.h"

namespace pravik::sim {

std::uint32_t DramControllerBanks::Bank::Peek(std::uint32_t offset) const
{
    // A lookup adds no entry; a register never written reads 0.
    const auto found = registers.find(offset);
    return found == registers.end() ? 0 : found->second;
}

RegisterBlock* DramControllerBanks::BlockFor(std::uint32_t offset) const
{
    // Where two blocks serve one offset, the one added first wins.
    for (const std::unique_ptr<RegisterBlock>& block : m_blocks) {
        if (block->Serves(offset)) {
            return block.get();
        }
    }
    return nullptr;
}

DramControllerBanks::DramControllerBanks(BankSelect select) : m_select(std::move(select)) {}

DramControllerBanks::Bank& DramControllerBanks::Selected()
{
    // The remainder keeps a larger select in range: 5 reaches bank 1.
    return m_banks[m_select() % kBanks];
}

std::uint32_t DramControllerBanks::Peek(std::uint32_t bank, std::uint32_t reg) const
{
    if (reg < kFirstBanked) {
        const auto found = m_shared.find(reg);
        return found == m_shared.end() ? 0 : found->second;
    }
    // A bank past 3 throws std::out_of_range; below 0x600 the bank is not looked at.
    return m_banks.at(bank).Peek(reg);
}

void DramControllerBanks::Poke(std::uint32_t bank, std::uint32_t reg, std::uint32_t value)
{
    if (reg < kFirstBanked) {
        m_shared[reg] = value;
    } else {
        m_banks.at(bank).registers[reg] = value;
    }
}

std::uint32_t DramControllerBanks::PeekIndexed(std::uint32_t bank, std::uint32_t index) const
{
    const std::vector<std::uint32_t>& words = m_banks.at(bank).indexed;
    return index < words.size() ? words[index] : 0xFFFFFFFF;
}

void DramControllerBanks::PokeIndexed(std::uint32_t bank, std::uint32_t index, std::uint32_t value)
{
    std::vector<std::uint32_t>& words = m_banks.at(bank).indexed;
    if (index < words.size()) {
        words[index] = value;
    }
}

std::optional<std::uint32_t> DramControllerBanks::Read(PciBus& /*bus*/, std::uint16_t reg,
                                                       unsigned width)
{
    if (width != 4) {
        return std::nullopt;
    }
    if (reg < kFirstBanked) {
        return Peek(0, reg);
    }
    Bank& bank = Selected();
    // Comes before the block lookup, so a block claiming this offset would not be asked.
    if (reg == kData) {
        const std::uint32_t index = bank.Peek(kIndex);
        // The whole stored dword is the index, unmasked, so 0x200 is already past the end.
        return index < kIndexedWords ? bank.indexed[index] : 0xFFFFFFFF;
    }
    RegisterBlock* block = BlockFor(reg);
    return block != nullptr ? block->Read(reg) : bank.Peek(reg);
}

bool DramControllerBanks::Write(PciBus& /*bus*/, std::uint16_t reg, unsigned width,
                                std::uint32_t value)
{
    if (width != 4) {
        return false;
    }
    if (reg < kFirstBanked) {
        m_shared[reg] = value;
        return true;
    }
    Bank& bank = Selected();
    if (reg == kData) {
        const std::uint32_t index = bank.Peek(kIndex);
        if (index < kIndexedWords) {
            bank.indexed[index] = value;
        }
        // A write dropped for its index still counts as taken.
        return true;
    }
    if (RegisterBlock* block = BlockFor(reg)) {
        block->Write(reg, value);
    } else {
        bank.registers[reg] = value;
    }
    return true;
}

}  // namespace pravik::sim
