#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pravik/platform/sim/blocks/clock_counter_block.h"
#include "pravik/platform/sim/blocks/display_i2c_engine.h"
#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/latched_clock_counter.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/pcie_link_port.h"
#include "pravik/platform/sim/blocks/rom_storage_blocks.h"
#include "pravik/platform/sim/blocks/smc_mailbox.h"
#include "pravik/platform/sim/blocks/sticky_status.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// A discrete GPU's display block: its two display I2C engines, the sticky status bits of its
// display controllers and, where it has them, the pad level registers of display lines 1 to 4.
struct DisplayLayout {
    DisplayI2CEngineLayout genericI2C;
    DisplayI2CEngineLayout dcI2C;
    std::vector<StickyStatus::Register> status;
    std::span<const std::uint32_t> padLevels;  // dword indices
};

// Where a discrete GPU keeps the blocks every such GPU has; bare registers by dword index. The
// defaults are the places all discrete families so far share; a block without a place is absent.
struct DiscreteGpuLayout {
    IndexDataPair::Layout pcieRegisters = {12 * 4, 13 * 4};
    IndexDataPair::Layout portRegisters = {14 * 4, 15 * 4};
    // The port's speed control; none: the port's registers are plain.
    std::optional<PcieLinkPort::Layout> portLinkSpeed = std::nullopt;
    std::uint32_t configMirror = 4096;
    LatchedClockCounter::Layout clockCounter = {4046 * 4, 4047 * 4, 4048 * 4};
    ClockCounterBlock::Layout clockCounters;
    // The counter block counts against the crystal ("crystal_mhz"), the layout's reference by
    // default.
    bool crystalReference = false;
    std::optional<std::uint32_t> scratch = std::nullopt;
    std::optional<SmcRegisters> smc = std::nullopt;
    // The RLC microcode RAM's pair; its address mask bounds the faulty cells' addresses.
    std::optional<IndexDataPair::Layout> rlcRam = std::nullopt;
    DisplayLayout display;
};

// The register BAR of a discrete GPU: a GPU register model that adds, from its family's layout,
// the blocks every discrete GPU has (AddDiscreteGpuCommonBlocks) and then the family's own.
// The common blocks: the PCIe register pair and the port register pair (PcieLinkPort, with the
// link speed change where the layout has a speed control), the configuration mirror (the
// function's vendor and device id), the free-running clock counter, the clock counter block,
// the GENERIC display I2C engine (on the line whose pad pair its pin select holds) and the DC
// one (on the line in bits 10:8 of its control), the display controllers' sticky status bits,
// the pad level registers (both pads high while the line's pull-ups are fitted), the scratch
// register, the SMC mailbox, the RLC microcode RAM (the address moves on after every data
// access) and the ROM storage (RomStorageBlocks).
//
// Their parameters: "config_mirror" (the mirror's value, all ones), "counter_mhz" (the clock
// counter's rate, 100), "counter_stopped" (false), "clocks_mhz" ({clock id: MHz} of the counter
// block), "crystal_mhz" (where the block counts against the crystal), "engine_timeout_done" (a
// line time-out also reports done; false), "rom_flash" and "ddc_storage" (RomStorageBlocks);
// with a speed control "pcie_endpoint" and "pcie_upstream" (the two ends of the link), with pad
// levels "missing_pullups" (the lines 1 to 4 whose pads read low), with a scratch register
// "scratch_misreads" ({value written: value read back}), with an SMC "smc_ram" ({byte address:
// dword}) and "smc_answers" (ScriptSmcAnswers), with an RLC RAM "rlc_misreads" ({word address:
// value read}).
class DiscreteGpuModel : public GpuRegisterModel {
public:
    ClockCounterBlock& ClockCounters() { return *m_clockCounters; }
    IndexedStore& PcieRegisters() { return m_pcieRegisters; }
    PcieLinkPort& PortRegisters() { return *m_portRegisters; }
    StickyStatus& DisplayStatus() { return *m_displayStatus; }
    RomStorageBlocks& RomStorage() { return *m_romStorage; }
    // Throw std::logic_error on a GPU whose layout has none.
    Mailbox& Smc();
    IndexedStore& RlcRam();
    void SetEngineTimeoutWithDone(bool on);

protected:
    explicit DiscreteGpuModel(const ModelSetup& setup);

    void AddDiscreteGpuCommonBlocks(Machine& machine, const DiscreteGpuLayout& layout);

private:
    void AddPcie(Machine& machine, const DiscreteGpuLayout& layout);
    void AddClockCounters(Machine& machine, const DiscreteGpuLayout& layout);
    void AddDisplay(Machine& machine, const DisplayLayout& layout);
    void AddPadLevels(std::span<const std::uint32_t> padLevels);
    // An engine's line clock, in kHz, from the machine file (100 by default).
    I2CLineClock LineClockParam(const char* key);
    void AddFirmwareBlocks(const DiscreteGpuLayout& layout);

    IndexedStore m_pcieRegisters;
    std::unique_ptr<PcieLinkPort> m_portRegisters;
    std::unique_ptr<MisreadingStore> m_rlcRam;
    ClockCounterBlock* m_clockCounters = nullptr;
    DisplayI2CEngine* m_genericI2C = nullptr;
    DisplayI2CEngine* m_dcI2C = nullptr;
    StickyStatus* m_displayStatus = nullptr;
    Mailbox* m_smc = nullptr;
    std::unique_ptr<RomStorageBlocks> m_romStorage;
};

// The display controllers' sticky underflow bits (bits 0-1 of each underflow register, cleared
// by bits 8-9) and scaler bits (bit 0, cleared by bit 8).
std::vector<StickyStatus::Register> DisplayUnderflowStatus(std::span<const std::uint32_t> underflow,
                                                           std::span<const std::uint32_t> scaler);

// The layout of the Sorlen chips, which the Tamsel chips keep but for their scratch register and
// display block: the port's speed control 0xA4 (generation-2 enable bit 0, initiate bit 7,
// current rate bit 11), the clock counter block 439 (ids in bits 7:0) against the 100 MHz PCIe
// reference, the SMC (RAM pair 128/129, control 130 running while bits 0 and 11 are set,
// messages 131) and the RLC microcode RAM's pair 4043/4044 (1024 words).
DiscreteGpuLayout SorlenCommonLayout(std::uint32_t scratch, DisplayLayout display);

// The display block of the Ulmar chips, which the Sorlen and Ravo chips keep: the GENERIC
// engine at 8032-8038 (control, status 8034, transaction 8037, 16-byte buffer 8038) on the
// line whose pad pair 8039 holds, the DC engine at 8012-8029 (control, status 8015,
// transaction 8025, buffer 8029), the pad levels 8083, 8087, 8091, 8067 and the underflow bits
// of two controllers (6473/6985, scaler 6516/7028).
DisplayLayout UlmarDisplay();

}  // namespace pravik::sim
