/*
 * One latched index both chooses a space and addresses it. The index and increment control
 * registers are handled first; what remains is the data register, which accesses the selected
 * space and only then moves the address on.
 */
#include "pravik/platform/sim/blocks/index_data_pair.h"

#include <bit>

namespace pravik::sim {

IndexDataPair::IndexDataPair(const Layout& layout) : m_layout(layout)
{
    Claim(layout.index);
    Claim(layout.data);
    if (layout.incrementControl) {
        Claim(*layout.incrementControl);
    }
}

void IndexDataPair::AddSpace(std::uint32_t select, IndexedSpace& space)
{
    m_spaces[select] = &space;
}

IndexedSpace* IndexDataPair::Selected() const
{
    const std::uint32_t mask = m_layout.selectMask;
    // A mask of 0 is split off because its shift would be 32, undefined for a 32-bit value; select
    // is then 0.
    const std::uint32_t select = mask == 0 ? 0 : (m_index & mask) >> std::countr_zero(mask);
    const auto found = m_spaces.find(select);
    return found == m_spaces.end() ? nullptr : found->second;
}

void IndexDataPair::MoveOn()
{
    if ((m_index & m_layout.hold) != 0 ||
        (m_layout.incrementControl && (m_incrementControl & 1u) == 0)) {
        return;
    }
    const std::uint32_t mask = m_layout.addressMask;
    // A carry never leaves the address bits: with mask 0xFFFF and increment 4, index 0x1FFFC
    // becomes 0x10000.
    m_index = (m_index & ~mask) | ((Address() + m_layout.increment) & mask);
}

std::uint32_t IndexDataPair::Read(std::uint32_t offset)
{
    if (offset == m_layout.index) {
        return m_index;
    }
    // An empty optional equals no offset, so this is skipped when the layout has no such register.
    if (offset == m_layout.incrementControl) {
        return m_incrementControl;
    }
    IndexedSpace* space = Selected();
    const std::uint32_t value = space != nullptr ? space->Read(Address()) : 0xFFFFFFFFu;
    MoveOn();
    return value;
}

void IndexDataPair::Write(std::uint32_t offset, std::uint32_t value)
{
    if (offset == m_layout.index) {
        m_index = value;
        return;
    }
    if (offset == m_layout.incrementControl) {
        m_incrementControl = value;
        return;
    }
    if (IndexedSpace* space = Selected()) {
        space->Write(Address(), value);
    }
    // Also reached when no space is selected, so the address advances past dropped writes.
    MoveOn();
}

}  // namespace pravik::sim
