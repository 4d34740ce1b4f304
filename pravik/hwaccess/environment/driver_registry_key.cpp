#include "pravik/hwaccess/environment/driver_registry_key.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "pravik/platform/platform_errors.h"
#include "pravik/platform/registry.h"

namespace pravik::environment {

namespace {

namespace platform = pravik::platform;

constexpr const char* kPciEnumKey = "SYSTEM\\CurrentControlSet\\Enum\\PCI";
constexpr const char* kVideoKey = "System\\CurrentControlSet\\Control\\Video\\";
constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxText = 255;

// A decimal number from the first digits of the text; 0 without digits.
std::uint32_t LeadingNumber(std::string_view text)
{
    std::uint32_t value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// The text after the first separator; empty without one.
std::string_view After(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// The text of a string value, without its terminating zero; nothing when it is missing.
std::optional<std::string> StringValue(const platform::RegistryKey& key, std::string_view name)
{
    std::vector<std::uint8_t> buffer(kMaxText);
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (key.QueryValue(name, &type, buffer, &length) != platform::kErrorSuccess) {
        return std::nullopt;
    }
    const std::string text(reinterpret_cast<const char*>(buffer.data()), length);
    return text.substr(0, text.find('\0'));
}

std::vector<std::string> SubkeyNames(const platform::RegistryKey& key)
{
    std::vector<std::string> names;
    std::string name;
    for (std::uint32_t index = 0;; ++index) {
        const std::uint32_t status = key.EnumSubkey(index, kMaxName, &name);
        if (status == platform::kErrorNoMoreItems) {
            return names;
        }
        if (status == platform::kErrorSuccess) {
            names.push_back(name);
        }
    }
}

bool HasPrefix(const std::string& name, const std::string& prefix)
{
    return name.size() >= prefix.size() &&
           platform::RegistryNamesEqual(name.substr(0, prefix.size()), prefix);
}

// The video id of the instance when its location is the device's.
std::optional<std::string> VideoIdAt(const platform::RegistryKey& instance, std::uint8_t bus,
                                     std::uint8_t devfn)
{
    const std::optional<std::string> location = StringValue(instance, "LocationInformation");
    if (!location) {
        return std::nullopt;
    }
    const PciLocation found = ParseLocationInformation(*location);
    if (found.bus != bus || found.device != (devfn >> 3u) || found.function != (devfn & 7u)) {
        return std::nullopt;
    }
    std::uint32_t error = 0;
    const std::optional<platform::RegistryKey> parameters =
        instance.OpenSubkey("Device Parameters", &error);
    return parameters ? StringValue(*parameters, "VideoID") : std::nullopt;
}

}  // namespace

PciLocation ParseLocationInformation(std::string_view text)
{
    PciLocation location;
    const std::size_t open = text.find('(');
    if (open != std::string_view::npos) {
        const std::string_view busText = text.substr(open + 1);
        const std::string_view deviceText = After(busText, ',');
        location.bus = LeadingNumber(busText);
        location.device = LeadingNumber(deviceText);
        location.function = LeadingNumber(After(deviceText, ','));
        return location;
    }
    std::uint32_t* const numbers[] = {&location.bus, &location.device, &location.function};
    std::size_t at = 0;
    for (std::uint32_t* number : numbers) {
        at = text.find_first_of("0123456789", at);
        if (at == std::string_view::npos) {
            break;
        }
        *number = LeadingNumber(text.substr(at));
        at = text.find_first_not_of("0123456789", at);
    }
    return location;
}

std::optional<std::string> FindDriverRegistryKey(std::uint16_t vendorId, std::uint16_t deviceId,
                                                 std::uint8_t bus, std::uint8_t devfn)
{
    std::uint32_t error = 0;
    const std::optional<platform::RegistryKey> devices =
        platform::RegistryKey::OpenMachineKey(kPciEnumKey, &error);
    if (!devices) {
        return std::nullopt;
    }
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "VEN_%04X&DEV_%04X", unsigned{vendorId},
                  unsigned{deviceId});
    for (const std::string& hardware : SubkeyNames(*devices)) {
        const std::optional<platform::RegistryKey> instances =
            HasPrefix(hardware, prefix) ? devices->OpenSubkey(hardware, &error) : std::nullopt;
        if (!instances) {
            continue;
        }
        for (const std::string& name : SubkeyNames(*instances)) {
            const std::optional<platform::RegistryKey> instance =
                instances->OpenSubkey(name, &error);
            if (const std::optional<std::string> videoId =
                    instance ? VideoIdAt(*instance, bus, devfn) : std::nullopt) {
                return kVideoKey + *videoId + "\\0000";
            }
        }
    }
    return std::nullopt;
}

}  // namespace pravik::environment
