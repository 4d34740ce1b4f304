#pragma once

#include "pravik/platform/sim/blocks/nb_pstate_function.h"
#include "pravik/platform/sim/blocks/tcc_window.h"
#include "pravik/platform/sim/tezlin/tezlin_registers.h"

namespace pravik::sim {

// The GNB voltage of a Tezlin APU: the north bridge's function 5 at 0:18.5 (performance
// counters 0x40-0x7C, the NB P-states, NbPstateFunction, with the TCC window 0xA4/0xA8 in front
// of its dwords) and the SMU's VID, which a BIOS service
// 0x3A (argument: volts in 0.25 mV units) sets to the nearest VID of the interface's mode (SMU
// 0x3F9D8 bit 29: SVI2) in 0xC0200094 bits 8:1, with 0xC0200090 bit 0 set.
//
// Parameters: "d18f5" ({register: value}), "tcc" (TccWindow's), "nb_pstate_moves" (true; false: the
// NB P-state status never follows its control) and "smu_vid_follows" (true; false: service 0x3A
// leaves the SMU's VID as it is).
class TezlinVoltageBlocks : public BlockGroup {
public:
    TezlinVoltageBlocks(TezlinRegisters& gpu, Machine& machine);

    NbPstateFunction& Function5() { return *m_function5; }
    TccWindow& Tcc() { return *m_tcc; }

private:
    NbPstateFunction* m_function5 = nullptr;
    TccWindow* m_tcc = nullptr;
};

}  // namespace pravik::sim
