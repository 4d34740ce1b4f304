#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/baco.h"
#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/fuse_array.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/blocks/latest_select.h"
#include "pravik/platform/sim/blocks/register_block_space.h"
#include "pravik/platform/sim/blocks/temperature_sensors.h"
#include "pravik/platform/sim/generations/discrete_gpu_model.h"

namespace pravik::sim {

// A run of consecutive registers by dword index.
struct RegisterRun {
    std::uint32_t first;
    std::uint32_t count;
};

// What the GPUs of the Tamsel generation place differently: the memory controller's registers
// that every MCD has a copy of, and the select registers of the MCDs.
struct TamselGenerationLayout {
    std::span<const RegisterRun> mcdRegisters;
    std::span<const LatestSelect::Encoding> mcdSelects;
    // The family places its SMC itself (a block group of its own) instead of on the Sorlen
    // registers 128-131.
    bool ownSmc = false;
    // Adds the family's BACO overlay (keeping the registers given powered while the chip is off)
    // in place of the plain one; null for the plain one.
    Baco& (*addBaco)(GpuRegisterModel& model, VirtualClock& clock,
                     const std::vector<Baco::Range>& powered) = nullptr;
    // The MCDs the select registers choose among.
    std::uint32_t mcdCount = 4;
};

// The register BAR of a GPU of the Tamsel generation (the Tamsel family and the Farvale family
// after it): a discrete GPU (DiscreteGpuModel) with the Sorlen layout of the common blocks: the
// PCIe and port register pairs 12/13 and 14/15 (the port's speed control 0xA4 as the Sorlen
// chips have it), the configuration mirror 4096, the GPU clock counter (4046-4048), the clock
// counter block (439), the GENERIC I2C engine (6196-6202; the line by the pin pair in 6203) and
// the DC I2C engine (6169-6195; the line in bits 10:8 of 6169), each I2C transaction adding a
// "tamsel_i2c" trace line with its status, the display controllers' sticky status bits and the
// common counters' (759, 5872), the scratch register 6219, the SMC (RAM pair 128/129, control
// 130, messages 131), the RLC microcode RAM behind 4043/4044 and the ROM storage. Its own
// blocks: the handshakes of the UPLL (454 bit 3 -> bits 31:30, 454 bit 6 -> 534 bit 2), the SPLL
// (385 bit 26 -> 387 bit 1), the display block (6498 bit 0 -> 6499 bits 11:8 = 9) and the MC
// sequencer's microcode load (2610 bit 0 -> 2676 bit 8; the words written to 2611), the thermal
// sensors (464, 472-474, 543, 544 less the trim in 459; capture 463/465) and the fan's
// tachometer (483), the latency pair 786/787, the efuses (pair 64/65, word w at index 512 + w),
// the shader engines' disable masks (8788/8789 by bits 23:16 of 8203) and bus-active-chip-off
// (control 5349: power-off request bit 3, mode bit 6; only dwords 0-15 and the bus interface
// 5344-5407 stay powered). The memory controller: the layout's MCDs selected by its select
// registers, whichever was written last (0xF: writes reach every MCD, reads see MCD 0); the
// layout's per-MCD registers and the training words (0-511 behind the pair 2705/2706) are banked
// by it, and a write of 2550 restarts the selected MCD's counts 2552-2553; video memory behind
// the pair 0/1 with the memory bit 31 of 0 and the upper index 6, aliasing above its size.
//
// Parameters besides those of the common blocks: "efuses" ({fuse word: value}),
// "temperature_c" (every thermal sensor's temperature, 30), "fan_rpm" (0) and "xclk_mhz" (the
// clock the tachometer counts, 100), "mc" (the memory controller: "vram_mb", the video
// memory's size, 256; "mcd_registers" and "training_words", {index: value for every MCD, or
// [a value per MCD]}).
class TamselGenerationModel : public DiscreteGpuModel {
public:
    static constexpr std::uint32_t kMcdCount = 4;

    // The UPLL's control acknowledge (CTLACK and CTLACK2) and its feedback-change acknowledge.
    Handshake& UpllControlAck() { return *m_upllControlAck; }
    Handshake& UpllFeedbackAck() { return *m_upllFeedbackAck; }
    Handshake& SpllStatus() { return *m_spllStatus; }
    Handshake& DisplayIdle() { return *m_displayIdle; }
    // The MC sequencer's microcode load (2610 bit 0 -> 2676 bit 8).
    Handshake& McUcodeLoad() { return *m_mcUcodeLoad; }
    // Sensor 0 is the combined reading (464), sensors 1 to 5 those of 472, 473, 474, 543, 544.
    TemperatureSensors& Temperatures() { return *m_temperatures; }
    FanTachometer& Fan() { return *m_fan; }
    // The space behind the latency pair: index 7 holds the DC-MC latency maximum and minimum.
    IndexedStore& DisplayLatency() { return m_displayLatency; }
    FuseArray& Efuses() { return m_efuses; }
    BankedRegisters& ShaderEngines() { return *m_shaderEngines; }
    Baco& ChipPower() { return *m_baco; }
    // The memory controller's per-MCD registers (by dword index) and training words of one MCD.
    std::uint32_t PeekMcdRegister(std::uint32_t mcd, std::uint32_t index);
    void PokeMcdRegister(std::uint32_t mcd, std::uint32_t index, std::uint32_t value);
    std::uint32_t PeekTrainingWord(std::uint32_t mcd, std::uint32_t word);
    void PokeTrainingWord(std::uint32_t mcd, std::uint32_t word, std::uint32_t value);
    // The training words of every MCD (word w at byte offset 4w), for a family's own pair.
    BankedRegisters& TrainingWords() { return *m_trainingWords; }
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }
    // The MCD selection in force, as LatestSelect gives it to banked blocks.
    std::uint32_t McdSelection() { return m_mcdSelect->Selection(); }
    std::uint32_t McdCount() const { return m_mcdCount; }
    // The per-MCD registers that hold the register (a dword index); MachineError for one that
    // no MCD has.
    BankedRegisters& McdBankOf(std::uint32_t index);

protected:
    TamselGenerationModel(const ModelSetup& setup, const TamselGenerationLayout& layout);

private:
    void AddHandshakes(Machine& machine);
    void AddThermalBlock();
    void AddEfusesAndShaderEngines();
    void AddMemoryController(const TamselGenerationLayout& layout);
    void SeedMcd(const nlohmann::json& values, const std::string& where, bool trainingWords);
    BankedRegisters::Layout McdLayout(std::uint32_t first, std::uint32_t count) const;

    // Spaces behind the model's index/data pairs.
    IndexedStore m_displayLatency;
    FuseArray m_efuses;
    // Blocks of the model, kept for their knobs.
    Baco* m_baco = nullptr;
    Handshake* m_upllControlAck = nullptr;
    Handshake* m_upllFeedbackAck = nullptr;
    Handshake* m_spllStatus = nullptr;
    Handshake* m_displayIdle = nullptr;
    Handshake* m_mcUcodeLoad = nullptr;
    TemperatureSensors* m_temperatures = nullptr;
    FanTachometer* m_fan = nullptr;
    BankedRegisters* m_shaderEngines = nullptr;
    std::uint32_t m_mcdCount;
    LatestSelect* m_mcdSelect = nullptr;
    std::vector<BankedRegisters*> m_mcdRegisters;
    std::unique_ptr<BankedRegisters> m_trainingWords;
    std::unique_ptr<RegisterBlockSpace> m_trainingSpace;
    FrameBufferWindow* m_videoMemory = nullptr;
};

}  // namespace pravik::sim
