#pragma once

#include "pravik/families/sorlen/upll_454_control.h"

// The UPLL of the Sorlen parts other than the Ilvar ones: the Fennic PLL of 454-456 with
// high-time/low-time post dividers of at most 32 in 455, every search step logged. No spread
// spectrum; the maximum VCO is stored as given; a PLL already in bypass only goes to sleep at
// turn-off.
class CSorlenQVXPLLControl : public CUpll454Control {
public:
    explicit CSorlenQVXPLLControl(CGraphicsDevice* device);
};
