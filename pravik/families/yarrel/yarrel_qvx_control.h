#pragma once

#include "pravik/families/tezlin/tezlin_qvx_control.h"

// The video decoder's status of the Yarrel APU: the Tezlin decoder's, powered off while bit 2
// of SMU 0xC020029C is set.
class CYarrelQVXControl : public CTezlinQVXControl {
public:
    using CTezlinQVXControl::CTezlinQVXControl;
};
