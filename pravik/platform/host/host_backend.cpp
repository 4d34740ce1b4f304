#include "pravik/platform/host/host_backend.h"

#include <filesystem>
#include <mutex>
#include <thread>

#include <time.h>

#include "pravik/platform/host/host_acpi.h"
#include "pravik/platform/host/host_acpi_root.h"
#include "pravik/platform/host/host_processors.h"
#include "pravik/platform/host/host_system_info.h"
#include "pravik/platform/host/host_tools_endpoint.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/tools_protocol.h"

namespace pravik::platform::host {

namespace {

constexpr const char* kToolsPath = "host:gantrel";
constexpr const char* kDevicesDirectory = "/sys/bus/pci/devices";

// The tools driver is there wherever the kernel lists PCI devices.
class HostDrivers : public DriverOps {
public:
    bool FindDeviceInterface(const Guid& interfaceClass, std::string* path, std::uint32_t* error) override
    {
        std::error_code ignored;
        if (interfaceClass == tools::kInterfaceGuid && std::filesystem::is_directory(kDevicesDirectory, ignored)) {
            *path = kToolsPath;
            return true;
        }
        *error = kErrorNoMoreItems;
        return false;
    }

    std::unique_ptr<DeviceEndpoint> Open(const std::string& path, std::uint32_t* error) override
    {
        if (path == kToolsPath) {
            return std::make_unique<HostToolsEndpoint>();
        }
        *error = kErrorFileNotFound;
        return nullptr;
    }
};

class HostClock : public ClockOps {
public:
    std::uint64_t PerformanceCounter() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
    }
    std::uint64_t PerformanceFrequency() override { return 1000000000u; }
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(PerformanceCounter() / 1000000u); }
    void Sleep(std::uint32_t milliseconds) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    // Sleeps away whole milliseconds, then spins on the counter, so that waits of a few
    // microseconds are honoured without waiting for a scheduler tick.
    void Delay(std::uint32_t microseconds) override
    {
        const std::uint64_t target = PerformanceCounter() + std::uint64_t{microseconds} * 1000u;
        if (microseconds > 1000) {
            Sleep(microseconds / 1000u);
        }
        while (PerformanceCounter() < target) {
        }
    }
};

class HostMutexes : public MutexOps {
public:
    std::string SharedPrefix() override { return "pravik."; }
    std::uint32_t RefusalOf(const std::string&) override { return kErrorSuccess; }
};

// Linux has no service manager: nothing is installed or loaded. The version is the newest the
// library tells apart, so its version choices take their present-day branch.
class HostServices : public ServiceOps {
public:
    bool Present() override { return false; }
    OsVersion Version() override { return {10, 0}; }
    std::string ExecutableDirectory() override
    {
        std::error_code failed;
        const std::filesystem::path executable =
            std::filesystem::read_symlink("/proc/self/exe", failed);
        return failed ? std::string() : executable.parent_path().string() + "/";
    }
    bool OpenManager(std::uint32_t* error) override { return Refuse(error); }
    bool Exists(const std::string&) override { return false; }
    bool Create(const std::string&, const std::string&, const std::string&,
                std::uint32_t* error) override
    {
        return Refuse(error);
    }
    bool ChangeConfig(const std::string&, const std::string&, std::uint32_t* error) override
    {
        return Refuse(error);
    }
    bool Start(const std::string&, std::uint32_t* error) override { return Refuse(error); }
    bool Stop(const std::string&, ServiceState*, std::uint32_t* error) override
    {
        return Refuse(error);
    }
    bool Query(const std::string&, ServiceState*, std::uint32_t* error) override
    {
        return Refuse(error);
    }
    bool Delete(const std::string&, std::uint32_t* error) override { return Refuse(error); }

private:
    static bool Refuse(std::uint32_t* error)
    {
        *error = kErrorNotSupported;
        return false;
    }
};

// Linux has no display driver of the maker: no module of it loads and no escape reaches it.
class HostModules : public ModuleOps {
public:
    bool Present() override { return false; }
    bool Load(const std::string&, std::uint32_t* error) override
    {
        *error = kErrorModuleNotFound;
        return false;
    }
    ModuleEntry Entry(const std::string&, const std::string&) override { return nullptr; }
    void Unload(const std::string&) override {}
    int Escape(const std::string&, std::uint32_t, std::span<const std::uint8_t>,
               std::span<std::uint8_t>) override
    {
        return -1;
    }
};

class HostBackend : public Backend {
public:
    DriverOps& Drivers() override { return m_drivers; }
    ProcessorOps& Processors() override { return m_processors; }
    ClockOps& Clock() override { return m_clock; }
    MutexOps& Mutexes() override { return m_mutexes; }
    AcpiOps& Acpi() override { return m_acpi; }
    // Linux keeps no registry: the one key is the ACPI root tables' record, read at first use.
    const RegistryHive& Registry() override
    {
        std::call_once(m_registryRead, [this] { RecordAcpiRoot(m_registry); });
        return m_registry;
    }
    SystemInfoOps& System() override { return m_system; }
    ServiceOps& Services() override { return m_services; }
    ModuleOps& Modules() override { return m_modules; }

private:
    HostDrivers m_drivers;
    HostProcessors m_processors;
    HostClock m_clock;
    HostMutexes m_mutexes;
    HostAcpi m_acpi;
    std::once_flag m_registryRead;
    RegistryHive m_registry;
    HostSystemInfo m_system;
    HostServices m_services;
    HostModules m_modules;
};

}  // namespace

std::unique_ptr<Backend> MakeBackend()
{
    return std::make_unique<HostBackend>();
}

}  // namespace pravik::platform::host
