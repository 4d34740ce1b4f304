#pragma once

#include <memory>

#include "pravik/platform/sim/blocks/config_dword_function.h"
#include "pravik/platform/sim/blocks/nb_pstate_function.h"
#include "pravik/platform/sim/blocks/tcc_window.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The north bridge's functions 4 (core P-states 0x1E0-0x1FC) and 5 (performance counters
// 0x40-0x7C, NB P-states 0x160-0x188, NbPstateFunction, the TCC window 0xA4/0xA8) of a Calvik
// APU, at 0:18.4 and 0:18.5, and function 3 (HTC 0x64) at 0:18.3 unless the host bridge serves
// it. Function 5 takes the place of the host bridge's TCC window, which it keeps for the host
// bridge that points into it.
//
// Parameters: "d18f3", "d18f4" and "d18f5" ({register: value}), "tcc" (TccWindow's) and
// "nb_pstate_moves" (true; false: the NB P-state status never follows its control).
class CalvikNorthbridgeBlocks : public BlockGroup {
public:
    CalvikNorthbridgeBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    ConfigDwordFunction& Function4() { return *m_function4; }
    NbPstateFunction& Function5() { return *m_function5; }
    TccWindow& Tcc() { return *m_tcc; }
    // Null when the host bridge serves function 3.
    ConfigDwordFunction* Function3() { return m_function3; }

private:
    ConfigDwordFunction* m_function4 = nullptr;
    NbPstateFunction* m_function5 = nullptr;
    TccWindow* m_tcc = nullptr;
    ConfigDwordFunction* m_function3 = nullptr;
    std::unique_ptr<PciConfigBehaviour> m_hostWindow;
};

}  // namespace pravik::sim
