#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The keys and typed values of a registry below HKEY_LOCAL_MACHINE. Key and value names compare
// without regard to case; paths separate key names with backslashes.
namespace pravik::platform {

constexpr std::uint32_t kRegistryString = 1;
constexpr std::uint32_t kRegistryBinary = 3;
constexpr std::uint32_t kRegistryDword = 4;
constexpr std::uint32_t kRegistryMultiString = 7;
constexpr std::uint32_t kRegistryFullResourceDescriptor = 9;

struct RegistryValue {
    std::uint32_t type = kRegistryBinary;
    std::vector<std::uint8_t> data;
};

bool RegistryNamesEqual(std::string_view left, std::string_view right);

// One key: its subkeys in the order they were created and its values.
class RegistryNode {
public:
    explicit RegistryNode(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    const std::vector<std::unique_ptr<RegistryNode>>& Subkeys() const { return m_subkeys; }
    const RegistryNode* Subkey(std::string_view name) const;
    const RegistryValue* Value(std::string_view name) const;

    RegistryNode& AddSubkey(std::string_view name);
    void SetValue(std::string_view name, RegistryValue value);

private:
    RegistryNode* FindSubkey(std::string_view name) const;

    std::string m_name;
    std::vector<std::unique_ptr<RegistryNode>> m_subkeys;
    std::vector<std::pair<std::string, RegistryValue>> m_values;
};

class RegistryHive {
public:
    RegistryHive() : m_root("HKEY_LOCAL_MACHINE") {}

    // The key at the path, or null; the empty path is the root.
    const RegistryNode* Find(std::string_view path) const;
    // The key at the path, created with the keys above it where they are missing.
    RegistryNode& Create(std::string_view path);

private:
    RegistryNode m_root;
};

}  // namespace pravik::platform
