/*
 * Sets up the shared 454 PLL control for this family: the constructor just passes on one constant
 * layout record.
 */
#include "pravik/families/sorlen/sorlen_qvx_pll_control.h"

namespace {

constexpr UPLLLayout kLayout = {
    .className = "CSorlenQVXPLLControl",
    .registers = kUPLL454,
    .postDividers = pravik::upll::PostDividerForm::kHighLow,
    .logsCandidates = true,
    .logsSettings = true,
    .turnOffSkipsBypass = true,
};

}  // namespace

CSorlenQVXPLLControl::CSorlenQVXPLLControl(CGraphicsDevice* device)
    : CUpll454Control(device, kLayout)
{
}
