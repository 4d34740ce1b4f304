#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pravik/families/glent/glent_thermal_control.h"

// The thermal control of the Calvik APUs. Sensors 0-6, 9-15 and 17-23 are the three TCEN
// blocks of the TCC window (0x00, 0x40, 0x80), 25-27 the thermal-trip codes of entities 1-3
// (TCC 0x389, 0x38B, 0x38D), 8 the remote temperature of the SMU and 38, 39, 44 SMU sensors.
// The BAPM parameters come from the SMU and the HTC register (D18F3x64). The first SMU sensor
// reading sets the TMON power-down disable bit (18) of the SMU's thermal control for good.
class CCalvikThermalControl : public CGlentThermalControl {
public:
    explicit CCalvikThermalControl(CGraphicsDevice* device);

    // The SMU's remote temperature code, range set.
    double GetRemoteTemperature() override;
    std::uint32_t GetThermalSensorCount() override { return 7; }
    bool QueryThermalSensor(std::uint32_t sensor) override;
    double GetThermalSensorReading(std::uint32_t sensor) override;
    // Parameter ids 3-5, 7-9, 14, 16-19.
    bool IsThermalBAPMEntitySupported(std::uint32_t id) override;
    // Thermal entities 0-3.
    bool IsThermalBAPMParameterSupported(std::uint32_t entity) override { return entity <= 3; }
    double GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity) override;
    // Items 0-4: the GNB threshold, the global maximum and the thermal trip.
    bool GetThermalInfo(std::uint16_t item, std::string& name, std::string& value) override;
    // Sets bit 18 of the SMU's thermal control once.
    virtual void CheckTMONPowerDownDisable();

protected:
    // What differs between the Calvik and Moxen APUs: the class name of the texts and the SMU
    // addresses of the remote temperature and the thermal control.
    struct SmuLayout {
        const char* name;
        std::uint32_t remoteTemperature;
        std::uint32_t thermalControl;
    };

    CCalvikThermalControl(CGraphicsDevice* device, const SmuLayout& layout);

    // The reading of a TCEN, thermal-trip or remote sensor; none for another id.
    std::optional<double> ReadTccOrRemoteSensor(std::uint32_t sensor);
    // The HTC parameters 16-19, each after its Debug line "<prefix><field>"; none for another id.
    std::optional<double> ReadHtcParameter(std::uint32_t id, const char* prefix);
    // The register whose bits 23:16 give the GNB temperature threshold.
    virtual std::uint32_t ReadThermalThreshold();
    // Throws std::runtime_error "<name>::GetThermalSensorReading() - thermal sensor id not
    // recognized".
    [[noreturn]] void RefuseSensor() const;

    const SmuLayout& Layout() const { return m_layout; }

private:
    SmuLayout m_layout;
    bool m_bTMONPowerDownDisabled = false;
};
