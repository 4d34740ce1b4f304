#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "pravik/families/moxen/moxen_thermal_control.h"

// The thermal control of the Tezlin APUs: eight TCEN sensors (ids 47-54, TCC words 0-7) and
// their maximum (id 35), no fan. The BAPM parameters are SMU words and the HTC fields of D18F3x64
// and of the SMU. The first sensor reading sets the TMON power-down disable bit of TCON_CONFIG0
// once. The die outline and the sensors' positions on it are known.
class CTezlinThermalControl : public CMoxenThermalControl {
public:
    explicit CTezlinThermalControl(CGraphicsDevice* device);

    // The highest reading of sensors 47-54 (sensor 35).
    double GetRemoteTemperature() override;
    // The fan operations throw std::logic_error.
    std::uint32_t GetRPMs() override;
    bool GetManualRPMControl() override;
    bool SetManualRPMControl(bool manual) override;
    std::uint32_t GetFanSpeedSetting() override;
    bool SetFanSpeedSetting(std::uint32_t percent) override;
    std::uint32_t GetThermalSensorCount() override { return 8; }
    bool QueryThermalSensor(std::uint32_t sensor) override;
    // What the hardware says: a TCEN sensor's valid bit, and for the maximum that of any TCEN
    // sensor; false for another id.
    bool ThermalSensorValid(std::uint32_t sensor) override;
    double GetThermalSensorReading(std::uint32_t sensor) override;
    // Parameter ids 1-3, 10-12, 15-26 and 30-35.
    bool IsThermalBAPMEntitySupported(std::uint32_t id) override;
    // Thermal entities 0-2.
    bool IsThermalBAPMParameterSupported(std::uint32_t entity) override { return entity <= 2; }
    double GetThermalBAPMParameter(std::uint32_t id, std::uint32_t entity) override;
    // Kind 0 unsigned, 1 signed with eight fraction bits, 2 and 3 unsigned with eight fraction
    // bits; another kind 0.0 with a Debug line.
    double ConvertSMUReg(std::uint32_t value, std::uint32_t kind) override;
    // Items 0-4 of the Moxen control, the thermal-trip identifier naming its TMON.
    bool GetThermalInfo(std::uint16_t item, std::string& name, std::string& value) override;
    bool QueryChipDimension() override { return true; }
    bool GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax) override;
    // Both 0.0 and false for a sensor without a position.
    bool GetSensorLocation(std::uint32_t sensor, double* x, double* y) override;
    bool QueryThermalCapabilityKind3() override { return true; }
    // A failed configuration access of the TCC window throws std::runtime_error.
    std::uint32_t ReadTCC(std::uint32_t offset) override;
    void WriteTCC(std::uint32_t offset, std::uint32_t data) override;
    // Sets the TMON power-down disable bit of TCON_CONFIG0 (bit 1) once.
    void CheckTMONPowerDownDisable() override;
    void CheckTCENPowerDownDisable() override { CheckTMONPowerDownDisable(); }

protected:
    // A later APU's control: the texts under its class name, the remote temperature read as the
    // sensor of that id, the TMON power-down disable bit of its TCON_CONFIG0.
    CTezlinThermalControl(CGraphicsDevice* device, const char* name, std::uint32_t remoteSensor,
                          std::uint32_t tmonPowerDownDisable);

    static bool IsTcenSensor(std::uint32_t sensor);

private:
    // The TCC word of a TCEN sensor, after the TMON power-down is handled.
    std::uint32_t ReadTcenCode(std::uint32_t sensor);

    struct SensorLocation {
        double x;
        double y;
    };

    // The SMU word of a per-entity or fixed parameter; none for another id.
    std::optional<double> ReadSmuParameter(std::uint32_t id, std::uint32_t entity);
    // The HTC fields of the SMU, parameters 21-24; none for another id.
    std::optional<double> ReadLhtcParameter(std::uint32_t id);

    std::map<std::uint32_t, SensorLocation> m_sensorLocations;
    std::uint32_t m_remoteSensor;
    std::uint32_t m_tmonPowerDownDisable;
};
