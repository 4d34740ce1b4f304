#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/frame/pravik.h"

// The machine files of machines/, each started under an identity of the test's own process, so
// that no other process on the same file (another test, another checkout) shares its named
// mutexes. Calls run in forked children of the started process, each a fresh copy of it, and
// their guards count the machine's virtual time.
namespace pravik::test {

// The names of the shipped machines (machines/<name>.json), sorted.
std::vector<std::string> ShippedMachines();
std::filesystem::path MachineFile(const std::string& machine);
// The machine file, parsed.
nlohmann::json MachineDescription(const std::string& machine);

// What a child that ran one call on a machine reports.
enum class CallOutcome { kSucceeded, kFailed, kNoDevice, kDidNotReturn, kCrashed };

// Starts the library on the machine in this process; its first device, 0 when the start found
// none. A start that spins past its guard ends the process with a line that says so.
DeviceHandle StartOnMachine(const std::string& machine);

// The started library's device with the id, 0 when it has none.
DeviceHandle StartedDeviceWithId(std::uint16_t id);

// Gives the started device to call in a child process: kDidNotReturn when the call had not
// returned within guardSeconds of virtual time.
CallOutcome RunStarted(DeviceHandle handle, unsigned guardSeconds,
                       const std::function<bool(DeviceHandle)>& call);

// How a call given to a child process ended, and what it answered when it returned.
struct CallAnswer {
    CallOutcome outcome;
    ExportResult result;
};

// RunStarted for a call whose result is kept: kSucceeded when it returned, with its result.
CallAnswer AnswerStarted(DeviceHandle handle, unsigned guardSeconds,
                         const std::function<ExportResult(DeviceHandle)>& call);

// StartOnMachine and the call, both in a child process: kNoDevice when the start found none,
// kDidNotReturn when the start or the call ran past its guard.
CallOutcome RunOnMachine(const std::string& machine, unsigned guardSeconds,
                         const std::function<bool(DeviceHandle)>& call);

}  // namespace pravik::test
