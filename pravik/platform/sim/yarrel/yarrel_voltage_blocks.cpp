#include "pravik/platform/sim/yarrel/yarrel_voltage_blocks.h"

namespace pravik::sim {

namespace {

constexpr ApuGnbVoltageLayout kLayout = {0x3B, 1000, 0x1F428};

}  // namespace

YarrelVoltageBlocks::YarrelVoltageBlocks(YarrelRegisters& gpu, Machine& machine)
    : ApuGnbVoltage(gpu, machine, kLayout)
{
}

}  // namespace pravik::sim
