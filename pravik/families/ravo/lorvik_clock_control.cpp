#include "pravik/families/ravo/lorvik_clock_control.h"

#include <exception>
#include <ostream>
#include <utility>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/device/register_bits.h"

namespace {

constexpr std::uint32_t kSpllFunctionControl = 384;
constexpr std::uint32_t kGearliftControl = 3072;
constexpr std::uint32_t kGearliftEnabled = (1u << 27) | (1u << 28);
constexpr std::uint32_t kFeedbackDivider = 3101;
constexpr std::uint32_t kPulseSkipping = 3102;
constexpr std::uint32_t kPulseSkipControl = 3105;
constexpr std::uint32_t kPostDividerEnable = 1u << 24;
constexpr std::uint32_t kPulseSkipEnable = 1u << 20;

std::unique_ptr<CLorvikSPMclkControl> MakeSPMclkControl(CGraphicsDevice* device)
{
    try {
        return std::make_unique<CLorvikSPMclkControl>(device);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

CLorvikClockControl::CLorvikClockControl(CGraphicsDevice* device)
    : CLorvikClockControl(device, MakeSPMclkControl(device))
{
}

CLorvikClockControl::CLorvikClockControl(CGraphicsDevice* device,
                                         std::unique_ptr<CLorvikSPMclkControl> spmclkControl)
    : CUlmarClockControl(device), m_pSPMclkControl(std::move(spmclkControl))
{
    Debug() << "m_pSPMclkControl = " << static_cast<const void*>(m_pSPMclkControl.get())
            << std::endl;
}

bool CLorvikClockControl::SetClocks(std::uint32_t engineClock, std::uint32_t* engineClockOut,
                                    std::uint32_t memoryClock, std::uint32_t* memoryClockOut,
                                    ClockFlags flags)
{
    bool result = true;
    if (engineClock != 0) {
        result = CVANTABIOSClockControl::SetClocks(engineClock, engineClockOut, memoryClock,
                                                   memoryClockOut, flags);
        Debug() << "CLorvikClockControl::SetClocks, result = " << (result ? 1 : 0) << std::endl;
    }
    if (result && m_pSPMclkControl != nullptr) {
        Debug() << "CLorvikClockControl::SetClocks, calling SPMclk" << std::endl;
        result = m_pSPMclkControl->SetMclk(memoryClock, memoryClockOut, flags);
    }
    GetClocks(engineClockOut, memoryClockOut, ClockGetFlags{1});
    return result;
}

bool CLorvikClockControl::GetClocks(std::uint32_t* engineClock, std::uint32_t* memoryClock,
                                    ClockGetFlags flags)
{
    Debug() << "CLorvikClockControl::GetClocks, flags = " << flags << std::endl;
    CVANTABIOSClockControl::GetClocks(engineClock, memoryClock, flags);
    if (flags.IncludeDPMClocks != 0 && IsGearliftEnabled()) {
        Debug() << "CLorvikClockControl::GetClocks, DPM clocks requested and gearlift enabled"
                << std::endl;
        GetGearliftEngineClock(engineClock);
    }
    if (m_pSPMclkControl == nullptr) {
        return true;
    }
    const bool result = m_pSPMclkControl->GetMclk(memoryClock, flags);
    Debug() << std::dec << "CLorvikClockControl::GetClocks, Mem Clock = " << *memoryClock
            << std::endl;
    return result;
}

bool CLorvikClockControl::IsGearliftEnabled()
{
    return (m_pDevice->MMRegRead32(kGearliftControl) & kGearliftEnabled) == kGearliftEnabled;
}

bool CLorvikClockControl::GetGearliftEngineClock(std::uint32_t* clock)
{
    const std::uint32_t spll = m_pDevice->MMRegRead32(kSpllFunctionControl);
    std::uint32_t value = m_referenceClock * Bits(m_pDevice->MMRegRead32(kFeedbackDivider), 11, 0) /
                          (Bits(spll, 4, 2) + 1);
    if ((spll & kPostDividerEnable) != 0) {
        value /= Bits(spll, 23, 20) + Bits(spll, 19, 16) + 2;
    }
    const std::uint32_t pulseSkip = m_pDevice->MMRegRead32(kPulseSkipControl);
    if ((pulseSkip & kPulseSkipEnable) != 0 && m_pDevice->MMRegRead32(kPulseSkipping) != 0) {
        value = Bits(pulseSkip, 7, 0) * value >> 8;
    }
    *clock = value;
    return true;
}
