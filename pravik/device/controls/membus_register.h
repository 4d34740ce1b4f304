#pragma once

#include "pravik/device/controls/power_management_control.h"

// The memory bus's indirect register "MEMBUS": dword 0 at RCU-indirect 0x4F0 (MEM_ADDR bits
// 15:0, TSIZE 23:16, W_R 31:24), dword 1 at 0x4F4 (DATA).
class CRegisterFRIBBLE : public CPowerManagementControl::CRegister {
public:
    explicit CRegisterFRIBBLE(CGraphicsDevice* device);

    bool Read() override;
    bool Write() override;
};
