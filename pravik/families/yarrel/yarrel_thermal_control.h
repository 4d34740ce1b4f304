#pragma once

#include <cstdint>

#include "pravik/families/tezlin/tezlin_thermal_control.h"

// The thermal control of the Yarrel APUs: the Tezlin TCEN sensors 47-54, their positions and
// information items, without their maximum (id 35) and without thermal BAPM parameters. Sensor 8
// reads 0.0. The first reading sets bit 0 of TCON_CONFIG0 once; a failed configuration access of
// the TCC window throws std::runtime_error.
class CYarrelThermalControl : public CTezlinThermalControl {
public:
    explicit CYarrelThermalControl(CGraphicsDevice* device);

    // 0.0, without reading a sensor.
    double GetRemoteTemperature() override { return 0.0; }
    // Sensors 47-54.
    bool QueryThermalSensor(std::uint32_t sensor) override { return IsTcenSensor(sensor); }
    // The thermal BAPM parameters are not offered: the interface's answers.
    bool IsThermalBAPMEntitySupported(std::uint32_t /*id*/) override { return false; }
    bool IsThermalBAPMParameterSupported(std::uint32_t /*entity*/) override { return false; }
    double GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity) override;
    double ConvertSMUReg(std::uint32_t value, std::uint32_t kind) override;
    bool QueryThermalCapabilityKind3() override { return false; }
};
