#include "pravik/families/shared/thermal/tss_fan_control.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/graphics_device.h"

namespace {

constexpr std::uint32_t kByte = 0xFF;
constexpr unsigned kMinimumDutyShift = 8;
constexpr unsigned kFanModeShift = 11;
constexpr std::uint32_t kFanModeMask = 0x7;
constexpr std::uint32_t kManualFanMode = 1;
constexpr std::uint32_t kEdgesMask = 0x7;
constexpr std::uint32_t kCaptureRestart = 1u << 9;
constexpr double kRPMScale = 6e10;
constexpr std::uint32_t kTachometerClockScale = 100000;
constexpr double kDegreesPerCount = 0.5;
constexpr double kDutyFloor = 0.2;
constexpr std::uint32_t kFullSpeed = 100;
constexpr std::uint32_t kDisableFirmwareFanControl = 0x5C;
constexpr std::uint32_t kEnableFirmwareFanControl = 0x5B;

}  // namespace

CTSSFanControl::CTSSFanControl(CGraphicsDevice* device, const TSSFanRegisters& registers,
                               const char* className)
    : m_device(device), m_registers(registers), m_className(className)
{
}

std::uint32_t CTSSFanControl::Read(std::uint32_t reg) const
{
    return m_registers.inSmcSpace ? m_device->SMUINDConfigRegRead32(reg)
                                  : m_device->MMRegRead32(reg);
}

void CTSSFanControl::Write(std::uint32_t reg, std::uint32_t value) const
{
    if (m_registers.inSmcSpace) {
        m_device->SMUINDConfigRegWrite32(reg, value);
    } else {
        m_device->MMRegWrite32(reg, value);
    }
}

std::uint32_t CTSSFanControl::Mode() const
{
    return (Read(m_registers.control) >> kFanModeShift) & kFanModeMask;
}

bool CTSSFanControl::HasTachometer() const
{
    return Read(m_registers.period) != 0;
}

std::uint32_t CTSSFanControl::RPMs(std::uint32_t xclk) const
{
    const std::uint32_t period = Read(m_registers.period);
    const std::uint32_t scale = xclk == 0 ? 0 : kTachometerClockScale / xclk;
    if (period == 0 || scale == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(kRPMScale / period / scale);
}

void CTSSFanControl::SwitchFirmwareFanControl(bool on)
{
    const char* const change = on ? "enabling" : "disabling";
    Debug() << m_className << "()::SetManualRPMControl() - " << change << " firmware fan control"
            << std::endl;
    CSMCControl* smc = m_device->GetSMCControl();
    if (smc == nullptr ||
        !smc->send_cmd(on ? kEnableFirmwareFanControl : kDisableFirmwareFanControl)) {
        Debug() << m_className << "()::SetManualRPMControl() - " << change
                << " firmware fan control failed" << std::endl;
    }
}

void CTSSFanControl::SetManual(bool manual, bool firmwareFanControl)
{
    std::uint32_t control = Read(m_registers.control);
    const std::uint32_t modeBits = kFanModeMask << kFanModeShift;
    if (firmwareFanControl) {
        SwitchFirmwareFanControl(!manual);
    }
    if (manual) {
        m_savedFanMode = (control >> kFanModeShift) & kFanModeMask;
        control = (control & ~modeBits) | (kManualFanMode << kFanModeShift);
    } else {
        control = (control & ~modeBits) | (m_savedFanMode << kFanModeShift);
    }
    Write(m_registers.control, control);
}

std::uint32_t CTSSFanControl::SpeedSetting() const
{
    const std::uint32_t duty = Read(m_registers.duty) & kByte;
    const std::uint32_t full = Read(m_registers.scale) & kByte;
    if (duty == full) {
        return kFullSpeed;
    }
    if (full == 0) {
        return 0;
    }
    return std::min(static_cast<std::uint32_t>(std::ceil(duty * 100.0 / full)), kFullSpeed);
}

void CTSSFanControl::SetSpeedSetting(std::uint32_t percent)
{
    percent = std::min(percent, kFullSpeed);
    const std::uint32_t dutyRegister = Read(m_registers.duty);
    const std::uint32_t scale = Read(m_registers.scale);
    const std::uint32_t full = scale & kByte;
    const std::uint32_t floor = std::max((scale >> kMinimumDutyShift) & kByte,
                                         static_cast<std::uint32_t>(kDutyFloor * full));
    std::uint32_t duty = percent == kFullSpeed ? full : percent * full / 100;
    duty = std::max(duty, floor);
    Write(m_registers.duty, (dutyRegister & ~kByte) | duty);
}

std::uint32_t CTSSFanControl::EdgesPerRevolution() const
{
    return (Read(m_registers.edges) & kEdgesMask) + 1;
}

void CTSSFanControl::SetEdgesPerRevolution(std::uint32_t edges)
{
    const std::uint32_t value = Read(m_registers.edges);
    Write(m_registers.edges, (value & ~kEdgesMask) | ((edges - 1) & kEdgesMask));
}

void CTSSFanControl::RestartCapture()
{
    const std::uint32_t value = Read(m_registers.capture);
    Write(m_registers.capture, value & ~kCaptureRestart);
    Write(m_registers.capture, value | kCaptureRestart);
    Write(m_registers.capture, value & ~kCaptureRestart);
}

double CTSSFanControl::CapturedHighest() const
{
    return ((Read(m_registers.captured) >> m_registers.highestShift) & m_registers.capturedMask) *
           kDegreesPerCount;
}

double CTSSFanControl::CapturedLowest() const
{
    return ((Read(m_registers.captured) >> m_registers.lowestShift) & m_registers.capturedMask) *
           kDegreesPerCount;
}
