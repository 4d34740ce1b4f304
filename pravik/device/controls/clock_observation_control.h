#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

// Clock observation of a device: clock output pins and the clock counters the families
// measure with.
class CClockObservationControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool SetCGClockOutputPinControl(std::uint32_t /*control*/, std::uint32_t /*value*/)
    {
        return false;
    }
    virtual bool GetCGOutputClockDescription(std::uint32_t /*pin*/, std::uint32_t /*clock*/,
                                             std::string& /*text*/)
    {
        return false;
    }
    virtual bool QueryCapability() { return false; }
    virtual bool QueryClockCounterCapability() { return false; }
    virtual std::uint32_t GetClockCounterCount() { return 0; }
    // Copies the counter's name into name.
    virtual bool GetClockCounterName(std::uint32_t /*counterId*/, char* /*name*/) { return false; }
    virtual bool GetClockMeasured(std::uint32_t /*counterId*/, std::uint32_t* /*measured*/)
    {
        return false;
    }
};
