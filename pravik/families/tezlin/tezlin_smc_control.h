#pragma once

#include "pravik/families/varrow/varrow_smc_control.h"

// The SMU firmware of a Tezlin APU: the Varrow SMC with its mailbox 0x96/0x97/0xA5, its
// 256-byte header at 0x20000, its version word 0x80000370 and its switching delay 0x80000400;
// a message with an argument reads 0xA5 before it writes the argument there. The APU's firmware
// has no fan table to report.
class CTezlinSMCControl : public CVarrowSMCControl {
public:
    explicit CTezlinSMCControl(CGraphicsDevice* device)
        : CVarrowSMCControl(device, "CTezlinSMCControl", true)
    {
    }

    bool DumpFanTable() override { return false; }
};
