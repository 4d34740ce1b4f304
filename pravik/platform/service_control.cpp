#include "pravik/platform/service_control.h"

#include <mutex>
#include <optional>
#include <unordered_map>

#include "pravik/platform/backend.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/platform_errors.h"

namespace pravik::platform {

namespace {

// Open handles: the manager's (empty name) and services' (their name). Handles are never 0.
class ServiceHandles {
public:
    ServiceHandle Add(std::string name)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const ServiceHandle handle = m_next;
        m_next += 4;
        m_open.emplace(handle, std::move(name));
        return handle;
    }

    std::optional<std::string> Find(ServiceHandle handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_open.find(handle);
        return found == m_open.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    bool Remove(ServiceHandle handle)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_open.erase(handle) == 1;
    }

private:
    std::mutex m_lock;
    std::unordered_map<ServiceHandle, std::string> m_open;
    ServiceHandle m_next = 0x200;
};

ServiceHandles& Handles()
{
    static ServiceHandles* handles = new ServiceHandles;
    return *handles;
}

ServiceOps& Services()
{
    return ActiveBackend().Services();
}

bool Fail(std::uint32_t error)
{
    SetLastError(error);
    return false;
}

// The name behind a handle of the expected kind.
std::optional<std::string> Named(ServiceHandle handle, bool manager)
{
    std::optional<std::string> name = Handles().Find(handle);
    if (!name || name->empty() != manager) {
        Fail(kErrorInvalidHandle);
        return std::nullopt;
    }
    return name;
}

template <typename Operation>
bool OnService(ServiceHandle service, Operation operation)
{
    const std::optional<std::string> name = Named(service, false);
    if (!name) {
        return false;
    }
    std::uint32_t error = kErrorSuccess;
    return operation(*name, &error) || Fail(error);
}

}  // namespace

bool ServiceManagerPresent()
{
    return Services().Present();
}

OsVersion GetOsVersion()
{
    return Services().Version();
}

std::string ExecutableDirectory()
{
    return Services().ExecutableDirectory();
}

ServiceHandle OpenServiceManager()
{
    std::uint32_t error = kErrorSuccess;
    if (!Services().OpenManager(&error)) {
        Fail(error);
        return kNoServiceHandle;
    }
    return Handles().Add({});
}

ServiceHandle OpenService(ServiceHandle manager, const std::string& name)
{
    if (!Named(manager, true)) {
        return kNoServiceHandle;
    }
    if (name.empty() || !Services().Exists(name)) {
        Fail(kErrorServiceDoesNotExist);
        return kNoServiceHandle;
    }
    return Handles().Add(name);
}

ServiceHandle CreateKernelDriverService(ServiceHandle manager, const std::string& name,
                                        const std::string& displayName,
                                        const std::string& binaryPath)
{
    if (!Named(manager, true)) {
        return kNoServiceHandle;
    }
    std::uint32_t error = kErrorInvalidParameter;
    if (name.empty() || !Services().Create(name, displayName, binaryPath, &error)) {
        Fail(error);
        return kNoServiceHandle;
    }
    return Handles().Add(name);
}

bool ChangeKernelDriverServiceConfig(ServiceHandle service, const std::string& binaryPath)
{
    return OnService(service, [&](const std::string& name, std::uint32_t* error) {
        return Services().ChangeConfig(name, binaryPath, error);
    });
}

bool StartService(ServiceHandle service)
{
    return OnService(service, [](const std::string& name, std::uint32_t* error) {
        return Services().Start(name, error);
    });
}

bool StopService(ServiceHandle service, ServiceState* state)
{
    return OnService(service, [&](const std::string& name, std::uint32_t* error) {
        return Services().Stop(name, state, error);
    });
}

bool QueryServiceState(ServiceHandle service, ServiceState* state)
{
    return OnService(service, [&](const std::string& name, std::uint32_t* error) {
        return Services().Query(name, state, error);
    });
}

bool DeleteService(ServiceHandle service)
{
    return OnService(service, [](const std::string& name, std::uint32_t* error) {
        return Services().Delete(name, error);
    });
}

bool CloseServiceHandle(ServiceHandle handle)
{
    return Handles().Remove(handle) || Fail(kErrorInvalidHandle);
}

}  // namespace pravik::platform
