#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/baco.h"
#include "pravik/platform/sim/blocks/indexed_space.h"
#include "pravik/platform/sim/gpu_register_model.h"
#include "pravik/platform/sim/varrow/varrow_register_block.h"

namespace pravik::sim {

class Machine;
class StatusBaco;

// BACO of a Varrow GPU: the shared BACO model with its status bits (StatusBaco) on the control
// register 0x14E5, the strap register 0x14D7 (bit 1: BACO capable) staying powered with the bus
// interface. The model's overlay (TamselGenerationLayout::addBaco).
Baco& AddVarrowBaco(GpuRegisterModel& model, VirtualClock& clock,
                    const std::vector<Baco::Range>& powered);

// The engine PLL's change status in the SMC's space: bit 1 of CG_SPLL_STATUS (0xC050015C) reads
// set while a bypass or control change is requested (bits 22 and 23 of 0xC0500144), its other
// bits plain.
//
// Fault knob: never (the change never completes).
class SpllChangeStatus : public IndexedSpace {
public:
    explicit SpllChangeStatus(IndexedSpace& plain) : m_plain(plain) {}

    void SetNever(bool never) { m_never = never; }

    std::uint32_t Read(std::uint32_t address) override;
    void Write(std::uint32_t address, std::uint32_t value) override
    {
        m_plain.Write(address, value);
    }
    std::uint32_t HiddenBits(std::uint32_t address) const override;

private:
    IndexedSpace& m_plain;
    bool m_never = false;
};

// What the Hirvale BACO sequences need of the GPU besides its BACO model: the strap's capable
// bit and the engine PLL's change status.
//
// Parameters: "baco_capable" (0x14D7 bit 1 at start; true).
class VarrowBacoBlocks : public VarrowBlockGroup {
public:
    VarrowBacoBlocks(VarrowRegisterBlock& gpu, Machine& machine);

    StatusBaco& ChipPower();
    SpllChangeStatus& SpllStatus() { return m_spllStatus; }

private:
    VarrowRegisterBlock& m_gpu;
    SpllChangeStatus m_spllStatus;
};

}  // namespace pravik::sim
