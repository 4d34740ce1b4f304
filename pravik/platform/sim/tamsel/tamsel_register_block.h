#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/baco.h"
#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/counter_restart.h"
#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/fuse_array.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/latest_select.h"
#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/pcie_link_port.h"
#include "pravik/platform/sim/blocks/register_block_space.h"
#include "pravik/platform/sim/blocks/sticky_status.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/ravo/rom_storage_blocks.h"
#include "pravik/platform/sim/tamsel/display_i2c_engine.h"
#include "pravik/platform/sim/tamsel/tamsel_clock_counter_block.h"

namespace pravik::sim {

// The register BAR of a Tamsel-family GPU ("tamsel_registers"): the GPU register file with
// its display I2C lines (GpuRegisterModel) and the blocks of the family's registers that
// behave: the configuration mirror (dword 4096: the function's vendor and device id), the
// scratch register 6219, the GPU clock counter (4046-4048), the clock counter block (439), the
// GENERIC I2C engine (6196-6202; the line by the pin pair in 6203) and the DC I2C engine
// (6169-6195; the line in bits 10:8 of 6169). Each I2C transaction adds a "tamsel_i2c" trace
// line with its status. Besides: the SMC (RAM pair 128/129, control 130, messages 131), the
// handshakes of the UPLL (454 bit 3 -> bits 31:30, 454 bit 6 -> 534 bit 2), the SPLL (385
// bit 26 -> 387 bit 1), the display block (6498 bit 0 -> 6499 bits 11:8 = 9) and the MC
// sequencer's microcode load (2610 bit 0 -> 2676 bit 8; the words written to 2611), the RLC
// microcode RAM behind 4043/4044 (the address moves on after every data access), the thermal
// sensors (464, 472-474, 543, 544 less the trim in 459; capture 463/465) and the fan's
// tachometer (483), the display controllers' sticky status bits and the common counters' (759,
// 5872) with the latency pair 786/787, the efuses (pair 64/65, word w at index 512 + w), the
// shader engines' disable masks (8788/8789 by bits 23:16 of 8203), the PCIe and port register
// pairs (12/13, 14/15; the port's speed control 0xA4 as the Sorlen chips have it) and
// bus-active-chip-off (control 5349: power-off request bit 3, mode bit
// 6; only dwords 0-15 and the bus interface 5344-5407 stay powered). The memory controller:
// four MCDs selected by MC_CONFIG (2048: MCD in bits 5:4, a bit per MCD in bits 3:0) or the
// tile select (2088: MCD in bits 9:8, the same bits 3:0), whichever was written last (0xF:
// writes reach every MCD, reads see MCD 0); the per-MCD registers (2551-2553, 2597, 2599, 2603,
// 2647, 2696, 2707-2708, 2723-2730, 2763) and training words (0-511 behind the pair 2705/2706)
// are banked by it, and a write of 2550 restarts the selected MCD's counts 2552-2553; video memory
// behind the pair 0/1 with the memory bit 31 of 0 and the upper index 6, aliasing above its size.
//
// Parameters besides those of "gpu_registers": "config_mirror" (the value of dword 4096),
// "counter_mhz" (the clock counter's rate, 100), "counter_stopped" (false), "clocks_mhz"
// ({clock id: MHz} of the counter block), "scratch_misreads" ({value written: value read
// back} of 6219), "engine_timeout_done" (a line time-out also reports done; false), "smc_ram"
// ({byte address: dword} of SMC RAM), "efuses" ({fuse word: value}), "temperature_c" (every
// thermal sensor's temperature, 30), "fan_rpm" (0) and "xclk_mhz" (the clock the tachometer
// counts, 100), "mc" (the memory controller: "vram_mb", the video memory's size, 256;
// "mcd_registers" and "training_words", {index: value for every MCD, or [four values]});
// "rom_flash" and "ddc_storage" the ROM storage of the Ravo chips (RomStorageBlocks);
// "pcie_endpoint" and "pcie_upstream" the two ends of the link, as in "sorlen_registers".
// "rlc_misreads" ({word address: value read} of faulty RLC RAM cells).
class TamselRegisterBlock : public GpuRegisterModel {
public:
    static constexpr std::uint32_t kConfigMirror = 4096;
    static constexpr std::uint32_t kScratch = 6219;
    static constexpr std::uint32_t kPinSelect = 6203;

    explicit TamselRegisterBlock(const ModelSetup& setup);

    // Dword-index forms of Peek and Poke, for tests.
    std::uint32_t PeekIndex(std::uint32_t index) { return Peek(index * 4); }
    void PokeIndex(std::uint32_t index, std::uint32_t value) { Poke(index * 4, value); }

