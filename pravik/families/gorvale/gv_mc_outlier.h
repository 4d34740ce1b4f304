#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/tile_mc_outlier.h"

// The memory-training outlier test of the Gorvale GPUs over the tiles of their EDC control:
// the memory channels come from the code in bits 15:12 of MC_SHARED_CHMAP (at most 12; the
// remap places the first eight, channels past them are present when counted). A tile is
// selected through MC_CONFIG and the MCD select on every chip, and a pass gives both back
// (CMcdTileMcOutlier).
class CGVMcOutlier : public CMcdTileMcOutlier {
public:
    CGVMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool appendFlag);

protected:
    std::uint32_t MemoryChannels() override;
};
