#include "pravik/device/controls/qvx_pll_control.h"

bool CQVXPLLControl::SetClocks(std::uint32_t /*vclk*/, std::uint32_t* /*vclkReached*/,
                               std::uint32_t /*dclk*/, std::uint32_t* /*dclkReached*/,
                               std::uint32_t /*flags*/)
{
    return false;
}
