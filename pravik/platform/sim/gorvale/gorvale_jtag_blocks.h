#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/gorvale/gorvale_register_block.h"

namespace pravik::sim {

class GorvaleJtagPort;
class JtagPort;
class Machine;

// The ring-oscillator capture's JTAG port: data in 0x61, command 0x62, data out 0x64, control
// 0x65 with the done bit 1. What its commands shift out is scripted; ShiftOutChain scripts a
// counter chain as a readout shifts it: after the set-up's commands, the first word carries
// the chain's first 20 bits in bits 31:12, each following word 24 bits in bits 31:8 and the
// last word the rest in its top bits; the bits a readout drops hold a pattern of their own.
// Knob: the SMC steps the current DPM state (bits 7:4 of 486) up by one while a readout runs.
class GorvaleJtagBlocks : public GorvaleBlockGroup {
public:
    GorvaleJtagBlocks(GorvaleRegisterBlock& gpu, Machine& machine);

    JtagPort& Port();
    // A chain of 20 + 24 n + k bits, 0 < k < 24.
    void ShiftOutChain(const std::vector<bool>& chain, std::uint32_t setupCommands);
    // The DPM state steps in the readout of that number, counted from 0 from this call on.
    void StepDpmStateInReadout(std::uint32_t readout);

private:
    GorvaleJtagPort* m_port;
};

}  // namespace pravik::sim
