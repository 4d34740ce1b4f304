#pragma once

#include <cstdint>
#include <string>

#include "pravik/families/shared/mc/tile_mc_outlier.h"
#include "pravik/families/yarrel/yarrel_dram_controller.h"

// The memory-training outlier test of the Yarrel APU's GDDR5 interface over its four MCDs: the
// phase words 0x100-0x13F of each present MCD come from the indexed space of its DCT (F2 0xE44
// and 0xE48). Channel codes 0 to 3 of MC_SHARED_CHMAP count 1, 2, 4 and 8 channels, every other
// code none. A capture ends with every MCD selected for writes and MCD 0 for reads.
class CYarrelMcOutlier : public CTileMcOutlier {
public:
    static constexpr std::uint32_t kMcds = 4;

    CYarrelMcOutlier(CGraphicsDevice* device, const std::string& fileName, bool append);

    // The indexed word (index AND 0x1FF) of the DCT selected.
    std::uint32_t ReadIODebugReg(std::uint32_t index) override;
    // MC_CONFIG, the MCD select (each read back) and the DCT of the MCD in the DCT select, with
    // writes to every MCD when mask is 0x3F; MC_CONFIG as read back.
    std::uint32_t SelectChannel(std::uint32_t mcd, std::uint32_t mask) override;

protected:
    std::uint32_t MemoryChannels() override;

private:
    CYarrelDramController m_dct;
};
