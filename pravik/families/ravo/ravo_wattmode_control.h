#pragma once

#include <cstdint>
#include <ostream>

#include "pravik/families/shared/power/domain_zero_wattmode_control.h"

// The power-state control of the Halvo chips: a mode is applied by setting the VDDC and the
// clocks of the power-state table's mode through the device's voltage and clock controls, and
// its number kept in bits 7:0 of the scratch register (bit 31 marks a mode applied). The chip's
// own DPM has three clock profiles in domain 0, switched on and off in GENERAL_PWRMGT; it
// cannot be forced (2) and reports no status.
class CRavoWattmodeControl : public CDomainZeroWattmodeControl {
public:
    explicit CRavoWattmodeControl(CGraphicsDevice* device);

    bool GetWMMode(std::uint32_t* mode) override;
    // True also for a mode whose table values are 0 (nothing changes); false when a control it
    // needs is missing or refuses the mode's voltage or clocks.
    bool SetWMMode(std::uint32_t mode) override;
    // The mode's text alone, without the table on the Debug stream.
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                           std::uint32_t detail) override;
    bool QueryDPMStatusReport(char* buffer, std::uint32_t size, std::uint32_t detail) override;
    // True for every domain.
    bool EnableDPM(std::uint32_t domain, bool enable) override;

private:
    std::uint32_t ForceDomainState(std::uint32_t state) override;
    std::uint32_t UnForceDomainState() override;
    // 1 while DPM is on.
    std::uint32_t IsDomainStateForced() override;
    std::uint32_t DomainStatus() override;
};

// The mode in bits 7:0 of the device's scratch register (the Ulmar chips' too); false with an
// Error line when the device has none.
bool ReadScratchMode(CGraphicsDevice& device, std::uint32_t* mode);
