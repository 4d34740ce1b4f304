#include "pravik/platform/driver_channel.h"

#include <mutex>
#include <unordered_map>

#include "pravik/platform/backend.h"
#include "pravik/platform/platform_errors.h"

namespace pravik::platform {

namespace {

thread_local std::uint32_t t_lastError = kErrorSuccess;

// Open devices by handle; handles are never 0 or -1.
class HandleTable {
public:
    DriverHandle Add(std::shared_ptr<DeviceEndpoint> endpoint)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const DriverHandle handle = m_next;
        m_next += 4;
        m_open.emplace(handle, std::move(endpoint));
        return handle;
    }

    std::shared_ptr<DeviceEndpoint> Find(DriverHandle handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_open.find(handle);
        return found == m_open.end() ? nullptr : found->second;
    }

    bool Remove(DriverHandle handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_open.erase(handle) == 1;
    }

private:
    std::mutex m_lock;
    std::unordered_map<DriverHandle, std::shared_ptr<DeviceEndpoint>> m_open;
    DriverHandle m_next = 0x100;
};

// Lives until the process ends, like the back ends.
HandleTable& Handles()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

bool Fail(std::uint32_t error)
{
    t_lastError = error;
    return false;
}

}  // namespace

bool FindDeviceInterface(const Guid& interfaceClass, std::string* path)
{
    std::uint32_t error = kErrorSuccess;
    if (!ActiveBackend().Drivers().FindDeviceInterface(interfaceClass, path, &error)) {
        return Fail(error);
    }
    return true;
}

DriverHandle OpenDevice(const std::string& path)
{
    std::uint32_t error = kErrorSuccess;
    std::unique_ptr<DeviceEndpoint> endpoint = ActiveBackend().Drivers().Open(path, &error);
    if (!endpoint) {
        Fail(error);
        return kInvalidDriverHandle;
    }
    return Handles().Add(std::move(endpoint));
}

bool IoControl(DriverHandle handle, std::uint32_t code, void* buffer, std::uint32_t size, std::uint32_t* returned)
{
    const std::shared_ptr<DeviceEndpoint> endpoint = Handles().Find(handle);
    if (!endpoint) {
        return Fail(kErrorInvalidHandle);
    }
    if (buffer == nullptr && size != 0) {
        return Fail(kErrorInvalidParameter);
    }
    std::uint32_t error = kErrorSuccess;
    std::uint32_t count = 0;
    const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer), size);
    if (!endpoint->Control(code, bytes, &count, &error)) {
        return Fail(error);
    }
    if (returned != nullptr) {
        *returned = count;
    }
    return true;
}

bool IoControl(DriverHandle handle, std::uint32_t code, const void* request,
               std::uint32_t requestSize, void* reply, std::uint32_t replySize,
               std::uint32_t* returned)
{
    const std::shared_ptr<DeviceEndpoint> endpoint = Handles().Find(handle);
    if (!endpoint) {
        return Fail(kErrorInvalidHandle);
    }
    if ((request == nullptr && requestSize != 0) || (reply == nullptr && replySize != 0)) {
        return Fail(kErrorInvalidParameter);
    }
    std::uint32_t error = kErrorSuccess;
    std::uint32_t count = 0;
    const std::span<const std::uint8_t> in(static_cast<const std::uint8_t*>(request), requestSize);
    const std::span<std::uint8_t> out(static_cast<std::uint8_t*>(reply), replySize);
    if (!endpoint->Exchange(code, in, out, &count, &error)) {
        return Fail(error);
    }
    if (returned != nullptr) {
        *returned = count;
    }
    return true;
}

bool CloseDevice(DriverHandle handle)
{
    return Handles().Remove(handle) || Fail(kErrorInvalidHandle);
}

std::string DriversUnavailable()
{
    return ActiveBackend().Drivers().Unavailable();
}

std::uint32_t LastError()
{
    return t_lastError;
}

void SetLastError(std::uint32_t error)
{
    t_lastError = error;
}

}  // namespace pravik::platform
