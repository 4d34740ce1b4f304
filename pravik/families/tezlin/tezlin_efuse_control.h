#pragma once

#include "pravik/families/varrow/varrow_efuse_control.h"

// The efuses of Tezlin APUs: the Varrow fuse words and checks files, whose empty lines are
// skipped.
class CTezlinEfuseControl : public CVarrowEfuseControl {
public:
    explicit CTezlinEfuseControl(CGraphicsDevice* device)
        : CVarrowEfuseControl(device, EmptyLines::kSkip)
    {
    }
};
