#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

// Reads the temperatures of a device and drives its fan. Temperatures are degrees Celsius, fan
// settings percent. The families set the capability flags while they detect their sensors.
class CThermalControl : public CDeviceControl {
public:
    static constexpr std::uint32_t kTSSFuseUnknown = 2;

    using CDeviceControl::CDeviceControl;

    // Brings the control's cached readings up to date; the base keeps none.
    virtual void RefreshThermal() {}
    virtual bool HasThermalDeviceType4() { return m_bHasThermalDeviceType4; }  // an LM64
    virtual bool HasThermalDeviceType6() { return m_bHasThermalDeviceType6; }  // an EMC2103
    virtual bool HasThermalDeviceType5() { return m_bHasThermalDeviceType5; }  // an LM63 or LM64
    virtual bool HasThermalDeviceType7() { return m_bHasThermalDeviceType7; }  // on-die sensors
    // Degrees Celsius of the board's remote sensor.
    virtual double GetRemoteTemperature() = 0;
    virtual bool HasThermalSensor() { return m_bThermalSensor; }
    virtual bool IsThermalControlSupported() { return m_bThermalControlSupported; }
    virtual std::uint32_t GetRPMs() = 0;
    virtual bool GetManualRPMControl() = 0;
    // True while the fan runs at a set duty, not on the chip's automatic curve.
    virtual bool SetManualRPMControl(bool manual) = 0;
    virtual std::uint32_t GetFanSpeedSetting() = 0;
    virtual bool SetFanSpeedSetting(std::uint32_t percent) = 0;
    virtual bool IsFanControlSupported() { return m_bFanControlSupported; }
    // The fan follows the on-die sensors.
    virtual bool HasThermalDeviceType2() { return m_bHasThermalDeviceType2; }
    virtual bool GetFanEdgePerRevolution(std::uint32_t* /*edges*/) { return false; }
    virtual bool SetFanEdgePerRevolution(std::uint32_t /*edges*/) { return false; }
    virtual bool IsTempMinMaxSupported() { return false; }
    virtual void TempMinMaxControl() {}
    virtual double GetTempMin() { return 0.0; }
    virtual double GetTempMax() { return 0.0; }
    virtual std::uint32_t GetThermalSensorCount() { return 0; }
    // Whether the sensor id is served.
    virtual bool QueryThermalSensor(std::uint32_t /*sensor*/) { return false; }
    // The sensor's temperature in degrees Celsius; the base throws std::runtime_error.
    virtual double GetThermalSensorReading(std::uint32_t sensor);
    // Whether the sensor's reading can be trusted (a fused-off sensor is not); the base trusts
    // every sensor.
    virtual bool ThermalSensorValid(std::uint32_t /*sensor*/) { return true; }
    // A thermal BAPM parameter of the power management; the base throws std::runtime_error.
    virtual double GetThermalBAPMParameter(std::uint32_t entity, std::uint32_t parameter);
    virtual bool IsThermalBAPMParameterSupported(std::uint32_t /*parameter*/) { return false; }
    virtual bool IsThermalBAPMEntitySupported(std::uint32_t /*entity*/) { return false; }
    // A raw word of the SMU in the unit of the conversion kind; the base throws
    // std::runtime_error.
    virtual double ConvertSMUReg(std::uint32_t value, std::uint32_t kind);
    // The on-die sensors' fuse: 0 set, 1 not set, 2 unknown (the base knows nothing of it).
    virtual std::uint32_t GetTSSFuseStatus() { return kTSSFuseUnknown; }
    virtual bool QueryThermalControlCapability() { return false; }
    virtual bool QueryThermalCapabilityKind3() { return false; }
    // The information item's name and its value as texts; false for an item the control lacks.
    virtual bool GetThermalInfo(std::uint16_t /*item*/, std::string& /*name*/,
                                std::string& /*value*/)
    {
        return false;
    }
    // Whether the die's size and the sensors' positions on it are known.
    virtual bool QueryChipDimension() { return false; }
    virtual bool GetChipDimension(double* /*xMin*/, double* /*yMin*/, double* /*xMax*/,
                                  double* /*yMax*/)
    {
        return false;
    }
    virtual bool GetSensorLocation(std::uint32_t /*sensor*/, double* /*x*/, double* /*y*/)
    {
        return false;
    }

protected:
    // A sensor outside the chip (an external sensor chip's remote diode) answers.
    bool m_bThermalSensor = false;
    bool m_bThermalControlSupported = false;
    bool m_bFanControlSupported = false;
    bool m_bHasThermalDeviceType2 = false;
    bool m_bHasThermalDeviceType4 = false;
    bool m_bHasThermalDeviceType5 = false;
    bool m_bHasThermalDeviceType6 = false;
    bool m_bHasThermalDeviceType7 = false;
};
