/*
 * Assembles a GPU's register model from reusable blocks laid over the common discrete GPU set. The
 * constructor adds the common blocks first, then this family's own, and keeps pointers to those
 * the accessors hand out. The banked tile registers all go through SelectedTile, which looks at
 * the select register when called, so a write there changes which tile's copy is seen.
 */
#include "pravik/platform/sim/sorlen/sorlen_register_block.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/constant_register.h"
#include "pravik/platform/sim/blocks/restarting_counters.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<SorlenRegisterBlock> kRegistration("sorlen_registers");

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint32_t kScratch = 7943;

// Registers are named by dword index while the blocks take byte offsets: index 454 is offset 1816
// (0x718).
constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr std::uint32_t kTachometerPeriod = 483;
constexpr std::uint64_t kXclkHz = 100'000'000;
const Handshake::Layout kUpllControl = {Byte(454), 1u << 3, Byte(454), 0xC0000000};
const IndexDataPair::Layout kMcIoDebugPair = {Byte(0xA91), Byte(0xA92)};
constexpr std::uint32_t kMcStatus = 0x394;
constexpr std::uint32_t kMcBusy = 0x3F00;
constexpr std::uint32_t kFrameBufferUpperIndex = 6;
constexpr std::uint64_t kMaximumVramMb = 1u << 16;

// The die id's fuse words 0 and 1, read through 68 (select bits 7 and 8, start bit 2), 71 (done
// bit 7) and 79.
const FuseReadPort::Layout kFusePort = {Byte(68), 1u << 2,  Byte(71),
                                        1u << 7,  Byte(79), {{1u << 7, 0}, {1u << 8, 1}}};

// The MC tiles' EDC registers behind the tile select 2048 (tile 0 to 3: 1, 18, 36, 56): the
// replay status and performance monitor (2547-2553; a write of 2550 restarts the counts 2552
// and 2553), the EDC enables (2599) and the error injection (2763).
constexpr std::uint32_t kTileSelect = 2048;
// The position is the tile number. The list must keep kTiles entries: a shorter one would still
// compile, padded with zeros, and a select of 0 would then name a tile.
constexpr std::uint32_t kTileSelectValues[SorlenRegisterBlock::kTiles] = {1, 18, 36, 56};
// Seven dwords from 2547 reach 2553, so the restart register and both counts lie inside this bank.
const BankedRegisters::Layout kEdcMonitor = {
    0, Byte(2547), 7, SorlenRegisterBlock::kTiles, {0, 0xFF}};
const BankedRegisters::Layout kEdcEnables = {
    0, Byte(2599), 1, SorlenRegisterBlock::kTiles, {0, 0xFF}};
const BankedRegisters::Layout kEdcInjection = {
    0, Byte(2763), 1, SorlenRegisterBlock::kTiles, {0, 0xFF}};
constexpr std::uint32_t kPerfMonitorControl = 2550;
const std::vector<std::uint32_t> kEventCounts = {Byte(2552), Byte(2553)};

}  // namespace

SorlenRegisterBlock::SorlenRegisterBlock(const ModelSetup& setup) : DiscreteGpuModel(setup)
{
    AddDiscreteGpuCommonBlocks(setup.machine, SorlenCommonLayout(kScratch, UlmarDisplay()));
    m_fan =
        &AddBlock<FanTachometer>(Byte(kTachometerPeriod), kXclkHz,
                                 static_cast<std::uint32_t>(Params().Number("fan_rpm", 100000, 0)));
    m_upllControlAck =
        &AddBlock<Handshake>(*this, setup.machine.Clock(), kUpllControl, HandshakeDelay{});
    AddDieIdFuses();
    AddEdcTiles();
    AddMemoryController();
}

void SorlenRegisterBlock::AddDieIdFuses()
{
    ModelParams& params = Params();
    std::vector<std::uint32_t> words;
    // The position in the list is the fuse word's number: the first is selected by bit 7, the
    // second by bit 8.
    const nlohmann::json& given = params.Array("fuse_words");
    for (std::size_t i = 0; i < given.size(); ++i) {
        words.push_back(static_cast<std::uint32_t>(
            NumberAt(given[i], Indexed(params.Field("fuse_words"), i), kU32)));
    }
    m_fuses = &AddBlock<FuseReadPort>(*this, kFusePort, words);
    m_fuses->SetNever(params.Bool("fuses_never_done", false));
}

// Select 36 gives 2; a value not in the table, such as 5, gives 4 (kTiles), one past the last
// tile.
std::uint32_t SorlenRegisterBlock::SelectedTile()
{
    const std::uint32_t select = Peek(Byte(kTileSelect));
    const auto* found =
        std::find(std::begin(kTileSelectValues), std::end(kTileSelectValues), select);
    return static_cast<std::uint32_t>(found - std::begin(kTileSelectValues));
}

void SorlenRegisterBlock::AddEdcTiles()
{
    // Captures this, so the blocks that hold it must not outlive the model.
    const auto tile = [this] { return SelectedTile(); };
    // Held by the model itself, because RestartingCounters is given this bank by reference; it has
    // to exist before the next line.
    m_edcMonitor = std::make_unique<BankedRegisters>(tile, kEdcMonitor);
    AddBlock<RestartingCounters>(*m_edcMonitor, Byte(kPerfMonitorControl), kEventCounts);
    m_edcEnables = &AddBlock<BankedRegisters>(tile, kEdcEnables);
    m_edcInjection = &AddBlock<BankedRegisters>(tile, kEdcInjection);
}

void SorlenRegisterBlock::AddMemoryController()
{
    AddBlock<IndexDataPair>(kMcIoDebugPair).AddSpace(0, m_mcIoDebug);
    // Without the parameter this class puts no block of its own at the status register.
    if (Params().Bool("mc_busy", false)) {
        AddBlock<ConstantRegister>(Byte(kMcStatus), kMcBusy);
    }
    const std::uint64_t vramMb = Params().PowerOfTwo("vram_mb", kMaximumVramMb, 256);
    // The shift is done in 64 bits: 256 MB is 0x10000000 bytes, but the largest size, 65536 MB, is
    // 1 << 36 and would not fit in 32.
    m_videoMemory = &AddBlock<FrameBufferWindow>(*this, Byte(kFrameBufferUpperIndex), vramMb << 20);
}

}  // namespace pravik::sim
