#include "pravik/families/gorvale/gv_thermal_control.h"

#include <limits>
#include <optional>
#include <ostream>
#include <tuple>

#include "pravik/base/log_streams.h"
#include "pravik/device/controls/efuse_control.h"
#include "pravik/device/controls/smc_control.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/families/gorvale/gv_graphics_device.h"
#include "pravik/families/gorvale/gv_thermal_control_sensors.h"

namespace {

constexpr std::uint32_t kTmonFuses = 0x54;
constexpr std::uint32_t kRevisionRegister = 0x4C;
constexpr unsigned kRevisionShift = 28;
constexpr std::uint32_t kClockSelect = 0x198;
constexpr std::uint32_t kXCLKDividedBy4 = 1u << 1;
constexpr std::uint32_t kCurrentTemperature = 0x1C5;
constexpr unsigned kSecondValueShift = 9;
constexpr std::uint32_t kNineBits = 0x1FF;
constexpr TSSFanRegisters kFanRegisters = {0x1D5, 0x1D6, 0x1D7, 0x1DC,
                                           0x1DD, 0x1C4, 0x1C6, kNineBits};
// The control register and the override register of TMON 0 and TMON 1.
constexpr std::uint32_t kTmonControl[] = {0x1C9, 0x1CC};
constexpr std::uint32_t kTmonOverride[] = {0x1D8, 0x1D9};
constexpr std::uint32_t kTmonFused = 1u << 0;
constexpr std::uint32_t kTmonOverrideCleared = 1u << 11;
constexpr std::uint32_t kTmonFuseBit = 87;

constexpr std::uint32_t kCombinedSensor = 29;
constexpr std::uint32_t kCurrentSensor = 35;
constexpr std::uint32_t kSecondSensor = 36;
constexpr std::uint32_t kRemoteSensor = 37;
constexpr std::uint32_t kHotSpotSensor = 87;
// The SMC's thermal status reading.
constexpr std::uint32_t kSmcSensor = 88;
constexpr std::uint32_t kFirstTmonSensor = 45;
constexpr std::uint32_t kLastTmonSensor = 86;
// The hot-spot sensor's TMON register on Borrak and on Lumet.
constexpr std::uint32_t kBorrakHotSpot = 0x324;
constexpr std::uint32_t kLumetHotSpot = 0x300;

// A run of sensor ids on consecutive CG registers.
struct TmonRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t cgRegister;
    unsigned tmon;
};
constexpr TmonRun kTmonRuns[] = {
    {45, 45, 0x380, 0}, {46, 46, 0x381, 1}, {47, 58, 0x300, 0},
    {59, 70, 0x310, 0}, {71, 78, 0x320, 1}, {79, 86, 0x330, 1},
};

const TmonRun* RunOf(std::uint32_t sensor)
{
    for (const TmonRun& run : kTmonRuns) {
        if (sensor >= run.first && sensor <= run.last) {
            return &run;
        }
    }
    return nullptr;
}

std::uint32_t ByteOf(std::uint32_t value, unsigned index)
{
    return (value >> (8 * index)) & 0xFF;
}

bool IsHotSpotDevice(CDevice* device)
{
    return pravik::IsBorrakDevice(device) || pravik::IsLumetDevice(device);
}

}  // namespace

CGVThermalControl::CGVThermalControl(CGVGraphicsDevice* device)
    : CTSSThermalControl(device, kFanRegisters, "CGVThermalControl"),
      m_gvDevice(device),
      m_xclk(device->GetReferenceClock())
{
    m_bHasThermalDeviceType7 = true;
    if ((device->MMRegRead32(kClockSelect) & kXCLKDividedBy4) != 0) {
        m_xclk /= 4;
    }
    TSSFanControlSupported = TakeGpuFanWithoutBoardFan();
    FirmwareFanControlSupported = FirmwareFanTableSet();
    Debug() << "CGVThermalControl() - CG core clock (XCLK) = " << std::dec << m_xclk << std::endl;
    m_sensorLocations = pravik::gorvale::SensorLocationsOf(device);
    if (m_sensorLocations.empty()) {
        Error() << "CGVThermalControl::CGVThermalControl() - ASIC type not recognized and TMON "
                   "readings will not be supported."
                << std::endl;
    }
    GetTSSFuseStatus();
}

