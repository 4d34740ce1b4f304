#pragma once

#include <cstdint>

// One regulator of one rail: sets and reads its output in volts, finds out whether the chip is
// there, and lists its settable levels. The owner keeps a driver only when Detect answers
// true and deletes it through this interface.
class CGenericVoltageControl {
public:
    // The most entries a driver's list has: a caller's list buffer holds this many.
    static constexpr std::uint32_t kMaxVoltageListEntries = 255;

    CGenericVoltageControl() = default;
    virtual ~CGenericVoltageControl() = default;

    CGenericVoltageControl(const CGenericVoltageControl&) = delete;
    CGenericVoltageControl& operator=(const CGenericVoltageControl&) = delete;

    virtual bool SetVolt(double volts) = 0;
    virtual bool GetVolt(double* volts) = 0;
    virtual bool Detect() = 0;
    // The settable levels in millivolts from millivolts[0] on, at most kMaxVoltageListEntries;
    // false, with nothing written, where the driver has no list.
    virtual bool GetVoltageList(std::uint32_t* /*millivolts*/, std::uint32_t* /*count*/)
    {
        return false;
    }
};
