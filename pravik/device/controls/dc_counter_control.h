#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/controls/device_control.h"

// Display-controller performance counters of a device: counters per controller and common
// counters. A controller is an index below the controller count, a counter one below the count
// of its kind. The order of the operations is fixed.
class CDCCounterControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual const std::string& GetCounterName(std::uint32_t counter) = 0;
    virtual bool RefreshCounters(std::uint32_t controller) = 0;
    virtual std::uint32_t ReadCounter(std::uint32_t controller, std::uint32_t counter) = 0;
    virtual bool ResetCounter(std::uint32_t controller) = 0;
    virtual bool EnableCounter(std::uint32_t controller, bool enable) = 0;
    virtual std::uint32_t GetCounterStatus(std::uint32_t controller) = 0;
    virtual const std::string& GetCommonCounterName(std::uint32_t counter) = 0;
    virtual bool RefreshCommonCounters() = 0;
    virtual std::uint32_t ReadCommonCounter(std::uint32_t counter) = 0;
    virtual bool ResetCommonCounter() = 0;
    virtual bool EnableCommonCounter(bool enable) = 0;
    virtual bool GetCommonCounterStatus() = 0;
    virtual bool SetSWCounterStatus(bool status) = 0;
    // What the family stored, without a hardware access.
    virtual std::uint8_t GetSWCounterStatus() { return m_swCounterStatus; }
    virtual std::uint8_t GetCommonCounterSourceSelSupport()
    {
        return m_commonCounterSourceSelSupport;
    }
    virtual bool SetCommonCounterSource(std::uint32_t source) = 0;
    virtual bool SetCommonCounterUrgentOnly(bool urgentOnly) = 0;
    virtual std::uint32_t GetCommonCounterUrgentOnly() = 0;

    std::uint32_t GetCommonCounterCount() const { return m_commonCounterCount; }
    std::uint32_t GetCounterCountPerController() const { return m_counterCountPerController; }
    std::uint32_t GetControllerCount() const { return m_controllerCount; }

protected:
    // Filled by the family.
    std::uint32_t m_commonCounterCount = 0;
    std::uint32_t m_counterCountPerController = 0;
    std::uint32_t m_controllerCount = 0;
    std::uint8_t m_swCounterStatus = 0;
    std::uint8_t m_commonCounterSourceSelSupport = 0;
};