    TamselClockCounterBlock& ClockCounters() { return *m_clockCounters; }
    void SetEngineTimeoutWithDone(bool on);
    Mailbox& Smc() { return *m_smc; }
    // The UPLL's control acknowledge (CTLACK and CTLACK2) and its feedback-change acknowledge.
    Handshake& UpllControlAck() { return *m_upllControlAck; }
    Handshake& UpllFeedbackAck() { return *m_upllFeedbackAck; }
    Handshake& SpllStatus() { return *m_spllStatus; }
    Handshake& DisplayIdle() { return *m_displayIdle; }
    // The MC sequencer's microcode load (2610 bit 0 -> 2676 bit 8).
    Handshake& McUcodeLoad() { return *m_mcUcodeLoad; }
    // The RLC microcode RAM behind 4043/4044.
    IndexedStore& RlcRam() { return *m_rlcRam; }
    // Sensor 0 is the combined reading (464), sensors 1 to 5 those of 472, 473, 474, 543, 544.
    TemperatureSensors& Temperatures() { return *m_temperatures; }
    FanTachometer& Fan() { return *m_fan; }
    StickyStatus& DisplayStatus() { return *m_displayStatus; }
    // The space behind the latency pair: index 7 holds the DC-MC latency maximum and minimum.
    IndexedStore& DisplayLatency() { return m_displayLatency; }
    FuseArray& Efuses() { return m_efuses; }
    BankedRegisters& ShaderEngines() { return *m_shaderEngines; }
    IndexedStore& PcieRegisters() { return m_pcieRegisters; }
    PcieLinkPort& PortRegisters() { return *m_portRegisters; }
    Baco& ChipPower() { return *m_baco; }
    // The memory controller's per-MCD registers (by dword index) and training words of one MCD.
    std::uint32_t PeekMcdRegister(std::uint32_t mcd, std::uint32_t index);
    void PokeMcdRegister(std::uint32_t mcd, std::uint32_t index, std::uint32_t value);
    std::uint32_t PeekTrainingWord(std::uint32_t mcd, std::uint32_t word);
    void PokeTrainingWord(std::uint32_t mcd, std::uint32_t word, std::uint32_t value);
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }
    RomStorageBlocks& RomStorage() { return *m_romStorage; }

    // The line code whose pin pair the pin-select value holds, 0 for none.
    static std::uint32_t LineOfPinSelect(std::uint32_t pinSelect);

private:
    void AddPowerAndPairs(Machine& machine, const nlohmann::json& params, const std::string& where);
    void AddSmc(const nlohmann::json& params, const std::string& where);
    void AddHandshakes(Machine& machine);
    void AddThermalBlock(const nlohmann::json& params, const std::string& where);
    void AddDisplayStatus();
    void AddEfusesAndShaderEngines(const nlohmann::json& params, const std::string& where);
    void AddMemoryController(const nlohmann::json& params, const std::string& where);
    void SeedMcd(const nlohmann::json& values, const std::string& where, bool trainingWords);
    BankedRegisters& McdBankOf(std::uint32_t index);

    // Spaces behind the model's index/data pairs.
    IndexedStore m_displayLatency;
    IndexedStore m_pcieRegisters;
    std::unique_ptr<PcieLinkPort> m_portRegisters;
    FuseArray m_efuses;
    std::unique_ptr<MisreadingStore> m_rlcRam;
    // Blocks of the model, kept for their knobs.
    TamselClockCounterBlock* m_clockCounters = nullptr;
    DisplayI2CEngine* m_generic = nullptr;
    DisplayI2CEngine* m_dc = nullptr;
    Baco* m_baco = nullptr;
    Mailbox* m_smc = nullptr;
    Handshake* m_upllControlAck = nullptr;
    Handshake* m_upllFeedbackAck = nullptr;
    Handshake* m_spllStatus = nullptr;
    Handshake* m_displayIdle = nullptr;
    Handshake* m_mcUcodeLoad = nullptr;
    TemperatureSensors* m_temperatures = nullptr;
    FanTachometer* m_fan = nullptr;
    StickyStatus* m_displayStatus = nullptr;
    BankedRegisters* m_shaderEngines = nullptr;
    LatestSelect* m_mcdSelect = nullptr;
    std::vector<BankedRegisters*> m_mcdRegisters;
    std::unique_ptr<BankedRegisters> m_trainingWords;
    std::unique_ptr<RegisterBlockSpace> m_trainingSpace;
    FrameBufferWindow* m_videoMemory = nullptr;
    std::unique_ptr<RomStorageBlocks> m_romStorage;
};

// The Tamsel register block of the BAR that holds the address, or null.
TamselRegisterBlock* FindTamselRegisters(Machine& machine, std::uint64_t address);

}  // namespace pravik::sim
