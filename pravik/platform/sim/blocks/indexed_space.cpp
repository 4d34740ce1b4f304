#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

std::uint32_t IndexedStore::Read(std::uint32_t address)
{
    const auto found = m_values.find(address);
    return found == m_values.end() ? m_fill : found->second;
}

}  // namespace pravik::sim
