#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "pravik/families/shared/thermal/tss_thermal_control.h"

// The thermal and fan control of Tamsel-family GPUs: the board's I2C sensor chip (sensor 37,
// its remote diode) and the GPU's own thermal block: the on-die thermal sensors (29 their
// combined reading, 30 to 34 the single sensors, in 0.5 degree counts; 30 to 34 trimmed by the
// offset in 459), the minimum/maximum capture (463/465), and the internal fan controller (duty
// 475 of the full scale in 476, mode 477, tachometer edges 482 and period 483 in XCLK cycles),
// whose manual mode switches the SMC firmware's fan control off and back on. The internal
// controller is in use on a board without an external fan controller or where bit 0 of 1513
// selects it; otherwise an EMC2103 on the board drives the fan.
class CTamselThermalControl : public CTSSThermalControl {
public:
    static constexpr std::uint32_t kCombinedSensor = 29;
    static constexpr std::uint32_t kRemoteSensor = 37;

    explicit CTamselThermalControl(CGraphicsDevice* device);

    std::uint32_t GetRPMs() override;
    bool GetManualRPMControl() override;
    // Manual mode saves the controller's mode and sets it to manual; leaving it restores the
    // saved mode. The firmware's fan control follows when the firmware has a fan table.
    bool SetManualRPMControl(bool manual) override;
    // Only the internal controller counts edges.
    bool GetFanEdgePerRevolution(std::uint32_t* edges) override;
    // 1 to 8 edges per revolution.
    bool SetFanEdgePerRevolution(std::uint32_t edges) override;
    bool IsTempMinMaxSupported() override { return m_bInternalFanControl; }
    std::uint32_t GetThermalSensorCount() override;
    bool QueryThermalSensor(std::uint32_t sensor) override;
    double GetThermalSensorReading(std::uint32_t sensor) override;
    bool QueryChipDimension() override { return true; }
    // The die spans -100 to 100 percent of its half-size on both axes.
    bool GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax) override;

    std::uint32_t GetXCLK() const { return m_XCLK; }
    bool IsFirmwareFanControlSupported() const { return FirmwareFanControlSupported; }

private:
    bool UsesBoardFan() const override;
    bool FirmwareRunsFan() const override { return FirmwareFanControlSupported; }
    double CombinedReading();
    double SensorReading(std::uint32_t reg);

    // The core clock the tachometer counts, 10 kHz units.
    std::uint32_t m_XCLK;
    bool m_bInternalFanControl = false;
    bool FirmwareFanControlSupported = false;
};
