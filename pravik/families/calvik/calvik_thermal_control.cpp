#include "pravik/families/calvik/calvik_thermal_control.h"

#include <ostream>
#include <stdexcept>

#include "pravik/base/device_access.h"
#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/hwaccess/pci_device_tree/platform_service.h"

namespace {

constexpr std::uint32_t kCodeBits = 0x7FF;
constexpr std::uint32_t kCodeValid = 1u << 11;
constexpr std::uint32_t kRangeSet = 1u << 7;
constexpr std::uint32_t kTcenRange = 0x382;
constexpr std::uint32_t kTcenBlockSensors = 7;
// The first sensor id of each TCEN block and the block's TCC offset.
struct TcenBlock {
    std::uint32_t firstSensor;
    std::uint32_t offset;
};
constexpr TcenBlock kTcenBlocks[] = {{0, 0x00}, {9, 0x40}, {17, 0x80}};
constexpr std::uint32_t kFirstTripSensor = 25;
constexpr std::uint32_t kTripCodes[] = {0x389, 0x38B, 0x38D};
constexpr std::uint32_t kRemoteSensor = 8;
constexpr std::uint32_t kTmonPowerDownDisable = 1u << 18;

constexpr std::uint8_t kHtcDevfn = 0xC3;
constexpr std::uint32_t kHtc = 0x64;
constexpr std::uint32_t kHtcActive = 1u << 5;

constexpr std::uint32_t kGnbThreshold = 0x1CE;
constexpr std::uint32_t kGlobalMaxTemperature = 0x383;
constexpr std::uint32_t kGlobalMaxIdentifier = 0x384;
constexpr std::uint32_t kThermtripIdentifier = 0x387;
constexpr std::uint32_t kThermtripTemperature = 0x388;

// The Calvik SMU sensors 38, 39 and 44 and their scale.
struct SmuSensor {
    std::uint32_t id;
    std::uint32_t address;
};
constexpr SmuSensor kSmuSensors[] = {{38, 0x1F5E8}, {39, 0x1F5EC}, {44, 0x1F5F0}};
constexpr double kSmuSensorScale = 1.5259022e-05;

constexpr std::uint32_t kEntityLimits = 0x1F864;
constexpr std::uint32_t kEntityLimits23 = 0x1F860;
constexpr std::uint32_t kTemperatureOffsets = 0x1F870;
constexpr std::uint32_t kOffsetBase = 0x1F6B4;
constexpr std::uint32_t kPowerScale = 0x1F760;
constexpr std::uint32_t kParameter14 = 0x1F878;

std::uint32_t Field(std::uint32_t value, unsigned shift, std::uint32_t mask)
{
    return (value >> shift) & mask;
}

double Signed8(std::uint32_t byte)
{
    return static_cast<double>(static_cast<std::int8_t>(static_cast<std::uint8_t>(byte)));
}

}  // namespace

CCalvikThermalControl::CCalvikThermalControl(CGraphicsDevice* device)
    : CCalvikThermalControl(device, {"CCalvikThermalControl", 0x1F390, 0x1F428})
{
}

CCalvikThermalControl::CCalvikThermalControl(CGraphicsDevice* device, const SmuLayout& layout)
    : CGlentThermalControl(device), m_layout(layout)
{
    m_bThermalControlSupported = true;
}

double CCalvikThermalControl::GetRemoteTemperature()
{
    return ConvertTemperature(
        m_pDevice->SMUINDConfigRegRead32(m_layout.remoteTemperature) & kCodeBits, true);
}

bool CCalvikThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    return (sensor <= 27 && sensor != 7 && sensor != 16 && sensor != 24) || sensor == 38 ||
           sensor == 39 || sensor == 44;
}

void CCalvikThermalControl::RefuseSensor() const
{
    throw std::runtime_error(std::string(m_layout.name) +
                             "::GetThermalSensorReading() - thermal sensor id not recognized");
}

