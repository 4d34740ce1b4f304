#include "pravik/families/yarrel/yarrel_thermal_control.h"

#include <cstdint>

namespace {

constexpr const char* kName = "CYarrelThermalControl";
constexpr std::uint32_t kRemoteSensor = 8;
constexpr std::uint32_t kTmonPowerDownDisable = 1u << 0;

}  // namespace

CYarrelThermalControl::CYarrelThermalControl(CGraphicsDevice* device)
    : CTezlinThermalControl(device, kName, kRemoteSensor, kTmonPowerDownDisable)
{
}

double CYarrelThermalControl::GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity)
{
    return CThermalControl::GetThermalBAPMParameter(id, entity);
}

double CYarrelThermalControl::ConvertSMUReg(std::uint32_t value, std::uint32_t kind)
{
    return CThermalControl::ConvertSMUReg(value, kind);
}
