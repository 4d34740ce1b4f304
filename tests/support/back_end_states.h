#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pravik/powerstate/hardwaremanager.h"
#include "pravik/powerstate/processwmtables.h"

namespace pravik::test {

// The manager's table entries read into whole states with back-end parts of the size; gtest
// failures for an entry that does not answer 1.
using PowerStates = std::vector<std::vector<std::uint8_t>>;
void ReadBackEndStates(ZYM_HwMgr* hwMgr, std::uint32_t backEndSize, PowerStates& states);
ZYM_PowerState* StateIn(PowerStates& states, std::size_t index);

}  // namespace pravik::test
