#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// Reads the temperatures of a device and drives its fan.
class CThermalControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // Whether the device has the sensor; false in the base.
    virtual bool GetTemperature(std::uint32_t /*sensorId*/) { return false; }
    // The sensor's temperature in degrees Celsius; the base throws std::runtime_error.
    virtual double GetThermalSensorReading(std::uint32_t sensorId);
};
