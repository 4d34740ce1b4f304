#include "pravik/families/gorvale/gv_efuse_control.h"

namespace {

constexpr const char* kAdvice = ".  Please correct them before proceeding!";
constexpr CTamselEfuseControl::CheckStyle kStyle = {kAdvice, true, true};
constexpr CTamselEfuseControl::CheckStyle kSkippingStyle = {kAdvice, false, true};

}  // namespace

CGVEfuseControl::CGVEfuseControl(CGraphicsDevice* device)
    : CGVEfuseControl(device, EmptyLines::kEnd)
{
}

CGVEfuseControl::CGVEfuseControl(CGraphicsDevice* device, EmptyLines emptyLines)
    : CTamselEfuseControl(device, emptyLines == EmptyLines::kEnd ? kStyle : kSkippingStyle)
{
}
