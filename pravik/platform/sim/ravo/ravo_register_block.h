#pragma once

#include <cstdint>
#include <optional>

#include "pravik/platform/sim/blocks/copy_engine.h"
#include "pravik/platform/sim/blocks/frame_buffer_window.h"
#include "pravik/platform/sim/blocks/handshake.h"
#include "pravik/platform/sim/blocks/vip_host_port.h"
#include "pravik/platform/sim/generations/discrete_gpu_model.h"

namespace pravik::sim {

// The register BAR of a Ravo-family GPU ("ravo_registers"): a discrete GPU (DiscreteGpuModel)
// with the family's layout of the common blocks (dword indices): the PCIE and port register
// pairs (12/13, 14/15), the configuration mirror 4096, the chip's timer (4046/4047, latched by
// writing 1 to 4048), the frequency counter (select 487, ids in bits 3:0, counting against the
// crystal), the Ulmar display block (UlmarDisplay: the DC display I2C engine, control 8012 with
// the line in bits 10:8, status 8015, transaction 8025, buffer 8029, the GENERIC one, the
// display controllers' underflow bits 6473/6985 bits 0-1, cleared by bits 9:8, and 6516/7028
// bit 0, cleared by bit 8, the pad level registers of lines 1 to 4) and the ROM storage
// (RomStorageBlocks: the flash behind the ROM controller, the DDC lines with their chips). Its
// own blocks: the VIP host port (784, 788, 800, 801), the UPLL's control request (504 bit 3)
// acknowledged by CTLACK and CTLACK2 (504 bits 31:30) on the first read and, on Fasko boards,
// the VID pins read back in the GPIO input register 1513 (GpioLoopback); with "dpm_states" the
// DPM's current state in 451 bits 3:2, the lowest of LOW (450), MED (449) and HIGH (448)
// allowed by bit 10; the video memory behind the index/data pair 0/1 (FrameBufferWindow,
// aliasing above its size) and the copy engine (8576-8578, status 8584), which reaches the
// memory through the frame-buffer location 2144.
//
// Parameters besides those of the common blocks: "vid_loopback" (false), "dpm_states" (false)
// and "vram_mb" (256).
class RavoRegisterBlock : public DiscreteGpuModel {
public:
    explicit RavoRegisterBlock(const ModelSetup& setup);

    VipHostPort& Vip() { return *m_vip; }
    FrameBufferWindow& VideoMemory() { return *m_videoMemory; }
    CopyEngine& Copies() { return *m_copyEngine; }
    Handshake& UpllControlAck() { return *m_upllControlAck; }

private:
    // The video-memory byte of a memory-controller address inside the frame buffer.
    std::optional<std::uint64_t> FrameBufferOffset(std::uint32_t address);

    VipHostPort* m_vip = nullptr;
    Handshake* m_upllControlAck = nullptr;
    FrameBufferWindow* m_videoMemory = nullptr;
    CopyEngine* m_copyEngine = nullptr;
};

}  // namespace pravik::sim
