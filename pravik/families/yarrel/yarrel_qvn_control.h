#pragma once

#include "pravik/families/tezlin/tezlin_qvn_control.h"

// The video encoder's status of the Yarrel APU: the Tezlin encoder's, powered off while bit 1
// of SMU 0xC020029C is set.
class CYarrelQVNControl : public CTezlinQVNControl {
public:
    using CTezlinQVNControl::CTezlinQVNControl;
};
