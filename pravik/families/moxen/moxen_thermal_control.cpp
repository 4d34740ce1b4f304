#include "pravik/families/moxen/moxen_thermal_control.h"

#include <optional>
#include <ostream>
#include <stdexcept>

#include "pravik/base/log_streams.h"
#include "pravik/device/graphics_device.h"
#include "pravik/families/shared/smc/smu_word_conversion.h"

namespace {

constexpr std::uint32_t kGnbThreshold = 0xC2100028;

}  // namespace

CMoxenThermalControl::CMoxenThermalControl(CGraphicsDevice* device)
    : CMoxenThermalControl(device, "CMoxenThermalControl")
{
}

CMoxenThermalControl::CMoxenThermalControl(CGraphicsDevice* device, const char* name)
    : CCalvikThermalControl(device, {name, 0x3F510, 0x3F9D8})
{
}

bool CMoxenThermalControl::QueryThermalSensor(std::uint32_t sensor)
{
    return sensor <= 23 && sensor != 7 && sensor != 16;
}

double CMoxenThermalControl::GetThermalSensorReading(std::uint32_t sensor)
{
    Debug() << "CMoxenThermalControl::GetThermalSensorReading, id = " << std::dec << sensor
            << std::endl;
    if (const std::optional<double> reading = ReadTccOrRemoteSensor(sensor)) {
        return *reading;
    }
    RefuseSensor();
}

bool CMoxenThermalControl::IsThermalBAPMEntitySupported(std::uint32_t id)
{
    return (id >= 1 && id <= 3) || (id >= 5 && id <= 9) || id == 11 || id == 12 ||
           (id >= 15 && id <= 26);
}

double CMoxenThermalControl::GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity)
{
    Debug() << "CMoxenThermalControl::GetThermalBAPMParameter, id = " << std::dec << id
            << ", te = " << entity << std::endl;
    // Placeholders of the firmware interface: the id with the entity as its tenth.
    constexpr std::uint32_t kFixedIds[] = {1, 2, 3, 5, 6, 7, 8, 9, 11, 12};
    for (const std::uint32_t fixed : kFixedIds) {
        if (fixed == id) {
            return id + entity / 10.0;
        }
    }
    if (id == 15) {
        return 15.0;
    }
    if (const std::optional<double> htc =
            ReadHtcParameter(id, "CMoxenThermalControl::GetThermalBAPMParameter, ")) {
        return *htc;
    }
    throw std::runtime_error(
        "CMoxenThermalControl::CMoxenThermalControl::GetThermalBAPMParameter()"
        " - parameter id not recognized");
}

double CMoxenThermalControl::ConvertSMUReg(std::uint32_t value, std::uint32_t kind)
{
    constexpr std::uint32_t kLastKind = 2;
    if (const std::optional<double> converted = ConvertSmuWord(value, kind, kLastKind)) {
        return *converted;
    }
    Debug() << "CMoxenThermalControl::ConvertSMUReg() : Unsupported conversion type requested."
            << std::endl;
    return 0.0;
}

std::uint32_t CMoxenThermalControl::ReadThermalThreshold()
{
    return m_pDevice->SMUINDConfigRegRead32(kGnbThreshold);
}
