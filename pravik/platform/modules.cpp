#include "pravik/platform/modules.h"

#include <cctype>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "pravik/platform/backend.h"
#include "pravik/platform/driver_channel.h"

namespace pravik::platform {

namespace {

// Loaded modules by handle; handles are never 0.
class ModuleHandles {
public:
    ModuleHandle Add(const std::string& name)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const ModuleHandle handle = m_next;
        m_next += 0x1000;
        m_loaded.emplace(handle, name);
        return handle;
    }

    std::optional<std::string> Find(ModuleHandle handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_loaded.find(handle);
        return found == m_loaded.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    std::optional<std::string> Remove(ModuleHandle handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_loaded.find(handle);
        if (found == m_loaded.end()) {
            return std::nullopt;
        }
        std::string name = std::move(found->second);
        m_loaded.erase(found);
        return name;
    }

private:
    std::mutex m_lock;
    std::unordered_map<ModuleHandle, std::string> m_loaded;
    ModuleHandle m_next = 0x10000000;
};

ModuleHandles& Handles()
{
    static ModuleHandles* handles = new ModuleHandles;
    return *handles;
}

// "X:\..." or "/...".
bool IsAbsolute(const std::string& name)
{
    if (!name.empty() && name[0] == '/') {
        return true;
    }
    return name.size() > 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
           name[2] == '\\';
}

}  // namespace

bool DisplayModulesPresent()
{
    return ActiveBackend().Modules().Present();
}

ModuleHandle LoadModule(const std::string& absoluteName)
{
    if (!IsAbsolute(absoluteName)) {
        SetLastError(kErrorInvalidName);
        return kNoModule;
    }
    std::uint32_t error = kErrorSuccess;
    if (!ActiveBackend().Modules().Load(absoluteName, &error)) {
        SetLastError(error);
        return kNoModule;
    }
    return Handles().Add(absoluteName);
}

ModuleEntry FindModuleEntry(ModuleHandle module, const std::string& entry)
{
    const std::optional<std::string> name = Handles().Find(module);
    if (!name) {
        SetLastError(kErrorInvalidHandle);
        return nullptr;
    }
    const ModuleEntry found = ActiveBackend().Modules().Entry(*name, entry);
    if (found == nullptr) {
        SetLastError(kErrorProcedureNotFound);
    }
    return found;
}

bool FreeModule(ModuleHandle module)
{
    const std::optional<std::string> name = Handles().Remove(module);
    if (!name) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    ActiveBackend().Modules().Unload(*name);
    return true;
}

int DisplayDeviceEscape(const std::string& deviceName, std::uint32_t code,
                        std::span<const std::uint8_t> input, std::span<std::uint8_t> output)
{
    return ActiveBackend().Modules().Escape(deviceName, code, input, output);
}

}  // namespace pravik::platform
