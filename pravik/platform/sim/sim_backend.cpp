#include "pravik/platform/sim/sim_backend.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "pravik/platform/display_protocol.h"
#include "pravik/platform/low_level_protocol.h"
#include "pravik/platform/mapped_memory.h"
#include "pravik/platform/platform_errors.h"
#include "pravik/platform/problems.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/tools_protocol.h"

namespace pravik::sim {

namespace {

// The machine of the sim back end; set once, before any mapped address of it exists.
std::atomic<Machine*> g_machine{nullptr};

class SimDrivers : public platform::DriverOps {
public:
    SimDrivers(Machine& machine, std::string unavailable)
        : m_machine(machine), m_unavailable(std::move(unavailable))
    {
    }

    bool FindDeviceInterface(const platform::Guid& interfaceClass, std::string* path,
                             std::uint32_t* error) override
    {
        if (interfaceClass == platform::tools::kInterfaceGuid &&
            m_machine.ToolsDriver().Present()) {
            *path = SimToolsDriver::Path();
            return true;
        }
        *error = platform::kErrorNoMoreItems;
        return false;
    }

    std::unique_ptr<platform::DeviceEndpoint> Open(const std::string& path,
                                                   std::uint32_t* error) override
    {
        if (path == SimToolsDriver::Path() && m_machine.ToolsDriver().Present()) {
            return m_machine.ToolsDriver().Open(error);
        }
        const std::string_view prefix = platform::lowlevel::kDevicePrefix;
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
            return m_machine.LowLevelDriver().Open(path.substr(prefix.size()), error);
        }
        *error = platform::kErrorFileNotFound;
        return nullptr;
    }

    std::string Unavailable() override { return m_unavailable; }

private:
    Machine& m_machine;
    std::string m_unavailable;
};

class SimProcessors : public platform::ProcessorOps {
public:
    explicit SimProcessors(Machine& machine) : m_machine(machine) {}

    platform::CpuidRegisters Cpuid(std::uint32_t leaf, std::uint32_t) override
    {
        return m_machine.Cpus().Cpuid(platform::CurrentProcessor(), leaf);
    }
    bool CpuidSupported() override { return m_machine.Cpus().CpuidSupported(); }
    std::uint32_t ProcessorCount() override { return m_machine.Cpus().Count(); }
    std::uint64_t ThreadAffinity() override { return m_machine.Cpus().ThreadAffinity(); }
    std::uint64_t SetThreadAffinity(std::uint64_t mask, std::uint32_t* error) override
    {
        const std::uint64_t previous = m_machine.Cpus().SetThreadAffinity(mask);
        *error = previous == 0 ? platform::kErrorInvalidParameter : platform::kErrorSuccess;
        return previous;
    }
    std::uint64_t ProcessAffinity() override { return m_machine.Cpus().ProcessAffinity(); }
    bool SetProcessAffinity(std::uint64_t mask, std::uint32_t* error) override
    {
        const bool set = m_machine.Cpus().SetProcessAffinity(mask);
        *error = set ? platform::kErrorSuccess : platform::kErrorInvalidParameter;
        return set;
    }

private:
    Machine& m_machine;
};

class SimClock : public platform::ClockOps {
public:
    explicit SimClock(Machine& machine) : m_machine(machine) {}

    std::uint64_t PerformanceCounter() override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        return m_machine.Clock().ReadCounter();
    }
    std::uint64_t PerformanceFrequency() override { return VirtualClock::kFrequency; }
    std::uint32_t TickCount() override { return m_machine.Clock().TickCount(); }
    void Sleep(std::uint32_t milliseconds) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        m_machine.Clock().Sleep(milliseconds);
    }
    void Delay(std::uint32_t microseconds) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        m_machine.Clock().Delay(microseconds);
    }

private:
    Machine& m_machine;
};

class SimMutexes : public platform::MutexOps {
public:
    explicit SimMutexes(Machine& machine) : m_machine(machine) {}

    std::string SharedPrefix() override { return "pravik-sim." + m_machine.Identity() + "."; }
    std::uint32_t RefusalOf(const std::string& name) override
    {
        const auto found = m_machine.MutexRefusals().find(name);
        return found == m_machine.MutexRefusals().end() ? platform::kErrorSuccess : found->second;
    }
    // The order the process takes and gives back its mutexes, in the trace.
    void Held(const std::string& name, bool taken) override
    {
        Trace& trace = m_machine.GetTrace();
        if (trace.Enabled()) {
            trace.Append("mutex " + name + (taken ? " TAKEN" : " RELEASED"));
        }
    }

private:
    Machine& m_machine;
};

class SimSystemInfo : public platform::SystemInfoOps {
public:
    explicit SimSystemInfo(Machine& machine) : m_machine(machine) {}

    platform::SystemInfo Read() override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        return m_machine.System();
    }

private:
    Machine& m_machine;
};

class SimServices : public platform::ServiceOps {
public:
    explicit SimServices(Machine& machine) : m_machine(machine) {}

