#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/fan_tachometer.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/fuse_read_port.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/generations/discrete_gpu_model.h"

namespace pravik::sim {

// The register BAR of a Sorlen-family GPU ("sorlen_registers"): a discrete GPU
// (DiscreteGpuModel) with the Sorlen layout of the common blocks (SorlenCommonLayout), the
// scratch register 7943 and the Ulmar display block (UlmarDisplay: the GENERIC I2C engine
// 8032-8038 on the line by the pad pair in 8039, the DC I2C engine 8012-8029 on the line in bits
// 10:8 of 8012, the pad levels of lines 1 to 4 and the display controllers' underflow bits).
// Its own blocks: the fan's tachometer period (483, in cycles of a 100 MHz XCLK), the UPLL's
// control request (454 bit 3) acknowledged by CTLACK and CTLACK2 (454 bits 31:30) on the first
// read, the die id's fuses (68/71/79), the EDC registers of the MC tiles (2547-2553, 2599,
// 2763) banked behind the tile select 2048, a write of 2550 restarting the tile's counts 2552
// and 2553, and the memory controller's IO-debug RAM behind the index and data pair
// 0xA91/0xA92, its status 0x394 (bits 13:8 busy) and the video memory behind the index/data
// pair at dwords 0 and 1 (index bit 31, upper address in dword 6), aliasing above its installed
// size.
//
// Parameters besides those of the common blocks: "fan_rpm" (0), "fuse_words" ([word 0, word 1]
// of the die id's fuses behind 68/71/79), "fuses_never_done" (false), "vram_mb" (the installed
// video memory, a power of two, 256) and "mc_busy" (false: the memory controller's status reads
// busy for ever).
class SorlenRegisterBlock : public DiscreteGpuModel {
public:
    static constexpr std::uint32_t kTiles = 4;

    explicit SorlenRegisterBlock(const ModelSetup& setup);

    FanTachometer& Fan() { return *m_fan; }
    Handshake& UpllControlAck() { return *m_upllControlAck; }
    FuseReadPort& DieIdFuses() { return *m_fuses; }
    // The MC tiles' copies of 2547-2553, 2599 and 2763 (dword indices).
    BankedRegisters& EdcMonitor() { return *m_edcMonitor; }
    BankedRegisters& EdcEnables() { return *m_edcEnables; }
    BankedRegisters& EdcInjection() { return *m_edcInjection; }
    IndexedStore& McIoDebug() { return m_mcIoDebug; }
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }

private:
    void AddDieIdFuses();
    void AddEdcTiles();
    // The tile the select register names; kTiles for none.
    std::uint32_t SelectedTile();
    void AddMemoryController();

    IndexedStore m_mcIoDebug;
    FrameBufferWindow* m_videoMemory = nullptr;
    FanTachometer* m_fan = nullptr;
    Handshake* m_upllControlAck = nullptr;
    FuseReadPort* m_fuses = nullptr;
    std::unique_ptr<BankedRegisters> m_edcMonitor;
    BankedRegisters* m_edcEnables = nullptr;
    BankedRegisters* m_edcInjection = nullptr;
};

}  // namespace pravik::sim
