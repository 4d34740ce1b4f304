#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/selected_handshake.h"
#include "pravik/platform/sim/blocks/settling_bits.h"
#include "pravik/platform/sim/generations/tamsel_generation_model.h"

namespace pravik::sim {

class Machine;

// The memory controller's status on a GPU of the Tamsel generation, for a family's MC block
// group to take: the busy bits 13:8 of 0x394 settle busyReads reads after each write of 0x394;
// a training start (0xA32 bit 0) makes each MCD's done bits (0xA3A bits 31:30) show on the
// second read with that MCD selected.
class TamselMcStatus {
public:
    TamselMcStatus(TamselGenerationModel& model, Machine& machine, std::uint32_t busyReads);

    // The board's "mc_busy_reads" (default 2).
    static std::uint32_t BoardBusyReads(TamselGenerationModel& model);

    SettlingBits& McIdle() { return *m_idle; }
    SelectedHandshake& TrainingDone() { return *m_trainingDone; }

private:
    SettlingBits* m_idle = nullptr;
    SelectedHandshake* m_trainingDone = nullptr;
};

}  // namespace pravik::sim
