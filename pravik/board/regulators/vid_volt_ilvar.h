#pragma once

#include "pravik/board/regulators/vid_volt.h"

// The GPIO VID regulator of the Ilvar boards: four pins on GPIO output register 0x5E7, read
// back from register 0x5E9; a VID change ends with the pin mask written to the enable
// registers 0x5E8 and 0x5E6.
class CVIDVoltIlvar : public CVIDVolt {
public:
    explicit CVIDVoltIlvar(CRegAccess* access);

    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count) override;
    using CVIDVolt::GetVoltageList;

protected:
    void FinishVIDWrite() override;
};
