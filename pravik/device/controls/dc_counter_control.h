#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

// Display-controller performance counters of a device: counters of each enabled controller
// and common counters of one source controller, read from the status bits or, in software-
// counter mode, counted in the control. A controller is an index below the controller count,
// a counter an index below the counter count of its kind.
class CDCCounterControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual const std::string* GetCounterName(std::uint32_t counter) = 0;
    virtual bool RefreshCounters(std::uint32_t controller) = 0;
    virtual std::uint32_t ReadCounter(std::uint32_t controller, std::uint32_t counter) = 0;
    virtual bool ResetCounter(std::uint32_t controller) = 0;
    virtual bool EnableCounter(std::uint32_t controller, bool enable) = 0;
    virtual std::uint32_t GetCounterStatus(std::uint32_t controller) = 0;
    virtual const std::string* GetCommonCounterName(std::uint32_t counter) = 0;
    virtual bool RefreshCommonCounters() = 0;
    virtual std::uint32_t ReadCommonCounter(std::uint32_t counter) = 0;
    virtual bool ResetCommonCounter() = 0;
    virtual bool EnableCommonCounter(bool enable) = 0;
    virtual bool GetCommonCounterStatus() = 0;
    virtual bool SetSWCounterStatus(bool status) = 0;
    virtual std::uint8_t GetSWCounterStatus() { return m_swCounterStatus; }
    virtual std::uint8_t GetCommonCounterSourceSelSupport()
    {
        return m_commonCounterSourceSelSupport;
    }
    virtual bool SetCommonCounterSource(std::uint32_t controller) = 0;
    virtual bool SetCommonCounterUrgentOnly(bool urgentOnly) = 0;
    virtual std::uint32_t GetCommonCounterUrgentOnly() = 0;

    std::uint32_t GetCommonCounterCount() const { return m_numCommonCounters; }
    std::uint32_t GetCounterCount() const { return m_numCounters; }
    std::uint32_t GetControllerCount() const { return m_numControllers; }

protected:
    std::uint32_t m_numCommonCounters = 0;
    std::uint32_t m_numCounters = 0;
    std::uint32_t m_numControllers = 0;
    std::uint8_t m_swCounterStatus = 0;
    std::uint8_t m_commonCounterSourceSelSupport = 0;
};
