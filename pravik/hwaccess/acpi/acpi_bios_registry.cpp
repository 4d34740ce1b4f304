#include "pravik/hwaccess/acpi/acpi_bios_registry.h"

#include <string_view>
#include <vector>

#include "pravik/platform/byte_fields.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/registry.h"

namespace {

namespace platform = pravik::platform;

constexpr const char* kAdapterKey = "HARDWARE\\DESCRIPTION\\System\\MultifunctionAdapter";
constexpr std::size_t kMaxSubkeyName = 128;
constexpr std::size_t kValueBuffer = 4096;
constexpr std::uint32_t kRecordLength = 40;

bool IsAcpiBios(const platform::RegistryKey& adapter, std::vector<std::uint8_t>& buffer)
{
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (adapter.QueryValue("Identifier", &type, buffer, &length) != platform::kErrorSuccess) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(buffer.data()), length);
    return platform::RegistryNamesEqual(text.substr(0, text.find('\0')), "ACPI BIOS");
}

std::optional<AcpiBiosRootTables> RecordOf(const platform::RegistryKey& adapter, std::vector<std::uint8_t>& buffer)
{
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (adapter.QueryValue("Configuration Data", &type, buffer, &length) != platform::kErrorSuccess ||
        type != platform::kRegistryFullResourceDescriptor || length < kRecordLength) {
        return std::nullopt;
    }
    return AcpiBiosRootTables{platform::Get32(buffer, 32), platform::Get32(buffer, 36)};
}

}  // namespace

std::optional<AcpiBiosRootTables> ReadAcpiBiosRootTables()
{
    std::uint32_t error = 0;
    const std::optional<platform::RegistryKey> adapters = platform::RegistryKey::OpenMachineKey(kAdapterKey, &error);
    if (!adapters) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> buffer(kValueBuffer);
    std::string name;
    for (std::uint32_t index = 0;; ++index) {
        const std::uint32_t status = adapters->EnumSubkey(index, kMaxSubkeyName, &name);
        if (status == platform::kErrorNoMoreItems) {
            return std::nullopt;
        }
        const std::optional<platform::RegistryKey> adapter =
            status == platform::kErrorSuccess ? adapters->OpenSubkey(name, &error) : std::nullopt;
        if (adapter && IsAcpiBios(*adapter, buffer)) {
            if (const std::optional<AcpiBiosRootTables> record = RecordOf(*adapter, buffer)) {
                return record;
            }
        }
    }
}
