#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/blocks/smc_dpm_messages.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

// The SMC mailbox of a Varrow-family GPU (Mailbox): messages in bits 15:0 of 0x96, their
// argument in 0xA5, answers in bits 15:0 of 0x97 (1 OK, 0xFF not OK, 0xFE an unknown message).
// The firmware's DPM messages act on the SMC space: the enable and disable messages of the
// seven domains switch the enable bits of 0x3F818; the force messages 0x104, 0x131 and 0x147
// set the domain's forced bit (18, 19, 21) and its current level (0xC0200014 bits 20:16 and
// 11:8, 0xE0003028 bits 5:3) to the argument, the unforce messages 0x41, 0x132 and 0x148 clear
// the forced bit; the mask messages 0x145, 0x146 and 0x167 put their argument into bytes 3, 2
// and 0 of 0x3FD70, 0x12D-0x130 into bytes 3, 0, 1 and 2 of 0x3FD74. 0x5B, 0x5C, 0x5D, 0x90 and
// 0x91 are acknowledged; any other message is unknown.
//
// Parameters: "mailbox_polls" (reads of 0x97 before the answer, 0), "mailbox_clears_response"
// (a message clears 0x97; false), "smc_answers" (the SMC's answers, ScriptSmcAnswers) and
// "mailbox_answers" ({message: response} of this mailbox alone, 0 never answered), which win.
class VarrowSmcMailboxBlocks : public VarrowBlockGroup {
public:
    // What the firmware's DPM messages do, on whichever of its mailboxes they come.
    static const SmcDpmMessages kDpmMessages;

    VarrowSmcMailboxBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    Mailbox& Smc() { return m_smc; }

private:
    void AddDpmEffects();
    void AddAnswers(VarrowRegisterBlock& gpu);

    Mailbox& m_smc;
    IndexedSpace& m_space;
};

}  // namespace pravik::sim