std::optional<double> CCalvikThermalControl::ReadTccOrRemoteSensor(std::uint32_t sensor)
{
    if (sensor >= kFirstTripSensor && sensor - kFirstTripSensor < std::size(kTripCodes)) {
        return ConvertTemperature(ReadTCC(kTripCodes[sensor - kFirstTripSensor]) & kCodeBits, true);
    }
    if (sensor == kRemoteSensor) {
        return GetRemoteTemperature();
    }
    const TcenBlock* block = nullptr;
    for (const TcenBlock& candidate : kTcenBlocks) {
        if (sensor >= candidate.firstSensor && sensor - candidate.firstSensor < kTcenBlockSensors) {
            block = &candidate;
        }
    }
    if (block == nullptr) {
        return std::nullopt;
    }
    CheckTCENPowerDownDisable();
    const std::uint32_t code = ReadTCC(block->offset + sensor - block->firstSensor);
    if ((code & kCodeValid) == 0) {
        Error() << m_layout.name
                << ":GetThermalSensorReading() - TCEN reading : Temperature Valid = 0" << std::endl;
        return 0.0;
    }
    return ConvertTemperature(code & kCodeBits, (ReadTCC(kTcenRange) & kRangeSet) != 0);
}

double CCalvikThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    Debug() << Layout().name << "::GetThermalSensorReading, id = " << std::dec << sensor
            << std::endl;
    if (const std::optional<double> reading = ReadTccOrRemoteSensor(sensor)) {
        return *reading;
    }
    for (const SmuSensor& smuSensor : kSmuSensors) {
        if (smuSensor.id == sensor) {
            CheckTMONPowerDownDisable();
            return m_pDevice->SMUINDConfigRegRead32(smuSensor.address) * kSmuSensorScale;
        }
    }
    RefuseSensor();
}

bool CCalvikThermalControl::IsThermalBAPMEntitySupported(std::uint32_t id)
{
    return (id >= 3 && id <= 5) || (id >= 7 && id <= 9) || id == 14 || (id >= 16 && id <= 19);
}

std::optional<double> CCalvikThermalControl::ReadHtcParameter(std::uint32_t id, const char* prefix)
{
    if (id < 16 || id > 19) {
        return std::nullopt;
    }
    CDeviceAccess& access = m_pDevice->GetDeviceAccess();
    std::uint32_t htc = 0;
    access.ReadPCIConfigEx32(0, kHtcDevfn, kHtc, &htc);
    switch (id) {
    case 16:
        Debug() << prefix << "HtcActSts " << std::dec << Field(htc, 5, 1) << std::endl;
        return Field(htc, 5, 1);
    case 17:
        Debug() << prefix << "Clear HtcActSts" << std::endl;
        access.WritePCIConfigEx32(0, kHtcDevfn, kHtc, htc | kHtcActive);
        return 0.0;
    case 18:
        Debug() << prefix << "HtcTemperLimit " << std::dec << Field(htc, 16, 0x7F) << std::endl;
        return Field(htc, 16, 0x7F) * 0.5 + 52.0;
    default:
        Debug() << prefix << "HtcHystLimit " << std::dec << Field(htc, 24, 0xF) << std::endl;
        return Field(htc, 24, 0xF) * 0.5;
    }
}

