#pragma once

#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/sticky_status.h"
#include "pravik/platform/sim/blocks/vip_host_port.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/ravo/rom_storage_blocks.h"
#include "pravik/platform/sim/tamsel/display_i2c_engine.h"
#include "pravik/platform/sim/tamsel/tamsel_clock_counter_block.h"

namespace pravik::sim {

// The register BAR of a Ravo-family GPU ("ravo_registers"): the GPU register file with its
// display I2C lines (GpuRegisterModel) and the blocks of the family's registers that behave
// (dword indices): the configuration mirror 4096 (the function's vendor and device id), the
// chip's timer (4046/4047, latched by writing 1 to 4048), the frequency counter (select 487,
// counting against the crystal), the display I2C engine (control 8012 with the line in bits
// 10:8, status 8015, transaction 8025, buffer 8029), the display controllers' underflow bits
// (6473/6985 bits 0-1, cleared by bits 9:8; 6516/7028 bit 0, cleared by bit 8), the VIP host
// port (784, 788, 800, 801), the PCIE and port register pairs (12/13, 14/15), the ROM storage (RomStorageBlocks: the flash behind the ROM
// controller, the DDC lines with their chips) and, on Fasko boards, the VID pins read back in
// the GPIO input register 1513 (GpioLoopback).
//
// Parameters besides those of "gpu_registers": "config_mirror", "counter_mhz" (100),
// "crystal_mhz" (27), "clocks_mhz" ({counter id: MHz}), "rom_flash", "ddc_storage" and
// "vid_loopback" (false).
class RavoRegisterBlock : public GpuRegisterModel {
public:
    static constexpr std::uint32_t kConfigMirror = 4096;

    explicit RavoRegisterBlock(const ModelSetup& setup);

    std::uint32_t PeekIndex(std::uint32_t index) { return Peek(index * 4); }
    void PokeIndex(std::uint32_t index, std::uint32_t value) { Poke(index * 4, value); }

    TamselClockCounterBlock& ClockCounters() { return *m_clockCounters; }
    StickyStatus& DisplayStatus() { return *m_displayStatus; }
    VipHostPort& Vip() { return *m_vip; }
    RomStorageBlocks& RomStorage() { return *m_romStorage; }
    IndexedStore& PcieRegisters() { return m_pcieRegisters; }
    IndexedStore& PortRegisters() { return m_portRegisters; }

private:
    IndexedStore m_pcieRegisters;
    IndexedStore m_portRegisters;
    TamselClockCounterBlock* m_clockCounters = nullptr;
    DisplayI2CEngine* m_i2cEngine = nullptr;
    StickyStatus* m_displayStatus = nullptr;
    VipHostPort* m_vip = nullptr;
    std::unique_ptr<RomStorageBlocks> m_romStorage;
};

// The Ravo register block of the BAR that holds the address, or null.
RavoRegisterBlock* FindRavoRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim
