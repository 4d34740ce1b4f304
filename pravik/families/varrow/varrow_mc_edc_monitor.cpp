// The Varrow memory-controller control's EDC monitor: the shared console monitor over an EDC
// control built for the call.
#include "pravik/families/shared/edc_monitor.h"
#include "pravik/families/varrow/varrow_edc_control.h"
#include "pravik/families/varrow/varrow_graphics_device.h"
#include "pravik/families/varrow/varrow_mc_control.h"

namespace {

constexpr std::uint32_t kMicrosecondsPerSecond = 1000000;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;

}  // namespace

// False without a cycle on a board of more sub-channels than the EDC control has tiles for.
bool CVarrowMcControl::EdcMonitor()
{
    std::uint32_t mcds = 0;
    if (!GetChannelPairs(&mcds)) {
        return false;
    }
    CVarrowEDCControl edc(m_device, mcds);
    // Whole seconds first, so that a long interval does not overflow the microseconds.
    const auto sleep = [this](std::uint32_t milliseconds) {
        for (; milliseconds > kMillisecondsPerSecond; milliseconds -= kMillisecondsPerSecond) {
            Sleep(kMicrosecondsPerSecond);
        }
        Sleep(milliseconds * kMillisecondsPerSecond);
    };
    return pravik::mc::RunEdcMonitor(edc, mcds, m_edcMonitorSettings, sleep);
}