double CCalvikThermalControl::GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity)
{
    Debug() << "CCalvikThermalControl::GetThermalBAPMParameter, id = " << std::dec << id
            << ", te = " << entity << std::endl;
    if (id == 14) {
        return Field(m_pDevice->SMUINDConfigRegRead32(kParameter14), 8, 0x3F);
    }
    if (const std::optional<double> htc =
            ReadHtcParameter(id, "CCalvikThermalControl::GetThermalBAPMParameter(), ")) {
        return *htc;
    }
    if (!IsThermalBAPMEntitySupported(id)) {
        throw std::runtime_error(
            "CCalvikThermalControl::GetThermalBAPMParameter() - parameter id not recognized");
    }
    // Id 8's base, taken whatever the entity: a negative one counts only while bit 0 of
    // D18F4x15C is clear.
    double base = 0.0;
    if (id == 8) {
        std::uint32_t negativeIgnored = 0;
        pravik::CPlatformService::Instance()->ReadConfig32(0, 24, 4, 0x15C, &negativeIgnored);
        base = Signed8(m_pDevice->SMUINDConfigRegRead32(kOffsetBase) & 0xFF);
        if ((negativeIgnored & 1) != 0 && base < 0.0) {
            base = 0.0;
        }
    }
    if (entity < 1 || entity > 3) {
        throw std::runtime_error(
            "CCalvikThermalControl::GetThermalBAPMParameter() - thermal entity is not recognized");
    }
    const std::uint32_t te = entity - 1;
    switch (id) {
    case 3:
        return ConvertTemperature(ReadTCC(kTripCodes[te]) & kCodeBits, true);
    case 4:
    case 5: {
        static constexpr unsigned kLimitShifts[] = {16, 16, 0};
        const std::uint32_t limits =
            m_pDevice->SMUINDConfigRegRead32(te == 0 ? kEntityLimits : kEntityLimits23);
        const unsigned shift = kLimitShifts[te] + (id == 5 ? 8 : 0);
        return id == 4 ? Field(limits, shift, 0xFF) * 0.0625 : Field(limits, shift, 0xFF);
    }
    case 7: {
        static constexpr std::uint32_t kSensors[] = {44, 38, 39};
        return GetThermalSensorReading(kSensors[te]);
    }
    case 8: {
        static constexpr unsigned kOffsetShifts[] = {8, 24, 16};
        return Signed8(Field(m_pDevice->SMUINDConfigRegRead32(kTemperatureOffsets),
                             kOffsetShifts[te], 0xFF)) *
                   0.25 +
               base;
    }
    default:
        return m_pDevice->SMUINDConfigRegRead32(kPowerScale) * 0.00390625;
    }
}

std::uint32_t CCalvikThermalControl::ReadThermalThreshold()
{
    return m_pDevice->MMRegRead32(kGnbThreshold);
}

bool CCalvikThermalControl::GetThermalInfo(std::uint16_t item, std::string& name,
                                           std::string& value)
{
    CheckTCENPowerDownDisable();
    const std::uint32_t threshold = ReadThermalThreshold();
    const auto identifier = [this](std::uint32_t offset) {
        const std::uint32_t record = ReadTCC(offset);
        return IdentifierText(Field(record, 4, 0xF), Field(record, 0, 0xF));
    };
    switch (item) {
    case 0:
        name = "GNB_TEMP_THRESHOLD";
        value = std::to_string(Field(threshold, 16, 0xFF)) + " C";
        return true;
    case 1:
        name = "GLOBAL MAX TEMP.";
        value = Degrees(TccTemperature(kGlobalMaxTemperature, kRangeSet));
        return true;
    case 2:
        name = "GLOBAL MAX IDENTIFIER";
        value = identifier(kGlobalMaxIdentifier);
        return true;
    case 3:
        name = "THERMTRIP TEMP.";
        value = Degrees(TccTemperature(kThermtripTemperature, kRangeSet));
        return true;
    case 4:
        name = "THERMTRIP TEMP. ID";
        value = identifier(kThermtripIdentifier);
        return true;
    default:
        return false;
    }
}

void CCalvikThermalControl::CheckTMONPowerDownDisable()
{
    if (m_bTMONPowerDownDisabled) {
        return;
    }
    const std::uint32_t control = m_pDevice->SMUINDConfigRegRead32(m_layout.thermalControl);
    m_pDevice->SMUINDConfigRegWrite32(m_layout.thermalControl, control | kTmonPowerDownDisable);
    m_bTMONPowerDownDisabled = true;
}
