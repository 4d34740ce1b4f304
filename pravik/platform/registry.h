#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pravik/platform/registry_hive.h"

// The machine's registry, read-only: the simulated machine's keys come from its machine file;
// the Linux host's holds only the ACPI root tables' record (host_acpi_root.h).
namespace pravik::platform {

constexpr std::uint32_t kErrorMoreData = 234;

// An open key of HKEY_LOCAL_MACHINE.
class RegistryKey {
public:
    // The key at the path; empty, with *error kErrorFileNotFound, when there is none.
    static std::optional<RegistryKey> OpenMachineKey(std::string_view path, std::uint32_t* error);

    // The name of the subkey at the index; kErrorNoMoreItems past the last one, kErrorMoreData
    // when the name is longer than maxLength characters.
    std::uint32_t EnumSubkey(std::uint32_t index, std::size_t maxLength, std::string* name) const;
    std::optional<RegistryKey> OpenSubkey(std::string_view name, std::uint32_t* error) const;
    // Copies the value's data into the buffer and sets *type and *length; kErrorFileNotFound
    // when the key has no such value, kErrorMoreData (with *length the size needed) when the
    // data does not fit.
    std::uint32_t QueryValue(std::string_view name, std::uint32_t* type, std::span<std::uint8_t> buffer,
                             std::uint32_t* length) const;

private:
    explicit RegistryKey(const RegistryNode& node) : m_node(&node) {}
    static std::optional<RegistryKey> Opened(const RegistryNode* node, std::uint32_t* error);

    const RegistryNode* m_node;
};

}  // namespace pravik::platform
