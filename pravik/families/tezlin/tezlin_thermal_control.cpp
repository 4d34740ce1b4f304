#include "pravik/families/tezlin/tezlin_thermal_control.h"

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/smc/smu_word_conversion.h"

namespace {

constexpr std::uint32_t kMaximumSensor = 35;
constexpr std::uint32_t kFirstTcenSensor = 47;
constexpr std::uint32_t kLastTcenSensor = 54;
constexpr std::uint32_t kCodeValid = 1u << 11;
constexpr std::uint32_t kCodeBits = 0x7FF;
constexpr std::uint32_t kTcenRange = 0x382;
constexpr std::uint32_t kRangeSet = 1u << 7;

constexpr std::uint32_t kThermtripIdentifier = 0x387;
constexpr std::uint32_t kTmonPowerDownDisable = 1u << 1;

constexpr double kDieHalfWidth = 5681.48;
constexpr double kDieHalfHeight = 5584.5;

constexpr std::uint8_t kHtcDevfn = 0xC3;
constexpr std::uint32_t kHtc = 0x64;
constexpr std::uint32_t kLhtcStatus = 0x3F99C;
constexpr std::uint32_t kLhtcLimits = 0x3FAA8;

// A BAPM parameter read from the SMU: the word of entity 1 and of entity 2 (0 when the word is
// the same for every entity) and its conversion kind.
struct SmuParameter {
    std::uint32_t id;
    std::uint32_t entity1;
    std::uint32_t entity2;
    std::uint32_t kind;
};
constexpr SmuParameter kSmuParameters[] = {
    {1, 0x3FE00, 0x3FE30, 1},  {2, 0x3FE04, 0x3FE34, 1},  {3, 0x3FE08, 0x3FE38, 1},
    {10, 0x3FE24, 0x3FE50, 2}, {11, 0x3FE28, 0x3FE54, 2}, {12, 0x3FE2C, 0x3FE58, 2},
    {15, 0x3FF58, 0, 3},       {25, 0x3FF44, 0, 2},       {26, 0x3FF48, 0, 2},
    {30, 0x3FF64, 0, 3},       {31, 0x3FF68, 0, 3},       {32, 0x3FF6C, 0, 3},
    {33, 0x3FF74, 0, 3},       {34, 0x3FF78, 0, 3},       {35, 0x3FF7C, 0, 3},
};

std::uint32_t Field(std::uint32_t value, unsigned shift, std::uint32_t mask)
{
    return (value >> shift) & mask;
}

[[noreturn]] void RefuseFan(const char* owner, const char* operation)
{
    throw std::logic_error(std::string(owner) + "::" + operation + "() not available");
}

}  // namespace

CTezlinThermalControl::CTezlinThermalControl(CGraphicsDevice* device)
    : CTezlinThermalControl(device, "CTezlinThermalControl", kMaximumSensor, kTmonPowerDownDisable)
{
}

CTezlinThermalControl::CTezlinThermalControl(CGraphicsDevice* device, const char* name,
                                             std::uint32_t remoteSensor,
                                             std::uint32_t tmonPowerDownDisable)
    : CMoxenThermalControl(device, name),
      m_sensorLocations{{47, {4414.48, 621.05}},    {48, {2589.28, 621.05}},
                        {49, {1400.88, 621.05}},    {50, {-424.32, 621.05}},
                        {51, {29.385, -2957.63}},   {52, {-3072.7, -1173.3}},
                        {53, {-1072.52, 2415.055}}, {54, {5195.595, -784.4}}},
      m_remoteSensor(remoteSensor),
      m_tmonPowerDownDisable(tmonPowerDownDisable)
{
}

double CTezlinThermalControl::GetRemoteTemperature()
{
    double hottest = -255.0;
    for (std::uint32_t sensor = kFirstTcenSensor; sensor <= kLastTcenSensor; ++sensor) {
        const double reading = GetThermalSensorReading(sensor);
        if (reading > hottest) {
            hottest = reading;
        }
    }
    return hottest;
}

