/*
 * Assembles the register blocks that discrete GPU models share, as directed by a layout and the
 * machine file's parameters. AddDiscreteGpuCommonBlocks runs the steps in turn: PCIe pairs, clock
 * counters, display engines, firmware blocks and ROM storage. The layout decides which optional
 * blocks exist, while the parameters set their start values and the faults they show. The model
 * keeps pointers to some blocks for its accessors, and Smc and RlcRam throw when the layout gave
 * none. The functions at the end put together the Sorlen and Ulmar layouts.
 */
#include "pravik/platform/sim/generations/discrete_gpu_model.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "pravik/platform/sim/blocks/constant_register.h"
#include "pravik/platform/sim/blocks/misreading_register.h"
#include "pravik/platform/sim/json_values.h"
#include "pravik/platform/sim/machine.h"
#include "pravik/platform/sim/machine_error.h"

namespace pravik::sim {

namespace {

constexpr std::uint64_t kU32 = 0xFFFFFFFF;
constexpr std::uint32_t kPadsHigh = 0x101;
constexpr std::uint64_t kSmcRamAddresses = 0xFFFF;
constexpr std::uint64_t kSmcMessages = 0xFF;

constexpr std::uint32_t Byte(std::uint32_t index)
{
    // Register numbers count dwords while blocks take byte offsets, so register 8083 lies at byte
    // 32332.
    return index * 4;
}

constexpr PcieLinkPort::Layout kSorlenPortLinkSpeed = {0xA4, 1u << 0, 1u << 7, 1u << 11, 0};
constexpr ClockCounterBlock::Layout kSorlenClockCounters = {439, 0xFF, 100};
constexpr SmcRegisters kSorlenSmc = {Byte(128), Byte(129), Byte(130), Byte(131), 0x801};
// The address moves on after every data access.
constexpr IndexDataPair::Layout kSorlenRlcRam = {Byte(4043), Byte(4044), 0x3FF, 0, 1, 0};

constexpr DisplayI2CEngineLayout kUlmarGenericI2C = {
    "GENERIC", 8032, 0x2, 8034, 8037, 0xF, 8038, 16, 0x10, 0x400, 0x40, 8039,
};
constexpr DisplayI2CEngineLayout kUlmarDcI2C = {
    "DC", 8012, 0, 8015, 8025, 0xFF, 8029, 256, 0x4, 0x1000, 0x20, 0,
};
constexpr std::uint32_t kUlmarPadLevels[] = {8083, 8087, 8091, 8067};
// Entry i here and entry i of kUlmarScalerStatus belong to the same display controller; the second
// controller's registers lie 512 above the first's in both arrays.
constexpr std::uint32_t kUlmarUnderflowStatus[] = {6473, 6985};
constexpr std::uint32_t kUlmarScalerStatus[] = {6516, 7028};

// Turns a null block pointer into a std::logic_error that names the absent part, so a caller never
// gets a reference to nothing.
template <typename Block>
Block& Present(Block* block, const char* what)
{
    if (block == nullptr) {
        throw std::logic_error(std::string("this GPU has no ") + what);
    }
    return *block;
}

}  // namespace

DiscreteGpuModel::DiscreteGpuModel(const ModelSetup& setup) : GpuRegisterModel(setup) {}

Mailbox& DiscreteGpuModel::Smc()
{
    return Present(m_smc, "SMC");
}

IndexedStore& DiscreteGpuModel::RlcRam()
{
    return Present(m_rlcRam.get(), "RLC RAM");
}

void DiscreteGpuModel::SetEngineTimeoutWithDone(bool on)
{
    // Both engines are used without a null check, so this may be called only after AddDisplay has
    // created them.
    m_genericI2C->SetTimeoutWithDone(on);
    m_dcI2C->SetTimeoutWithDone(on);
}

void DiscreteGpuModel::AddDiscreteGpuCommonBlocks(Machine& machine, const DiscreteGpuLayout& layout)
{
    ModelParams& params = Params();
    AddPcie(machine, layout);
    // The mirror reads as all ones unless "config_mirror" gives another value.
    AddBlock<ConstantRegister>(Byte(layout.configMirror), static_cast<std::uint32_t>(params.Number(
                                                              "config_mirror", kU32, kU32)));
    AddClockCounters(machine, layout);
    AddDisplay(machine, layout.display);
    AddFirmwareBlocks(layout);
    m_romStorage = std::make_unique<RomStorageBlocks>(*this, machine);
}

void DiscreteGpuModel::AddPcie(Machine& machine, const DiscreteGpuLayout& layout)
{
    ModelParams& params = Params();
    AddBlock<IndexDataPair>(layout.pcieRegisters).AddSpace(0, m_pcieRegisters);
    // The endpoint and upstream locations are looked up only when the layout describes a
    // link-speed register; otherwise the port gets no locations and the two parameters are not
    // consulted.
    const bool linkSpeed = layout.portLinkSpeed.has_value();
    m_portRegisters = std::make_unique<PcieLinkPort>(
        machine, layout.portLinkSpeed, linkSpeed ? params.Location("pcie_endpoint") : std::nullopt,
        linkSpeed ? params.Location("pcie_upstream") : std::nullopt);
    AddBlock<IndexDataPair>(layout.portRegisters).AddSpace(0, *m_portRegisters);
}

void DiscreteGpuModel::AddClockCounters(Machine& machine, const DiscreteGpuLayout& layout)
{
    ModelParams& params = Params();
    AddBlock<LatchedClockCounter>(
        layout.clockCounter, machine.Clock(),
        static_cast<std::uint32_t>(params.Number("counter_mhz", 10000, 100)),
        params.Bool("counter_stopped", false));
    // Works on a copy, since the layout is const and "crystal_mhz" may replace its reference
    // clock. Without that parameter the layout's own reference stays, and without crystalReference
    // the parameter is not consulted at all.
    ClockCounterBlock::Layout counters = layout.clockCounters;
    if (layout.crystalReference) {
        counters.referenceMegahertz = static_cast<std::uint32_t>(
            params.Number("crystal_mhz", 1000, counters.referenceMegahertz));
    }
    m_clockCounters = &AddBlock<ClockCounterBlock>(counters, params.Numbers("clocks_mhz", 0xFF));
}

void DiscreteGpuModel::AddDisplay(Machine& machine, const DisplayLayout& layout)
{
    m_genericI2C = &AddBlock<DisplayI2CEngine>(layout.genericI2C, machine, *this, I2C());
    m_dcI2C = &AddBlock<DisplayI2CEngine>(layout.dcI2C, machine, *this, I2C());
    m_genericI2C->SetLineClock(LineClockParam("generic_i2c_khz"));
    m_dcI2C->SetLineClock(LineClockParam("dc_i2c_khz"));
    // Has to follow the creation of both engines, because it sets the switch on each of them.
    SetEngineTimeoutWithDone(Params().Bool("engine_timeout_done", false));
    m_displayStatus = &AddBlock<StickyStatus>(*this, layout.status);
    if (!layout.padLevels.empty()) {
        AddPadLevels(layout.padLevels);
    }
}

I2CLineClock DiscreteGpuModel::LineClockParam(const char* key)
{
    return I2CLineClock(
        static_cast<std::uint32_t>(Params().Number(key, 1000, I2CLineClock::kDefaultKilohertz)));
}

void DiscreteGpuModel::AddPadLevels(std::span<const std::uint32_t> padLevels)
{
    ModelParams& params = Params();
    // Every line starts with its pull-up fitted, and the parameter only takes some away. With four
    // pads, "missing_pullups" [2] clears fitted[1], so the second pad register reads 0 and the
    // other three read 0x101. Naming a line twice changes nothing more.
    std::vector<bool> fitted(padLevels.size(), true);
    const nlohmann::json& missing = params.Array("missing_pullups");
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::string field = Indexed(params.Field("missing_pullups"), i);
        const std::uint64_t line = NumberAt(missing[i], field, padLevels.size());
        // Lines are numbered from 1 and NumberAt is given the upper limit, so 0 is checked here;
        // it would otherwise index before the start of the vector.
        if (line == 0) {
            throw MachineError(field + ": lines are 1 to " + std::to_string(padLevels.size()));
        }
        fitted[line - 1] = false;
    }
    for (std::size_t i = 0; i < padLevels.size(); ++i) {
        AddBlock<ConstantRegister>(Byte(padLevels[i]), fitted[i] ? kPadsHigh : 0);
    }
}

