#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/fuse_read_port.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/pcie_link_port.h"
#include "pravik/platform/sim/blocks/restarting_counters.h"
#include "pravik/platform/sim/blocks/sticky_status.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/ravo/rom_storage_blocks.h"
#include "pravik/platform/sim/tamsel/display_i2c_engine.h"
#include "pravik/platform/sim/tamsel/tamsel_clock_counter_block.h"

namespace pravik::sim {

// The register BAR of a Sorlen-family GPU ("sorlen_registers"): the GPU register file with its
// display I2C lines (GpuRegisterModel) and the blocks of the family's registers that behave:
// the configuration mirror (dword 4096), the scratch register 7943, the GPU timestamp
// (4046-4048), the clock counter block (439), the PCIe register pair 12/13, the port register
// pair 14/15 with the link speed change of port register 0xA4 (PcieLinkPort), the SMC (RAM pair
// 128/129, control 130, messages 131), the GENERIC I2C engine (8032-8038; the line by the pad
// pair in 8039) and the DC I2C engine (8012-8029; the line in bits 10:8 of 8012), and the
// pad level registers of lines 1 to 4 (8083, 8087, 8091, 8067: both pads high while the
// line's pull-ups are fitted), and the RLC microcode RAM behind 4043/4044 (the address moves
// on after every data access), and the fan's tachometer period (483, in cycles of a 100 MHz
// XCLK), and the UPLL's control request (454 bit 3) acknowledged by CTLACK and CTLACK2 (454
// bits 31:30) on the first read, and the memory controller's IO-debug RAM behind the index
// and data pair 0xA91/0xA92, its status 0x394 (bits 13:8 busy) and the video memory behind the
// index/data pair at dwords 0 and 1 (index bit 31, upper address in dword 6), aliasing above
// its installed size.
//
// Parameters besides those of "gpu_registers": "config_mirror" (the value of dword 4096),
// "counter_mhz" (the timestamp's rate, 100), "counter_stopped" (false), "clocks_mhz" ({clock
// id: MHz} of the counter block), "scratch_misreads" ({value written: value read back} of
// 7943), "missing_pullups" (the lines 1 to 4 whose pads read low), "smc_ram" ({byte
// address: dword} of SMC RAM), "fan_rpm" (0), "rlc_misreads" ({word address: value read} of
// faulty RLC RAM cells), "pcie_endpoint" and "pcie_upstream" ([bus, device, function] of the
// GPU's function and the port above it, whose Link Status follows a speed change), "fuse_words"
// ([word 0, word 1] of the die id's fuses behind 68/71/79), "fuses_never_done" (false),
// "vram_mb" (the installed video memory, a power of two, 256) and "mc_busy" (false: the memory
// controller's status reads busy for ever), "rom_flash" and "ddc_storage" (the ROM storage of
// the Ravo chips, RomStorageBlocks). The display controllers' sticky underflow bits are
// the Ravo chips' (DisplayUnderflowStatus); the EDC registers of the MC tiles (2547-2553, 2599,
// 2763) are banked behind the tile select 2048, and a write of 2550 restarts the tile's counts
// 2552 and 2553.
class SorlenRegisterBlock : public GpuRegisterModel {
public:
    static constexpr std::uint32_t kTiles = 4;
    static constexpr std::uint32_t kConfigMirror = 4096;
    static constexpr std::uint32_t kScratch = 7943;
    static constexpr std::uint32_t kPinSelect = 8039;
    // The port's speed control, which the later discrete families keep: generation-2 enable,
    // initiate, current rate generation 2.
    static constexpr PcieLinkPort::Layout kPortLinkSpeed = {0xA4, 1u << 0, 1u << 7, 1u << 11};

    explicit SorlenRegisterBlock(const ModelSetup& setup);

    // Dword-index forms of Peek and Poke, for tests.
    std::uint32_t PeekIndex(std::uint32_t index) { return Peek(index * 4); }
    void PokeIndex(std::uint32_t index, std::uint32_t value) { Poke(index * 4, value); }

    TamselClockCounterBlock& ClockCounters() { return *m_clockCounters; }
    Mailbox& Smc() { return *m_smc; }
    IndexedStore& PcieRegisters() { return m_pcieRegisters; }
    PcieLinkPort& PortRegisters() { return *m_portRegisters; }
    IndexedStore& RlcRam() { return *m_rlcRam; }
    FanTachometer& Fan() { return *m_fan; }
    Handshake& UpllControlAck() { return *m_upllControlAck; }
    FuseReadPort& DieIdFuses() { return *m_fuses; }
    StickyStatus& DisplayStatus() { return *m_displayStatus; }
    // The MC tiles' copies of 2547-2553, 2599 and 2763 (dword indices).
    BankedRegisters& EdcMonitor() { return *m_edcMonitor; }
    BankedRegisters& EdcEnables() { return *m_edcEnables; }
    BankedRegisters& EdcInjection() { return *m_edcInjection; }
    IndexedStore& McIoDebug() { return m_mcIoDebug; }
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }
    RomStorageBlocks& RomStorage() { return *m_romStorage; }

    // The line code whose pad pair the pin-select value holds, 0 for none.
    static std::uint32_t LineOfPinSelect(std::uint32_t pinSelect);

private:
    void AddI2CEngines(Machine& machine, const nlohmann::json& params, const std::string& where);
    void AddSmc(const nlohmann::json& params, const std::string& where);
    void AddDieIdFuses(const nlohmann::json& params, const std::string& where);
    void AddEdcTiles();
    // The tile the select register names; kTiles for none.
    std::uint32_t SelectedTile();
    void AddMemoryController(const nlohmann::json& params, const std::string& where);

    IndexedStore m_pcieRegisters;
    std::unique_ptr<PcieLinkPort> m_portRegisters;
    IndexedStore m_mcIoDebug;
    FrameBufferWindow* m_videoMemory = nullptr;
    std::unique_ptr<MisreadingStore> m_rlcRam;
    TamselClockCounterBlock* m_clockCounters = nullptr;
    DisplayI2CEngine* m_dc = nullptr;
    Mailbox* m_smc = nullptr;
    FanTachometer* m_fan = nullptr;
    Handshake* m_upllControlAck = nullptr;
    FuseReadPort* m_fuses = nullptr;
    StickyStatus* m_displayStatus = nullptr;
    std::unique_ptr<BankedRegisters> m_edcMonitor;
    BankedRegisters* m_edcEnables = nullptr;
    BankedRegisters* m_edcInjection = nullptr;
    std::unique_ptr<RomStorageBlocks> m_romStorage;
};

// The Sorlen register block of the BAR that holds the address, or null.
SorlenRegisterBlock* FindSorlenRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim
