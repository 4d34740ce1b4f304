#include "pravik/families/varrow/varrow_thermal_control.h"

#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/device_id_predicates.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/smc/smu_word_conversion.h"

namespace {

constexpr TSSFanRegisters kFanRegisters = {.duty = 0xC0300064,
                                           .scale = 0xC0300068,
                                           .control = 0xC030006C,
                                           .edges = 0xC0300070,
                                           .period = 0xC0300074,
                                           .capture = 0xC0300010,
                                           .captured = 0xC0300018,
                                           .capturedMask = 0x1FF,
                                           .inSmcSpace = true,
                                           .highestShift = 0,
                                           .lowestShift = 16};

constexpr std::uint32_t kClockSelect = 0xC05001A0;
constexpr std::uint32_t kXCLKDividedBy4 = 1u << 1;
constexpr std::uint32_t kDieTemperatures = 0xC0300014;
constexpr unsigned kSecondValueShift = 9;
constexpr std::uint32_t kNineBits = 0x1FF;
constexpr std::uint32_t kThermalStatus = 0xC0300080;
constexpr std::uint32_t kTSSFuse = 1u << 17;
constexpr std::uint32_t kArraySensorsInvalid = 1u << 26;
constexpr std::uint32_t kMostRPMs = 100000;

constexpr std::uint32_t kCombinedSensor = 29;
constexpr std::uint32_t kDieSensor = 35;
constexpr std::uint32_t kSecondSensor = 36;
constexpr std::uint32_t kRemoteSensor = 37;
constexpr std::uint32_t kSensor45 = 45;
constexpr std::uint32_t kSensor45Address = 0xC0300300;
constexpr std::uint32_t kNoSensor = 87;
constexpr std::uint32_t kSmcSensor = 88;

// Runs of array sensors on consecutive SMC words.
struct SensorRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t address;
};
constexpr SensorRun kSensorRuns[] = {
    {kSensor45, kSensor45, kSensor45Address}, {47, 54, 0xC0300100}, {59, 66, 0xC0300140}};

const std::map<std::uint32_t, std::pair<double, double>> kSensorLocations = {
    {37, {6632.0, 6215.0}},    {45, {7056.0, 5825.0}},   {47, {6919.59, 5996.295}},
    {48, {4851.75, 3576.0}},   {49, {3229.35, 1676.78}}, {50, {7357.5, 1676.7}},
    {51, {7368.4, -2103.3}},   {52, {3228.85, -2103.5}}, {53, {1726.84, -4080.28}},
    {54, {5741.09, -4120.95}}, {59, {1408.79, 3579.7}},  {60, {-2705.7, 3567.9}},
    {61, {-493.95, 1676.78}},  {62, {-4622.1, 1676.7}},  {63, {-4633.0, -2103.3}},
    {64, {-493.46, -2103.5}},  {65, {-679.0, -4563.2}},  {66, {-4060.52, -3742.06}}};
constexpr double kDieHalfWidth = 7652.5;
constexpr double kDieHalfHeight = 6458.6;

// The BAPM parameters: their SMC words and conversion kinds.
struct BapmParameter {
    std::uint32_t address;
    std::uint32_t kind;
};
const std::map<std::uint32_t, BapmParameter> kBapmParameters = {
    {1, {0x3FE00, 1}},  {2, {0x3FE04, 1}},  {3, {0x3FE08, 1}},  {5, {0x3FE10, 1}},
    {6, {0x3FE14, 1}},  {7, {0x3FE18, 1}},  {8, {0x3FE1C, 1}},  {9, {0x3FE20, 3}},
    {12, {0x3FE2C, 2}}, {27, {0x3FF4C, 2}}, {28, {0x3FF50, 2}}, {29, {0x3FF54, 2}}};

const SensorRun* RunOf(std::uint32_t sensor)
{
    for (const SensorRun& run : kSensorRuns) {
        if (sensor >= run.first && sensor <= run.last) {
            return &run;
        }
    }
    return nullptr;
}

}  // namespace

CVarrowThermalControl::CVarrowThermalControl(CGraphicsDevice* device)
    : CTSSThermalControl(device, kFanRegisters, "CVarrowThermalControl"),
      m_xclk(device->GetReferenceClock())
{
    m_bHasThermalDeviceType7 = true;
    if ((ReadSmc(kClockSelect) & kXCLKDividedBy4) != 0) {
        m_xclk >>= 2;
    }
    m_bUseInternalFanControl = TakeGpuFanWithoutBoardFan();
    m_bFirmwareFanControlSupported = FirmwareFanTableSet();
    auto debug = Debug();
    debug << std::dec << "CVarrowThermalControl() - CG core clock (XCLK) = " << m_xclk << std::endl;
    debug << "CVarrowThermalControl() - FirmwareFanControlSupported = "
          << m_bFirmwareFanControlSupported << std::endl;
    debug << "CVarrowThermalControl() - TSSFanControlSupported = " << m_bHasThermalDeviceType2
          << std::endl;
    debug << "CVarrowThermalControl() - ThermalControlSupported = " << m_bThermalControlSupported
          << std::endl;
    if (pravik::IsVarrowDevice(device)) {
        m_sensorLocations = kSensorLocations;
    }
    GetTSSFuseStatus();
}

std::uint32_t CVarrowThermalControl::ReadSmc(std::uint32_t address)
{
    return m_pDevice->SMUINDConfigRegRead32(address);
}

std::uint32_t CVarrowThermalControl::GetRPMs()
{
    return FanRPMs(m_xclk, kMostRPMs);
}

bool CVarrowThermalControl::GetFanEdgePerRevolution(std::uint32_t* edges)
{
    *edges = m_bUseInternalFanControl ? m_fan.EdgesPerRevolution() : 0;
    return m_bUseInternalFanControl;
}

bool CVarrowThermalControl::SetFanEdgePerRevolution(std::uint32_t edges)
{
    constexpr std::uint32_t kMostEdges = 8;
    if (!m_bUseInternalFanControl || edges == 0 || edges > kMostEdges) {
        return false;
    }
    m_fan.SetEdgesPerRevolution(edges);
    return true;
}

bool CVarrowThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    switch (sensor) {
    case kRemoteSensor:
        return HasThermalSensor();
    case kDieSensor:
    case kSecondSensor:
        return true;
    case kNoSensor:
    case kSmcSensor:
        return false;
    default:
        return m_sensorLocations.contains(sensor);
    }
}

bool CVarrowThermalControl::ThermalSensorValid(std::uint32_t sensor)
{
    if (sensor == kDieSensor || sensor == kSecondSensor || sensor == kRemoteSensor ||
        sensor == kNoSensor) {
        return true;
    }
    if (sensor != kCombinedSensor && RunOf(sensor) == nullptr) {
        return false;
    }
    return GetTSSFuseStatus() != 0 || (ReadSmc(kThermalStatus) & kArraySensorsInvalid) == 0;
}

double CVarrowThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    switch (sensor) {
    case kCombinedSensor:
    case kSecondSensor:
        return (ReadSmc(kDieTemperatures) >> kSecondValueShift) & kNineBits;
    case kDieSensor:
        return ReadSmc(kDieTemperatures) & kNineBits;
    case kRemoteSensor:
        return HasThermalSensor() ? GetRemoteTemperature() : 0.0;
    case kNoSensor:
        return -1.0;
    case kSmcSensor:
        return 0.0;
    default:
        break;
    }
    if (const SensorRun* run = RunOf(sensor)) {
        return QuarterDegreeReading(ReadSmc(run->address + 4 * (sensor - run->first)));
    }
    Error() << "CVarrowThermalControl::GetThermalSensorReading() - thermal sensor ID = " << std::dec
            << sensor << " not recognized." << std::endl;
    return 0.0;
}

bool CVarrowThermalControl::IsThermalBAPMEntitySupported(std::uint32_t id)
{
    return kBapmParameters.contains(id);
}

double CVarrowThermalControl::GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity)
{
    Debug() << std::dec << "CVarrowThermalControl::GetThermalBAPMParameter, id = " << id
            << ", te = " << entity << std::endl;
    const auto found = kBapmParameters.find(id);
    if (found == kBapmParameters.end()) {
        throw std::runtime_error(
            "CVarrowThermalControl::GetThermalBAPMParameter() - parameter id not recognized.");
    }
    return ConvertSMUReg(ReadSmc(found->second.address), found->second.kind);
}

double CVarrowThermalControl::ConvertSMUReg(std::uint32_t value, std::uint32_t kind)
{
    constexpr std::uint32_t kLastKind = 3;
    if (const std::optional<double> converted = ConvertSmuWord(value, kind, kLastKind)) {
        return *converted;
    }
    Debug() << "CVarrowThermalControl::ConvertSMUReg() : Unsupported conversion type requested."
            << std::endl;
    return 0.0;
}

std::uint32_t CVarrowThermalControl::GetTSSFuseStatus()
{
    if (!m_bTSSStatusKnown) {
        m_bTSSStatusKnown = true;
        m_tssStatus = (ReadSmc(kThermalStatus) & kTSSFuse) == 0 ? 1 : 0;
    }
    return m_tssStatus;
}

bool CVarrowThermalControl::GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax)
{
    if (!pravik::IsVarrowDevice(m_pDevice)) {
        return false;
    }
    *xMin = -kDieHalfWidth;
    *yMin = -kDieHalfHeight;
    *xMax = kDieHalfWidth;
    *yMax = kDieHalfHeight;
    return true;
}