std::uint32_t CGVThermalControl::GetRPMs()
{
    return FanRPMs(m_xclk, std::numeric_limits<std::uint32_t>::max());
}

bool CGVThermalControl::GetFanEdgePerRevolution(std::uint32_t* edges)
{
    *edges = TSSFanControlSupported ? m_fan.EdgesPerRevolution() : 0;
    return TSSFanControlSupported;
}

bool CGVThermalControl::SetFanEdgePerRevolution(std::uint32_t edges)
{
    if (TSSFanControlSupported) {
        m_fan.SetEdgesPerRevolution(edges);
    }
    return TSSFanControlSupported;
}

bool CGVThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    switch (sensor) {
    case kRemoteSensor:
        return HasThermalSensor();
    case kCurrentSensor:
    case kSecondSensor:
        return true;
    case kHotSpotSensor:
        return IsHotSpotDevice(m_pDevice);
    case kSmcSensor: {
        CSMCControl* smc = m_pDevice->GetSMCControl();
        return smc != nullptr && smc->IsCACStatusBitSet();
    }
    default:
        return m_sensorLocations.contains(sensor);
    }
}

double CGVThermalControl::TmonReading(std::uint32_t cgRegister)
{
    return QuarterDegreeReading(m_gvDevice->ReadCGIndReg(cgRegister));
}

// The current temperature less the hot-spot TMON sensor; sensor 45 stands in for a raw 0.
double CGVThermalControl::HotSpotReading()
{
    if (!IsHotSpotDevice(m_pDevice)) {
        return 0.0;
    }
    const double hotSpot =
        TmonReading(pravik::IsBorrakDevice(m_pDevice) ? kBorrakHotSpot : kLumetHotSpot);
    const double current = GetThermalSensorReading(kCurrentSensor);
    return hotSpot != 0.0 ? current - hotSpot : current - GetThermalSensorReading(45);
}

double CGVThermalControl::SmcReading()
{
    CSMCControl* smc = m_pDevice->GetSMCControl();
    double reading = 0.0;
    if (smc == nullptr || !smc->GetCACPowerValue(&reading)) {
        return 0.0;
    }
    return reading;
}

double CGVThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    if (sensor == kCurrentSensor) {
        return m_pDevice->MMRegRead32(kCurrentTemperature) & kNineBits;
    }
    if (sensor == kSecondSensor || sensor == kCombinedSensor) {
        return (m_pDevice->MMRegRead32(kCurrentTemperature) >> kSecondValueShift) & kNineBits;
    }
    if (sensor == kRemoteSensor) {
        return HasThermalSensor() ? GetRemoteTemperature() : 0.0;
    }
    if (const TmonRun* run = RunOf(sensor)) {
        return TmonReading(run->cgRegister + (sensor - run->first));
    }
    if (sensor == kHotSpotSensor) {
        return HotSpotReading();
    }
    if (sensor == kSmcSensor) {
        return SmcReading();
    }
    Error() << "CGVThermalControl::GetThermalSensorReading() - thermal sensor ID = " << std::dec
            << sensor << " not recognized." << std::endl;
    return 0.0;
}

// On a fused part, a TMON whose fuse byte in 0x54 reads 1 is bad.
CGVThermalControl::TmonValidity CGVThermalControl::FusedTmons()
{
    TmonValidity validity;
    if (GetTSSFuseStatus() != 0) {
        return validity;
    }
    const std::uint32_t fuses = m_pDevice->MMRegRead32(kTmonFuses);
    if (pravik::IsBorrakDevice(m_pDevice)) {
        const std::uint32_t revision = m_pDevice->GetASICRevisionId();
        if (revision != 4 && revision != 6) {
            Error() << "CGVThermalControl::ThermalSensorValid() - ASIC revision not recognized. "
                       "Assuming all TMONs are good."
                    << std::endl;
            return validity;
        }
        const unsigned first = revision == 4 ? 0 : 2;
        validity.tmon0 = ByteOf(fuses, first) != 1;
        validity.tmon1 = ByteOf(fuses, first + 1) != 1;
    } else if (pravik::IsOstrelDevice(m_pDevice) || pravik::IsLumetDevice(m_pDevice)) {
        validity.tmon0 = ByteOf(fuses, 2) != 1;
    } else if (pravik::IsQuarnDevice(m_pDevice) || pravik::IsZibenDevice(m_pDevice)) {
        validity.tmon0 = ByteOf(fuses, 3) != 1;
    }
    return validity;
}

