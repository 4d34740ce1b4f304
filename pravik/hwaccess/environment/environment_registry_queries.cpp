// What the environment reads of the system's own records in the registry.
#include <span>

#include "pravik/frame/base/tool_log.h"
#include "pravik/hwaccess/environment/environment_win32.h"
#include "pravik/platform/registry.h"

namespace {

constexpr const char* kBiosKey = "HARDWARE\\DESCRIPTION\\System\\BIOS";

}  // namespace

// The raw bytes of the firmware's version value, at most size of them; the device is not used.
bool CEnvironmentWin32::GetBIOSVersion(CGraphicsDevice* /*device*/, char* buffer, std::uint32_t size)
{
    std::uint32_t error = 0;
    const std::optional<pravik::platform::RegistryKey> key = pravik::platform::RegistryKey::OpenMachineKey(kBiosKey, &error);
    if (!key) {
        CToolLog::Instance()->Debug << "RegOpenKeyEx failed with code = 0x" << std::hex << error << std::dec
                                    << std::endl;
        return false;
    }
    std::uint32_t type = 0;
    std::uint32_t length = 0;
    const std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(buffer), buffer == nullptr ? 0 : size);
    error = key->QueryValue("BIOSVersion", &type, out, &length);
    if (error != 0) {
        CToolLog::Instance()->Debug << "RegQueryValueEx failed with code = " << std::dec << error << std::endl;
        return false;
    }
    return true;
}
