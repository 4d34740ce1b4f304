#pragma once

#include <cstdint>

#include "pravik/families/shared/pcie/pcie_link_control.h"

// The PCIe link control of the Ravo family's later discrete chips: the Ravo control with its
// own link-width modes (2 as well) and counters (PCIE registers 15 and 14, reset through the
// field of register 18).
class CPCIEControlUlmar : public CPCIEControlRavo {
public:
    using CPCIEControlRavo::CPCIEControlRavo;

    bool SetLinkSpeed(std::uint32_t speed) override;
    bool SetLinkWidth(std::uint32_t lanes, std::uint32_t mode) override;
    std::uint32_t GetPCIECounter0() override;
    std::uint32_t GetPCIECounter1() override;
    bool ResetPCIECounters() override;
};
