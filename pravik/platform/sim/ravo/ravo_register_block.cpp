#include "pravik/platform/sim/ravo/ravo_register_block.h"

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/address_space.h"
#include "pravik/platform/sim/blocks/constant_register.h"
#include "pravik/platform/sim/blocks/copy_engine.h"
#include "pravik/platform/sim/blocks/gpio_loopback.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/blocks/lowest_enabled_state.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/model_registry.h"
#include "pravik/platform/sim/tamsel/tamsel_register_block.h"

namespace pravik::sim {

namespace {

const ModelRegistration<RavoRegisterBlock> kRegistration("ravo_registers");

constexpr std::uint64_t kU32 = 0xFFFFFFFF;

const char* const kOwnParams[] = {"config_mirror", "counter_mhz", "crystal_mhz",
                                  "clocks_mhz",    "rom_flash",   "ddc_storage",
                                  "vid_loopback",  "vram_mb",     "dpm_states"};

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const LatchedClockCounter::Layout kTimer = {Byte(4046), Byte(4047), Byte(4048)};
constexpr std::uint32_t kFrequencyCounter = 487;
constexpr std::uint32_t kFrequencyCounterIds = 0xF;

const DisplayI2CEngineLayout kI2CEngine = {
    "DC", 8012, 0, 8015, 8025, 0xFF, 8029, 256, 0x4, 0x1000, 0x20,
};
const DisplayI2CEngineLayout kGenericI2CEngine = {
    "GENERIC", 8032, 0x2, 8034, 8037, 0xF, 8038, 16, 0x10, 0x400, 0x40,
};
constexpr std::uint32_t kLineShift = 8;
constexpr std::uint32_t kLineMask = 0x7;

const std::uint32_t kUnderflowStatus[] = {6473, 6985};
const std::uint32_t kScalerStatus[] = {6516, 7028};

// The pad level registers of lines 1 to 4: both pads high, the pull-ups fitted (a DDC line
// with storage reads its own pads).
constexpr std::uint32_t kPadLevels[] = {8083, 8087, 8091, 8067};
constexpr std::uint32_t kPadsHigh = 0x101;

// The DPM's current state (451 bits 3:2) follows the states allowed in 450 (LOW), 449 (MED)
// and 448 (HIGH) by bit 10.
const LowestEnabledState::Layout kDpmStates = {Byte(451), 2, 0x3,
                                               {Byte(450), Byte(449), Byte(448)}, 1u << 10};

const IndexDataPair::Layout kPciePair = {Byte(12), Byte(13)};
const IndexDataPair::Layout kPortPair = {Byte(14), Byte(15)};

// The memory controller's frame-buffer location (start in bits 15:0, top in bits 31:16, in
// 16 MB units) and the copy engine that works in its addresses.
constexpr std::uint32_t kFrameBufferLocation = 2144;
constexpr unsigned kLocationUnitShift = 24;
const CopyEngine::Layout kCopyEngine = {Byte(8576), Byte(8577), Byte(8578), Byte(8584)};
constexpr std::uint64_t kMaximumVramMb = 2048;
// The Ulmar parts' UPLL: the control request (504 bit 3) acknowledged by CTLACK and CTLACK2
// (504 bits 31:30).
const Handshake::Layout kUpllControl = {Byte(504), 1u << 3, Byte(504), 0xC0000000};

const VipHostPort::Layout kVip = {Byte(784), Byte(788), Byte(800), Byte(801)};

// The Fasko boards' VID pins: GENERAL_PWRMGT bit 17 and LOW_VID_LOWER_GPIO_CNTL bits 18, 15
// and 19, read back in bits 21, 18, 15 and 20 of the GPIO input register.
constexpr std::uint32_t kGpioInput = 1513;
const std::vector<GpioLoopback::Pin> kVidPins = {
    {Byte(390), 17, 21}, {Byte(457), 18, 18}, {Byte(457), 15, 15}, {Byte(457), 19, 20}};

nlohmann::json RegisterFileParams(const nlohmann::json& params)
{
    nlohmann::json own = params.is_object() ? params : nlohmann::json::object();
    for (const char* key : kOwnParams) {
        own.erase(key);
    }
    return own;
}

std::map<std::uint32_t, std::uint32_t> ClocksById(const nlohmann::json& object,
                                                  const std::string& where)
{
    std::map<std::uint32_t, std::uint32_t> clocks;
    for (const auto& [key, value] : object.items()) {
        const std::string field = where + "." + key;
        clocks[static_cast<std::uint32_t>(NumberAt(key, field, 0xFF))] =
            static_cast<std::uint32_t>(NumberAt(value, field, 100000));
    }
    return clocks;
}

}  // namespace

RavoRegisterBlock::RavoRegisterBlock(const ModelSetup& setup)
    : GpuRegisterModel(
          ModelSetup{setup.machine, RegisterFileParams(setup.params), setup.size, setup.where})
{
    const std::string where = setup.where + ".params";
    AddBlock<IndexDataPair>(kPciePair).AddSpace(0, m_pcieRegisters);
    AddBlock<IndexDataPair>(kPortPair).AddSpace(0, m_portRegisters);
    AddBlock<ConstantRegister>(
        Byte(kConfigMirror),
        static_cast<std::uint32_t>(NumberOr(setup.params, "config_mirror", where, kU32, kU32)));
    AddBlock<LatchedClockCounter>(
        kTimer, setup.machine.Clock(),
        static_cast<std::uint32_t>(NumberOr(setup.params, "counter_mhz", where, 10000, 100)),
        false);
    m_clockCounters = &AddBlock<TamselClockCounterBlock>(
        ClocksById(ObjectOr(setup.params, "clocks_mhz", where), where + ".clocks_mhz"),
        kFrequencyCounter,
        static_cast<std::uint32_t>(NumberOr(setup.params, "crystal_mhz", where, 1000, 27)),
        kFrequencyCounterIds);
    m_i2cEngine = &AddBlock<DisplayI2CEngine>(
        kI2CEngine, setup.machine, *this,
        [this] { return (m_i2cEngine->Control() >> kLineShift) & kLineMask; },
        [this](std::uint32_t code) { return I2C().Line(code); });
    AddBlock<DisplayI2CEngine>(
        kGenericI2CEngine, setup.machine, *this,
        [this] { return TamselRegisterBlock::LineOfPinSelect(PeekIndex(kGenericI2CPinSelect)); },
        [this](std::uint32_t code) { return I2C().Line(code); });
    m_displayStatus = &AddBlock<StickyStatus>(*this, DisplayUnderflowStatus());
    m_vip = &AddBlock<VipHostPort>(kVip, *this);
    m_upllControlAck =
        &AddBlock<Handshake>(*this, setup.machine.Clock(), kUpllControl, HandshakeDelay{});
    if (BoolOr(setup.params, "vid_loopback", where, false)) {
        AddBlock<GpioLoopback>(*this, Byte(kGpioInput), kVidPins);
    }
    if (BoolOr(setup.params, "dpm_states", where, false)) {
        AddBlock<LowestEnabledState>(*this, kDpmStates);
    }
    m_romStorage = std::make_unique<RomStorageBlocks>(*this, setup.machine, setup.params, where);
    // After the ROM storage: a DDC line with storage reads its own pads.
    for (const std::uint32_t pads : kPadLevels) {
        AddBlock<ConstantRegister>(Byte(pads), kPadsHigh);
    }
    const std::uint64_t vramMb = NumberOr(setup.params, "vram_mb", where, kMaximumVramMb, 256);
    m_videoMemory = &AddBlock<FrameBufferWindow>(*this, FrameBufferWindow::kNoUpperIndex,
                                                 vramMb << 20);
    m_copyEngine = &AddBlock<CopyEngine>(*this, kCopyEngine, *m_videoMemory,
                                         [this](std::uint32_t address) {
                                             return FrameBufferOffset(address);
                                         });
}

std::optional<std::uint64_t> RavoRegisterBlock::FrameBufferOffset(std::uint32_t address)
{
    const std::uint32_t location = PeekIndex(kFrameBufferLocation);
    const std::uint64_t start = std::uint64_t{location & 0xFFFF} << kLocationUnitShift;
    const std::uint64_t top = ((std::uint64_t{location >> 16} + 1) << kLocationUnitShift) - 1;
    if (address < start || address > top) {
        return std::nullopt;
    }
    return address - start;
}

const DisplayI2CEngineLayout& GenericI2CEngineLayout()
{
    return kGenericI2CEngine;
}

std::vector<StickyStatus::Register> DisplayUnderflowStatus()
{
    const StickyStatus::Clear bit0 = {0x1, 1u << 8};
    std::vector<StickyStatus::Register> status;
    for (std::size_t controller = 0; controller < std::size(kUnderflowStatus); ++controller) {
        status.push_back({Byte(kUnderflowStatus[controller]), {bit0, {0x2, 1u << 9}}});
        status.push_back({Byte(kScalerStatus[controller]), {bit0}});
    }
    return status;
}

RavoRegisterBlock* FindRavoRegisters(Machine& machine, std::uint64_t address)
{
    Region* region = machine.Memory().Find(address, 4);
    return region == nullptr ? nullptr : dynamic_cast<RavoRegisterBlock*>(region->model.get());
}

}  // namespace pravik::sim
