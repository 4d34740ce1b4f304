#pragma once

#include <cstdint>

#include "pravik/platform/sim/block_groups.h"
#include "pravik/platform/sim/blocks/nb_pstate_function.h"
#include "pravik/platform/sim/blocks/tcc_window.h"
#include "pravik/platform/sim/generations/apu_smu_model.h"

namespace pravik::sim {

// Where an APU's SMU keeps its GNB voltage: the BIOS service that sets it, the argument's units
// per volt and the SMU register whose bit 29 says the interface speaks SVI2.
struct ApuGnbVoltageLayout {
    std::uint32_t setVoltageService;
    std::uint32_t unitsPerVolt;
    std::uint32_t sviModeRegister;
};

// The GNB voltage of the later APUs: the north bridge's function 5 at 0:18.5 (performance
// counters 0x40-0x7C, the NB P-states, NbPstateFunction, with the TCC window 0xA4/0xA8 in front
// of its dwords) and the SMU's VID, which the layout's BIOS service (ApuSmuDeviceBlocks, added
// before) sets to the VID of the
// interface's mode nearest its argument (6.25 mV steps in SVI2, 12.5 mV in the first
// generation) in 0xC0200094 bits 8:1, with 0xC0200090 bit 0 set.
//
// Parameters: "d18f5" ({register: value}), "tcc" (TccWindow's), "nb_pstate_moves" (true; false: the
// NB P-state status never follows its control) and "smu_vid_follows" (true; false: the service
// leaves the SMU's VID as it is). The machine has one north bridge: a second APU of the machine
// shares the first one's function 5, and its own "d18f5", "tcc" and "nb_pstate_moves" go unused.
class ApuGnbVoltage : public BlockGroup {
public:
    ApuGnbVoltage(ApuSmuModel& gpu, Machine& machine, const ApuGnbVoltageLayout& layout);

    NbPstateFunction& Function5() { return *m_function5; }
    TccWindow& Tcc() { return *m_tcc; }

private:
    void AttachFunction5(ModelParams& params, Machine& machine);

    NbPstateFunction* m_function5 = nullptr;
    TccWindow* m_tcc = nullptr;
};

// A family's group: the model's GNB voltage with the family's layout.
template <const ApuGnbVoltageLayout& kLayout>
class ApuGnbVoltageOf : public ApuGnbVoltage {
public:
    ApuGnbVoltageOf(ApuSmuModel& gpu, Machine& machine) : ApuGnbVoltage(gpu, machine, kLayout) {}
};

}  // namespace pravik::sim
