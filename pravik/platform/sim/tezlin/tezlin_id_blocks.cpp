/*
 * Leaves the work to ShaderArrayMasks, passing 1 for the single shader engine.
 */
#include "pravik/platform/sim/tezlin/tezlin_id_blocks.h"

namespace pravik::sim {

TezlinIdBlocks::TezlinIdBlocks(TezlinRegisterBlock& gpu, Machine& /*machine*/)
    : ShaderArrayMasks(gpu, 1)
{
}

}  // namespace pravik::sim
