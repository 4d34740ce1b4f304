#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "pravik/board/i2c_thermal_control.h"
#include "pravik/families/shared/thermal/tss_fan_control.h"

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
    // An EMC2103 board chip's state while it runs the fan, else the last switch.
    bool GetManualRPMControl() override;
    // Through the board chip or the GPU's controller (with the firmware's fan control when it
    // is in use); nothing to do when the state stays.
    bool SetManualRPMControl(bool manual) override;

protected:
    CTSSThermalControl(CGraphicsDevice* device, const TSSFanRegisters& fan, const char* className);

    // The fan operations go to the board's sensor chip.
    virtual bool UsesBoardFan() const = 0;
    // Whether the SMC firmware runs the fan while the GPU's controller is not in manual mode.
    virtual bool FirmwareRunsFan() const = 0;
    // The board chip's RPMs when it gives some, else the tachometer's at the core clock (0 above
    // most); without a source an Error line and 0.
    std::uint32_t FanRPMs(std::uint32_t xclk, std::uint32_t most);
    // Thermal control supported; without a fan-capable board chip the GPU's controller runs
    // the fan (the chip's flags cleared; fan control while the GPU has a tachometer). Whether
    // the GPU's controller runs it.
    bool TakeGpuFanWithoutBoardFan();
    // Whether the SMC firmware's fan table names it the fan's controller; false without an SMC
    // control.
    bool FirmwareFanTableSet();
    // A sensor word's bits 23:12 as a signed count of quarter degrees, logged on Warning.
    double QuarterDegreeReading(std::uint32_t word);

    const char* m_className;
    CTSSFanControl m_fan;
    std::map<std::uint32_t, std::pair<double, double>> m_sensorLocations;
};