void DiscreteGpuModel::AddFirmwareBlocks(const DiscreteGpuLayout& layout)
{
    ModelParams& params = Params();
    // Each optional part is added only if the layout has it. An absent SMC or RLC RAM leaves its
    // pointer null, which the accessors report.
    if (layout.scratch.has_value()) {
        AddBlock<MisreadingRegister>(*this, Byte(*layout.scratch),
                                     params.Numbers("scratch_misreads", kU32));
    }
    if (layout.smc.has_value()) {
        m_smc = &AddBlock<Mailbox>(*this, SmcMailboxLayout(*layout.smc));
        ScriptSmcAnswers(*m_smc, params, kSmcMessages);
        for (const auto& [address, value] : params.Numbers("smc_ram", kSmcRamAddresses)) {
            // The SMC's memory is filled by dwords, so an address is rounded down: 0x1236 lands on
            // 0x1234. Two addresses within one dword share it, and the one written last stays.
            m_smc->Memory().Write(address & ~3u, value);
        }
    }
    if (layout.rlcRam.has_value()) {
        // The store must exist before the index/data pair is pointed at it, and RlcRam() hands out
        // the same store.
        m_rlcRam = std::make_unique<MisreadingStore>(
            params.Numbers("rlc_misreads", layout.rlcRam->addressMask));
        AddBlock<IndexDataPair>(*layout.rlcRam).AddSpace(0, *m_rlcRam);
    }
}

// Lists two registers per controller, underflow then scaler, so two controllers give four entries.
// The loop counts the underflow registers, so the scaler span must be at least as long.
std::vector<StickyStatus::Register> DisplayUnderflowStatus(std::span<const std::uint32_t> underflow,
                                                           std::span<const std::uint32_t> scaler)
{
    const StickyStatus::Clear bit0 = {0x1, 1u << 8};
    std::vector<StickyStatus::Register> status;
    for (std::size_t controller = 0; controller < underflow.size(); ++controller) {
        status.push_back({Byte(underflow[controller]), {bit0, {0x2, 1u << 9}}});
        status.push_back({Byte(scaler[controller]), {bit0}});
    }
    return status;
}

DiscreteGpuLayout SorlenCommonLayout(std::uint32_t scratch, DisplayLayout display)
{
    // Fields not named here, such as pcieRegisters and configMirror, keep the defaults of
    // DiscreteGpuLayout.
    return {.portLinkSpeed = kSorlenPortLinkSpeed,
            .clockCounters = kSorlenClockCounters,
            .scratch = scratch,
            .smc = kSorlenSmc,
            .rlcRam = kSorlenRlcRam,
            .display = std::move(display)};
}

DisplayLayout UlmarDisplay()
{
    return {kUlmarGenericI2C, kUlmarDcI2C,
            DisplayUnderflowStatus(kUlmarUnderflowStatus, kUlmarScalerStatus), kUlmarPadLevels};
}

}  // namespace pravik::sim
