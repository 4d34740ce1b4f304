#pragma once

#include <cstdint>

#include "pravik/device/controls/pcie_control.h"

namespace pravik::test {

// A PCIe control of a gen 1 link: a back end asks it for the link-speed capabilities.
class CGen1PcieLink : public CPCIEControl {
public:
    using CPCIEControl::CPCIEControl;
    bool GetDebugStatus(std::uint32_t, std::uint32_t* value) override
    {
        *value = 0;
        return true;
    }
    std::uint32_t SetDebugControl(std::uint32_t, std::uint32_t) override { return 1; }
    std::uint32_t ReadPCIEIndReg(std::uint32_t) override { return 0; }
    void WritePCIEIndReg(std::uint32_t, std::uint32_t) override {}
    std::uint32_t ReadPCIEPortReg(std::uint32_t) override { return 0; }
    void WritePCIEPortReg(std::uint32_t, std::uint32_t) override {}
};

}  // namespace pravik::test