    // The operation on the service manager with the machine locked.
    template <typename Operation>
    auto Locked(Operation operation)
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        return operation(m_machine.Services());
    }

    platform::OsVersion Version() override
    {
        return Locked([](SimServiceControl& scm) { return scm.Version(); });
    }
    std::string ExecutableDirectory() override
    {
        return Locked([](SimServiceControl& scm) { return scm.ExecutableDirectory(); });
    }
    bool OpenManager(std::uint32_t* error) override
    {
        return Locked([&](SimServiceControl& scm) { return scm.OpenManager(error); });
    }
    bool Exists(const std::string& name) override
    {
        return Locked([&](SimServiceControl& scm) { return scm.Exists(name); });
    }
    bool Create(const std::string& name, const std::string& displayName,
                const std::string& binaryPath, std::uint32_t* error) override
    {
        return Locked([&](SimServiceControl& scm) {
            return scm.Create(name, displayName, binaryPath, error);
        });
    }
    bool ChangeConfig(const std::string& name, const std::string& binaryPath,
                      std::uint32_t* error) override
    {
        return Locked(
            [&](SimServiceControl& scm) { return scm.ChangeConfig(name, binaryPath, error); });
    }
    bool Start(const std::string& name, std::uint32_t* error) override
    {
        return Locked([&](SimServiceControl& scm) { return scm.Start(name, error); });
    }
    bool Stop(const std::string& name, platform::ServiceState* state, std::uint32_t* error) override
    {
        return Locked([&](SimServiceControl& scm) { return scm.Stop(name, state, error); });
    }
    bool Query(const std::string& name, platform::ServiceState* state,
               std::uint32_t* error) override
    {
        return Locked([&](SimServiceControl& scm) { return scm.Query(name, state, error); });
    }
    bool Delete(const std::string& name, std::uint32_t* error) override
    {
        return Locked([&](SimServiceControl& scm) { return scm.Delete(name, error); });
    }

private:
    Machine& m_machine;
};

// The display driver's modules and escapes.
class SimModules : public platform::ModuleOps {
public:
    explicit SimModules(Machine& machine) : m_machine(machine) {}

    bool Load(const std::string& name, std::uint32_t* error) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        const bool loads = m_machine.DisplayDriver().Loads(name);
        *error = loads ? platform::kErrorSuccess : platform::kErrorModuleNotFound;
        if (m_machine.GetTrace().Enabled()) {
            m_machine.GetTrace().Append("display LOAD name=" + name +
                                        (loads ? " -> ok" : " -> failed"));
        }
        return loads;
    }
    platform::ModuleEntry Entry(const std::string& module, const std::string& entry) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        return m_machine.DisplayDriver().Entry(module, entry);
    }
    void Unload(const std::string& name) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        m_machine.DisplayDriver().Unload(name);
    }
    int Escape(const std::string& deviceName, std::uint32_t code,
               std::span<const std::uint8_t> input, std::span<std::uint8_t> output) override
    {
        std::lock_guard<std::recursive_mutex> guard(m_machine.Lock());
        if (code != platform::display::kDeviceContextEscape || !m_machine.DisplayDriver().present) {
            return -1;
        }
        return m_machine.DisplayDriver().Escape(deviceName, input, output, nullptr);
    }

private:
    Machine& m_machine;
};

class SimBackend : public platform::Backend {
public:
    // unavailable: why the machine has no drivers, when it is the stand-in for a file that
    // cannot be used.
    explicit SimBackend(std::unique_ptr<Machine> machine, std::string unavailable = std::string())
        : m_machine(std::move(machine)),
          m_drivers(*m_machine, std::move(unavailable)),
          m_processors(*m_machine),
          m_clock(*m_machine),
          m_mutexes(*m_machine),
          m_system(*m_machine),
          m_services(*m_machine),
          m_modules(*m_machine)
    {
    }

    Machine& GetMachine() { return *m_machine; }
    platform::DriverOps& Drivers() override { return m_drivers; }
    platform::ProcessorOps& Processors() override { return m_processors; }
    platform::ClockOps& Clock() override { return m_clock; }
    platform::MutexOps& Mutexes() override { return m_mutexes; }
    platform::AcpiOps& Acpi() override { return m_machine->Acpi(); }
    const platform::RegistryHive& Registry() override { return m_machine->Registry(); }
    platform::SystemInfoOps& System() override { return m_system; }
    platform::ServiceOps& Services() override { return m_services; }
    platform::ModuleOps& Modules() override { return m_modules; }

private:
    std::unique_ptr<Machine> m_machine;
    SimDrivers m_drivers;
    SimProcessors m_processors;
    SimClock m_clock;
    SimMutexes m_mutexes;
    SimSystemInfo m_system;
    SimServices m_services;
    SimModules m_modules;
};

std::unique_ptr<SimBackend> MakeBackend(std::unique_ptr<Machine> machine,
                                        std::string unavailable = std::string())
{
    auto backend = std::make_unique<SimBackend>(std::move(machine), std::move(unavailable));
    g_machine.store(&backend->GetMachine(), std::memory_order_release);
    return backend;
}

