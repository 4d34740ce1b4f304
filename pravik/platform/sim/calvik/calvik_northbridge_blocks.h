#pragma once

#include "pravik/platform/sim/blocks/config_dword_function.h"
#include "pravik/platform/sim/blocks/nb_pstate_function.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The north bridge's functions 4 (core P-states 0x1E0-0x1FC) and 5 (performance counters
// 0x40-0x7C, NB P-states 0x160-0x188, NbPstateFunction) of a Calvik APU, at 0:18.4 and 0:18.5.
//
// Parameters: "d18f4" and "d18f5" ({register: value}) and "nb_pstate_moves" (true; false: the
// NB P-state status never follows its control).
class CalvikNorthbridgeBlocks : public BlockGroup {
public:
    CalvikNorthbridgeBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    ConfigDwordFunction& Function4() { return *m_function4; }
    NbPstateFunction& Function5() { return *m_function5; }

private:
    ConfigDwordFunction* m_function4 = nullptr;
    NbPstateFunction* m_function5 = nullptr;
};

}  // namespace pravik::sim
