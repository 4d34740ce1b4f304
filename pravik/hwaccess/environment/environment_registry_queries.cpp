// What the environment reads of the system's own records in the registry: the firmware's
// version, and the display driver's key of a device with its values.
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "pravik/base/log_streams.h"
#include "pravik/base/tool_log.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/environment/driver_registry_key.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/registry.h"

namespace {

namespace platform = pravik::platform;

constexpr const char* kBiosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";

// The raw bytes of the value under the key, at most size of them; nothing when the key or the
// value is missing or the value is larger.
std::optional<std::vector<std::uint8_t>> ValueUnder(const std::string& key, const char* valueName,
                                                    std::uint32_t size)
{
    std::uint32_t error = 0;
    const std::optional<platform::RegistryKey> opened =
        platform::RegistryKey::OpenMachineKey(key, &error);
    std::vector<std::uint8_t> data(size);
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    if (!opened || opened->QueryValue(valueName, &type, data, &length) != platform::kErrorSuccess) {
        Debug() << "Registry Key entry for \"" << valueName << "\" not found." << std::endl;
        return std::nullopt;
    }
    data.resize(length);
    return data;
}

}  // namespace

// The raw bytes of the firmware's version value, at most size of them; the device is not used.
bool CEnvironmentWin32::GetBIOSVersion(CGraphicsDevice* /*device*/, char* buffer, std::uint32_t size)
{
    std::uint32_t error = 0;
    const std::optional<pravik::platform::RegistryKey> key = pravik::platform::RegistryKey::OpenMachineKey(kBiosKey, &error);
    if (!key) {
        Debug() << "RegOpenKeyEx failed with code = 0x" << std::hex << error << std::dec
                << std::endl;
        return false;
    }
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(buffer), buffer == nullptr ? 0 : size);
    error = key->QueryValue("BIOSVersion", &type, out, &length);
    if (error != 0) {
        Debug() << "RegQueryValueEx failed with code = " << std::dec << error << std::endl;
        return false;
    }
    return true;
}

bool CEnvironmentWin32::QueryRegistryPath(CGraphicsDevice* device, std::string& key)
{
    const std::optional<std::string> found = pravik::environment::FindDriverRegistryKey(
        device->GetVendorID(), device->GetDeviceID(), device->GetBusNumber(), device->GetDevFn());
    if (!found) {
        return false;
    }
    key = *found;
    return true;
}

bool CEnvironmentWin32::QueryRegistryEntry(CGraphicsDevice* device, const char* valueName,
                                           std::uint32_t* value)
{
    std::string key;
    if (!QueryRegistryPath(device, key)) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> data = ValueUnder(key, valueName, sizeof *value);
    if (!data || data->size() != sizeof *value) {
        return false;
    }
    std::memcpy(value, data->data(), sizeof *value);
    Debug() << valueName << " = " << *value << std::endl;
    return true;
}

bool CEnvironmentWin32::QueryDriverReleaseVersion(CGraphicsDevice* device, char* buffer,
                                                  std::uint32_t size)
{
    std::string key;
    if (!QueryRegistryPath(device, key)) {
        return false;
    }
    const std::optional<std::vector<std::uint8_t>> data = ValueUnder(key, "ReleaseVersion", size);
    if (!data) {
        return false;
    }
    std::memcpy(buffer, data->data(), data->size());
    return true;
}
