#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"

namespace pravik::sim {

namespace {

constexpr ApuGnbVoltageLayout kLayout = {0x3A, 4000, 0x3F9D8};

}  // namespace

TezlinVoltageBlocks::TezlinVoltageBlocks(TezlinRegisters& gpu, Machine& machine)
    : ApuGnbVoltage(gpu, machine, kLayout)
{
}

}  // namespace pravik::sim
