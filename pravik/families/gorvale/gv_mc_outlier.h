#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/tile_mc_outlier.h"

// The memory-training outlier test of the Gorvale GPUs over the tiles of their EDC control:
// the memory channels come from the code in bits 15:12 of MC_SHARED_CHMAP (at most 12; the
// remap places the first eight, channels past them are present when counted). A tile is
// selected through MC_CONFIG and the MCD select on every chip; a pass gives both back as it
// found them, each read back.
class CGVMcOutlier : public CTileMcOutlier {
public:
    CGVMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool appendFlag);

    bool BuildOutlierTable() override;
    // MC_CONFIG = ((tile AND 3) << 4) OR (mask AND 0xF), then the MCD select = ((tile AND 7)
    // << 8) OR (mask AND 0x3F), each read back; MC_CONFIG as read back.
    std::uint32_t SelectChannel(std::uint32_t tile, std::uint32_t mask) override;

protected:
    std::uint32_t MemoryChannels() override;
    // Gives back the selects the pass found.
    void EndCapture() override;

private:
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedMcdSelect = 0;
};