std::unique_ptr<Machine> MachineWithoutDrivers()
{
    auto machine = std::make_unique<Machine>("unusable");
    machine->ToolsDriver().SetPresent(false);
    return machine;
}

constexpr std::string_view kUnusableFile = "Cannot use the machine file ";
// The characters of the error text PRAVIK_Initialize hands back.
constexpr std::size_t kUnavailableRoom = 254;
constexpr std::string_view kCut = "...";

// Why the file's machine has no drivers: the refusal, which starts with the path. A path too
// long for the text keeps its end after "...", so the field and the reason still fit.
std::string UnavailableText(const std::string& path, const std::string& refusal)
{
    const std::size_t rest = refusal.starts_with(path) ? refusal.size() - path.size() : 0;
    const std::size_t room =
        kUnavailableRoom - std::min(kUnavailableRoom, kUnusableFile.size() + rest);
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? path.size() : path.size() - slash - 1;
    const std::size_t kept = std::max(room, kCut.size() + name) - kCut.size();
    if (rest == 0 || path.size() <= room || kept >= path.size()) {
        return std::string(kUnusableFile) + refusal;
    }
    return std::string(kUnusableFile) + std::string(kCut) + refusal.substr(path.size() - kept);
}

}  // namespace

std::unique_ptr<platform::Backend> MakeBackendFromFile(const std::string& path)
{
    std::string refusal;
    try {
        return MakeBackend(Machine::FromFile(path));
    } catch (const MachineError& error) {
        refusal = error.what();
    }
    platform::ReportProblem("sim::Machine - cannot use the machine file : " + refusal);
    return MakeBackend(MachineWithoutDrivers(), UnavailableText(path, refusal));
}

bool InstallMachine(std::unique_ptr<Machine> machine)
{
    Machine* installed = machine.get();
    auto backend = std::make_unique<SimBackend>(std::move(machine));
    if (!platform::InstallBackend(std::move(backend))) {
        return false;
    }
    g_machine.store(installed, std::memory_order_release);
    return true;
}

bool InstallMachine(const nlohmann::json& description)
{
    return InstallMachine(Machine::FromJson(description));
}

Machine* ActiveMachine()
{
    platform::ActiveBackend();
    return g_machine.load(std::memory_order_acquire);
}

}  // namespace pravik::sim

namespace pravik::platform::detail {

namespace {

// A tagged address exists only once a sim machine mapped it; anything else reads all ones. Each
// access costs the machine's access time.
template <typename Access>
auto WithMachine(Access access, decltype(access(std::declval<sim::Machine&>())) fallback)
{
    sim::Machine* machine = sim::g_machine.load(std::memory_order_acquire);
    if (machine == nullptr) {
        return fallback;
    }
    std::lock_guard<std::recursive_mutex> guard(machine->Lock());
    machine->Clock().Access();
    return access(*machine);
}

// An access after which no read is a repeat; false without a machine.
template <typename Access>
bool WithMachineChanged(Access access)
{
    return WithMachine(
        [&](sim::Machine& machine) {
            access(machine.Windows());
            machine.Clock().Changed();
            return true;
        },
        false);
}

// A read through the windows while the machine's lock is held and its access counted.
std::uint64_t AnsweredRead(sim::Machine& machine, std::uint64_t address, unsigned width)
{
    const std::uint64_t value = machine.Windows().Read(address, width);
    machine.Clock().Answered(address, value);
    return value;
}

}  // namespace

std::uint64_t SimMappedRead(std::uint64_t address, unsigned width)
{
    return WithMachine([&](sim::Machine& machine) { return AnsweredRead(machine, address, width); },
                       ~std::uint64_t{0});
}

// The same accesses as one SimMappedRead a word, under one hold of the lock.
void SimMappedReadMany32(std::uint64_t address, std::span<std::uint32_t> values)
{
    if (values.empty()) {
        return;
    }
    const bool answered = WithMachine(
        [&](sim::Machine& machine) {
            values[0] = static_cast<std::uint32_t>(AnsweredRead(machine, address, 4));
            for (std::size_t k = 1; k < values.size(); ++k) {
                machine.Clock().Access();
                values[k] = static_cast<std::uint32_t>(AnsweredRead(machine, address + 4 * k, 4));
            }
            return true;
        },
        false);
    if (!answered) {
        std::fill(values.begin(), values.end(), ~std::uint32_t{0});
    }
}

void SimMappedWrite(std::uint64_t address, unsigned width, std::uint64_t value)
{
    WithMachineChanged([&](sim::MappedWindows& windows) { windows.Write(address, width, value); });
}

void SimMappedCopyIn(void* destination, std::uint64_t address, std::size_t length)
{
    if (!WithMachineChanged(
            [&](sim::MappedWindows& windows) { windows.CopyIn(destination, address, length); })) {
        std::memset(destination, 0xFF, length);
    }
}

void SimMappedCopyOut(std::uint64_t address, const void* source, std::size_t length)
{
    WithMachineChanged(
        [&](sim::MappedWindows& windows) { windows.CopyOut(address, source, length); });
}

}  // namespace pravik::platform::detail
