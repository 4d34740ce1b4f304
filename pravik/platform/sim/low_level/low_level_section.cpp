#include "pravik/platform/sim/low_level/low_level_section.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;

// "major.minor" in decimal.
platform::OsVersion VersionAt(const std::string& text, const std::string& where)
{
    platform::OsVersion version;
    const char* end = text.data() + text.size();
    const auto major = std::from_chars(text.data(), end, version.major);
    if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.') {
        throw MachineError(where + ": expected \"major.minor\"");
    }
    const auto minor = std::from_chars(major.ptr + 1, end, version.minor);
    if (minor.ec != std::errc() || minor.ptr != end) {
        throw MachineError(where + ": expected \"major.minor\"");
    }
    return version;
}

std::uint32_t ErrorOr(const nlohmann::json& section, const char* key, const std::string& where)
{
    return static_cast<std::uint32_t>(NumberOr(section, key, where, kU32, 0));
}

void LoadFailures(const nlohmann::json& section, const std::string& where,
                  SimServiceControl& services)
{
    CheckObject(section, where, {"open_manager", "create", "change", "start", "stop", "delete"});
    SimServiceControl::Failures& failures = services.Fail();
    failures.openManager = ErrorOr(section, "open_manager", where);
    failures.create = ErrorOr(section, "create", where);
    failures.change = ErrorOr(section, "change", where);
    failures.start = ErrorOr(section, "start", where);
    failures.stop = ErrorOr(section, "stop", where);
    failures.remove = ErrorOr(section, "delete", where);
}

void LoadServices(const nlohmann::json& section, const std::string& where,
                  SimServiceControl& services)
{
    for (const auto& [name, entry] : section.items()) {
        const std::string field = where + "." + name;
        CheckObject(entry, field, {"path", "running"});
        SimServiceControl::Record record;
        record.displayName = name;
        record.binaryPath = TextOr(entry, "path", field, "");
        record.state = BoolOr(entry, "running", field, false) ? platform::ServiceState::Running
                                                              : platform::ServiceState::Stopped;
        services.Install(name, record);
    }
}

void LoadFaults(const nlohmann::json& list, const std::string& where, SimLowLevelDriver& driver)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = Indexed(where, i);
        const nlohmann::json& entry = list[i];
        CheckObject(entry, field, {"function", "skip", "count", "ioctl_error", "returned"});
        if (entry.contains("ioctl_error") == entry.contains("returned")) {
            throw MachineError(field + ": needs one of ioctl_error and returned");
        }
        LowLevelFault fault;
        fault.function = static_cast<std::uint32_t>(NumberOr(entry, "function", field, 0xFFF, 0));
        fault.skip = static_cast<std::uint32_t>(NumberOr(entry, "skip", field, kU32, 0));
        fault.count = static_cast<std::uint32_t>(NumberOr(entry, "count", field, kU32, 0));
        fault.ioctlError = ErrorOr(entry, "ioctl_error", field);
        if (entry.contains("returned")) {
            fault.returned =
                static_cast<std::uint32_t>(NumberAt(entry["returned"], field + ".returned", kU32));
        }
        driver.AddFault(fault);
    }
}

void LoadKernelMemory(const nlohmann::json& list, const std::string& where,
                      SimLowLevelDriver& driver)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = Indexed(where, i);
        CheckObject(list[i], field, {"base", "bytes"});
        if (!list[i].contains("base") || !list[i].contains("bytes")) {
            throw MachineError(field + ": needs base and bytes");
        }
        driver.AddKernelMemory(NumberAt(list[i]["base"], field + ".base", ~std::uint64_t{0}),
                               BytesAt(list[i]["bytes"], field + ".bytes"));
    }
}

}  // namespace

void LoadOsSection(const nlohmann::json& section, Machine& machine)
{
    const std::string where = "os";
    CheckObject(section, where, {"version", "executable_directory"});
    SimServiceControl& services = machine.Services();
    if (section.contains("version")) {
        services.Version() = VersionAt(TextOr(section, "version", where, ""), where + ".version");
    }
    services.ExecutableDirectory() =
        TextOr(section, "executable_directory", where, services.ExecutableDirectory());
}

void LoadLowLevelDriverSection(const nlohmann::json& section, Machine& machine)
{
    const std::string where = "low_level_driver";
    CheckObject(section, where,
                {"drivers", "services", "fail", "stop_polls", "kernel_memory", "faults"});
    SimServiceControl& services = machine.Services();
    for (const auto& [name, layout] : ObjectOr(section, "drivers", where).items()) {
        const std::uint64_t bits = NumberAt(layout, where + ".drivers." + name, 64);
        if (bits != 32 && bits != 64) {
            throw MachineError(where + ".drivers." + name + ": the request layout is 32 or 64");
        }
        services.AddLoadableDriver(name, bits == 64);
    }
    LoadServices(ObjectOr(section, "services", where), where + ".services", services);
    LoadFailures(ObjectOr(section, "fail", where), where + ".fail", services);
    services.SetStopPolls(
        static_cast<std::uint32_t>(NumberOr(section, "stop_polls", where, kU32, 0)));
    LoadKernelMemory(ArrayOr(section, "kernel_memory", where), where + ".kernel_memory",
                     machine.LowLevelDriver());
    LoadFaults(ArrayOr(section, "faults", where), where + ".faults", machine.LowLevelDriver());
}

}  // namespace pravik::sim
