#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "pravik/platform/sim/blocks/handshake.h"

namespace pravik::sim {

class Machine;

// The memory controller of a Lorvik part's northbridge, put in front of bus 0 device 0: dwords
// 0xE8 (index) and 0xEC (data) of its configuration space reach 512 registers (index bits 8:0),
// a data write taking effect only when the index was written with bit 9 (0x200) set. The
// side-port clock switch-over: bit 3 of register 0 (set B drives the clock) sets a delay after
// a write of register 9 with bit 1 set (set B selected) and drops with the write that clears
// it. Each register write leaves a trace line "nb_mc WRITE index=0x9 value=0x3". A machine file
// gives it as the model "lorvik_northbridge" of its bus 0 device 0 function.
//
// Fault knobs: the switch-over's (never: bit 3 never sets; stuck: it never drops).
class LorvikNorthbridge {
public:
    // 1.5 ms, longer than the millisecond the clock control waits after selecting a set.
    static constexpr HandshakeDelay kSwitchDelay{0, 15000};

    // Attaches the registers to the machine's bus 0 device 0, whose bus keeps them, as the
    // machine file's model does with these params; throws MachineError for params it refuses.
    static LorvikNorthbridge& AttachTo(Machine& machine, const nlohmann::json& params);
    virtual ~LorvikNorthbridge() = default;

    virtual std::uint32_t Register(std::uint32_t index) = 0;
    virtual Handshake& SwitchOver() = 0;
};

}  // namespace pravik::sim
