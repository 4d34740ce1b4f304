#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// The system management controller of a device: mailbox, RAM, monitors, TDP limits.
class CSMCControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    // The controller's microcode version; false in the base.
    virtual bool GetUcodeVersion(std::uint32_t* /*major*/, std::uint32_t* /*minor*/)
    {
        return false;
    }
};
