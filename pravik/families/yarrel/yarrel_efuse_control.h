#pragma once

#include "pravik/families/tezlin/tezlin_efuse_control.h"

// The efuses of the Yarrel APU: the Tezlin fuse words (SMU 0xC0100000 + 4 x word) and checks
// files.
class CYarrelEfuseControl : public CTezlinEfuseControl {
public:
    using CTezlinEfuseControl::CTezlinEfuseControl;
};