bool CGVThermalControl::ThermalSensorValid(std::uint32_t sensor)
{
    if (sensor == kRemoteSensor || sensor == kCurrentSensor || sensor == kSecondSensor ||
        (sensor == kHotSpotSensor && pravik::IsBorrakDevice(m_pDevice))) {
        return true;
    }
    const TmonValidity validity = FusedTmons();
    if (sensor == kCombinedSensor) {
        return validity.tmon0 || validity.tmon1;
    }
    if (sensor < kFirstTmonSensor || sensor > kLastTmonSensor) {
        return false;
    }
    return RunOf(sensor)->tmon == 0 ? validity.tmon0 : validity.tmon1;
}

std::uint32_t CGVThermalControl::GetTSSFuseStatus()
{
    if (m_bTSSStatusKnown) {
        return m_tssStatus;
    }
    m_bTSSStatusKnown = true;
    m_tssStatus = kTSSFuseUnknown;
    CEfuseControl* efuse = m_pDevice->GetEfuseControl();
    if (efuse == nullptr) {
        Error() << "CGVThermalControl::GetTSSFuseStatus() - EFuseControl not available. Cannot "
                   "determine fusing status."
                << std::endl;
        return m_tssStatus;
    }
    std::uint64_t value = 0;
    if (!efuse->ReadEfuseByIndex(kTmonFuseBit, kTmonFuseBit, &value)) {
        Error() << "CGVThermalControl::GetTSSFuseStatus() - EFuseRead failed. Cannot determine "
                   "fusing status."
                << std::endl;
        return m_tssStatus;
    }
    if (value == 1) {
        ApplyTmonFuseOverrides();
        m_tssStatus = 0;
    } else {
        m_tssStatus = 1;
    }
    return m_tssStatus;
}

void CGVThermalControl::ApplyTmonFuseOverrides()
{
    const std::uint32_t fuses = m_pDevice->MMRegRead32(kTmonFuses);
    const auto overrideTmon = [this](unsigned tmon) {
        const std::uint32_t control = m_pDevice->MMRegRead32(kTmonControl[tmon]);
        m_pDevice->MMRegWrite32(kTmonControl[tmon], (control & ~kTmonOverrideCleared) | kTmonFused);
        m_pDevice->MMRegWrite32(kTmonOverride[tmon], 0);
    };
    if (pravik::IsBorrakDevice(m_pDevice)) {
        if ((m_pDevice->MMRegRead32(kRevisionRegister) >> kRevisionShift) != 0) {
            return;
        }
        for (unsigned tmon = 0; tmon < 2; ++tmon) {
            if (ByteOf(fuses, tmon) == 1) {
                overrideTmon(tmon);
            }
        }
    } else if (pravik::IsOstrelDevice(m_pDevice) || pravik::IsLumetDevice(m_pDevice)) {
        if (ByteOf(fuses, 2) == 1) {
            overrideTmon(0);
        }
    } else if ((pravik::IsQuarnDevice(m_pDevice) || pravik::IsZibenDevice(m_pDevice)) &&
               ByteOf(fuses, 3) == 1) {
        overrideTmon(0);
    }
}

bool CGVThermalControl::GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax)
{
    const std::optional<pravik::gorvale::DieExtent> extent =
        pravik::gorvale::DieExtentOf(m_pDevice);
    if (!extent) {
        return false;
    }
    *xMin = extent->xMin;
    *yMin = extent->yMin;
    *xMax = extent->xMax;
    *yMax = extent->yMax;
    return true;
}
