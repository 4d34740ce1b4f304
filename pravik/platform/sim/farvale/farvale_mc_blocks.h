#pragma once

#include <cstdint>
#include <memory>

#include "pravik/platform/sim/blocks/mcd_memory_controller.h"
#include "pravik/platform/sim/blocks/selected_handshake.h"
#include "pravik/platform/sim/blocks/settling_bits.h"

namespace pravik::sim {

class GpuRegisterModel;
class VirtualClock;

// The memory controller of a Farvale-family GPU: four MCDs selected by MC_CONFIG (0x800: MCD in
// bits 5:4, a bit per MCD in bits 3:0) or the tile select (0x828: MCD in bits 9:8, the same bits
// 3:0), whichever was written last; the EDC and training registers 0x9F3, 0x9F6-0x9F9, 0xA27,
// 0xA77-0xA7C, 0xACB and 0xAD9-0xADC and the IO-debug words (0-511 behind the pair 0xA91/0xA92)
// banked by it, a write of 0x9F6 restarting the selected MCD's counts 0x9F8-0x9F9; video memory
// behind the pair 0/1 and the upper index 6. The MC's busy flags (0x394 bits 13:8) settle after
// each write of 0x394 and two reads; a training start (0xA32 bit 0) makes every MCD's done bits
// (0xA3A bits 31:30) show on the second read with that MCD selected. Unless the machine file
// gives them, GDDR5 memory (0xA80 bits 31:28 = 5) with four channels (CHMAP 0x801 = 0x2000) in
// order (CHREMAP 0x802 = channel i in bits 3i+2:3i).
class FarvaleMcBlocks {
public:
    FarvaleMcBlocks(GpuRegisterModel& model, VirtualClock& clock);

    McdMemoryController& Controller() { return m_controller; }
    SettlingBits& McIdle() { return *m_idle; }
    SelectedHandshake& TrainingDone() { return *m_trainingDone; }

private:
    McdMemoryController m_controller;
    SettlingBits* m_idle = nullptr;
    SelectedHandshake* m_trainingDone = nullptr;
};

}  // namespace pravik::sim
