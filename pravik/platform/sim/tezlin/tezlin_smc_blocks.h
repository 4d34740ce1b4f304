#pragma once

#include "pravik/platform/sim/blocks/mailbox.h"
#include "pravik/platform/sim/tezlin/tezlin_register_block.h"

namespace pravik::sim {

// The SMU firmware's message mailbox of a Tezlin APU, the SMC message mailbox on MM 0x96/0x97
// with its argument in 0xA5 (smc_message_mailbox.h); writing the message clears 0x97 unless the
// parameters say otherwise, and every message is answered 1. The firmware's version word
// 0x80000370 and its header from 0x20000 are words of the SMU space ("smu").
class TezlinSmcBlocks : public BlockGroup {
public:
    TezlinSmcBlocks(TezlinRegisterBlock& gpu, Machine& machine);

    Mailbox& Smc() { return m_smc; }

private:
    Mailbox& m_smc;
};

}  // namespace pravik::sim
