#include "pravik/platform/sim/tamsel/tamsel_register_block.h"

#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<TamselRegisterBlock> kRegistration("tamsel_registers");

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

constexpr LatestSelect::Encoding kMcdSelects[] = {{Byte(2048), {4, 0x3}, {0, 0xF}},
                                                  {Byte(2088), {8, 0x3}, {0, 0xF}}};
constexpr RegisterRun kMcdRegisters[] = {{2551, 3}, {2597, 1}, {2599, 1}, {2603, 1}, {2647, 1},
                                         {2696, 1}, {2707, 2}, {2723, 8}, {2763, 1}};

}  // namespace

TamselRegisterBlock::TamselRegisterBlock(const ModelSetup& setup)
    : TamselGenerationModel(setup, {kMcdRegisters, kMcdSelects})
{
}

}  // namespace pravik::sim
