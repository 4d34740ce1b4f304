#pragma once

#include <cstdint>

#include "pravik/device/controls/device_control.h"

// Video-decoder status of a device, with the decode-error count the families keep.
class CQVXControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool IsQVXPoweredOff() { return false; }
    // Whether the status operations can be used.
    virtual bool GetQVXStatus() { return false; }
    virtual bool IsQVXActive() { return false; }
    virtual bool IsDecodeErrorDetected() { return false; }
    // The families that keep a decode-error count answer true.
    virtual bool IsDecodeErrorCountSupported() { return false; }
    virtual bool ClearDecodeError() { return true; }
    virtual std::uint8_t IsErrorCountEnabled() { return 0; }
    virtual std::uint32_t GetCounter() { return 0; }
    virtual bool CountDecodeError() { return false; }
    virtual bool ResetCounter() { return false; }
    virtual bool EnableErrorCount(std::uint8_t /*enable*/) { return false; }
};
