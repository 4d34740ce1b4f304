/*
 * Reads the engine and memory clocks from the video BIOS and fills in from the PLL registers
 * whichever of the two comes back 0, scaling by a reference clock saved at construction.
 */
#include "pravik/families/shared/clocks/pll_fallback_clock_control.h"

#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/wattmode_control.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/device/device_services.h"

namespace {

constexpr std::uint32_t kEngineDomain = 0;

}  // namespace

CPllFallbackClockControl::CPllFallbackClockControl(CGraphicsDevice* device, const char* className)
    : CNoSclkDPMStates(device, className), m_ReferenceClock(device->GetReferenceClock())
{
}

bool CPllFallbackClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                         ClockGetFlags flags)
{
    Debug() << ClassName() << "::GetClocks - getting VANTABIOS clocks" << std::endl;
    *engineClock = 0;
    *memoryClock = 0;
    // The outputs were zeroed beforehand because 0 is the sign of a missing clock below. Each
    // clock falls back by itself: with an engine clock of 80000 and a memory clock of 0, the
    // engine value stays and the memory PLL alone is read.
    if (CVANTABIOSClockControl::GetClocks(engineClock, memoryClock, flags) && *engineClock != 0 &&
        *memoryClock != 0) {
        return true;
    }
    Debug() << ClassName() << "::GetClocks - VANTABIOS method failed" << std::endl;
    if (*engineClock == 0) {
        *engineClock = EngineClockFromPLL();
    }
    if (*memoryClock == 0) {
        *memoryClock = MemoryClockFromPLL();
    }
    return true;
}

std::uint32_t CPllFallbackClockControl::MemoryClockFromPLL()
{
    return pravik::device_services::MemoryClockFromPLL(*m_pDevice, m_ReferenceClock);
}

bool CPllFallbackClockControl::IsDPMEnabled()
{
    CWattmodeControl* wattmode = m_pDevice->GetWattmodeControl();
    return wattmode != nullptr && wattmode->IsDPMEnabled(kEngineDomain);
}
