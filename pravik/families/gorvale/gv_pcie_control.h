#pragma once

#include <cstdint>

#include "pravik/families/farvale/fv_pcie_control.h"

// The PCIe link control of the Gorvale GPUs: the Farvale control, with link speed changes to
// generations 1 to 3 from the GPU's side (port registers 0xA4 and 0xB5, and the target link
// speed of both ends of the link), and link-width mode 2 that widens the link with the
// up-configuration field of 0xA2 held below fully enabled.
class CGVPCIEControl : public CFVPCIEControl {
public:
    using CFVPCIEControl::CFVPCIEControl;

    // False for a generation outside 1-3. Throws std::runtime_error when either end of the link
    // has no PCI Express capability.
    bool SetLinkSpeed(std::uint32_t gen) override;
    bool SetLinkWidth(std::uint32_t lanes, std::uint32_t method) override;

private:
    // Enables the generation at the GPU and prepares the speed control; the value to request
    // the change with.
    std::uint32_t PrepareSpeedChange(std::uint32_t gen);
    // Polls the current speed code; the last value of the speed control.
    std::uint32_t AwaitSpeedCode(std::uint32_t code, bool* reached);
};
