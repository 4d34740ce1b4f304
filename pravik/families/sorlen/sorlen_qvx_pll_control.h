#pragma once

#include <cstdint>

#include "pravik/families/shared/high_low_upll_control.h"
#include "pravik/families/sorlen/upll_454_sequence.h"

// The UPLL of the Sorlen parts other than the Ilvar ones: the Fennic PLL of 454-456 (feedback
// divider with 14 fraction bits, the same programming sequence) with high-time/low-time post
// dividers of at most 32 in 455. No spread spectrum.
class CSorlenQVXPLLControl : public CHighLowUPLLControl {
public:
    // Reads the PLL's dividers into the object.
    explicit CSorlenQVXPLLControl(CGraphicsDevice* device);

    bool UpdateUPLL(std::uint32_t updateAsic) override;
    // A PLL already in bypass only goes to sleep.
    bool TurnOffUPLL() override;

protected:
    std::uint32_t HeldVCO() const override;
    std::uint32_t FeedbackFor(std::uint32_t vco) const override;

private:
    CUpll454Sequence m_sequence;
};
