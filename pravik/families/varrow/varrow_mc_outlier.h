#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/tile_mc_outlier.h"

// The memory-training outlier test of the Varrow GPUs over the tiles of their EDC control
// (CVarrowEDCControl::GetMCTileCount): the phases of the IO-debug words 0x100-0x13F of every
// tile whose channels are present, the drift of each lane against its WCK or CK reference
// between two samples, and the reports of the shared sampler. Channel codes 0 to 3 of
// MC_SHARED_CHMAP count 1, 2, 4 and 8 channels, every other code none. A sample selects each
// tile through MC_CONFIG and the MCD select and gives both back (CMcdTileMcOutlier).
class CVarrowMcOutlier : public CMcdTileMcOutlier {
public:
    CVarrowMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool dumpEachCycle);

protected:
    std::uint32_t MemoryChannels() override;
};
