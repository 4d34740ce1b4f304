#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pravik/frame/pravik.h"

// Tables of exports that forward to another export: each case calls the forwarder and its target
// the same way, and the two must give the same result, write the same out-values and leave the
// same traces (a scripted control's calls, the sim trace, the log).
namespace pravik::test {

// What a call may write to, filled with a pattern so that a value left alone shows.
struct ForwardedValues {
    std::uint32_t words[8] = {11, 12, 13, 14, 15, 16, 17, 18};
    std::int32_t offsets[2] = {-21, 22};
    std::uint16_t halves[2] = {0xCAFE, 0xBEEF};
    float single = -1.0f;
    std::uint8_t bytes[256] = {0xA5};
    char text[256] = "untouched";

    bool operator==(const ForwardedValues&) const = default;
};

struct ForwarderCase {
    const char* name;
    std::function<ExportResult(DeviceHandle, ForwardedValues&)> forwarder;
    std::function<ExportResult(DeviceHandle, ForwardedValues&)> target;
};

// A case from the two exports, which must have the same signature, and one way of calling them.
template <class Export, class Call>
ForwarderCase Forwards(const char* name, Export* forwarder, Export* target, Call call)
{
    return {name, [=](DeviceHandle h, ForwardedValues& v) { return call(forwarder, h, v); },
            [=](DeviceHandle h, ForwardedValues& v) { return call(target, h, v); }};
}

// Where a call leaves its traces: mark() tells where they stand, since(mark) what came after.
struct EventSource {
    std::function<std::size_t()> mark;
    std::function<std::vector<std::string>(std::size_t)> since;
};

// The lines a file of the working directory gains (the sim trace, the log), each as keep gives
// it back.
EventSource FileLines(const std::string& file,
                      std::function<std::string(const std::string&)> keep = {});
// The entries a list gains (a scripted control's calls).
EventSource ListEntries(const std::vector<std::string>& list);
// A sim trace line without the value a register read gave: what a read finds in a data or
// status register depends on what ran before, its offset and every write do not.
std::string WithoutReadValue(const std::string& traceLine);

// Runs the target, then the forwarder, of every case on the handle and compares what each call
// added to every source.
void ExpectForwardersActAsTheirTargets(const std::vector<ForwarderCase>& cases, DeviceHandle handle,
                                       const std::vector<EventSource>& sources);

}  // namespace pravik::test