std::uint32_t CTezlinThermalControl::GetRPMs()
{
    RefuseFan(Layout().name, "GetRPMs");
}

bool CTezlinThermalControl::GetManualRPMControl()
{
    RefuseFan(Layout().name, "GetManualRPMControl");
}

bool CTezlinThermalControl::SetManualRPMControl(bool /*manual*/)
{
    RefuseFan(Layout().name, "SetManualRPMControl");
}

std::uint32_t CTezlinThermalControl::GetFanSpeedSetting()
{
    RefuseFan(Layout().name, "GetFanSpeedSetting");
}

bool CTezlinThermalControl::SetFanSpeedSetting(std::uint32_t /*percent*/)
{
    RefuseFan(Layout().name, "SetFanSpeedSetting");
}

bool CTezlinThermalControl::IsTcenSensor(std::uint32_t sensor)
{
    return sensor >= kFirstTcenSensor && sensor <= kLastTcenSensor;
}

bool CTezlinThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    return sensor == kMaximumSensor || IsTcenSensor(sensor);
}

bool CTezlinThermalControl::ThermalSensorValid(std::uint32_t sensor)
{
    if (IsTcenSensor(sensor)) {
        return (ReadTcenCode(sensor) & kCodeValid) != 0;
    }
    if (!QueryThermalSensor(sensor)) {
        return false;
    }
    for (std::uint32_t tcen = kFirstTcenSensor; tcen <= kLastTcenSensor; ++tcen) {
        if ((ReadTcenCode(tcen) & kCodeValid) != 0) {
            return true;
        }
    }
    return false;
}

std::uint32_t CTezlinThermalControl::ReadTcenCode(std::uint32_t sensor)
{
    CheckTMONPowerDownDisable();
    return ReadTCC(sensor - kFirstTcenSensor);
}

double CTezlinThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    Debug() << Layout().name << "::GetThermalSensorReading, id = " << std::dec << sensor
            << std::endl;
    if (sensor == m_remoteSensor) {
        return GetRemoteTemperature();
    }
    if (!IsTcenSensor(sensor)) {
        RefuseSensor();
    }
    const std::uint32_t code = ReadTcenCode(sensor);
    if ((code & kCodeValid) == 0) {
        Error() << Layout().name
                << ":GetThermalSensorReading() - TCEN reading : Temperature Valid = 0" << std::endl;
        return 0.0;
    }
    return ConvertTemperature(code & kCodeBits, (ReadTCC(kTcenRange) & kRangeSet) != 0);
}

bool CTezlinThermalControl::IsThermalBAPMEntitySupported(std::uint32_t id)
{
    return (id >= 1 && id <= 3) || (id >= 10 && id <= 12) || (id >= 15 && id <= 26) ||
           (id >= 30 && id <= 35);
}

std::optional<double> CTezlinThermalControl::ReadSmuParameter(std::uint32_t id,
                                                              std::uint32_t entity)
{
    for (const SmuParameter& parameter : kSmuParameters) {
        if (parameter.id != id) {
            continue;
        }
        std::uint32_t address = parameter.entity1;
        if (parameter.entity2 != 0 && entity != 1) {
            if (entity != 2) {
                Debug() << "CTezlinThermalControl::GetThermalBAPMParameter() : Entity not "
                           "supported for the hardware."
                        << std::endl;
                return 0.0;
            }
            address = parameter.entity2;
        }
        return ConvertSMUReg(m_pDevice->SMUINDConfigRegRead32(address), parameter.kind);
    }
    return std::nullopt;
}

std::optional<double> CTezlinThermalControl::ReadLhtcParameter(std::uint32_t id)
{
    constexpr const char* kPrefix = "CTezlinThermalControl::GetThermalBAPMParameter, ";
    switch (id) {
    case 21:
        Debug() << kPrefix << "LhtcActSts" << std::endl;
        return Field(m_pDevice->SMUINDConfigRegRead32(kLhtcStatus), 0, 1);
    case 22:
        return Field(m_pDevice->SMUINDConfigRegRead32(kLhtcLimits), 0, 0xFF) * 0.5 + 52.0;
    case 23:
        Debug() << kPrefix << "LhtcHystLimit" << std::endl;
        return Field(m_pDevice->SMUINDConfigRegRead32(kLhtcLimits), 16, 0xFF) * 0.5;
    case 24:
        Debug() << kPrefix << "LhtcPstateLimit" << std::endl;
        return Field(m_pDevice->SMUINDConfigRegRead32(kLhtcLimits), 8, 0xFF);
    default:
        return std::nullopt;
    }
}

