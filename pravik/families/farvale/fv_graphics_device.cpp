#include "pravik/families/farvale/fv_graphics_device.h"

#include <cmath>
#include <ostream>

#include "pravik/base/device_registry.h"
#include "pravik/base/log_streams.h"
#include "pravik/base/settings.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/family_start.h"
#include "pravik/device/register_bits.h"

namespace {

const bool kRegistered = pravik::RegisterFamilyFactory(
    pravik::DeviceFamily::FV, pravik::CreateFamilyDevice<CFVGraphicsDevice>);

// The expansion ROM is read with bit 1 of register 0x580 set.
constexpr TimestampGpuDeviceLayout kFarvaleLayout = {
    {"CFVGraphicsDevice", CFVGraphicsDevice::kScratchRegister, false, "== Watt Mode Table =="},
    {0, 1u << 1, "CFVGraphicsDevice::ReadVBIOSFromROM - Error during read from physical memory!"},
    "CFVGraphicsDevice::MicroSecondDelay() - GPU timestamp does not advance",
    "CFVGraphicsDevice - ULPS is enabled on this device",
    "watt mode"};

// Set by Initialize; the GENERIC I2C engine's control register.
constexpr std::uint32_t kI2CEngineControl = 0x1834;
constexpr std::uint32_t kI2CEngineBit = 1u << 3;
constexpr std::uint32_t kNambreDisplayControllers = 4;

// The leakage id in bits 13:4; its current is 0.001 x 10^(5 x id / 1023).
constexpr std::uint32_t kLeakageRegister = 0x5D;
constexpr double kLeakageDecades = 5.0;
constexpr double kLeakageIdRange = 1023.0;
constexpr double kLeakageBase = 0.001;

// Display controllers: control (bit 0 enabled), blanking; the restart register is control + 0xF.
struct DisplayController {
    std::uint32_t control;
    std::uint32_t blanking;
};
constexpr DisplayController kDisplayControllers[CFVGraphicsDevice::kDisplayControllerCount] = {
    {0x1B9C, 0x1ACA}, {0x1E9C, 0x1DCA}, {0x419C, 0x40CA},
    {0x449C, 0x43CA}, {0x479C, 0x46CA}, {0x4A9C, 0x49CA},
};
constexpr std::uint32_t kControllerEnabled = 1u << 0;
constexpr std::uint32_t kRestartOffset = 0xF;
constexpr std::uint32_t kRestartWait = 2000000;

constexpr std::uint32_t kMeasuredClockSelect = 0xFD4;
constexpr std::uint32_t kMeasuredClockCount = 0xFD5;
constexpr std::uint32_t kMeasuredClockId = 13;
constexpr std::uint64_t kMeasuredClockScale = 819200;

constexpr std::uint32_t kSmcMessage = 0x83;
constexpr std::uint32_t kStatusFlagByte = 'Q';
constexpr std::uint32_t kBacoControlRegister = 0x14E5;
constexpr unsigned kBacoModeBit = 6;

// The status value: counter b (0x19A) over counter a (0x1B4).
constexpr pravik::device_services::StatusCounters kStatusCounters = {0x19A, 0x1B4};

// The clock calibration against the 100 MHz PCIe reference and the last status value, shared
// by all devices.
double g_clockScale = 1.0;
double g_lastStatusValue = 0.0;

}  // namespace

CFVGraphicsDevice::CFVGraphicsDevice(std::uint8_t bus, std::uint8_t devfn,
                                     std::uint32_t registerApertureLow,
                                     std::uint32_t registerApertureHigh,
                                     std::uint32_t memoryApertureLow,
                                     std::uint32_t memoryApertureHigh, std::uint16_t ioBase)
    : CTimestampGpuDevice(kFarvaleLayout, bus, devfn, registerApertureLow, registerApertureHigh,
                          memoryApertureLow, memoryApertureHigh, ioBase)
{
}

// Runs the whole sequence on every call.
bool CFVGraphicsDevice::Initialize()
{
    CInitializationLogScope logScope("CFVGraphicsDevice() : ");
    m_bInitialized = InitializeDevice();
    return m_bInitialized;
}

bool CFVGraphicsDevice::InitializeDevice()
{
    if (!OpenDevice(pravik::GetConfigurationFlags().allowULPSDevices)) {
        return false;
    }
    GetReferenceClock();
    PostASICIfNeeded();
    MMRegWrite32(kI2CEngineControl, MMRegRead32(kI2CEngineControl) | kI2CEngineBit);
    if (pravik::IsNambreDevice(this)) {
        m_displayControllers = kNambreDisplayControllers;
    }
    ReadLeakage();
    return true;
}

void CFVGraphicsDevice::ReadLeakage()
{
    m_LeakageID = Bits(MMRegRead32(kLeakageRegister), 13, 4);
    m_LeakageCurrentValue = static_cast<float>(
        kLeakageBase * std::pow(10.0, kLeakageDecades * m_LeakageID / kLeakageIdRange));
}

std::uint32_t CFVGraphicsDevice::GetReferenceClock()
{
    if (!m_bReferenceClockKnown) {
        m_bReferenceClockKnown = true;
        ReadReferenceClock(0);
    }
    return m_ReferenceClock;
}

bool CFVGraphicsDevice::StopDisplayControllers()
{
    for (std::uint32_t i = 0; i < m_displayControllers; ++i) {
        const DisplayController& controller = kDisplayControllers[i];
        if ((MMRegRead32(controller.control) & kControllerEnabled) != 0) {
            m_savedBlanking[i] = MMRegRead32(controller.blanking);
            MMRegWrite32(controller.blanking, 1);
        }
    }
    return true;
}

bool CFVGraphicsDevice::RestoreDisplayControllers()
{
    for (std::uint32_t i = 0; i < m_displayControllers; ++i) {
        const DisplayController& controller = kDisplayControllers[i];
        if ((MMRegRead32(controller.control) & kControllerEnabled) != 0) {
            MMRegWrite32(controller.control + kRestartOffset, 1);
            MicroSecondDelay(kRestartWait);
            MMRegWrite32(controller.blanking, m_savedBlanking[i]);
        }
    }
    return true;
}

std::uint32_t CFVGraphicsDevice::GetMeasuredClock()
{
    MMRegWrite32(kMeasuredClockSelect, kMeasuredClockId);
    return static_cast<std::uint32_t>(MMRegRead32(kMeasuredClockCount) * kMeasuredClockScale /
                                      GetReferenceClock());
}

std::uint32_t CFVGraphicsDevice::GetASICRevisionId()
{
    return pravik::device_services::RevisionId(*this);
}

bool CFVGraphicsDevice::GetDeviceStatusFlag(bool* flag)
{
    *flag = (MMRegRead32(kSmcMessage) & 0xFF) == kStatusFlagByte;
    return true;
}

bool CFVGraphicsDevice::IsInBaco(bool* inBaco)
{
    if (!pravik::IsFelvoDevice(this) && !pravik::IsNambreDevice(this) &&
        !pravik::IsSaquelDevice(this)) {
        return false;
    }
    *inBaco = Bits(MMRegRead32(kBacoControlRegister), kBacoModeBit, kBacoModeBit) != 0;
    return true;
}

bool CFVGraphicsDevice::GetDeviceStatusValue(double* value)
{
    *value = pravik::device_services::StatusCounterValue(*this, kStatusCounters, g_lastStatusValue);
    return true;
}

std::uint32_t CFVGraphicsDevice::MeasureClock(std::uint32_t clockId)
{
    return pravik::device_services::CalibratedClockCounter(*this, clockId, g_clockScale);
}
