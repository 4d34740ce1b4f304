#include "pravik/platform/sim/blocks/indexed_space.h"

namespace pravik::sim {

std::uint32_t IndexedStore::Read(std::uint32_t address)
{
    const auto scripted = m_scriptedReads.find(address);
    if (scripted != m_scriptedReads.end() && !scripted->second.empty()) {
        const std::uint32_t value = scripted->second.front();
        scripted->second.pop_front();
        return value;
    }
    const auto found = m_values.find(address);
    return found == m_values.end() ? m_fill : found->second;
}

void IndexedStore::ScriptReads(std::uint32_t address, std::vector<std::uint32_t> values)
{
    m_scriptedReads[address] = std::deque<std::uint32_t>(values.begin(), values.end());
}

}  // namespace pravik::sim
