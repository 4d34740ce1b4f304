#pragma once

#include <cstdint>

#include "pravik/board/regulators/vid_volt.h"

// The GPIO VID regulator of the Fasko boards: four VID pins driven through GENERAL_PWRMGT
// (390) and LOW_VID_LOWER_GPIO_CNTL (457) and read back from the GPIO input register 1513,
// with a fixed table of sixteen voltages from 1.258 V down to 0.953 V. A VID change ends with
// a rewrite of register 390 and the pins' enable bits written to register 452.
class CVIDVoltFasko : public CVIDVolt {
public:
    explicit CVIDVoltFasko(CRegAccess* access);

    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count,
                        std::uint32_t voltageId) override;
    using CVIDVolt::GetVoltageList;

protected:
    void FinishVIDWrite() override;
};
