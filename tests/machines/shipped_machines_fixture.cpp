#include "tests/machines/shipped_machines_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PRAVIK_TEST_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define PRAVIK_TEST_ADDRESS_SANITIZER 1
#endif
#ifdef PRAVIK_TEST_ADDRESS_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/sim_backend.h"
#include "tests/support/child_process.h"
#include "tests/support/source_paths.h"

namespace pravik::test {

namespace {

// Exit codes of the child, one per outcome it can report itself.
constexpr int kSucceededCode = 0;
constexpr int kFailedCode = 1;
constexpr int kNoDeviceCode = 2;
constexpr int kGuardCode = 3;
// The library's start on a machine takes well under a second of virtual time.
constexpr unsigned kStartGuardSeconds = 10;

std::uint64_t VirtualNow()
{
    sim::Machine& machine = *sim::ActiveMachine();
    const std::lock_guard<std::recursive_mutex> lock(machine.Lock());
    return machine.Clock().Now();
}

// Ends the process with the code once the machine's virtual time has moved on by more than the
// seconds (a spin on a register that never changes): a watchdog thread looks every few
// milliseconds, and Passed() tells the same of a call that returned late, whenever the watchdog
// last looked.
class VirtualGuard {
public:
    VirtualGuard(unsigned seconds, int code)
        : m_end(VirtualNow() + std::uint64_t{seconds} * sim::VirtualClock::kFrequency),
          m_watchdog([this, seconds, code] { Watch(seconds, code); })
    {
    }
    ~VirtualGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_one();
        m_watchdog.join();
    }
    VirtualGuard(const VirtualGuard&) = delete;
    VirtualGuard& operator=(const VirtualGuard&) = delete;

    bool Passed() const { return VirtualNow() > m_end; }

private:
    void Watch(unsigned seconds, int code)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_done; })) {
            if (Passed()) {
                std::cerr << "still running after " << seconds << " s of virtual time" << std::endl;
                _exit(code);
            }
        }
    }

    const std::uint64_t m_end;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_watchdog;
};

// The machine of the file as the process's own: its name left out, so that no other process
// running the file shares its named mutexes (the files keep their state in the user's cache
// directory, so the directory the machine lies in does not matter).
bool InstallOwnMachine(const std::string& machine)
{
    nlohmann::json description = MachineDescription(machine);
    description.erase("name");
    return sim::InstallMachine(sim::Machine::FromJson(description));
}

// Under the address sanitizer every forked call ends with the leak check, which walks the chunks
// the start freed and the sanitizer still holds back from reuse; they are released once, after
// the start, so that each child does not walk them again.
void EmptyFreedQuarantine()
{
#ifdef PRAVIK_TEST_ADDRESS_SANITIZER
    __sanitizer_purge_allocator();
#endif
}

// The start's device, 0 when it found none; the process ends with the code when the start runs
// past its guard.
DeviceHandle Start(const std::string& machine, int guardCode)
{
    if (!InstallOwnMachine(machine)) {
        return 0;
    }
    const VirtualGuard guard(kStartGuardSeconds, guardCode);
    char errorText[256] = {};
    DeviceHandle handle = 0;
    if (PRAVIK_Initialize(errorText) != PRAVIK_RESULT_OK ||
        PRAVIK_GetDevice(0, &handle) != PRAVIK_RESULT_OK) {
        return 0;
    }
    return handle;
}

[[noreturn]] void RunCall(DeviceHandle handle, unsigned guardSeconds,
                          const std::function<bool(DeviceHandle)>& call)
{
    int code = kGuardCode;
    {
        const VirtualGuard guard(guardSeconds, kGuardCode);
        const bool succeeded = call(handle);
        if (!guard.Passed()) {
            code = succeeded ? kSucceededCode : kFailedCode;
        }
    }
    PRAVIK_DeInitialize();
    std::exit(code);
}

CallOutcome OutcomeOf(int code)
{
    switch (code) {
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

nlohmann::json MachineDescription(const std::string& machine)
{
    std::ifstream in(MachineFile(machine));
    return nlohmann::json::parse(in);
}

DeviceHandle StartOnMachine(const std::string& machine)
{
    const DeviceHandle handle = Start(machine, EXIT_FAILURE);
    EmptyFreedQuarantine();
    return handle;
}

DeviceHandle StartedDeviceWithId(std::uint16_t id)
{
    std::uint32_t count = 0;
    PRAVIK_GetDeviceCount(&count);
    for (std::uint32_t index = 0; index < count; ++index) {
        DeviceHandle handle = 0;
        std::uint16_t found = 0;
        if (PRAVIK_GetDevice(index, &handle) == PRAVIK_RESULT_OK &&
            PRAVIK_GetDeviceID(handle, &found) == PRAVIK_RESULT_OK && found == id) {
            return handle;
        }
    }
    return 0;
}

CallOutcome RunStarted(DeviceHandle handle, unsigned guardSeconds,
                       const std::function<bool(DeviceHandle)>& call)
{
    return OutcomeOf(RunInChildProcess([&] { RunCall(handle, guardSeconds, call); }));
}

CallAnswer AnswerStarted(DeviceHandle handle, unsigned guardSeconds,
                         const std::function<ExportResult(DeviceHandle)>& call)
{
    // The child hands the result back through a pipe; the few bytes never fill it.
    int ends[2] = {-1, -1};
    if (pipe(ends) != 0) {
        return {CallOutcome::kCrashed, PRAVIK_RESULT_FAILED};
    }
    CallAnswer answer{CallOutcome::kCrashed, PRAVIK_RESULT_FAILED};
    answer.outcome = RunStarted(handle, guardSeconds, [&](DeviceHandle started) {
        close(ends[0]);
        const ExportResult result = call(started);
        return write(ends[1], &result, sizeof result) == sizeof result;
    });
    close(ends[1]);
    if (answer.outcome == CallOutcome::kSucceeded || answer.outcome == CallOutcome::kFailed) {
        // A failed child did not hand its result over.
        ExportResult result = 0;
        const bool handed = answer.outcome == CallOutcome::kSucceeded &&
                            read(ends[0], &result, sizeof result) == sizeof result;
        answer = handed ? CallAnswer{CallOutcome::kSucceeded, result}
                        : CallAnswer{CallOutcome::kCrashed, PRAVIK_RESULT_FAILED};
    }
    close(ends[0]);
    return answer;
}

CallOutcome RunOnMachine(const std::string& machine, unsigned guardSeconds,
                         const std::function<bool(DeviceHandle)>& call)
{
    return OutcomeOf(RunInChildProcess([&] {
        const DeviceHandle handle = Start(machine, kGuardCode);
        if (handle == 0) {
            std::exit(kNoDeviceCode);
        }
        RunCall(handle, guardSeconds, call);
    }));
}

}  // namespace pravik::test
