#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/device/controls/device_control.h"

// Power-state modes and DPM levels of a device. A DPM domain is a number (0 the engine clock,
// the families number the others), a DPM state a level within it. The status codes of the DPM
// operations are the families'. The base refuses what a family does not supply (false, output
// untouched); the order of the operations is fixed.
class CWattmodeControl : public CDeviceControl {
public:
    using CDeviceControl::CDeviceControl;

    virtual bool GetWMMode(std::uint32_t* mode) = 0;
    virtual bool SetWMMode(std::uint32_t mode) = 0;
    // The mode's text at a detail level (that of the power-state table's QueryWMMode).
    virtual bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                                   std::uint32_t detail) = 0;
    virtual void DumpWattmodeTable(std::ostream& stream) = 0;
    virtual bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) = 0;
    virtual std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) = 0;
    virtual std::uint32_t UnForceDPMState(std::uint32_t domain) = 0;
    virtual std::uint32_t IsForcedDPMState(std::uint32_t domain) = 0;
    virtual std::uint32_t GetDPMStatus(std::uint32_t domain) = 0;
    virtual bool GetDPMDomainState(std::uint32_t /*domain*/, std::uint32_t* /*value*/)
    {
        return false;
    }
    virtual bool IsDPMEnabled(std::uint32_t domain) = 0;
    virtual bool EnableDPM(std::uint32_t domain, bool enable) = 0;
    virtual std::uint32_t GetCurrentDPMState(std::uint32_t domain) = 0;
    virtual std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) = 0;
    virtual bool IsDPMDomainSupported(std::uint32_t /*domain*/) { return false; }
    virtual bool SetDpmStateActive(std::uint32_t /*domain*/, std::uint32_t /*state*/,
                                   bool /*active*/)
    {
        return false;
    }
    virtual bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t state, char* buffer,
                                        std::uint32_t size) = 0;
    virtual bool ApplyStateAdjustRules(std::uint32_t /*mode*/) { return false; }
    // The counts of the patched states, of the states appended from the primary states' levels
    // and of those appended from the patched states' levels.
    virtual bool ApplyStateUniqueAdjustRules(std::uint32_t /*mode*/, std::uint32_t* /*adjusted*/,
                                             std::uint32_t* /*fromPrimary*/,
                                             std::uint32_t* /*fromAdjusted*/)
    {
        return false;
    }
    virtual bool IsSMCUcodeOverrideSupported() { return false; }
    virtual bool OverrideSMCUcode(const char* /*file*/) { return false; }
    virtual bool OverrideSMCUcodeFromBinFile(const char* /*file*/) { return false; }
    // Whether the memory-controller microcode of the power-state library is in use.
    virtual bool MCUcodeInUse();
    // Loads that microcode.
    virtual bool LoadWMLibMcUcode();
    virtual bool OverrideMCUcode(const char* /*file*/) { return false; }
    // Keeps the flags, which the control never reads itself; returns them.
    virtual std::uint8_t SetWattmodeModeFlags(std::uint8_t flags);
    virtual std::uint8_t GetWattmodeModeFlags();
    virtual bool QueryInferredStatesGeneration() { return false; }
    // Whether the state is one of the domain's GetMaxNumDPMStates.
    virtual bool IsDpmStateActive(std::uint32_t domain, std::uint32_t state);
    virtual bool OverrideParam(std::uint32_t /*parameter*/) { return false; }

protected:
    std::uint8_t m_modeFlags = 0;
};
