#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The VTMM monitor chip reached over one of the device's I2C lines.
class CVTMMControl : public CDeviceControl {
public:
    static constexpr std::int32_t kNoLine = -1;

    using CDeviceControl::CDeviceControl;

protected:
    std::int32_t m_nLine = kNoLine;
    bool m_bInitialized = false;
    double m_firstReading = 0.0;
    double m_secondReading = 0.0;
};
