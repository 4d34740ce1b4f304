#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/glent/glent_thermal_control.h"

// The thermal control of the Hobrin APUs: only the GNB temperature (sensor 8); the TCC window
// is not served.
class CHobrinThermalControl : public CGlentThermalControl {
public:
    using CGlentThermalControl::CGlentThermalControl;

    std::uint32_t GetThermalSensorCount() override { return 1; }
    bool QueryThermalSensor(std::uint32_t sensor) override { return sensor == kGnbSensor; }
    double GetThermalSensorReading(std::uint32_t sensor) override;
    // Items 0-2 the GNB limits, 3 the GNB temperature as the global maximum.
    bool GetThermalInfo(std::uint16_t item, std::string& name, std::string& value) override;
    // An Error line, 0.
    std::uint32_t ReadTCC(std::uint32_t offset) override;
    // An Error line, nothing written.
    void WriteTCC(std::uint32_t offset, std::uint32_t data) override;
};
