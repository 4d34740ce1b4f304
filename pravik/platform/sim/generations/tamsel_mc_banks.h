#pragma once

#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/joined_blocks.h"
#include "pravik/platform/sim/generations/tamsel_generation_model.h"

namespace pravik::sim {

// The memory controller's banks beside the model's MCDs on a GPU of the Tamsel generation, for
// a family's MC block group to take: the four MCCs' crossbar registers 0xC8B/0xC8C banked by
// 0x800 (a bit per MCC that writes reach in bits 3:0, the MCC reads see in bits 5:4); a write
// of the SEQ counter control 0xA77 restarts the selected tiles' SEQ counts (0xA79-0xA7C,
// 0xAD9-0xADC, which the family banks by MCD). The board's tile count ("mc_tiles", 1 to the
// family's maximum, the maximum by default) gives the channel code in bits 15:12 of
// MC_SHARED_CHMAP (0x801) for two channels a tile, and MC_SHARED_CHREMAP (0x802) places
// channel i at position i; "dwords" may give either instead.
class TamselMcBanks {
public:
    static constexpr std::uint32_t kMccCount = 4;
    // The most tiles a channel code of two channels a tile describes.
    static constexpr std::uint32_t kMaximumTiles = 6;

    TamselMcBanks(TamselGenerationModel& model, std::uint32_t maximumTiles);

    BankedRegisters& Mccs() { return *m_mccs; }

private:
    void PresetChannels(TamselGenerationModel& model, std::uint32_t maximumTiles);

    BankedRegisters* m_mccs = nullptr;
    std::unique_ptr<JoinedBlocks> m_seqCounts;
};

}  // namespace pravik::sim
