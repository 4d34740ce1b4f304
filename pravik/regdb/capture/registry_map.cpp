#include "pravik/regdb/capture/registry_map.h"

std::uint32_t RegistryMap::Add(const std::string& name)
{
    if (const std::optional<std::uint32_t> known = IdOf(name)) {
        return *known;
    }
    auto id = static_cast<std::uint32_t>(m_names.size());
    if (m_names.count(id) != 0) {
        id = m_names.rbegin()->first + 1;
    }
    Insert(id, name);
    return id;
}

bool RegistryMap::Insert(std::uint32_t id, const std::string& name)
{
    if (m_names.count(id) != 0 || m_ids.count(name) != 0) {
        return false;
    }
    m_names.emplace(id, name);
    m_ids.emplace(name, id);
    return true;
}

std::optional<std::uint32_t> RegistryMap::IdOf(const std::string& name) const
{
    const auto found = m_ids.find(name);
    return found == m_ids.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
}

const std::string* RegistryMap::NameOf(std::uint32_t id) const
{
    const auto found = m_names.find(id);
    return found == m_names.end() ? nullptr : &found->second;
}

void RegistryMap::Clear()
{
    m_names.clear();
    m_ids.clear();
}
