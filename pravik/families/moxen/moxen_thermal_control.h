#pragma once

#include <cstdint>

#include "pravik/families/calvik/calvik_thermal_control.h"

// The thermal control of the Moxen APUs: the Calvik TCEN and thermal-trip sensors, the remote
// temperature at SMU 0x3F510, no SMU sensors. Its BAPM parameters are fixed numbers apart from
// the HTC ones, and the GNB threshold lies in SMU 0xC2100028.
class CMoxenThermalControl : public CCalvikThermalControl {
public:
    explicit CMoxenThermalControl(CGraphicsDevice* device);

    bool QueryThermalSensor(std::uint32_t sensor) override;
    double GetThermalSensorReading(std::uint32_t sensor) override;
    // Parameter ids 1-3, 5-9, 11, 12 and 15-26.
    bool IsThermalBAPMEntitySupported(std::uint32_t id) override;
    // Thermal entities 1-3.
    bool IsThermalBAPMParameterSupported(std::uint32_t entity) override
    {
        return entity >= 1 && entity <= 3;
    }
    double GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity) override;
    // Kind 0 unsigned, 1 signed with eight fraction bits, 2 unsigned with eight fraction bits;
    // another kind 0.0 with a Debug line.
    double ConvertSMUReg(std::uint32_t value, std::uint32_t kind) override;

protected:
    // A later APU's control: the texts under its class name.
    CMoxenThermalControl(CGraphicsDevice* device, const char* name);

    std::uint32_t ReadThermalThreshold() override;
};
