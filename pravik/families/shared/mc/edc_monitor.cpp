#include "pravik/families/shared/mc/edc_monitor.h"

#include <cinttypes>
#include <iterator>
#include <string>
#include <utility>

#include "pravik/device/controls/edc_control.h"
#include "pravik/families/shared/mc/mc_training_logs.h"
#include "pravik/platform/console_keys.h"
#include "pravik/platform/files.h"

namespace pravik::mc {
namespace {

constexpr char kEscape = 0x1B;
constexpr std::uint32_t kFirstCounter = 6;
constexpr const char* kCounterLabels[] = {
    "SEQ_CH0_READ      ", "SEQ_CH0_READ_EDC  ", "SEQ_CH0_WRITE     ", "SEQ_CH0_WRITE_EDC ",
    "SEQ_CH1_READ      ", "SEQ_CH1_READ_EDC  ", "SEQ_CH1_WRITE     ", "SEQ_CH1_WRITE_EDC "};
constexpr const char* kRateLabels[] = {"SEQ_CH0_R_EDC_PPM ", "SEQ_CH0_W_EDC_PPM ",
                                       "SEQ_CH1_R_EDC_PPM ", "SEQ_CH1_W_EDC_PPM "};
// A rate in percent to errors per million.
constexpr double kPercentToPpm = 10000.0;

void AppendValue(std::string& text, std::int64_t value)
{
    Appendf(text, "%12" PRId64, value);
}

// One cycle's rows after the latch; false in *ok when a rate reached the threshold.
std::string CycleText(CEDCControl& edc, std::uint32_t mcds, std::uint32_t thresholdPpm, bool* ok)
{
    std::string text;
    for (std::uint32_t row = 0; row < std::size(kCounterLabels); ++row) {
        text += kCounterLabels[row];
        for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
            AppendValue(text, static_cast<std::int64_t>(edc.ReadCounter(mcd, kFirstCounter + row)));
        }
        text += "\n";
    }
    for (std::uint32_t field = 0; field < std::size(kRateLabels); ++field) {
        text += kRateLabels[field];
        for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
            const auto ppm =
                static_cast<std::int64_t>(edc.ReadErrorRateField(mcd, field) * kPercentToPpm);
            AppendValue(text, ppm);
            *ok = *ok && ppm < static_cast<std::int64_t>(thresholdPpm);
        }
        text += "\n";
    }
    return text;
}

// The cycles since the start, counted in 64 bits so that no product wraps.
bool DurationPassed(const EdcMonitorSettings& settings, std::uint64_t cycles)
{
    return std::uint64_t{settings.intervalMs} * cycles >= std::uint64_t{settings.durationS} * 1000;
}

}  // namespace

std::function<bool()>& ConsoleEscapeReleased()
{
    static std::function<bool()> poll = [] { return platform::ConsoleKeyTyped(kEscape); };
    return poll;
}

std::function<bool()>& ConsoleAttached()
{
    static std::function<bool()> attached = [] { return platform::ConsoleAttached(); };
    return attached;
}

std::function<void(std::uint32_t milliseconds)> MillisecondSleep(
    std::function<void(std::uint32_t microseconds)> delay)
{
    constexpr std::uint32_t kMicrosecondsPerSecond = 1000000;
    constexpr std::uint32_t kMillisecondsPerSecond = 1000;
    return [delay = std::move(delay)](std::uint32_t milliseconds) {
        for (; milliseconds > kMillisecondsPerSecond; milliseconds -= kMillisecondsPerSecond) {
            delay(kMicrosecondsPerSecond);
        }
        delay(milliseconds * kMillisecondsPerSecond);
    };
}

bool RunEdcMonitor(CEDCControl& edc, std::uint32_t mcds, const EdcMonitorSettings& settings,
                   const std::function<void(std::uint32_t milliseconds)>& sleep)
{
    for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
        edc.ResetCounters(mcd);
    }
    platform::OutputFile log;
    std::string error;
    if (!log.Open("edctool.log", &error)) {
        PrintConsole("Fail to create log file, program aborted.\n");
        return false;
    }
    const auto show = [&log](const std::string& text) {
        PrintConsole(text);
        log.Write(text);
    };
    std::string header = "Counter           ";
    for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
        Appendf(header, "        MCD%u", mcd);
    }
    show(header + "\n");
    bool ok = true;
    for (std::uint64_t cycle = 0;; ++cycle) {
        for (std::uint32_t mcd = 0; mcd < mcds; ++mcd) {
            edc.LatchCounters(mcd);
        }
        show(CycleText(edc, mcds, settings.thresholdPpm, &ok));
        const bool stop =
            settings.durationS == 0 ? ConsoleEscapeReleased()() : DurationPassed(settings, cycle);
        if (!stop) {
            sleep(settings.intervalMs);
        }
        show("==================\n");
        if (stop) {
            break;
        }
    }
    log.Close();
    return ok;
}

}  // namespace pravik::mc
