#pragma once

#include <cstdint>

#include "pravik/families/sorlen/sorlen_pcie_control.h"

// The PCIe link control of the Farvale GPUs: the Sorlen control, with debug status item 3 (the
// link's data rate, 1 or 2) from bit 0 of port register 0x50 and no item 4.
class CFVPCIEControl : public CSorlenPCIEControl {
public:
    using CSorlenPCIEControl::CSorlenPCIEControl;

    bool GetDebugStatus(std::uint32_t code, std::uint32_t* value) override;
};
