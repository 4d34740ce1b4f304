#include "pravik/platform/sim/low_level/sim_service_control.h"

#include "pravik/platform/platform_errors.h"
#include "pravik/platform/sim/trace.h"

namespace pravik::sim {

namespace {

using platform::ServiceState;

const char* StateName(ServiceState state)
{
    switch (state) {
    case ServiceState::Stopped:
        return "stopped";
    case ServiceState::StartPending:
        return "start_pending";
    case ServiceState::StopPending:
        return "stop_pending";
    case ServiceState::Running:
        return "running";
    }
    return "unknown";
}

}  // namespace

std::optional<bool> SimServiceControl::RunningDriverLayout(const std::string& name) const
{
    const auto record = m_records.find(name);
    const auto loadable = m_loadable.find(name);
    if (record == m_records.end() || record->second.state != ServiceState::Running ||
        loadable == m_loadable.end()) {
        return std::nullopt;
    }
    return loadable->second;
}

// Writes the line with the outcome; a non-zero failure fails the operation with it.
bool SimServiceControl::Note(const std::string& line, std::uint32_t failure, std::uint32_t* error)
{
    if (failure != platform::kErrorSuccess) {
        m_trace.Append(line + " -> failed error=" + std::to_string(failure));
        *error = failure;
        return false;
    }
    m_trace.Append(line + " -> ok");
    return true;
}

SimServiceControl::Record* SimServiceControl::Find(const std::string& name, std::uint32_t* error)
{
    const auto found = m_records.find(name);
    if (found == m_records.end()) {
        *error = platform::kErrorServiceDoesNotExist;
        return nullptr;
    }
    return &found->second;
}

bool SimServiceControl::OpenManager(std::uint32_t* error)
{
    return Note("scm OPEN_MANAGER", m_failures.openManager, error);
}

bool SimServiceControl::Create(const std::string& name, const std::string& displayName,
                               const std::string& binaryPath, std::uint32_t* error)
{
    const std::string line = "scm CREATE name=" + name + " path=" + binaryPath;
    const std::uint32_t failure = Exists(name) ? platform::kErrorServiceExists : m_failures.create;
    if (!Note(line, failure, error)) {
        return false;
    }
    m_records[name] = Record{displayName, binaryPath, ServiceState::Stopped, 0};
    return true;
}

bool SimServiceControl::ChangeConfig(const std::string& name, const std::string& binaryPath,
                                     std::uint32_t* error)
{
    Record* record = Find(name, error);
    if (record == nullptr ||
        !Note("scm CHANGE name=" + name + " path=" + binaryPath, m_failures.change, error)) {
        return false;
    }
    record->binaryPath = binaryPath;
    return true;
}

bool SimServiceControl::Start(const std::string& name, std::uint32_t* error)
{
    Record* record = Find(name, error);
    if (record == nullptr) {
        return false;
    }
    std::uint32_t failure = m_failures.start;
    if (failure == platform::kErrorSuccess && record->state != ServiceState::Stopped) {
        failure = platform::kErrorServiceAlreadyRunning;
    } else if (failure == platform::kErrorSuccess && m_loadable.count(name) == 0) {
        failure = platform::kErrorFileNotFound;
    }
    if (!Note("scm START name=" + name, failure, error)) {
        return false;
    }
    record->state = ServiceState::Running;
    ++record->starts;
    return true;
}

bool SimServiceControl::Stop(const std::string& name, ServiceState* state, std::uint32_t* error)
{
    Record* record = Find(name, error);
    if (record == nullptr) {
        return false;
    }
    std::uint32_t failure = m_failures.stop;
    if (failure == platform::kErrorSuccess && record->state != ServiceState::Running) {
        failure = platform::kErrorServiceNotActive;
    }
    if (!Note("scm STOP name=" + name, failure, error)) {
        return false;
    }
    m_pollsLeft = m_stopPolls;
    record->state = m_pollsLeft == 0 ? ServiceState::Stopped : ServiceState::StopPending;
    *state = record->state;
    return true;
}

bool SimServiceControl::Query(const std::string& name, ServiceState* state, std::uint32_t* error)
{
    Record* record = Find(name, error);
    if (record == nullptr) {
        return false;
    }
    if (record->state == ServiceState::StopPending && m_pollsLeft != 0 && --m_pollsLeft == 0) {
        record->state = ServiceState::Stopped;
    }
    *state = record->state;
    m_trace.Append("scm QUERY name=" + name + " -> " + StateName(record->state));
    return true;
}

bool SimServiceControl::Delete(const std::string& name, std::uint32_t* error)
{
    if (Find(name, error) == nullptr ||
        !Note("scm DELETE name=" + name, m_failures.remove, error)) {
        return false;
    }
    m_records.erase(name);
    return true;
}

}  // namespace pravik::sim
