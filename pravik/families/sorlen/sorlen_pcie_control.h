#pragma once

#include <cstdint>

#include "pravik/families/shared/pcie/pcie_fixed_counter_link_control.h"

// The PCIe link control of the Sorlen and Tamsel devices: the Ulmar control with a link speed
// change between generations 1 and 2, through the GPU's port speed control (port register
// 0xA4) and the target link speed of both ends of the link, and link-width mode 2 only.
class CSorlenPCIEControl : public CPCIEControlUlmar {
public:
    using CPCIEControlUlmar::CPCIEControlUlmar;

    // 2 asks for generation 2, any other speed for generation 1. Throws std::runtime_error when
    // either end of the link has no PCI Express capability.
    bool SetLinkSpeed(std::uint32_t speed) override;
    bool SetLinkWidth(std::uint32_t lanes, std::uint32_t mode) override;

protected:
    // One read-modify-write of the speed control; the value written.
    std::uint32_t ChangeSpeedControl(std::uint32_t clear, std::uint32_t set);
    // Retargets both ends of the link; false with an Error line of the owner's class when one
    // is not in the tree.
    bool SetTargetSpeeds(std::uint32_t target, const char* owner = "CSorlenPCIEControl");
};
