#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/tile_mc_outlier.h"

// The memory-training outlier test of the Farvale GPUs over their MC tiles (as many as the EDC
// control has), selected through MC_CONFIG and, on Quist chips, also through 2088. A capture
// gives both tile selects back as it found them.
class CFVMcOutlier : public CTileMcOutlier {
public:
    CFVMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName, bool dumpPerBatch);

    bool BuildOutlierTable() override;
    // MC_CONFIG = ((tile AND 3) << 4) OR (mask AND 0xF), and on Quist chips 2088 = ((tile AND
    // 7) << 8) OR (mask AND 0x3F), each read back; MC_CONFIG's value read back.
    std::uint32_t SelectChannel(std::uint32_t tile, std::uint32_t mask) override;

private:
    const bool m_bSecondTileSelect;
};
