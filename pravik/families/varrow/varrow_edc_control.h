#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/mcd_edc_control.h"

class CGraphicsDevice;

// The EDC counters of a Varrow GDDR5 memory controller per tile (MCD0 to MCD3, selected through
// the MCD select 0x828 and MC_CONFIG 0x800) on the shared MCD EDC control: the EDC enables and
// replay flags (0-3), two counters that are never latched (4-5) and the eight sequencer
// counters (6-13), latched with the 32-bit counts folded into 64-bit sums once one reaches
// 0xC0000000, and four read and write error rates; the longest MCLK training time the SMU keeps
// (varrow_edc_control_training.cpp); and the outlier tests (CVarrowMcOutlier) by key. The
// injection settings read back as bits 14:5.
//
// The tile count comes from the channel code of MC_SHARED_CHMAP; a code of more than four
// tiles (more than eight sub-channels) is refused with std::range_error when the control is
// built, so that no tile past the names, MC_CONFIG's four MCCs or the outlier's phase record
// is reached.
class CVarrowEDCControl : public CMcdEDCControl {
public:
    static constexpr std::uint32_t kMaxTiles = 4;

    // The second argument is not used.
    CVarrowEDCControl(CGraphicsDevice* device, std::uint32_t unused);

    // The tiles of the channel code in bits 15:12 of MC_SHARED_CHMAP (a tile per two
    // channels); std::range_error for a code of more than kMaxTiles.
    static std::uint32_t GetMCTileCount(CGraphicsDevice* device);
    // Whether MC_SEQ_MISC0 names GDDR5 memory.
    static bool HasGddr5Memory(CGraphicsDevice* device);

    bool HasEDCHardwareCountBug() override { return false; }

    // varrow_edc_control_training.cpp: the training time and the outlier tests.
    bool MaxTrainigTimeReset() override;
    // The SMU's count and the nanoseconds of a tick of the (divided) reference clock; false
    // with an Error line when the divided reference clock is 0.
    bool GetMaxTrainigTime(std::uint32_t* time, std::uint32_t* tickNs) override;
    // False unless the memory is GDDR5 and the controller has a tile.
    bool OutlierInit(std::uint32_t key, const char* fileName, std::uint32_t detail) override;
};
