#pragma once

#include <cstdint>

#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/gpu_register_model.h"

namespace pravik::sim {

// The register BAR of a Mekko GPU ("mekko_registers"): the GPU register file with its display
// I2C lines (GpuRegisterModel), the PLL index space (index 2 with bit 7 the write flag, data
// 3), the memory-controller index space (index 28, bits 15:0, data 29) and the hardware I2C
// engine (MekkoI2CEngine, 8012-8020). Parameters: those of "gpu_registers".
class MekkoRegisterBlock : public GpuRegisterModel {
public:
    explicit MekkoRegisterBlock(const ModelSetup& setup);

    IndexedStore& PllRegisters() { return m_pllRegisters; }
    IndexedStore& McRegisters() { return m_mcRegisters; }

private:
    IndexedStore m_pllRegisters;
    IndexedStore m_mcRegisters;
};

}  // namespace pravik::sim
