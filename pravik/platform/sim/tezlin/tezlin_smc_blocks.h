#pragma once

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/tezlin/tezlin_registers.h"

namespace pravik::sim {

// The SMU firmware's message mailbox of a Tezlin APU (Mailbox): the message in bits 15:0 of MM
// 0x96, its argument in 0xA5, the answer in bits 15:0 of 0x97 (1 OK, 0xFF not OK, 0xFE an
// unknown message), the answer byte of a success back in 0xA5. Writing the message clears 0x97.
// Every message is answered 1 unless the parameters say otherwise. The firmware's version word
// 0x80000370 and its header from 0x20000 are words of the SMU space ("smu").
//
// Parameters: "smc_polls" (reads of 0x97 before the answer, 0) and "smc_answers"
// ({message: response}, 0 never answered).
class TezlinSmcBlocks : public BlockGroup {
public:
    TezlinSmcBlocks(TezlinRegisters& gpu, Machine& machine);

    Mailbox& Smc() { return m_smc; }

private:
    Mailbox& m_smc;
};

}  // namespace pravik::sim
