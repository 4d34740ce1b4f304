#include "pravik/platform/registry_hive.h"

#include <algorithm>
#include <cctype>

namespace pravik::platform {

namespace {

// Calls visit with each key name of the path in turn; empty names (doubled or outer
// separators) are skipped.
template <typename Visit>
void ForEachName(std::string_view path, Visit visit)
{
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('\\'), path.size());
        if (end > 0 && !visit(path.substr(0, end))) {
            return;
        }
        path.remove_prefix(std::min(end + 1, path.size()));
    }
}

}  // namespace

bool RegistryNamesEqual(std::string_view left, std::string_view right)
{
    return left.size() == right.size() &&
           std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

RegistryNode* RegistryNode::FindSubkey(std::string_view name) const
{
    for (const auto& subkey : m_subkeys) {
        if (RegistryNamesEqual(subkey->Name(), name)) {
            return subkey.get();
        }
    }
    return nullptr;
}

const RegistryNode* RegistryNode::Subkey(std::string_view name) const
{
    return FindSubkey(name);
}

const RegistryValue* RegistryNode::Value(std::string_view name) const
{
    for (const auto& [valueName, value] : m_values) {
        if (RegistryNamesEqual(valueName, name)) {
            return &value;
        }
    }
    return nullptr;
}

RegistryNode& RegistryNode::AddSubkey(std::string_view name)
{
    if (RegistryNode* existing = FindSubkey(name)) {
        return *existing;
    }
    return *m_subkeys.emplace_back(std::make_unique<RegistryNode>(std::string(name)));
}

void RegistryNode::SetValue(std::string_view name, RegistryValue value)
{
    for (auto& [valueName, existing] : m_values) {
        if (RegistryNamesEqual(valueName, name)) {
            existing = std::move(value);
            return;
        }
    }
    m_values.emplace_back(std::string(name), std::move(value));
}

const RegistryNode* RegistryHive::Find(std::string_view path) const
{
    const RegistryNode* node = &m_root;
    ForEachName(path, [&node](std::string_view name) {
        node = node->Subkey(name);
        return node != nullptr;
    });
    return node;
}

RegistryNode& RegistryHive::Create(std::string_view path)
{
    RegistryNode* node = &m_root;
    ForEachName(path, [&node](std::string_view name) {
        node = &node->AddSubkey(name);
        return true;
    });
    return *node;
}

}  // namespace pravik::platform
