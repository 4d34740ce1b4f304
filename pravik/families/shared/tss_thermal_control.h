#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "pravik/board/i2c_thermal_control.h"
#include "pravik/families/shared/tss_fan_control.h"

// A thermal control whose fan is the board's I2C sensor chip's or the GPU's own controller
// (CTSSFanControl), and whose on-die sensors have positions. The family tells which fan is in
// use and fills the positions.
class CTSSThermalControl : public CI2CThermalControl {
public:
    std::uint32_t GetFanSpeedSetting() override;
    // On the GPU's controller a percent above 100 counts as 100 and the duty never goes below
    // the controller's floor.
    bool SetFanSpeedSetting(std::uint32_t percent) override;
    // Restarts the capture.
    void TempMinMaxControl() override;
    double GetTempMin() override;
    double GetTempMax() override;
    // 0, 0 and false for a sensor without a position.
    bool GetSensorLocation(std::uint32_t sensor, double* x, double* y) override;

protected:
    CTSSThermalControl(CGraphicsDevice* device, const TSSFanRegisters& fan, const char* className);

    // The fan operations go to the board's sensor chip.
    virtual bool UsesBoardFan() const = 0;

    CTSSFanControl m_fan;
    std::map<std::uint32_t, std::pair<double, double>> m_sensorLocations;
};
