#pragma once

#include <cstdint>
#include <functional>

class CEDCControl;

// The console monitor of the MCDs' EDC counters: every interval the sequencer counters 6 to 13
// and the four error rates (in errors per million) of each MCD, to the console output and
// "edctool.log" alike, until Esc is released or the duration has passed.
namespace pravik::mc {

struct EdcMonitorSettings {
    std::uint32_t thresholdPpm = 50;
    // Never 0: the callers refuse it.
    std::uint32_t intervalMs = 50;
    // 0 runs until Esc.
    std::uint32_t durationS = 0;
};

// A monitor setting taken from the caller's value; false without one.
inline bool SetMonitorSetting(std::uint32_t* setting, const std::uint32_t* value)
{
    if (value == nullptr) {
        return false;
    }
    *setting = *value;
    return true;
}

// The console's key events as the monitor polls them, without waiting: whether an Esc key was
// released since the last poll. By default the Esc characters typed at the process's console;
// a front end or a test puts its own.
std::function<bool()>& ConsoleEscapeReleased();
// Whether the console's keys can end a run at all: by default whether standard input is a
// console; whoever puts ConsoleEscapeReleased puts this as well.
std::function<bool()>& ConsoleAttached();

// A sleep of whole milliseconds over a delay in microseconds, a second at a time so that a long
// interval does not overflow the microseconds.
std::function<void(std::uint32_t milliseconds)> MillisecondSleep(
    std::function<void(std::uint32_t microseconds)> delay);

// Resets the counters of every MCD first. False when a rate reached the threshold, and with
// "Fail to create log file, program aborted." and no cycle when the log cannot be created.
// With a duration the run has ceil(duration / interval) + 1 cycles, the last without a sleep.
bool RunEdcMonitor(CEDCControl& edc, std::uint32_t mcds, const EdcMonitorSettings& settings,
                   const std::function<void(std::uint32_t milliseconds)>& sleep);

}  // namespace pravik::mc