double CTezlinThermalControl::GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity)
{
    if (m_pDevice == nullptr) {
        Debug() << "CTezlinThermalControl::GetThermalBAPMParameter() : Device is not defined!"
                << std::endl;
        return 0.0;
    }
    Debug() << "CTezlinThermalControl::GetThermalBAPMParameter, id = " << std::dec << id
            << ", te = " << entity << std::endl;
    if (const std::optional<double> smu = ReadSmuParameter(id, entity)) {
        return *smu;
    }
    if (const std::optional<double> htc =
            ReadHtcParameter(id, "CTezlinThermalControl::GetThermalBAPMParameter, ")) {
        return *htc;
    }
    if (id == 20) {
        std::uint32_t htc = 0;
        m_pDevice->GetDeviceAccess().ReadPCIConfigEx32(0, kHtcDevfn, kHtc, &htc);
        return Field(htc, 28, 0x7);
    }
    if (const std::optional<double> lhtc = ReadLhtcParameter(id)) {
        return *lhtc;
    }
    Debug() << "CTezlinThermalControl::GetThermalBAPMParameter() : Parameter id is not recognized"
            << std::endl;
    return 0.0;
}

double CTezlinThermalControl::ConvertSMUReg(std::uint32_t value, std::uint32_t kind)
{
    constexpr std::uint32_t kSigned = 1;
    constexpr std::uint32_t kLastKind = 3;
    if (kind == kSigned) {
        return static_cast<std::int32_t>(value) / 256.0;
    }
    if (const std::optional<double> converted = ConvertSmuWord(value, kind, kLastKind)) {
        return *converted;
    }
    Debug() << "CTezlinThermalControl::ConvertSMUReg() : Unsupported conversion type requested."
            << std::endl;
    return 0.0;
}

bool CTezlinThermalControl::GetThermalInfo(std::uint16_t item, std::string& name,
                                           std::string& value)
{
    constexpr std::uint16_t kThermtripIdentifierItem = 4;
    if (item != kThermtripIdentifierItem) {
        return CMoxenThermalControl::GetThermalInfo(item, name, value);
    }
    const std::uint32_t identifier = ReadTCC(kThermtripIdentifier);
    name = "THERMTRIP TEMP. ID";
    value = "TMON(" + std::to_string(Field(identifier, 4, 0xF)) + "), RS(" +
            std::to_string(Field(identifier, 0, 0xF)) + ")";
    return true;
}

bool CTezlinThermalControl::GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax)
{
    *xMin = -kDieHalfWidth;
    *yMin = -kDieHalfHeight;
    *xMax = kDieHalfWidth;
    *yMax = kDieHalfHeight;
    return true;
}

bool CTezlinThermalControl::GetSensorLocation(std::uint32_t sensor, double* x, double* y)
{
    const auto location = m_sensorLocations.find(sensor);
    if (location == m_sensorLocations.end()) {
        *x = 0.0;
        *y = 0.0;
        return false;
    }
    *x = location->second.x;
    *y = location->second.y;
    return true;
}

std::uint32_t CTezlinThermalControl::ReadTCC(std::uint32_t offset)
{
    return ReadTccWord(offset, Layout().name);
}

void CTezlinThermalControl::WriteTCC(std::uint32_t offset, std::uint32_t data)
{
    WriteTccWord(offset, data, Layout().name);
}

void CTezlinThermalControl::CheckTMONPowerDownDisable()
{
    DisableTconPowerDown((std::string(Layout().name) + "::CheckTMONPowerDownDisable()").c_str(),
                         m_tmonPowerDownDisable);
}
