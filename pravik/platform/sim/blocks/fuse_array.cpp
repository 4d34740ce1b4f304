/*
 * Holds programmed fuse words in a sparse map and serves them by word address or, through the
 * window, by byte address.
 */
#include "pravik/platform/sim/blocks/fuse_array.h"

#include <stdexcept>

namespace pravik::sim {

void FuseArray::Program(std::uint32_t word, std::uint32_t value)
{
    if (word >= m_words) {
        throw std::out_of_range("fuse array: no such fuse word");
    }
    m_values[word] = value;
}

std::uint32_t FuseArray::Read(std::uint32_t address)
{
    // The lower bound comes first, so the unsigned difference cannot wrap.
    if (address < m_first || address - m_first >= m_words) {
        return 0;
    }
    const auto found = m_values.find(address - m_first);
    return found == m_values.end() ? 0 : found->second;
}

std::uint32_t FuseWordWindow::Read(std::uint32_t address)
{
    // With first 0xC0100000, address 0xC0100008 reads array address 2.
    return m_fuses.Read((address - m_first) / 4);
}

}  // namespace pravik::sim
