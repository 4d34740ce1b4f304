/*
 * Keeps the values of all copies in one flat array and picks among them by a select value fetched
 * anew at each access. Reads go by the copy field alone, while writes first turn the select value
 * into a bit mask of copies and then store into each copy named there.
 */
#include "pravik/platform/sim/blocks/banked_registers.h"

#include <stdexcept>
#include <utility>

namespace pravik::sim {

namespace {

constexpr std::uint32_t kMaximumCopies = 32;

}  // namespace

// The function keeps a reference to the store, so the store must outlive this block.
BankedRegisters::BankedRegisters(RegisterStore& store, const Layout& layout)
    : BankedRegisters([&store, select = layout.select] { return store.Peek(select); }, layout)
{
    // The delegated constructor has already claimed the set, so Serves tells whether the select
    // register lies inside it. There it would be banked by its own value.
    if (Serves(layout.select)) {
        throw std::invalid_argument(
            "banked registers: 1 to 32 copies of a dword-aligned set without its select register");
    }
}

BankedRegisters::BankedRegisters(std::function<std::uint32_t()> select, const Layout& layout)
    : m_select(std::move(select)), m_layout(layout)
{
    if (layout.copies == 0 || layout.copies > kMaximumCopies || layout.count == 0 ||
        layout.first % 4 != 0) {
        throw std::invalid_argument(
            "banked registers: 1 to 32 copies of a dword-aligned set without its select register");
    }
    m_values.assign(std::size_t{layout.copies} * layout.count, 0);
    Claim(layout.first, layout.first + 4 * (layout.count - 1));
}

std::uint32_t BankedRegisters::FieldOf(std::uint32_t select, const Field& field)
{
    return (select >> field.shift) & field.mask;
}

std::uint32_t BankedRegisters::WrittenCopies(std::uint32_t select) const
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for 32 copies; 4 copies
    // give 0xF.
    const std::uint32_t all = m_layout.copies == kMaximumCopies ? ~0u : (1u << m_layout.copies) - 1;
    // Broadcast wins over the write mask, and the write mask over the copy field.
    if (m_layout.broadcast != 0 && (select & m_layout.broadcast) != 0) {
        return all;
    }
    if (m_layout.writeMask.mask != 0) {
        // A mask of 0 in the select value reaches no copy; bits of copies that do not exist are
        // dropped.
        return FieldOf(select, m_layout.writeMask) & all;
    }
    const std::uint32_t copy = FieldOf(select, m_layout.copy);
    return copy < m_layout.copies ? 1u << copy : 0;
}

std::size_t BankedRegisters::Slot(std::uint32_t copy, std::uint32_t offset) const
{
    // Copies lie one after the other: with 4 registers from 0x100, copy 2 at 0x108 is slot 2 * 4 +
    // 2 = 10.
    return std::size_t{copy} * m_layout.count + (offset - m_layout.first) / 4;
}

std::uint32_t BankedRegisters::Read(std::uint32_t offset)
{
    const std::uint32_t copy = FieldOf(m_select(), m_layout.copy);
    return copy < m_layout.copies ? m_values[Slot(copy, offset)] : 0xFFFFFFFFu;
}

void BankedRegisters::Write(std::uint32_t offset, std::uint32_t value)
{
    const std::uint32_t copies = WrittenCopies(m_select());
    for (std::uint32_t copy = 0; copy < m_layout.copies; ++copy) {
        if ((copies >> copy & 1u) != 0) {
            m_values[Slot(copy, offset)] = value;
        }
    }
}

std::uint32_t BankedRegisters::Peek(std::uint32_t copy, std::uint32_t offset) const
{
    // at() throws std::out_of_range for a slot beyond the array.
    return m_values.at(Slot(copy, offset));
}

void BankedRegisters::Poke(std::uint32_t copy, std::uint32_t offset, std::uint32_t value)
{
    m_values.at(Slot(copy, offset)) = value;
}

}  // namespace pravik::sim
