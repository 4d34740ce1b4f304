#include "pravik/device/controls/clock_control.h"

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/qvx_pll_control.h"
#include "pravik/device/graphics_device.h"

namespace {

enum class DecoderClock { VCLK, DCLK };

// Updates the video-decoder PLL's view of itself and reads the clock; false with a Warning
// line when the device has no such PLL.
bool ReadDecoderClock(CGraphicsDevice* device, DecoderClock which, const char* caller,
                      std::uint32_t* clock)
{
    CQVXPLLControl* pll = device->GetQVXPLLControl();
    if (pll == nullptr) {
        Warning() << "CClockControl::" << caller << "() - QVXPLLControl not available" << std::endl;
        return false;
    }
    if (!pll->UpdateUPLL(0)) {
        return false;
    }
    std::uint32_t vclk = 0;
    std::uint32_t dclk = 0;
    if (!pll->GetQVXCLK(&vclk, &dclk)) {
        return false;
    }
    *clock = which == DecoderClock::VCLK ? vclk : dclk;
    return true;
}

bool RefuseDecoderClockSet(const char* caller)
{
    Warning() << "CClockControl::" << caller << "() - default implementation not available."
              << std::endl;
    return false;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ClockFlags& flags)
{
    return out << "RestoreClocks = " << unsigned{flags.RestoreClocks}
               << ", UseNearest = " << unsigned{flags.UseNearest};
}

std::ostream& operator<<(std::ostream& out, const ClockGetFlags& flags)
{
    return out << "IncludeDPMClocks = " << unsigned{flags.IncludeDPMClocks};
}

std::uint32_t CClockControl::QuerySCLK()
{
    return kClockReadable | kClockSettable;
}

bool CClockControl::SetSCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t engineReached = 0;
    std::uint32_t memoryReached = 0;
    return SetClocks(clock, &engineReached, 0, &memoryReached, flags);
}

bool CClockControl::GetSCLK(std::uint32_t* clock)
{
    std::uint32_t memory = 0;
    return GetClocks(clock, &memory, ClockGetFlags{1});
}

std::uint32_t CClockControl::QueryMCLK()
{
    return kClockReadable | kClockSettable;
}

bool CClockControl::SetMCLK(std::uint32_t clock, ClockFlags flags)
{
    std::uint32_t engineReached = 0;
    std::uint32_t memoryReached = 0;
    return SetClocks(0, &engineReached, clock, &memoryReached, flags);
}

bool CClockControl::GetMCLK(std::uint32_t* clock)
{
    std::uint32_t engine = 0;
    return GetClocks(&engine, clock, ClockGetFlags{1});
}

bool CClockControl::SetDCLK(std::uint32_t /*clock*/, ClockFlags /*flags*/)
{
    return RefuseDecoderClockSet("SetDCLK");
}

bool CClockControl::GetDCLK(std::uint32_t* clock)
{
    return ReadDecoderClock(m_pDevice, DecoderClock::DCLK, "GetDCLK", clock);
}

bool CClockControl::SetVCLK(std::uint32_t /*clock*/, ClockFlags /*flags*/)
{
    return RefuseDecoderClockSet("SetVCLK");
}

bool CClockControl::GetVCLK(std::uint32_t* clock)
{
    return ReadDecoderClock(m_pDevice, DecoderClock::VCLK, "GetVCLK", clock);
}

bool CClockControl::GetREFCLK(std::uint32_t* clock)
{
    *clock = m_pDevice->GetReferenceClock();
    return true;
}
