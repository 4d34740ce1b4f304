#include "pravik/platform/registry.h"

#include <algorithm>

#include "pravik/platform/backend.h"
#include "pravik/platform/platform_errors.h"

namespace pravik::platform {

std::optional<RegistryKey> RegistryKey::Opened(const RegistryNode* node, std::uint32_t* error)
{
    *error = node == nullptr ? kErrorFileNotFound : kErrorSuccess;
    return node == nullptr ? std::nullopt : std::optional<RegistryKey>(RegistryKey(*node));
}

std::optional<RegistryKey> RegistryKey::OpenMachineKey(std::string_view path, std::uint32_t* error)
{
    return Opened(ActiveBackend().Registry().Find(path), error);
}

std::uint32_t RegistryKey::EnumSubkey(std::uint32_t index, std::size_t maxLength, std::string* name) const
{
    if (index >= m_node->Subkeys().size()) {
        return kErrorNoMoreItems;
    }
    const std::string& found = m_node->Subkeys()[index]->Name();
    if (found.size() > maxLength) {
        return kErrorMoreData;
    }
    *name = found;
    return kErrorSuccess;
}

std::optional<RegistryKey> RegistryKey::OpenSubkey(std::string_view name, std::uint32_t* error) const
{
    return Opened(m_node->Subkey(name), error);
}

std::uint32_t RegistryKey::QueryValue(std::string_view name, std::uint32_t* type, std::span<std::uint8_t> buffer,
                                      std::uint32_t* length) const
{
    const RegistryValue* value = m_node->Value(name);
    if (value == nullptr) {
        return kErrorFileNotFound;
    }
    *type = value->type;
    *length = static_cast<std::uint32_t>(value->data.size());
    if (value->data.size() > buffer.size()) {
        return kErrorMoreData;
    }
    std::copy(value->data.begin(), value->data.end(), buffer.begin());
    return kErrorSuccess;
}

}  // namespace pravik::platform
