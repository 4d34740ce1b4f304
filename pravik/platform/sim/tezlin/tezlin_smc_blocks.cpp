/*
 * Adds the SMC message mailbox to the GPU, keeps a reference for other groups and sets its
 * answers.
 */
#include "pravik/platform/sim/tezlin/tezlin_smc_blocks.h"

#include "pravik/platform/sim/blocks/smc_message_mailbox.h"

namespace pravik::sim {

TezlinSmcBlocks::TezlinSmcBlocks(TezlinRegisterBlock& gpu, Machine& /*machine*/)
    : m_smc(AddSmcMessageMailbox(gpu, true))
{
    SetSmcMessageAnswers(m_smc, gpu);
}

}  // namespace pravik::sim
