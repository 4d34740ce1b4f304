#pragma once

#include <array>
#include <cstdint>
#include <ostream>

#include "pravik/device/controls/wattmode_control.h"

// Where a family keeps its DPM switch and its current DPM state.
struct DomainZeroDPMLayout {
    std::uint32_t generalPowerManagement;  // bit 0 enables DPM
    std::uint32_t stateRegister;           // holds the current state in a field
    unsigned stateLow;
    unsigned stateWidth;
};

// The power-state controls of the first generation (Sorlen, Ulmar, Halvo): the device's
// power-state table queried and dumped, and DPM on domain 0 only, with three states (0 Low,
// 1 Medium, 2 High); another domain has none (false, 0, nothing written; 2 from the force and
// status operations). The DPM results of domain 0 are the family's: 0 success (or yes),
// 1 failure (or no), 2 refused.
class CDomainZeroWattmodeControl : public CWattmodeControl {
public:
    static constexpr std::uint32_t kDPMDomain = 0;
    static constexpr std::uint32_t kDPMStates = 3;

    CDomainZeroWattmodeControl(CGraphicsDevice* device, const DomainZeroDPMLayout& layout);

    // The mode's text from the device's power-state table, after the table is dumped to the
    // Debug stream; false without a table.
    bool QueryWattmodeMode(char* buffer, std::uint32_t size, std::uint32_t mode,
                           std::uint32_t detail) override;
    // The device's power-state table; nothing without a table.
    void DumpWattmodeTable(std::ostream& stream) override;
    std::uint32_t ForceDPMState(std::uint32_t domain, std::uint32_t state) override;
    std::uint32_t UnForceDPMState(std::uint32_t domain) override;
    std::uint32_t IsForcedDPMState(std::uint32_t domain) override;
    std::uint32_t GetDPMStatus(std::uint32_t domain) override;
    bool IsDPMEnabled(std::uint32_t domain) override;
    bool EnableDPM(std::uint32_t domain, bool enable) override;
    std::uint32_t GetCurrentDPMState(std::uint32_t domain) override;
    std::uint32_t GetMaxNumDPMStates(std::uint32_t domain) override;
    // "Low", "Medium" or "High", cut to size - 1 characters and always terminated (empty for
    // another state).
    bool GetDPMStateDescription(std::uint32_t domain, std::uint32_t state, char* buffer,
                                std::uint32_t size) override;

    // The words of the generation's RLC microcode image, the project's own stand-in: a fixed
    // pattern of distinct words.
    static std::uint32_t RLCImageWord(std::uint32_t index);

protected:
    // The global power-management lines of the DPM reports (ACPI, thermal protection, ...
    // dynamic GFX clock, in the reports' order), each ON or OFF, between blank lines; the
    // families decode the bits their own way.
    static void WriteGlobalPowerControl(std::ostream& report, const std::array<bool, 11>& on);
    // The value's bits under the mask, packed from bit 0 up (a VID of the GPIO pins).
    static std::uint32_t PackMaskedBits(std::uint32_t value, std::uint32_t mask);

private:
    // The force and status operations of domain 0.
    virtual std::uint32_t ForceDomainState(std::uint32_t state) = 0;
    virtual std::uint32_t UnForceDomainState() = 0;
    virtual std::uint32_t IsDomainStateForced() = 0;
    virtual std::uint32_t DomainStatus() = 0;

    DomainZeroDPMLayout m_layout;
};
