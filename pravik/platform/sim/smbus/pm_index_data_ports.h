#pragma once

#include <array>
#include <cstdint>

#include "pravik/platform/sim/model.h"

namespace pravik::sim {

class Trace;

// The southbridge's power-management index/data ports (two ports, at 0xCD6 on the boards): a
// write of the index port selects one of 256 byte registers, the data port reads and writes
// it; the index port reads back its latch. "registers" ({index: byte}) holds their values at
// start, such as the SMBus I/O bases at 0x2C/0x2D and 0x28/0x29. Each data access leaves a
// trace line "pm READ index=0x2D value=0xB". Machine files name it "pm_index_data".
class PmIndexDataPorts : public Model {
public:
    explicit PmIndexDataPorts(const ModelSetup& setup);

    std::uint64_t Read(std::uint64_t offset, unsigned width) override;
    void Write(std::uint64_t offset, unsigned width, std::uint64_t value) override;

    std::uint8_t Register(std::uint8_t index) const { return m_registers[index]; }

private:
    void Note(const char* access, std::uint8_t value);

    Trace& m_trace;
    std::array<std::uint8_t, 256> m_registers{};
    std::uint8_t m_index = 0;
};

}  // namespace pravik::sim
