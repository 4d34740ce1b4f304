#pragma once

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/calvik/calvik_register_block.h"

namespace pravik::sim {

// The SMC mailbox of a Calvik APU (Mailbox): the message id in MM 0x8D, the answer in MM 0x8E
// (1 OK, 0xFF not OK, 0xFE an unknown message). A message does not clear the answer register
// itself; every message is answered 1 unless the parameters say otherwise.
//
// Parameters: "mailbox_polls" (reads of 0x8E before the answer, 0) and "mailbox_answers"
// ({message: response}, 0 never answered).
class CalvikSmcBlocks : public BlockGroup {
public:
    CalvikSmcBlocks(CalvikRegisterBlock& gpu, Machine& machine);

    Mailbox& Smc() { return m_smc; }

private:
    Mailbox& m_smc;
};

}  // namespace pravik::sim
