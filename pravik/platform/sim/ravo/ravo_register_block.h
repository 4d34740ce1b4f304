#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pravik/platform/sim/blocks/copy_engine.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/handshake.h"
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
// counting against the crystal), the DC display I2C engine (control 8012 with the line in bits
// 10:8, status 8015, transaction 8025, buffer 8029) and the GENERIC one
// (GenericI2CEngineLayout), the display controllers' underflow bits
// (6473/6985 bits 0-1, cleared by bits 9:8; 6516/7028 bit 0, cleared by bit 8), the VIP host
// port (784, 788, 800, 801), the PCIE and port register pairs (12/13, 14/15), the UPLL's
// control request (504 bit 3) acknowledged by CTLACK and CTLACK2 (504 bits 31:30) on the first
// read, the ROM storage (RomStorageBlocks: the flash behind the ROM controller, the DDC lines
// with their chips), the pad level registers of lines 1 to 4 (8083, 8087, 8091, 8067: both pads
// high) and, on Fasko boards, the VID pins read back in the GPIO input register 1513
// (GpioLoopback); with "dpm_states" the DPM's current state in 451 bits 3:2, the lowest of LOW
// (450), MED (449) and HIGH (448) allowed by bit 10; the video memory behind the index/data
// pair 0/1 (FrameBufferWindow, aliasing above its size) and the copy engine (8576-8578, status
// 8584), which reaches the memory through the frame-buffer location 2144.
//
// Parameters besides those of "gpu_registers": "config_mirror", "counter_mhz" (100),
// "crystal_mhz" (27), "clocks_mhz" ({counter id: MHz}), "rom_flash", "ddc_storage",
// "vid_loopback" (false), "dpm_states" (false) and "vram_mb" (256).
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
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }
    CopyEngine& Copies() { return *m_copyEngine; }
    Handshake& UpllControlAck() { return *m_upllControlAck; }

private:
    // The video-memory byte of a memory-controller address inside the frame buffer.
    std::optional<std::uint64_t> FrameBufferOffset(std::uint32_t address);

    IndexedStore m_pcieRegisters;
    IndexedStore m_portRegisters;
    TamselClockCounterBlock* m_clockCounters = nullptr;
    DisplayI2CEngine* m_i2cEngine = nullptr;
    StickyStatus* m_displayStatus = nullptr;
    VipHostPort* m_vip = nullptr;
    Handshake* m_upllControlAck = nullptr;
    std::unique_ptr<RomStorageBlocks> m_romStorage;
    FrameBufferWindow* m_videoMemory = nullptr;
    CopyEngine* m_copyEngine = nullptr;
};

// The GENERIC display I2C engine of the Ulmar and Sorlen chips (control 8032, status 8034,
// transaction 8037, 16-byte buffer 8038), on the line whose pad pair the pin select 8039 holds.
const DisplayI2CEngineLayout& GenericI2CEngineLayout();
inline constexpr std::uint32_t kGenericI2CPinSelect = 8039;

// The display controllers' sticky underflow bits (6473/6985 bits 0-1, cleared by bits 8-9;
// 6516/7028 bit 0, cleared by bit 8), which the Sorlen chips share.
std::vector<StickyStatus::Register> DisplayUnderflowStatus();

// The Ravo register block of the BAR that holds the address, or null.
RavoRegisterBlock* FindRavoRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim
