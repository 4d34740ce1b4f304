#pragma once

#include <cstdint>
#include <string>

#include "pravik/device/mc_outlier.h"

// The memory-training outlier test of the generations that keep their trained phases per MC
// tile in the IO-debug words 256-319 (behind the pair 2705/2706): each run captures the phase
// words of every present tile and, from the second run of each cycle of 10,001 on, keeps how
// far every lane moved against its clock reference since the run before. Sub-channels come
// from the shared channel map (2049) and remap (2050); an absent sub-channel captures zero
// phases. The family selects the tiles and says how a capture ends.
class CTileMcOutlier : public CMcOutlier {
public:
    // tiles: 1 to 6.
    CTileMcOutlier(CGraphicsDevice* device, const std::string& dumpFileName, bool dumpPerBatch,
                   std::uint32_t tiles);

    // One capture; true.
    bool BuildOutlierTable() override;
    // The IO-debug word (index AND 0x1FF) of the tile the selection reads.
    std::uint32_t ReadIODebugReg(std::uint32_t index) override;

protected:
    // The memory channels the channel map counts (by default 1 << bits 13:12 of 2049). The
    // remap names the first eight; channels past the eighth are present whenever counted.
    virtual std::uint32_t MemoryChannels();
    // After the tiles' words are read: by default reads from tile 0, writes to every tile.
    virtual void EndCapture();
    // MC_CONFIG = ((tile AND 3) << 4) OR (mask AND 0xF) and, with the tile select, 2088 =
    // ((tile AND 7) << 8) OR (mask AND 0x3F), each read back; MC_CONFIG as read back.
    std::uint32_t SelectTile(std::uint32_t tile, std::uint32_t mask, bool tileSelect);

private:
    // The present sub-channels (2 x tile + D0/D1), a bit each.
    std::uint32_t PresentSubChannels();
    McOutlierRecord Capture();
    void CaptureMcd(std::uint32_t mcd, std::uint32_t present, McOutlierRecord& capture);
    McOutlierRecord Distances(const McOutlierRecord& capture);
};

// The outlier test of the controllers that select a tile through MC_CONFIG and the MCD select
// (0x828) on every chip: a pass saves both, selects each tile it reads with both, and gives
// both back as it found them, each read back.
class CMcdTileMcOutlier : public CTileMcOutlier {
public:
    using CTileMcOutlier::CTileMcOutlier;

    bool BuildOutlierTable() override;
    // MC_CONFIG = ((tile AND 3) << 4) OR (mask AND 0xF), then the MCD select = ((tile AND 7)
    // << 8) OR (mask AND 0x3F), each read back; MC_CONFIG as read back.
    std::uint32_t SelectChannel(std::uint32_t tile, std::uint32_t mask) override;

protected:
    // Gives back the selects the pass found.
    void EndCapture() override;

private:
    std::uint32_t m_savedMcConfig = 0;
    std::uint32_t m_savedMcdSelect = 0;
};
