#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "pravik/platform/acpi_ops.h"
#include "pravik/platform/driver_channel.h"
#include "pravik/platform/modules.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/processor.h"
#include "pravik/platform/registry_hive.h"
#include "pravik/platform/service_control.h"
#include "pravik/platform/system_info.h"

// The operations a back end (the simulated machine or the Linux host) supplies, one table per
// topic. The topic headers (driver_channel.h, processor.h, clock.h, named_mutex.h, registry.h,
// acpi_tables.h, acpi_kit.h, system_info.h) forward to the back end chosen for the process.
namespace pravik::platform {

// An opened kernel device.
class DeviceEndpoint {
public:
    virtual ~DeviceEndpoint() = default;
    // Serves one I/O control in place; false with *error set when the call fails.
    virtual bool Control(std::uint32_t code, std::span<std::uint8_t> buffer, std::uint32_t* returned,
                         std::uint32_t* error) = 0;
    // Serves one I/O control with separate request and reply buffers; the tools driver's
    // devices take only the in-place form.
    virtual bool Exchange(std::uint32_t /*code*/, std::span<const std::uint8_t> /*request*/,
                          std::span<std::uint8_t> /*reply*/, std::uint32_t* /*returned*/,
                          std::uint32_t* error)
    {
        *error = kErrorInvalidFunction;
        return false;
    }
};

class DriverOps {
public:
    virtual ~DriverOps() = default;
    virtual bool FindDeviceInterface(const Guid& interfaceClass, std::string* path, std::uint32_t* error) = 0;
    virtual std::unique_ptr<DeviceEndpoint> Open(const std::string& path, std::uint32_t* error) = 0;
    // Why there are no drivers at all; empty when there are.
    virtual std::string Unavailable() { return std::string(); }
};

class ProcessorOps {
public:
    virtual ~ProcessorOps() = default;
    virtual CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t subleaf) = 0;
    virtual bool CpuidSupported() = 0;
    virtual std::uint32_t ProcessorCount() = 0;
    virtual std::uint64_t ThreadAffinity() = 0;
    virtual std::uint64_t SetThreadAffinity(std::uint64_t mask, std::uint32_t* error) = 0;
    virtual std::uint64_t ProcessAffinity() = 0;
    virtual bool SetProcessAffinity(std::uint64_t mask, std::uint32_t* error) = 0;
};

class ClockOps {
public:
    virtual ~ClockOps() = default;
    virtual std::uint64_t PerformanceCounter() = 0;
    virtual std::uint64_t PerformanceFrequency() = 0;
    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Waits at least the time given; a simulated clock moves on by it in one step.
    virtual void Delay(std::uint32_t microseconds) = 0;
};

class MutexOps {
public:
    virtual ~MutexOps() = default;
    // Start of the names of the shared-memory objects that carry the named mutexes.
    virtual std::string SharedPrefix() = 0;
    // Error that creating or opening the mutex must give, 0 to go ahead.
    virtual std::uint32_t RefusalOf(const std::string& name) = 0;
    // This process took (true) or gave back (false) the named mutex.
    virtual void Held(const std::string& /*name*/, bool /*taken*/) {}
};

class SystemInfoOps {
public:
    virtual ~SystemInfoOps() = default;
    virtual SystemInfo Read() = 0;
};

// The service manager by service name; every operation is false with *error set when it fails.
class ServiceOps {
public:
    virtual ~ServiceOps() = default;
    // Whether the system has a service manager that loads kernel drivers at all.
    virtual bool Present() { return true; }
    virtual OsVersion Version() = 0;
    virtual std::string ExecutableDirectory() = 0;
    virtual bool OpenManager(std::uint32_t* error) = 0;
    virtual bool Exists(const std::string& name) = 0;
    virtual bool Create(const std::string& name, const std::string& displayName,
                        const std::string& binaryPath, std::uint32_t* error) = 0;
    virtual bool ChangeConfig(const std::string& name, const std::string& binaryPath,
                              std::uint32_t* error) = 0;
    virtual bool Start(const std::string& name, std::uint32_t* error) = 0;
    virtual bool Stop(const std::string& name, ServiceState* state, std::uint32_t* error) = 0;
    virtual bool Query(const std::string& name, ServiceState* state, std::uint32_t* error) = 0;
    virtual bool Delete(const std::string& name, std::uint32_t* error) = 0;
};

// The display driver's modules by absolute name and its device-context escape.
class ModuleOps {
public:
    virtual ~ModuleOps() = default;
    // Whether the system can have the display driver's modules at all.
    virtual bool Present() { return true; }
    // Whether the module loads; false with *error set when it does not.
    virtual bool Load(const std::string& name, std::uint32_t* error) = 0;
    // The entry of a loaded module, null when it has none.
    virtual ModuleEntry Entry(const std::string& module, const std::string& entry) = 0;
    virtual void Unload(const std::string& name) = 0;
    virtual int Escape(const std::string& deviceName, std::uint32_t code,
                       std::span<const std::uint8_t> input, std::span<std::uint8_t> output) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual DriverOps& Drivers() = 0;
    virtual ProcessorOps& Processors() = 0;
    virtual ClockOps& Clock() = 0;
    virtual MutexOps& Mutexes() = 0;
    virtual AcpiOps& Acpi() = 0;
    virtual SystemInfoOps& System() = 0;
    virtual ServiceOps& Services() = 0;
    virtual ModuleOps& Modules() = 0;
    // Filled before first use and not changed afterwards.
    virtual const RegistryHive& Registry() = 0;
};

// The back end of the process, chosen on first use: the simulated machine when PRAVIK_MACHINE
// names a machine file, else the host.
Backend& ActiveBackend();
// Makes the back end the process's own; false (and the back end dropped) when one was chosen.
bool InstallBackend(std::unique_ptr<Backend> backend);

}  // namespace pravik::platform
