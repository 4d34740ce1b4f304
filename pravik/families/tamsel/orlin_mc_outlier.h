#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/tile_mc_outlier.h"

// The memory-training outlier test of Orlin devices over their MCDs, selected through
// MC_CONFIG alone; the MCD count is 4 on Orlin, 2 on Pashel and Kettar, 1 on other devices.
class COrlinMcOutlier : public CTileMcOutlier {
public:
    COrlinMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName, bool dumpPerBatch);

    // MC_CONFIG = ((mcd AND 3) << 4) OR (mask AND 0xF); the value read back.
    std::uint32_t SelectChannel(std::uint32_t mcd, std::uint32_t mask) override;
};
