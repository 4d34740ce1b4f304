#include "pravik/platform/sim/tezlin/tezlin_voltage_blocks.h"

#include "pravik/platform/sim/tezlin/tezlin_device_blocks.h"

namespace pravik::sim {

namespace {

constexpr ApuGnbVoltageLayout kLayout = {0x3A, 4000, 0x3F9D8};

}  // namespace

TezlinVoltageBlocks::TezlinVoltageBlocks(TezlinRegisters& gpu, Machine& machine)
    : ApuGnbVoltage(gpu.Params(), gpu.Smu(), gpu.Blocks<TezlinDeviceBlocks>().Service(), machine,
                    kLayout)
{
}

}  // namespace pravik::sim
