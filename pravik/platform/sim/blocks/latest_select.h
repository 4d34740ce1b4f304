#pragma once

#include <cstdint>
#include <vector>

#include "pravik/platform/sim/blocks/banked_registers.h"
#include "pravik/platform/sim/blocks/register_block.h"

namespace pravik::sim {

// Select registers of the same banked copies that each encode the selection their own way (a
// memory controller's configuration register and its tile select); the one written last is in
// force, the first before any write. Each reads back what was written. Selection() gives the
// selection in force in one form for banked blocks: the copy reads see in bits 15:8
// (kCopy), a bit per copy that writes reach in bits 7:0 (kWrittenCopies).
class LatestSelect : public RegisterBlock {
public:
    struct Encoding {
        std::uint32_t offset;                  // byte offset of the select register
        BankedRegisters::Field copy;           // the copy reads see
        BankedRegisters::Field writtenCopies;  // a bit per copy that writes reach
    };

    static constexpr BankedRegisters::Field kCopy = {8, 0xFF};
    static constexpr BankedRegisters::Field kWrittenCopies = {0, 0xFF};

    LatestSelect(RegisterStore& store, std::vector<Encoding> encodings);

    std::uint32_t Read(std::uint32_t offset) override;
    void Write(std::uint32_t offset, std::uint32_t value) override;

    std::uint32_t Selection();

private:
    RegisterStore& m_store;
    std::vector<Encoding> m_encodings;
    std::size_t m_latest = 0;
};

}  // namespace pravik::sim
