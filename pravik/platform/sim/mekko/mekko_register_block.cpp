/*
 * Registers the model under its machine file name and, on construction, adds three blocks to the
 * GPU register file: two index/data pairs, each with its own store, and the I2C engine.
 */
#include "pravik/platform/sim/mekko/mekko_register_block.h"

#include "pravik/platform/sim/blocks/index_data_pair.h"
#include "pravik/platform/sim/mekko/mekko_i2c_engine.h"
#include "pravik/platform/sim/model_registry.h"

namespace pravik::sim {

namespace {

const ModelRegistration<MekkoRegisterBlock> kRegistration("mekko_registers");

constexpr std::uint32_t Byte(std::uint32_t index)
{
    return index * 4;
}

const IndexDataPair::Layout kPllPair = {Byte(2), Byte(3), 0x3F};
const IndexDataPair::Layout kMcPair = {Byte(28), Byte(29), 0xFFFF};

}  // namespace

MekkoRegisterBlock::MekkoRegisterBlock(const ModelSetup& setup) : GpuRegisterModel(setup)
{
    AddBlock<IndexDataPair>(kPllPair).AddSpace(0, m_pllRegisters);
    AddBlock<IndexDataPair>(kMcPair).AddSpace(0, m_mcRegisters);
    // The engine looks lines up through this at a START, so the model must stay at its address
    // while the engine is in use.
    AddBlock<MekkoI2CEngine>(
        setup.machine, *this, [this](std::uint32_t code) { return I2C().Line(code); },
        I2CLineClock(static_cast<std::uint32_t>(
            Params().Number("i2c_khz", 1000, I2CLineClock::kDefaultKilohertz))));
}

}  // namespace pravik::sim
