#include "pravik/families/gorvale/gv_efuse_control.h"

namespace {

constexpr CTamselEfuseControl::CheckStyle kStyle = {".  Please correct them before proceeding!",
                                                    true, true};

}  // namespace

CGVEfuseControl::CGVEfuseControl(CGraphicsDevice* device) : CTamselEfuseControl(device, kStyle) {}
