#pragma once

#include "pravik/board/regulators/vid_volt.h"

// The GPIO VID regulator of the Jostra boards: pins on GPIO output registers 0x18F and 0x19E,
// read back from register 0x5E9. Construction probes the board revision through bit 18 of
// registers 0x5E6, 0x5E8 and 0x5E9, which selects the table; a VID change ends with a rewrite
// of register 0x18F and the pin mask written to register 0x19C.
class CVIDVoltJostra : public CVIDVolt {
public:
    explicit CVIDVoltJostra(CRegAccess* access);

    bool GetVoltageList(std::uint32_t* millivolts, std::uint32_t* count,
                        std::uint32_t voltageId) override;
    using CVIDVolt::GetVoltageList;

protected:
    void FinishVIDWrite() override;

private:
    bool IsRevision13Board();
};
