#pragma once

#include <cstdint>
#include <vector>

#include "pravik/device/controls/pcie_control.h"

// The PCIe link control of the Ravo chips: the GPU's indirect PCIE and port register spaces
// (index/data pairs 12/13 and 14/15), the debug status and control items, the link width
// (requested through the port's width control, the GPU answering configuration reads again
// once the link has retrained), link width and speed from the PCI Express capability, two
// event counters and ASPM (L0s, L1) on the GPU's functions and the bridge above them.
class CPCIEControlRavo : public CPCIEControl {
public:
    // Bits of the ASPM status mask.
    static constexpr std::uint32_t kBridgeL0s = 1u << 0;
    static constexpr std::uint32_t kEndpointL0s = 1u << 1;
    static constexpr std::uint32_t kL1 = 1u << 2;
    static constexpr std::uint32_t kCapabilityFailed = 1u << 3;

    using CPCIEControl::CPCIEControl;

    bool GetDebugStatus(std::uint32_t code, std::uint32_t* value) override;
    std::uint32_t SetDebugControl(std::uint32_t code, std::uint32_t value) override;
    std::uint32_t ReadPCIEIndReg(std::uint32_t reg) override;
    void WritePCIEIndReg(std::uint32_t reg, std::uint32_t value) override;
    std::uint32_t ReadPCIEPortReg(std::uint32_t reg) override;
    void WritePCIEPortReg(std::uint32_t reg, std::uint32_t value) override;
    virtual bool SetLinkSpeed(std::uint32_t speed);
    // Modes 0 and 1; false for another mode or when the link does not come back.
    virtual bool SetLinkWidth(std::uint32_t lanes, std::uint32_t mode);
    // Throw std::range_error when the GPU's function or its capability is not there.
    virtual std::uint32_t GetLinkWidth();
    virtual std::uint32_t GetLinkSpeed();
    virtual std::uint32_t GetPCIECounter0();
    virtual std::uint32_t GetPCIECounter1();
    virtual bool ResetPCIECounters();
    virtual std::uint32_t GetASPMStatus();
    virtual bool SetASPMStatus(std::uint32_t mask);

protected:
    // The width code of a lane count: 0, 2, 4, 8, 12, 16 lanes to 0, 2-6, any other to 1.
    static std::uint32_t WidthCode(std::uint32_t lanes);
    // A register behind the index/data pair at the index register (dword index), with the pair
    // held and the index read back.
    std::uint32_t ReadIndirect(std::uint32_t indexRegister, std::uint32_t reg);
    void WriteIndirect(std::uint32_t indexRegister, std::uint32_t reg, std::uint32_t value);
    // L1 is switched on at the bridge before the GPU's functions (and off after them); false:
    // the functions first either way.
    virtual bool EnablesL1UpstreamFirst() const { return false; }
    // Writes the width control value and triggers the reconfiguration, then waits for the GPU.
    bool RequestWidth(std::uint32_t control, std::uint32_t identity);
    bool WaitForIdentity(std::uint32_t identity);

private:
    std::uint32_t LatchedCounter(std::uint32_t selectShift, std::uint32_t event,
                                 std::uint32_t counterRegister);
    // The GPU's function and the further functions of its PCI device.
    std::vector<pravik::CPCIDevice*> Endpoints(pravik::CPCIDevice* function);
    pravik::CPCIDevice* RequireFunction();

    // Held while either index/data pair is in use.
    bool m_bIndexBusy = false;
};
