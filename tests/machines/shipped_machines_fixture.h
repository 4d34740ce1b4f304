#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"

// The machine files of machines/, as a user runs them (PRAVIK_MACHINE), each in a forked child
// so that every run starts a fresh process.
namespace pravik::test {

// The names of the shipped machines (machines/<name>.json), sorted.
std::vector<std::string> ShippedMachines();
std::filesystem::path MachineFile(const std::string& machine);

// What a child that ran one call on a machine reports.
enum class CallOutcome { kSucceeded, kFailed, kNoDevice, kDidNotReturn, kCrashed };

// Starts the library on the machine in a child process, takes its first device and gives it to
// call; the call's outcome: kNoDevice when the start found none, kDidNotReturn when the call
// (or the start) had not returned within its guard, guardSeconds for the call.
CallOutcome RunOnMachine(const std::string& machine, unsigned guardSeconds,
                         const std::function<bool(DeviceHandle)>& call);

}  // namespace pravik::test
