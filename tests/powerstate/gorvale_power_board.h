#pragma once

#include <cstdint>

#include "tests/families/gorvale/gorvale_board.h"

namespace pravik::test {

// The board of the chip with the back end's tables above, GDDR5 memory and its SMC held in
// reset until the back end starts it (or the SMC block parameter given set).
GorvaleBoard GorvalePowerBoard(std::uint16_t deviceId, const char* smcParam = "smc_in_reset");

}  // namespace pravik::test
