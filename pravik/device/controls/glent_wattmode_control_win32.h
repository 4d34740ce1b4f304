#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "pravik/device/controls/wattmode_control.h"

// The power-state control of an APU whose power states the display driver runs: the mode is
// read and changed through the driver, while the DPM operations go to the family's in-library
// control, which this one owns (may be null). Building it brings the driver's copy of the
// power-state table into the device's table.
class CGlentWattmodeControlWin32 : public CWattmodeControl {
public:
    CGlentWattmodeControlWin32(CGraphicsDevice* device, std::unique_ptr<CWattmodeControl> inner);
    ~CGlentWattmodeControlWin32() override;

    bool GetWMMode(std::uint32_t* mode) override;
    // Switches the driver to the mode and restarts its power-state handling.
    bool SetWMMode(std::uint32_t mode) override;
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                           std::uint32_t detail) override;
    void DumpWattmodeTable(std::ostream& stream) override;
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) override;
    std::uint32_t UnForceDPMState(std::uint32_t domain) override;
    std::uint32_t IsForcedDPMState(std::uint32_t domain) override;
    std::uint32_t GetDPMStatus(std::uint32_t domain) override;
    bool IsDPMEnabled(std::uint32_t domain) override;
    bool EnableDPM(std::uint32_t domain, bool enable) override;
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override;
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override;
    bool IsDPMDomainSupported(std::uint32_t domain) override;
    bool SetDpmStateActive(std::uint32_t domain, std::uint32_t state, bool active) override;
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t state, char* buffer,
                                std::uint32_t size) override;
    bool IsDpmStateActive(std::uint32_t domain, std::uint32_t state) override;

private:
    // Imports the driver's copy of the table into the device's table.
    void ImportDriverTable();
    // The inner control's answer, or absent without one.
    template <class Result, class Operation>
    Result Forward(Result absent, Operation operation);

    std::unique_ptr<CWattmodeControl> m_pInner;
};
