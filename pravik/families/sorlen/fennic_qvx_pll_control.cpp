/*
 * Configures the shared 454 PLL control through a constant layout; the constructor passes it on
 * and nothing is overridden here.
 */
#include "pravik/families/sorlen/fennic_qvx_pll_control.h"

namespace {

constexpr UPLLLayout kLayout = {
    .className = "CFennicQVXPLLControl",
    .registers = kUPLL454,
    .postDividers = pravik::upll::PostDividerForm::kSingle,
    .spreadSpectrum = true,
    .floorsMaxVCO = true,
    .logsCandidates = true,
};

}  // namespace

CFennicQVXPLLControl::CFennicQVXPLLControl(CGraphicsDevice* device)
    : CUpll454Control(device, kLayout)
{
}
