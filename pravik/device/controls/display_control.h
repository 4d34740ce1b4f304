#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// Display debug status and stutter mode of a device; only the status reaches the hardware.
class CDisplayControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool DisplayGetStatus(std::uint32_t statusId, std::uint32_t* value) = 0;
    virtual std::uint32_t GetDisplayPipes() { return 0; }
    virtual bool QueryStutterMode() { return false; }
    virtual bool GetLegacyStutterModeStatus(std::uint32_t* /*status*/) { return false; }
    virtual void SetLegacyStutterModeControl(std::uint32_t, std::uint32_t) {}
    virtual bool QueryEnhancedStutterMode() { return false; }
    virtual bool GetEnhancedStutterModeStatus(std::uint32_t* /*status*/) { return false; }
    virtual void SetEnhancedStutterModeControl(std::uint32_t, std::uint32_t) {}
};
