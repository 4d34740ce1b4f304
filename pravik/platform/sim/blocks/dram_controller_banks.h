#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "pravik/platform/sim/blocks/register_block.h"
#include "pravik/platform/sim/pci_bus.h"

namespace pravik::sim {

// The DRAM controllers (DCTs) of an APU's north bridge in function 2: four banks of registers,
// one of which the DCT select in front of it (a function 1 dword) shows. From 0x600 up every bank
// has registers of its own, and its own 512-word indexed space behind 0xE44 (index) and 0xE48
// (data); below 0x600 one set of dwords serves all banks. Every register reads back what was
// written unless a block serves it: a block of the whole controller (a handshake that every DCT
// acknowledges) whose plain bits are those of the bank selected at each access. An index past
// 511 reads all ones and drops writes. Only dword accesses are taken.
class DramControllerBanks : public PciConfigBehaviour {
public:
    static constexpr std::uint32_t kBanks = 4;
    static constexpr std::uint32_t kFirstBanked = 0x600;
    static constexpr std::uint32_t kIndex = 0xE44;
    static constexpr std::uint32_t kData = 0xE48;
    static constexpr std::uint32_t kIndexedWords = 512;

    // The bank that accesses reach now (0-3).
    using BankSelect = std::function<std::uint32_t()>;

    explicit DramControllerBanks(BankSelect select);

    // A register of a bank (the shared dwords below 0x600), whatever the select holds.
    std::uint32_t Peek(std::uint32_t bank, std::uint32_t reg) const;
    void Poke(std::uint32_t bank, std::uint32_t reg, std::uint32_t value);
    std::uint32_t PeekIndexed(std::uint32_t bank, std::uint32_t index) const;
    void PokeIndexed(std::uint32_t bank, std::uint32_t index, std::uint32_t value);

    // A block built on the selected bank's registers (a RegisterStore) and the arguments.
    template <class Block, class... Arguments>
    Block& AddBlock(Arguments&&... arguments)
    {
        auto block =
            std::make_unique<Block>(m_selectedStore, std::forward<Arguments>(arguments)...);
        Block& added = *block;
        m_blocks.push_back(std::move(block));
        return added;
    }

    std::optional<std::uint32_t> Read(PciBus& bus, std::uint16_t reg, unsigned width) override;
    bool Write(PciBus& bus, std::uint16_t reg, unsigned width, std::uint32_t value) override;

private:
    struct Bank {
        std::uint32_t Peek(std::uint32_t offset) const;

        std::map<std::uint32_t, std::uint32_t> registers;
        std::vector<std::uint32_t> indexed = std::vector<std::uint32_t>(kIndexedWords, 0);
    };

    // The registers of the bank selected at each access.
    class SelectedStore final : public RegisterStore {
    public:
        explicit SelectedStore(DramControllerBanks& banks) : m_banks(banks) {}
        std::uint32_t Peek(std::uint32_t offset) override
        {
            return m_banks.Selected().Peek(offset);
        }
        void Poke(std::uint32_t offset, std::uint32_t value) override
        {
            m_banks.Selected().registers[offset] = value;
        }

    private:
        DramControllerBanks& m_banks;
    };

    Bank& Selected();
    RegisterBlock* BlockFor(std::uint32_t offset) const;

    BankSelect m_select;
    std::map<std::uint32_t, std::uint32_t> m_shared;
    std::vector<Bank> m_banks = std::vector<Bank>(kBanks);
    SelectedStore m_selectedStore{*this};
    std::vector<std::unique_ptr<RegisterBlock>> m_blocks;
};

}  // namespace pravik::sim
