#pragma once

#include <cstdint>
#include <string>

// The operating system's version, the executable's directory and its service manager, through
// which the low-level kernel driver is installed, started, stopped and removed. The simulated
// machine records services and their states; the Linux host has no service manager, so opening
// it fails and nothing is ever installed or loaded.
namespace pravik::platform {

// False where no service manager exists (the Linux host): loading a kernel driver is not even
// attempted there.
bool ServiceManagerPresent();

struct OsVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};

OsVersion GetOsVersion();
// Directory of the process's executable file, ending in its separator.
std::string ExecutableDirectory();

using ServiceHandle = std::intptr_t;
constexpr ServiceHandle kNoServiceHandle = 0;

enum class ServiceState : std::uint32_t {
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4
};

// Each returns kNoServiceHandle or false with LastError set when it fails.
ServiceHandle OpenServiceManager();
ServiceHandle OpenService(ServiceHandle manager, const std::string& name);
// A kernel driver started on demand, with normal error control.
ServiceHandle CreateKernelDriverService(ServiceHandle manager, const std::string& name,
                                        const std::string& displayName,
                                        const std::string& binaryPath);
// Makes the service a kernel driver started on demand, with normal error control, at the path.
bool ChangeKernelDriverServiceConfig(ServiceHandle service, const std::string& binaryPath);
bool StartService(ServiceHandle service);
// Sends the stop control; *state is the state it left the service in.
bool StopService(ServiceHandle service, ServiceState* state);
bool QueryServiceState(ServiceHandle service, ServiceState* state);
bool DeleteService(ServiceHandle service);
bool CloseServiceHandle(ServiceHandle handle);

}  // namespace pravik::platform
