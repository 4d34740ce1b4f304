#include "tests/machines/shipped_machines_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/support/source_paths.h"

namespace pravik::test {

namespace {

// Exit codes of the child, one per outcome it can report itself.
constexpr int kSucceededCode = 0;
constexpr int kFailedCode = 1;
constexpr int kNoDeviceCode = 2;
constexpr int kGuardCode = 3;
// The library's start on a machine takes well under a second.
constexpr unsigned kStartGuardSeconds = 10;

void OnGuard(int)
{
    _exit(kGuardCode);
}

[[noreturn]] void RunChild(const std::string& machine, unsigned guardSeconds,
                           const std::function<bool(DeviceHandle)>& call)
{
    signal(SIGALRM, OnGuard);
    alarm(kStartGuardSeconds);
    setenv("PRAVIK_MACHINE", MachineFile(machine).c_str(), 1);
    char errorText[256] = {};
    DeviceHandle handle = 0;
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &handle) != PRAVIK_RESULT_OK) {
        std::exit(kNoDeviceCode);
    }
    alarm(guardSeconds);
    const bool succeeded = call(handle);
    alarm(0);
    PRAVIK_DeInitialize();
    std::exit(succeeded ? kSucceededCode : kFailedCode);
}

}  // namespace

std::vector<std::string> ShippedMachines()
{
    std::vector<std::string> machines;
    for (const auto& entry : std::filesystem::directory_iterator(SourceDir() / "machines")) {
        if (entry.path().extension() == ".json") {
            machines.push_back(entry.path().stem().string());
        }
    }
    std::sort(machines.begin(), machines.end());
    return machines;
}

std::filesystem::path MachineFile(const std::string& machine)
{
    return SourceDir() / "machines" / (machine + ".json");
}

CallOutcome RunOnMachine(const std::string& machine, unsigned guardSeconds,
                         const std::function<bool(DeviceHandle)>& call)
{
    switch (RunInChildProcess([&] { RunChild(machine, guardSeconds, call); })) {
    case kSucceededCode:
        return CallOutcome::kSucceeded;
    case kFailedCode:
        return CallOutcome::kFailed;
    case kNoDeviceCode:
        return CallOutcome::kNoDevice;
    case kGuardCode:
        return CallOutcome::kDidNotReturn;
    default:
        return CallOutcome::kCrashed;
    }
}

}  // namespace pravik::test
