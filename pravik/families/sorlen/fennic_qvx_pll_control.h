#pragma once

#include "pravik/families/sorlen/upll_454_control.h"

// The UPLL of the Fennic (Ilvar) parts: the 454-456 PLL with a feedback divider of 14 fraction
// bits and one post divider of 1 to 126 per clock, with spread spectrum. The maximum VCO has
// the minimum as its floor.
class CFennicQVXPLLControl : public CUpll454Control {
public:
    explicit CFennicQVXPLLControl(CGraphicsDevice* device);
};
