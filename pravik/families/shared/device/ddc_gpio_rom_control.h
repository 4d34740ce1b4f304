#pragma once

#include <cstdint>

#include "pravik/device/controls/rom_control.h"

// The layer of the family ROM controls that holds the general-purpose registers (dword
// indices) of the DDC line whose EEPROM is selected: data A, enable EN, mask MASK and input Y.
// Nothing builds it alone.
class CMekkoRomControl : public CRomControl {
public:
    using CRomControl::CRomControl;

protected:
    std::uint32_t m_ddcData = 0;
    std::uint32_t m_ddcEnable = 0;
    std::uint32_t m_ddcMask = 0;
    std::uint32_t m_ddcInput = 0;
};
