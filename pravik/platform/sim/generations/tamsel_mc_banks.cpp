/*
 * Adds two register blocks to a GPU model and presets two channel registers, all from the
 * constructor. The crossbar block and the restart block are made through the model's AddBlock,
 * while the joined view of the two SEQ count banks is owned here and handed to the restart block
 * by reference. PresetChannels runs last and depends only on the model's parameters and the tile
 * limit.
 */
#include "pravik/platform/sim/generations/tamsel_mc_banks.h"

#include <algorithm>
#include <vector>

#include "pravik/platform/sim/blocks/counter_restart.h"

namespace pravik::sim {

namespace {

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const BankedRegisters::Layout kMccCrossbar = {Byte(0x800), Byte(0xC8B), 2, TamselMcBanks::kMccCount,
                                              {4, 0x3},    {0, 0xF}};

constexpr std::uint32_t kSeqCounterControl = 0xA77;
constexpr std::uint32_t kSeqCounts[] = {0xA79, 0xA7A, 0xA7B, 0xA7C, 0xAD9, 0xADA, 0xADB, 0xADC};

constexpr std::uint32_t kChannelMap = 0x801;
constexpr std::uint32_t kChannelRemap = 0x802;
constexpr unsigned kChannelCodeShift = 12;
// The channel code of two channels a tile, by tile count 1 to 6: 2, 4, 6, 8, 10, 12 channels.
constexpr std::uint32_t kChannelCodes[TamselMcBanks::kMaximumTiles] = {1, 2, 5, 3, 6, 7};
constexpr std::uint32_t kRemapPositions = 8;

}  // namespace

TamselMcBanks::TamselMcBanks(TamselGenerationModel& model, std::uint32_t maximumTiles)
{
    m_mccs = &model.AddBlock<BankedRegisters>(model, kMccCrossbar);
    // The counts lie in two runs, 0xA79-0xA7C and 0xAD9-0xADC; elements 0 and 4 are the first of
    // each run and stand for its bank.
    m_seqCounts = std::make_unique<JoinedBlocks>(std::vector<RegisterBlock*>{
        &model.McdBankOf(kSeqCounts[0]), &model.McdBankOf(kSeqCounts[4])});
    std::vector<std::uint32_t> counts;
    for (const std::uint32_t count : kSeqCounts) {
        counts.push_back(Byte(count));
    }
    model.AddBlock<CounterRestart>(model, Byte(kSeqCounterControl), *m_seqCounts, counts);
    // The clamp keeps a larger family maximum within the six entries of kChannelCodes.
    PresetChannels(model, std::min(maximumTiles, kMaximumTiles));
}

void TamselMcBanks::PresetChannels(TamselGenerationModel& model, std::uint32_t maximumTiles)
{
    const auto tiles =
        static_cast<std::uint32_t>(model.Params().Number("mc_tiles", maximumTiles, maximumTiles));
    // A count of 0 is treated as 1, since 0 - 1 would wrap to a huge index. Four tiles pick code
    // 3, which is preset as 0x3000.
    const std::uint32_t code = kChannelCodes[std::max(tiles, 1u) - 1];
    model.Preset(Byte(kChannelMap), code << kChannelCodeShift);
    std::uint32_t remap = 0;
    for (std::uint32_t position = 0; position < kRemapPositions; ++position) {
        // Each position takes three bits holding its own number, so the eight positions give
        // 0xFAC688, octal 76543210.
        remap |= position << (3 * position);
    }
    model.Preset(Byte(kChannelRemap), remap);
}

}  // namespace pravik::sim
