#include "pravik/platform/sim/machine.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "pravik/platform/files.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/machine_loader.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kMaxFileSize = 64u << 20;

// The process id with a number drawn for each machine: an id comes back once its process has
// ended, and what that process left (a child that outlived it holding the registry, objects it
// never removed) must not meet this machine's mutexes.
std::string ProcessIdentity()
{
    static std::atomic<unsigned> count{0};
    char text[48];
    std::snprintf(text, sizeof text, "p%ld-%08x-%u", static_cast<long>(getpid()),
                  std::random_device{}(), count++);
    return text;
}

std::string FileIdentity(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, ignored);
    char text[24];
    std::snprintf(text, sizeof text, "f%016zx", std::hash<std::string>{}(absolute.string()));
    return text;
}

// The directory that holds the file, with a trailing '/'.
std::string DirectoryOf(const std::string& path)
{
    std::error_code ignored;
    std::string directory = std::filesystem::weakly_canonical(path, ignored).parent_path().string();
    if (directory.empty() || directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

std::unique_ptr<Machine> Build(const nlohmann::json& description, std::string identity,
                               std::string directory)
{
    if (description.is_object()) {
        identity = TextOr(description, "name", "machine", identity);
    }
    auto machine = std::make_unique<Machine>(identity, std::move(directory));
    MachineLoader(*machine).Load(description);
    return machine;
}

}  // namespace

Machine::Machine(std::string identity, std::string directory)
    : m_identity(std::move(identity)),
      m_directory(directory.empty() ? platform::WorkingDirectory() : std::move(directory)),
      m_memory("memory", std::numeric_limits<std::uint64_t>::max()),
      m_ports("port", 0xFFFF),
      m_windows(m_memory, m_trace),
      m_toolsDriver(std::make_unique<SimToolsDriver>(*this)),
      m_services(m_trace),
      m_lowLevelDriver(*this),
      m_displayDriver(m_trace, m_clock, m_memory),
      m_acpi(*this)
{
    if (const char* tracePath = std::getenv("PRAVIK_SIM_TRACE"); tracePath != nullptr && tracePath[0] != '\0') {
        m_trace.Open(tracePath);
    }
}

Machine::~Machine() = default;

std::unique_ptr<Machine> Machine::FromJson(const nlohmann::json& description)
{
    return Build(description, ProcessIdentity(), {});
}

std::unique_ptr<Machine> Machine::FromFile(const std::string& path)
{
    std::string text;
    std::string reason;
    if (!platform::ReadWholeFile(path, kMaxFileSize, &text, &reason)) {
        throw MachineError(reason);
    }
    nlohmann::json description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        throw MachineError(path + ": not a JSON document");
    }
    try {
        return Build(description, FileIdentity(path), DirectoryOf(path));
    } catch (const MachineError& refusal) {
        throw MachineError(path + ": " + refusal.what());
    }
}

}  // namespace pravik::sim
