#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "pravik/board/i2c_thermal_control.h"

// The thermal and fan control of Sorlen GPUs: the board's I2C sensor chip (sensor 37, its
// remote diode) and the GPU's own thermal block: the die sensors (29 and 30 the raw reading of
// 464, 31 to 34 those of 473, 474, 543 and 544 trimmed by the offset in 459, all in 0.5 degree
// counts) and the internal fan controller (duty 475 of 0x86 full scale, mode 477, tachometer
// period 483 in XCLK cycles).
class CSorlenThermalControl : public CI2CThermalControl {
public:
    explicit CSorlenThermalControl(CGraphicsDevice* device);

    // 0 without the internal fan controller or with a tachometer period of 0.
    std::uint32_t GetRPMs() override;
    bool GetManualRPMControl() override;
    // Manual mode saves the controller's mode and sets mode 1; leaving it restores the mode.
    bool SetManualRPMControl(bool manual) override;
    std::uint32_t GetFanSpeedSetting() override;
    // A setting above 100 % is refused and changes nothing.
    bool SetFanSpeedSetting(std::uint32_t percent) override;
    std::uint32_t GetThermalSensorCount() override { return 1; }
    bool QueryThermalSensor(std::uint32_t sensor) override;
    // An unknown sensor reads 0.0 with an Error line.
    double GetThermalSensorReading(std::uint32_t sensor) override;
    bool QueryChipDimension() override { return true; }
    bool GetChipDimension(double* xMin, double* yMin, double* xMax, double* yMax) override;
    bool GetSensorLocation(std::uint32_t sensor, double* x, double* y) override;

    bool HasInternalFanController() const { return m_bInternalFanController; }

private:
    bool m_bInternalFanController = false;
    bool m_bManualRPMControl = false;
    std::uint32_t m_SavedFanMode = 0;
    // The core clock the tachometer counts, 10 kHz units.
    std::uint32_t m_XCLK;
    std::map<std::uint32_t, std::pair<double, double>> m_SensorLocations;
};
