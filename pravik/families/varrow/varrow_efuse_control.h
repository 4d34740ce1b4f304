#pragma once

#include <cstdint>

#include "pravik/families/gorvale/gv_efuse_control.h"

// The efuses of Varrow GPUs: fuse word w is SMC register 0xC0100000 + 4 x w; the checks files
// read and report as the Gorvale ones.
class CVarrowEfuseControl : public CGVEfuseControl {
public:
    using CGVEfuseControl::CGVEfuseControl;

protected:
    using CGVEfuseControl::EmptyLines;

    std::uint32_t ReadFuseWord(std::uint32_t word) override;
};
