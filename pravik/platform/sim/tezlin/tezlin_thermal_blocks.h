#pragma once

#include "pravik/platform/sim/blocks/config_dword_function.h"
#include "pravik/platform/sim/blocks/tcc_window.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The host bridge's thermal functions of a Tezlin APU: the TCC window (0xA4/0xA8) of 0:18.5,
// which the voltage group puts in front of function 5, and the HTC register 0x64 of 0:18.3,
// unless the machine serves that function already. Added after TezlinVoltageBlocks.
//
// Parameters: "d18f3" ({register: value}).
class TezlinThermalBlocks : public BlockGroup {
public:
    TezlinThermalBlocks(TezlinRegisterBlock& gpu, Machine& machine);

    TccWindow& Tcc() { return *m_tcc; }
    // Null when the machine serves function 3.
    ConfigDwordFunction* Function3() { return m_function3; }

private:
    TccWindow* m_tcc = nullptr;
    ConfigDwordFunction* m_function3 = nullptr;
};

}  // namespace pravik::sim
