#pragma once

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/copy_engine.h"
#include "pravik/platform/sim/blocks/gddr5_mode_register_readout.h"
#include "pravik/platform/sim/blocks/settling_bits.h"

namespace pravik::sim {

class GpuRegisterModel;
class Machine;
class TamselGenerationModel;

// The blocks of the memory-controller console tools of the Tamsel generation's GPUs: the DMA
// copy engine from the family's first DMA register on (source and bits 39:32 in the next,
// destination and its bits 39:32, command with a 22-bit byte count; bit 28 keeps the source, bit 29
// the destination fixed, bit 26 reads the source from the register at that byte offset) over the
// video memory at the frame buffer's location (0x809: start in bits 15:0, last 16 MB unit in bits
// 31:16, 40-bit byte addresses in 16 MB units), its busy bit 0x21A0 bit 22 that settles after a few
// reads (knob: stuck), and the GDDR5 DRAMs' mode-register readout through the capture registers
// 0xA7E/0xA7F after an MR3 command on 0xA31, in the MCD that the family's selection names.
class McToolBlocks : public BlockGroup {
public:
    // The DMA engine's first register (dword index) of the Tamsel generation.
    static constexpr std::uint32_t kDmaSource = 0x2185;
    // The engine's registers from its first one on, and its busy bit.
    static CopyEngine::Layout DmaLayout(std::uint32_t source);
    static SettlingBits& AddDmaBusy(GpuRegisterModel& model, Machine& machine);

    McToolBlocks(TamselGenerationModel& model, Machine& machine,
                 Gddr5ModeRegisterReadout::ReadMcd readMcd, std::uint32_t dmaSource = kDmaSource);

    CopyEngine& Dma() { return *m_dma; }
    SettlingBits& DmaBusy() { return *m_dmaBusy; }
    Gddr5ModeRegisterReadout& DramReadout() { return *m_readout; }

private:
    std::optional<std::uint64_t> FrameBufferOffset(std::uint64_t address);

    TamselGenerationModel& m_model;
    CopyEngine* m_dma = nullptr;
    SettlingBits* m_dmaBusy = nullptr;
    Gddr5ModeRegisterReadout* m_readout = nullptr;
};

}  // namespace pravik::sim
