#pragma once

#include <cstdint>

#include "pravik/families/shared/smc/smc_dpm_domains.h"

class CGraphicsDevice;

// A power-state control (Control, built with the device) whose DPM operations are those of the
// SMC firmware over the layout's numbered domains.
template <class Control>
class CSmcDpmWattmodeControl : public Control {
public:
    CSmcDpmWattmodeControl(CGraphicsDevice* device, const SmcDpmLayout& layout)
        : Control(device), m_dpm(device, layout)
    {
    }

    // A report of the layout's domains in its order: ON or OFF, then their levels.
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t /*detail*/) override
    {
        return m_dpm.QueryDPMStatusReport(buffer, size);
    }
    // The level counted from the lowest active level; 2 for a domain without a force message.
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t level) override
    {
        return m_dpm.ForceDPMState(domain, level);
    }
    std::uint32_t UnForceDPMState(std::uint32_t domain) override
    {
        return m_dpm.UnForceDPMState(domain);
    }
    std::uint32_t IsForcedDPMState(std::uint32_t domain) override
    {
        return m_dpm.IsForcedDPMState(domain);
    }
    std::uint32_t GetDPMStatus(std::uint32_t domain) override { return m_dpm.GetDPMStatus(domain); }
    bool IsDPMEnabled(std::uint32_t domain) override { return m_dpm.IsDPMEnabled(domain); }
    bool EnableDPM(std::uint32_t domain, bool enable) override
    {
        return m_dpm.EnableDPM(domain, enable);
    }
    // Of domain 2, the last level whose voltage is the current VID's.
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override
    {
        return m_dpm.GetCurrentDPMState(domain);
    }
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override
    {
        return m_dpm.GetMaxNumDPMStates(domain);
    }
    bool IsDPMDomainSupported(std::uint32_t domain) override
    {
        return m_dpm.IsDPMDomainSupported(domain);
    }
    // Domains with a forced bit take a new mask; the others can only activate a level (that
    // level alone).
    bool SetDpmStateActive(std::uint32_t domain, std::uint32_t level, bool active) override
    {
        return m_dpm.SetDpmStateActive(domain, level, active);
    }
    bool IsDpmStateActive(std::uint32_t domain, std::uint32_t level) override
    {
        return m_dpm.IsDpmStateActive(domain, level);
    }
    // The level's clock in MHz ("%.02f"; QVX both its clocks), domain 2 its voltage in volts
    // ("%.03f"), a link value as a number.
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t level, char* buffer,
                                std::uint32_t size) override
    {
        return m_dpm.GetDPMStateDescription(domain, level, buffer, size);
    }

protected:
    CSmcDpmDomains m_dpm;
};
