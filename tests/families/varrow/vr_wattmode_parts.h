#pragma once

#include <cstdint>

#include "pravik/device/wattmode_table.h"
#include "pravik/families/varrow/varrow_wattmode_control.h"
#include "tests/families/varrow/varrow_board.h"

// The started Varrow device's wattmode control and table, and the outputs of a clock setting.
namespace pravik::test {

inline CVarrowWattmodeControl& VarrowWattmodeControl()
{
    return dynamic_cast<CVarrowWattmodeControl&>(*VarrowBoard::Device().GetWattmodeControl());
}

inline CWattmodeTable& VarrowWattmodeTable()
{
    return *VarrowBoard::Device().GetWattmodeTable();
}

// What an output of SetClocks holds until the control writes it.
inline constexpr std::uint32_t kVrClockUntouched = 7;

// The engine and memory clocks SetClocks gives back.
struct VrClockOutputs {
    std::uint32_t engine = kVrClockUntouched;
    std::uint32_t memory = kVrClockUntouched;
};

}  // namespace pravik::test
