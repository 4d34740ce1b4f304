#include "pravik/platform/sim/sorlen/sorlen_register_block.h"

#include <algorithm>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/blocks/constant_register.h"
#include "pravik/platform/sim/blocks/fuse_read_port.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/blocks/misreading_register.h"
#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/ravo/ravo_register_block.h"
#include "pravik/platform/sim/tamsel/tamsel_register_block.h"

namespace pravik::sim {

namespace {

const ModelRegistration<SorlenRegisterBlock> kRegistration("sorlen_registers");

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint32_t kDcLineShift = 8;
constexpr std::uint32_t kDcLineMask = 0x7;

const char* const kOwnParams[] = {
    "config_mirror",   "counter_mhz", "counter_stopped",  "clocks_mhz", "scratch_misreads",
    "missing_pullups", "smc_ram",     "rlc_misreads",     "fan_rpm",    "pcie_endpoint",
    "pcie_upstream",   "fuse_words",  "fuses_never_done", "vram_mb",    "mc_busy",
    "rom_flash",       "ddc_storage"};

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const IndexDataPair::Layout kPciePair = {Byte(12), Byte(13)};
const IndexDataPair::Layout kPortPair = {Byte(14), Byte(15)};
constexpr std::uint32_t kTachometerPeriod = 483;
constexpr std::uint64_t kXclkHz = 100'000'000;
const IndexDataPair::Layout kRlcPair = {Byte(4043), Byte(4044), 0x3FF, 0, 1, 0};
const SmcRegisters kSmc = {Byte(128), Byte(129), Byte(130), Byte(131), 0x801};
const Handshake::Layout kUpllControl = {Byte(454), 1u << 3, Byte(454), 0xC0000000};
const IndexDataPair::Layout kMcIoDebugPair = {Byte(0xA91), Byte(0xA92)};
constexpr std::uint32_t kMcStatus = 0x394;
constexpr std::uint32_t kMcBusy = 0x3F00;
constexpr std::uint32_t kFrameBufferUpperIndex = 6;
constexpr std::uint64_t kMaximumVramMb = 1u << 16;
const LatchedClockCounter::Layout kTimestamp = {Byte(4046), Byte(4047), Byte(4048)};

const DisplayI2CEngineLayout kDcLayout = {
    "DC", 8012, 0, 8015, 8025, 0xFF, 8029, 256, 0x4, 0x1000, 0x20,
};

// The pad level register (DC_GPIO_DDC_Y) of lines 1 to 4; bits 0 and 8 are the two pads.
constexpr std::uint32_t kPadLevels[] = {8083, 8087, 8091, 8067};
constexpr std::uint32_t kPadsHigh = 0x101;

// The die id's fuse words 0 and 1, read through 68 (select bits 7 and 8, start bit 2), 71 (done
// bit 7) and 79.
const FuseReadPort::Layout kFusePort = {
    Byte(68), 1u << 2, Byte(71), 1u << 7, Byte(79), {{1u << 7, 0}, {1u << 8, 1}}};

// The MC tiles' EDC registers behind the tile select 2048 (tile 0 to 3: 1, 18, 36, 56): the
// replay status and performance monitor (2547-2553; a write of 2550 restarts the counts 2552
// and 2553), the EDC enables (2599) and the error injection (2763).
constexpr std::uint32_t kTileSelect = 2048;
constexpr std::uint32_t kTileSelectValues[SorlenRegisterBlock::kTiles] = {1, 18, 36, 56};
const BankedRegisters::Layout kEdcMonitor = {0, Byte(2547), 7, SorlenRegisterBlock::kTiles,
                                             {0, 0xFF}};
const BankedRegisters::Layout kEdcEnables = {0, Byte(2599), 1, SorlenRegisterBlock::kTiles,
                                             {0, 0xFF}};
const BankedRegisters::Layout kEdcInjection = {0, Byte(2763), 1, SorlenRegisterBlock::kTiles,
                                               {0, 0xFF}};
constexpr std::uint32_t kPerfMonitorControl = 2550;
const std::vector<std::uint32_t> kEventCounts = {Byte(2552), Byte(2553)};

// The register file's own parameters: all but the block's.
nlohmann::json RegisterFileParams(const nlohmann::json& params)
{
    nlohmann::json own = nlohmann::json::object();
    if (params.is_object()) {
        for (const auto& item : params.items()) {
            const std::string& key = item.key();
            if (std::none_of(std::begin(kOwnParams), std::end(kOwnParams),
                             [&key](const char* name) { return key == name; })) {
                own[key] = item.value();
            }
        }
    }
    return own;
}

}  // namespace

SorlenRegisterBlock::SorlenRegisterBlock(const ModelSetup& setup)
    : GpuRegisterModel(
          ModelSetup{setup.machine, RegisterFileParams(setup.params), setup.size, setup.where})
{
    const std::string where = setup.where + ".params";
    AddBlock<IndexDataPair>(kPciePair).AddSpace(0, m_pcieRegisters);
    m_portRegisters = std::make_unique<PcieLinkPort>(
        setup.machine, kPortLinkSpeed, PciLocationOr(setup.params, "pcie_endpoint", where),
        PciLocationOr(setup.params, "pcie_upstream", where));
    AddBlock<IndexDataPair>(kPortPair).AddSpace(0, *m_portRegisters);
    AddBlock<ConstantRegister>(
        Byte(kConfigMirror),
        static_cast<std::uint32_t>(NumberOr(setup.params, "config_mirror", where, kU32, kU32)));
    AddBlock<LatchedClockCounter>(
        kTimestamp, setup.machine.Clock(),
        static_cast<std::uint32_t>(NumberOr(setup.params, "counter_mhz", where, 10000, 100)),
        BoolOr(setup.params, "counter_stopped", where, false));
    m_clockCounters = &AddBlock<TamselClockCounterBlock>(
        NumberMap(ObjectOr(setup.params, "clocks_mhz", where), where + ".clocks_mhz", 0xFF));
    AddBlock<MisreadingRegister>(*this, Byte(kScratch),
                                 NumberMap(ObjectOr(setup.params, "scratch_misreads", where),
                                           where + ".scratch_misreads", kU32));
    // Before the pad level registers: a DDC line with storage reads its own pads.
    m_romStorage = std::make_unique<RomStorageBlocks>(*this, setup.machine, setup.params, where);
    AddI2CEngines(setup.machine, setup.params, where);
    AddSmc(setup.params, where);
    m_rlcRam = std::make_unique<MisreadingStore>(
        NumberMap(ObjectOr(setup.params, "rlc_misreads", where), where + ".rlc_misreads", 0x3FF));
    AddBlock<IndexDataPair>(kRlcPair).AddSpace(0, *m_rlcRam);
    m_fan = &AddBlock<FanTachometer>(
        Byte(kTachometerPeriod), kXclkHz,
        static_cast<std::uint32_t>(NumberOr(setup.params, "fan_rpm", where, 100000, 0)));
    m_upllControlAck =
        &AddBlock<Handshake>(*this, setup.machine.Clock(), kUpllControl, HandshakeDelay{});
    AddDieIdFuses(setup.params, where);
    m_displayStatus = &AddBlock<StickyStatus>(*this, DisplayUnderflowStatus());
    AddEdcTiles();
    AddMemoryController(setup.params, where);
}

void SorlenRegisterBlock::AddDieIdFuses(const nlohmann::json& params, const std::string& where)
{
    std::vector<std::uint32_t> words;
    const nlohmann::json& given = ArrayOr(params, "fuse_words", where);
    for (std::size_t i = 0; i < given.size(); ++i) {
        words.push_back(
            static_cast<std::uint32_t>(NumberAt(given[i], Indexed(where + ".fuse_words", i), kU32)));
    }
    m_fuses = &AddBlock<FuseReadPort>(*this, kFusePort, words);
    m_fuses->SetNever(BoolOr(params, "fuses_never_done", where, false));
}

std::uint32_t SorlenRegisterBlock::SelectedTile()
{
    const std::uint32_t select = Peek(Byte(kTileSelect));
    const auto* found = std::find(std::begin(kTileSelectValues), std::end(kTileSelectValues), select);
    return static_cast<std::uint32_t>(found - std::begin(kTileSelectValues));
}

void SorlenRegisterBlock::AddEdcTiles()
{
    const auto tile = [this] { return SelectedTile(); };
    m_edcMonitor = std::make_unique<BankedRegisters>(tile, kEdcMonitor);
    AddBlock<RestartingCounters>(*m_edcMonitor, Byte(kPerfMonitorControl), kEventCounts);
    m_edcEnables = &AddBlock<BankedRegisters>(tile, kEdcEnables);
    m_edcInjection = &AddBlock<BankedRegisters>(tile, kEdcInjection);
}

void SorlenRegisterBlock::AddMemoryController(const nlohmann::json& params,
                                              const std::string& where)
{
    AddBlock<IndexDataPair>(kMcIoDebugPair).AddSpace(0, m_mcIoDebug);
    if (BoolOr(params, "mc_busy", where, false)) {
        AddBlock<ConstantRegister>(Byte(kMcStatus), kMcBusy);
    }
    const std::uint64_t vramMb = NumberOr(params, "vram_mb", where, kMaximumVramMb, 256);
    m_videoMemory = &AddBlock<FrameBufferWindow>(*this, Byte(kFrameBufferUpperIndex), vramMb << 20);
}

void SorlenRegisterBlock::AddI2CEngines(Machine& machine, const nlohmann::json& params,
                                        const std::string& where)
{
    const auto lineOfCode = [this](std::uint32_t code) { return I2C().Line(code); };
    AddBlock<DisplayI2CEngine>(
        GenericI2CEngineLayout(), machine, *this, [this] { return LineOfPinSelect(PeekIndex(kPinSelect)); },
        lineOfCode);
    m_dc = &AddBlock<DisplayI2CEngine>(
        kDcLayout, machine, *this,
        [this] { return (m_dc->Control() >> kDcLineShift) & kDcLineMask; }, lineOfCode);

    bool fitted[std::size(kPadLevels)] = {true, true, true, true};
    const nlohmann::json& missing = ArrayOr(params, "missing_pullups", where);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::uint64_t line = NumberAt(missing[i], Indexed(where + ".missing_pullups", i), 4);
        if (line == 0) {
            throw MachineError(Indexed(where + ".missing_pullups", i) + ": lines are 1 to 4");
        }
        fitted[line - 1] = false;
    }
    for (std::size_t i = 0; i < std::size(kPadLevels); ++i) {
        AddBlock<ConstantRegister>(Byte(kPadLevels[i]), fitted[i] ? kPadsHigh : 0);
    }
}

void SorlenRegisterBlock::AddSmc(const nlohmann::json& params, const std::string& where)
{
    m_smc = &AddBlock<Mailbox>(*this, SmcMailboxLayout(kSmc));
    for (const auto& [address, value] :
         NumberMap(ObjectOr(params, "smc_ram", where), where + ".smc_ram", 0xFFFF)) {
        m_smc->Memory().Write(address & ~3u, value);
    }
}

std::uint32_t SorlenRegisterBlock::LineOfPinSelect(std::uint32_t pinSelect)
{
    // The family keeps the pad pairs of the Tamsel lines.
    return TamselRegisterBlock::LineOfPinSelect(pinSelect);
}

SorlenRegisterBlock* FindSorlenRegisters(Machine& machine, std::uint64_t address)
{
    Region* region = machine.Memory().Find(address, 4);
    return region == nullptr ? nullptr : dynamic_cast<SorlenRegisterBlock*>(region->model.get());
}

}  // namespace pravik::sim
