#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "pravik/platform/service_control.h"

namespace pravik::sim {

class Trace;

// The stand-in service manager: it records services and their states and loads nothing. A
// service starts when its name is one of the machine's loadable drivers (which also says the
// request layout of that driver build); any other start fails as a driver file that cannot load
// would. Each operation writes a trace line:
//   scm <OPERATION> name=<service> [path=<binary>] -> <result>
class SimServiceControl {
public:
    struct Record {
        std::string displayName;
        std::string binaryPath;
        platform::ServiceState state = platform::ServiceState::Stopped;
        std::uint32_t starts = 0;
    };

    // Error each operation fails with (0: it goes through).
    struct Failures {
        std::uint32_t openManager = 0;
        std::uint32_t create = 0;
        std::uint32_t change = 0;
        std::uint32_t start = 0;
        std::uint32_t stop = 0;
        std::uint32_t remove = 0;
    };

    explicit SimServiceControl(Trace& trace) : m_trace(trace) {}

    platform::OsVersion& Version() { return m_version; }
    std::string& ExecutableDirectory() { return m_executableDirectory; }
    Failures& Fail() { return m_failures; }
    // Status queries a stopping service answers "stop pending" before it reports stopped.
    void SetStopPolls(std::uint32_t polls) { m_stopPolls = polls; }
    // A driver build whose file loads; wide: it takes the 64-bit request layout.
    void AddLoadableDriver(const std::string& name, bool wide) { m_loadable[name] = wide; }
    // The layout of a running driver's device, empty when no such driver runs.
    std::optional<bool> RunningDriverLayout(const std::string& name) const;
    void Install(const std::string& name, Record record) { m_records[name] = std::move(record); }
    const std::map<std::string, Record>& Records() const { return m_records; }

    bool OpenManager(std::uint32_t* error);
    bool Exists(const std::string& name) const { return m_records.count(name) != 0; }
    bool Create(const std::string& name, const std::string& displayName,
                const std::string& binaryPath, std::uint32_t* error);
    bool ChangeConfig(const std::string& name, const std::string& binaryPath, std::uint32_t* error);
    bool Start(const std::string& name, std::uint32_t* error);
    bool Stop(const std::string& name, platform::ServiceState* state, std::uint32_t* error);
    bool Query(const std::string& name, platform::ServiceState* state, std::uint32_t* error);
    bool Delete(const std::string& name, std::uint32_t* error);

private:
    Record* Find(const std::string& name, std::uint32_t* error);
    bool Note(const std::string& line, std::uint32_t failure, std::uint32_t* error);

    Trace& m_trace;
    platform::OsVersion m_version{10, 0};
    std::string m_executableDirectory = "C:\\Program Files\\pravik\\";
    Failures m_failures;
    std::uint32_t m_stopPolls = 0;
    std::uint32_t m_pollsLeft = 0;
    std::map<std::string, bool> m_loadable;
    std::map<std::string, Record> m_records;
};

}  // namespace pravik::sim
