#pragma once

#include <cstdint>

#include "pravik/families/farvale/fv_pcie_control.h"

// The PCIe link control of Varrow GPUs: the Farvale control over one index/data pair (0xE/0xF)
// that reaches the PCIE registers at 0x01400000 and the port registers at 0x10010000 (speed
// control 0x100100A4, width control 0x100100A2, training 0x100100A1, link power 0x100100A0).
// Link speed changes go to generations 1 to 3, link widths to 1, 2, 4, 8, 12 or 16 lanes by
// methods 0 and 2; L1 is switched on at the bridge before the GPU's functions.
class CVarrowPCIEControl : public CFVPCIEControl {
public:
    using CFVPCIEControl::CFVPCIEControl;

    std::uint32_t SetDebugControl(std::uint32_t code, std::uint32_t value) override;
    std::uint32_t ReadPCIEIndReg(std::uint32_t reg) override;
    void WritePCIEIndReg(std::uint32_t reg, std::uint32_t value) override;
    std::uint32_t ReadPCIEPortReg(std::uint32_t reg) override;
    void WritePCIEPortReg(std::uint32_t reg, std::uint32_t value) override;
    // False for a generation outside 1-3. Throws std::runtime_error when either end of the link
    // has no PCI Express capability.
    bool SetLinkSpeed(std::uint32_t gen) override;
    // False for method 1, another lane count, or a width the link did not take.
    bool SetLinkWidth(std::uint32_t lanes, std::uint32_t method) override;
    bool ResetPCIECounters() override;

protected:
    bool EnablesL1UpstreamFirst() const override { return true; }

private:
    // Polls the speed code; the last value of the speed control.
    std::uint32_t AwaitSpeedCode(std::uint32_t code, bool* reached);
};
