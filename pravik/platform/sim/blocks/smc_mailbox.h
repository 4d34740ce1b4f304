#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/model_params.h"

namespace pravik::sim {

// The registers through which a driver reaches a GPU's SMC (the power-management
// microcontroller): an index/data pair onto its RAM, a control register and a message register.
struct SmcRegisters {
    std::uint32_t ramIndex;  // byte offsets
    std::uint32_t ramData;
    std::uint32_t control;
    std::uint32_t message;
    std::uint32_t runBits;  // of the control register, all set while the SMC runs
};

// The SMC as a mailbox: its RAM by byte address of dwords in bits 15:0 of the index (bits 1:0
// ignored), successive data accesses moving on by a dword unless the index's single-access bit
// 16 is set; the message in bits 7:0 of the message register and the answer (1 on success,
// 0xFF "not OK" unless a script says otherwise) in bits 15:8; a message clears the old answer.
// A stopped SMC answers nothing.
Mailbox::Layout SmcMailboxLayout(const SmcRegisters& registers);

// The halt and resume messages of an SMC: halt, once answered, sets the stop-mode bits of the
// control register, and resume clears them.
struct SmcHalting {
    std::uint32_t halt;
    std::uint32_t resume;
    std::uint32_t stopBits;
};
void ScriptSmcHalting(Mailbox& smc, const SmcRegisters& registers, const SmcHalting& halting);

// The machine file's "smc_answers" ({message: response}, messages up to lastMessage) as the
// mailbox's scripts: 1 the SMC carries the message out, 0 it never answers, any other response
// is answered without carrying the message out.
void ScriptSmcAnswers(Mailbox& smc, ModelParams& params, std::uint64_t lastMessage);

// Bytes of the SMC RAM from a byte address on; each dword holds its four bytes big-endian.
std::vector<std::uint8_t> SmcRamBytes(Mailbox& smc, std::uint32_t address, std::uint32_t count);

}  // namespace pravik::sim
